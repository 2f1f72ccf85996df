// SPDX-License-Identifier: GPL-3.0-or-later
// The score chart: series built from a small results file through the list's filter, and the window
// opened from the results window's "Grafikon" button, saved as a picture and closed again.
#include "ui/results/chart_loader.h"
#include "tests/support/form_controls.h"
#include "ui/results/chart_series.h"
#include "ui/results/fResults.h"
#include "ui/results/results_model.h"
#include "tests/support/results_fixture.h"

#include <QAbstractAxis>
#include <QAbstractButton>
#include <QButtonGroup>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLegendMarker>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QGraphicsObject>
#include <QLineSeries>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

#include <memory>

using mirelda::test::child;

using namespace mirelda;
using namespace mirelda::test;

namespace {

QDateTime at(int day, int hour)
{
    return {QDate(2004, 3, day), QTime(hour, 0)};
}

double ms(const QDateTime& t)
{
    return static_cast<double>(t.toMSecsSinceEpoch());
}

// Haladó games on 5, 6 and 7 March, one Profi game, and a Haladó game of
// its own scoring that beats them all.
QList<HandRecord> sampleGames()
{
    return {HandRecord().level(2).score(640).at(at(5, 10)), HandRecord().level(2).score(500).at(at(6, 11)),
            HandRecord().level(3).score(300).at(at(4, 9)), HandRecord().level(2).score(900).at(at(7, 12)),
            HandRecord().level(2).score(1000).at(at(8, 13)).ownScoring()};
}

struct Bed {
    QTemporaryDir dir;
    QString folder = dir.path() + QLatin1Char('/');
    FlowBed flow{folder};
    std::unique_ptr<TfrmResults> win;

    explicit Bed(const QList<HandRecord>& games, int liveLevel = 2)
    {
        writeResultsFile(folder, games);
        flow.flow.header().Szint = liveLevel;
        win = std::make_unique<TfrmResults>(flow.flow);
        win->show();
        QCoreApplication::processEvents();
    }
    void narrow(int choice, bool defaultOnly)
    {
        child<QButtonGroup>(win, "rgListaItems")->button(choice)->setChecked(true);
        child<QCheckBox>(win, "cbCsak")->setChecked(defaultOnly);
    }
    std::vector<int> listed() const
    {
        std::vector<int> rows;
        for (int r = 0; r < child<ResultsProxy>(win, "dsJatek")->rowCount(); ++r)
            rows.push_back(child<ResultsProxy>(win, "dsJatek")->recordIndex(r));
        return rows;
    }
    ChartData chart() const { return buildChartSeries(child<ResultsModel>(win, "mJatek")->records(), listed()); }
};

QList<QPointF> points(std::initializer_list<std::pair<QDateTime, double>> list)
{
    QList<QPointF> out;
    for (const auto& [when, score] : list)
        out.append({ms(when), score});
    return out;
}

// Clicks "Grafikon" and hands the chart window to inspect before closing it.
void withChart(TfrmResults& win, const std::function<void(QDialog*)>& inspect)
{
    QPointer<QDialog> seen;
    bool shown = false;
    whenModal<QDialog>([&seen, &shown, &inspect](QDialog* chart) {
        seen = chart;
        shown = chart->objectName() == QStringLiteral("frmChart");
        inspect(chart);
        chart->accept();
    });
    child<QPushButton>(win, "btGrafikon")->click();
    QVERIFY(shown);
    QVERIFY(seen.isNull()); // closed and gone
}

QStringList legendNames(QChart* chart)
{
    QStringList names;
    for (QLegendMarker* marker : chart->legend()->markers())
        if (marker->isVisible())
            names << marker->label();
    return names;
}

} // namespace

class TestChart : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        // A run named for a zone must be in it: without the zone's data the
        // system falls back to UTC without a word.
        if (qEnvironmentVariable("TZ") == QLatin1String("Europe/Budapest"))
            QCOMPARE(at(5, 10).offsetFromUtc(), 3600);
    }

    void seriesFollowTheFilter_data()
    {
        QTest::addColumn<int>("choice");
        QTest::addColumn<bool>("defaultOnly");
        QTest::addColumn<QStringList>("levels");
        QTest::addColumn<QList<QPointF>>("haladoGames");
        QTest::addColumn<QList<QPointF>>("haladoBest");
        const QList<QPointF> threeGames = points({{at(5, 10), 640}, {at(6, 11), 500}, {at(7, 12), 900}});
        const QList<QPointF> threeBest = points({{at(5, 10), 640}, {at(7, 12), 640}, {at(7, 12), 900}});
        QTest::newRow("Haladó, default scoring")
            << 2 << true << QStringList{QStringLiteral("Haladó")} << threeGames << threeBest;
        QTest::newRow("every game") << 6 << false << QStringList{QStringLiteral("Haladó"), QStringLiteral("Profi")}
                                    << (threeGames + points({{at(8, 13), 1000}}))
                                    << (threeBest + points({{at(8, 13), 900}, {at(8, 13), 1000}}));
        QTest::newRow("every level, default scoring")
            << 6 << true << QStringList{QStringLiteral("Haladó"), QStringLiteral("Profi")} << threeGames << threeBest;
        QTest::newRow("no game at Mester (16)") << 5 << false << QStringList{} << QList<QPointF>{} << QList<QPointF>{};
    }
    void seriesFollowTheFilter()
    {
        QFETCH(int, choice);
        QFETCH(bool, defaultOnly);
        QFETCH(QStringList, levels);
        QFETCH(QList<QPointF>, haladoGames);
        QFETCH(QList<QPointF>, haladoBest);
        Bed bed(sampleGames());
        bed.narrow(choice, defaultOnly);
        const ChartData data = bed.chart();
        QStringList names;
        for (const LevelSeries& s : data.levels)
            names << s.name;
        QCOMPARE(names, levels);
        QCOMPARE(data.gameCount, int(bed.listed().size()));
        if (levels.isEmpty())
            return;
        QCOMPARE(data.levels.front().level, 2);
        QCOMPARE(data.levels.front().games, haladoGames);
        QCOMPARE(data.levels.front().best, haladoBest);
        QCOMPARE(data.firstMs, levels.size() > 1 ? ms(at(4, 9)) : ms(at(5, 10)));
    }

    void sameDatesKeepTheListOrderAndStrayRowsArePassedOver()
    {
        QVector<ResultRecord> records;
        for (const int score : {10, 30, 20})
            records.append(
                makeResultRecord(QStringLiteral("Anna"), at(5, 10), score, QStringLiteral("0:01:00"), GameHeader{}));
        const ChartData data = buildChartSeries(records, {2, 0, 1, 7, -1});
        QCOMPARE(data.gameCount, 3);
        QCOMPARE(data.levels.size(), 1);
        const double t = ms(at(5, 10));
        QCOMPARE(data.levels.front().games, (QList<QPointF>{{t, 20}, {t, 10}, {t, 30}}));
        QCOMPARE(data.levels.front().best, (QList<QPointF>{{t, 20}, {t, 20}, {t, 30}}));
        QCOMPARE(data.minScore, 10.0);
        QCOMPARE(data.maxScore, 30.0);
    }

    void buttonBesideTheOthers()
    {
        Bed bed(sampleGames());
        TfrmResults& win = *bed.win;
        QCOMPARE(child<QPushButton>(win, "btSave")->geometry(), QRect(8, 8, 75, 25));
        QCOMPARE(child<QPushButton>(win, "btOK")->geometry(),
                 QRect(child<QWidget>(win, "Panel1")->width() - 83, 8, 75, 25));
        QCOMPARE(child<QPushButton>(win, "btGrafikon")->size(), QSize(75, 25));
        QCOMPARE(child<QPushButton>(win, "btGrafikon")->y(), 8);
        QVERIFY(child<QPushButton>(win, "btGrafikon")->x() >=
                child<QPushButton>(win, "btSave")->geometry().right() + 2);
        QCOMPARE(child<QPushButton>(win, "btGrafikon")->accessibleName(), QStringLiteral("Grafikon"));
        QVERIFY(!child<QPushButton>(win, "btGrafikon")->accessibleDescription().isEmpty());
        QVERIFY(!child<QPushButton>(win, "btGrafikon")->toolTip().isEmpty());
        QCOMPARE(child<QPushButton>(win, "btSave")->nextInFocusChain(), child<QPushButton>(win, "btGrafikon"));

        QVERIFY(QTest::qWaitForWindowActive(win.windowHandle()));
        child<QPushButton>(win, "btGrafikon")->setFocus();
        QTest::keyClick(child<QPushButton>(win, "btGrafikon"), Qt::Key_F1);
        QTextBrowser* browser = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QStringLiteral("mireldaHelpWindow") && w->isVisible())
                browser = w->findChild<QTextBrowser*>();
        QVERIFY(browser);
        QCOMPARE(browser->source().fragment(), QStringLiteral("70"));
        browser->window()->close();
    }

    // The chart is part of the results: F1 in it opens their topic.
    void f1InTheChartOpensTheResultsTopic()
    {
        Bed bed(sampleGames());
        QString fragment;
        withChart(*bed.win, [&fragment](QDialog* chart) {
            QTest::keyClick(chart, Qt::Key_F1);
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == QStringLiteral("mireldaHelpWindow") && w->isVisible()) {
                    fragment = w->findChild<QTextBrowser*>()->source().fragment();
                    w->close();
                }
        });
        QCOMPARE(fragment, QStringLiteral("70"));
    }

    void chartOpensOverTheListedRowsAndCloses()
    {
        Bed bed(sampleGames());
        bed.narrow(6, false);
        withChart(*bed.win, [](QDialog* chart) {
            QCOMPARE(chart->windowTitle(), QStringLiteral("Grafikon"));
            auto* view = chart->findChild<QChartView*>(QStringLiteral("chartView"));
            QVERIFY(view);
            QVERIFY(!chart->findChild<QLabel*>(QStringLiteral("lUres")));
            QCOMPARE(legendNames(view->chart()), (QStringList{QStringLiteral("Haladó"), QStringLiteral("Profi")}));
            // Each game one point, drawn by the chart's point layer.
            QGraphicsObject* games = nullptr;
            for (QGraphicsItem* item : view->chart()->childItems())
                if (QGraphicsObject* object = item->toGraphicsObject();
                    object && object->objectName() == QStringLiteral("pontok"))
                    games = object;
            QVERIFY(games);
            QCOMPARE(games->property("pointCount").toLongLong(), 5LL);
            int lines = 0;
            for (QAbstractSeries* s : view->chart()->series())
                lines += qobject_cast<QLineSeries*>(s) ? 1 : 0;
            QCOMPARE(lines, 2);
            QCOMPARE(view->chart()->locale().language(), QLocale::Hungarian);
            QVERIFY(view->chart()->localizeNumbers());
            // The axes carry the list's titles of the date and the score.
            const QList<QAbstractAxis*> dates = view->chart()->axes(Qt::Horizontal);
            const QList<QAbstractAxis*> scores = view->chart()->axes(Qt::Vertical);
            QCOMPARE(dates.size(), 1);
            QCOMPARE(scores.size(), 1);
            QCOMPARE(dates.front()->titleText(), QStringLiteral("Dátum"));
            QCOMPARE(scores.front()->titleText(), QStringLiteral("Pontszám"));
        });
    }

    void emptyListShowsASentence()
    {
        Bed bed(sampleGames());
        bed.narrow(5, true);
        withChart(*bed.win, [](QDialog* chart) {
            QVERIFY(!chart->findChild<QChartView*>());
            auto* sentence = chart->findChild<QLabel*>(QStringLiteral("lUres"));
            QVERIFY(sentence);
            QVERIFY(sentence->text().contains(QStringLiteral("nincs mit ábrázolni")));
            QVERIFY(!chart->findChild<QPushButton*>(QStringLiteral("btKep"))->isEnabled());
        });
    }

    void withoutAResultsFileTheSentenceToo()
    {
        QTemporaryDir dir;
        FlowBed flow(dir.path() + QLatin1Char('/'));
        TfrmResults win(flow.flow);
        win.show();
        withChart(win, [](QDialog* chart) { QVERIFY(chart->findChild<QLabel*>(QStringLiteral("lUres"))); });
    }

    void savedAsPng()
    {
        Bed bed(sampleGames());
        bed.narrow(6, false);
        const QString path = bed.folder + QStringLiteral("grafikon.png");
        const QString blocked = bed.folder + QStringLiteral("nincs/ilyen/mappa.png");
        withChart(*bed.win, [&](QDialog* chart) {
            chart->resize(640, 400);
            chart->show();
            QCoreApplication::processEvents();
            bool saved = false;
            QVERIFY(QMetaObject::invokeMethod(chart, "saveAs", Q_RETURN_ARG(bool, saved), Q_ARG(QString, path)));
            QVERIFY(saved);
            QImageReader reader(path);
            QCOMPARE(reader.format(), QByteArray("png"));
            QVERIFY(reader.size().width() > 300);

            QString caption;
            QString text;
            whenModal<QMessageBox>([&](QMessageBox* box) {
                caption = box->windowTitle();
                text = box->text();
                box->button(QMessageBox::Ok)->click();
            });
            QVERIFY(QMetaObject::invokeMethod(chart, "saveAs", Q_RETURN_ARG(bool, saved), Q_ARG(QString, blocked)));
            QVERIFY(!saved);
            QCOMPARE(caption, QStringLiteral("Hiba"));
            QVERIFY(text.contains(QStringLiteral("mappa.png")));
        });
        QVERIFY(!QFile::exists(blocked));
    }

    void missingModuleReported()
    {
        QTemporaryDir empty;
        const ChartWindow chart = makeChartWindow({}, empty.path(), nullptr, empty.path());
        QVERIFY(!chart.window);
        QVERIFY(chart.error.startsWith(QStringLiteral("A grafikon nem nyitható meg.")));
    }
};

QTEST_MAIN(TestChart)
#include "test_chart.moc"
