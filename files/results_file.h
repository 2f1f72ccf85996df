// The results file Mirelda.dat: one 176-byte record per won game.
#pragma once

#include "files/file_error.h"
#include "engine/gameheader.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVector>

#include <cstdint>

namespace mirelda {

inline constexpr const char* kResultsFileName = "Mirelda.dat";
inline constexpr int kResultRecordSize = 176;

struct ResultRecord {
    QString Nev;          // at most 30 characters
    double Datum = 0.0;   // days since 1899-12-30, local time
    std::int32_t Pont = 0;
    bool AlapPontok = false;
    QString Ido;          // 9 characters, right-aligned with blanks
    GameHeader Header;
};

// The record of a won game: name cut to 30, the time text right-aligned to 9
// (a longer text cut to its first 9), a copy of the header and its
// default-scoring flag.
ResultRecord makeResultRecord(const QString& name, const QDateTime& when, std::int32_t score,
                              const QString& timeText, const GameHeader& header);

QByteArray encodeResultRecord(const ResultRecord& record);
// nullopt when fewer than 176 bytes are given, or the header's Tipus is outside
// 0..6 or its Szint outside 0..5 (a damaged record, skipped by readers).
std::optional<ResultRecord> decodeResultRecord(QByteArrayView bytes);

// Appends after the last whole record of folder + "Mirelda.dat", creating it.
FileResult appendResult(const QString& programFolder, const ResultRecord& record);

struct ResultsRead {
    bool fileExists = false;
    QVector<ResultRecord> records; // damaged records skipped, trailing part ignored
    FileResult result;             // a read error; the records before it stay
};

ResultsRead readResults(const QString& programFolder);
// The same from bytes already in memory (fuzzing, benchmarks).
QVector<ResultRecord> decodeResults(QByteArrayView bytes);

} // namespace mirelda
