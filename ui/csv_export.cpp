// CSV export of the results: values, lines and the file, kept apart from the dialog that asks for it.
#include "csv_export.h"

#include "cp1250.h"
#include "message_box.h"
#include "results_model.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace mirelda {

namespace {

// The first test covers U+0000 to U+0020, so tabs, line breaks and the plain space; the category
// adds the controls from U+007F to U+009F. Other Unicode blanks, such as the no-break space
// U+00A0, are kept.
bool isTrimmed(QChar c)
{
    return c.unicode() <= 0x20 || c.category() == QChar::Other_Control;
}

// Returns a view into the caller's characters, not a copy, so it must not outlive them. If every
// character is trimmed, begin meets end and the view is empty.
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

// The separator is the semicolon, so a comma needs no quotes.
bool needsQuotes(QChar c)
{
    return c == QLatin1Char(';') || c == QLatin1Char('"') || c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

// Appends value as csvValue writes it.
void appendValue(QString& out, QStringView value)
{
    // An empty value passes this test too and adds nothing, not a pair of quotes.
    if (std::none_of(value.begin(), value.end(), needsQuotes)) {
        out += value;
        return;
    }
    out += QLatin1Char('"');
    for (const QChar c : value) {
        // A quote inside the value is doubled: a"b is written as "a""b".
        if (c == QLatin1Char('"'))
            out += QLatin1Char('"');
        out += c;
    }
    out += QLatin1Char('"');
}

// Writes the separator before the value, as appendNumber does, so neither can start a line.
// Trimming comes before the quotes test: a line break at the end of the text is dropped and forces
// no quotes.
void appendText(QString& out, QStringView value)
{
    out += QLatin1Char(';');
    appendValue(out, trimmedView(value));
}

void appendNumber(QString& out, std::int32_t value)
{
    out += QLatin1Char(';');
    // Widened to 64 bits because the lowest 32-bit value, -2147483648, has no positive counterpart
    // in 32 bits.
    auto magnitude = static_cast<std::int64_t>(value);
    if (magnitude < 0) {
        out += QLatin1Char('-');
        magnitude = -magnitude;
    }
    char digits[12];
    int count = 0;
    // Digits come out lowest first and are then read backwards: 305 is stored as 5, 0, 3. Testing
    // after the step makes zero give one digit.
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude > 0);
    while (count > 0)
        out += QLatin1Char(digits[--count]);
}

// Writes no separator of its own. With a colon as sep the result looks like 2024.03.07-09:05:02; a
// datum without date parts adds nothing, which leaves the field empty but keeps its column.
void appendDate(QString& out, double datum, QChar sep)
{
    const std::optional<DateParts> when = delphiDateParts(datum);
    if (!when)
        return;
    const QChar zero = QLatin1Char('0');
    appendPadded(out, when->date.year(), 4, zero);
    out += QLatin1Char('.');
    appendPadded(out, when->date.month(), 2, zero);
    out += QLatin1Char('.');
    appendPadded(out, when->date.day(), 2, zero);
    out += QLatin1Char('-');
    appendPadded(out, when->time.hour(), 2, zero);
    out += sep;
    appendPadded(out, when->time.minute(), 2, zero);
    out += sep;
    appendPadded(out, when->time.second(), 2, zero);
}

// One record's 23 values, written straight into the file's text.
void appendLine(QString& out, const ResultRecord& r, QChar timeSeparator)
{
    // The order of the calls below is the column order and must match csvHeaderText; the PontEl
    // loop fills P1 to P8.
    const GameHeader& h = r.Header;
    appendValue(out, trimmedView(r.Nev));
    out += QLatin1Char(';');
    appendDate(out, r.Datum, timeSeparator);
    appendNumber(out, r.Pont);
    appendText(out, r.Ido);
    appendText(out, typeNameText(h.Tipus));
    appendText(out, levelNameText(h.Szint));
    appendText(out, sorOszlopText(h.Sor, h.Oszlop));
    appendNumber(out, h.Szamjegy);
    appendNumber(out, h.Talon);
    appendNumber(out, h.IdoEgyseg);
    for (const std::int32_t p : h.PontEl)
        appendNumber(out, p);
    appendNumber(out, h.PontIdo);
    appendNumber(out, h.PontKirak);
    appendNumber(out, h.PontNemKell);
    appendNumber(out, h.SugoHiba);
    out += QLatin1Char(';');
    out += r.AlapPontok ? QLatin1String("Igen") : QLatin1String("Nem");
}

} // namespace

// Hands back the same string when nothing was trimmed, which shares its data instead of copying.
QString csvTrim(const QString& text)
{
    const QStringView trimmed = trimmedView(text);
    return trimmed.size() == text.size() ? text : trimmed.toString();
}

// Does not trim; spaces around the value stay.
QString csvValue(const QString& value)
{
    if (std::none_of(value.cbegin(), value.cend(), needsQuotes))
        return value;
    QString quoted;
    appendValue(quoted, value);
    return quoted;
}

QString csvDateText(double datum, const QLocale& locale)
{
    QString text;
    appendDate(text, datum, localeTimeSeparator(locale));
    return text;
}

QString csvHeaderText()
{
    return QStringLiteral("Név;Dátum;Pontszám;Idő;Játéktípus;Szint;Sorok_Oszlopok;Számrendszer;Talon;"
                          "Időegység;P1;P2;P3;P4;P5;P6;P7;P8;Időhiba;Eltüntetés_nélkül;Kihagyás;"
                          "Súgóhasználat;AlapPontok");
}

// The line comes without its line end, which csvBytes adds.
QString csvLineText(const ResultRecord& record, const QLocale& locale)
{
    QString line;
    appendLine(line, record, localeTimeSeparator(locale));
    return line;
}

// Writes the rows in the sequence given by order, whose entries are indexes into rows. An index
// outside rows is skipped, a repeated one is written again, and an empty order leaves just the
// header line.
QByteArray csvBytes(const QVector<ResultRecord>& rows, std::span<const int> order, const QLocale& locale)
{
    const QLatin1String lineEnd("\r\n");
    const QChar timeSeparator = localeTimeSeparator(locale);
    QString text;
    // Only an estimate to save reallocations: 100 rows reserve 13056 characters, and longer text
    // still grows.
    text.reserve(static_cast<qsizetype>(order.size()) * 128 + 256);
    text += csvHeaderText();
    text += lineEnd;
    for (const int row : order) {
        if (row < 0 || row >= rows.size())
            continue;
        appendLine(text, rows[row], timeSeparator);
        text += lineEnd;
    }
    return toCp1250(text);
}

FileResult writeCsvFile(const QString& path, const QByteArray& bytes)
{
    const QString what = QStringLiteral("A lista mentése nem sikerült.");
    // QSaveFile writes to a temporary file and replaces the target on commit, so a failure before
    // that leaves an existing file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return FileResult::failure(fileErrorText(what, QDir::toNativeSeparators(path), file.errorString()));
    if (file.write(bytes) != bytes.size()) {
        // Taken before cancelWriting, so the message gives the reason of the failed write.
        const QString reason = file.errorString();
        file.cancelWriting();
        return FileResult::failure(fileErrorText(what, QDir::toNativeSeparators(path), reason));
    }
    if (!file.commit())
        return FileResult::failure(fileErrorText(what, QDir::toNativeSeparators(path), file.errorString()));
    return FileResult::success();
}

QString askCsvFileName(QWidget* parent, const QString& programFolder)
{
    QFileDialog dlgSave(parent, QStringLiteral("Mirelda lista mentése"));
    dlgSave.setObjectName(QStringLiteral("dlgSave"));
    dlgSave.setAcceptMode(QFileDialog::AcceptSave);
    dlgSave.setFileMode(QFileDialog::AnyFile);
    dlgSave.setNameFilter(QStringLiteral("CSV fájlok (*.csv)"));
    dlgSave.setDefaultSuffix(QStringLiteral("CSV"));
    // The overwrite question is our own, asked after the dialog.
    dlgSave.setOption(QFileDialog::DontConfirmOverwrite);
    dlgSave.setDirectory(programFolder);
    // The two parts are joined as they are, with no slash put between them.
    dlgSave.selectFile(programFolder + QLatin1String(kCsvFileName));
    if (dlgSave.exec() != QDialog::Accepted)
        return {};
    return dlgSave.selectedFiles().value(0);
}

// False means cancelled, overwriting declined or writing failed; only the last shows an error
// message.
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
    // The indexes are valid only for the records as they stand now, so the model must not change
    // before csvBytes has used them. A model that is not open still gives a file, with the header
    // alone.
    const std::vector<int> rows = model.isOpen() ? model.sortedRows(sortColumn, order) : std::vector<int>{};
    const FileResult written = writeCsvFile(path, csvBytes(model.records(), rows, QLocale()));
    if (!written) {
        showMessage(parent, MessageKind::Error, written.message, MessageButtons::Ok);
        return false;
    }
    return true;
}

} // namespace mirelda
