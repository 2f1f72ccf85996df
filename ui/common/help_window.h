// SPDX-License-Identifier: GPL-3.0-or-later
// The program's help viewer: Mirelda.hlp next to the program, opened at a topic.
#pragma once

#include <QString>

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

} // namespace mirelda
