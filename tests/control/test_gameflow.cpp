// SPDX-License-Identifier: GPL-3.0-or-later
// The life of a game driven through a recording window: states, commands, clock, end, leaving.
#include "tests/support/flow_bed.h"

#include "files/results_file.h"
#include "files/settings_file.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QTest>

#include <limits>

using namespace mirelda;
using namespace mirelda::test;

// Plays games through the flow's own commands and checks state, dialogs, log order and files. A
// recording UI stands in for the window: it takes dialog answers from queues filled beforehand and
// logs what the flow asks or shows as lines of text, while hooks such as onModal look at the flow
// while a box is open. Table-driven tests name a scenario that reach() plays on a fresh bed, then
// run one command and compare the result. Answers must be queued before the command that asks for
// them, and clearLog has to follow the set-up, or its lines would count as the command's own.
// GameState is declared as a metatype so that it can be a column in those tables.
Q_DECLARE_METATYPE(mirelda::GameState)

namespace {

// The message texts are compared as whole strings, \r line breaks included, so a change of wording
// in the flow has to be made here as well.
const QString kStopQuestion = QStringLiteral("Biztos be akarod fejezni?");
const QString kWinText =
    QStringLiteral("Szuper!\rSikerült kiürítened a táblát!\rLátni szeretnéd az eddig lejátszott menetek listáját?");
const QString kLossText = QStringLiteral("Sajnos ez most nem sikerült!");
// Both ways of leaving, the exit command and the close query, are checked against this one text.
const QString kOfferSave = QStringLiteral("El lett indítva egy menet.\rEl akarod menetni kilépés előtt?");

// Brings a fresh bed into the named situation.
void reach(FlowBed& bed, const QString& scenario)
{
    // Leaves the bed as it was built, with no game started, so tests can compare against a flow
    // that has not yet had a board.
    if (scenario == QLatin1String("start-up"))
        return;
    bed.startGame();
    if (scenario == QLatin1String("new game"))
        return;
    if (scenario == QLatin1String("paused")) {
        // The pause command is a toggle: one click pauses, and the resumed scenario below needs a
        // second click to get back to Running.
        bed.flow.tbPauseClick();
    } else if (scenario == QLatin1String("resumed")) {
        bed.flow.tbPauseClick();
        bed.flow.tbPauseClick();
    } else if (scenario == QLatin1String("stopped while running")) {
        // The answer is queued first because the question is asked and answered inside
        // tbStopClick, before it returns.
        bed.ui.questionAnswers.push_back(true);
        bed.flow.tbStopClick();
    } else if (scenario == QLatin1String("stopped while paused")) {
        bed.flow.tbPauseClick();
        bed.ui.questionAnswers.push_back(true);
        bed.flow.tbStopClick();
    } else if (scenario == QLatin1String("new game while paused")) {
        bed.flow.tbPauseClick();
        // No stop comes first. The new game takes the place of the paused one, and the state table
        // expects it to be Running, so the pause must not carry over.
        bed.startGame(QStringLiteral("Másik"));
    } else if (scenario == QLatin1String("won")) {
        bed.prepareWin();
        // The win box asks whether to show the list of results. No keeps the results window
        // closed, so the scenario ends at NoGame with nothing further opened.
        bed.ui.questionAnswers.push_back(false);
        bed.flow.playCell(FlowBed::kWinningClick);
    } else if (scenario == QLatin1String("lost")) {
        bed.prepareLoss();
        // No answer is queued here, since the loss is told in a box that has just an Ok button.
        bed.flow.playCell(FlowBed::kLosingClick);
    } else {
        // QFAIL returns from this helper alone and the calling test runs on, but the failure is
        // recorded, so a misspelt scenario name cannot pass unnoticed.
        QFAIL(qPrintable(QStringLiteral("unknown scenario ") + scenario));
    }
}

} // namespace

// A slot whose name ends in _data fills the rows for the slot named without that suffix, so the
// two have to be renamed together.
class TestGameFlow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Test mode sends the standard writable locations to separate test folders, which keeps
        // the tests away from the files of the user who runs them.
        QStandardPaths::setTestModeEnabled(true);
        // Text formatted through the default locale then comes out the same whatever the machine's
        // own language is.
        QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
    }

    // ---- what each state enables and shows ----------------------------------

    void stateTable_data()
    {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<GameState>("state");
        // The rows come at a state from several sides: NoGame without a start, after a stop, a win
        // or a loss, and Running after a start, a resume or a replacement. What is enabled and
        // shown must depend on the state and not on the way there.
        QTest::newRow("start-up") << "start-up" << GameState::NoGame;
        QTest::newRow("new game") << "new game" << GameState::Running;
        QTest::newRow("paused") << "paused" << GameState::Paused;
        QTest::newRow("resumed") << "resumed" << GameState::Running;
        QTest::newRow("stopped while running") << "stopped while running" << GameState::NoGame;
        QTest::newRow("stopped while paused") << "stopped while paused" << GameState::NoGame;
        QTest::newRow("new game while paused") << "new game while paused" << GameState::Running;
        QTest::newRow("won") << "won" << GameState::NoGame;
        QTest::newRow("lost") << "lost" << GameState::NoGame;
    }
    void stateTable()
    {
        QFETCH(QString, scenario);
        QFETCH(GameState, state);
        // A time unit above zero gives the running game a live clock, so the display is checked
        // with the clock in play.
        FlowBed bed(20);
        reach(bed, scenario);
        verifyStateDisplay(bed, state);
        QVERIFY2(bed.ui.unexpected.isEmpty(), qPrintable(bed.ui.unexpected.join(u',')));
    }

    // A command its state does not allow asks nothing and changes nothing.
    void refusedCommands_data()
    {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<QString>("command");
        // New game, results and exit are left out of this list because they are allowed without a
        // game; other tests below run them from start-up.
        for (const char* c : {"pause", "stop", "hint", "save"})
            QTest::addRow("no game, %s", c) << "start-up" << c;
        QTest::newRow("paused, hint") << "paused"
                                      << "hint";
        // Setup is refused in both states of a started game. Pausing does not open it up; the game
        // has to end first.
        QTest::newRow("paused, setup") << "paused"
                                       << "setup";
        QTest::newRow("running, setup") << "new game"
                                        << "setup";
    }
    void refusedCommands()
    {
        QFETCH(QString, scenario);
        QFETCH(QString, command);
        FlowBed bed(20);
        reach(bed, scenario);
        const GameState before = bed.flow.state();
        const std::int32_t score = bed.flow.game().score();
        bed.ui.clearLog();
        // A name other than the four tested here falls through to setup, so a new command in the
        // table needs a branch of its own.
        if (command == QLatin1String("pause"))
            bed.flow.tbPauseClick();
        else if (command == QLatin1String("stop"))
            bed.flow.tbStopClick();
        else if (command == QLatin1String("hint"))
            bed.flow.tbHintClick();
        else if (command == QLatin1String("save"))
            bed.flow.tbSaveClick();
        else
            bed.flow.tbSetupClick();
        // An empty log is a stronger check than an unchanged state: the command opened no box, and
        // it did not touch a button, a field or the score display either.
        QCOMPARE(bed.ui.log, QStringList());
        QCOMPARE(bed.flow.state(), before);
        QCOMPARE(bed.flow.game().score(), score);
    }

    // ---- new game -------------------------------------------------------------

    void newGameReplacesAnyState_data()
    {
        QTest::addColumn<QString>("scenario");
        QTest::newRow("no game") << "start-up";
        QTest::newRow("running") << "new game";
        QTest::newRow("paused") << "paused";
        QTest::newRow("after a loss") << "lost";
    }
    void newGameReplacesAnyState()
    {
        QFETCH(QString, scenario);
        FlowBed bed(20);
        reach(bed, scenario);
        // A running game is given three seconds on the clock so that the later check for 0 proves
        // a reset. The other scenarios have no running clock and get no ticks.
        bed.tick(bed.flow.state() == GameState::Running ? 3 : 0);
        // Makes the score differ from what it was, so that the 0 expected after the new game comes
        // from the reset and not from an untouched game.
        bed.flow.game().AddPoints(-70);
        // The generation tells one board from the next even when both are 5x5, which the cell
        // count alone could not show.
        const auto generation = bed.flow.game().board().generation();
        bed.ui.clearLog();

        bed.ui.typeAnswers.push_back(4);
        bed.ui.nameAnswers.push_back(QStringLiteral("Új"));
        bed.flow.tbNewClick();

        // The first thing logged is the type dialog, opened with the current type 0: a game in
        // progress is replaced without a stop question or an offer to save. The header takes over
        // the answer 4 afterwards.
        QCOMPARE(bed.ui.log.first(), QStringLiteral("chooseGameType 0"));
        QCOMPARE(bed.flow.header().Tipus, 4);
        QCOMPARE(bed.flow.state(), GameState::Running);
        QVERIFY(bed.flow.running());
        QVERIFY(bed.flow.clockActive());
        QCOMPARE(bed.flow.game().score(), 0);
        QCOMPARE(bed.flow.elapsedSeconds(), 0);
        QCOMPARE(bed.flow.playerName(), QStringLiteral("Új"));
        QCOMPARE(bed.ui.nameText, QStringLiteral("Új"));
        QCOMPARE(bed.ui.timeText, QStringLiteral("0:00:00"));
        QVERIFY(!bed.ui.pauseLabelVisible);
        QVERIFY(bed.ui.panelsVisible);
        QVERIFY(bed.flow.game().board().generation() != generation);
        QCOMPARE(bed.flow.game().board().cellCount(), 25);
        QCOMPARE(bed.flow.game().talon().size(), 2);
        // The board is freed and built before the talon is made.
        const int freed = bed.ui.indexOf(QStringLiteral("view freed"));
        const int built = bed.ui.indexOf(QStringLiteral("view built 5x5"));
        const int tile = bed.ui.indexOf(QStringLiteral("view add 0="));
        // Just the first index needs its own test against 0. If a later line were missing, its
        // negative index could not be greater than the one before it and the chain would fail.
        QVERIFY(freed >= 0 && freed < built && built < tile);
    }

    void newGameCancelledAtTheTypeDialog_data()
    {
        QTest::addColumn<QString>("scenario");
        QTest::newRow("no game") << "start-up";
        QTest::newRow("running") << "new game";
    }
    void newGameCancelledAtTheTypeDialog()
    {
        QFETCH(QString, scenario);
        FlowBed bed(20);
        reach(bed, scenario);
        const GameHeader header = bed.flow.header();
        const GameState state = bed.flow.state();
        const auto generation = bed.flow.game().board().generation();
        bed.ui.clearLog();
        // An empty optional means the dialog was cancelled. The number 0 would not do, as it is a
        // valid game type.
        bed.ui.typeAnswers.push_back(std::nullopt);
        bed.flow.tbNewClick();
        // The single line shows that the name box is not opened after a cancelled type dialog, and
        // that nothing was redrawn.
        QCOMPARE(bed.ui.log, QStringList{QStringLiteral("chooseGameType 0")});
        QCOMPARE(bed.flow.header(), header);
        QCOMPARE(bed.flow.state(), state);
        QCOMPARE(bed.flow.game().board().generation(), generation);
        QCOMPARE(bed.flow.clockActive(), state == GameState::Running);
    }

    void newGameCancelledAtTheName_data()
    {
        QTest::addColumn<QString>("scenario");
        QTest::newRow("no game") << "start-up";
        QTest::newRow("running") << "new game";
        QTest::newRow("paused") << "paused";
    }
    void newGameCancelledAtTheName()
    {
        QFETCH(QString, scenario);
        FlowBed bed(20);
        reach(bed, scenario);
        const GameState state = bed.flow.state();
        bed.tick(state == GameState::Running ? 2 : 0);
        const auto generation = bed.flow.game().board().generation();
        const std::int32_t score = bed.flow.game().score();
        const std::int32_t seconds = bed.flow.elapsedSeconds();
        // Set by hand because a game at rest is not busy: without this the check below could not
        // tell clearing the flag from leaving it alone.
        bed.flow.game().setBusy(true);
        bed.ui.clearLog();

        bed.ui.typeAnswers.push_back(5);
        // An empty name is how the name box reports that it was cancelled.
        bed.ui.nameAnswers.push_back(QString());
        bed.flow.tbNewClick();

        QCOMPARE(bed.ui.log, (QStringList{QStringLiteral("chooseGameType 0"), QStringLiteral("askPlayerName")}));
        // The chosen type is stored before the name is asked and is not taken back on cancel. The
        // header therefore says 5 while the board, score, clock and state are still those of the
        // old game.
        QCOMPARE(bed.flow.header().Tipus, 5);
        QVERIFY(!bed.flow.game().busy());
        QCOMPARE(bed.flow.state(), state);
        QCOMPARE(bed.flow.game().board().generation(), generation);
        QCOMPARE(bed.flow.game().score(), score);
        QCOMPARE(bed.flow.elapsedSeconds(), seconds);
        QCOMPARE(bed.flow.clockActive(), state == GameState::Running);
    }

    // While the type dialog and the name box are open a running game goes on.
    void runningGameRunsWhileTheNewGameDialogsAreOpen()
    {
        FlowBed bed(1);
        bed.startGame();
        // The hook combines its finding with the earlier ones, so a game halted in one of the two
        // dialogs leaves this false even if it is running again in the other.
        bool runningInDialogs = true;
        bed.ui.onModal = [&](const QString&) {
            runningInDialogs = runningInDialogs && bed.flow.state() == GameState::Running && bed.flow.clockActive();
        };
        bed.ui.typeAnswers.push_back(0);
        bed.ui.nameAnswers.push_back(QString());
        bed.flow.tbNewClick();
        QVERIFY(runningInDialogs);
    }

    void playerName_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("name");
        const QString thirty = QStringLiteral("Árvíztűrő tükörfúrógép 1234567");
        // Guards the table itself: the rows below test the limit just as long as this text is 30
        // UTF-16 units long. The accented letters count as one unit each.
        QCOMPARE(thirty.size(), 30);
        QTest::newRow("30 characters kept") << thirty << thirty;
        QTest::newRow("31 characters cut to 30") << thirty + u'X' << thirty;
        // A single space is a name like any other and starts the game; the empty string is what
        // counts as cancelling.
        QTest::newRow("one space") << QStringLiteral(" ") << QStringLiteral(" ");
        QTest::newRow("spaces kept, not trimmed") << QStringLiteral("  Béla  ") << QStringLiteral("  Béla  ");
        // A character of two UTF-16 units across the limit is not split.
        const QString emoji = QString(29, u'a') + QString::fromUtf8("\xF0\x9F\x98\x80");
        // The answer is 29 letters and a surrogate pair, 31 units in all. A plain cut at 30 would
        // keep the first half of the pair, so the whole character is dropped and 29 units remain.
        QTest::newRow("no half character") << emoji << QString(29, u'a');
    }
    void playerName()
    {
        QFETCH(QString, answer);
        QFETCH(QString, name);
        FlowBed bed;
        bed.startGame(answer);
        QCOMPARE(bed.flow.state(), GameState::Running);
        QCOMPARE(bed.flow.playerName(), name);
        QCOMPARE(bed.ui.nameText, name);
    }

    // Score and clock are reset and shown, then the name; busy cleared last.
    void askPlayerNameOrder()
    {
        FlowBed bed;
        bed.ui.nameAnswers.push_back(QStringLiteral("Béla"));
        // Called directly, without the type dialog, so that the log holds the lines of this one
        // step.
        QVERIFY(bed.flow.AskPlayerName());
        // The list is compared as a whole, repeats included: the time field is shown once with the
        // reset clock and again after the name field. The processEvents line marks where waiting
        // window messages get in, when score and clock are already reset but the name is not yet
        // shown.
        const QStringList expected{
            QStringLiteral("askPlayerName"), QStringLiteral("view score 0"),  QStringLiteral("timeText 0:00:00"),
            QStringLiteral("timeField 1"),   QStringLiteral("processEvents"), QStringLiteral("nameText Béla"),
            QStringLiteral("nameField 1"),   QStringLiteral("timeField 1"),
        };
        QCOMPARE(bed.ui.log, expected);
        QVERIFY(bed.ui.scoreVisible);

        // The second half covers the other way out: a cancelled name returns false, and the busy
        // flag set by hand must be cleared on that path too.
        bed.ui.nameAnswers.push_back(QString());
        bed.flow.game().setBusy(true);
        QVERIFY(!bed.flow.AskPlayerName());
        QVERIFY(!bed.flow.game().busy());
    }

    // ---- pause, resume, stop -------------------------------------------------

    void pauseAndResume()
    {
        FlowBed bed(20);
        bed.startGame();
        bed.ui.clearLog();
        bed.flow.tbPauseClick();
        // The list fixes the order as well as the content: the button changes first, then the
        // label appears and the panels are hidden, and the hint is disabled last.
        QCOMPARE(bed.ui.log, (QStringList{
                                 QStringLiteral("pauseButton 10 Játék folytatása..."),
                                 QStringLiteral("pauseLabel 1"),
                                 QStringLiteral("panels 0"),
                                 QStringLiteral("enable Hint 0"),
                             }));
        QCOMPARE(bed.flow.state(), GameState::Paused);
        QVERIFY(!bed.flow.running());
        QVERIFY(!bed.flow.clockActive());

        // A paused board takes no move and no skip.
        const std::vector<std::int32_t> cells = bed.flow.game().board().values();
        // In a running game releasing tile 1 costs 50 points, so a score still at 0 shows that the
        // skip was refused along with the move.
        bed.flow.playCell(0);
        bed.flow.talonTileReleased(1);
        QCOMPARE(bed.flow.game().board().values(), cells);
        QCOMPARE(bed.flow.game().score(), 0);

        bed.ui.clearLog();
        bed.flow.tbPauseClick();
        // The panels are shown again before the re-layout, and the hint is enabled after it. The
        // test that follows clicks in the middle of this sequence.
        QCOMPARE(bed.ui.log, (QStringList{
                                 QStringLiteral("pauseButton 9 Játék szüneteltetése..."),
                                 QStringLiteral("pauseLabel 0"),
                                 QStringLiteral("panels 1"),
                                 QStringLiteral("relayout"),
                                 QStringLiteral("enable Hint 1"),
                             }));
        QCOMPARE(bed.flow.state(), GameState::Running);
        QVERIFY(bed.flow.running());
        QVERIFY(bed.flow.clockActive());
    }

    // The re-layout lets window messages through before the game takes moves.
    void clickDuringTheResumeLayoutIsRefused()
    {
        FlowBed bed;
        bed.startGame();
        bed.prepareWin();
        bed.flow.tbPauseClick();
        const auto cells = bed.flow.game().board().values();
        // The hook plays the winning click from inside the resume command, at the moment when a
        // real click could slip in. If it were taken, the board would change and the game would be
        // over when the command returns.
        bed.ui.onRelayout = [&] { bed.flow.playCell(FlowBed::kWinningClick); };
        bed.flow.tbPauseClick();
        QCOMPARE(bed.flow.game().board().values(), cells);
        QCOMPARE(bed.flow.state(), GameState::Running);
        // The hook is removed and the same click repeated. This time it wins, which proves that
        // the first one was refused for its timing and not because the move was invalid.
        bed.ui.onRelayout = nullptr;
        bed.ui.questionAnswers.push_back(false);
        bed.flow.playCell(FlowBed::kWinningClick);
        QCOMPARE(bed.flow.state(), GameState::NoGame);
    }

    void stopAnsweredNo()
    {
        FlowBed bed(20);
        bed.startGame();
        bed.ui.clearLog();
        bool clockDuringQuestion = false;
        // Read while the box is open: the stop question does not pause a running game, so the
        // clock goes on until the player answers.
        bed.ui.onModal = [&](const QString&) { clockDuringQuestion = bed.flow.clockActive(); };
        bed.ui.questionAnswers.push_back(false);
        bed.flow.tbStopClick();
        QCOMPARE(bed.ui.messages.size(), 1);
        QCOMPARE(bed.ui.messages[0].kind, MessageKind::Confirmation);
        QCOMPARE(bed.ui.messages[0].text, kStopQuestion);
        QCOMPARE(bed.ui.messages[0].buttons, MessageButtons::YesNo);
        QVERIFY(clockDuringQuestion);
        QCOMPARE(bed.flow.state(), GameState::Running);
        QVERIFY(bed.flow.game().board().hasCells());
    }

    void stopConfirmed_data()
    {
        QTest::addColumn<bool>("pausedFirst");
        QTest::newRow("running") << false;
        QTest::newRow("paused") << true;
    }
    void stopConfirmed()
    {
        QFETCH(bool, pausedFirst);
        FlowBed bed(20);
        bed.startGame();
        if (pausedFirst)
            bed.flow.tbPauseClick();
        bed.ui.clearLog();
        bed.ui.questionAnswers.push_back(true);
        bed.flow.tbStopClick();
        QCOMPARE(bed.flow.state(), GameState::NoGame);
        QVERIFY(!bed.flow.game().board().hasCells());
        QVERIFY(bed.flow.game().talon().empty());
        QVERIFY(!bed.flow.clockActive());
        QVERIFY(!bed.ui.pauseLabelVisible);
        QVERIFY(bed.ui.panelsVisible);
        // A paused game is resumed (re-laid out) before it is ended.
        const int relayout = bed.ui.indexOf(QStringLiteral("relayout"));
        const int hidden = bed.ui.indexOf(QStringLiteral("nameField 0"));
        const int freed = bed.ui.indexOf(QStringLiteral("view freed"));
        // A re-layout must be logged for the paused row and must be absent for the running one.
        // The order is compared just when there is a line to compare.
        QCOMPARE(relayout >= 0, pausedFirst);
        if (pausedFirst)
            QVERIFY(relayout < hidden);
        // The fields are hidden while the board still stands, and the talon is freed ahead of the
        // board.
        QVERIFY(hidden < freed);
        QVERIFY(bed.ui.indexOf(QStringLiteral("view talonFreed")) < freed);
    }

    // ---- results and setup ---------------------------------------------------

    void highScore_data()
    {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<GameState>("during");
        QTest::newRow("no game") << "start-up" << GameState::NoGame;
        // A running game is paused for as long as the results window is open and resumed when it
        // closes, whereas a game paused beforehand must still be paused afterwards.
        QTest::newRow("running") << "new game" << GameState::Paused;
        QTest::newRow("paused") << "paused" << GameState::Paused;
    }
    void highScore()
    {
        QFETCH(QString, scenario);
        QFETCH(GameState, during);
        FlowBed bed(20);
        reach(bed, scenario);
        const GameState before = bed.flow.state();
        GameState seen = GameState::NoGame;
        // Starts as true, the value the test rejects, so the check fails if the hook is not
        // reached.
        bool clockDuring = true;
        bed.ui.onModal = [&](const QString&) {
            seen = bed.flow.state();
            clockDuring = bed.flow.clockActive();
        };
        bed.flow.tbHighScoreClick();
        QCOMPARE(bed.ui.resultsShown, 1);
        QCOMPARE(seen, during);
        QVERIFY(!clockDuring);
        QCOMPARE(bed.flow.state(), before);
        QCOMPARE(bed.flow.clockActive(), before == GameState::Running);
    }

    void setupOnlyWithoutAGame()
    {
        FlowBed bed;
        bed.flow.tbSetupClick();
        QCOMPARE(bed.ui.setupShown, 1);
        bed.startGame();
        bed.flow.tbSetupClick();
        // The count is still 1, so the second click, made with a game running, opened no setup
        // window.
        QCOMPARE(bed.ui.setupShown, 1);
    }

    // ---- the clock -----------------------------------------------------------

    void clockOnlyWithATimeUnit_data()
    {
        QTest::addColumn<int>("idoEgyseg");
        // A unit of zero or less turns the clock off altogether, so such a game has no time and no
        // time penalty. The rows 1 and 20 are the counterpart with a working clock.
        QTest::newRow("0") << 0;
        QTest::newRow("-3") << -3;
        QTest::newRow("1") << 1;
        QTest::newRow("20") << 20;
    }
    void clockOnlyWithATimeUnit()
    {
        QFETCH(int, idoEgyseg);
        FlowBed bed(idoEgyseg);
        QVERIFY(!bed.flow.clockActive());
        bed.startGame();
        QCOMPARE(bed.flow.clockActive(), idoEgyseg > 0);
        // The interval is 1000 ms whether or not the clock runs, so a tick stands for one second.
        // The time unit decides when a penalty falls due, not how fast the clock ticks.
        QCOMPARE(bed.flow.clockInterval(), 1000);
        bed.flow.tbPauseClick();
        QVERIFY(!bed.flow.clockActive());
        bed.flow.tbPauseClick();
        QCOMPARE(bed.flow.clockActive(), idoEgyseg > 0);
        // Without a clock a tick that comes anyway counts nothing.
        bed.tick(3);
        QCOMPARE(bed.flow.elapsedSeconds(), idoEgyseg > 0 ? 3 : 0);
        QCOMPARE(bed.flow.timeText(), idoEgyseg > 0 ? QStringLiteral("0:00:03") : QStringLiteral("0:00:00"));
    }

    void penaltyEveryTickWithUnitOne()
    {
        FlowBed bed(1);
        bed.startGame();
        for (int t = 1; t <= 4; ++t) {
            bed.flow.IdoSzamlaloTimer();
            // With a unit of 1 each second is a multiple of it, so the score falls by 5 at every
            // tick: -5 after the first and -20 after the fourth.
            QCOMPARE(bed.flow.game().score(), -5 * t);
        }
    }

    void penaltyAtMultiplesOfTheUnit()
    {
        FlowBed bed(20);
        bed.startGame();
        // One second short of the unit nothing is due. The penalty comes with the tick that brings
        // the time to 20, then not again until 40, as the second round of 19 and 1 shows.
        bed.tick(19);
        QCOMPARE(bed.flow.game().score(), 0);
        bed.ui.clearLog();
        bed.tick(1);
        QCOMPARE(bed.flow.game().score(), -5);
        // The time is shown before the penalty, and nothing is forced
        // through between them: the loop paints both once the tick is done.
        QCOMPARE(bed.ui.log, (QStringList{QStringLiteral("timeText 0:00:20"), QStringLiteral("timeField 1"),
                                          QStringLiteral("view score -5")}));
        bed.tick(19);
        QCOMPARE(bed.flow.game().score(), -5);
        bed.tick(1);
        QCOMPARE(bed.flow.game().score(), -10);
        QCOMPARE(bed.flow.timeText(), QStringLiteral("0:00:40"));
    }

    // Pausing keeps the count: the penalty falls due at 20 s of play, not of wall time.
    void pauseStopsTheCount()
    {
        FlowBed bed(20);
        bed.startGame();
        bed.tick(15);
        bed.flow.tbPauseClick();
        bed.tick(10); // a stray tick while paused counts nothing
        QCOMPARE(bed.flow.elapsedSeconds(), 15);
        bed.flow.tbPauseClick();
        // 15 + 4 makes 19, still free of charge, and the next tick brings the penalty. Had the ten
        // stray ticks been counted, the time would have passed 20 during the pause.
        bed.tick(4);
        QCOMPARE(bed.flow.game().score(), 0);
        bed.tick(1);
        QCOMPARE(bed.flow.game().score(), -5);
    }

    // A tick lets no messages through, so nothing can end or replace the
    // game between its time and its penalty; a new game still shows its
    // time before anything else happens.
    void tickForcesNoMessagesThrough()
    {
        FlowBed bed(1);
        bed.startGame();
        bool forced = false;
        bed.ui.onProcessEvents = [&] { forced = true; };
        bed.flow.IdoSzamlaloTimer();
        QVERIFY(!forced);
        QCOMPARE(bed.flow.elapsedSeconds(), 1);
        QCOMPARE(bed.flow.game().score(), -5);
        // Called directly, ShowTime does let messages through. This also proves that the hook
        // works, so the false seen after the tick means something.
        bed.flow.ShowTime();
        QVERIFY(forced);
    }

    void formatTime_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0 << "0:00:00";
        QTest::newRow("59") << 59 << "0:00:59";
        QTest::newRow("3599") << 3599 << "0:59:59";
        QTest::newRow("3600") << 3600 << "1:00:00";
        QTest::newRow("36000") << 36000 << "10:00:00";
        // Hours are neither wrapped into days nor cut to two digits, while minutes and seconds are
        // padded to two.
        QTest::newRow("360000") << 360000 << "100:00:00";
        QTest::newRow("largest") << std::numeric_limits<std::int32_t>::max() << "596523:14:07";
        // A negative time is written as a minus sign before the time of its magnitude: 3661
        // seconds are 1 hour, 1 minute and 1 second, so -3661 gives -1:01:01.
        QTest::newRow("-1") << -1 << "-0:00:01";
        QTest::newRow("-3661") << -3661 << "-1:01:01";
        // The magnitude 2147483648 does not fit in 32 signed bits, so negating the value in its
        // own type would overflow. The expected text ends one second higher than that of the
        // largest value.
        QTest::newRow("smallest") << std::numeric_limits<std::int32_t>::min() << "-596523:14:08";
    }
    void formatTime()
    {
        QFETCH(int, seconds);
        QFETCH(QString, text);
        // The qualified name is needed because the test slot of the same name hides the function
        // inside this class.
        QCOMPARE(mirelda::formatTime(seconds), text);
    }

    // ---- hint ----------------------------------------------------------------

    void hintChargesBeforeEachFlash()
    {
        FlowBed bed(1);
        bed.startGame();
        // A lone 4 in the middle, cell 12 of a board numbered row by row, with a 4 at the head of
        // the talon. The eight cells around it are the ones the hint will flash.
        bed.setBoard({".....", ".....", "..4..", ".....", "....."});
        bed.setTalon({4, 1});
        bed.ui.clearLog();
        struct Seen {
            int index;
            std::int32_t score;
            bool toolbar, talon, busy, clock;
        };
        std::vector<Seen> seen;
        bed.view.onFlash = [&](int index) {
            // The values are copied at the moment of the flash, since the panels and the busy flag
            // are back to normal by the time the command returns.
            seen.push_back({index, bed.flow.game().score(), bed.ui.toolbarEnabled, bed.ui.talonEnabled,
                            bed.flow.game().busy(), bed.flow.clockActive()});
            // Neither a click nor a skip gets through while the cells blink.
            bed.flow.playCell(0);
            bed.flow.talonTileReleased(1);
        };
        const auto cells = bed.flow.game().board().values();
        bed.flow.tbHintClick();

        // Cell numbers are row * 5 + column. Column 1 gives 6, 11 and 16, column 2 gives 7 and 17
        // because 12 is occupied, and column 3 gives 8, 13 and 18.
        const std::vector<int> order{6, 11, 16, 7, 17, 8, 13, 18}; // column by column
        QCOMPARE(bed.view.flashed, order);
        QCOMPARE(seen.size(), order.size());
        for (std::size_t k = 0; k < seen.size(); ++k) {
            // The first flash already sees -100, so the charge comes before the cell blinks. The
            // eighth sees -800, which is also the final score: no tick is sent meanwhile, so no
            // time penalty is mixed in.
            QCOMPARE(seen[k].score, -100 * static_cast<int>(k + 1));
            QVERIFY(!seen[k].toolbar);
            QVERIFY(!seen[k].talon);
            QVERIFY(seen[k].busy);
            QVERIFY(seen[k].clock);
        }
        QCOMPARE(bed.flow.game().score(), -800);
        QCOMPARE(bed.flow.game().board().values(), cells);
        // Both digits are still there, so the skips tried from within the flashes were refused. An
        // accepted one would also have cost 50 points.
        QCOMPARE(bed.flow.game().talon().digits(), (std::vector<int>{4, 1}));
        QVERIFY(!bed.flow.game().busy());
        QCOMPARE(bed.ui.log.first(), QStringLiteral("toolbar 0"));
        QCOMPARE(bed.ui.log[1], QStringLiteral("talonPanel 0"));
        // The panels are released in the reverse order: the toolbar is locked first and unlocked
        // last, after the talon.
        QCOMPARE(bed.ui.log[bed.ui.log.size() - 2], QStringLiteral("talonPanel 1"));
        QCOMPARE(bed.ui.log.last(), QStringLiteral("toolbar 1"));
    }

    void talonSkip()
    {
        FlowBed bed;
        bed.startGame();
        bed.setTalon({4, 7});
        // Releasing the second tile does nothing. Just tile 1, the head of the talon, can be
        // skipped; that costs 50 points and the 7 moves up to the head.
        bed.flow.talonTileReleased(2);
        QCOMPARE(bed.flow.game().score(), 0);
        QCOMPARE(bed.flow.game().talon().headDigit(), 4);
        bed.flow.talonTileReleased(1);
        QCOMPARE(bed.flow.game().score(), -50);
        QCOMPARE(bed.flow.game().talon().headDigit(), 7);
    }

    // ---- the end of a game ---------------------------------------------------

    void winIsRecordedBeforeItIsAnnounced()
    {
        FlowBed bed(20);
        bed.startGame(QStringLiteral("Béla"));
        // Five seconds are well below the unit of 20, so no penalty gets into the score and the
        // recorded time is known to be 0:00:05.
        bed.tick(5);
        bed.prepareWin();
        const QString results = bed.path(QStringLiteral("Mirelda.dat"));
        qint64 sizeAtAnnouncement = -1;
        bool fieldsShown = true;
        GameState stateAtAnnouncement = GameState::Running;
        bool clockAtAnnouncement = true;
        bed.ui.onModal = [&](const QString& line) {
            // The results window opened by the Yes passes through this hook too. Without the
            // filter it would overwrite what was noted when the win was announced.
            if (!line.startsWith(QStringLiteral("message Information")))
                return;
            sizeAtAnnouncement = QFileInfo(results).size();
            fieldsShown = bed.ui.nameVisible || bed.ui.timeVisible || bed.ui.scoreVisible;
            stateAtAnnouncement = bed.flow.state();
            clockAtAnnouncement = bed.flow.clockActive();
        };
        bed.ui.questionAnswers.push_back(true);
        bed.ui.clearLog();
        bed.flow.playCell(FlowBed::kWinningClick);

        QCOMPARE(bed.ui.messages.size(), 1);
        QCOMPARE(bed.ui.messages[0].kind, MessageKind::Information);
        QCOMPARE(bed.ui.messages[0].text, kWinText);
        QCOMPARE(bed.ui.messages[0].buttons, MessageButtons::YesNo);
        // The file already has its full record when the box opens, so the result is on disk before
        // the player can answer.
        QCOMPARE(sizeAtAnnouncement, qint64(kResultRecordSize));
        QVERIFY(!fieldsShown);
        QCOMPARE(stateAtAnnouncement, GameState::NoGame);
        QVERIFY(!clockAtAnnouncement);
        // Yes opens the results window, the game being over already.
        QCOMPARE(bed.ui.resultsShown, 1);
        QVERIFY(bed.ui.indexOf(QStringLiteral("showResults")) > bed.ui.indexOf(QStringLiteral("message")));
        QCOMPARE(bed.flow.state(), GameState::NoGame);

        const ResultsRead read = readResults(bed.dir.path() + QLatin1Char('/'));
        QCOMPARE(read.records.size(), 1);
        const ResultRecord& r = read.records[0];
        QCOMPARE(r.Nev.text(), QStringLiteral("Béla"));
        QCOMPARE(r.Pont, 5); // PontEl[1] for the one digit removed
        // The time is stored padded with spaces on the left, two of them for a time with a single
        // hour digit.
        QCOMPARE(r.Ido.text(), QStringLiteral("  0:00:05"));
        QVERIFY(r.AlapPontok);
        // The cast narrows the live header to its settings part, which is what the record is
        // compared with here. The bytes of the whole header are checked separately below.
        QCOMPARE(r.Header, static_cast<const HeaderSettings&>(bed.flow.header()));
        // The file keeps the whole header, name, score and seconds included.
        QFile dat(bed.dir.filePath(QLatin1String(kResultsFileName)));
        QVERIFY(dat.open(QIODevice::ReadOnly));
        const HeaderBytes header = encodeHeader(bed.flow.header());
        // The header lies 56 bytes into the record. It is compared in encoded form, so a change in
        // the layout of the file shows up even if reading and writing still agree with each other.
        QCOMPARE(dat.readAll().mid(56, static_cast<qsizetype>(kGameHeaderSize)),
                 QByteArray(reinterpret_cast<const char*>(header.data()), static_cast<qsizetype>(header.size())));

        // The board stays, taking no more clicks; a second end is not reported.
        QVERIFY(bed.flow.game().board().hasCells());
        bed.flow.playCell(0);
        QCOMPARE(bed.ui.messages.size(), 1);
        QCOMPARE(QFileInfo(results).size(), qint64(kResultRecordSize));
    }

    void secondWinAppends()
    {
        FlowBed bed;
        for (int game = 1; game <= 2; ++game) {
            bed.startGame();
            bed.prepareWin();
            bed.ui.questionAnswers.push_back(false);
            bed.flow.playCell(FlowBed::kWinningClick);
            // The file must grow by one record per win: one record after the first game and two
            // after the second. A size that stays at one would mean that the earlier result was
            // overwritten.
            QCOMPARE(QFileInfo(bed.path(QStringLiteral("Mirelda.dat"))).size(), qint64(game * kResultRecordSize));
        }
        QCOMPARE(bed.ui.resultsShown, 0);
    }

    void failedAppendIsReportedAndNotAnnounced()
    {
        FlowBed bed;
        // A folder under the name of the results file makes opening it for writing fail without
        // changing permissions or filling a disk.
        QVERIFY(QDir(bed.dir.path()).mkdir(QStringLiteral("Mirelda.dat")));
        bed.startGame();
        bed.prepareWin();
        bed.ui.clearLog();
        bed.flow.playCell(FlowBed::kWinningClick);
        QCOMPARE(bed.ui.messages.size(), 1);
        QCOMPARE(bed.ui.messages[0].kind, MessageKind::Error);
        QCOMPARE(bed.ui.messages[0].buttons, MessageButtons::Ok);
        QVERIFY(!bed.ui.messages[0].text.isEmpty());
        QCOMPARE(bed.ui.resultsShown, 0);
        // The failed append does not hold up the end of the game: the state is NoGame and the
        // fields are hidden, as after a recorded win.
        QCOMPARE(bed.flow.state(), GameState::NoGame);
        QVERIFY(!bed.ui.nameVisible);
        QVERIFY(bed.ui.unexpected.isEmpty());
    }

    void lossIsAnnouncedBeforeTheGameEnds()
    {
        FlowBed bed(20);
        bed.startGame();
        bed.prepareLoss();
        // Both flags start at the value the test rejects, so they pass just when the box has
        // really opened. The order is the opposite of a win: the fields are still visible behind
        // the announcement, though the clock has stopped.
        bool fieldsShown = false;
        bool clockAtAnnouncement = true;
        bed.ui.onModal = [&](const QString&) {
            fieldsShown = bed.ui.nameVisible && bed.ui.timeVisible && bed.ui.scoreVisible;
            clockAtAnnouncement = bed.flow.clockActive();
        };
        bed.ui.clearLog();
        bed.flow.playCell(FlowBed::kLosingClick);
        QCOMPARE(bed.ui.messages.size(), 1);
        QCOMPARE(bed.ui.messages[0].kind, MessageKind::Information);
        QCOMPARE(bed.ui.messages[0].text, kLossText);
        QCOMPARE(bed.ui.messages[0].buttons, MessageButtons::Ok);
        QVERIFY(fieldsShown);
        QVERIFY(!clockAtAnnouncement);
        QCOMPARE(bed.flow.state(), GameState::NoGame);
        QVERIFY(bed.flow.game().talon().empty());
        QVERIFY(bed.flow.game().board().hasCells());
        QVERIFY(bed.ui.indexOf(QStringLiteral("nameField 0")) > bed.ui.indexOf(QStringLiteral("message")));
        // A loss is not recorded, so in a fresh folder no results file comes into being.
        QVERIFY(!QFileInfo::exists(bed.path(QStringLiteral("Mirelda.dat"))));

        const auto cells = bed.flow.game().board().values();
        // The board is left standing after the loss, but repeating the click neither changes a
        // cell nor brings a second message.
        bed.flow.playCell(FlowBed::kLosingClick);
        QCOMPARE(bed.flow.game().board().values(), cells);
        QCOMPARE(bed.ui.messages.size(), 1);
    }

    // ---- leaving -------------------------------------------------------------

    void exitCommand_data()
    {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<bool>("asks");
        QTest::newRow("no game") << "start-up" << false;
        QTest::newRow("running") << "new game" << true;
        QTest::newRow("paused") << "paused" << true;
    }
    void exitCommand()
    {
        QFETCH(QString, scenario);
        QFETCH(bool, asks);
        FlowBed bed(20);
        reach(bed, scenario);
        const QString ini = bed.path(QStringLiteral("Mirelda.ini"));
        // Starts as true so that the false expected below must come from the hook, at a moment
        // when the file did not exist yet.
        bool iniAtQuestion = true;
        GameState stateAtQuestion = GameState::Running;
        bed.ui.onModal = [&](const QString&) {
            iniAtQuestion = QFileInfo::exists(ini);
            stateAtQuestion = bed.flow.state();
        };
        bed.ui.clearLog();
        if (asks)
            bed.ui.questionAnswers.push_back(false);
        bed.flow.tbExitClick();

        QCOMPARE(bed.ui.messages.size(), asks ? 1 : 0);
        if (asks) {
            QCOMPARE(bed.ui.messages[0].kind, MessageKind::Confirmation);
            QCOMPARE(bed.ui.messages[0].text, kOfferSave);
            // "Nem" here drops the game: Esc and the title bar must not answer it.
            QCOMPARE(bed.ui.messages[0].buttons, MessageButtons::YesNoMustAnswer);
            QVERIFY(!iniAtQuestion); // settings are written after the offer
            // The exit command pauses a running game before it asks. The close query, tested
            // further down, asks with the game still in its earlier state.
            QCOMPARE(stateAtQuestion, GameState::Paused);
        }
        QVERIFY(QFileInfo::exists(ini));
        QCOMPARE(bed.ui.quits, 1);
        QCOMPARE(bed.ui.log.last(), QStringLiteral("quitProgram"));
        QCOMPARE(bed.ui.count(QStringLiteral("askSaveFileName")), 0);

        // The close that follows asks nothing and writes nothing again.
        QVERIFY(QFile::remove(ini));
        bed.ui.clearLog();
        QVERIFY(bed.flow.FormCloseQuery());
        QCOMPARE(bed.ui.log, QStringList());
        QVERIFY(!QFileInfo::exists(ini));
    }

    // Yes to the offer runs the save command, whose dialog may still be cancelled.
    void exitWithSaveOfferAccepted()
    {
        FlowBed bed;
        bed.startGame();
        bed.ui.questionAnswers.push_back(true);
        // An empty file name means that the save dialog was cancelled. Leaving is not called off
        // by it, and the program still quits once.
        bed.ui.saveAnswers.push_back(QString());
        bed.flow.tbExitClick();
        QCOMPARE(bed.ui.count(QStringLiteral("askSaveFileName")), 1);
        QCOMPARE(bed.ui.quits, 1);
        QVERIFY(bed.ui.unexpected.isEmpty());
    }

    void closeQuery_data()
    {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<bool>("asks");
        QTest::newRow("no game") << "start-up" << false;
        QTest::newRow("running") << "new game" << true;
        QTest::newRow("paused") << "paused" << true;
    }
    void closeQuery()
    {
        QFETCH(QString, scenario);
        QFETCH(bool, asks);
        FlowBed bed(20);
        reach(bed, scenario);
        const GameState before = bed.flow.state();
        const QString ini = bed.path(QStringLiteral("Mirelda.ini"));
        bool iniAtQuestion = false;
        GameState stateAtQuestion = GameState::NoGame;
        GameState stateAtDialog = GameState::NoGame;
        // Two requests reach this hook one after the other, the offer and then the file dialog.
        // They are told apart by their log line because the state differs between them.
        bed.ui.onModal = [&](const QString& line) {
            if (line.startsWith(QStringLiteral("message"))) {
                iniAtQuestion = QFileInfo::exists(ini);
                stateAtQuestion = bed.flow.state();
            }
            if (line == QLatin1String("askSaveFileName"))
                stateAtDialog = bed.flow.state();
        };
        bed.ui.clearLog();
        if (asks) {
            bed.ui.questionAnswers.push_back(true);
            bed.ui.saveAnswers.push_back(QString());
        }
        QVERIFY(bed.flow.FormCloseQuery());

        QCOMPARE(bed.ui.messages.size(), asks ? 1 : 0);
        QVERIFY(QFileInfo::exists(ini));
        if (asks) {
            QCOMPARE(bed.ui.messages[0].text, kOfferSave);
            QVERIFY(iniAtQuestion);            // written first
            QCOMPARE(stateAtQuestion, before); // not paused for the question
            // Saying Yes runs the save command, which pauses the game while its dialog is open.
            // After the cancel the earlier state is back, so a running game is running again when
            // the query returns.
            QCOMPARE(stateAtDialog, GameState::Paused);
        }
        QCOMPARE(bed.flow.state(), before);
        // The close query just gives its consent by returning true. It does not ask the program to
        // quit, as the exit command does.
        QCOMPARE(bed.ui.quits, 0);
        QVERIFY(bed.ui.unexpected.isEmpty());
    }

    // A settings file that cannot be written is reported once, and leaving goes on.
    void unwritableSettingsReportedOnce_data()
    {
        QTest::addColumn<bool>("byExit");
        QTest::newRow("exit") << true;
        QTest::newRow("close") << false;
    }
    void unwritableSettingsReportedOnce()
    {
        QFETCH(bool, byExit);
        FlowBed bed;
        QVERIFY(QDir(bed.dir.path()).mkdir(QStringLiteral("Mirelda.ini")));
        if (byExit) {
            bed.flow.tbExitClick();
            // The close after the exit command must not try the write again, or the same error
            // would be told twice. The single message checked below covers both steps.
            QVERIFY(bed.flow.FormCloseQuery());
            QCOMPARE(bed.ui.quits, 1);
        } else {
            QVERIFY(bed.flow.FormCloseQuery());
        }
        QCOMPARE(bed.ui.messages.size(), 1);
        QCOMPARE(bed.ui.messages[0].kind, MessageKind::Error);
        QCOMPARE(bed.ui.messages[0].buttons, MessageButtons::Ok);
    }

    // A settings file that is no text is put aside on the first write, told
    // once in an information box, and a fresh file is written from then on.
    void settingsFileThatIsNoTextToldOnce()
    {
        FlowBed bed;
        const QString ini = bed.dir.filePath(QStringLiteral("Mirelda.ini"));
        // The length is given because the text contains a zero byte, where a plain literal would
        // end. It is 7 bytes for the section, 1 for the zero and 7 for the key, 15 in all.
        const QByteArray garbage("[Jatek]\0Szint=2", 15);
        {
            QFile file(ini);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(garbage), garbage.size());
        }
        bed.flow.storeSettings();
        QCOMPARE(bed.ui.messages.size(), 1);
        QCOMPARE(bed.ui.messages[0].kind, MessageKind::Information);
        QCOMPARE(bed.ui.messages[0].buttons, MessageButtons::Ok);
        QVERIFY(bed.ui.messages[0].text.contains(QDir::toNativeSeparators(ini + QStringLiteral(".bak"))));
        QFile backup(ini + QStringLiteral(".bak"));
        QVERIFY(backup.open(QIODevice::ReadOnly));
        // The old content is kept byte for byte, the zero included, so nothing of the player's
        // file is lost when the fresh one takes its place.
        QCOMPARE(backup.readAll(), garbage);

        bed.flow.tbExitClick();
        QVERIFY(bed.flow.FormCloseQuery());
        // Leaving goes through the settings again, but the file is now proper text, so the count
        // stays at the one message from the first write.
        QCOMPARE(bed.ui.messages.size(), 1);
        QFile fresh(ini);
        QVERIFY(fresh.open(QIODevice::ReadOnly));
        QVERIFY(fresh.readAll().startsWith("[Jatek]\r\nSkin=Default\r\n"));
    }

    // The settings written on leaving are the live ones, the game type included.
    void leavingWritesTheLiveSettings()
    {
        FlowBed bed;
        bed.ui.typeAnswers.push_back(3);
        // Cancelling at the name keeps the chosen type 3 without starting a game, so the exit that
        // follows has nothing to ask.
        bed.ui.nameAnswers.push_back(QString());
        bed.flow.tbNewClick();
        bed.flow.tbExitClick();
        Settings settings{smallHeader(0), QString()};
        // The type is set to a value other than 3 before reading, so the 3 found afterwards can
        // come from nowhere but the file.
        settings.header.Tipus = 0;
        readSettings(bed.dir.path() + QLatin1Char('/'), settings);
        const GameHeader& read = settings.header;
        QCOMPARE(read.Tipus, 3);
        QCOMPARE(read.Oszlop, 5);
        QCOMPARE(settings.tileSet, QStringLiteral("Default"));
    }
};

// The guiless main runs the tests without a GUI application object, which is enough here because
// the window is played by the recorder.
QTEST_GUILESS_MAIN(TestGameFlow)
#include "test_gameflow.moc"
