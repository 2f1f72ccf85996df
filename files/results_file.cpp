// SPDX-License-Identifier: GPL-3.0-or-later
// Mirelda.dat: fixed 176-byte records, appended at a whole-record boundary
// and read back with every damaged record left out.
#include "files/results_file.h"

#include "engine/MrdConst.h"
#include "files/atomic_write.h"
#include "files/cp1250.h"
#include "files/delphi_date.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>

#if defined(__linux__)
#include <sys/mman.h>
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

ResultRecord makeResultRecord(const QString& name, const QDateTime& when, std::int32_t score, const QString& timeText,
                              const GameHeader& header)
{
    ResultRecord record;
    record.Nev = StoredText<30>::fromText(leftCharacters(name, static_cast<qsizetype>(kNevMaxLength)));
    record.Datum = toDelphiDate(when);
    record.Pont = score;
    record.AlapPontok = isDefaultScoring(header);
    record.Ido =
        StoredText<9>::fromText(timeText.size() > kIdoLength ? timeText.left(kIdoLength)
                                                             : timeText.rightJustified(kIdoLength, QLatin1Char(' ')));
    record.Header = header;
    return record;
}

QByteArray encodeResultRecord(const ResultRecord& record)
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
    const HeaderBytes header = encodeHeader(record.Header);
    std::copy(header.begin(), header.end(), bytes.begin() + kHeaderOffset);
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), kRecordSize);
}

namespace {

// Fills record from the bytes of one whole record; false for a damaged one.
bool decodeInto(std::span<const std::uint8_t> bytes, ResultRecord& record)
{
    decodeHeaderInto(bytes.subspan(kHeaderOffset, kGameHeaderSize), record.Header);
    // The results window looks both up in its tables; a value outside them
    // marks a damaged record.
    const GameHeader& header = record.Header;
    if (header.Tipus < kMinTipus || header.Tipus > kMaxTipus || header.Szint < kMinSzint || header.Szint > kMaxSzint)
        return false;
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

FileResult appendResult(const QString& programFolder, const ResultRecord& record)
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
qsizetype appendDecoded(QVector<ResultRecord>& records, QByteArrayView bytes)
{
    qsizetype offset = 0;
    for (; bytes.size() - offset >= kRecordSize; offset += kRecordSize) {
        // Decoded where it is kept; a damaged record is taken back.
        if (!decodeInto(recordBytes(bytes.sliced(offset, kRecordSize)), records.emplace_back()))
            records.removeLast();
    }
    return offset;
}

} // namespace

namespace {

// Asks for the pages of a large fresh array in one request: they are
// otherwise faulted in one at a time as the records fill them, which costs
// more than reading the file. Only a hint; where it is refused the pages
// come as they are touched. Huge pages are not asked for: making room for
// them can hold the opening up for longer than the small pages cost.
void askForPagesAtOnce([[maybe_unused]] void* data, [[maybe_unused]] std::size_t bytes)
{
#if defined(__linux__)
    constexpr std::size_t kWorthAsking = 2u << 20;
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pageSize <= 0 || bytes < kWorthAsking)
        return;
    const auto page = static_cast<std::uintptr_t>(pageSize);
    const std::uintptr_t begin = (reinterpret_cast<std::uintptr_t>(data) + page - 1) / page * page;
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(data) + bytes) / page * page;
    if (end <= begin)
        return;
    void* const first = reinterpret_cast<void*>(begin);
#if defined(MADV_POPULATE_WRITE)
    (void)madvise(first, end - begin, MADV_POPULATE_WRITE);
#endif
#endif
}

} // namespace

QVector<ResultRecord> decodeResults(QByteArrayView bytes)
{
    QVector<ResultRecord> records;
    records.reserve(bytes.size() / kRecordSize);
    appendDecoded(records, bytes);
    return records;
}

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
    if (!info.isFile()) {
        read.result = FileResult::failure(fileErrorText(QStringLiteral("Az eredmények fájlja nem olvasható."), path,
                                                        QStringLiteral("Nem közönséges fájl.")));
        return read;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        read.result = FileResult::failure(
            fileErrorText(QStringLiteral("Az eredmények fájlja nem olvasható."), path, file.errorString()));
        return read;
    }
    // Room for the whole file at once, held to a million records so a huge
    // file still grows chunk by chunk rather than asking for it all up front.
    const qsizetype expected = static_cast<qsizetype>(std::min<qint64>(file.size() / kRecordSize, 1'000'000));
    if (read.records.capacity() < expected) {
        read.records = {};
        read.records.reserve(expected);
        askForPagesAtOnce(read.records.data(),
                          static_cast<std::size_t>(read.records.capacity()) * sizeof(ResultRecord));
    }
    // The buffer holds whole records and the start of the next one; that
    // start moves to the front before the next read.
    QByteArray buffer(kRecordSize * kRecordsPerChunk, Qt::Uninitialized);
    qsizetype pending = 0;
    for (;;) {
        const qint64 got = file.read(buffer.data() + pending, buffer.size() - pending);
        if (got <= 0) {
            if (got < 0 || file.error() != QFileDevice::NoError)
                read.result = FileResult::failure(
                    fileErrorText(QStringLiteral("Az eredmények fájlja nem olvasható."), path, file.errorString()));
            break;
        }
        const qsizetype filled = pending + static_cast<qsizetype>(got);
        const qsizetype used = appendDecoded(read.records, QByteArrayView(buffer.constData(), filled));
        pending = filled - used;
        std::memmove(buffer.data(), buffer.constData() + used, static_cast<std::size_t>(pending));
    }
    // Whatever is left pending is a trailing part shorter than a record.
    return read;
}

} // namespace mirelda
