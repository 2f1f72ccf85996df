// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the settings reader as a Mirelda.ini, then
// writes the values back over them and reads them again.
#include "files/settings_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static QTemporaryDir dir;
    const QString folder = dir.path() + QDir::separator();
    {
        QFile file(folder + QString::fromLatin1(mirelda::kSettingsFileName));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    mirelda::Settings headerRead;
    mirelda::readSettings(folder, headerRead);
    const mirelda::GameHeader& header = headerRead.header;
    // The reader holds what the game relies on to its ranges.
    if (header.Tipus < 0 || header.Tipus > 6 || header.Szint < 0 || header.Szint > 5 || header.Oszlop < 5 ||
        header.Oszlop > 25 || header.Sor < 5 || header.Sor > 25 || header.Szamjegy < 2 || header.Szamjegy > 16 ||
        header.Talon < 1 || header.Talon > 5)
        __builtin_trap();
    // What is written over any file reads back as the values written.
    const mirelda::FileResult saved = mirelda::SaveSettings(folder, headerRead);
    QFile::remove(folder + QString::fromLatin1(mirelda::kSettingsFileName) + QStringLiteral(".bak"));
    if (!saved.ok)
        __builtin_trap();
    mirelda::Settings againRead;
    mirelda::readSettings(folder, againRead);
    const mirelda::GameHeader& again = againRead.header;
    if (!(again == header))
        __builtin_trap();
    return 0;
}
