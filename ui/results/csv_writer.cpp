// SPDX-License-Identifier: GPL-3.0-or-later
// The CSV bytes of the results list, written through a pointer from the records' own bytes, each column by its kind.
#include "ui/results/csv_writer.h"

#include "engine/MrdConst.h"
#include "files/cp1250.h"
#include "files/delphi_date.h"
#include "files/fresh_memory.h"
#include "ui/results/results_columns.h"
#include "ui/common/utf8_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <optional>
#include <type_traits>
#include <utility>

namespace mirelda {

namespace {

bool isTrimmed(QChar c)
{
    // Below 0x80 the control characters are known without a table.
    if (c.unicode() < 0x80)
        return c.unicode() <= 0x20 || c.unicode() == 0x7f;
    return c.category() == QChar::Other_Control;
}

bool needsQuotes(QChar c)
{
    return c == QLatin1Char(';') || c == QLatin1Char('"') || c == QLatin1Char('\r') || c == QLatin1Char('\n');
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
    explicit CsvBuffer(qsizetype expected)
    {
        bytes_.resize(expected);
        askForPagesAtOnce(bytes_.data(), static_cast<std::size_t>(bytes_.size()));
    }
    // A buffer of one piece's size, handed to sink whenever the next line
    // might not fit: it stays in the cache, and no fresh memory of the
    // whole file's size is ever asked for.
    CsvBuffer(qsizetype piece, const ByteSink& sink) : sink_(&sink) { bytes_.resize(piece); }

    // Where the next bytes go, with room for at least n of them.
    char* room(qsizetype n)
    {
        if (bytes_.size() - used_ >= n)
            return bytes_.data() + used_;
        if (sink_ && n <= bytes_.size()) {
            handOver();
            return bytes_.data();
        }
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
    // The bytes written so far go to the sink; after a sink that refused
    // them, nothing more is handed on.
    void handOver()
    {
        if (!refused_ && used_ > 0)
            refused_ = !(*sink_)(QByteArrayView(bytes_.constData(), used_));
        used_ = 0;
    }
    bool refused() const { return refused_; }

private:
    QByteArray bytes_;
    qsizetype used_ = 0;
    const ByteSink* sink_ = nullptr;
    bool refused_ = false;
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
    std::array<QByteArray, GameTypes.size()> types;
    std::array<QByteArray, LevelNames.size()> levels;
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
    for (std::size_t t = 0; t < tables.types.size(); ++t)
        tables.types[t] = encodedName(typeNameText(static_cast<int>(t)), classes);
    for (std::size_t l = 0; l < tables.levels.size(); ++l)
        tables.levels[l] = encodedName(levelNameText(static_cast<int>(l)), classes);
    return tables;
}

template <std::size_t N>
void putName(char*& p, const std::array<QByteArray, N>& table, int index)
{
    if (index >= 0 && index < static_cast<int>(N))
        putBytes(p, table[static_cast<std::size_t>(index)]);
}

template <std::size_t N>
qsizetype longest(const std::array<QByteArray, N>& table)
{
    qsizetype size = 0;
    for (const QByteArray& bytes : table)
        size = std::max(size, bytes.size());
    return size;
}

void prefetch(const void* address)
{
#if defined(__GNUC__)
    __builtin_prefetch(address);
#else
    (void)address;
#endif
}

constexpr QByteArrayView kLineEnd("\r\n");

// Neighbouring columns of a line that are written alike: either each value
// from its record, or, for values that follow from the game's settings,
// bytes made once for those settings and copied for every game played
// with them. The runs are laid out from the columns when the program is
// built, so that every value is written by its own kind's code, inline.
struct Run {
    std::size_t first = 0;
    std::size_t end = 0;
    bool fromSettings = false;
    std::size_t settingsRun = 0; // which of the settings runs it is
};

constexpr std::size_t kRunCount = [] {
    std::size_t runs = 1;
    for (std::size_t c = 1; c < kResultsColumns.size(); ++c)
        runs += kResultsColumns[c].fromSettings != kResultsColumns[c - 1].fromSettings ? 1 : 0;
    return runs;
}();

constexpr std::array<Run, kRunCount> kRuns = [] {
    std::array<Run, kRunCount> runs{};
    std::size_t r = 0;
    std::size_t settingsRuns = 0;
    for (std::size_t c = 0; c < kResultsColumns.size(); ++c) {
        const bool fromSettings = kResultsColumns[c].fromSettings;
        if (c == 0 || fromSettings != runs[r].fromSettings) {
            r += c == 0 ? 0 : 1;
            runs[r] = {c, c, fromSettings, settingsRuns};
            settingsRuns += fromSettings ? 1 : 0;
        }
        runs[r].end = c + 1;
    }
    return runs;
}();

constexpr std::size_t kSettingsRunCount = static_cast<std::size_t>(
    std::count_if(kRuns.begin(), kRuns.end(), [](const Run& run) { return run.fromSettings; }));

template <std::size_t>
inline constexpr bool kWithoutCode = false;

template <std::size_t R, typename F>
void forEachColumnOf(F&& f)
{
    [&]<std::size_t... I>(std::index_sequence<I...>)
    {
        (f(std::integral_constant<std::size_t, kRuns[R].first + I>{}), ...);
    }
    (std::make_index_sequence<kRuns[R].end - kRuns[R].first>{});
}

template <typename F>
void forEachRun(F&& f)
{
    [&]<std::size_t... R>(std::index_sequence<R...>)
    {
        (f(std::integral_constant<std::size_t, R>{}), ...);
    }
    (std::make_index_sequence<kRunCount>{});
}

// Every value written by its column's kind.
class ValueWriter {
public:
    explicit ValueWriter(const QLocale& locale)
        : classes_(byteClasses()), names_(encodedNames(classes_)),
          timeSeparator_(toCp1250(QString(localeTimeSeparator(locale))))
    {
        for (std::size_t r = 0; r < kRunCount; ++r) {
            qsizetype size = kLineEnd.size();
            for (std::size_t c = kRuns[r].first; c < kRuns[r].end; ++c)
                size += 1 + bound(kResultsColumns[c]);
            bounds_[r] = size;
        }
    }

    // The most bytes run R of a line takes.
    qsizetype runBound(std::size_t r) const { return bounds_[r]; }

    // The values of run R, each after its ';', and after the last column
    // the line's end.
    template <std::size_t R>
    void putRun(char*& p, const ResultRecord& r) const
    {
        forEachColumnOf<R>([&](auto c) { put<c>(p, r); });
    }

private:
    template <std::size_t C>
    void put(char*& p, const ResultRecord& r) const
    {
        constexpr ResultsColumn column = kResultsColumns[C];
        if constexpr (C > 0)
            *p++ = ';';
        if constexpr (column.kind == ColumnKind::StoredText)
            putStored(p, column.bytes(r), classes_);
        else if constexpr (column.kind == ColumnKind::Date)
            putDate(p, r.Datum, timeSeparator_);
        else if constexpr (column.kind == ColumnKind::GroupedNumber || column.kind == ColumnKind::Number)
            putNumber(p, column.number(r));
        else if constexpr (column.kind == ColumnKind::TypeName)
            putName(p, names_.types, column.number(r));
        else if constexpr (column.kind == ColumnKind::LevelName)
            putName(p, names_.levels, column.number(r));
        else if constexpr (column.kind == ColumnKind::Board)
            putBoard(p, r.Header.Sor, r.Header.Oszlop, classes_);
        else if constexpr (column.kind == ColumnKind::Flag)
            putBytes(p, column.number(r) != 0 ? QByteArrayView("Igen") : QByteArrayView("Nem"));
        else
            static_assert(kWithoutCode<C>, "a kind of column the CSV does not write");
        if constexpr (C + 1 == kResultsColumns.size())
            putBytes(p, kLineEnd);
    }

    // The most bytes put() writes for the column, its ';' aside.
    qsizetype bound(const ResultsColumn& column) const
    {
        switch (column.kind) {
        case ColumnKind::StoredText:
            return encodedBound(255); // a short string's length byte
        case ColumnKind::Date:
            return 17 + 2 * timeSeparator_.size();
        case ColumnKind::TypeName:
            return longest(names_.types);
        case ColumnKind::LevelName:
            return longest(names_.levels);
        case ColumnKind::Board:
            return encodedBound(23); // two numbers of 11 characters and the slash
        default:
            return 11;
        }
    }

    ByteClasses classes_;
    NameTables names_;
    QByteArray timeSeparator_;
    std::array<qsizetype, kRunCount> bounds_{};
};

// The bytes of a line's runs of settings values. Games are played with a
// few settings again and again, so the bytes of recent ones are kept in a
// small table by the settings' values.
class SettingsBytes {
public:
    explicit SettingsBytes(const ValueWriter& values) : values_(values) {}

    // The settings runs of one line; the n-th of them is run(n).
    class Made {
    public:
        QByteArrayView run(std::size_t n) const
        {
            const qsizetype begin = n == 0 ? 0 : ends_[n - 1];
            return QByteArrayView(bytes_.constData() + begin, ends_[n] - begin);
        }

    private:
        friend class SettingsBytes;
        QByteArray bytes_;
        std::array<qsizetype, kSettingsRunCount> ends_{};
    };

    // The record's settings runs, made when the table does not hold them.
    const Made& of(const ResultRecord& r)
    {
        const Key key = keyOf(r);
        Slot& slot = slots_[slotOf(key)];
        if (!slot.used || slot.key != key) {
            slot.key = key;
            slot.used = true;
            make(slot.made, r);
        }
        return slot.made;
    }

private:
    // Everything a settings value may follow from: the header's settings
    // and the game's scoring flag.
    using Key = std::array<std::int32_t, 20>;
    struct Slot {
        Key key{};
        bool used = false;
        Made made;
    };

    static Key keyOf(const ResultRecord& r)
    {
        const HeaderSettings& h = r.Header;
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
    void make(Made& made, const ResultRecord& r) const
    {
        qsizetype bound = 0;
        for (std::size_t run = 0; run < kRunCount; ++run)
            bound += kRuns[run].fromSettings ? values_.runBound(run) : 0;
        made.bytes_.resize(bound);
        char* p = made.bytes_.data();
        forEachRun([&](auto run) {
            if constexpr (kRuns[run].fromSettings) {
                values_.putRun<run>(p, r);
                made.ends_[kRuns[run].settingsRun] = p - made.bytes_.constData();
            }
        });
        made.bytes_.resize(p - made.bytes_.constData());
    }

    static constexpr std::size_t kSlots = 256; // the top 8 bits of a hash
    const ValueWriter& values_;
    std::array<Slot, kSlots> slots_;
};

// One record's values and the line's end.
void putLine(CsvBuffer& out, const ResultRecord& r, const ValueWriter& values, SettingsBytes& settings)
{
    const SettingsBytes::Made& made = settings.of(r);
    forEachRun([&](auto run) {
        if constexpr (kRuns[run].fromSettings) {
            const QByteArrayView bytes = made.run(kRuns[run].settingsRun);
            char* p = out.room(bytes.size());
            putBytes(p, bytes);
            out.written(p);
        } else {
            char* p = out.room(values.runBound(run));
            values.putRun<run>(p, r);
            out.written(p);
        }
    });
}

} // namespace

QString csvHeaderText()
{
    QString header;
    for (const ResultsColumn& column : kResultsColumns) {
        if (!header.isEmpty())
            header += QLatin1Char(';');
        header += utf8Text(column.csv);
    }
    return header;
}

namespace {

// The header line, then each line of rows in order, into out.
void putFile(CsvBuffer& out, const QVector<ResultRecord>& rows, std::span<const int> order, const QLocale& locale)
{
    const ValueWriter values(locale);
    SettingsBytes settings(values);

    const QByteArray header = toCp1250(csvHeaderText()) + "\r\n";
    char* p = out.room(header.size());
    putBytes(p, header);
    out.written(p);
    // The list's order leaps about the records: each one is asked for from
    // memory a few lines ahead, so that it is there when its line is made.
    constexpr std::size_t kAhead = 16;
    const auto valid = [&rows](int row) { return row >= 0 && row < rows.size(); };
    for (std::size_t i = 0; i < order.size() && !out.refused(); ++i) {
        if (i + kAhead < order.size() && valid(order[i + kAhead])) {
            const auto* ahead = reinterpret_cast<const char*>(&rows[order[i + kAhead]]);
            for (std::size_t at = 0; at < sizeof(ResultRecord); at += 64)
                prefetch(ahead + at);
            prefetch(ahead + sizeof(ResultRecord) - 1);
        }
        if (valid(order[i]))
            putLine(out, rows[order[i]], values, settings);
    }
}

} // namespace

QByteArray csvBytes(const QVector<ResultRecord>& rows, std::span<const int> order, const QLocale& locale)
{
    // A line takes some 130 bytes; the buffer grows if one is longer.
    CsvBuffer out(static_cast<qsizetype>(order.size()) * 160 + 1024);
    putFile(out, rows, order, locale);
    return out.take();
}

void writeCsv(const QVector<ResultRecord>& rows, std::span<const int> order, const QLocale& locale,
              const ByteSink& sink)
{
    // Small enough to stay in the cache between one write and the next,
    // large enough that a million lines take a few hundred writes.
    constexpr qsizetype kPiece = 256 * 1024;
    CsvBuffer out(kPiece, sink);
    putFile(out, rows, order, locale);
    out.handOver();
}

} // namespace mirelda
