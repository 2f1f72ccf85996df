// SPDX-License-Identifier: GPL-3.0-or-later
// The results list as a CSV file: the text of every line, the file write and the save command.
#pragma once

#include "files/file_error.h"
#include "files/program_folders.h"
#include "files/results_file.h"

#include <QByteArray>
#include <QLocale>
#include <QString>
#include <QVector>

#include <span>

class QWidget;

namespace mirelda {

class ResultsModel;

inline constexpr const char* kCsvFileName = "Mirelda.csv";

// Blanks and control characters removed at both ends, none inside.
QString csvTrim(const QString& text);
// A value holding ';', '"', CR or LF is put in double quotes with its quotes
// doubled, so that it stays one column; any other value is written as it is.
QString csvValue(const QString& value);

QString csvHeaderText();
// The whole file: the header line, then one line of 23 values for
// rows[order[0]], rows[order[1]], ...; the date as "yyyy.mm.dd-hh:mm:ss"
// with the locale's time separator for each colon. Windows-1250, CR LF
// after every line. Indexes outside rows are skipped.
QByteArray csvBytes(const QVector<ResultRecord>& rows, std::span<const int> order, const QLocale& locale);

// Atomic: a failed write leaves an existing file whole.
FileResult writeCsvFile(const QString& path, const QByteArray& bytes);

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
