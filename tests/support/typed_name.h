// SPDX-License-Identifier: GPL-3.0-or-later
// Typing a name into Qt's own file dialog, as a player does, whether or not its name box has the focus yet.
#pragma once

#include <QFileDialog>
#include <QLineEdit>
#include <QString>

namespace mirelda::test {

// Puts name, folder part included, into the dialog's name box. selectFile
// alone leaves a focused box as it was (the proposed name, or the name
// refused last time when the dialog comes back), and whether the box has the
// focus when a test answers depends on how busy the machine is.
inline void typeName(QFileDialog* dialog, const QString& name)
{
    dialog->selectFile(name);
    if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        edit->setText(name);
}

} // namespace mirelda::test
