// Times the results list on 100 000 won games: load, sort, filter, CSV export, beside reading the bytes.
#include "csv_export.h"
#include "fResults.h"
#include "gameflow.h"
#include "gameui.h"
#include "gameview.h"
#include "MrdConst.h"
#include "random_source.h"
#include "results_file.h"
#include "results_model.h"

#include <QApplication>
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

constexpr int kRecords = 100'000;
constexpr int kRepetitions = 7;

class NoUi final : public GameUi {
public:
    std::optional<int> chooseGameType(int) override { return std::nullopt; }
    QString askPlayerName() override { return {}; }
    bool message(MessageKind, const QString&, MessageButtons) override { return false; }
    void showResults() override {}
    void showSetup() override {}
    QString askSaveFileName(const QString&, const QString&) override { return {}; }
    QString askOpenFileName(const QString&) override { return {}; }
    void showHelp(int) override {}
    void quitProgram() override {}
    void setButtonEnabled(ToolButton, bool) override {}
    void setToolbarEnabled(bool) override {}
    void setTalonPanelEnabled(bool) override {}
    void setPauseButton(int, const QString&) override {}
    void setNameText(const QString&) override {}
    void setTimeText(const QString&) override {}
    void setNameFieldVisible(bool) override {}
    void setTimeFieldVisible(bool) override {}
    void setScoreFieldVisible(bool) override {}
    void setPauseLabelVisible(bool) override {}
    void setBoardPanelsVisible(bool) override {}
    void relayoutBoard() override {}
    void processEvents() override {}
};

class NoView final : public GameView {
public:
    void boardBuilt(int, int) override {}
    void boardFreed() override {}
    void cellSet(int, int) override {}
    void talonTileAdded(int, int) override {}
    void talonFreed() override {}
    void talonShifted(int) override {}
    void talonHeadMarked() override {}
    void scoreChanged(std::int32_t) override {}
    void flashCell(int) override {}
};

// A results file of won games with names from a pool of players (mixed
// case and accents), every level and type, a fifth with their own scoring.
QByteArray makeResultsBytes()
{
    std::mt19937 random(20040305);
    const auto pick = [&random](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    const QStringList first{"Anna", "béla", "Cecília", "Dániel", "ERIKA", "Ferenc", "Gábor", "Ildikó", "Zsolt",
                            "ádám"};
    const QStringList last{"Kiss", "Nagy", "Szabó", "Tóth", "Varga", "Kovács", "Horváth", "Molnár"};
    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(kRecords) * kResultRecordSize);
    const QDateTime start(QDate(2003, 1, 1), QTime(8, 0));
    for (int i = 0; i < kRecords; ++i) {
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

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Runs prepare (untimed) and then work (timed) kRepetitions times.
double timeMedian(const std::function<void()>& prepare, const std::function<void()>& work)
{
    std::vector<double> ms;
    for (int i = 0; i < kRepetitions; ++i) {
        prepare();
        QElapsedTimer timer;
        timer.start();
        work();
        ms.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    return median(ms);
}

void report(const char* what, double ms, double floor)
{
    std::printf("%-46s %9.2f ms  %7.1f x floor\n", what, ms, floor > 0 ? ms / floor : 0.0);
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);

    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    const QString path = folder + QLatin1String(kResultsFileName);
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(makeResultsBytes()) != qint64(kRecords) * kResultRecordSize) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    std::printf("%d records, %lld bytes, median of %d runs\n", kRecords,
                static_cast<long long>(qint64(kRecords) * kResultRecordSize), kRepetitions);

    const double floor = timeMedian([] {}, [&] {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            (void)file.readAll();
    });
    report("read the file's bytes (floor)", floor, floor);

    ResultsModel model;
    ResultsProxy proxy(&model);
    proxy.sort(ResultsModel::ColPont, Qt::DescendingOrder);
    proxy.setFilterText(QStringLiteral("(Level=3) and (AlapPontok)"));
    const double load = timeMedian([&] { model.close(); }, [&] {
        model.open(readResults(folder).records);
        (void)proxy.rowCount();
    });
    report("read, decode and load into the list", load, floor);

    const QString everything = QStringLiteral("(1=1) and (1=1)");
    const auto fresh = [&] {
        model.open(readResults(folder).records); // drops the sort keys made before
        proxy.setFilterText(everything);
        proxy.sort(ResultsModel::ColPont, Qt::DescendingOrder);
        (void)proxy.rowCount();
    };
    report("sort all rows by Név (keys made)",
           timeMedian(fresh, [&] { proxy.sort(ResultsModel::ColNev, Qt::AscendingOrder); }), floor);
    report("sort all rows by Dátum",
           timeMedian(fresh, [&] { proxy.sort(ResultsModel::ColDatum, Qt::DescendingOrder); }), floor);
    report("sort all rows by Idő (keys made)",
           timeMedian(fresh, [&] { proxy.sort(ResultsModel::ColIdo, Qt::AscendingOrder); }), floor);

    const QString narrow = QStringLiteral("(Level=3) and (AlapPontok)");
    const auto filterTo = [&](const QString& text) {
        return [&proxy, text] {
            proxy.setFilterText(text);
            (void)proxy.rowCount();
        };
    };
    report("narrow the filter to one level (sorted by Idő)", timeMedian(filterTo(everything), filterTo(narrow)),
           floor);
    report("widen the filter to every row (sorted by Idő)", timeMedian(filterTo(narrow), filterTo(everything)),
           floor);

    const double csv = timeMedian([] {}, [&] {
        const std::vector<int> order = model.sortedRows(proxy.sortColumn(), proxy.sortOrder());
        (void)csvBytes(model.records(), order, QLocale());
    });
    report("export every row to CSV bytes", csv, floor);

    // The whole window: layout restore, load, filter, sort, first paint.
    NoUi ui;
    NoView view;
    Mt19937Source random(1);
    GameFlow flow(ui, view, random, folder);
    flow.header().Szint = 3;
    TfrmResults window(flow);
    const double open = timeMedian([&] { if (window.isVisible()) window.reject(); }, [&] {
        window.show();
        QCoreApplication::processEvents();
        (void)window.grab();
    });
    window.accept();
    report("open the results window and paint it", open, floor);
    return 0;
}
