// SPDX-License-Identifier: GPL-3.0-or-later
// Gives every test process a home folder of its own for the user settings store.
//
// In test mode the user's settings store (the results grid's column layout,
// Qt's own file-dialog state) lives under the home folder, so tests that run
// at the same time would read and overwrite each other's files. Each process,
// and the programs it starts, gets a fresh home that goes when it ends.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

namespace {

struct PrivateHome {
    QTemporaryDir folder{QDir::tempPath() + QStringLiteral("/mirelda-test-home-XXXXXX")};

    PrivateHome()
    {
        if (folder.isValid())
            qputenv("HOME", QFile::encodeName(folder.path()));
    }
};

const PrivateHome privateHome;

} // namespace
