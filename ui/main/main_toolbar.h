// SPDX-License-Identifier: GPL-3.0-or-later
// JvToolBar1: the main window's row of command buttons, their icons, hints and spoken names.
#pragma once

#include "control/gameui.h"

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

    QAction* action(ToolButton button) const;
    QToolButton* toolButton(ToolButton button) const;
    // The pause button's icon and hint follow the game state.
    void setPauseButton(int image, const QString& hint);
    // The key that clicks the button; empty for a button without one.
    QKeySequence shortcut(ToolButton button) const;

    // The buttons, named as the window was drawn.
    QAction* tbNew = nullptr;
    QAction* tbPause = nullptr;
    QAction* tbStop = nullptr;
    QAction* tbHint = nullptr;
    QAction* tbResize = nullptr;
    QAction* tbOpen = nullptr;
    QAction* tbSave = nullptr;
    QAction* tbHighScore = nullptr;
    QAction* tbSetup = nullptr;
    QAction* tbExit = nullptr;
    QAction* tbHelp = nullptr;

private:
    // spoken is the name a screen reader gives the button; empty: the hint's.
    QAction* addToolButton(const char* name, const QString& hint, int image, Qt::CursorShape cursor,
                           const QString& spoken = QString());
    void addToolSeparator();
    // The key acts as a click on the button: only while it is enabled, and
    // only while the main window is the active one (never inside a dialog).
    void addShortcuts();
    // The hint as the player reads it: the text, then its key in brackets.
    void setHint(QAction* act, const QString& hint, const QString& spoken = QString());
    // Image n of the toolbar icons, made on the first ask and kept, so the
    // pause button's two icons take turns without drawing either again.
    QIcon toolIcon(int image);

    std::array<QIcon, 13> icons_; // tbImageList
};

// What a screen reader says for a control: its caption or hint without the
// mnemonic marks and without the trailing dots that promise a further step.
QString spokenName(QString text);

} // namespace mirelda
