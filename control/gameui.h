// SPDX-License-Identifier: GPL-3.0-or-later
// Every request the game flow makes of the window: questions, messages, display changes.
#pragma once

#include "control/gamestate.h"

#include <QString>

#include <optional>

namespace mirelda {

// The caption follows the kind: "Megerősítés", "Információ", "Figyelmeztetés",
// "Hiba"; a plain box carries the application title.
enum class MessageKind { Confirmation, Information, Warning, Error, Plain };
// "&Igen" / "&Nem", or a single "OK". Esc and the title bar's close answer
// "Nem" on a YesNo box; a YesNoMustAnswer box, whose "Nem" would throw a game
// away, takes neither and waits for a button.
enum class MessageButtons { Ok, YesNo, YesNoMustAnswer };

inline constexpr int kPauseImage = 9;
inline constexpr int kPlayImage = 10;

class GameUi {
public:
    virtual ~GameUi() = default;

    // Modal requests.
    // The type dialog with the game types' names, currentTipus selected; the chosen
    // index on OK, nullopt otherwise.
    virtual std::optional<int> chooseGameType(int currentTipus) = 0;
    // Input box "Add meg a nevedet!" / "Név:", empty initial text; Cancel gives "".
    virtual QString promptPlayerName() = 0;
    // Texts break lines with "\r". Returns true for "&Igen" or "OK".
    virtual bool message(MessageKind kind, const QString& text, MessageButtons buttons) = 0;
    virtual void showResults() = 0;
    virtual void showSetup() = 0;
    // The save dialog started in folder with proposedPath; "" when cancelled.
    virtual QString askSaveFileName(const QString& folder, const QString& proposedPath) = 0;
    // The open dialog started in folder; "" when cancelled.
    virtual QString askOpenFileName(const QString& folder) = 0;
    virtual void showHelp(int context) = 0;
    // Ends the program (the main window closes without asking again).
    virtual void quitProgram() = 0;

    // Display requests.
    // Only the flow's showCommandStates asks for this.
    virtual void setButtonEnabled(ToolButton button, bool enabled) = 0;
    virtual void setToolbarEnabled(bool enabled) = 0;
    virtual void setTalonPanelEnabled(bool enabled) = 0;
    virtual void setPauseButton(int image, const QString& hint) = 0;
    virtual void setNameText(const QString& name) = 0;
    virtual void setTimeText(const QString& text) = 0;
    virtual void setNameFieldVisible(bool visible) = 0;
    virtual void setTimeFieldVisible(bool visible) = 0;
    virtual void setScoreFieldVisible(bool visible) = 0;
    // Shown centred over the board area; hidden otherwise.
    virtual void setPauseLabelVisible(bool visible) = 0;
    // The board panel and the talon panel together.
    virtual void setBoardPanelsVisible(bool visible) = 0;
    // Re-lays out the board for the panel's present size.
    virtual void relayoutBoard() = 0;
    // Lets the pending window messages be handled.
    virtual void processEvents() = 0;
    // One short sentence for the screen reader of what just changed; the
    // keyboard focus stays where it is.
    virtual void announce(const QString& sentence) = 0;
    // Whether anyone hears the sentences: a move makes its sentence only
    // then, as making it costs the move more than the move itself.
    virtual bool announcing() const { return true; }
};

} // namespace mirelda
