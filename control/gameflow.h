// SPDX-License-Identifier: GPL-3.0-or-later
// The life of one game: new, pause, stop, clock, win, loss, save, open, leaving.
#pragma once

#include "engine/game.h"
#include "engine/gameheader.h"
#include "control/gamestate.h"
#include "control/resume_writer.h"
#include "control/gameui.h"
#include "files/program_folders.h"
#include "files/results_file.h"
#include "files/saved_game.h"
#include "files/settings.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <array>
#include <cstdint>
#include <optional>

namespace mirelda {

class GameView;
class RandomSource;

QString formatTime(std::int32_t seconds); // H:MM:SS, hours without leading zeros

// The one owner of the game's state. Its work is written in one file per
// job: the states, commands and moves (gameflow.cpp), the clock and its
// penalty (game_clock.cpp), the end of a game and leaving (game_end.cpp),
// and the game in files, saved or kept for a restart (game_files.cpp).
class GameFlow : public QObject {
    Q_OBJECT
public:
    // Both folders end with a separator; every file the flow writes and
    // reads back is named from the data folder.
    GameFlow(GameUi& ui, GameView& view, RandomSource& random, const ProgramFolders& folders,
             QObject* parent = nullptr);

    // The live settings: the header every game is played with, and the rest.
    Settings& settings() { return settings_; }
    const Settings& settings() const { return settings_; }
    GameHeader& header() { return settings_.header; }
    const GameHeader& header() const { return settings_.header; }
    Game& game() { return game_; }
    const Game& game() const { return game_; }
    const QString& programFolder() const { return programFolder_; }
    // Where the help and the tile sets that came with the program lie.
    const QString& shippedFolder() const { return shippedFolder_; }
    ProgramFolders folders() const { return {programFolder_, shippedFolder_}; }

    GameState state() const
    {
        if (!inProgress_)
            return GameState::NoGame;
        return game_.running() ? GameState::Running : GameState::Paused;
    }
    bool running() const { return game_.running(); }
    const QString& playerName() const { return playerName_; }
    std::int32_t elapsedSeconds() const { return seconds_; }
    const QString& timeText() const { return timeText_; }
    // The record of the game just won, while the results window opened from
    // the win's question shows it; none at any other time.
    const std::optional<ResultRecord>& justWon() const { return justWon_; }
    bool clockActive() const { return IdoSzamlalo.isActive(); }
    int clockInterval() const { return IdoSzamlalo.interval(); }
    // The player's clock ticks every 1000 ms; tests stretch the period so
    // that only the ticks they run themselves count.
    void setClockPeriod(int ms) { IdoSzamlalo.setInterval(ms); }

    // Start-up: reads the settings file into the live settings.
    void loadSettings();
    // Writes the settings file; a failure is reported once.
    void storeSettings();

    // Shows every toolbar button enabled or disabled as commandAllowed gives
    // it for the present state; every change of state shows them again.
    void showCommandStates();

    // Toolbar commands; each may be run from code, also while its button is off.
    void tbNewClick();
    void tbPauseClick();
    void tbStopClick();
    void tbHintClick();
    void tbHighScoreClick();
    void tbSetupClick();
    void tbSaveClick();
    void tbOpenClick();
    void tbExitClick();
    // The main window is being closed; always allows it.
    bool FormCloseQuery();
    void IdoSzamlaloTimer();

    // A left click on a board cell: the move, then the end-of-game check.
    void playCell(int index);
    // A mouse button released over the talon tile at position (1 = head).
    void talonTileReleased(int position);

    // The player asks for the talon's head, the score or the time: the
    // answer is spoken, also when no game is in progress.
    void speakHead();
    void speakScore();
    void speakTime();

    bool AskPlayerName();
    void EndGame();
    void FreeBoard();
    void ShowTime();
    // The time in its field, shown, without letting messages through.
    void putTime();
    bool OfferSave();

    // Start-up, after the window's own steps: offers the game a crash, a kill
    // or the end of the session interrupted, or sets aside a resume file that
    // cannot be loaded and says why.
    void offerResume();
    // The program's windows lost the focus: the game so far goes to disk.
    void windowDeactivated();
    // The session ends or the program is told to terminate: the game in
    // progress is kept in the resume file, and the close that follows asks
    // nothing and keeps it.
    void endSession();
    // The game in progress as a save holds it; the live header's Nev, Pont
    // and IdoMp are left as the last save or load set them.
    SavedGame currentGame() const;
    // Returns once the resume file holds the last game handed to its writer
    // (or the write has failed): the file is written off the game's thread.
    void flushResume();

private:
    void pause();
    void resume();
    // Pauses a running game around a dialog; true when this call paused it.
    bool pauseIfRunning();
    // Resumes the game if pausedHere and nothing has ended or resumed it since.
    void resumeIfPausedHere(bool pausedHere);
    void enterRunning();
    void setState(GameState state);
    void showCommands(GameState shown);
    void startClock();
    void stopClock();
    // Saves through the save dialog; true only when the file was written.
    bool saveGame();
    // The talon's head digit; -1 without a game or a talon.
    int headDigit() const;
    // The sentence of the click on index that found head at the talon and removed that many.
    QString moveSentenceOf(int index, int head, int removed) const;
    void winGame();
    void loseGame();
    QString saveFolder() const;
    void loadGame(const SavedGame& saved);
    void showError(const QString& text);
    // A game is in progress and the program's end is not decided yet.
    bool resumeWanted() const;
    // Keeps the game in progress in the resume file; a failure is reported
    // once per game and never stops play.
    void writeResume();
    // The game ended in an ordinary way: nothing is left to resume.
    void dropResume();
    // The worker could not write the file for the game tagged so.
    void resumeWriteFailed(std::uint64_t session, const QString& message);

    GameUi& ui_;
    Settings settings_; // before game_, which plays with its header
    Game game_;
    QString programFolder_;
    QString shippedFolder_;
    bool inProgress_ = false; // running or paused; the engine holds which
    QString playerName_;
    QString timeText_ = QStringLiteral("0:00:00");
    std::int32_t seconds_ = 0;
    std::optional<ResultRecord> justWon_;
    // Changes whenever a game starts, is loaded or ends, so a handler that let
    // window messages through can tell whether it still serves the same game.
    std::uint64_t session_ = 0;
    // The player said "Igen" to the leave question but no file was saved:
    // the resume file stays, so the next start offers the game.
    bool keepResume_ = false;
    // Set by the exit command: the close that follows asks nothing again.
    bool leaving_ = false;
    // The program's end is decided: nothing writes the resume file again,
    // so a handler that finishes late cannot bring back a dropped one.
    bool resumeClosed_ = false;
    // Set at the end of the session: the resume file written then stays.
    bool sessionEnded_ = false;
    // A damaged resume file could not be set aside: it stays as it is.
    bool damagedResumeKept_ = false;
    // A resume file that could not be removed has been reported.
    bool removalReported_ = false;
    // The settings file has been read: only then may the session's end write it.
    bool settingsRead_ = false;
    int ticksSinceResume_ = 0;
    // The game whose failed resume write was reported already.
    std::uint64_t resumeFailureSession_ = ~std::uint64_t{0};
    // What each button was last shown as; nothing before the first showing.
    std::array<std::optional<bool>, kToolButtonCount> shownEnabled_;
    QTimer IdoSzamlalo;
    // Last, so that it is gone, its write in hand finished, before anything
    // it reports to.
    ResumeWriter resumeWriter_;
};

} // namespace mirelda
