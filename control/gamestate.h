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

// The main window's commands, one per toolbar button, in the buttons' order.
enum class ToolButton { New, Pause, Stop, Hint, Resize, Open, Save, HighScore, Setup, Exit, Help };
inline constexpr int kToolButtonCount = static_cast<int>(ToolButton::Help) + 1;

// Whether a state allows a command: its button is enabled exactly then, and
// a command run in a state that does not allow it does nothing at all, even
// when it is run from code while its button is off.
constexpr bool commandAllowed(GameState s, ToolButton c)
{
    switch (c) {
    case ToolButton::Pause:
    case ToolButton::Stop:
    case ToolButton::Save:
        return s != GameState::NoGame;
    case ToolButton::Hint:
        return s == GameState::Running;
    case ToolButton::Setup:
        return s == GameState::NoGame;
    case ToolButton::New:
    case ToolButton::Resize:
    case ToolButton::Open:
    case ToolButton::HighScore:
    case ToolButton::Exit:
    case ToolButton::Help:
        return true;
    }
    return false;
}

} // namespace mirelda
