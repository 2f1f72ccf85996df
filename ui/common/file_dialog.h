// SPDX-License-Identifier: GPL-3.0-or-later
// The open and save file dialogs of every window: a name in a missing folder is refused, F1 opens the caller's help.
#pragma once

#include <QString>

class QWidget;

namespace mirelda {

struct FileDialogSetup {
    QString title;
    QString objectName;    // "dlgSave", "dlgOpen"
    QString folder;        // where the dialog starts
    QString proposedPath;  // "" for none
    QString nameFilter;    // Qt's form: "CSV fájlok (*.csv)"
    QString defaultSuffix; // appended when the typed name has none
    bool save = true;
    bool confirmOverwrite = true; // false: the caller asks its own question
    bool native = false;          // the platform's dialog instead of Qt's own
    QString programFolder;        // where the help file lies
    int helpContext = 0;          // the topic F1 opens: the calling window's
};

// Runs the dialog until the player cancels it or accepts a name whose folder
// exists; a name in a missing folder gets a warning and the dialog again.
// Returns the chosen path, or "" when cancelled. The process's current
// folder is as it was before.
QString runFileDialog(QWidget* parent, const FileDialogSetup& setup);

} // namespace mirelda
