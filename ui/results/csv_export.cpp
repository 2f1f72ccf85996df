// SPDX-License-Identifier: GPL-3.0-or-later
// The "Mentés" command: the save dialog, the overwrite question and the atomic write of the list's CSV bytes.
#include "ui/results/csv_export.h"

#include "files/atomic_write.h"
#include "ui/common/file_dialog.h"
#include "ui/common/help_window.h"
#include "ui/common/message_box.h"
#include "ui/results/results_model.h"

#include <QDir>
#include <QFileInfo>

#include <vector>

namespace mirelda {

FileResult writeCsvFile(const QString& path, const QByteArray& bytes)
{
    // The shared atomic write: an existing file stays whole unless every
    // byte reached its replacement, and a short write is never taken for
    // success.
    return writeFileAtomically(QDir::toNativeSeparators(path), bytes, QStringLiteral("A lista mentése nem sikerült."));
}

FileResult writeCsvFile(const QString& path, const QVector<ResultRecord>& rows, std::span<const int> order,
                        const QLocale& locale)
{
    // Made and written piece by piece, with the same atomic replacement.
    return writeFileAtomically(
        QDir::toNativeSeparators(path), [&](const ByteSink& sink) { writeCsv(rows, order, locale, sink); },
        QStringLiteral("A lista mentése nem sikerült."));
}

QString askCsvFileName(QWidget* parent, const ProgramFolders& folders)
{
    const QString& programFolder = folders.data;
    FileDialogSetup setup;
    setup.title = QStringLiteral("Mirelda lista mentése");
    setup.objectName = QStringLiteral("dlgSave");
    setup.folder = programFolder;
    setup.proposedPath = programFolder + QLatin1String(kCsvFileName);
    setup.nameFilter = QStringLiteral("CSV fájlok (*.csv)");
    setup.defaultSuffix = QStringLiteral("CSV");
    // The overwrite question is our own, asked after the dialog.
    setup.confirmOverwrite = false;
    setup.native = true;
    setup.programFolder = folders.shipped;
    setup.helpContext = kHelpResults;
    return runFileDialog(parent, setup);
}

bool exportResultsCsv(QWidget* parent, const ProgramFolders& folders, const ResultsModel& model, int sortColumn,
                      Qt::SortOrder order)
{
    const QString path = askCsvFileName(parent, folders);
    if (path.isEmpty())
        return false;
    if (QFileInfo::exists(path) && !showMessage(parent, MessageKind::Warning,
                                                QStringLiteral("A fájl létezik! Felülírható?"), MessageButtons::YesNo))
        return false;
    const std::vector<int> rows = model.isOpen() ? model.sortedRows(sortColumn, order) : std::vector<int>{};
    const FileResult written = writeCsvFile(path, model.records(), rows, QLocale());
    if (!written) {
        showMessage(parent, MessageKind::Error, written.message, MessageButtons::Ok);
        return false;
    }
    return true;
}

} // namespace mirelda
