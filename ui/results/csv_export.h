// SPDX-License-Identifier: GPL-3.0-or-later
// The results list as a CSV file: the file write and the "Mentés" command that asks for it.
#pragma once

#include "files/file_error.h"
#include "files/program_folders.h"
#include "files/results_file.h"
#include "ui/results/csv_writer.h"

#include <QByteArray>
#include <QLocale>
#include <QString>
#include <QVector>

#include <span>

class QWidget;

namespace mirelda {

class ResultsModel;

inline constexpr const char* kCsvFileName = "Mirelda.csv";

// Atomic: a failed write leaves an existing file whole.
FileResult writeCsvFile(const QString& path, const QByteArray& bytes);
// The file of csvBytes(rows, order, locale), written as its lines are made.
FileResult writeCsvFile(const QString& path, const QVector<ResultRecord>& rows, std::span<const int> order,
                        const QLocale& locale);

// The save dialog dlgSave, started in the data folder with "Mirelda.csv"
// proposed, its F1 opening the help in the shipped folder; a name in a
// missing folder is refused and the dialog stays. The chosen path, or ""
// when cancelled.
QString askCsvFileName(QWidget* parent, const ProgramFolders& folders);

// The "Mentés" command: asks for the file (and before overwriting one), then
// writes every row of the table in the order a sort by sortColumn in this
// direction gives, whatever the list's filter hides; without an open table
// the header line alone. Failures are shown in an error box. Returns true
// when a file was written.
bool exportResultsCsv(QWidget* parent, const ProgramFolders& folders, const ResultsModel& model, int sortColumn,
                      Qt::SortOrder order);

} // namespace mirelda
