// SPDX-License-Identifier: GPL-3.0-or-later
// The life of one game in the main window: its states, its commands and its moves.
#include "control/gameflow.h"

#include "control/spoken.h"
#include "files/player_name.h"
#include "engine/MrdConst.h"
#include "engine/gameview.h"
#include "files/settings_file.h"

namespace mirelda {

namespace {

const QString kPauseHint = QStringLiteral("Játék szüneteltetése...");
const QString kResumeHint = QStringLiteral("Játék folytatása...");
const QString kStopQuestion = QStringLiteral("Biztos be akarod fejezni?");

constexpr int kClockPeriodMs = 1000;

} // namespace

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

// ---- moves -------------------------------------------------------------------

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

} // namespace mirelda
