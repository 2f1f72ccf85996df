// SPDX-License-Identifier: GPL-3.0-or-later
// Times the results list of 100 000, 1 000 000 and 200 won games: a player's first opening and CSV export in a fresh
// process, and the window's sorts and filters with their repaint, each beside reading the file as a program reads one.
#include "ui/results/csv_export.h"
#include "ui/results/fResults.h"
#include "control/gameflow.h"
#include "engine/MrdConst.h"
#include "bench/bench_common.h"
#include "tests/support/recording_ui.h"
#include "tests/support/recording_view.h"
#include "engine/random_source.h"
#include "files/results_file.h"
#include "ui/results/results_grid.h"
#include "ui/results/results_model.h"

#include <QAbstractButton>
#include <QAbstractTableModel>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QProcess>
#include <QSaveFile>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstring>
#include <optional>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <vector>

using namespace mirelda;

namespace {

constexpr int kLargeList = 100'000;
constexpr int kHugeList = 1'000'000;
constexpr int kSmallList = 200;
constexpr int kRepetitions = 7;
// Runs of a fresh process for each first-opening figure.
constexpr int kColdRuns = 7;
// The buffer a program reads a file through.
constexpr qsizetype kReadBuffer = 64 * 1024;

// A results file of won games with names from a pool of players (mixed
// case and accents), every level and type, a fifth with their own scoring.
QByteArray makeResultsBytes(int records)
{
    std::mt19937 random(20040305);
    const auto pick = [&random](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    const QStringList first{"Anna", "béla", "Cecília", "Dániel", "ERIKA", "Ferenc", "Gábor", "Ildikó", "Zsolt", "ádám"};
    const QStringList last{"Kiss", "Nagy", "Szabó", "Tóth", "Varga", "Kovács", "Horváth", "Molnár"};
    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(records) * kResultRecordSize);
    const QDateTime start(QDate(2003, 1, 1), QTime(8, 0));
    for (int i = 0; i < records; ++i) {
        GameHeader header;
        applyLevel(header, pick(6));
        if (header.Szint == 0) {
            header.Oszlop = 5 + pick(21);
            header.Sor = 5 + pick(21);
            header.Szamjegy = 2 + pick(15);
            header.Talon = 1 + pick(5);
        }
        header.Tipus = pick(7);
        setDefaultScoring(header);
        if (pick(5) == 0)
            header.PontEl[0] = pick(1000);
        const QString name = first[pick(first.size())] + QLatin1Char(' ') + last[pick(last.size())];
        const int seconds = pick(4 * 3600);
        bytes += encodeResultRecord(makeResultRecord(name, start.addSecs(static_cast<qint64>(i) * 97 + pick(90)),
                                                     pick(200'000) - 5'000, formatTime(seconds), header));
    }
    return bytes;
}

// The median of kRepetitions timings of work, prepare running untimed
// before each; a short piece of work is timed inner times in a row and
// averaged, so that the clock's grain does not decide the figure.
double timeMedian(const std::function<void()>& prepare, const std::function<void()>& work, int inner = 1)
{
    std::vector<double> ms;
    for (int r = 0; r < kRepetitions; ++r) {
        qint64 ns = 0;
        for (int i = 0; i < inner; ++i) {
            if (prepare)
                prepare();
            QElapsedTimer timer;
            timer.start();
            work();
            ns += timer.nsecsElapsed();
        }
        ms.push_back(static_cast<double>(ns) / 1e6 / inner);
    }
    return bench::median(ms);
}

// "<name>: <value> ms, floor <value> ms, ratio <x.xx>", and where a goal is
// set, the ratio it must stay under and whether it does.
void report(const char* what, double ms, double floor, double goal = 0)
{
    const double ratio = floor > 0 ? ms / floor : 0.0;
    if (goal <= 0) {
        std::printf("%s: %.3f ms, floor %.3f ms, ratio %.2f\n", what, ms, floor, ratio);
    } else {
        std::printf("%s: %.3f ms, floor %.3f ms, ratio %.2f, goal <= %.2f (%s)\n", what, ms, floor, ratio, goal,
                    ratio <= goal ? "met" : "missed");
    }
    std::fflush(stdout);
}

bool writeResults(const QString& path, int records)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) &&
           file.write(makeResultsBytes(records)) == qint64(records) * kResultRecordSize;
}

// The first floor: the file read to its end through a small buffer, as a
// program reads a file; the bytes are looked at, so the read is not idle.
void readAsAProgramDoes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    std::vector<char> buffer(static_cast<std::size_t>(kReadBuffer));
    unsigned sum = 0;
    for (;;) {
        const qint64 got = file.read(buffer.data(), kReadBuffer);
        if (got <= 0)
            break;
        sum += static_cast<unsigned char>(buffer[static_cast<std::size_t>(got - 1)]);
    }
    if (sum == 1)
        std::fprintf(stderr, " ");
}

// The second floor: a plain QTableView over the same rows with the window's
// texts, sorted by score through Qt's own proxy.
class PlainRows final : public QAbstractTableModel {
public:
    explicit PlainRows(QVector<ResultRecord> rows) : rows_(std::move(rows)) {}
    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(rows_.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : ResultsModel::ColumnCount;
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        const ResultRecord& r = rows_[index.row()];
        if (role == Qt::EditRole)
            return r.Pont;
        if (role != Qt::DisplayRole)
            return {};
        return columnText(ResultsModel::columnInfo(index.column()), r, locale_);
    }

private:
    QVector<ResultRecord> rows_;
    QLocale locale_;
};

// The window of the program with everything it needs, as a player opens it.
struct ResultsWindow {
    explicit ResultsWindow(const QString& folder) : flow(ui, view, random, folder), window(flow)
    {
        flow.header().Szint = 3;
    }
    void settle()
    {
        QCoreApplication::processEvents();
        (void)window.grab();
    }
    void open()
    {
        window.show();
        settle();
    }
    void close()
    {
        if (window.isVisible())
            window.reject();
    }
    test::RecordingUi ui;
    test::RecordingView view;
    Mt19937Source random{1};
    GameFlow flow;
    TfrmResults window;
};

// ---- one figure in a fresh process: "bench_results cold WHAT FOLDER [BYTES]"

// Milliseconds of what the process was asked to do first; nothing where it
// failed.
std::optional<double> coldWork(const QString& what, const QString& folder, qint64 bytes)
{
    const QString path = folder + QLatin1String(kResultsFileName);
    QElapsedTimer timer;
    if (what == QLatin1String("read")) {
        timer.start();
        readAsAProgramDoes(path);
        return static_cast<double>(timer.nsecsElapsed()) / 1e6;
    }
    if (what == QLatin1String("decode")) {
        timer.start();
        const ResultsRead read = readResults(folder);
        const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        return read.records.isEmpty() ? std::nullopt : std::optional<double>(ms);
    }
    // The same window over an empty results file, in a folder of its own.
    if (what == QLatin1String("open") || what == QLatin1String("empty")) {
        ResultsWindow results(folder);
        timer.start();
        results.open();
        const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        results.close();
        return ms;
    }
    if (what == QLatin1String("tableview")) {
        timer.start();
        PlainRows rows(readResults(folder).records);
        QSortFilterProxyModel proxy;
        proxy.setSortRole(Qt::EditRole);
        proxy.setSourceModel(&rows);
        QTableView view;
        view.setModel(&proxy);
        view.setSortingEnabled(true);
        view.sortByColumn(ResultsModel::ColPont, Qt::DescendingOrder);
        view.resize(700, 400);
        view.show();
        QCoreApplication::processEvents();
        (void)view.grab();
        return static_cast<double>(timer.nsecsElapsed()) / 1e6;
    }
    if (what == QLatin1String("csv")) {
        ResultsModel model;
        model.open(readResults(folder).records);
        const QString csvPath = folder + QLatin1String(kCsvFileName);
        timer.start();
        const std::vector<int> order = model.sortedRows(ResultsModel::ColPont, Qt::DescendingOrder);
        const bool written = static_cast<bool>(writeCsvFile(csvPath, model.records(), order, QLocale()));
        const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        if (!written)
            return std::nullopt;
        std::printf("bytes %lld\n", static_cast<long long>(QFileInfo(csvPath).size()));
        return ms;
    }
    if (what == QLatin1String("write")) {
        // The bytes are made before the clock starts; the write is the one
        // the export makes: unbuffered through QSaveFile, then committed.
        QByteArray data(bytes, 'x');
        timer.start();
        QSaveFile file(folder + QStringLiteral("floor.csv"));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || file.write(data) != data.size() ||
            !file.commit())
            return std::nullopt;
        return static_cast<double>(timer.nsecsElapsed()) / 1e6;
    }
    return std::nullopt;
}

int runCold(const QString& what, const QString& folder, qint64 bytes)
{
    const std::optional<double> ms = coldWork(what, folder, bytes);
    if (!ms) {
        std::fprintf(stderr, "the first %s in %s failed\n", qPrintable(what), qPrintable(folder));
        return 1;
    }
    std::printf("ms %.6f\n", *ms);
    return 0;
}

// The median over fresh processes of one first-time figure, and the last
// "bytes" line a process printed.
struct Cold {
    double ms = 0;
    qint64 bytes = 0;
};

std::optional<Cold> coldMedian(const char* what, const QString& folder, qint64 bytes = 0)
{
    std::vector<double> ms;
    Cold cold;
    for (int i = 0; i < kColdRuns; ++i) {
        QProcess process;
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("cold"), QLatin1String(what), folder, QString::number(bytes)});
        if (!process.waitForFinished(600'000) || process.exitStatus() != QProcess::NormalExit ||
            process.exitCode() != 0) {
            std::fprintf(stderr, "the fresh process for %s failed\n", what);
            return std::nullopt;
        }
        for (const QByteArray& line : process.readAllStandardOutput().split('\n')) {
            const QList<QByteArray> parts = line.simplified().split(' ');
            if (parts.size() == 2 && parts[0] == "ms")
                ms.push_back(parts[1].toDouble());
            else if (parts.size() == 2 && parts[0] == "bytes")
                cold.bytes = parts[1].toLongLong();
        }
    }
    if (ms.size() != static_cast<std::size_t>(kColdRuns))
        return std::nullopt;
    cold.ms = bench::median(ms);
    return cold;
}

// A player's first opening and first CSV export, each in a fresh process,
// beside their floors taken the same way.
bool coldFigures(const QString& folder, const QString& emptyFolder)
{
    const std::optional<Cold> read = coldMedian("read", folder);
    const std::optional<Cold> empty = coldMedian("empty", emptyFolder);
    const std::optional<Cold> open = coldMedian("open", folder);
    const std::optional<Cold> table = coldMedian("tableview", folder);
    const std::optional<Cold> csv = coldMedian("csv", folder);
    if (!read || !empty || !open || !table || !csv)
        return false;
    const std::optional<Cold> write = coldMedian("write", folder, csv->bytes);
    if (!write)
        return false;
    std::printf("# first time in a fresh process, median of %d processes\n", kColdRuns);
    report("read the file through a 64 KiB buffer (first floor)", read->ms, read->ms);
    report("open the window on an empty results file (second floor)", empty->ms, empty->ms);
    report("first opening of the results window, painted, beside both floors", open->ms, read->ms + empty->ms, 2.0);
    report("a plain QTableView over the same rows, sorted by score and painted, beside the window", table->ms,
           open->ms);
    report("first CSV export of every row, beside writing as many bytes the same way", csv->ms, write->ms, 2.5);
    return true;
}

// ---- the figures of one process that has opened the window before

bool warmFigures(const QString& folder, const QString& emptyFolder, int inner)
{
    const QString path = folder + QLatin1String(kResultsFileName);
    const double floor = timeMedian(
        {}, [&] { readAsAProgramDoes(path); }, inner);
    std::printf("# in one process, after a first opening (warm heap), median of %d runs\n", kRepetitions);
    report("read the file through a 64 KiB buffer (first floor)", floor, floor);
    report("decode the records (files layer)",
           timeMedian(
               {}, [&] { (void)readResults(folder); }, inner),
           floor);

    ResultsWindow empty(emptyFolder);
    empty.open();
    empty.close();
    const double emptyMs = timeMedian([&] { empty.close(); }, [&] { empty.open(); });
    report("open the window on an empty results file (second floor)", emptyMs, emptyMs);

    ResultsWindow results(folder);
    results.open();
    // The goal is the first opening's; a later one is shown beside it.
    report("open the results window again and paint it, beside both floors",
           timeMedian([&] { results.close(); }, [&] { results.open(); }), floor + emptyMs);

    // The window's controls, found by their names before anything is timed.
    auto* const levels = results.window.findChild<QButtonGroup*>(QStringLiteral("rgListaItems"));
    auto* const grid = results.window.findChild<ResultsGrid*>(QStringLiteral("gJatek"));
    auto* const onlyDefault = results.window.findChild<QCheckBox*>(QStringLiteral("cbCsak"));
    // Every row listed in a window opened afresh, so that a sort makes its
    // column's keys for the first time.
    const auto everyRow = [&] {
        results.close();
        results.open();
        levels->button(6)->setChecked(true);
        onlyDefault->setChecked(false);
        results.settle();
    };
    const auto titleClick = [&](int column) {
        return [&, column] {
            emit grid->titleClicked(0, column);
            results.settle();
        };
    };
    const std::pair<const char*, int> sorts[] = {
        {"window: sort every row by Név, first time, painted", ResultsModel::ColNev},
        {"window: sort every row by Dátum, first time, painted", ResultsModel::ColDatum},
        {"window: sort every row by Idő, first time, painted", ResultsModel::ColIdo},
        {"window: sort every row by Tábla, first time, painted", ResultsModel::ColSorOszlop},
        {"window: sort every row by Talon, first time, painted", ResultsModel::ColMaxTalon},
    };
    // A sort's floor: the file read plus one paint of the same window with
    // every row listed, the repaint any new order costs.
    everyRow();
    const double painted = timeMedian({}, [&] {
        results.window.update();
        results.settle();
    });
    const double sortFloor = floor + painted;
    report("window: one paint of the window, every row listed", painted, painted);
    for (const auto& [what, column] : sorts)
        report(what, timeMedian(everyRow, titleClick(column)), sortFloor, 2.0);
    report("window: sort every row by Név again, painted",
           timeMedian([&] { titleClick(ResultsModel::ColPont)(); }, titleClick(ResultsModel::ColNev)), sortFloor, 2.0);
    report("window: Teljes lista chosen after one level, painted",
           timeMedian(
               [&] {
                   levels->button(3)->setChecked(true);
                   results.settle();
               },
               [&] {
                   levels->button(6)->setChecked(true);
                   results.settle();
               }),
           sortFloor);
    results.close();

    const QVector<ResultRecord> read = readResults(folder).records;
    ResultsModel model;
    model.open(read);
    const QString csvPath = folder + QLatin1String(kCsvFileName);
    std::vector<int> order;
    QByteArray bytes;
    const double csv = timeMedian({}, [&] {
        order = model.sortedRows(ResultsModel::ColPont, Qt::DescendingOrder);
        if (!writeCsvFile(csvPath, model.records(), order, QLocale()))
            std::fprintf(stderr, "cannot write %s\n", qPrintable(csvPath));
    });
    const QByteArray same(QFileInfo(csvPath).size(), 'x');
    const double write = timeMedian({}, [&] {
        QSaveFile file(folder + QStringLiteral("floor.csv"));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || file.write(same) != same.size() ||
            !file.commit())
            std::fprintf(stderr, "the floor's write failed\n");
    });
    report("CSV export of every row again, beside writing as many bytes the same way", csv, write);
    report("the same bytes made in one buffer in memory, beside the write",
           timeMedian(
               {}, [&] { bytes = csvBytes(model.records(), order, QLocale()); }, inner),
           write);
    return true;
}

// Every figure of one list size; inner repeats the short work of a small
// list, and warm leaves the in-process figures out.
bool runList(int records, bool warm, int inner)
{
    QTemporaryDir dir;
    QTemporaryDir emptyDir;
    const QString folder = dir.path() + QLatin1Char('/');
    const QString emptyFolder = emptyDir.path() + QLatin1Char('/');
    const QString path = folder + QLatin1String(kResultsFileName);
    QFile emptyFile(emptyFolder + QLatin1String(kResultsFileName));
    if (!writeResults(path, records) || !emptyFile.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    emptyFile.close();
    std::printf("## %d records, %lld bytes\n", records, static_cast<long long>(qint64(records) * kResultRecordSize));
    std::fflush(stdout);
    if (!coldFigures(folder, emptyFolder))
        return false;
    return !warm || warmFigures(folder, emptyFolder, inner);
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
    // "bench_results write N FOLDER": the list of N games the figures use,
    // to look at by hand.
    if (argc == 4 && std::strcmp(argv[1], "write") == 0)
        return writeResults(QString::fromLocal8Bit(argv[3]) + QLatin1Char('/') + QLatin1String(kResultsFileName),
                            std::atoi(argv[2]))
                   ? 0
                   : 1;
    if (argc == 5 && std::strcmp(argv[1], "cold") == 0)
        return runCold(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                       QByteArray(argv[4]).toLongLong());

    const bool large = runList(kLargeList, true, 1);
    const bool huge = large && runList(kHugeList, false, 1);
    // A short list's work takes microseconds: each timing repeats it.
    const bool small = huge && runList(kSmallList, true, 50);
    return large && huge && small ? 0 : 1;
}
