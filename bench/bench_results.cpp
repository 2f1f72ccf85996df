// SPDX-License-Identifier: GPL-3.0-or-later
// Times the results list on 100 000 and on 200 won games: load, sort, filter, CSV export, the window, beside reading the bytes.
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
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>
#include <vector>

using namespace mirelda;

namespace {

constexpr int kLargeList = 100'000;
constexpr int kSmallList = 200;
constexpr int kRepetitions = 7;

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

// The goals of the large list, as ratios to reading the file's bytes; the
// small list has none but must not be slower than before.
struct Goals {
    double sort = 0;
    double open = 0;
    double csv = 0;
};

bool writeResults(const QString& path, int records)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) &&
           file.write(makeResultsBytes(records)) == qint64(records) * kResultRecordSize;
}

// Every figure of one list size; inner repeats the short work of a small list.
bool runList(int records, const Goals& goals, int inner)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    const QString path = folder + QLatin1String(kResultsFileName);
    if (!writeResults(path, records)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("## %d records, %lld bytes, median of %d runs; each figure beside the time to read the file's bytes\n",
                records, static_cast<long long>(qint64(records) * kResultRecordSize), kRepetitions);

    const double floor = timeMedian(
        {},
        [&] {
            QFile file(path);
            if (file.open(QIODevice::ReadOnly))
                (void)file.readAll();
        },
        inner);
    report("read the file's bytes", floor, floor);

    // The table and proxy alone, as the window uses them.
    ResultsModel model;
    ResultsProxy proxy(&model);
    const QString narrow = QStringLiteral("(Level=3) and (AlapPontok)");
    const QString everything = QStringLiteral("(1=1) and (1=1)");
    proxy.sort(ResultsModel::ColPont, Qt::DescendingOrder);
    proxy.setFilterText(narrow);
    report("decode the records (files layer)",
           timeMedian(
               {}, [&] { (void)readResults(folder); }, inner),
           floor);
    report("load: read, decode, list one level by score",
           timeMedian([&] { model.close(); },
                      [&] {
                          model.open(readResults(folder).records);
                          (void)proxy.rowCount();
                      },
                      inner),
           floor);

    // Every row listed, sorted by score: the widest list a sort has to order.
    const QVector<ResultRecord> read = readResults(folder).records;
    const auto fresh = [&] {
        // Sorted by score before the rows come, so that opening makes the
        // score's keys alone and drops every other column's.
        proxy.sort(ResultsModel::ColPont, Qt::DescendingOrder);
        model.close();
        model.open(read);
        proxy.setFilterText(everything);
        (void)proxy.rowCount();
    };
    const auto sortBy = [&](int column, Qt::SortOrder order) {
        return [&proxy, column, order] {
            proxy.sort(column, order);
            (void)proxy.rowCount();
        };
    };
    report("sort every row by Név, first time",
           timeMedian(fresh, sortBy(ResultsModel::ColNev, Qt::AscendingOrder), inner), floor, goals.sort);
    report("sort every row by Dátum", timeMedian(fresh, sortBy(ResultsModel::ColDatum, Qt::DescendingOrder), inner),
           floor, goals.sort);
    report("sort every row by Idő, first time",
           timeMedian(fresh, sortBy(ResultsModel::ColIdo, Qt::AscendingOrder), inner), floor, goals.sort);
    report("sort every row by Tábla, first time",
           timeMedian(fresh, sortBy(ResultsModel::ColSorOszlop, Qt::AscendingOrder), inner), floor, goals.sort);
    report("sort every row by Talon", timeMedian(fresh, sortBy(ResultsModel::ColMaxTalon, Qt::AscendingOrder), inner),
           floor, goals.sort);
    report("sort every row by Név again",
           timeMedian(sortBy(ResultsModel::ColPont, Qt::DescendingOrder),
                      sortBy(ResultsModel::ColNev, Qt::AscendingOrder), inner),
           floor, goals.sort);

    const auto filterTo = [&](const QString& text) {
        return [&proxy, text] {
            proxy.setFilterText(text);
            (void)proxy.rowCount();
        };
    };
    report("filter every row down to one level", timeMedian(filterTo(everything), filterTo(narrow), inner), floor);
    report("filter one level out to every row", timeMedian(filterTo(narrow), filterTo(everything), inner), floor);

    const QString csvPath = folder + QLatin1String(kCsvFileName);
    report("CSV export of every row to the file",
           timeMedian({},
                      [&] {
                          const std::vector<int> order = model.sortedRows(proxy.sortColumn(), proxy.sortOrder());
                          if (!writeCsvFile(csvPath, csvBytes(model.records(), order, QLocale())))
                              std::fprintf(stderr, "cannot write %s\n", qPrintable(csvPath));
                      }),
           floor, goals.csv);
    {
        std::vector<int> order;
        QByteArray bytes;
        report("  of which: order of the rows",
               timeMedian(
                   {}, [&] { order = model.sortedRows(proxy.sortColumn(), proxy.sortOrder()); }, inner),
               floor);
        report("  of which: the file's bytes",
               timeMedian(
                   {}, [&] { bytes = csvBytes(model.records(), order, QLocale()); }, inner),
               floor);
        report("  of which: the atomic write", timeMedian({}, [&] { (void)writeCsvFile(csvPath, bytes); }), floor);
    }

    // The whole window: layout restore, load, filter, sort, first paint, and
    // the player's clicks on it.
    test::RecordingUi ui;
    test::RecordingView view;
    Mt19937Source random(1);
    GameFlow flow(ui, view, random, folder);
    flow.header().Szint = 3;
    TfrmResults window(flow);
    const auto settle = [&] {
        QCoreApplication::processEvents();
        (void)window.grab();
    };
    // The first opening also makes the chart button; the figure is of the
    // openings after it.
    window.show();
    settle();
    const auto close = [&] {
        if (window.isVisible())
            window.reject();
    };
    report("open the results window and paint it",
           timeMedian(close,
                      [&] {
                          window.show();
                          settle();
                      }),
           floor, goals.open);
    // The window's controls, found by their names before anything is timed.
    auto* const levels = window.findChild<QButtonGroup*>(QStringLiteral("rgListaItems"));
    auto* const grid = window.findChild<ResultsGrid*>(QStringLiteral("gJatek"));
    levels->button(6)->setChecked(true);
    window.findChild<QCheckBox*>(QStringLiteral("cbCsak"))->setChecked(false);
    settle();
    report("window: title click on Név, every row listed",
           timeMedian(
               [&] {
                   emit grid->titleClicked(2, ResultsModel::ColPont);
                   settle();
               },
               [&] {
                   emit grid->titleClicked(0, ResultsModel::ColNev);
                   settle();
               }),
           floor, goals.sort);
    report("window: Teljes lista chosen after one level",
           timeMedian(
               [&] {
                   levels->button(3)->setChecked(true);
                   settle();
               },
               [&] {
                   levels->button(6)->setChecked(true);
                   settle();
               }),
           floor);
    window.accept();
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));

    const bool large = runList(kLargeList, Goals{2.0, 2.0, 5.0}, 1);
    // A short list's work takes microseconds: each timing repeats it.
    const bool small = runList(kSmallList, Goals{}, 50);
    return large && small ? 0 : 1;
}
