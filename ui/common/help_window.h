// SPDX-License-Identifier: GPL-3.0-or-later
// The program's help viewer: Mirelda.hlp next to the program, opened at a topic.
#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace mirelda {

// Help context numbers of the windows and commands.
inline constexpr int kHelpMain = 10;
inline constexpr int kHelpNewGame = 40;
inline constexpr int kHelpPause = 50;
inline constexpr int kHelpOpenSave = 60;
inline constexpr int kHelpResults = 70;
inline constexpr int kHelpSetup = 80;
inline constexpr int kHelpExit = 90;

// Opens programFolder + "Mirelda.hlp" at the topic of context in the one help
// window of the program (created on first use); a missing file is reported
// inside that window.
void showHelpTopic(QWidget* parent, const QString& programFolder, int context);

// The one way a window of the program answers F1, whatever Shift, Ctrl and
// Alt: the key, reaching the window from whichever of its controls has the
// focus (none of them takes it), runs open and goes no further.
void addHelpKey(QWidget* window, std::function<void()> open);
// F1 in window opens programFolder's help at context.
void addHelpKey(QWidget* window, const QString& programFolder, int context);

} // namespace mirelda
