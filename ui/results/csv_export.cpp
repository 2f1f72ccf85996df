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

namespace mirelda {

namespace {

bool isTrimmed(QChar c)
{
    return c.unicode() <= 0x20 || c.category() == QChar::Other_Control;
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

// Collects the file's bytes in a small buffer and hands them on a block at
// a time: one append per block instead of one per byte.
class ByteSink {
public:
    explicit ByteSink(QByteArray& out) : out_(out) {}
    ByteSink(const ByteSink&) = delete;
    ByteSink& operator=(const ByteSink&) = delete;
    ~ByteSink() { flush(); }

    void put(char c)
    {
        if (used_ == buffer_.size())
            flush();
        buffer_[used_++] = c;
    }
    void put(QByteArrayView bytes)
    {
        for (const char c : bytes)
            put(c);
    }
    void flush()
    {
        out_.append(buffer_.data(), static_cast<qsizetype>(used_));
        used_ = 0;
    }

private:
    QByteArray& out_;
    std::array<char, 4096> buffer_{};
    std::size_t used_ = 0;
};

// The file is built as Windows-1250 bytes straight away: nearly every value
// is plain ASCII, which needs neither a conversion nor a text of its own.
void appendBytes(ByteSink& out, QStringView value)
{
    const bool plain = std::all_of(value.begin(), value.end(),
                                   [](QChar c) { return c.unicode() < 0x80 && !needsQuotes(c); });
    if (plain) {
        for (const QChar c : value)
            out.put(static_cast<char>(c.unicode()));
        return;
    }
    QString quoted;
    appendValue(quoted, value);
    out.put(toCp1250(quoted));
}

void appendText(ByteSink& out, QStringView value)
{
    out.put(';');
    appendBytes(out, trimmedView(value));
}

void appendNumber(ByteSink& out, std::int32_t value)
{
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.put(';');
    out.put(QByteArrayView(digits, end - digits));
}

void appendTwo(ByteSink& out, int value)
{
    out.put(static_cast<char>('0' + value / 10 % 10));
    out.put(static_cast<char>('0' + value % 10));
}

// The date as "yyyy.mm.dd-hh:mm:ss", sep standing for each colon.
void appendDate(ByteSink& out, double datum, const QByteArray& sep)
{
    const std::optional<DateParts> when = delphiDateParts(datum);
    if (!when)
        return;
    int year = 0;
    int month = 0;
    int day = 0;
    when->date.getDate(&year, &month, &day);
    appendTwo(out, year / 100);
    appendTwo(out, year % 100);
    out.put('.');
    appendTwo(out, month);
    out.put('.');
    appendTwo(out, day);
    out.put('-');
    appendTwo(out, when->time.hour());
    out.put(sep);
    appendTwo(out, when->time.minute());
    out.put(sep);
    appendTwo(out, when->time.second());
}

// SorOszlop trimmed: " 7/ 7" is written 7/ 7, the blank inside staying.
void appendBoard(ByteSink& out, int sor, int oszlop)
{
    if (sor < 0 || sor > 99 || oszlop < 0 || oszlop > 99) {
        appendText(out, sorOszlopText(sor, oszlop));
        return;
    }
    out.put(';');
    if (sor >= 10)
        out.put(static_cast<char>('0' + sor / 10));
    out.put(static_cast<char>('0' + sor % 10));
    out.put('/');
    out.put(oszlop >= 10 ? static_cast<char>('0' + oszlop / 10) : ' ');
    out.put(static_cast<char>('0' + oszlop % 10));
}

// The trimmed, encoded type and level names, made once per export.
struct NameTables {
    std::array<QByteArray, 7> types;
    std::array<QByteArray, 6> levels;
};

NameTables encodedNames()
{
    NameTables tables;
    for (int t = 0; t < 7; ++t) {
        ByteSink sink(tables.types[static_cast<std::size_t>(t)]);
        appendBytes(sink, trimmedView(typeNameText(t)));
    }
    for (int l = 0; l < 6; ++l) {
        ByteSink sink(tables.levels[static_cast<std::size_t>(l)]);
        appendBytes(sink, trimmedView(levelNameText(l)));
    }
    return tables;
}

template <std::size_t N>
void appendName(ByteSink& out, const std::array<QByteArray, N>& table, int index)
{
    out.put(';');
    if (index >= 0 && index < static_cast<int>(N))
        out.put(table[static_cast<std::size_t>(index)]);
}

// One record's 23 values, written straight into the file's bytes.
void appendLine(ByteSink& out, const ResultRecord& r, const QByteArray& timeSeparator, const NameTables& names)
{
    const GameHeader& h = r.Header;
    appendBytes(out, trimmedView(r.Nev));
    out.put(';');
    appendDate(out, r.Datum, timeSeparator);
    appendNumber(out, r.Pont);
    appendText(out, r.Ido);
    appendName(out, names.types, h.Tipus);
    appendName(out, names.levels, h.Szint);
    appendBoard(out, h.Sor, h.Oszlop);
    appendNumber(out, h.Szamjegy);
    appendNumber(out, h.Talon);
    appendNumber(out, h.IdoEgyseg);
    for (const std::int32_t p : h.PontEl)
        appendNumber(out, p);
    appendNumber(out, h.PontIdo);
    appendNumber(out, h.PontKirak);
    appendNumber(out, h.PontNemKell);
    appendNumber(out, h.SugoHiba);
    out.put(r.AlapPontok ? ";Igen" : ";Nem");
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
    const NameTables names = encodedNames();
    QByteArray out;
    out.reserve(static_cast<qsizetype>(order.size()) * 160 + 256);
    {
        ByteSink sink(out);
        sink.put(toCp1250(csvHeaderText()));
        sink.put("\r\n");
        for (const int row : order) {
            if (row < 0 || row >= rows.size())
                continue;
            appendLine(sink, rows[row], timeSeparator, names);
            sink.put("\r\n");
        }
    }
    return out;
}

FileResult writeCsvFile(const QString& path, const QByteArray& bytes)
{
    // The shared atomic write: an existing file stays whole unless every
    // byte reached its replacement, and a short write is never taken for
    // success.
    return writeFileAtomically(QDir::toNativeSeparators(path), bytes, QStringLiteral("A lista mentése nem sikerült."));
}

QString askCsvFileName(QWidget* parent, const QString& programFolder)
{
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
    setup.programFolder = programFolder;
    setup.helpContext = kHelpResults;
    return runFileDialog(parent, setup);
}

bool exportResultsCsv(QWidget* parent, const QString& programFolder, const ResultsModel& model,
                      int sortColumn, Qt::SortOrder order)
{
    const QString path = askCsvFileName(parent, programFolder);
    if (path.isEmpty())
        return false;
    if (QFileInfo::exists(path)
        && !showMessage(parent, MessageKind::Warning, QStringLiteral("A fájl létezik! Felülírható?"),
                        MessageButtons::YesNo))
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
