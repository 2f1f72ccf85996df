// SPDX-License-Identifier: GPL-3.0-or-later
// What Esc and the title bar's close answer at each Yes/No question of a game: "Nem" where it keeps everything, nothing where it would drop the game.
#include "files/results_file.h"
#include "tests/support/fmain_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTest>
#include <qpa/qwindowsysteminterface.h>

#include <functional>

using namespace mirelda;
using namespace mirelda::test;

namespace {

enum class Gesture { Escape, TitleBarClose };

void perform(QWidget* box, Gesture gesture)
{
    if (gesture == Gesture::Escape) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : box, Qt::Key_Escape);
        return;
    }
    QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::SynchronousDelivery>(box->windowHandle());
}

void click(QWidget* box, const QString& text)
{
    for (QAbstractButton* button : box->findChildren<QAbstractButton*>())
        if (button->text() == text) {
            button->click();
            return;
        }
}

// A running game whose head clears the one digit at row 1, column 1 from
// row 2, column 2: that click wins.
constexpr int kWinningCell = 6;

} // namespace

class TestQuestionEscape : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void answers_data()
    {
        QTest::addColumn<QString>("question");
        QTest::addColumn<int>("gesture");
        QTest::addColumn<bool>("answered"); // the gesture closed the box
        for (const auto& [gesture, name] :
             {std::pair{Gesture::Escape, "Esc"}, std::pair{Gesture::TitleBarClose, "title bar"}}) {
            QTest::addRow("stop, %s", name) << QStringLiteral("stop") << int(gesture) << true;
            QTest::addRow("win, %s", name) << QStringLiteral("win") << int(gesture) << true;
            QTest::addRow("leave, %s", name) << QStringLiteral("leave") << int(gesture) << false;
        }
    }

    void answers()
    {
        QFETCH(QString, question);
        QFETCH(int, gesture);
        QFETCH(bool, answered);
        StartedApp app;
        QVERIFY(app.ok());
        QVERIFY(app.startGame(5, 5, 10, 3));
        bool closed = false;
        QString text;
        ModalScript script;
        script.then([&](QWidget* modal) {
            text = describeModal(modal).text;
            perform(modal, static_cast<Gesture>(gesture));
            closed = !modal->isVisible();
            // Left open: answered by its button, "Nem" ending the program here.
            if (!closed)
                click(modal, QStringLiteral("&Nem"));
        });
        if (question == QLatin1String("stop")) {
            app.main().action(ToolButton::Stop)->trigger();
        } else if (question == QLatin1String("win")) {
            app.shapeBoard({QStringLiteral("h...."), QStringLiteral("....."), QStringLiteral("....."),
                            QStringLiteral("....."), QStringLiteral(".....")});
            app.flow().playCell(kWinningCell);
        } else {
            app.main().action(ToolButton::Exit)->trigger();
        }
        QTRY_VERIFY(script.done());
        // A results window after the win question would have been unexpected.
        QVERIFY(script.unexpected().isEmpty());
        QCOMPARE(closed, answered);
        if (question == QLatin1String("stop")) {
            QCOMPARE(text, QStringLiteral("Biztos be akarod fejezni?"));
            QCOMPARE(app.flow().state(), GameState::Running);
        } else if (question == QLatin1String("win")) {
            QVERIFY(text.startsWith(QStringLiteral("Szuper!")));
            QCOMPARE(app.flow().state(), GameState::NoGame);
            QCOMPARE(readResults(app.folder()).records.size(), qsizetype(1));
        } else {
            QCOMPARE(text, QStringLiteral("El lett indítva egy menet.\nEl akarod menetni kilépés előtt?"));
        }
    }
};

QTEST_MAIN(TestQuestionEscape)
#include "test_question_escape.moc"
