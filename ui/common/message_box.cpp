// SPDX-License-Identifier: GPL-3.0-or-later
// Message boxes: captions by kind, Hungarian buttons, "\r" line breaks.
#include "ui/common/message_box.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>

namespace mirelda {

namespace {
// The window manager's icon and buttons beside a caption, with their gaps,
// in lines of its text: openbox's default theme takes nearly ten.
constexpr int kCaptionButtonsRoom = 9;
} // namespace

QString messageCaption(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Confirmation:
        return QStringLiteral("Megerősítés");
    case MessageKind::Information:
        return QStringLiteral("Információ");
    case MessageKind::Warning:
        return QStringLiteral("Figyelmeztetés");
    case MessageKind::Error:
        return QStringLiteral("Hiba");
    case MessageKind::Plain:
        break;
    }
    return QApplication::applicationName();
}

static QMessageBox::Icon iconFor(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Confirmation:
        return QMessageBox::Question;
    case MessageKind::Information:
        return QMessageBox::Information;
    case MessageKind::Warning:
        return QMessageBox::Warning;
    case MessageKind::Error:
        return QMessageBox::Critical;
    case MessageKind::Plain:
        break;
    }
    return QMessageBox::NoIcon;
}

namespace {

// A box whose "Nem" would throw a game away takes no Esc and no close from
// the title bar, so that neither answers for the player; every other box
// lets both pick its escape button.
class AnsweredBox final : public QMessageBox {
public:
    using QMessageBox::QMessageBox;
    bool mustAnswer = false;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (mustAnswer && event->matches(QKeySequence::Cancel)) {
            event->accept();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }
    void closeEvent(QCloseEvent* event) override
    {
        if (mustAnswer && event->spontaneous()) {
            event->ignore();
            return;
        }
        QMessageBox::closeEvent(event);
    }
};

// The window manager draws the caption in its own, often bold, font beside
// its buttons; the box keeps room for both, so the caption is never cut.
int captionWidth(const QWidget& box)
{
    QFont font = box.font();
    font.setBold(true);
    const QFontMetrics metrics(font);
    return metrics.horizontalAdvance(box.windowTitle()) + kCaptionButtonsRoom * metrics.height();
}

void keepCaptionWhole(QMessageBox& box)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    // The box sizes itself from its layout's minimum whenever it is shown,
    // so the room is an item of the layout rather than a minimum width.
    grid->addItem(new QSpacerItem(captionWidth(box), 0, QSizePolicy::Fixed, QSizePolicy::Minimum), grid->rowCount(), 0,
                  1, grid->columnCount());
}

// A screen reader reads an alert's caption and then its text: the labels
// in it that label nothing else, or else its description. Orca 43 found the
// text label only some of the times a box appeared (never, in one played
// game, for the win question) and read the description besides when it
// did. So the text is the box's description, and the label says that it is
// the box's own, which keeps it out of the reader's search: read once, always.
class BoxTextAccessible final : public QAccessibleWidget {
public:
    explicit BoxTextAccessible(QLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return static_cast<const QLabel*>(widget())->text();
        return QAccessibleWidget::text(t);
    }
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation match) const override
    {
        QList<QPair<QAccessibleInterface*, QAccessible::Relation>> found = QAccessibleWidget::relations(match);
        if (match & QAccessible::Labelled)
            found.append({QAccessible::queryAccessibleInterface(widget()->parentWidget()), QAccessible::Labelled});
        return found;
    }
};

QAccessibleInterface* boxTextFactory(const QString&, QObject* object)
{
    auto* label = qobject_cast<QLabel*>(object);
    if (!label || label->objectName() != QLatin1String("qt_msgbox_label") ||
        !qobject_cast<QMessageBox*>(label->parentWidget()))
        return nullptr;
    return new BoxTextAccessible(label);
}

void describeForReaders(QMessageBox& box, const QString& shown)
{
    // Installed once however often; the application exists by now.
    QAccessible::installFactory(boxTextFactory);
    QString spoken = shown;
    spoken.replace(QLatin1Char('\n'), QLatin1Char(' '));
    box.setAccessibleDescription(spoken);
}

QPushButton* addNamedButton(QMessageBox& box, const QString& text, QMessageBox::ButtonRole role)
{
    QPushButton* button = box.addButton(text, role);
    button->setAccessibleName(QString(text).remove(QLatin1Char('&')));
    return button;
}

} // namespace

bool showMessage(QWidget* parent, MessageKind kind, const QString& text, MessageButtons buttons)
{
    QString shown = text;
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    AnsweredBox box(iconFor(kind), messageCaption(kind), shown, QMessageBox::NoButton, parent);
    describeForReaders(box, shown);
    keepCaptionWhole(box);
    if (buttons == MessageButtons::Ok) {
        QPushButton* ok = addNamedButton(box, QStringLiteral("OK"), QMessageBox::AcceptRole);
        box.setDefaultButton(ok);
        box.setEscapeButton(ok);
        box.exec();
        return true;
    }
    QPushButton* yes = addNamedButton(box, QStringLiteral("&Igen"), QMessageBox::YesRole);
    QPushButton* no = addNamedButton(box, QStringLiteral("&Nem"), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    box.mustAnswer = buttons == MessageButtons::YesNoMustAnswer;
    if (!box.mustAnswer)
        box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

} // namespace mirelda
