// SPDX-License-Identifier: GPL-3.0-or-later
// The game flow's requests answered by the main window: its dialogs, boxes and display changes.
#pragma once

#include "control/gameui.h"

namespace mirelda {

// Turns the game flow's questions into dialogs over the main window and its display requests into
// direct changes of that window's controls. Answers come back as return values, with an empty one
// when a dialog gives none. Between calls it remembers only whether the board held the keyboard
// focus when it was hidden.
class TfrmMain;

class MainWindowUi final : public GameUi {
public:
    explicit MainWindowUi(TfrmMain& window) : window_(window) {}

    std::optional<int> chooseGameType(int currentTipus) override;
    // A cancelled box and an accepted empty field both give an empty string.
    QString promptPlayerName() override;
    bool message(MessageKind kind, const QString& text, MessageButtons buttons) override;
    void showResults() override;
    void showSetup() override;
    QString askSaveFileName(const QString& folder, const QString& proposedPath) override;
    QString askOpenFileName(const QString& folder) override;
    void showHelp(int context) override;
    void quitProgram() override;
    void setButtonEnabled(ToolButton button, bool enabled) override;
    void setToolbarEnabled(bool enabled) override;
    void setTalonPanelEnabled(bool enabled) override;
    void setPauseButton(int image, const QString& hint) override;
    void setNameText(const QString& name) override;
    void setTimeText(const QString& text) override;
    void setNameFieldVisible(bool visible) override;
    void setTimeFieldVisible(bool visible) override;
    void setScoreFieldVisible(bool visible) override;
    void setPauseLabelVisible(bool visible) override;
    void setBoardPanelsVisible(bool visible) override;
    void relayoutBoard() override;
    void processEvents() override;
    void announce(const QString& sentence) override;
    bool announcing() const override;

private:
    QString askFileName(const QString& title, const QString& folder, const QString& proposedPath, bool save);

    // Not owned; it must outlive this object.
    TfrmMain& window_;
    // Written at each hide and read at the next show, so the calls must alternate: a second hide
    // would record false, as a hidden board holds no focus.
    bool boardHadFocus_ = false;
};

} // namespace mirelda
