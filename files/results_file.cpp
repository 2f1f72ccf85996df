// SPDX-License-Identifier: GPL-3.0-or-later
// Mirelda.dat: fixed 176-byte records, appended at a whole-record boundary
// and read back with every damaged record left out.
#include "files/results_file.h"

#include "engine/MrdConst.h"
#include "files/atomic_write.h"
#include "files/cp1250.h"
#include "files/delphi_date.h"
#include "files/fresh_memory.h"
#include "files/parallel_parts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <span>
#include <system_error>
#include <type_traits>
#include <vector>

#if defined(Q_OS_UNIX)
#include <cerrno>
#include <unistd.h>
#endif

namespace mirelda {

namespace {

constexpr std::size_t kNevOffset = 0;
constexpr std::size_t kDatumOffset = 32;
constexpr std::size_t kPontOffset = 40;
constexpr std::size_t kAlapPontokOffset = 44;
constexpr std::size_t kIdoOffset = 45;
constexpr std::size_t kHeaderOffset = 56;
constexpr qsizetype kIdoLength = 9;
constexpr qsizetype kRecordSize = kResultRecordSize;
// Whole records read per step into one buffer that is used again, so a
// huge file never sits in memory at once and the bytes stay in the cache
// until they are decoded.
constexpr qsizetype kRecordsPerChunk = 1024;

using RecordBytes = std::array<std::uint8_t, kResultRecordSize>;

void writeShortString(RecordBytes& bytes, std::size_t offset, const QByteArray& text, std::size_t capacity)
{
    const std::size_t length = std::min<std::size_t>(static_cast<std::size_t>(text.size()), capacity);
    bytes[offset] = static_cast<std::uint8_t>(length);
    std::memcpy(bytes.data() + offset + 1, text.constData(), length);
}

template <std::size_t N>
void readShortString(std::span<const std::uint8_t> bytes, std::size_t offset, StoredText<N>& text)
{
    text.assignField(bytes.subspan(offset).template first<N + 1>());
}

// The first count characters without splitting a surrogate pair.
QString leftCharacters(const QString& text, qsizetype count)
{
    if (text.size() <= count)
        return text;
    if (count > 0 && text.at(count - 1).isHighSurrogate())
        --count;
    return text.left(count);
}

QString resultsPath(const QString& programFolder)
{
    return QDir(programFolder).filePath(QString::fromLatin1(kResultsFileName));
}

} // namespace

WonGame makeResultRecord(const QString& name, const QDateTime& when, std::int32_t score, const QString& timeText,
                         const GameHeader& header)
{
    WonGame record;
    record.Nev = StoredText<30>::fromText(leftCharacters(name, static_cast<qsizetype>(kNevMaxLength)));
    record.Datum = toDelphiDate(when);
    record.Pont = score;
    record.AlapPontok = isDefaultScoring(header);
    record.Ido =
        StoredText<9>::fromText(timeText.size() > kIdoLength ? timeText.left(kIdoLength)
                                                             : timeText.rightJustified(kIdoLength, QLatin1Char(' ')));
    record.Header = header;
    record.FullHeader = header;
    return record;
}

QByteArray encodeResultRecord(const WonGame& record)
{
    RecordBytes bytes{};
    writeShortString(bytes, kNevOffset, record.Nev.bytes().toByteArray(), kNevMaxLength);
    const auto datum = std::bit_cast<std::uint64_t>(record.Datum);
    for (std::size_t i = 0; i < 8; ++i)
        bytes[kDatumOffset + i] = static_cast<std::uint8_t>(datum >> (8 * i));
    writeInt32(bytes, kPontOffset, record.Pont);
    bytes[kAlapPontokOffset] = record.AlapPontok ? 1 : 0;
    // The time field always claims nine characters, padded with blanks.
    QByteArray ido = record.Ido.bytes().toByteArray();
    ido = ido.rightJustified(kIdoLength, ' ');
    writeShortString(bytes, kIdoOffset, ido, static_cast<std::size_t>(kIdoLength));
    const HeaderBytes header = encodeHeader(record.FullHeader);
    std::copy(header.begin(), header.end(), bytes.begin() + kHeaderOffset);
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), kRecordSize);
}

namespace {

static_assert(std::is_trivially_copyable_v<ResultRecord>);

// Fills record from the bytes of one whole record; false for a damaged one.
bool decodeInto(std::span<const std::uint8_t> bytes, ResultRecord& record)
{
    const std::int32_t tipus = readInt32(bytes, kHeaderOffset);
    const std::int32_t szint = readInt32(bytes, kHeaderOffset + 4);
    // The results window looks both up in its tables; a value outside them
    // marks a damaged record.
    if (tipus < kMinTipus || tipus > kMaxTipus || szint < kMinSzint || szint > kMaxSzint)
        return false;
    decodeSettingsInto(bytes.subspan(kHeaderOffset, kHeaderSettingsSize), record.Header);
    readShortString(bytes, kNevOffset, record.Nev);
    std::uint64_t datum = 0;
    for (std::size_t i = 0; i < 8; ++i)
        datum |= static_cast<std::uint64_t>(bytes[kDatumOffset + i]) << (8 * i);
    record.Datum = std::bit_cast<double>(datum);
    record.Pont = readInt32(bytes, kPontOffset);
    record.AlapPontok = bytes[kAlapPontokOffset] != 0;
    readShortString(bytes, kIdoOffset, record.Ido);
    return true;
}

std::span<const std::uint8_t> recordBytes(QByteArrayView view)
{
    return std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(view.data()),
                                         static_cast<std::size_t>(kRecordSize));
}

} // namespace

std::optional<ResultRecord> decodeResultRecord(QByteArrayView view)
{
    if (view.size() < kRecordSize)
        return std::nullopt;
    ResultRecord record;
    if (!decodeInto(recordBytes(view), record))
        return std::nullopt;
    return record;
}

FileResult appendResult(const QString& programFolder, const WonGame& record)
{
    const QString path = resultsPath(programFolder);
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        return FileResult::failure(fileErrorText(QStringLiteral("Az eredmények fájlja nem nyitható meg."), path,
                                                 QStringLiteral("Nem közönséges fájl.")));
    QFile file(path);
    // Unbuffered, so a record the disk cuts short is seen at the write.
    if (!file.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        return FileResult::failure(
            fileErrorText(QStringLiteral("Az eredmények fájlja nem nyitható meg."), path, file.errorString()));
    // After the last whole record: a part left by an interrupted write is
    // overwritten, and the file is whole again.
    const qint64 oldSize = file.size();
    const qint64 position = oldSize / kRecordSize * kRecordSize;
    const QByteArray bytes = encodeResultRecord(record);
    if (!file.seek(position) || !writeWhole(file, bytes)) {
        const QString reason = writeFailureReason(file);
        // The part of the record that did fit goes again: the file keeps
        // its old length and the next win lands where this one should have.
        file.resize(oldSize);
        return FileResult::failure(
            fileErrorText(QStringLiteral("Az eredmény nem írható az eredmények fájljába."), path, reason));
    }
    file.close();
    if (file.error() != QFileDevice::NoError)
        return FileResult::failure(
            fileErrorText(QStringLiteral("Az eredmény nem írható az eredmények fájljába."), path, file.errorString()));
    return FileResult::success();
}

namespace {

// Appends the sound records among the whole records of bytes; returns how
// many bytes that was.
qsizetype appendDecoded(QVector<ResultRecord>& records, QByteArrayView bytes, RecordFactsList* facts = nullptr)
{
    qsizetype offset = 0;
    for (; bytes.size() - offset >= kRecordSize; offset += kRecordSize) {
        // Decoded where it is kept; a damaged record is taken back.
        if (!decodeInto(recordBytes(bytes.sliced(offset, kRecordSize)), records.emplace_back())) {
            records.removeLast();
            continue;
        }
        if (facts)
            facts->push_back(factsOf(records.back()));
    }
    return offset;
}

} // namespace

QVector<ResultRecord> decodeResults(QByteArrayView bytes)
{
    QVector<ResultRecord> records;
    records.reserve(bytes.size() / kRecordSize);
    appendDecoded(records, bytes);
    return records;
}

namespace {

// How a part of the file read on a thread of its own ended.
struct PartRead {
    qsizetype kept = 0; // sound records, moved to the front of the part's into
    bool whole = false; // every record of the part was there to read
    int error = 0;      // the system's error number of a failed read, or 0
};

// Below this many records one thread reads sooner than several start.
constexpr qsizetype kWorthSharingRecords = 16 * kRecordsPerChunk;
#if defined(Q_OS_UNIX)
constexpr bool kCanReadInParts = true;
#else
constexpr bool kCanReadInParts = false;
#endif

#if defined(Q_OS_UNIX)
// The records first .. first + count of the file behind fd, read at their
// place and decoded into into; a damaged record's slot takes the next.
PartRead readPart(int fd, qsizetype first, qsizetype count, ResultRecord* into, RecordFacts* facts)
{
    PartRead part;
    // Written by each read before its bytes are looked at: not cleared.
    UnclearedVector<std::uint8_t> buffer(static_cast<std::size_t>(kRecordSize * kRecordsPerChunk));
    qsizetype done = 0;
    while (done < count) {
        const qsizetype want = std::min(count - done, kRecordsPerChunk) * kRecordSize;
        qsizetype got = 0;
        while (got < want) {
            const ssize_t n = ::pread(fd, buffer.data() + got, static_cast<std::size_t>(want - got),
                                      static_cast<off_t>((first + done) * kRecordSize + got));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                part.error = errno;
                break;
            }
            if (n == 0)
                break;
            got += n;
        }
        const qsizetype records = got / kRecordSize;
        for (qsizetype i = 0; i < records; ++i) {
            const auto bytes = std::span<const std::uint8_t>(buffer).subspan(static_cast<std::size_t>(i * kRecordSize),
                                                                             static_cast<std::size_t>(kRecordSize));
            if (!decodeInto(bytes, into[part.kept]))
                continue;
            facts[part.kept] = factsOf(into[part.kept]);
            ++part.kept;
        }
        done += records;
        if (got < want)
            return part; // the file ended early, or a read failed
    }
    part.whole = true;
    return part;
}

// Reads the first count records in parts, each on a thread of its own, into
// records (already count long), which is then cut to the sound records
// read before the first part that ended early. Returns whether every part
// was whole; a failed read's error number goes to error.
bool readInParts(int fd, qsizetype count, QVector<ResultRecord>& records, RecordFactsList& facts, int& error)
{
    const unsigned parts = partsForThisMachine();
    std::vector<PartRead> reads(parts);
    ResultRecord* const into = records.data();
    facts.resize(static_cast<std::size_t>(count));
    RecordFacts* const factsInto = facts.data();
    const auto firstOf = [&](unsigned part) { return count * static_cast<qsizetype>(part) / parts; };
    runInParts(parts, [&](unsigned part) {
        const qsizetype first = firstOf(part);
        reads[part] = readPart(fd, first, firstOf(part + 1) - first, into + first, factsInto + first);
    });
    // The parts' sound records close up behind one another, in the file's
    // order; after a part that ended early a single reader would have
    // stopped, and so does this one.
    qsizetype kept = 0;
    bool whole = true;
    for (unsigned part = 0; part < parts && whole; ++part) {
        const qsizetype first = firstOf(part);
        if (kept != first) {
            std::copy(into + first, into + first + reads[part].kept, into + kept);
            std::copy(factsInto + first, factsInto + first + reads[part].kept, factsInto + kept);
        }
        kept += reads[part].kept;
        whole = reads[part].whole;
        error = reads[part].error;
    }
    records.resize(kept);
    facts.resize(static_cast<std::size_t>(kept));
    return whole;
}
#endif

} // namespace

ResultsRead readResults(const QString& programFolder, QVector<ResultRecord> room)
{
    ResultsRead read;
    room.clear();
    read.records = std::move(room);
    const QString path = resultsPath(programFolder);
    const QFileInfo info(path);
    if (!info.exists())
        return read;
    read.fileExists = true;
    const auto failure = [&path](const QString& reason) {
        return FileResult::failure(fileErrorText(QStringLiteral("Az eredmények fájlja nem olvasható."), path, reason));
    };
    if (!info.isFile()) {
        read.result = failure(QStringLiteral("Nem közönséges fájl."));
        return read;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        read.result = failure(file.errorString());
        return read;
    }
    // Room for the whole file at once, held to a million records so a huge
    // file still grows chunk by chunk rather than asking for it all up front.
    const qsizetype expected = static_cast<qsizetype>(std::min<qint64>(file.size() / kRecordSize, 1'000'000));
    const bool inParts = kCanReadInParts && expected >= kWorthSharingRecords && file.handle() >= 0;
    if (read.records.capacity() < expected) {
        read.records = {};
        read.records.reserve(expected);
        const auto bytes = static_cast<std::size_t>(read.records.capacity()) * sizeof(ResultRecord);
        // The records read in parts are made at once, while their pages come in.
        if (inParts)
            fillWhilePagesComeIn(read.records.data(), bytes, [&read, expected] { read.records.resize(expected); });
        else
            askForPagesAtOnce(read.records.data(), bytes);
    }
#if defined(Q_OS_UNIX)
    // A long list is read and decoded by several cores at once, each from
    // its own place in the file; the rest, if the file grew, as below.
    if (inParts) {
        read.records.resize(expected);
        int error = 0;
        if (!readInParts(file.handle(), expected, read.records, read.facts, error)) {
            if (error != 0)
                read.result = failure(QString::fromStdString(std::system_category().message(error)));
            return read;
        }
        if (!file.seek(expected * kRecordSize)) {
            read.result = failure(file.errorString());
            return read;
        }
    }
#endif
    // The buffer holds whole records and the start of the next one; that
    // start moves to the front before the next read.
    QByteArray buffer(kRecordSize * kRecordsPerChunk, Qt::Uninitialized);
    qsizetype pending = 0;
    for (;;) {
        const qint64 got = file.read(buffer.data() + pending, buffer.size() - pending);
        if (got <= 0) {
            if (got < 0 || file.error() != QFileDevice::NoError)
                read.result = failure(file.errorString());
            break;
        }
        const qsizetype filled = pending + static_cast<qsizetype>(got);
        // A list read in parts keeps its facts for the records after them too.
        const qsizetype used =
            appendDecoded(read.records, QByteArrayView(buffer.constData(), filled), inParts ? &read.facts : nullptr);
        pending = filled - used;
        std::memmove(buffer.data(), buffer.constData() + used, static_cast<std::size_t>(pending));
    }
    // Whatever is left pending is a trailing part shorter than a record.
    return read;
}

} // namespace mirelda
