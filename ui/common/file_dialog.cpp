// SPDX-License-Identifier: GPL-3.0-or-later
// One loop for the program's file dialogs: the chosen folder must exist, and F1 opens the caller's help topic.
#include "ui/common/file_dialog.h"

#include "ui/common/help_window.h"
#include "ui/common/message_box.h"
#include "ui/common/window_place.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace mirelda {

namespace {

bool folderExists(const QString& path)
{
    return QFileInfo(path).absoluteDir().exists();
}

void warnMissingFolder(QWidget* parent, const QString& path)
{
    showMessage(
        parent, MessageKind::Warning,
        QStringLiteral("A mappa nem létezik:\r%1").arg(QDir::toNativeSeparators(QFileInfo(path).absolutePath())),
        MessageButtons::Ok);
}

} // namespace

QString runFileDialog(QWidget* parent, const FileDialogSetup& setup)
{
    // The dialog must leave the process's current folder as it found it.
    const QString currentFolder = QDir::currentPath();
    // Qt's own dialog opens larger than a small desktop.
    FittedWhenShown<QFileDialog> dialog(parent, setup.title, setup.folder, setup.nameFilter);
    dialog.setObjectName(setup.objectName);
    dialog.setAcceptMode(setup.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(setup.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(setup.defaultSuffix);
    dialog.setOption(QFileDialog::DontUseNativeDialog, !setup.native);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !setup.confirmOverwrite);
    dialog.setSizeGripEnabled(true);
    // The word of every other window of the program, not Qt's "Mégse".
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("Mégsem"));
    if (!setup.folder.isEmpty())
        dialog.setDirectory(setup.folder);
    if (!setup.proposedPath.isEmpty())
        dialog.selectFile(setup.proposedPath);

    // Qt's own dialog is a window of ours, so F1 in it reaches us; a
    // platform dialog keeps its own keys.
    if (setup.helpContext != 0)
        addHelpKey(&dialog, setup.programFolder, setup.helpContext);

    QString chosen;
    while (dialog.exec() == QDialog::Accepted) {
        const QString path = dialog.selectedFiles().value(0);
        if (path.isEmpty())
            break;
        if (folderExists(path)) {
            chosen = path;
            break;
        }
        warnMissingFolder(&dialog, path);
    }
    QDir::setCurrent(currentFolder);
    return chosen;
}

} // namespace mirelda
