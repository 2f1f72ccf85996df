// SPDX-License-Identifier: GPL-3.0-or-later
// Message boxes: captions by kind, Hungarian buttons, "\r" line breaks.
#include "ui/common/message_box.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>

namespace mirelda {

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

// A box that must be answered: as the desktop's own Yes/No boxes, it takes
// no Esc and no close from the title bar, so neither answers "Nem" for the player.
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

} // namespace

bool showMessage(QWidget* parent, MessageKind kind, const QString& text, MessageButtons buttons)
{
    QString shown = text;
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    AnsweredBox box(iconFor(kind), messageCaption(kind), shown, QMessageBox::NoButton, parent);
    if (buttons == MessageButtons::YesNo) {
        box.mustAnswer = true;
        QPushButton* yes = box.addButton(QStringLiteral("&Igen"), QMessageBox::YesRole);
        QPushButton* no = box.addButton(QStringLiteral("&Nem"), QMessageBox::NoRole);
        yes->setAccessibleName(QStringLiteral("Igen"));
        no->setAccessibleName(QStringLiteral("Nem"));
        box.setDefaultButton(yes);
        box.exec();
        return box.clickedButton() == yes;
    }
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    ok->setAccessibleName(QStringLiteral("OK"));
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.exec();
    return true;
}

} // namespace mirelda
