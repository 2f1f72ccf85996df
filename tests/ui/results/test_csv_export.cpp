// SPDX-License-Identifier: GPL-3.0-or-later
// The CSV export: exact bytes of the lines, and the "Mentés" command driven through its dialogs.
#include "ui/results/csv_export.h"
#include "tests/support/csv_text.h"
#include "tests/support/form_controls.h"
#include "ui/dialogs/number_field.h"
#include "files/cp1250.h"
#include "ui/results/fResults.h"
#include "tests/support/failing_disk.h"
#include "tests/support/results_fixture.h"
#include "ui/results/results_grid.h"
#include "ui/results/results_model.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTextBrowser>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <csignal>
#include <memory>
#include <optional>
#include <vector>

#include <sys/resource.h>

using mirelda::test::child;

using namespace mirelda;
using namespace mirelda::test;

namespace {

// The header line in Windows-1250, byte for byte.
const QByteArray kHeaderBytes = "N\xE9v;D\xE1tum;Pontsz\xE1m;Id\xF5;J\xE1t\xE9kt\xEDpus;Szint;Sorok_Oszlopok;"
                                "Sz\xE1mrendszer;Talon;Id\xF5"
                                "egys\xE9g;P1;P2;P3;P4;P5;P6;P7;P8;Id\xF5hiba;Elt\xFCntet\xE9s_n\xE9lk\xFCl;"
                                "Kihagy\xE1s;S\xFAg\xF3haszn\xE1lat;AlapPontok\r\n";

// The export of a results file's bytes, its records in the file's order.
QByteArray exportOfBytes(const QByteArray& bytes)
{
    // Sized from the decoded rows rather than from the input, because decodeResults leaves out
    // records it cannot use; awkwardFileByteForByte feeds it such a record.
    const QVector<ResultRecord> rows = decodeResults(bytes);
    std::vector<int> order(static_cast<std::size_t>(rows.size()));
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i);
    // QLocale() is the default locale, which initTestCase sets to Hungarian. The colons in the
    // expected times of day depend on it.
    return csvBytes(rows, order, QLocale());
}

// Encodes the records as they would lie in a results file and decodes them again, so reading the
// file is tested together with writing the CSV. An empty list gives empty bytes and so an export
// of the header alone.
QByteArray exportOf(const QList<HandRecord>& hand)
{
    QByteArray bytes;
    for (const HandRecord& r : hand)
        bytes += recordBytes(r);
    return exportOfBytes(bytes);
}

// A record with its date overwritten by the double date.
QByteArray withDate(QByteArray record, double date)
{
    // Overwrites bytes 32 to 39, where the record keeps its date, so the record must be at least
    // 40 bytes long. It arrives by value and data() detaches it, so the caller's bytes stay as
    // they were. This way in values can be set that no QDateTime gives, such as NaN or 1e9.
    std::memcpy(record.data() + 32, &date, sizeof date);
    return record;
}

// The data lines of an export, without the header and the line ends.
QList<QByteArray> dataLines(const QByteArray& file)
{
    // Splits at every LF, also one inside a quoted value, so it suits only exports whose names and
    // times hold no line break. The last line ends in CR LF, which leaves an empty piece at the
    // end: "H\r\nA\r\n" gives "H\r", "A\r" and "", and in the end just "A".
    QList<QByteArray> lines = file.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QByteArray& line : lines)
        line.chop(1); // the CR
    // The header is taken off without a check, so the file must hold at least that line.
    lines.removeFirst();
    return lines;
}

// Records of many players, levels and scores, numbered in turn.
QVector<ResultRecord> numberedRows(int records)
{
    // The records go through the file format as well. Names repeat after 977 records and levels
    // after 6, while the score climbs by 37 from -5000, so each score is its own: record 3 is
    // number 3 at level 3 with -4889 points.
    QByteArray bytes;
    for (int i = 0; i < records; ++i)
        bytes += recordBytes(HandRecord()
                                 .name(QByteArray("J\xE1t\xE9kos ") + QByteArray::number(i % 977))
                                 .level(i % 6)
                                 .score(i * 37 - 5000));
    return decodeResults(bytes);
}

// Gives empty bytes both for a file that cannot be opened and for an empty one, so the tests
// compare the result with contents that are not empty.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// The export's file in dir, standing there already with older contents.
QString csvWithOldContents(const QTemporaryDir& dir)
{
    // A file that cannot be opened is not reported here, which is why the callers read the old
    // contents back before they go on. The QFile closes as the function returns, so the bytes are
    // on the disk by then.
    const QString target = dir.filePath(QString::fromLatin1(kCsvFileName));
    QFile old(target);
    if (old.open(QIODevice::WriteOnly))
        old.write("old contents");
    return target;
}

// A temporary folder, the game flow working in it and the results window on top. The order of the
// members matters: folder is made from dir and flow from folder, and they go in reverse, so the
// window is destroyed before the flow it was given and the folder is deleted last.
struct Bed {
    QTemporaryDir dir;
    // The slash at the end lets the tests append bare file names.
    QString folder = dir.path() + QLatin1Char('/');
    FlowBed flow{folder};
    std::unique_ptr<TfrmResults> win;

    // The level of the running game decides which level the results window starts on: Bed(4) finds
    // button 4 of the level group checked, and Bed(2) lists the default HandRecord.
    explicit Bed(int liveLevel) { flow.flow.header().Szint = liveLevel; }
    // Called after the results file has been written; with no file there the window opens all the
    // same, its model not open. The events are processed so that showing and resizing have taken
    // effect before a test selects rows or clicks.
    TfrmResults& open()
    {
        win = std::make_unique<TfrmResults>(flow.flow);
        win->show();
        win->resize(1400, 600);
        QCoreApplication::processEvents();
        return *win;
    }
};

// Answers the save dialog: checks how it was set up, then enters typed (or
// keeps the proposed name) and accepts; an empty typed with cancel rejects.
struct DialogAnswer {
    // typed and cancel are set by the test beforehand; the fields after them are filled in when
    // the dialog appears and are read once the click has returned.
    QString typed;
    bool cancel = false;
    bool seen = false;
    QString title;
    QString directory;
    QString proposed;
    QStringList filters;
    QString suffix;
    // This and savesFiles start as the opposite of what the window should set, so a dialog that
    // was not looked at cannot pass the checks.
    bool confirmsOverwrite = true;
    bool savesFiles = false;
};

// Has to be called before the click on btSave, because the dialog runs inside that click and
// nothing after it is reached until the dialog closes. The answer is held by reference and must
// live until then.
void answerSaveDialog(DialogAnswer& answer)
{
    whenModal<QFileDialog>([&answer](QFileDialog* dialog) {
        answer.seen = true;
        answer.title = dialog->windowTitle();
        answer.directory = dialog->directory().absolutePath();
        // value(0) gives an empty string when nothing is selected, where an index would go out of
        // range.
        answer.proposed = dialog->selectedFiles().value(0);
        answer.filters = dialog->nameFilters();
        answer.suffix = dialog->defaultSuffix();
        answer.confirmsOverwrite = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
        answer.savesFiles = dialog->acceptMode() == QFileDialog::AcceptSave;
        if (answer.cancel) {
            static_cast<QDialog*>(dialog)->reject();
            return;
        }
        if (!answer.typed.isEmpty())
            QVERIFY(typeFileName(dialog, answer.typed));
        // QFileDialog declares accept() as protected. Called through QDialog it is reachable, and
        // being virtual it still runs the file dialog's own version, which completes the name with
        // the default suffix.
        static_cast<QDialog*>(dialog)->accept();
    });
}

// Answers the next message box with the button reading text ("" for Enter).
struct BoxAnswer {
    explicit BoxAnswer(QString b = {}) : button(std::move(b)) {}
    QString button;
    bool seen = false;
    QString caption;
    QString text;
};

// Like answerSaveDialog, it must be called before the action that opens the box, and the answer
// must outlive the box.
void answerBox(BoxAnswer& answer)
{
    whenModal<QMessageBox>([&answer](QMessageBox* box) {
        answer.seen = true;
        answer.caption = box->windowTitle();
        answer.text = box->text();
        if (answer.button.isEmpty()) {
            // Return goes to the default button, so this path also shows which button the box
            // offers as its default.
            QTest::keyClick(box, Qt::Key_Return);
            return;
        }
        for (QAbstractButton* b : box->buttons()) {
            // text() includes the mnemonic sign, so a test has to ask for "&Nem" and not "Nem".
            if (b->text() == answer.button) {
                b->click();
                return;
            }
        }
        QFAIL("no such button");
    });
}

} // namespace

// Three kinds of tests. Some compare the bytes that csvBytes makes from records; some open the
// results window on a temporary folder, prepare the answers to its dialogs and click btSave; the
// last ones write large files under a size limit. Qt Test runs the slots in the order declared
// here, and a slot ending in _data supplies the rows of the one it is named after.
class TestCsvExport : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void exampleLineByteForByte();
    void headerLineExact();
    void values_data();
    void values();
    void numbersAndFlagsWrittenPlainly();
    void numbersAtEveryLength_data();
    void numbersAtEveryLength();
    void everyLineHasItsOwnSettings();
    void datesOfEveryEra_data();
    void datesOfEveryEra();
    void dateTakesLocaleTimeSeparator_data();
    void dateTakesLocaleTimeSeparator();
    void recordsDifferingInOneSettingKeepTheirOwnLines_data();
    void recordsDifferingInOneSettingKeepTheirOwnLines();
    void boardSizeTrimmedAtEndsOnly_data();
    void boardSizeTrimmedAtEndsOnly();
    void nameWithSemicolonStaysOneColumn();
    void awkwardFileByteForByte();
    void everyByteOfNameAndTimeAsTheRulesSay();
    void bytesThatTrimOrQuote_data();
    void bytesThatTrimOrQuote();
    void exampleFileThroughTheWindowByteForByte();
    void exportTakesEveryRowInListOrder_data();
    void exportTakesEveryRowInListOrder();
    void overwriteOnlyAfterYes();
    void typedNameGetsSuffix();
    void cancelledDialogWritesNothing();
    void f1InDialogOpensResultsHelp();
    void noResultsFileWritesHeaderOnly();
    void missingFolderRefusedDialogStays();
    void failedWriteKeepsEarlierFile();
    void fileWrittenAsMadeEqualsBytes_data();
    void fileWrittenAsMadeEqualsBytes();
    void exportStopsSoonAfterTheDiskFills();
};

void TestCsvExport::initTestCase()
{
    // Test mode moves the standard paths away from the user's own, so init() does not delete the
    // window layout of a real installation.
    QStandardPaths::setTestModeEnabled(true);
    // Only Qt's own file dialog is made of widgets that the tests can find, type into and send
    // keys to; a native one would leave them nothing to drive.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
}

// Runs before each test and before each data row, so a layout stored by one window does not carry
// over to the next. When there is no such file the call does nothing.
void TestCsvExport::init()
{
    QFile::remove(TfrmResults::layoutStorePath());
}

void TestCsvExport::exampleLineByteForByte()
{
    // A HandRecord that is left alone is the example game. Many tests below rely on its values,
    // such as the date 2004.03.05-14:03:22, the score 640 and P1 = 5.
    const QByteArray file = exportOf({HandRecord()});
    QCOMPARE(file, kHeaderBytes +
                       QByteArray("Bajnok;2004.03.05-14:03:22;640;0:12:34;Keret;Halad\xF3;10/10;10;3;20;5;10;20;40;"
                                  "80;160;320;640;-5;-10;-50;-100;Igen\r\n"));
}

void TestCsvExport::headerLineExact()
{
    QCOMPARE(exportOf({}), kHeaderBytes);
    // 22 separators make 23 columns, the number that the tests splitting a line at its semicolons
    // count on. The indexes run from 0, the name, to 22, AlapPontok.
    QCOMPARE(csvHeaderText().count(QLatin1Char(';')), 22);
}

void TestCsvExport::values_data()
{
    QTest::addColumn<QString>("raw");
    QTest::addColumn<QString>("written");
    QTest::newRow("blanks at both ends") << "  Bajnok  "
                                         << "Bajnok";
    // The literal is split after \x01 because a hex escape takes in every hex digit that follows:
    // written in one piece, the B and a of the name would become part of the number.
    QTest::newRow("control characters at both ends") << "\t\x01"
                                                        "Bajnok\r\n\x1F"
                                                     << "Bajnok";
    QTest::newRow("DEL at the end") << "Bajnok\x7F"
                                    << "Bajnok";
    QTest::newRow("blank inside stays") << " Nagy Béla "
                                        << "Nagy Béla";
    QTest::newRow("control character inside stays") << "Nagy\x01"
                                                       "Béla"
                                                    << "Nagy\x01"
                                                       "Béla";
    QTest::newRow("semicolon: quoted") << "Kiss;Pista"
                                       << "\"Kiss;Pista\"";
    QTest::newRow("quote: quoted and doubled") << "a \"Bajnok\""
                                               << "\"a \"\"Bajnok\"\"\"";
    QTest::newRow("line break inside: quoted") << "Kiss\nPista"
                                               << "\"Kiss\nPista\"";
    QTest::newRow("lone quote mark inside") << "O\"Neil"
                                            << "\"O\"\"Neil\"";
    QTest::newRow("apostrophe stays plain") << "O'Neil"
                                            << "O'Neil";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("only blanks") << "   "
                                 << "";
}

void TestCsvExport::values()
{
    QFETCH(QString, raw);
    QFETCH(QString, written);
    // Trimming has to come before quoting. A line break at an end is then gone before it could
    // call for quotes, and "  a;  " becomes a quoted "a;"; the other way round the quote marks
    // would shield the blanks.
    QCOMPARE(csvValue(csvTrim(raw)), written);
}

void TestCsvExport::numbersAndFlagsWrittenPlainly()
{
    // The results file pads a short time with blanks in front. They must not reach the CSV, so the
    // value expected below is "0:00:00", while "100:00:00" fills its nine places.
    HandRecord negative = HandRecord().score(-35).time("  0:00:00");
    HandRecord big = HandRecord().score(12500).time("100:00:00").ownScoring();
    // A custom 7 x 7 board keeps the blank inside its size.
    big.szint = 0;
    big.sor = 7;
    big.oszlop = 7;
    big.tipus = 2;
    big.when = QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59));
    const QList<QByteArray> lines = dataLines(exportOf({negative, big}));
    QCOMPARE(lines.size(), 2);
    QList<QByteArray> first = lines[0].split(';');
    QList<QByteArray> second = lines[1].split(';');
    // Neither record has a semicolon in a value, so a plain split gives just the 23 columns.
    QCOMPARE(first.size(), 23);
    QCOMPARE(second.size(), 23);
    QCOMPARE(first[2], QByteArray("-35"));
    QCOMPARE(first[3], QByteArray("0:00:00"));
    QCOMPARE(first[22], QByteArray("Igen"));
    QCOMPARE(second[1], QByteArray("1999.12.31-23:59:59"));
    QCOMPARE(second[2], QByteArray("12500"));
    QCOMPARE(second[3], QByteArray("100:00:00"));
    QCOMPARE(second[4], QByteArray("V\xE9letlen - 50%"));
    QCOMPARE(second[5], QByteArray("Egy\xE9ni"));
    QCOMPARE(second[6], QByteArray("7/ 7"));
    QCOMPARE(second[10], QByteArray("7")); // the changed removal point
    QCOMPARE(second[22], QByteArray("Nem"));
}

void TestCsvExport::numbersAtEveryLength_data()
{
    QTest::addColumn<int>("value");
    // Both sides of each step in the number of digits, with either sign, and the two ends of the
    // int range. The lowest int is the special one, since its positive counterpart does not fit in
    // an int.
    for (const int value : {std::numeric_limits<int>::min(), -100000, -1000, -999, -100, -99, -10, -9, -1, 0, 1, 9, 10,
                            99, 100, 999, 1000, 12500, std::numeric_limits<int>::max()})
        QTest::newRow(qPrintable(QString::number(value))) << value;
}

void TestCsvExport::numbersAtEveryLength()
{
    // The same value as the score, as a setting and as a penalty.
    QFETCH(int, value);
    HandRecord r = HandRecord().score(value);
    r.talon = value;
    r.pontEl[2] = value;
    r.sugoHiba = value;
    // value(0) gives an empty line if the export has none. That splits into a single piece, so the
    // size check below fails instead of an index going out of range.
    const QList<QByteArray> values = dataLines(exportOf({r})).value(0).split(';');
    QCOMPARE(values.size(), 23);
    // QByteArray::number knows no locale, so a value written with grouping marks would not match.
    const QByteArray written = QByteArray::number(value);
    QCOMPARE(values[2], written);
    QCOMPARE(values[8], written);
    // P1 to P8 are columns 10 to 17, so pontEl[2] is column 12. Column 21 below is the help
    // penalty.
    QCOMPARE(values[12], written);
    QCOMPARE(values[21], written);
}

void TestCsvExport::everyLineHasItsOwnSettings()
{
    // Far more distinct settings than lines share them, in an order that
    // comes back to earlier ones.
    QList<HandRecord> hand;
    for (int i = 0; i < 1200; ++i) {
        HandRecord r = HandRecord().score(i);
        r.pontEl[0] = (i * 7) % 600;
        r.talon = 1 + i % 5;
        r.alapPontok = i % 3 == 0 ? 1 : 0;
        hand << r;
    }
    const QList<QByteArray> lines = dataLines(exportOf(hand));
    QCOMPARE(lines.size(), hand.size());
    for (int i = 0; i < hand.size(); ++i) {
        const QList<QByteArray> values = lines[i].split(';');
        // The score is the record's own number, so a line that was lost, doubled or moved shows up
        // here before its settings are compared.
        QCOMPARE(values.value(2).toInt(), i);
        QCOMPARE(values.value(8).toInt(), hand[i].talon);
        QCOMPARE(values.value(10).toInt(), hand[i].pontEl[0]);
        QCOMPARE(values.value(22), QByteArray(hand[i].alapPontok != 0 ? "Igen" : "Nem"));
    }
}

void TestCsvExport::datesOfEveryEra_data()
{
    // Days since 1899-12-30; before it the time of day still counts forward.
    const auto days = [](const QDate& date) { return static_cast<double>(QDate(1899, 12, 30).daysTo(date)); };
    QTest::addColumn<double>("datum");
    QTest::addColumn<QByteArray>("written");
    QTest::newRow("day 0") << 0.0 << QByteArray("1899.12.30-00:00:00");
    // Before day 0 the whole part counts back and the fraction forward: -1.5 is day -1,
    // 1899-12-29, plus half a day. Rounding down to -2 would give noon of the 28th.
    QTest::newRow("the day before, noon") << -1.5 << QByteArray("1899.12.29-12:00:00");
    QTest::newRow("first day of year 1") << -693593.0 << QByteArray("0001.01.01-00:00:00");
    // Together with the row above, the first and the last moment that a date with a four-digit
    // year can have.
    QTest::newRow("last second of 9999") << 2958465.0 + 86399.0 / 86400.0 << QByteArray("9999.12.31-23:59:59");
    QTest::newRow("1600 is a leap year") << days(QDate(1600, 2, 29)) << QByteArray("1600.02.29-00:00:00");
    QTest::newRow("1900 is none") << days(QDate(1900, 3, 1)) << QByteArray("1900.03.01-00:00:00");
    QTest::newRow("2000 is one, evening") << days(QDate(2000, 2, 29)) + 0.75 << QByteArray("2000.02.29-18:00:00");
    QTest::newRow("2100 is none") << days(QDate(2100, 3, 1)) << QByteArray("2100.03.01-00:00:00");
    QTest::newRow("New Year's Eve") << days(QDate(2023, 12, 31)) + 0.5 << QByteArray("2023.12.31-12:00:00");
    // 0.9999999999 of a day is about 9 microseconds short of midnight. Rounded to whole seconds it
    // reaches the next day, so the date has to move on too, here to the leap day, instead of the
    // time reading 24:00:00.
    QTest::newRow("rounded to the next day")
        << days(QDate(2024, 2, 28)) + 0.9999999999 << QByteArray("2024.02.29-00:00:00");
    // A date that cannot be written leaves its column empty; the line itself stays.
    QTest::newRow("damaged: not a number") << std::nan("") << QByteArray();
}

void TestCsvExport::datesOfEveryEra()
{
    QFETCH(double, datum);
    QFETCH(QByteArray, written);
    ResultRecord record = decodeResults(recordBytes(HandRecord())).value(0);
    // Set in the decoded record, so csvBytes gets the value directly, whatever decoding does with
    // odd dates.
    record.Datum = datum;
    const std::vector<int> order{0};
    const QList<QByteArray> lines = dataLines(csvBytes({record}, order, QLocale()));
    QCOMPARE(lines.size(), 1);
    QCOMPARE(lines[0].split(';').value(1), written);
}

void TestCsvExport::dateTakesLocaleTimeSeparator_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QByteArray>("written");
    QTest::newRow("Hungarian") << QLocale(QLocale::Hungarian, QLocale::Hungary) << QByteArray("2004.03.05-14:03:22");
    // Only the time of day follows the locale; the points inside the date are the same in each
    // row.
    QTest::newRow("Finnish, a point") << QLocale(QLocale::Finnish, QLocale::Finland)
                                      << QByteArray("2004.03.05-14.03.22");
    QTest::newRow("Danish, a point") << QLocale(QLocale::Danish, QLocale::Denmark) << QByteArray("2004.03.05-14.03.22");
    QTest::newRow("C") << QLocale::c() << QByteArray("2004.03.05-14:03:22");
}

void TestCsvExport::dateTakesLocaleTimeSeparator()
{
    QFETCH(QLocale, locale);
    QFETCH(QByteArray, written);
    const QVector<ResultRecord> rows = decodeResults(recordBytes(HandRecord()));
    const std::vector<int> order{0};
    // The locale is passed in directly, so the default one stays Hungarian for the tests that
    // follow.
    const QList<QByteArray> lines = dataLines(csvBytes(rows, order, locale));
    QCOMPARE(lines.size(), 1);
    QCOMPARE(lines[0].split(';').value(1), written);
}

// Records alike but for one of the settings a line shares with the line
// before it: each keeps its own values, in either order.
void TestCsvExport::recordsDifferingInOneSettingKeepTheirOwnLines_data()
{
    QTest::addColumn<int>("field");
    const char* const names[] = {"Tipus",   "Szint",   "Sor",       "Oszlop",      "Szamjegy", "Talon",     "IdoEgyseg",
                                 "PontEl1", "PontEl2", "PontEl3",   "PontEl4",     "PontEl5",  "PontEl6",   "PontEl7",
                                 "PontEl8", "PontIdo", "PontKirak", "PontNemKell", "SugoHiba", "AlapPontok"};
    // The row carries only an index. The names here and the pointers in the test must stay in the
    // same order: 20 names against 19 pointers, the last name being AlapPontok, which the test
    // sets by itself.
    for (int field = 0; field < static_cast<int>(std::size(names)); ++field)
        QTest::newRow(names[field]) << field;
}

void TestCsvExport::recordsDifferingInOneSettingKeepTheirOwnLines()
{
    QFETCH(int, field);
    const HandRecord a;
    HandRecord b;
    std::int32_t* const settings[] = {&b.tipus,     &b.szint,     &b.sor,         &b.oszlop,    &b.szamjegy,
                                      &b.talon,     &b.idoEgyseg, &b.pontEl[0],   &b.pontEl[1], &b.pontEl[2],
                                      &b.pontEl[3], &b.pontEl[4], &b.pontEl[5],   &b.pontEl[6], &b.pontEl[7],
                                      &b.pontIdo,   &b.pontKirak, &b.pontNemKell, &b.sugoHiba};
    // Index 19 lies past the table and stands for alapPontok, a yes or no that is set to 0 instead
    // of being increased.
    if (field < static_cast<int>(std::size(settings)))
        *settings[field] += field == 5 ? 1 : 3; // the talon stays in its range
    else
        b.alapPontok = 0;
    const QByteArray lineA = dataLines(exportOf({a})).value(0);
    const QByteArray lineB = dataLines(exportOf({b})).value(0);
    // Without this the comparison below would mean nothing: if the changed setting did not show in
    // the line, mixed-up settings could not be noticed.
    QVERIFY(lineA != lineB);
    // The sequence goes from a to b, back to a and to b again. Settings kept over from the line
    // before would show in either direction, as would a wrong return to settings seen earlier.
    QCOMPARE(dataLines(exportOf({a, b, a, b})), (QList<QByteArray>{lineA, lineB, lineA, lineB}));
}

void TestCsvExport::boardSizeTrimmedAtEndsOnly_data()
{
    QTest::addColumn<int>("sor");
    QTest::addColumn<int>("oszlop");
    QTest::addColumn<QByteArray>("written");
    // Each number is padded to two places and then only the ends of the whole are trimmed: 5 and
    // 25 make " 5/25" and lose the blank, 25 and 5 make "25/ 5" and keep it. From 100 on a number
    // takes the room it needs.
    QTest::newRow("5 rows, 25 columns") << 5 << 25 << QByteArray("5/25");
    QTest::newRow("25 rows, 5 columns") << 25 << 5 << QByteArray("25/ 5");
    QTest::newRow("7 x 7") << 7 << 7 << QByteArray("7/ 7");
    QTest::newRow("20 rows, 15 columns") << 20 << 15 << QByteArray("20/15");
    // Sizes a damaged or foreign file may hold, written as the list shows them.
    QTest::newRow("100 rows") << 100 << 10 << QByteArray("100/10");
    QTest::newRow("100 columns") << 9 << 100 << QByteArray("9/100");
    QTest::newRow("99 x 99") << 99 << 99 << QByteArray("99/99");
}

void TestCsvExport::boardSizeTrimmedAtEndsOnly()
{
    QFETCH(int, sor);
    QFETCH(int, oszlop);
    QFETCH(QByteArray, written);
    HandRecord r = HandRecord().level(0);
    r.sor = sor;
    r.oszlop = oszlop;
    const QList<QByteArray> lines = dataLines(exportOf({r}));
    QCOMPARE(lines.size(), 1);
    QCOMPARE(lines[0].split(';').value(6), written);
}

void TestCsvExport::nameWithSemicolonStaysOneColumn()
{
    const QList<QByteArray> lines = dataLines(exportOf({HandRecord().name("Kiss;Pista")}));
    QCOMPARE(lines.size(), 1);
    QVERIFY(lines[0].startsWith("\"Kiss;Pista\";2004.03.05-14:03:22;"));
    // Read as standard CSV, still 23 values.
    QByteArray unquoted = lines[0];
    // The semicolon inside the quotes would count as a separator in a plain split and give 24
    // pieces, so the quoted name is replaced first.
    unquoted.replace("\"Kiss;Pista\"", "X");
    QCOMPARE(unquoted.split(';').size(), 23);
}

void TestCsvExport::awkwardFileByteForByte()
{
    // Accents and blanks at the ends of a name.
    HandRecord accents = HandRecord()
                             .name("  Kov\xE1"
                                   "cs \xD6"
                                   "d\xF6n  ")
                             .score(1234)
                             .time("  0:05:07")
                             .level(1);
    accents.tipus = 1;
    accents.sor = 7;
    accents.oszlop = 7;
    // Quotes and a separator in the name, the lowest score, its own scoring.
    HandRecord quotes = HandRecord()
                            .name("a \"b\";c")
                            .score(std::numeric_limits<std::int32_t>::min())
                            .time(" 10:00:00")
                            .level(5)
                            .ownScoring();
    quotes.tipus = 6;
    // Bytes the code page leaves undefined at the ends (trimmed as control
    // characters) and inside (kept), a no-break space before the last; a
    // time whose length byte claims 12 and which holds a separator, a quote
    // and a line break; a board and settings no setup dialog allows.
    HandRecord undefinedBytes = HandRecord().name("\x81Z\x98s\xA0\x90").time("1;2\"3\r\n45XYZ").level(0);
    undefinedBytes.tipus = 2;
    undefinedBytes.sor = -3;
    undefinedBytes.oszlop = 123;
    // Settings are written as the record holds them, without a range check: the line expected
    // below has -7, 99999 and 0 in these columns.
    undefinedBytes.szamjegy = -7;
    undefinedBytes.talon = 99999;
    undefinedBytes.idoEgyseg = 0;
    // A game type outside the table: the record is left out.
    HandRecord badType = HandRecord().name("Kimarad");
    badType.tipus = 9;
    // A name whose length byte claims 35, an empty time, a date out of range.
    HandRecord longName = HandRecord()
                              .name("ABCDEFGHIJKLMNOPQRSTUVWXYZ\xC1\xC9\xCD\xD3\xDA"
                                    "12345")
                              .time("")
                              .level(0);
    longName.tipus = 3;
    longName.sor = 25;
    longName.oszlop = 5;
    // A name of blanks and control characters only.
    HandRecord blank = HandRecord()
                           .name("\t \x01")
                           .score(0)
                           .time("  0:00:00")
                           .level(3)
                           .at(QDateTime(QDate(2000, 2, 29), QTime(23, 59, 59)));
    // Six records and 100 stray bytes go in, and five lines come out: badType and the stray bytes
    // add none, and they do not disturb the lines around them.
    const QByteArray file = exportOfBytes(
        recordBytes(accents) + recordBytes(quotes) + withDate(recordBytes(undefinedBytes), std::nan("")) +
        recordBytes(badType) + withDate(recordBytes(longName), 1e9) + recordBytes(blank) + QByteArray(100, '\x7F'));
    // What the odd records turn into: the time "1;2..." is cut after nine bytes, which leaves out
    // XYZ, and then quoted; the long name is cut after 30 bytes, 26 letters and four accented
    // ones; the NaN date and the date 1e9 leave their column empty; the blank name gives a line
    // that starts with its separator.
    QCOMPARE(file, kHeaderBytes +
                       QByteArray(
                           "Kov\xE1"
                           "cs \xD6"
                           "d\xF6n;2004.03.05-14:03:22;1234;0:05:07;Szimpla;Kezd\xF5;7/ 7;10;3;20;"
                           "5;10;20;40;80;160;320;640;-5;-10;-50;-100;Igen\r\n"
                           "\"a \"\"b\"\";c\";2004.03.05-14:03:22;-2147483648;10:00:00;V\xE9letlen - 90%;Mester (16);"
                           "10/10;10;3;20;7;10;20;40;80;160;320;640;-5;-10;-50;-100;Nem\r\n"
                           "Z\x98s\xA0;;640;\"1;2\"\"3\r\n45\";V\xE9letlen - 50%;Egy\xE9ni;-3/123;-7;99999;0;"
                           "5;10;20;40;80;160;320;640;-5;-10;-50;-100;Igen\r\n"
                           "ABCDEFGHIJKLMNOPQRSTUVWXYZ\xC1\xC9\xCD\xD3;;640;;V\xE9letlen - 60%;Egy\xE9ni;25/ 5;10;3;20;"
                           "5;10;20;40;80;160;320;640;-5;-10;-50;-100;Igen\r\n"
                           ";2000.02.29-23:59:59;0;0:00:00;Keret;Profi;10/10;10;3;20;"
                           "5;10;20;40;80;160;320;640;-5;-10;-50;-100;Igen\r\n"));
}

void TestCsvExport::everyByteOfNameAndTimeAsTheRulesSay()
{
    // Each byte alone, at both ends and inside the name and the time: the
    // written bytes are those of the trimmed, quoted characters.
    const auto expected = [](const QByteArray& raw) { return toCp1250(csvValue(csvTrim(fromCp1250(raw)))); };
    // Counted in an int, since a char cannot hold 256 and the loop would not end. The expected
    // bytes go through fromCp1250, csvTrim, csvValue and toCp1250, so the export is held to agree
    // with those functions for each byte; which rules they follow is fixed by
    // bytesThatTrimOrQuote.
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        for (const QByteArray& raw : {QByteArray(1, c), QByteArray(1, c) + "x" + c, "x" + QByteArray(1, c) + "y"}) {
            // A quoted line break stays inside its line, so the line is not split.
            const QByteArray line = exportOf({HandRecord().name(raw).time(raw)}).mid(kHeaderBytes.size());
            const QByteArray written = expected(raw);
            // The text after the name and the time belongs to the check. Without it startsWith
            // would accept a value that goes on longer than expected.
            QVERIFY2(line.startsWith(written + ";2004.03.05-14:03:22;640;" + written + ";Keret;"),
                     qPrintable(QStringLiteral("byte %1").arg(b, 2, 16, QLatin1Char('0'))));
        }
    }
}

// The rules themselves, as fixed bytes: what each character that trims or
// quotes makes of a name in the file.
void TestCsvExport::bytesThatTrimOrQuote_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("written");
    QTest::newRow("semicolon inside") << QByteArray("a;b") << QByteArray("\"a;b\"");
    QTest::newRow("semicolon at the start") << QByteArray(";a") << QByteArray("\";a\"");
    QTest::newRow("quote inside, doubled") << QByteArray("a\"b") << QByteArray("\"a\"\"b\"");
    // One quote mark becomes four: it is doubled, and a pair is put around it.
    QTest::newRow("quote alone") << QByteArray("\"") << QByteArray("\"\"\"\"");
    QTest::newRow("CR inside") << QByteArray("a\rb") << QByteArray("\"a\rb\"");
    QTest::newRow("CR at both ends") << QByteArray("\ra\r") << QByteArray("a");
    QTest::newRow("LF inside") << QByteArray("a\nb") << QByteArray("\"a\nb\"");
    QTest::newRow("LF at both ends") << QByteArray("\na\n") << QByteArray("a");
    // Only a semicolon, a quote mark, CR and LF call for quotes. Other control characters inside a
    // value stay as they are.
    QTest::newRow("TAB inside, unquoted") << QByteArray("a\tb") << QByteArray("a\tb");
    QTest::newRow("TAB at both ends") << QByteArray("\ta\t") << QByteArray("a");
    // The no-break space is not trimmed, although QString::trimmed() would take it as white space.
    QTest::newRow("NBSP at both ends stays") << QByteArray("\xA0"
                                                           "a\xA0")
                                             << QByteArray("\xA0"
                                                           "a\xA0");
    // Windows-1250 has no character at 0x81, so the byte is treated as a control character and
    // goes from the ends like a TAB.
    QTest::newRow("C1 byte at both ends") << QByteArray("\x81"
                                                        "a\x81")
                                          << QByteArray("a");
    QTest::newRow("C1 byte inside stays") << QByteArray("a\x81"
                                                        "b")
                                          << QByteArray("a\x81"
                                                        "b");
}

void TestCsvExport::bytesThatTrimOrQuote()
{
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, written);
    const QByteArray line = exportOf({HandRecord().name(name)}).mid(kHeaderBytes.size());
    // A failure prints the line percent-encoded, as control bytes would be invisible in the log.
    QVERIFY2(line.startsWith(written + ";2004.03.05-14:03:22;640;"), line.toPercentEncoding().constData());
}

void TestCsvExport::exampleFileThroughTheWindowByteForByte()
{
    Bed bed(2);
    // The example game, and a game at another level whose name holds a ";":
    // the list shows only the first, the file holds both in score order.
    HandRecord custom = HandRecord().name("Kiss;Pista").score(-35).time(" 10:00:00").level(0);
    custom.sor = 7;
    custom.oszlop = 7;
    custom.tipus = 2;
    custom.when = QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59));
    // Stored with the lower score first, so the expected file, 640 before -35, can come only from
    // the order of the list and not from that of the results file.
    writeResultsFile(bed.folder, {custom, HandRecord()});
    TfrmResults& win = bed.open();
    QCOMPARE(child<ResultsProxy>(win, "dsJatek")->rowCount(), 1);

    DialogAnswer dialog;
    answerSaveDialog(dialog);
    // The click returns only when the dialog has closed and the export is done, so the checks
    // below need not wait.
    child<QPushButton>(win, "btSave")->click();
    QVERIFY(dialog.seen);
    QCOMPARE(readFile(bed.folder + QStringLiteral("Mirelda.csv")),
             kHeaderBytes +
                 QByteArray("Bajnok;2004.03.05-14:03:22;640;0:12:34;Keret;Halad\xF3;10/10;10;3;20;5;10;20;40;"
                            "80;160;320;640;-5;-10;-50;-100;Igen\r\n"
                            "\"Kiss;Pista\";1999.12.31-23:59:59;-35;10:00:00;V\xE9letlen - 50%;Egy\xE9ni;7/ 7;"
                            "10;3;20;5;10;20;40;80;160;320;640;-5;-10;-50;-100;Igen\r\n"));
    // The file got the second game too, yet the list again shows only its own level.
    QCOMPARE(child<ResultsProxy>(win, "dsJatek")->rowCount(), 1);
}

void TestCsvExport::exportTakesEveryRowInListOrder_data()
{
    // The order of names that differ in case is the same in every locale.
    QTest::addColumn<QLocale>("locale");
    QTest::newRow("Hungarian") << QLocale(QLocale::Hungarian, QLocale::Hungary);
    QTest::newRow("C") << QLocale::c();
    QTest::newRow("as started") << QLocale::system();
}

void TestCsvExport::exportTakesEveryRowInListOrder()
{
    QFETCH(QLocale, locale);
    QLocale::setDefault(locale);
    // A failing QCOMPARE leaves the function at once. The guard brings back the Hungarian locale
    // even then, and the tests after this one depend on it.
    const auto restore = qScopeGuard([] { QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary)); });
    Bed bed(4);
    QList<HandRecord> records{
        HandRecord().name("Dani").level(4).score(10),
        HandRecord().name("anna").level(1).score(20),
        HandRecord().name("Cili").level(4).score(30).ownScoring(),
        HandRecord().name("Bela").level(2).score(40),
        HandRecord().name("Elek").level(4).score(50),
    };
    writeResultsFile(bed.folder, records);
    TfrmResults& win = bed.open();
    QVERIFY(child<QButtonGroup>(win, "rgListaItems")->button(4)->isChecked()); // "Mester (2)"
    // With this box checked the list also leaves out Cili, who has the right level but her own
    // scoring.
    QVERIFY(child<QCheckBox>(win, "cbCsak")->isChecked());
    // Sorted by name, the list shows only Dani and Elek.
    child<ResultsGrid>(win, "gJatek")->titleClicked(0, ResultsModel::ColNev);
    QCOMPARE(child<ResultsProxy>(win, "dsJatek")->rowCount(), 2);
    // Elek becomes the current row. The check for row 0 after the export would prove nothing if
    // the first row had been current before.
    child<ResultsGrid>(win, "gJatek")->selectRow(1);
    const QString filter = win.filterText();

    DialogAnswer dialog;
    answerSaveDialog(dialog);
    child<QPushButton>(win, "btSave")->click();
    QVERIFY(dialog.seen);
    QCOMPARE(dialog.title, QStringLiteral("Mirelda lista mentése"));
    QCOMPARE(QDir(dialog.directory), QDir(bed.folder));
    QCOMPARE(dialog.proposed, bed.folder + QStringLiteral("Mirelda.csv"));
    QCOMPARE(dialog.filters, QStringList{QStringLiteral("CSV fájlok (*.csv)")});
    QCOMPARE(dialog.suffix, QStringLiteral("CSV"));
    // The dialog's own question is switched off because the window asks by itself, in its own
    // words; with both the player would be asked twice.
    QVERIFY(!dialog.confirmsOverwrite);
    QVERIFY(dialog.savesFiles);

    const QByteArray file = readFile(bed.folder + QStringLiteral("Mirelda.csv"));
    QVERIFY(file.startsWith(kHeaderBytes));
    QList<QByteArray> writtenNames;
    for (const QByteArray& line : dataLines(file))
        writtenNames << line.split(';').first();
    // All five players are there, also the three the list hides. Upper and lower case sort
    // together; by plain character codes "anna" would come last.
    QCOMPARE(writtenNames, (QList<QByteArray>{"anna", "Bela", "Cili", "Dani", "Elek"}));
    QVERIFY(file.endsWith("\r\n"));
    QCOMPARE(file.count('\n'), 6);
    // Header and five records make six lines. As many CR LF pairs as LFs means that no line ends
    // in a bare LF.
    QCOMPARE(file.count("\r\n"), 6);

    // The list as before, its first row current.
    QCOMPARE(win.filterText(), filter);
    QCOMPARE(child<ResultsProxy>(win, "dsJatek")->rowCount(), 2);
    QCOMPARE(child<ResultsGrid>(win, "gJatek")->currentIndex().row(), 0);
    QCOMPARE(child<ResultsGrid>(win, "gJatek")->currentIndex().siblingAtColumn(0).data().toString(),
             QStringLiteral("Dani"));

    // A score sort, descending, gives the file that order.
    child<ResultsGrid>(win, "gJatek")->titleClicked(2, ResultsModel::ColPont);
    DialogAnswer again;
    // A new name, so that the overwrite question does not come up and no answer has to be prepared
    // for it.
    again.typed = QStringLiteral("pont.csv");
    answerSaveDialog(again);
    child<QPushButton>(win, "btSave")->click();
    writtenNames.clear();
    for (const QByteArray& line : dataLines(readFile(bed.folder + QStringLiteral("pont.csv"))))
        writtenNames << line.split(';').first();
    // The scores 50, 40, 30, 20 and 10 in that order, again with the hidden rows among them.
    QCOMPARE(writtenNames, (QList<QByteArray>{"Elek", "Bela", "Cili", "anna", "Dani"}));
}

void TestCsvExport::overwriteOnlyAfterYes()
{
    Bed bed(2);
    writeResultsFile(bed.folder, {HandRecord(), HandRecord().name("Masik").score(1)});
    TfrmResults& win = bed.open();
    QCOMPARE(child<ResultsProxy>(win, "dsJatek")->rowCount(), 2);
    child<ResultsGrid>(win, "gJatek")->selectRow(1);
    const QString target = bed.folder + QStringLiteral("Mirelda.csv");
    {
        // The inner block closes the file, and so writes it out, before the window looks at it.
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old contents");
    }

    DialogAnswer dialog;
    BoxAnswer no(QStringLiteral("&Nem"));
    answerSaveDialog(dialog);
    // Both answers are prepared before the one click that opens the dialog and then the box. After
    // "&Nem" the command ends there, with the old file and the current row untouched.
    answerBox(no);
    child<QPushButton>(win, "btSave")->click();
    QVERIFY(no.seen);
    QCOMPARE(no.caption, QStringLiteral("Figyelmeztetés"));
    QCOMPARE(no.text, QStringLiteral("A fájl létezik! Felülírható?"));
    QCOMPARE(readFile(target), QByteArray("old contents"));
    QCOMPARE(child<ResultsGrid>(win, "gJatek")->currentIndex().row(), 1);

    // Enter answers "&Igen"; the written file puts the list on its first row.
    DialogAnswer dialog2;
    BoxAnswer enter;
    answerSaveDialog(dialog2);
    answerBox(enter);
    child<QPushButton>(win, "btSave")->click();
    QVERIFY(enter.seen);
    QVERIFY(readFile(target).startsWith(kHeaderBytes));
    QCOMPARE(dataLines(readFile(target)).size(), 2);
    QCOMPARE(child<ResultsGrid>(win, "gJatek")->currentIndex().row(), 0);
}

void TestCsvExport::typedNameGetsSuffix()
{
    Bed bed(2);
    writeResultsFile(bed.folder, {HandRecord()});
    TfrmResults& win = bed.open();
    DialogAnswer dialog;
    dialog.typed = QStringLiteral("lista");
    answerSaveDialog(dialog);
    child<QPushButton>(win, "btSave")->click();
    // The dialog adds its default suffix just as the window set it, in capitals. The name without
    // a suffix must not appear as a file of its own.
    QVERIFY(QFileInfo(bed.folder + QStringLiteral("lista.CSV")).isFile());
    QVERIFY(!QFileInfo::exists(bed.folder + QStringLiteral("lista")));
    QCOMPARE(dataLines(readFile(bed.folder + QStringLiteral("lista.CSV"))).size(), 1);
}

void TestCsvExport::cancelledDialogWritesNothing()
{
    Bed bed(2);
    writeResultsFile(bed.folder, {HandRecord().name("Elso").score(30), HandRecord().name("Masodik").score(20),
                                  HandRecord().name("Harmadik").score(10)});
    TfrmResults& win = bed.open();
    QCOMPARE(child<ResultsProxy>(win, "dsJatek")->rowCount(), 3);
    child<ResultsGrid>(win, "gJatek")->selectRow(2);
    const QString filter = win.filterText();
    DialogAnswer dialog;
    dialog.cancel = true;
    answerSaveDialog(dialog);
    child<QPushButton>(win, "btSave")->click();
    QVERIFY(dialog.seen);
    QVERIFY(!QFileInfo::exists(bed.folder + QStringLiteral("Mirelda.csv")));
    QCOMPARE(QDir(bed.folder).entryList(QDir::Files), QStringList{QStringLiteral("Mirelda.dat")});
    // Nothing changed: the same rows, the player's row still current.
    QCOMPARE(win.filterText(), filter);
    QCOMPARE(child<ResultsProxy>(win, "dsJatek")->rowCount(), 3);
    QCOMPARE(child<ResultsGrid>(win, "gJatek")->currentIndex().row(), 2);
    QCOMPARE(child<ResultsGrid>(win, "gJatek")->currentIndex().siblingAtColumn(0).data().toString(),
             QStringLiteral("Harmadik"));
    // The settings shown beside the list still belong to the current record, whose P1 is the
    // default 5.
    QCOMPARE(child<NumberField>(win, "eP1")->value(), 5);
}

void TestCsvExport::f1InDialogOpensResultsHelp()
{
    Bed bed(2);
    // The help file has to lie in the game's folder for F1 to find its page. QFINDTESTDATA looks
    // for the source copy, so the test does not depend on the folder it is started from.
    QVERIFY(QFile::copy(QFINDTESTDATA("../../../ui/help/Mirelda.hlp"), bed.folder + QStringLiteral("Mirelda.hlp")));
    writeResultsFile(bed.folder, {HandRecord()});
    TfrmResults& win = bed.open();
    QString fragment;
    bool stillOpen = false;
    whenModal<QFileDialog>([&](QFileDialog* dialog) {
        QApplication::setActiveWindow(dialog);
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        // Sent to the name field, where the player's cursor is while typing, so F1 must work from
        // there and not just from the dialog itself.
        QTest::keyClick(dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")), Qt::Key_F1);
        // The help is a window of its own, not a child of the dialog, so it is looked for among
        // the top-level widgets. If it is not there, fragment stays empty and the comparison below
        // fails.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() == QLatin1String("mireldaHelpWindow") && w->isVisible()) {
                if (auto* browser = w->findChild<QTextBrowser*>())
                    fragment = browser->source().fragment();
                w->close();
            }
        }
        // Read before the reject() below closes the dialog, since afterwards it would be false in
        // any case.
        stillOpen = dialog->isVisible();
        static_cast<QDialog*>(dialog)->reject();
    });
    child<QPushButton>(win, "btSave")->click();
    QCOMPARE(fragment, QStringLiteral("70"));
    QVERIFY(stillOpen);
    QVERIFY(!QFileInfo::exists(bed.folder + QStringLiteral("Mirelda.csv")));
}

void TestCsvExport::noResultsFileWritesHeaderOnly()
{
    Bed bed(2);
    TfrmResults& win = bed.open();
    QVERIFY(!child<ResultsModel>(win, "mJatek")->isOpen());
    DialogAnswer dialog;
    answerSaveDialog(dialog);
    child<QPushButton>(win, "btSave")->click();
    // An export without a results file is not an error: it writes a file that holds just the
    // header.
    QCOMPARE(readFile(bed.folder + QStringLiteral("Mirelda.csv")), kHeaderBytes);
    QCOMPARE(child<ResultsProxy>(win, "dsJatek")->rowCount(), 0);
}

void TestCsvExport::missingFolderRefusedDialogStays()
{
    Bed bed(2);
    writeResultsFile(bed.folder, {HandRecord(), HandRecord().name("Masik").score(1)});
    TfrmResults& win = bed.open();
    child<ResultsGrid>(win, "gJatek")->selectRow(1);
    // Compared while both live: the dialog is gone when the click returns.
    QFileDialog* first = nullptr;
    bool sameDialogBack = false;
    QString warning;
    // Each handler prepares the next one just before the action that needs it. Were the inner
    // QFileDialog handler set up at the start, it could take the first dialog for the one coming
    // back.
    whenModal<QFileDialog>([&](QFileDialog* dialog) {
        first = dialog;
        whenModal<QMessageBox>([&](QMessageBox* box) {
            warning = box->windowTitle() + QLatin1Char('|') + box->text();
            // The same dialog comes back: cancelled this time.
            whenModal<QFileDialog>([&](QFileDialog* again) {
                sameDialogBack = again == first;
                static_cast<QDialog*>(again)->reject();
            });
            QTest::keyClick(box, Qt::Key_Return);
        });
        // The relative name is taken from the folder the dialog shows, so the warning has to name
        // "nincs" inside the test's own folder.
        QVERIFY(typeFileName(dialog, QStringLiteral("nincs/lista.csv"))); // a folder that does not exist
        static_cast<QDialog*>(dialog)->accept();
    });
    child<QPushButton>(win, "btSave")->click();
    QVERIFY(first);
    QVERIFY(sameDialogBack);
    QCOMPARE(warning, QStringLiteral("Figyelmeztetés|A mappa nem létezik:\n") +
                          QDir::toNativeSeparators(bed.folder + QStringLiteral("nincs")));
    // The refused folder must not be created on the way either.
    QVERIFY(!QFileInfo::exists(bed.folder + QStringLiteral("nincs")));
    QCOMPARE(QDir(bed.folder).entryList(QDir::Files), QStringList{QStringLiteral("Mirelda.dat")});
    // The list goes on working, the player's row still current.
    QCOMPARE(child<ResultsProxy>(win, "dsJatek")->rowCount(), 2);
    QCOMPARE(child<ResultsGrid>(win, "gJatek")->currentIndex().row(), 1);
    // The write function alone: it fails in a folder that does not exist, and succeeds one level
    // up.
    QVERIFY(!writeCsvFile(bed.folder + QStringLiteral("nincs/x.csv"), "x"));
    QVERIFY(writeCsvFile(bed.folder + QStringLiteral("x.csv"), "x"));
    QCOMPARE(readFile(bed.folder + QStringLiteral("x.csv")), QByteArray("x"));
}

void TestCsvExport::failedWriteKeepsEarlierFile()
{
    Bed bed(2);
    QList<HandRecord> records;
    // A line is over 100 bytes long, so fifty of them come to more than 5000 and pass the limit of
    // 1000 bytes set below.
    for (int i = 0; i < 50; ++i)
        records << HandRecord().score(i);
    writeResultsFile(bed.folder, records);
    TfrmResults& win = bed.open();
    child<ResultsGrid>(win, "gJatek")->selectRow(7);
    const QString target = bed.folder + QStringLiteral("Mirelda.csv");
    {
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old contents");
    }

    DialogAnswer dialog;
    BoxAnswer error(QStringLiteral("OK"));
    bool asked = false;
    answerSaveDialog(dialog);
    // "&Igen" to the overwrite question; only then is the error box awaited.
    whenModal<QMessageBox>([&](QMessageBox* box) {
        asked = box->text() == QStringLiteral("A fájl létezik! Felülírható?");
        answerBox(error);
        QTest::keyClick(box, Qt::Key_Return);
    });
    // The file-size limit makes the write fail part of the way through, as
    // a full disk would; root is held to it as well.
    struct rlimit before {};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &before), 0);
    // By default SIGXFSZ ends the process when a write goes over the limit. Ignored, it lets the
    // write fail with an error, which is what the window has to deal with.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = before;
    // Only the soft limit is lowered. The hard one stays, so the process may raise its limit again
    // without special rights.
    small.rlim_cur = 1000;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    child<QPushButton>(win, "btSave")->click();
    // Put back before the first check that could leave the function. The limit holds for the whole
    // process, so the next export would otherwise fail as well.
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);

    QVERIFY(asked);
    QVERIFY(error.seen);
    QCOMPARE(error.caption, QStringLiteral("Hiba"));
    QVERIFY(error.text.contains(QDir::toNativeSeparators(target)));
    QCOMPARE(readFile(target), QByteArray("old contents"));
    // No half-written file is left beside it.
    QCOMPARE(QDir(bed.folder).entryList(QDir::Files), (QStringList{"Mirelda.csv", "Mirelda.dat"}));
    // The list goes on working, the player's row still current, and the
    // next export succeeds.
    QCOMPARE(child<ResultsProxy>(win, "dsJatek")->rowCount(), 50);
    QCOMPARE(child<ResultsGrid>(win, "gJatek")->currentIndex().row(), 7);
    DialogAnswer again;
    BoxAnswer yesAgain(QStringLiteral("&Igen"));
    answerSaveDialog(again);
    answerBox(yesAgain);
    child<QPushButton>(win, "btSave")->click();
    QCOMPARE(dataLines(readFile(target)).size(), 50);
}

void TestCsvExport::fileWrittenAsMadeEqualsBytes_data()
{
    QTest::addColumn<int>("records");
    // Byte limits of the file: none, and one that stops it inside a later
    // piece of the writing.
    QTest::addColumn<qint64>("limit");
    QTest::newRow("no rows") << 0 << qint64(0);
    QTest::newRow("one row") << 1 << qint64(0);
    QTest::newRow("many pieces, in reverse") << 9000 << qint64(0);
    QTest::newRow("many pieces, the disk full in the third") << 9000 << qint64(600'000);
    // Past the first megabyte the pieces are written beside the making.
    QTest::newRow("dozens of pieces") << 60000 << qint64(0);
    QTest::newRow("dozens of pieces, the disk full long after the first megabyte") << 60000 << qint64(5'000'000);
}

void TestCsvExport::fileWrittenAsMadeEqualsBytes()
{
    QFETCH(int, records);
    QFETCH(qint64, limit);
    const QVector<ResultRecord> rows = numberedRows(records);
    QCOMPARE(rows.size(), records);
    // In reverse, with an index outside the rows that is skipped.
    std::vector<int> order{records + 3};
    for (int i = records - 1; i >= 0; --i)
        order.push_back(i);
    const QByteArray expected = csvBytes(rows, order, QLocale());
    // If the whole export fitted under the limit, no write would fail and the row would test
    // nothing.
    QVERIFY(limit == 0 || expected.size() > limit);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString target = csvWithOldContents(dir);
    QCOMPARE(readFile(target), QByteArray("old contents"));
    // Empty for rows without a limit. An optional lets the limit begin just before the write and
    // end right after it, so it does not touch the old contents written above.
    std::optional<FileSizeLimit> limited;
    if (limit > 0) {
        limited.emplace(limit);
        QVERIFY(limited->active());
    }
    const FileResult written = writeCsvFile(target, rows, order, QLocale());
    limited.reset();
    if (limit > 0) {
        QVERIFY(!written.ok);
        QVERIFY(written.message.startsWith(QStringLiteral("A lista mentése nem sikerült.")));
        QCOMPARE(readFile(target), QByteArray("old contents"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QString::fromLatin1(kCsvFileName)});
        return;
    }
    QVERIFY2(written.ok, qPrintable(written.message));
    // The file written piece by piece must equal what csvBytes makes in one go, also where the
    // order holds an index that is skipped. With no records that index is 3 and the result is the
    // header alone.
    QCOMPARE(readFile(target), expected);
}

// A disk that fills long after the first megabyte stops the making of the
// lines within the two pieces the writer holds, not at the list's end.
void TestCsvExport::exportStopsSoonAfterTheDiskFills()
{
    const QVector<ResultRecord> rows = numberedRows(60000);
    std::vector<int> order(static_cast<std::size_t>(rows.size()));
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString target = csvWithOldContents(dir);
    QCOMPARE(readFile(target), QByteArray("old contents"));
    constexpr qint64 kLimit = 3'000'000;
    // The export is more than twice as long as the limit, so a good half of the lines is still to
    // be made when the disk refuses. Stopping early and running to the end can then be told apart.
    QVERIFY(csvBytes(rows, order, QLocale()).size() > 2 * kLimit);

    // Where each piece the lines were made into ends in the file.
    std::vector<qint64> ends;
    FileResult written;
    {
        // The limit lasts only for this block; the files are read and compared after it has been
        // lifted.
        FileSizeLimit full(kLimit);
        QVERIFY(full.active());
        written = writeFileAtomically(
            target,
            [&](const ByteSink& sink) {
                writeCsv(rows, order, QLocale(), [&](QByteArrayView piece) {
                    // Keeps a running total: pieces of 300 and 200 bytes give the ends 300 and
                    // 500. It is noted before the piece is handed on, so pieces that are refused
                    // count as made too.
                    ends.push_back((ends.empty() ? 0 : ends.back()) + piece.size());
                    // The sink's answer goes back to writeCsv, which can learn only from it that
                    // the writing has failed and no more lines are needed.
                    return sink(piece);
                });
            },
            QStringLiteral("A lista mentése nem sikerült."));
    }
    QVERIFY(!written.ok);
    QVERIFY(written.message.startsWith(QStringLiteral("A lista mentése nem sikerült.")));
    QCOMPARE(readFile(target), QByteArray("old contents"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QString::fromLatin1(kCsvFileName)});

    // The piece holding the first byte the disk refused, and the pieces made after it.
    const auto refused = std::upper_bound(ends.cbegin(), ends.cend(), kLimit);
    // upper_bound finds the first end beyond the limit; a piece that ends just at the limit still
    // fits. Finding none would mean that the lines stopped before the disk was full.
    QVERIFY(refused != ends.cend());
    // The 1 taken off is the refused piece itself: with five ends and the refused one at index 3,
    // one piece was made after it.
    const auto madeAfter = ends.cend() - refused - 1;
    QVERIFY2(madeAfter <= 2, qPrintable(QStringLiteral("%1 pieces made after the refused one").arg(madeAfter)));
}

// Provides main() with an application object and runs the test class. The moc output is included
// below because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestCsvExport)
#include "test_csv_export.moc"
