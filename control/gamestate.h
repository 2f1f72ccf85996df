// SPDX-License-Identifier: GPL-3.0-or-later
// The three states of the main window's game, and which commands each allows.
#pragma once

namespace mirelda {

enum class GameState {
    NoGame,  // nothing in progress: after start-up, a win, a loss or a stop
    Running, // in progress, the clock going when the game has one
    Paused,  // in progress, clock stopped, board and talon hidden
};

inline bool inProgress(GameState s)
{
    return s != GameState::NoGame;
}

// The commands of the game flow that a state may refuse.
enum class FlowCommand { New, Pause, Stop, Hint, HighScore, Setup, Save, Open, Exit, Close };

// A command run in a state that does not allow it does nothing at all, even
// when it is run from code while its button is off.
constexpr bool commandAllowed(GameState s, FlowCommand c)
{
    switch (c) {
    case FlowCommand::Pause:
    case FlowCommand::Stop:
    case FlowCommand::Save:
        return s != GameState::NoGame;
    case FlowCommand::Hint:
        return s == GameState::Running;
    case FlowCommand::Setup:
        return s == GameState::NoGame;
    case FlowCommand::New:
    case FlowCommand::HighScore:
    case FlowCommand::Open:
    case FlowCommand::Exit:
    case FlowCommand::Close:
        return true;
    }
    return false;
}

} // namespace mirelda
