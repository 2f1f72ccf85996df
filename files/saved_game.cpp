// SPDX-License-Identifier: GPL-3.0-or-later
// Saved games: 120-byte records written in one atomic save and checked as a
// whole before anything of them is handed out.
#include "files/saved_game.h"

#include "files/atomic_write.h"
#include "engine/MrdConst.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <span>

namespace mirelda {

namespace {

// Turns a saved game into fixed-size records and back, and does the file reading and writing
// around that. Encoding puts out a header record, then one record per cell, then one per talon
// place. Decoding takes the header first, because its sizes and number base set the limits for the
// records that follow. A game comes out only if the whole talon is accounted for; otherwise a
// reason for the player does. Trouble with the file itself is reported apart from trouble with its
// contents. A separate helper makes a name fit for use within a file name.
constexpr std::uint8_t kHeaderKind = 0;
constexpr std::uint8_t kCellKind = 1;
constexpr std::uint8_t kTalonKind = 2;
constexpr std::size_t kBodyOffset = 4;
// Index and value lie over the first eight bytes of the header body, so a record's kind byte must
// be known before these bytes mean anything.
constexpr std::size_t kIndexOffset = 4;
constexpr std::size_t kValueOffset = 8;
constexpr std::size_t kRawNameLengthOffset = kBodyOffset + 76;
// The largest game (25 x 25, talon 5) is 631 records, about 74 KiB.
constexpr qint64 kMaxSaveFileSize = 1024 * 1024;

using Record = std::array<std::uint8_t, kSaveRecordSize>;

// Both ends count as inside: with 0 and 4, the values 0 and 4 pass, -1 and 5 do not.
bool inRange(std::int32_t value, std::int32_t low, std::int32_t high)
{
    return value >= low && value <= high;
}

SavedGameDecode refuse(QString reason)
{
    return {std::nullopt, std::move(reason)};
}

// Why the header cannot start a game, or an empty text when it can.
QString headerFault(const GameHeader& h, std::uint8_t rawNameLength)
{
    if (rawNameLength > kNevMaxLength)
        return QStringLiteral("A játékos nevének hossza hibás (%1 karakter, legfeljebb 30 lehet).").arg(rawNameLength);
    if (!inRange(h.Oszlop, kMinSize, kMaxSize) || !inRange(h.Sor, kMinSize, kMaxSize))
        return QStringLiteral("A tábla mérete hibás (%1 × %2; mindkettő 5 és 25 között lehet).")
            .arg(h.Oszlop)
            .arg(h.Sor);
    if (!inRange(h.Szamjegy, kMinSzamjegy, kMaxSzamjegy))
        return QStringLiteral("A számrendszer alapja hibás (%1; 2 és 16 között lehet).").arg(h.Szamjegy);
    if (!inRange(h.Talon, kMinTalon, kMaxTalon))
        return QStringLiteral("A talon mérete hibás (%1; 1 és 5 között lehet).").arg(h.Talon);
    if (!inRange(h.Tipus, kMinTipus, kMaxTipus))
        return QStringLiteral("A játék típusa hibás (%1; %2 és %3 között lehet).")
            .arg(h.Tipus)
            .arg(kMinTipus)
            .arg(kMaxTipus);
    if (!inRange(h.Szint, kMinSzint, kMaxSzint))
        return QStringLiteral("A játék szintje hibás (%1; 0 és 5 között lehet).").arg(h.Szint);
    return {};
}

// For failures of the file itself: result carries the full message with the path, systemReason the
// bare reason, and decode is left as it was made.
SavedGameRead unreadable(const QString& path, const QString& reason)
{
    SavedGameRead read;
    read.result = FileResult::failure(fileErrorText(QStringLiteral("A játékállás nem olvasható."), path, reason));
    read.systemReason = reason;
    return read;
}

} // namespace

// The game is written as it stands, without checks. The caller must bring Oszlop × Sor cells and
// Talon talon digits, or decodeSavedGame may refuse the file later.
QByteArray encodeSavedGame(const SavedGame& game)
{
    // One buffer for the whole file: after the header record only the kind
    // and the two numbers change, the rest repeats the header.
    Record record{};
    const HeaderBytes header = encodeHeader(game.header);
    std::copy(header.begin(), header.end(), record.begin() + kBodyOffset);
    const std::size_t count = 1 + game.cells.size() + game.talon.size();
    QByteArray out;
    out.reserve(static_cast<qsizetype>(count * kSaveRecordSize));
    // Captures the record by reference, so each call adds the bytes as they are at that moment.
    const auto append = [&out, &record] { out.append(reinterpret_cast<const char*>(record.data()), kSaveRecordSize); };
    record[0] = kHeaderKind;
    // Must come before the loops, whose first index and value overwrite the start of the header
    // body.
    append();
    record[0] = kCellKind;
    for (std::size_t i = 0; i < game.cells.size(); ++i) {
        writeInt32(record, kIndexOffset, static_cast<std::int32_t>(i));
        writeInt32(record, kValueOffset, game.cells[i]);
        append();
    }
    // The talon goes last, so a file cut short by whole records loses talon places first; the
    // decoder's message about a truncated file relies on this.
    record[0] = kTalonKind;
    for (std::size_t i = 0; i < game.talon.size(); ++i) {
        writeInt32(record, kIndexOffset, static_cast<std::int32_t>(i));
        writeInt32(record, kValueOffset, game.talon[i]);
        append();
    }
    return out;
}

SavedGameDecode decodeSavedGame(QByteArrayView bytes)
{
    // Whole records only: 250 bytes give 2 records, and the 10 bytes left over are ignored.
    const qsizetype recordCount = bytes.size() / kSaveRecordSize;
    if (recordCount == 0)
        return refuse(QStringLiteral("A fájl nem Mirelda mentés: rövidebb egy rekordnál."));
    // Does no bounds check of its own; n must be below recordCount.
    const auto recordAt = [&bytes](qsizetype n) {
        return std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()) + n * kSaveRecordSize,
                                             kSaveRecordSize);
    };

    const auto first = recordAt(0);
    if (first[0] != kHeaderKind)
        return refuse(QStringLiteral("A fájl nem Mirelda mentés: az első rekord nem fejléc."));
    const std::optional<GameHeader> header = decodeHeader(first.subspan(kBodyOffset, kGameHeaderSize));
    if (!header)
        return refuse(QStringLiteral("A fájl nem Mirelda mentés: a fejléc csonka."));
    // Has to pass before the sizes are used below: it holds the board to 625 cells at most and
    // keeps a negative size from turning into a huge unsigned count.
    if (QString fault = headerFault(*header, first[kRawNameLengthOffset]); !fault.isEmpty())
        return refuse(std::move(fault));

    SavedGame game;
    game.header = *header;
    const auto cellCount = static_cast<std::size_t>(header->Oszlop) * static_cast<std::size_t>(header->Sor);
    const auto talonSize = static_cast<std::size_t>(header->Talon);
    // A cell without a record keeps -1 and is not an error, unlike a talon place, which must turn
    // up.
    game.cells.assign(cellCount, -1);
    game.talon.assign(talonSize, 0);
    std::vector<bool> talonSeen(talonSize, false);
    bool anyTalon = false;

    for (qsizetype n = 1; n < recordCount; ++n) {
        const auto record = recordAt(n);
        const std::int32_t index = readInt32(record, kIndexOffset);
        const std::int32_t value = readInt32(record, kValueOffset);
        switch (record[0]) {
        case kHeaderKind:
            return refuse(QStringLiteral("A fájl hibás: a(z) %1. rekord egy második fejléc.").arg(n + 1));
        case kCellKind:
            if (!inRange(index, 0, static_cast<std::int32_t>(cellCount) - 1))
                return refuse(
                    QStringLiteral("A fájl hibás: a(z) %1. rekord mezőjének sorszáma (%2) kívül esik a táblán.")
                        .arg(n + 1)
                        .arg(index));
            // -1 is allowed as a cell holding no digit. In base 10 the digits run from 0 to 9, so
            // 10 is refused.
            if (value != -1 && !inRange(value, 0, header->Szamjegy - 1))
                return refuse(QStringLiteral("A(z) %1. mező értéke hibás (%2).").arg(index + 1).arg(value));
            // If a cell comes twice, the later record wins.
            game.cells[static_cast<std::size_t>(index)] = value;
            break;
        case kTalonKind: {
            if (!inRange(index, 0, header->Talon - 1))
                return refuse(QStringLiteral("A fájl hibás: a(z) %1. rekord talonhelye (%2) kívül esik a talonon.")
                                  .arg(n + 1)
                                  .arg(qint64{index} + 1));
            const auto position = static_cast<std::size_t>(index);
            // Only the first talon record is tied to a place; the others may follow in any order.
            if (!anyTalon && position != 0)
                return refuse(QStringLiteral("A fájl hibás: a talon első helye nem az első talonrekordban áll."));
            if (talonSeen[position])
                return refuse(QStringLiteral("A fájl hibás: a talon %1. helye többször szerepel.").arg(index + 1));
            // Unlike a cell, a talon place may not be -1.
            if (!inRange(value, 0, header->Szamjegy - 1))
                return refuse(QStringLiteral("A talon %1. helyének számjegye hibás (%2).").arg(index + 1).arg(value));
            talonSeen[position] = true;
            anyTalon = true;
            game.talon[position] = value;
            break;
        }
        default:
            // Records of another kind carry nothing for this program.
            break;
        }
    }
    // Equals talonSize when no place is missing.
    const auto firstMissing =
        static_cast<std::size_t>(std::find(talonSeen.begin(), talonSeen.end(), false) - talonSeen.begin());
    if (firstMissing == talonSize)
        return {std::move(game), {}};
    // Fewer records than the game needs and nothing after the gap: the file
    // stops early, which says more than the first record it lacks.
    const auto wholeSave = static_cast<qsizetype>(1 + cellCount + talonSize);
    // With a 5 × 5 board and talon 3, a whole save is 29 records. Cut to 27, it has only talon
    // place 1, so the gap runs to the end and the file is called truncated. With places 1 and 3
    // present, place 2 is named as missing instead.
    const bool gapRunsToTheEnd = std::find(talonSeen.begin() + static_cast<std::ptrdiff_t>(firstMissing),
                                           talonSeen.end(), true) == talonSeen.end();
    if (recordCount < wholeSave && gapRunsToTheEnd)
        return refuse(QStringLiteral("A fájl csonka: csak %1 teljes rekord van benne, egy %2 × %3 mezős, "
                                     "%4 elemű talonú játék mentése %5 rekord.")
                          .arg(recordCount)
                          .arg(header->Oszlop)
                          .arg(header->Sor)
                          .arg(header->Talon)
                          .arg(wholeSave));
    return refuse(QStringLiteral("A fájl hibás: a talon %1. helye hiányzik.").arg(firstMissing + 1));
}

FileResult writeSavedGame(const QString& path, const SavedGame& game)
{
    return writeFileAtomically(path, encodeSavedGame(game), QStringLiteral("A játékállás nem menthető."));
}

SavedGameRead readSavedGame(const QString& path)
{
    const QFileInfo info(path);
    // A pipe or device chosen in the dialog could block or never end.
    if (info.exists() && !info.isFile())
        return unreadable(path, QStringLiteral("Nem közönséges fájl."));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return unreadable(path, file.errorString());
    // Read at most one byte past the limit: a device that reports no size
    // still cannot make us read without bound.
    const QByteArray bytes = file.read(kMaxSaveFileSize + 1);
    // Tells a failed read from an empty file, as both give no bytes; the empty one goes on to be
    // refused by the decoder.
    if (file.error() != QFileDevice::NoError)
        return unreadable(path, file.errorString());
    SavedGameRead read;
    // The one extra byte shows here: exactly 1 MiB still goes to the decoder, one byte more does
    // not. This counts as a fault of the contents, so result stays untouched.
    if (bytes.size() > kMaxSaveFileSize) {
        read.decode.reason = QStringLiteral("A fájl nem Mirelda mentés: túl nagy (egy mentés legfeljebb 1 MiB lehet).");
        return read;
    }
    read.decode = decodeSavedGame(bytes);
    return read;
}

// Replaces one for one, so the length stays the same and an empty name stays empty: "a/b:c"
// becomes "a_b_c", and "..x" becomes "_.x".
QString safeFileNamePart(const QString& name)
{
    static constexpr QStringView forbidden = u"<>:\"/\\|?*";
    QString out;
    out.reserve(name.size());
    for (const QChar c : name) {
        // Format characters (such as a right-to-left override) are replaced
        // too, so the name shown is the name on disk.
        const bool bad =
            forbidden.contains(c) || c.category() == QChar::Other_Control || c.category() == QChar::Other_Format;
        out.append(bad ? QLatin1Char('_') : c);
    }
    // A leading dot would hide the file and "." or ".." could name a folder.
    if (out.startsWith(QLatin1Char('.')))
        out[0] = QLatin1Char('_');
    return out;
}

} // namespace mirelda
