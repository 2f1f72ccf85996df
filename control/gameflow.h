// The life of one game: new, pause, stop, clock, win, loss, save, open, leaving.
#pragma once

#include "engine/game.h"
#include "engine/gameheader.h"
#include "control/gamestate.h"
#include "control/gameui.h"
#include "files/saved_game.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <cstdint>

namespace mirelda {

class GameView;
class RandomSource;

QString formatTime(std::int32_t seconds); // H:MM:SS, hours without leading zeros

class GameFlow : public QObject {
    Q_OBJECT
public:
    // programFolder ends with a separator; every file is named from it.
    GameFlow(GameUi& ui, GameView& view, RandomSource& random, QString programFolder,
             QObject* parent = nullptr);

    GameHeader& header() { return header_; }
    const GameHeader& header() const { return header_; }
    Game& game() { return game_; }
    const Game& game() const { return game_; }
    const QString& programFolder() const { return programFolder_; }
    const QString& skinName() const { return skin_; }
    void setSkinName(const QString& skin) { skin_ = skin; }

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
    bool clockActive() const { return IdoSzamlalo.isActive(); }
    int clockInterval() const { return IdoSzamlalo.interval(); }
    // The player's clock ticks every 1000 ms; tests stretch the period so
    // that only the ticks they run themselves count.
    void setClockPeriod(int ms) { IdoSzamlalo.setInterval(ms); }

    // Start-up: reads the settings file into the live header and the skin name.
    void loadSettings();
    // Writes the settings file; a failure is reported once.
    void storeSettings();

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

    bool AskPlayerName();
    void EndGame();
    void FreeBoard();
    void ShowTime();
    bool OfferSave();

private:
    void pause();
    void resume();
    // Pauses a running game around a dialog; true when this call paused it.
    bool pauseIfRunning();
    // Resumes the game if pausedHere and nothing has ended or resumed it since.
    void resumeIfPausedHere(bool pausedHere);
    void enterRunning();
    void setState(GameState state);
    void startClock();
    void stopClock();
    void winGame();
    void loseGame();
    QString saveFolder() const;
    void loadGame(const SavedGame& saved);
    void showError(const QString& text);

    GameUi& ui_;
    GameHeader header_;
    Game game_;
    QString programFolder_;
    QString skin_ = QStringLiteral("Default");
    bool inProgress_ = false; // running or paused; the engine holds which
    QString playerName_;
    QString timeText_ = QStringLiteral("0:00:00");
    std::int32_t seconds_ = 0;
    // Changes whenever a game starts, is loaded or ends, so a handler that let
    // window messages through can tell whether it still serves the same game.
    std::uint64_t session_ = 0;
    // Set by the exit command: the close that follows asks nothing again.
    bool leaving_ = false;
    QTimer IdoSzamlalo;
};

} // namespace mirelda
