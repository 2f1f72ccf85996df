// Recording stand-ins for the window and the board view, and a game-flow test bed.
#pragma once

#include "control/gameflow.h"
#include "engine/gameheader.h"
#include "control/gameui.h"
#include "engine/gameview.h"
#include "engine/MrdConst.h"
#include "engine/random_source.h"

#include <QDir>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <deque>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

namespace mirelda::test {

// Records what a game flow asks of its window and board view and feeds it scripted answers and
// random numbers, so a test can play a game without real widgets. FlowBed owns a FakeUi, a
// FakeView, a ScriptedRandom and the GameFlow that uses them. The view writes into the log of the
// FakeUi, which keeps the calls of both in one order. A test queues answers, calls the flow, then
// reads the log, the counters or the mirrored display fields, which verifyStateDisplay compares
// with a GameState. Answers must be queued before the request takes them, at the latest from
// onModal.
inline QString kindName(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Confirmation: return QStringLiteral("Confirmation");
    case MessageKind::Information: return QStringLiteral("Information");
    case MessageKind::Warning: return QStringLiteral("Warning");
    case MessageKind::Error: return QStringLiteral("Error");
    case MessageKind::Plain: return QStringLiteral("Plain");
    }
    // Reached only by a value outside the cases. With no default label, a compiler that checks
    // switches can report an enumerator that has no name here.
    return QStringLiteral("?");
}

inline QString buttonName(ToolButton b)
{
    // The enum value is the index, so the names must keep the enumerators' order, and a new button
    // needs its name at the same place.
    static const char* const names[] = {"New", "Pause", "Stop", "Hint", "Resize", "Open",
                                        "Save", "HighScore", "Setup", "Exit", "Help"};
    return QString::fromLatin1(names[static_cast<int>(b)]);
}

struct Message {
    MessageKind kind;
    QString text;
    MessageButtons buttons;
};

// Logs every request with its exact text and answers modal ones from a script.
// The display state starts as a freshly built window has it: every button on,
// the info fields shown, the panels shown and the pause label hidden.
class FakeUi : public GameUi {
public:
    QStringList log;
    QList<Message> messages;
    QStringList unexpected; // modal requests that found no scripted answer

    // A queued nullopt is returned like the answer of an empty queue, but leaves nothing in
    // unexpected.
    std::deque<std::optional<int>> typeAnswers;
    std::deque<QString> nameAnswers;
    std::deque<bool> questionAnswers; // Yes/No boxes only; OK boxes need none
    std::deque<QString> saveAnswers;
    std::deque<QString> openAnswers;

    // Run at every modal request (its log line given) before it is answered.
    std::function<void(const QString&)> onModal;
    // This hook and onRelayout run after their call is logged, letting a test act in the middle of
    // a flow call.
    std::function<void()> onProcessEvents;
    std::function<void()> onRelayout;

    std::map<ToolButton, bool> enabled;
    bool toolbarEnabled = true;
    bool talonEnabled = true;
    int pauseImage = kPauseImage;
    QString pauseHint;
    QString nameText;
    QString timeText;
    bool nameVisible = true;
    bool timeVisible = true;
    bool scoreVisible = true;
    bool pauseLabelVisible = false;
    bool panelsVisible = true;
    int resultsShown = 0;
    int setupShown = 0;
    int quits = 0;
    int relayouts = 0;
    // These three are stored before the request is logged, so onModal can already read them.
    QString lastSaveFolder;
    QString lastProposed;
    QString lastOpenFolder;

    FakeUi()
    {
        // Relies on enumerators running from 0 without gaps and on Help being the last. A button
        // left out would make enabled.at() throw in verifyStateDisplay.
        for (int b = 0; b <= static_cast<int>(ToolButton::Help); ++b)
            enabled[static_cast<ToolButton>(b)] = true;
    }

    void clearLog()
    {
        // Counters, queued answers, unexpected and the display fields survive, so a test that
        // counts from here must allow for their earlier values.
        log.clear();
        messages.clear();
    }
    int count(const QString& prefix) const
    {
        // Matching by prefix lets a short one gather several requests: "pause" counts both
        // pauseButton and pauseLabel lines.
        int n = 0;
        for (const QString& line : log)
            n += line.startsWith(prefix) ? 1 : 0;
        return n;
    }
    int indexOf(const QString& prefix, int from = 0) const
    {
        // Passing an earlier result plus one finds the next match, which is how the order of calls
        // can be checked. The start must not be negative.
        for (int i = from; i < log.size(); ++i)
            if (log[i].startsWith(prefix))
                return i;
        return -1;
    }

    std::optional<int> chooseGameType(int currentTipus) override
    {
        // Comes before the queue is looked at, so onModal may still push the answer to this very
        // request.
        modal(QStringLiteral("chooseGameType %1").arg(currentTipus));
        if (typeAnswers.empty()) {
            unexpected << QStringLiteral("chooseGameType");
            return std::nullopt;
        }
        const auto answer = typeAnswers.front();
        typeAnswers.pop_front();
        return answer;
    }
    QString promptPlayerName() override
    {
        // The log and unexpected use this name, not the method's, so a search must look for
        // "askPlayerName".
        modal(QStringLiteral("askPlayerName"));
        return take(nameAnswers, QStringLiteral("askPlayerName"));
    }
    bool message(MessageKind kind, const QString& text, MessageButtons buttons) override
    {
        // Stored before the hook runs, so onModal finds the current box as the last entry.
        messages.push_back({kind, text, buttons});
        // The three strings go into one arg() call, which replaces all places at once; a "%1"
        // inside the text therefore stays as it is.
        modal(QStringLiteral("message %1 %2 %3")
                  .arg(kindName(kind), buttons == MessageButtons::Ok ? QStringLiteral("Ok") : QStringLiteral("YesNo"), text));
        // Returns without touching questionAnswers, so an OK box between two questions does not
        // shift their answers.
        if (buttons == MessageButtons::Ok)
            return true;
        if (questionAnswers.empty()) {
            unexpected << QStringLiteral("message ") + text;
            return false;
        }
        const bool answer = questionAnswers.front();
        questionAnswers.pop_front();
        return answer;
    }
    void showResults() override
    {
        ++resultsShown;
        modal(QStringLiteral("showResults"));
    }
    void showSetup() override
    {
        ++setupShown;
        modal(QStringLiteral("showSetup"));
    }
    QString askSaveFileName(const QString& folder, const QString& proposedPath) override
    {
        lastSaveFolder = folder;
        lastProposed = proposedPath;
        modal(QStringLiteral("askSaveFileName"));
        return take(saveAnswers, QStringLiteral("askSaveFileName"));
    }
    QString askOpenFileName(const QString& folder) override
    {
        lastOpenFolder = folder;
        modal(QStringLiteral("askOpenFileName"));
        return take(openAnswers, QStringLiteral("askOpenFileName"));
    }
    void showHelp(int context) override { log << QStringLiteral("showHelp %1").arg(context); }
    void quitProgram() override
    {
        // The call returns to the flow, so whatever follows it there still runs.
        ++quits;
        log << QStringLiteral("quitProgram");
    }

    void setButtonEnabled(ToolButton button, bool on) override
    {
        // The setters store the value first and log even when nothing changes. A bool is written
        // as a number, so switching Save off gives "enable Save 0".
        enabled[button] = on;
        log << QStringLiteral("enable %1 %2").arg(buttonName(button)).arg(on);
    }
    void setToolbarEnabled(bool on) override
    {
        toolbarEnabled = on;
        log << QStringLiteral("toolbar %1").arg(on);
    }
    void setTalonPanelEnabled(bool on) override
    {
        talonEnabled = on;
        log << QStringLiteral("talonPanel %1").arg(on);
    }
    void setPauseButton(int image, const QString& hint) override
    {
        pauseImage = image;
        pauseHint = hint;
        log << QStringLiteral("pauseButton %1 %2").arg(image).arg(hint);
    }
    void setNameText(const QString& name) override
    {
        nameText = name;
        log << QStringLiteral("nameText ") + name;
    }
    void setTimeText(const QString& text) override
    {
        timeText = text;
        log << QStringLiteral("timeText ") + text;
    }
    void setNameFieldVisible(bool on) override
    {
        nameVisible = on;
        log << QStringLiteral("nameField %1").arg(on);
    }
    void setTimeFieldVisible(bool on) override
    {
        timeVisible = on;
        log << QStringLiteral("timeField %1").arg(on);
    }
    void setScoreFieldVisible(bool on) override
    {
        scoreVisible = on;
        log << QStringLiteral("scoreField %1").arg(on);
    }
    void setPauseLabelVisible(bool on) override
    {
        pauseLabelVisible = on;
        log << QStringLiteral("pauseLabel %1").arg(on);
    }
    void setBoardPanelsVisible(bool on) override
    {
        panelsVisible = on;
        log << QStringLiteral("panels %1").arg(on);
    }
    void relayoutBoard() override
    {
        ++relayouts;
        log << QStringLiteral("relayout");
        if (onRelayout)
            onRelayout();
    }
    void processEvents() override
    {
        log << QStringLiteral("processEvents");
        if (onProcessEvents)
            onProcessEvents();
    }

private:
    void modal(const QString& line)
    {
        // Logged before the hook, which can then check the log and the display as they stand while
        // the window would be open.
        log << line;
        if (onModal)
            onModal(line);
    }
    QString take(std::deque<QString>& script, const QString& what)
    {
        if (script.empty()) {
            // The null string returned below equals a queued QString(); only this entry tells a
            // forgotten answer from an intended empty one.
            unexpected << what;
            return {};
        }
        QString answer = script.front();
        script.pop_front();
        return answer;
    }
};

// Records what the engine tells the board and talon; the score box is the
// window's, so a score change shows it there as the real view does.
class FakeView : public GameView {
public:
    explicit FakeView(FakeUi& ui) : ui_(ui) {}

    std::function<void(int)> onFlash;
    std::vector<int> flashed;
    int boardsBuilt = 0;
    int boardsFreed = 0;
    int talonsFreed = 0;
    std::int32_t shownScore = 0;

    void boardBuilt(int cols, int rows) override
    {
        ++boardsBuilt;
        ui_.log << QStringLiteral("view boardBuilt %1x%2").arg(cols).arg(rows);
    }
    void boardFreed() override
    {
        ++boardsFreed;
        ui_.log << QStringLiteral("view boardFreed");
    }
    // Not logged, like talonShifted and talonHeadMarked below, so expected call sequences hold no
    // lines for them.
    void cellSet(int, int) override {}
    void talonTileAdded(int index, int digit) override
    {
        ui_.log << QStringLiteral("view talonTile %1 %2").arg(index).arg(digit);
    }
    void talonFreed() override
    {
        ++talonsFreed;
        ui_.log << QStringLiteral("view talonFreed");
    }
    void talonShifted(int) override {}
    void talonHeadMarked() override {}
    void scoreChanged(std::int32_t score) override
    {
        shownScore = score;
        // Set directly, without a "scoreField" line, so counting that prefix finds only the flow's
        // own requests.
        ui_.scoreVisible = true;
        ui_.log << QStringLiteral("view score %1").arg(score);
    }
    void blinkCell(int index) override
    {
        flashed.push_back(index);
        ui_.log << QStringLiteral("view flash %1").arg(index);
        if (onFlash)
            onFlash(index);
    }

private:
    // Not owned, so the FakeUi must outlive the view.
    FakeUi& ui_;
};

// Answers from a script, then 0: boards and talons come out known.
class ScriptedRandom : public RandomSource {
public:
    std::deque<int> values;
    int uniform(int n) override
    {
        if (values.empty())
            return 0;
        const int v = values.front();
        values.pop_front();
        // Brings a scripted value into range: 12 with n = 10 gives 2. Values must not be negative,
        // since -1 % 10 is -1 in C++.
        return v % n;
    }
};

// A 5 x 5 custom game in base 10 with a talon of two and the default scoring.
inline GameHeader smallHeader(int idoEgyseg)
{
    GameHeader h;
    h.Tipus = 0;
    h.Szint = 0;
    h.Oszlop = 5;
    h.Sor = 5;
    h.Szamjegy = 10;
    h.Talon = 2;
    // With 0 the clock is expected to stay off even while the game runs.
    h.IdoEgyseg = idoEgyseg;
    setDefaultScoring(h);
    return h;
}

// One program folder, window, view and flow, started up as the window does it.
struct FlowBed {
    // Members are built in this order and destroyed in reverse. The flow takes the others by
    // reference and the folder's path, so it must stay last.
    QTemporaryDir dir;
    FakeUi ui;
    FakeView view{ui};
    ScriptedRandom random;
    GameFlow flow{ui, view, random, dir.path() + QLatin1Char('/')};

    explicit FlowBed(int idoEgyseg = 0)
    {
        // The settings go in first, then the flow is brought to its no-game state. Clearing the
        // log last lets a test start from an empty one.
        flow.header() = smallHeader(idoEgyseg);
        flow.EndGame();
        flow.FreeBoard();
        ui.clearLog();
    }

    QString path(const QString& name) const { return QDir(dir.path()).filePath(name); }

    void startGame(const QString& name = QStringLiteral("Béla"), int tipus = 0)
    {
        // Both answers wait in their own queues until tbNewClick asks. One left over from before
        // would be taken first.
        ui.typeAnswers.push_back(tipus);
        ui.nameAnswers.push_back(name);
        flow.tbNewClick();
    }

    // Rows top to bottom; '.' an empty cell, a hex digit a tile.
    void setBoard(std::initializer_list<std::string_view> rows)
    {
        // The constructor frees the board, so a game must be started before cells are written.
        Board& board = flow.game().board();
        int r = 1;
        for (std::string_view line : rows) {
            // Columns and rows count from 1: the third character of the second string goes to
            // column 3, row 2. Cells beyond the given text keep their tiles.
            for (int c = 1; c <= static_cast<int>(line.size()); ++c) {
                const char ch = line[static_cast<std::size_t>(c - 1)];
                // The dot is tested first because it sorts below '9' and would become -2. Letters
                // must be upper case: 'A' gives 10, but 'a' would give 42.
                const int tile = ch == '.' ? kEmptyTile
                                           : (ch <= '9' ? ch - '0' : ch - 'A' + 10);
                board.SetCell(tile, c, r);
            }
            ++r;
        }
    }

    void setTalon(std::initializer_list<int> digits)
    {
        Talon& talon = flow.game().talon();
        talon.FreeTalon();
        int i = 0;
        // Positions count from 0, and the first digit given becomes the head.
        for (int d : digits)
            talon.AddTalonTile(i++, d);
        talon.MarkTalonHead();
    }

    // The board left with one digit next to the clicked cell, whose click wins.
    static constexpr int kWinningClick = 6; // (2, 2)
    void prepareWin()
    {
        // The click index counts cells from 0 along the rows, so (2, 2) on five columns is 1 * 5 +
        // 1 = 6. Its only neighbour, the 3 at (1, 1), equals the head 3.
        setBoard({"3....", ".....", ".....", ".....", "....."});
        setTalon({3, 1});
    }
    // Every cell full but (1, 1), whose neighbours sum to 3 while the head is 5.
    static constexpr int kLosingClick = 0;
    void prepareLoss()
    {
        // Index 0 is (1, 1), whose three neighbours are 1 each.
        setBoard({".1111", "11111", "11111", "11111", "11111"});
        setTalon({5, 1});
    }

    void tick(int times)
    {
        // Calls the timer's handler directly, so no real time passes and the call is made even
        // when the clock is inactive.
        for (int i = 0; i < times; ++i)
            flow.IdoSzamlaloTimer();
    }
};

// What the window shows and enables in the given state, and the clock with it.
inline void verifyStateDisplay(const FlowBed& bed, GameState state)
{
    const FakeUi& ui = bed.ui;
    const bool inGame = state != GameState::NoGame;
    const bool running = state == GameState::Running;
    const bool paused = state == GameState::Paused;

    // A failed QCOMPARE returns only from this function, so a caller that must not go on has to
    // ask QTest::currentTestFailed().
    QCOMPARE(bed.flow.state(), state);
    QCOMPARE(bed.flow.running(), running);
    for (ToolButton b : {ToolButton::New, ToolButton::Open, ToolButton::HighScore,
                         ToolButton::Exit, ToolButton::Help})
        QVERIFY2(ui.enabled.at(b), qPrintable(buttonName(b)));
    QCOMPARE(ui.enabled.at(ToolButton::Setup), !inGame);
    QCOMPARE(ui.enabled.at(ToolButton::Pause), inGame);
    QCOMPARE(ui.pauseImage, paused ? kPlayImage : kPauseImage);
    // With no game the hint is not checked, so text from an earlier game may remain.
    if (running)
        QCOMPARE(ui.pauseHint, QStringLiteral("Játék szüneteltetése..."));
    if (paused)
        QCOMPARE(ui.pauseHint, QStringLiteral("Játék folytatása..."));
    QCOMPARE(ui.enabled.at(ToolButton::Stop), inGame);
    QCOMPARE(ui.enabled.at(ToolButton::Save), inGame);
    QCOMPARE(ui.enabled.at(ToolButton::Hint), running);
    QCOMPARE(ui.nameVisible, inGame);
    QCOMPARE(ui.timeVisible, inGame);
    QCOMPARE(ui.scoreVisible, inGame);
    QCOMPARE(ui.pauseLabelVisible, paused);
    // The panels are hidden only during a pause; without a game they are visible.
    QCOMPARE(ui.panelsVisible, !paused);
    QCOMPARE(bed.flow.clockActive(), running && bed.flow.header().IdoEgyseg > 0);
    // Expected on in every state, so verify only after the flow has ended any temporary switching
    // off.
    QVERIFY(ui.toolbarEnabled);
    QVERIFY(ui.talonEnabled);
}

} // namespace mirelda::test
