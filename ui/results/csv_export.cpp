// SPDX-License-Identifier: GPL-3.0-or-later
// CSV export of the results: values, lines and the file, kept apart from the dialog that asks for it.
#include "ui/results/csv_export.h"

#include "files/atomic_write.h"
#include "files/cp1250.h"
#include "files/delphi_date.h"
#include "ui/common/file_dialog.h"
#include "ui/common/help_window.h"
#include "ui/common/message_box.h"
#include "ui/results/results_model.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace mirelda {

namespace {

bool isTrimmed(QChar c)
{
    // Below 0x80 the control characters are known without a table.
    if (c.unicode() < 0x80)
        return c.unicode() <= 0x20 || c.unicode() == 0x7f;
    return c.category() == QChar::Other_Control;
}

QStringView trimmedView(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isTrimmed(text.at(begin)))
        ++begin;
    while (end > begin && isTrimmed(text.at(end - 1)))
        --end;
    return text.sliced(begin, end - begin);
}

bool needsQuotes(QChar c)
{
    return c == QLatin1Char(';') || c == QLatin1Char('"') || c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

// Appends value as csvValue writes it.
void appendValue(QString& out, QStringView value)
{
    if (std::none_of(value.begin(), value.end(), needsQuotes)) {
        out += value;
        return;
    }
    out += QLatin1Char('"');
    for (const QChar c : value) {
        if (c == QLatin1Char('"'))
            out += QLatin1Char('"');
        out += c;
    }
    out += QLatin1Char('"');
}

// What each byte of a Windows-1250 text is to the export: trimmed at the
// ends when its character is a blank or a control character, and a reason
// for quotes when it is ';', '"', CR or LF. Made from the characters the
// bytes decode to, so the bytes follow the character rules exactly.
struct ByteClasses {
    std::array<bool, 256> trimmed{};
    std::array<bool, 256> quoted{};
};

ByteClasses byteClasses()
{
    std::array<char, 256> every{};
    for (std::size_t b = 0; b < every.size(); ++b)
        every[b] = static_cast<char>(b);
    const QString characters = fromCp1250(QByteArrayView(every.data(), static_cast<qsizetype>(every.size())));
    ByteClasses classes;
    for (std::size_t b = 0; b < every.size(); ++b) {
        const QChar c = characters.at(static_cast<qsizetype>(b));
        classes.trimmed[b] = isTrimmed(c);
        classes.quoted[b] = needsQuotes(c);
    }
    return classes;
}

// The most bytes a text of n bytes can take: every one a doubled quote,
// and the two quotes around it.
qsizetype encodedBound(qsizetype size)
{
    return 2 * size + 2;
}

// The file's bytes, written through a pointer into one buffer that grows
// ahead of each line, so that no single byte is appended on its own.
class CsvBuffer {
public:
    explicit CsvBuffer(qsizetype expected) { bytes_.resize(expected); }

    // Where the next bytes go, with room for at least n of them.
    char* room(qsizetype n)
    {
        if (bytes_.size() - used_ < n)
            bytes_.resize(std::max(bytes_.size() * 2, used_ + n));
        return bytes_.data() + used_;
    }
    void written(const char* end) { used_ = end - bytes_.constData(); }
    // The bytes written, leaving the buffer empty.
    QByteArray take()
    {
        bytes_.resize(used_);
        used_ = 0;
        return std::exchange(bytes_, {});
    }

private:
    QByteArray bytes_;
    qsizetype used_ = 0;
};

void putBytes(char*& p, QByteArrayView bytes)
{
    std::memcpy(p, bytes.data(), static_cast<std::size_t>(bytes.size()));
    p += bytes.size();
}

// A stored text trimmed and quoted where it must be, its bytes copied as
// they are: the file is itself Windows-1250.
void putStored(char*& p, QByteArrayView raw, const ByteClasses& classes)
{
    const auto at = [&raw](qsizetype i) { return static_cast<std::uint8_t>(raw[i]); };
    qsizetype begin = 0;
    qsizetype end = raw.size();
    while (begin < end && classes.trimmed[at(begin)])
        ++begin;
    while (end > begin && classes.trimmed[at(end - 1)])
        --end;
    bool quote = false;
    for (qsizetype i = begin; i < end && !quote; ++i)
        quote = classes.quoted[at(i)];
    if (!quote) {
        putBytes(p, raw.sliced(begin, end - begin));
        return;
    }
    *p++ = '"';
    for (qsizetype i = begin; i < end; ++i) {
        if (raw[i] == '"')
            *p++ = '"';
        *p++ = raw[i];
    }
    *p++ = '"';
}

// The two digits of 0 to 99, for writing a pair in one step.
constexpr std::array<char, 200> kDigitPairs = [] {
    std::array<char, 200> pairs{};
    for (std::size_t i = 0; i < 100; ++i) {
        pairs[2 * i] = static_cast<char>('0' + i / 10);
        pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

// The last two digits of a value of at least 0.
void putTwo(char*& p, int value)
{
    std::memcpy(p, kDigitPairs.data() + 2 * (value % 100), 2);
    p += 2;
}

void putNumber(char*& p, std::int32_t value)
{
    *p++ = ';';
    // Most values of a line are settings, points and penalties of at most
    // three digits.
    if (value <= -1000 || value >= 1000) {
        p = std::to_chars(p, p + 11, value).ptr;
        return;
    }
    if (value < 0) {
        *p++ = '-';
        value = -value;
    }
    if (value >= 100) {
        *p++ = static_cast<char>('0' + value / 100);
        putTwo(p, value % 100);
    } else if (value >= 10) {
        putTwo(p, value);
    } else {
        *p++ = static_cast<char>('0' + value);
    }
}

// The date as "yyyy.mm.dd-hh:mm:ss", sep standing for each colon.
void putDate(char*& p, double datum, QByteArrayView sep)
{
    const std::optional<DayAndTime> when = delphiDayAndTime(datum);
    if (!when)
        return;
    const CivilDate date = civilDate(when->days);
    putTwo(p, date.year / 100);
    putTwo(p, date.year % 100);
    *p++ = '.';
    putTwo(p, date.month);
    *p++ = '.';
    putTwo(p, date.day);
    *p++ = '-';
    const int seconds = when->msecs / 1000;
    putTwo(p, seconds / 3600);
    putBytes(p, sep);
    putTwo(p, seconds / 60 % 60);
    putBytes(p, sep);
    putTwo(p, seconds % 60);
}

// SorOszlop trimmed: " 7/ 7" is written 7/ 7, the blank inside staying.
void putBoard(char*& p, int sor, int oszlop, const ByteClasses& classes)
{
    *p++ = ';';
    if (sor < 0 || sor > 99 || oszlop < 0 || oszlop > 99) {
        putStored(p, toCp1250(sorOszlopText(sor, oszlop)), classes);
        return;
    }
    if (sor >= 10)
        *p++ = static_cast<char>('0' + sor / 10);
    *p++ = static_cast<char>('0' + sor % 10);
    *p++ = '/';
    *p++ = oszlop >= 10 ? static_cast<char>('0' + oszlop / 10) : ' ';
    *p++ = static_cast<char>('0' + oszlop % 10);
}

// The trimmed, encoded type and level names, made once per export.
struct NameTables {
    std::array<QByteArray, 7> types;
    std::array<QByteArray, 6> levels;
};

QByteArray encodedName(const QString& name, const ByteClasses& classes)
{
    const QByteArray raw = toCp1250(name);
    QByteArray written(encodedBound(raw.size()), Qt::Uninitialized);
    char* p = written.data();
    putStored(p, raw, classes);
    written.resize(p - written.constData());
    return written;
}

NameTables encodedNames(const ByteClasses& classes)
{
    NameTables tables;
    for (int t = 0; t < 7; ++t)
        tables.types[static_cast<std::size_t>(t)] = encodedName(typeNameText(t), classes);
    for (int l = 0; l < 6; ++l)
        tables.levels[static_cast<std::size_t>(l)] = encodedName(levelNameText(l), classes);
    return tables;
}

template <std::size_t N>
void putName(char*& p, const std::array<QByteArray, N>& table, int index)
{
    *p++ = ';';
    if (index >= 0 && index < static_cast<int>(N))
        putBytes(p, table[static_cast<std::size_t>(index)]);
}

void prefetch(const void* address)
{
#if defined(__GNUC__)
    __builtin_prefetch(address);
#else
    (void)address;
#endif
}

// Room for the values of a line that follow its time: 16 numbers of at
// most 11 characters, the names, the board and the separators.
constexpr qsizetype kSettingsBound = 512;
// Room for a line's name, date, score and time, beside their texts.
constexpr qsizetype kLeadBound = 64;

// The part of a line after its time: the values of the game's settings and
// its scoring flag. Games are played with a few settings again and again,
// so the bytes of recent ones are kept in a small table by their values.
class SettingsBytes {
public:
    SettingsBytes(const NameTables& names, const ByteClasses& classes) : names_(names), classes_(classes) {}

    QByteArrayView of(const ResultRecord& r)
    {
        const Key key = keyOf(r);
        Slot& slot = slots_[slotOf(key)];
        if (!slot.used || slot.key != key) {
            slot.key = key;
            slot.used = true;
            slot.bytes.resize(kSettingsBound);
            char* p = slot.bytes.data();
            write(p, r);
            slot.bytes.resize(p - slot.bytes.constData());
        }
        return slot.bytes;
    }

private:
    using Key = std::array<std::int32_t, 20>;
    struct Slot {
        Key key{};
        bool used = false;
        QByteArray bytes;
    };

    static Key keyOf(const ResultRecord& r)
    {
        const GameHeader& h = r.Header;
        Key key{h.Tipus, h.Szint, h.Sor, h.Oszlop, h.Szamjegy, h.Talon, h.IdoEgyseg};
        std::copy(h.PontEl.begin(), h.PontEl.end(), key.begin() + 7);
        key[15] = h.PontIdo;
        key[16] = h.PontKirak;
        key[17] = h.PontNemKell;
        key[18] = h.SugoHiba;
        key[19] = r.AlapPontok ? 1 : 0;
        return key;
    }
    static std::size_t slotOf(const Key& key)
    {
        // Each value times its own odd number, summed: no chain of
        // dependent steps, and any single change moves the slot.
        std::uint32_t hash = 0;
        for (std::size_t i = 0; i < key.size(); ++i)
            hash += static_cast<std::uint32_t>(key[i]) * (0x9E3779B1u + 2u * static_cast<std::uint32_t>(i));
        hash ^= hash >> 15;
        hash *= 0x2C1B3C6Du;
        return hash >> 24;
    }
    void write(char*& p, const ResultRecord& r) const
    {
        const GameHeader& h = r.Header;
        putName(p, names_.types, h.Tipus);
        putName(p, names_.levels, h.Szint);
        putBoard(p, h.Sor, h.Oszlop, classes_);
        putNumber(p, h.Szamjegy);
        putNumber(p, h.Talon);
        putNumber(p, h.IdoEgyseg);
        for (const std::int32_t points : h.PontEl)
            putNumber(p, points);
        putNumber(p, h.PontIdo);
        putNumber(p, h.PontKirak);
        putNumber(p, h.PontNemKell);
        putNumber(p, h.SugoHiba);
        putBytes(p, r.AlapPontok ? QByteArrayView(";Igen\r\n") : QByteArrayView(";Nem\r\n"));
    }

    static constexpr std::size_t kSlots = 256; // the top 8 bits of a hash
    const NameTables& names_;
    const ByteClasses& classes_;
    std::array<Slot, kSlots> slots_;
};

// One record's 23 values and the line's end.
void putLine(CsvBuffer& out, const ResultRecord& r, QByteArrayView timeSeparator, SettingsBytes& settings,
             const ByteClasses& classes)
{
    const QByteArrayView tail = settings.of(r);
    char* p = out.room(kLeadBound + encodedBound(r.Nev.size()) + encodedBound(r.Ido.size()) + tail.size());
    putStored(p, r.Nev.bytes(), classes);
    *p++ = ';';
    putDate(p, r.Datum, timeSeparator);
    putNumber(p, r.Pont);
    *p++ = ';';
    putStored(p, r.Ido.bytes(), classes);
    putBytes(p, tail);
    out.written(p);
}

} // namespace

QString csvTrim(const QString& text)
{
    const QStringView trimmed = trimmedView(text);
    return trimmed.size() == text.size() ? text : trimmed.toString();
}

QString csvValue(const QString& value)
{
    if (std::none_of(value.cbegin(), value.cend(), needsQuotes))
        return value;
    QString quoted;
    appendValue(quoted, value);
    return quoted;
}

QString csvHeaderText()
{
    return QStringLiteral("Név;Dátum;Pontszám;Idő;Játéktípus;Szint;Sorok_Oszlopok;Számrendszer;Talon;"
                          "Időegység;P1;P2;P3;P4;P5;P6;P7;P8;Időhiba;Eltüntetés_nélkül;Kihagyás;"
                          "Súgóhasználat;AlapPontok");
}

QByteArray csvBytes(const QVector<ResultRecord>& rows, std::span<const int> order, const QLocale& locale)
{
    const QByteArray timeSeparator = toCp1250(QString(localeTimeSeparator(locale)));
    const ByteClasses classes = byteClasses();
    const NameTables names = encodedNames(classes);
    SettingsBytes settings(names, classes);

    const QByteArray header = toCp1250(csvHeaderText()) + "\r\n";
    // A line takes some 130 bytes; the buffer grows if one is longer.
    CsvBuffer out(static_cast<qsizetype>(order.size()) * 160 + header.size());
    char* p = out.room(header.size());
    putBytes(p, header);
    out.written(p);
    // The list's order leaps about the records: each one is asked for from
    // memory a few lines ahead, so that it is there when its line is made.
    constexpr std::size_t kAhead = 16;
    const auto valid = [&rows](int row) { return row >= 0 && row < rows.size(); };
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (i + kAhead < order.size() && valid(order[i + kAhead])) {
            const auto* ahead = reinterpret_cast<const char*>(&rows[order[i + kAhead]]);
            for (std::size_t at = 0; at < sizeof(ResultRecord); at += 64)
                prefetch(ahead + at);
            prefetch(ahead + sizeof(ResultRecord) - 1);
        }
        if (valid(order[i]))
            putLine(out, rows[order[i]], timeSeparator, settings, classes);
    }
    return out.take();
}

FileResult writeCsvFile(const QString& path, const QByteArray& bytes)
{
    // The shared atomic write: an existing file stays whole unless every
    // byte reached its replacement, and a short write is never taken for
    // success.
    return writeFileAtomically(QDir::toNativeSeparators(path), bytes, QStringLiteral("A lista mentése nem sikerült."));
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
    const FileResult written = writeCsvFile(path, csvBytes(model.records(), rows, QLocale()));
    if (!written) {
        showMessage(parent, MessageKind::Error, written.message, MessageButtons::Ok);
        return false;
    }
    return true;
}

} // namespace mirelda
