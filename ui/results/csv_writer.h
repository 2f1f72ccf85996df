// SPDX-License-Identifier: GPL-3.0-or-later
// The results list as CSV text: the value rules, the header line, and the file's bytes written column by column.
#pragma once

#include "files/atomic_write.h"
#include "files/results_file.h"

#include <QByteArray>
#include <QLocale>
#include <QString>
#include <QVector>

#include <span>

namespace mirelda {

// The columns' CSV texts joined by ';'.
QString csvHeaderText();
// The whole file: the header line, then one line of the columns' values for
// rows[order[0]], rows[order[1]], ...; the date as "yyyy.mm.dd-hh:mm:ss"
// with the locale's time separator for each colon. Windows-1250, CR LF
// after every line. Indexes outside rows are skipped.
QByteArray csvBytes(const QVector<ResultRecord>& rows, std::span<const int> order, const QLocale& locale);
// The same bytes handed to sink piece by piece, through one small buffer;
// after a piece the sink refused, no more lines are made.
void writeCsv(const QVector<ResultRecord>& rows, std::span<const int> order, const QLocale& locale,
              const ByteSink& sink);

} // namespace mirelda
