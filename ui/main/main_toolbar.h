// SPDX-License-Identifier: GPL-3.0-or-later
// JvToolBar1: the main window's row of command buttons, their icons, hints and spoken names.
#pragma once

#include "control/gamestate.h"

#include <QIcon>
#include <QKeySequence>
#include <QString>
#include <QToolBar>

#include <array>

class QAction;
class QToolButton;

namespace mirelda {

class MainToolBar final : public QToolBar {
    Q_OBJECT
public:
    explicit MainToolBar(QWidget* parent);

    // The button's action, named as the window was drawn ("tbNew" ...).
    QAction* action(ToolButton button) const;
    QToolButton* toolButton(ToolButton button) const;
    // The pause button's icon and hint follow the game state.
    void setPauseButton(int image, const QString& hint);
    // The key that clicks the button; empty for a button without one.
    static QKeySequence shortcut(ToolButton button);
    // The help topic of the button's command; 0 for none.
    static int helpTopic(ToolButton button);
    // The help topic of the button the player moved the keyboard focus to
    // by Tab; 0 when none holds it or its command has no topic of its own.
    int focusedHelpTopic() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void addCommands();
    void addToolSeparator();
    // The key acts as a click on the button: only while it is enabled, and
    // only while the main window is the active one (never inside a dialog).
    void addShortcut(ToolButton which, QToolButton* button);
    // The hint as the player reads it: the text, then its key in brackets.
    void setHint(ToolButton which, const QString& hint, const QString& spoken);
    // Image n of the toolbar icons, made on the first ask and kept, so the
    // pause button's two icons take turns without drawing either again.
    QIcon toolIcon(int image);

    std::array<QAction*, kToolButtonCount> actions_{};
    const QToolButton* tabbedTo_ = nullptr; // the button Tab brought the focus to
    std::array<QIcon, 13> icons_;           // tbImageList
};

// What a screen reader says for a control: its caption or hint without the
// mnemonic marks and without the trailing dots that promise a further step.
QString spokenName(QString text);

} // namespace mirelda
