// SPDX-License-Identifier: GPL-3.0-or-later
// The life of one game in the main window: its commands, its clock and its end.
#include "control/gameflow.h"

#include "control/resume.h"
#include "control/spoken.h"
#include "files/file_error.h"
#include "files/player_name.h"
#include "engine/MrdConst.h"
#include "engine/gameview.h"
#include "files/results_file.h"
#include "files/settings_file.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QLocale>

#include <utility>

namespace mirelda {

namespace {

const QString kPauseHint = QStringLiteral("Játék szüneteltetése...");
const QString kResumeHint = QStringLiteral("Játék folytatása...");
const QString kStopQuestion = QStringLiteral("Biztos be akarod fejezni?");
const QString kWinText =
    QStringLiteral("Szuper!\rSikerült kiürítened a táblát!\rLátni szeretnéd az eddig lejátszott menetek listáját?");
const QString kLossText = QStringLiteral("Sajnos ez most nem sikerült!");
const QString kOfferSaveText = QStringLiteral("El lett indítva egy menet.\rEl akarod menetni kilépés előtt?");
const QString kSavedText = QStringLiteral("A mentés sikerült!");
const QString kLoadedText = QStringLiteral("A betöltés sikerült!");
const QString kLoadFailedText = QStringLiteral("A játékállás nem tölthető be.");
const QString kResumeQuestion = QStringLiteral("Az előző játék váratlanul megszakadt. Folytatod?");
const QString kResumeWriteFailed =
    QStringLiteral("A játék automatikus mentése nem sikerült, így egy összeomlás után nem lehetne folytatni.\r"
                   "A játék ettől zavartalanul megy tovább, és a szokásos mentés is használható.");
const QString kResumeDamaged = QStringLiteral("Az előző, megszakadt játék nem tölthető be.");
const QString kResumeSetAside = QStringLiteral("A fájlt a program félretette, új neve:\r%1");
const QString kResumeNotMoved =
    QStringLiteral("A fájlt nem sikerült félretenni: %1\rA program a helyén hagyja, ezért most nem menti "
                   "automatikusan a játékot.");

constexpr int kClockPeriodMs = 1000;
// Seconds of clock between two resume writes while nothing else writes it.
constexpr int kResumeEveryTicks = 15;

} // namespace

QString formatTime(std::int32_t seconds)
{
    // Widened first, so the magnitude of the most negative value is representable.
    const std::int64_t value = seconds;
    const std::int64_t magnitude = value < 0 ? -value : value;
    const QString text = QStringLiteral("%1:%2:%3")
                             .arg(magnitude / 3600)
                             .arg((magnitude % 3600) / 60, 2, 10, QLatin1Char('0'))
                             .arg(magnitude % 60, 2, 10, QLatin1Char('0'));
    return value < 0 ? QLatin1Char('-') + text : text;
}

GameFlow::GameFlow(GameUi& ui, GameView& view, RandomSource& random, const ProgramFolders& folders, QObject* parent)
    : QObject(parent), ui_(ui), game_(settings_.header, random, &view), programFolder_(folders.data),
      shippedFolder_(folders.shipped),
      resumeWriter_(programFolder_, *this,
                    [this](std::uint64_t session, const QString& message) { resumeWriteFailed(session, message); })
{
    IdoSzamlalo.setInterval(kClockPeriodMs);
    connect(&IdoSzamlalo, &QTimer::timeout, this, &GameFlow::IdoSzamlaloTimer);
}

void GameFlow::loadSettings()
{
    mirelda::readSettings(programFolder_, settings_);
    settingsRead_ = true;
}

void GameFlow::storeSettings()
{
    const FileResult result = SaveSettings(programFolder_, settings_);
    // An old file put aside is told even when the fresh one then fails.
    if (!result.notice.isEmpty())
        ui_.message(MessageKind::Information, result.notice, MessageButtons::Ok);
    if (!result)
        showError(result.message);
}

void GameFlow::showError(const QString& text)
{
    ui_.message(MessageKind::Error, text, MessageButtons::Ok);
}

// ---- clock -----------------------------------------------------------------

void GameFlow::startClock()
{
    // A time unit of 0 or below is a game without a clock.
    if (settings_.header.IdoEgyseg > 0)
        IdoSzamlalo.start();
}

void GameFlow::stopClock()
{
    IdoSzamlalo.stop();
}

void GameFlow::IdoSzamlaloTimer()
{
    if (!IdoSzamlalo.isActive() || state() != GameState::Running)
        return;
    seconds_ = wrappingAdd(seconds_, 1);
    const std::int32_t now = seconds_;
    // The tick goes back to the loop at once, which then paints the time and
    // a penalty's score in one pass: nothing is forced through here.
    putTime();
    if (settings_.header.IdoEgyseg > 0 && now % settings_.header.IdoEgyseg == 0)
        game_.AddPoints(settings_.header.PontIdo);
    if (++ticksSinceResume_ >= kResumeEveryTicks)
        writeResume();
}

void GameFlow::putTime()
{
    timeText_ = formatTime(seconds_);
    ui_.setTimeText(timeText_);
    ui_.setTimeFieldVisible(true);
}

void GameFlow::ShowTime()
{
    putTime();
    ui_.processEvents();
}

// ---- states ----------------------------------------------------------------

void GameFlow::setState(GameState state)
{
    // The engine's running flag is the one the board's moves obey; the flow
    // keeps only whether a game is in progress beside it.
    inProgress_ = state != GameState::NoGame;
    game_.setRunning(state == GameState::Running);
    showCommands(state);
}

void GameFlow::showCommandStates()
{
    showCommands(state());
}

void GameFlow::showCommands(GameState shown)
{
    // Each button is told only when its state changes, so a change of state
    // costs the window a few requests, not one per button.
    for (int b = 0; b < kToolButtonCount; ++b) {
        const auto button = static_cast<ToolButton>(b);
        const bool enabled = commandAllowed(shown, button);
        std::optional<bool>& last = shownEnabled_[static_cast<std::size_t>(b)];
        if (last == enabled)
            continue;
        last = enabled;
        ui_.setButtonEnabled(button, enabled);
    }
}

void GameFlow::enterRunning()
{
    setState(GameState::Running);
    startClock();
    ui_.setPauseButton(kPauseImage, kPauseHint);
}

// Also the display of a game loaded while the window was paused.
void GameFlow::pause()
{
    ui_.setPauseButton(kPlayImage, kResumeHint);
    ui_.setPauseLabelVisible(true);
    stopClock();
    ui_.setBoardPanelsVisible(false);
    setState(GameState::Paused);
    writeResume();
}

void GameFlow::resume()
{
    ui_.setPauseButton(kPauseImage, kPauseHint);
    ui_.setPauseLabelVisible(false);
    startClock();
    ui_.setBoardPanelsVisible(true);
    // The re-layout lets window messages through; clicks are still refused
    // then, since the running flag is set only afterwards.
    ui_.relayoutBoard();
    setState(GameState::Running);
}

void GameFlow::EndGame()
{
    const bool wasPaused = state() == GameState::Paused;
    setState(GameState::NoGame);
    ++session_;
    stopClock();
    ui_.setNameFieldVisible(false);
    ui_.setTimeFieldVisible(false);
    ui_.setScoreFieldVisible(false);
    ui_.setPauseButton(kPauseImage, kPauseHint);
    // Every caller resumes a paused game first; should one not, the no-game
    // display still must not keep the pause cover.
    if (wasPaused) {
        ui_.setPauseLabelVisible(false);
        ui_.setBoardPanelsVisible(true);
    }
    game_.talon().FreeTalon();
}

void GameFlow::FreeBoard()
{
    game_.board().free();
}

// ---- commands --------------------------------------------------------------

void GameFlow::tbNewClick()
{
    if (!commandAllowed(state(), ToolButton::New))
        return;
    const std::optional<int> chosen = ui_.chooseGameType(settings_.header.Tipus);
    if (!chosen || *chosen < kMinTipus || *chosen > kMaxTipus)
        return;
    settings_.header.Tipus = *chosen;
    if (!AskPlayerName())
        return;
    if (state() == GameState::Paused)
        resume();
    dropResume();
    ++session_;
    game_.newBoardAndTalon();
    enterRunning();
    ui_.announce(newGameSentence(settings_.header.Oszlop, settings_.header.Sor, headDigit()));
}

bool GameFlow::AskPlayerName()
{
    const QString answer = ui_.promptPlayerName();
    if (answer.isEmpty()) {
        game_.setBusy(false);
        return false;
    }
    playerName_ = cutPlayerName(answer);
    game_.setScore(0);
    game_.AddPoints(0);
    seconds_ = 0;
    ShowTime();
    ui_.setNameText(playerName_);
    ui_.setNameFieldVisible(true);
    ui_.setTimeFieldVisible(true);
    game_.setBusy(false);
    return true;
}

void GameFlow::tbPauseClick()
{
    if (!commandAllowed(state(), ToolButton::Pause))
        return;
    if (state() == GameState::Running) {
        pause();
        ui_.announce(pauseSentence());
    } else {
        resume();
        ui_.announce(resumeSentence(game_.score(), headDigit()));
    }
}

void GameFlow::tbStopClick()
{
    if (!commandAllowed(state(), ToolButton::Stop))
        return;
    if (!ui_.message(MessageKind::Confirmation, kStopQuestion, MessageButtons::YesNo))
        return;
    if (!inProgress(state())) // ended while the question was open
        return;
    if (state() == GameState::Paused)
        resume();
    EndGame();
    dropResume();
    FreeBoard();
}

void GameFlow::tbHintClick()
{
    if (!commandAllowed(state(), ToolButton::Hint) || game_.busy())
        return;
    ui_.setToolbarEnabled(false);
    ui_.setTalonPanelEnabled(false);
    // Told before the blinking, which takes 1.6 s a place: the same places
    // in the order the search visits them.
    const int head = headDigit();
    QList<SpokenPlace> places;
    const Board& board = game_.board();
    for (int c = 1; c <= board.columns(); ++c)
        for (int r = 1; r <= board.rows(); ++r)
            if (board.CellValue(c, r) == -1 && game_.NeededDigit(c, r) == head)
                places.append({c, r});
    ui_.announce(hintSentence(head, places, static_cast<std::int32_t>(places.size()) * settings_.header.SugoHiba));
    game_.ShowHints();
    ui_.setTalonPanelEnabled(true);
    ui_.setToolbarEnabled(true);
    writeResume();
}

bool GameFlow::pauseIfRunning()
{
    if (state() != GameState::Running)
        return false;
    pause();
    return true;
}

void GameFlow::resumeIfPausedHere(bool pausedHere)
{
    if (pausedHere && state() == GameState::Paused)
        resume();
}

void GameFlow::tbHighScoreClick()
{
    if (!commandAllowed(state(), ToolButton::HighScore))
        return;
    const bool pausedHere = pauseIfRunning();
    ui_.showResults();
    resumeIfPausedHere(pausedHere);
}

void GameFlow::tbSetupClick()
{
    if (!commandAllowed(state(), ToolButton::Setup))
        return;
    ui_.showSetup();
}

void GameFlow::tbExitClick()
{
    if (!commandAllowed(state(), ToolButton::Exit))
        return;
    leaving_ = true;
    // The program ends whatever is answered: the pause below has nothing
    // to keep, and the last write stays until the questions are answered.
    resumeClosed_ = true;
    if (state() == GameState::Running)
        pause();
    OfferSave();
    if (!keepResume_)
        dropResume();
    storeSettings();
    ui_.quitProgram();
}

bool GameFlow::FormCloseQuery()
{
    // The close that follows the exit command has been answered already.
    if (leaving_)
        return true;
    storeSettings();
    OfferSave();
    // "Nem" is the player dropping the game; "Igen" without a saved file keeps it.
    if (!keepResume_)
        dropResume();
    resumeClosed_ = true;
    return true;
}

bool GameFlow::OfferSave()
{
    if (!inProgress(state()) ||
        !ui_.message(MessageKind::Confirmation, kOfferSaveText, MessageButtons::YesNoMustAnswer))
        return true;
    if (saveGame() || !inProgress(state()))
        return true;
    // The player wanted the game kept, and no file holds it: the resume
    // file does, brought up to this moment.
    keepResume_ = true;
    resumeWriter_.write(currentGame(), session_);
    resumeWriter_.waitIdle();
    return true;
}

// ---- moves and the end of a game -------------------------------------------

int GameFlow::headDigit() const
{
    return game_.talon().empty() ? -1 : game_.talon().headDigit();
}

QString GameFlow::moveSentenceOf(int index, int head, int removed) const
{
    if (removed < 0)
        return occupiedSentence();
    if (removed > 0)
        return moveSentence(removed, head, settings_.header.pontEl(removed), game_.score(), headDigit());
    const CellPos cell = game_.board().IndexToCell(index);
    // A matching head with no digit around leaves the cell as empty as before.
    if (game_.board().CellValue(cell.column, cell.row) < 0)
        return usedUpSentence(head, settings_.header.PontKirak, game_.score(), headDigit());
    return moveSentence(0, head, settings_.header.PontKirak, game_.score(), headDigit());
}

void GameFlow::playCell(int index)
{
    const int head = headDigit();
    const ClickResult result = game_.CellClick(index);
    if (result == ClickResult::Ignored)
        return;
    const int removed = game_.lastRemoved();
    if (ui_.announcing())
        ui_.announce(moveSentenceOf(index, head, removed));
    switch (result) {
    case ClickResult::Won:
        winGame();
        break;
    case ClickResult::Lost:
        loseGame();
        break;
    case ClickResult::GoesOn:
        writeResume();
        break;
    case ClickResult::Ignored:
        break;
    }
}

void GameFlow::talonTileReleased(int position)
{
    // Skips belong to a running game; the talon is disabled during a hint.
    if (state() != GameState::Running || game_.busy())
        return;
    const int head = headDigit();
    game_.TalonMouseUp(position);
    if (position == 1 && head >= 0 && ui_.announcing())
        ui_.announce(skipSentence(head, settings_.header.PontNemKell, game_.score(), headDigit()));
    writeResume();
}

void GameFlow::speakHead()
{
    ui_.announce(headSentence(inProgress(state()) ? headDigit() : -1));
}

void GameFlow::speakScore()
{
    ui_.announce(scoreSentence(game_.score(), inProgress(state())));
}

void GameFlow::speakTime()
{
    ui_.announce(timeSentence(timeText_, inProgress(state())));
}

void GameFlow::winGame()
{
    stopClock();
    const ResultRecord record =
        makeResultRecord(playerName_, QDateTime::currentDateTime(), game_.score(), timeText_, settings_.header);
    EndGame();
    dropResume();
    ui_.announce(winSentence(record.Pont, timeText_));
    const FileResult appended = appendResult(programFolder_, record);
    if (!appended) {
        showError(appended.message);
        return;
    }
    if (!ui_.message(MessageKind::Information, kWinText, MessageButtons::YesNo))
        return;
    justWon_ = record;
    tbHighScoreClick();
    justWon_.reset();
}

void GameFlow::loseGame()
{
    stopClock();
    // Lost already while the announcement is open: nothing to take up again.
    dropResume();
    const std::uint64_t session = session_;
    ui_.announce(lossSentence(game_.score()));
    ui_.message(MessageKind::Information, kLossText, MessageButtons::Ok);
    if (session == session_)
        EndGame();
}

// ---- saved games -----------------------------------------------------------

QString GameFlow::saveFolder() const
{
    const QString folder = QDir(programFolder_).filePath(QString::fromLatin1(kSaveFolderName));
    QDir().mkpath(folder); // a folder that cannot be made shows in the write's report
    return folder;
}

void GameFlow::tbSaveClick()
{
    saveGame();
}

bool GameFlow::saveGame()
{
    if (!commandAllowed(state(), ToolButton::Save))
        return false;
    const bool pausedHere = pauseIfRunning();

    const QString folder = saveFolder();
    const QString stamp = QLocale::c().toString(QDateTime::currentDateTime(), QStringLiteral("yyyyMMdd-HHmm"));
    const QString proposed =
        QDir(folder).filePath(safeFileNamePart(playerName_) + QLatin1Char('_') + stamp + QStringLiteral(".mrd"));
    const QString path = ui_.askSaveFileName(folder, proposed);
    if (path.isEmpty()) {
        resumeIfPausedHere(pausedHere);
        return false;
    }
    if (!inProgress(state())) // ended while the dialog was open
        return false;

    settings_.header.Nev = nevFromName(playerName_);
    settings_.header.Pont = game_.score();
    settings_.header.IdoMp = seconds_;

    const FileResult written = writeSavedGame(path, currentGame());
    if (!written) {
        // The game stays paused; the pause button takes it up again.
        showError(written.message);
        return false;
    }
    ui_.message(MessageKind::Plain, kSavedText, MessageButtons::Ok);
    resumeIfPausedHere(pausedHere);
    return true;
}

void GameFlow::tbOpenClick()
{
    if (!commandAllowed(state(), ToolButton::Open))
        return;
    const bool pausedHere = pauseIfRunning();

    const QString path = ui_.askOpenFileName(saveFolder());
    if (path.isEmpty()) {
        resumeIfPausedHere(pausedHere);
        return;
    }

    // The whole file is read and checked before the game on screen is touched.
    const SavedGameRead read = readSavedGame(path);
    if (!read.result) {
        showError(read.result.message);
        resumeIfPausedHere(pausedHere);
        return;
    }
    if (!read.decode.game) {
        showError(fileErrorText(kLoadFailedText, QDir::toNativeSeparators(path), read.decode.reason));
        resumeIfPausedHere(pausedHere);
        return;
    }

    // Paused now means: paused before the command, or paused by it.
    const bool stayPaused = state() == GameState::Paused && !pausedHere;
    dropResume();
    loadGame(*read.decode.game);
    ui_.message(MessageKind::Plain, kLoadedText, MessageButtons::Ok);

    if (stayPaused)
        pause();
    else if (state() == GameState::Paused)
        resume();
    else
        enterRunning();
    ui_.announce(loadSentence(playerName_, game_.score(), timeText_, headDigit()));
}

void GameFlow::loadGame(const SavedGame& saved)
{
    ++session_;
    FreeBoard();
    game_.talon().FreeTalon();

    settings_.header = saved.header;
    playerName_ = nameFromNev(settings_.header.Nev);
    ui_.setNameText(playerName_);
    game_.setScore(settings_.header.Pont);
    game_.AddPoints(0);
    seconds_ = settings_.header.IdoMp;

    Board& board = game_.board();
    board.create(settings_.header.Oszlop, settings_.header.Sor);
    const int count = board.cellCount();
    for (int i = 0; i < count && i < static_cast<int>(saved.cells.size()); ++i) {
        const std::int32_t value = saved.cells[static_cast<std::size_t>(i)];
        const CellPos cell = board.IndexToCell(i);
        board.SetCell(value < 0 ? kEmptyTile : value, cell.column, cell.row);
    }
    Talon& talon = game_.talon();
    talon.reserve(settings_.header.Talon);
    for (std::size_t i = 0; i < saved.talon.size(); ++i) {
        talon.AddTalonTile(static_cast<int>(i), saved.talon[i]);
        talon.MarkTalonHead();
    }

    // Shown once board and talon are whole: ShowTime lets window messages
    // through, and a command run then must find a complete game.
    ShowTime();

    // In progress but not yet going: the buttons of a paused game, until the
    // open command sets it going or leaves it paused.
    showCommands(GameState::Paused);
    ui_.setNameFieldVisible(true);
    ui_.setTimeFieldVisible(true);
    game_.setBusy(false);
}

SavedGame GameFlow::currentGame() const
{
    SavedGame saved;
    saved.header = settings_.header;
    saved.header.Nev = nevFromName(playerName_);
    saved.header.Pont = game_.score();
    saved.header.IdoMp = seconds_;
    saved.cells = game_.board().values();
    saved.talon.assign(game_.talon().digits().begin(), game_.talon().digits().end());
    return saved;
}

// ---- the resume file -------------------------------------------------------

bool GameFlow::resumeWanted() const
{
    return !resumeClosed_ && !damagedResumeKept_ && inProgress(state());
}

void GameFlow::writeResume()
{
    if (!resumeWanted())
        return;
    ticksSinceResume_ = 0;
    resumeWriter_.write(currentGame(), session_);
}

void GameFlow::resumeWriteFailed(std::uint64_t session, const QString& message)
{
    // A game over or left by now has nothing to be warned about.
    if (!resumeWanted() || session != session_ || resumeFailureSession_ == session_)
        return;
    // Marked before the box opens: the clock and other writes go on meanwhile.
    resumeFailureSession_ = session_;
    showError(kResumeWriteFailed + QLatin1Char('\r') + message);
}

void GameFlow::flushResume()
{
    resumeWriter_.waitIdle();
}

void GameFlow::dropResume()
{
    ticksSinceResume_ = 0;
    if (sessionEnded_ || damagedResumeKept_)
        return;
    const FileResult removed = resumeWriter_.remove();
    // Told once: a folder that refuses the removal refuses every later one.
    if (removed || removalReported_)
        return;
    removalReported_ = true;
    showError(removed.message);
}

void GameFlow::windowDeactivated()
{
    writeResume();
}

void GameFlow::endSession()
{
    // Written first and at once: the session manager or the signal's sender
    // may not wait long, and nobody is left to read a report of a failure.
    if (resumeWanted())
        resumeWriter_.write(currentGame(), session_);
    resumeWriter_.waitIdle();
    sessionEnded_ = true;
    resumeClosed_ = true;
    leaving_ = true;
    // As a close would, but with nobody left to read a report; before the
    // start-up has read them, the defaults would replace the player's.
    if (settingsRead_)
        SaveSettings(programFolder_, settings_);
}

void GameFlow::offerResume()
{
    removeResumeLeftovers(programFolder_);
    if (!resumeFileExists(programFolder_))
        return;
    const QString path = resumeFilePath(programFolder_);
    const SavedGameRead read = readSavedGame(path);
    if (!read.result || !read.decode.game) {
        const SetAside aside = setResumeFileAside(programFolder_);
        // Neither written over nor removed for the rest of the run: it is
        // all that is left of the game.
        damagedResumeKept_ = !aside.moved;
        const QString why = fileErrorText(kResumeDamaged, QDir::toNativeSeparators(path),
                                          read.result ? read.decode.reason : read.systemReason);
        const QString where =
            aside.moved ? kResumeSetAside.arg(QDir::toNativeSeparators(aside.path)) : kResumeNotMoved.arg(aside.reason);
        showError(why + QLatin1Char('\r') + where);
        return;
    }
    if (!ui_.message(MessageKind::Plain, kResumeQuestion, MessageButtons::YesNoMustAnswer)) {
        dropResume();
        return;
    }
    // Taken up as the open command takes up a file; the file stays until
    // the game writes it again or ends.
    loadGame(*read.decode.game);
    enterRunning();
    ui_.announce(loadSentence(playerName_, game_.score(), timeText_, headDigit()));
}

} // namespace mirelda
