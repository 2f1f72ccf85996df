// SPDX-License-Identifier: GPL-3.0-or-later
// The results file Mirelda.dat: one 176-byte record per won game.
#pragma once

#include "files/cp1250.h"
#include "files/file_error.h"
#include "files/fresh_memory.h"
#include "engine/gameheader.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVector>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <type_traits>
#include <vector>

namespace mirelda {

inline constexpr const char* kResultsFileName = "Mirelda.dat";
inline constexpr int kResultRecordSize = 176;

// A short string as the file stores it: its Windows-1250 bytes, at most N,
// kept inside the record. A hundred thousand names and times then cost no
// allocation each, and a text is decoded only where it is shown or sorted.
template <std::size_t N>
class StoredText {
public:
    StoredText() = default;
    // The first N bytes.
    explicit StoredText(QByteArrayView bytes)
        : length_(static_cast<std::uint8_t>(std::min<qsizetype>(bytes.size(), static_cast<qsizetype>(N))))
    {
        std::copy_n(bytes.data(), length_, chars_.begin());
    }
    // A character Windows-1250 cannot hold becomes '?'.
    static StoredText fromText(const QString& text) { return StoredText(toCp1250(text)); }
    // A short string as the file lays it out: the length byte, held to N,
    // and all N character bytes, copied whole in one fixed-size step.
    void assignField(std::span<const std::uint8_t, N + 1> field)
    {
        std::memcpy(chars_.data(), field.data() + 1, N);
        length_ = std::min<std::uint8_t>(field[0], static_cast<std::uint8_t>(N));
    }

    QByteArrayView bytes() const { return QByteArrayView(chars_.data(), length_); }
    QString text() const { return fromCp1250(bytes()); }
    qsizetype size() const { return length_; }
    bool operator==(const StoredText& other) const { return bytes() == other.bytes(); }

private:
    std::array<char, N> chars_{};
    std::uint8_t length_ = 0;
};

// One won game as the results list holds it. Trivially copied, with no
// allocation of its own, so that a list of many is read at memory speed.
struct ResultRecord {
    StoredText<30> Nev;
    StoredText<9> Ido; // 9 characters, right-aligned with blanks
    bool AlapPontok = false;
    std::int32_t Pont = 0;
    double Datum = 0.0; // days since 1899-12-30, local time
    // The settings it was played with; the header's name, score and seconds
    // stay out, as the list never shows them, and a hundred thousand games
    // then fill a quarter less memory.
    HeaderSettings Header;
};

// A won game as it goes into the file: its record and the whole header the
// game was played with, name, score and seconds included.
struct WonGame : ResultRecord {
    GameHeader FullHeader;
};

// The record of a won game: name cut to 30, the time text right-aligned to 9
// (a longer text cut to its first 9), the header's settings and its
// default-scoring flag, with the whole header kept for the file.
WonGame makeResultRecord(const QString& name, const QDateTime& when, std::int32_t score, const QString& timeText,
                         const GameHeader& header);

QByteArray encodeResultRecord(const WonGame& game);
// nullopt when fewer than 176 bytes are given, or the header's Tipus is outside
// the game types or its Szint outside 0..5 (a damaged record, skipped by readers).
std::optional<ResultRecord> decodeResultRecord(QByteArrayView bytes);

// Appends after the last whole record of folder + "Mirelda.dat", creating it.
FileResult appendResult(const QString& programFolder, const WonGame& game);

// What a list of results asks of every record again and again (its filter
// and its first order), kept compact beside the records. Trivial, so that a
// list of them is made without clearing: each is written whole.
struct RecordFacts {
    std::int32_t Pont;
    std::int32_t Szint;
    bool AlapPontok;
};
static_assert(std::is_trivial_v<RecordFacts>);
using RecordFactsList = UnclearedVector<RecordFacts>;

inline RecordFacts factsOf(const ResultRecord& record)
{
    return {record.Pont, record.Header.Szint, record.AlapPontok};
}

struct ResultsRead {
    bool fileExists = false;
    QVector<ResultRecord> records; // damaged records skipped, trailing part ignored
    // One for each record, made while it was read, for a long list; empty
    // for a short one, whose reader finds them sooner in the records.
    RecordFactsList facts;
    FileResult result; // a read error; the records before it stay
};

// room's records are dropped and its memory is filled again where it holds
// the file: a reader that opens the list again and again keeps one array.
ResultsRead readResults(const QString& programFolder, QVector<ResultRecord> room = {});
// The same from bytes already in memory (fuzzing, benchmarks).
QVector<ResultRecord> decodeResults(QByteArrayView bytes);

} // namespace mirelda
