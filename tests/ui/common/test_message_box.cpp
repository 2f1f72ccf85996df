// SPDX-License-Identifier: GPL-3.0-or-later
// Message boxes: what Esc and the title bar's close answer, the room the caption gets, the text a screen reader reads.
#include "tests/support/modal.h"
#include "ui/common/message_box.h"
#include "ui/common/named_font.h"

#include <QAccessible>
#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <qpa/qwindowsysteminterface.h>

#include <optional>

using namespace mirelda;
using namespace mirelda::test;

namespace {

enum class Gesture { Escape, TitleBarClose };

// Esc to the focused button, as a player's key goes; the close as the window manager's.
void perform(QMessageBox* box, Gesture gesture)
{
    if (gesture == Gesture::Escape) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : box, Qt::Key_Escape);
        return;
    }
    QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::SynchronousDelivery>(box->windowHandle());
}

QPushButton* buttonNamed(QMessageBox* box, const QString& text)
{
    for (QAbstractButton* button : box->buttons())
        if (button->text() == text)
            return qobject_cast<QPushButton*>(button);
    return nullptr;
}

} // namespace

class TestMessageBox : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setApplicationName(QStringLiteral("Mirelda")); }

    // A question whose "Nem" keeps everything takes Esc and the close as
    // "Nem"; one whose "Nem" would drop the game takes neither and waits.
    void escapeAndClose_data()
    {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("gesture");
        QTest::addColumn<bool>("answered"); // the gesture closed the box
        QTest::addColumn<bool>("answer");   // what showMessage returned

        const int yesNo = int(MessageButtons::YesNo);
        const int mustAnswer = int(MessageButtons::YesNoMustAnswer);
        const int ok = int(MessageButtons::Ok);
        const int esc = int(Gesture::Escape);
        const int close = int(Gesture::TitleBarClose);
        QTest::newRow("yes/no, Esc") << yesNo << esc << true << false;
        QTest::newRow("yes/no, title bar") << yesNo << close << true << false;
        // Left open, then "Igen" pressed: the answer shows that nothing but the button answered.
        QTest::newRow("must answer, Esc") << mustAnswer << esc << false << true;
        QTest::newRow("must answer, title bar") << mustAnswer << close << false << true;
        QTest::newRow("OK, Esc") << ok << esc << true << true;
        QTest::newRow("OK, title bar") << ok << close << true << true;
    }

    void escapeAndClose()
    {
        QFETCH(int, buttons);
        QFETCH(int, gesture);
        QFETCH(bool, answered);
        QFETCH(bool, answer);
        std::optional<bool> returned;
        bool closedByGesture = false;
        ModalScript script;
        script.then([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            QVERIFY(box);
            perform(box, static_cast<Gesture>(gesture));
            closedByGesture = !box->isVisible();
            if (!closedByGesture) {
                if (QPushButton* yes = buttonNamed(box, QStringLiteral("&Igen")))
                    yes->click();
                else
                    box->reject();
            }
        });
        returned = showMessage(nullptr, MessageKind::Confirmation, QStringLiteral("A fájl létezik! Felülírható?"),
                               static_cast<MessageButtons>(buttons));
        QVERIFY(script.done());
        QVERIFY(script.unexpected().isEmpty());
        QCOMPARE(closedByGesture, answered);
        QCOMPARE(returned, std::optional<bool>(answer));
    }

    // The window manager's caption, in its bold face beside its buttons,
    // fits the box also when the text is a single short word.
    void captionFits_data()
    {
        QTest::addColumn<int>("kind");
        for (const MessageKind kind : {MessageKind::Confirmation, MessageKind::Information, MessageKind::Warning,
                                       MessageKind::Error, MessageKind::Plain})
            QTest::newRow(qPrintable(messageCaption(kind))) << int(kind);
    }

    void captionFits()
    {
        QFETCH(int, kind);
        // The program's own font, whose lines the room is measured in.
        const QFont before = QApplication::font();
        QFont font = namedFont(QStringLiteral("MS Sans Serif"));
        font.setPointSize(8);
        QApplication::setFont(font);
        const auto restore = qScopeGuard([&] { QApplication::setFont(before); });
        int width = 0;
        int needed = 0;
        ModalScript script;
        script.then([&](QWidget* modal) {
            QFont bold = modal->font();
            bold.setBold(true);
            const QFontMetrics metrics(bold);
            // The caption and the room of an icon and three buttons with their
            // gaps: openbox's default theme cuts a caption given less.
            needed = metrics.horizontalAdvance(modal->windowTitle()) + 10 * metrics.height();
            width = modal->width();
            rejectWindow(modal);
        });
        showMessage(nullptr, static_cast<MessageKind>(kind), QStringLiteral("Kész."), MessageButtons::Ok);
        QVERIFY(script.done());
        QVERIFY2(width >= needed, qPrintable(QStringLiteral("%1 < %2").arg(width).arg(needed)));
    }

    // A screen reader hears an alert's caption and then its description:
    // the box's text, its line breaks read as spaces. The text's label says
    // it belongs to the box, so a reader looking for loose labels in the
    // alert does not read the text a second time.
    void textForScreenReaders()
    {
        QString description;
        QAccessible::Role role = QAccessible::NoRole;
        QString labelName;
        bool labelsTheBox = false;
        ModalScript script;
        script.then([&](QWidget* modal) {
            QAccessibleInterface* box = QAccessible::queryAccessibleInterface(modal);
            role = box->role();
            description = box->text(QAccessible::Description);
            for (int i = 0; i < box->childCount(); ++i) {
                QAccessibleInterface* part = box->child(i);
                if (part->role() != QAccessible::StaticText || part->text(QAccessible::Name).isEmpty())
                    continue;
                labelName = part->text(QAccessible::Name);
                for (const auto& [other, relation] : part->relations(QAccessible::AllRelations))
                    labelsTheBox = labelsTheBox || (other->object() == modal && relation == QAccessible::Labelled);
            }
            rejectWindow(modal);
        });
        showMessage(nullptr, MessageKind::Information,
                    QStringLiteral("Szuper! Sikerült kiürítened a táblát!\rLátni szeretnéd a listát?"),
                    MessageButtons::YesNo);
        QVERIFY(script.done());
        QCOMPARE(role, QAccessible::AlertMessage);
        QCOMPARE(description, QStringLiteral("Szuper! Sikerült kiürítened a táblát! Látni szeretnéd a listát?"));
        QCOMPARE(labelName, QStringLiteral("Szuper! Sikerült kiürítened a táblát!\nLátni szeretnéd a listát?"));
        QVERIFY(labelsTheBox);
    }
};

QTEST_MAIN(TestMessageBox)
#include "test_message_box.moc"
