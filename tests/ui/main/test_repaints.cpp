// SPDX-License-Identifier: GPL-3.0-or-later
// What a move and a clock tick repaint: only the places that changed, each once.
#include "tests/support/fmain_fixture.h"

#include <QEvent>
#include <QMap>
#include <QPaintEvent>
#include <QRegion>
#include <QTest>

using namespace mirelda;
using namespace mirelda::test;

namespace {

// The paints every widget of the window received, by object name.
class Paints final : public QObject {
public:
    explicit Paints(QWidget& window)
    {
        window.installEventFilter(this);
        for (QWidget* widget : window.findChildren<QWidget*>())
            widget->installEventFilter(this);
    }
    QMap<QString, int> count;
    QMap<QString, QRegion> region;

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            const QString name = object->objectName().isEmpty() ? QString::fromLatin1(object->metaObject()->className())
                                                                : object->objectName();
            ++count[name];
            region[name] += static_cast<QPaintEvent*>(event)->region();
        }
        return QObject::eventFilter(object, event);
    }
};

// A shown game of 5 x 5 with a talon of three and a clock that the test
// ticks by hand.
bool shownGame(StartedApp& app)
{
    if (!app.ok() || !app.startGame(5, 5, 10, 3, QStringLiteral("Teszt"), 1'000'000))
        return false;
    app.main().show();
    if (!QTest::qWaitForWindowExposed(&app.main()))
        return false;
    QCoreApplication::processEvents();
    return true;
}

} // namespace

class TestRepaints : public QObject {
    Q_OBJECT
private slots:
    // The time field alone, once, with nothing of the window behind it.
    void clockTickRepaintsTheTimeField()
    {
        StartedApp app;
        QVERIFY(shownGame(app));
        Paints paints(app.main());
        app.flow().IdoSzamlaloTimer();
        QCoreApplication::processEvents();
        QCOMPARE(paints.count, (QMap<QString, int>{{QStringLiteral("eIdo"), 1}}));
    }

    // A head put down: its cell, the talon's tiles and the score field, and
    // neither the talon's panel around its tiles nor what lies behind the
    // score.
    void moveRepaintsWhatChanged()
    {
        StartedApp app;
        QVERIFY(shownGame(app));
        app.shapeBoard({"1....", ".....", ".....", ".....", "....."});
        // The corner's neighbours sum to 0, or to 1 where the head is a 0.
        if (app.head() == 0)
            app.board().SetCell(1, 4, 4);
        QCoreApplication::processEvents();
        Paints paints(app.main());
        const int corner = app.board().CellIndex(5, 5);
        app.flow().playCell(corner);
        QCoreApplication::processEvents();
        QCOMPARE(paints.count.keys(), (QStringList{"ePontok", "pTabla", "pTalon"}));
        for (const int n : paints.count)
            QCOMPARE(n, 1);
        const QRect cell = app.boardPanel().cellRect(corner);
        QVERIFY(paints.region.value(QStringLiteral("pTabla")).boundingRect().width() <= 3 * cell.width());
        QRect tiles;
        for (int i = 0; i < app.talonPanel().tileCount(); ++i)
            tiles |= app.talonPanel().tileRect(i);
        QCOMPARE(paints.region.value(QStringLiteral("pTalon")).boundingRect(), tiles);
    }
};

QTEST_MAIN(TestRepaints)
#include "test_repaints.moc"
