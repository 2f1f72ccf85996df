// SPDX-License-Identifier: GPL-3.0-or-later
// Message boxes: captions by kind, Hungarian buttons, "\r" line breaks.
#include "ui/common/message_box.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>

namespace mirelda {

namespace {
// The window manager's icon and buttons beside a caption, in lines of its text.
constexpr int kCaptionButtonsRoom = 7;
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

// A screen reader reads an alert's unrelated labels, but the box's text
// label is tied to the box by its link signal and so is skipped: the text
// goes into the box's description, which the reader speaks after the caption.
void describeForReaders(QMessageBox& box, const QString& shown)
{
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
