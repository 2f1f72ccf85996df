// The three states of the main window's game.
#pragma once

namespace mirelda {

enum class GameState {
    NoGame,  // nothing in progress: after start-up, a win, a loss or a stop
    Running, // in progress, the clock going when the game has one
    Paused,  // in progress, clock stopped, board and talon hidden
};

inline bool inProgress(GameState s) { return s != GameState::NoGame; }

} // namespace mirelda
