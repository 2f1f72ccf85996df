// SPDX-License-Identifier: GPL-3.0-or-later
// What the setup dialog changes for the player: the next game's board and the tiles drawn.
#include "tests/support/fmain_fixture.h"
#include "tests/support/form_controls.h"

#include "ui/dialogs/fSetup.h"
#include "files/settings_file.h"

#include <QColor>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTest>

#include <algorithm>
#include <functional>
#include <vector>

using mirelda::test::child;

using namespace mirelda;
using namespace mirelda::test;

namespace {

// Opens the setup dialog from the toolbar and lets act work on it; act
// ends by pressing one of its buttons.
bool throughSetup(StartedApp& app, const std::function<void(TfrmSetup&)>& act)
{
    bool reached = false;
    ModalScript script;
    script.then([&](QWidget* modal) {
        auto* setup = qobject_cast<TfrmSetup*>(modal);
        if (!setup) {
            rejectWindow(modal);
            return;
        }
        reached = true;
        act(*setup);
        if (setup->isVisible())
            setup->reject();
    });
    app.main().action(ToolButton::Setup)->trigger();
    return reached && script.done() && script.unexpected().isEmpty();
}

// Stops the game on screen, confirming the question; the script is gone
// afterwards, so it refuses no later window.
bool stopGame(StartedApp& app)
{
    ModalScript stop;
    stop.then(clickButton(QStringLiteral("&Igen")));
    app.main().action(ToolButton::Stop)->trigger();
    return stop.done() && app.flow().state() == GameState::NoGame;
}

QColor cellColour(StartedApp& app, int index)
{
    const QImage painted = app.boardPanel().grab().toImage();
    return painted.pixelColor(app.boardPanel().cellRect(index).center());
}

QColor talonColour(StartedApp& app, int index)
{
    const QImage painted = app.talonPanel().grab().toImage();
    return painted.pixelColor(app.talonPanel().tileRect(index).center());
}

void saveTile(const QString& path, const QColor& colour)
{
    QImage tile(64, 64, QImage::Format_RGB32);
    tile.fill(colour);
    QVERIFY(tile.save(path, "BMP"));
}

} // namespace

class TestSetupEffect : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
    }

    // A level chosen in the dialog shapes the next new game: its preset's
    // board, talon and clock, kept by the settings file for the next run.
    void levelShapesTheNextGame_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("talon");
        QTest::addColumn<int>("base");
        QTest::addColumn<int>("timeUnit");
        QTest::newRow("Haladó") << 2 << 10 << 3 << 10 << 20;
        QTest::newRow("Profi") << 3 << 15 << 1 << 10 << 15;
        QTest::newRow("Mester (16)") << 5 << 20 << 2 << 16 << 30;
    }

    void levelShapesTheNextGame()
    {
        QFETCH(int, level);
        QFETCH(int, size);
        QFETCH(int, talon);
        QFETCH(int, base);
        QFETCH(int, timeUnit);
        StartedApp app;
        QVERIFY(app.ok());
        // A run without a settings file starts at "Kezdő": 7 x 7, talon 5.
        QVERIFY(app.startConfiguredGame());
        QCOMPARE(app.boardPanel().columns(), 7);
        QCOMPARE(app.talonPanel().tileCount(), 5);
        QVERIFY(!app.flow().clockActive());
        QVERIFY(stopGame(app));
        QCOMPARE(app.flow().state(), GameState::NoGame);

        QVERIFY(throughSetup(app, [&](TfrmSetup& d) {
            d.rgLevelItem(level)->click();
            child<QPushButton>(d, "btOK")->click();
        }));
        QCOMPARE(app.header().Szint, level);

        QVERIFY(app.startConfiguredGame());
        QCOMPARE(app.boardPanel().columns(), size);
        QCOMPARE(app.boardPanel().rows(), size);
        QCOMPARE(app.board().columns(), size);
        QCOMPARE(app.talonPanel().tileCount(), talon);
        const std::vector<std::int32_t>& values = app.board().values();
        for (std::int32_t value : values)
            QVERIFY(value < base);
        // Over 300 digits of base 16 without a letter cannot happen by chance.
        if (base > 10)
            QVERIFY(std::any_of(values.begin(), values.end(), [](std::int32_t v) { return v >= 10; }));
        for (int digit : app.flow().game().talon().digits())
            QVERIFY(digit >= 0 && digit < base);
        QVERIFY(app.flow().clockActive());
        QCOMPARE(app.header().IdoEgyseg, timeUnit);

        Settings writtenRead;
        readSettings(app.folder(), writtenRead);
        const GameHeader& written = writtenRead.header;
        QCOMPARE(written.Szint, level);
        QCOMPARE(written.Oszlop, size);
        QCOMPARE(written.Talon, talon);
    }

    // Another tile set chosen and applied draws the next game with its
    // pictures; the tiles it lacks stay the built-in ones.
    void tileSetChangesTheTilesDrawn()
    {
        StartedApp app;
        QVERIFY(app.ok());
        const QString set = app.file(QStringLiteral("TileSet/Zold"));
        QVERIFY(QDir().mkpath(set));
        saveTile(QDir(set).filePath(QStringLiteral("Tile3.bmp")), QColor(0, 200, 0));
        saveTile(QDir(set).filePath(QStringLiteral("Empty.bmp")), QColor(200, 0, 200));

        QVERIFY(app.startGame(5, 5, 10, 1));
        app.shapeBoard({"3.4..", ".....", ".....", ".....", "....."});
        QVERIFY(cellColour(app, 0) != QColor(0, 200, 0));
        QVERIFY(cellColour(app, 1) != QColor(200, 0, 200));
        QVERIFY(stopGame(app));

        QString working;
        QVERIFY(throughSetup(app, [&](TfrmSetup& d) {
            child<QTabWidget>(d, "pcSetup")->setCurrentWidget(child<QWidget>(d, "tcOther"));
            child<QComboBox>(d, "cbSkin")->setFocus();
            QTest::keyClick(child<QComboBox>(d, "cbSkin"), Qt::Key_Down); // ".Default." -> "Zold"
            working = d.workingSkinName();
            QVERIFY(child<QPushButton>(d, "btApply")->isEnabled());
            child<QPushButton>(d, "btApply")->click();
            child<QPushButton>(d, "btCancel")->click();
        }));
        QCOMPARE(working, QStringLiteral("Zold"));
        QCOMPARE(app.flow().settings().tileSet, QStringLiteral("Zold"));

        QVERIFY(app.startGame(5, 5, 10, 1));
        app.shapeBoard({"3.4..", ".....", ".....", ".....", "....."});
        Talon& talon = app.flow().game().talon();
        talon.FreeTalon();
        talon.AddTalonTile(0, 3);
        QCOMPARE(cellColour(app, 0), QColor(0, 200, 0));
        QCOMPARE(cellColour(app, 1), QColor(200, 0, 200));
        QVERIFY(cellColour(app, 2) != QColor(0, 200, 0)); // a 4: built-in still
        QCOMPARE(talonColour(app, 0), QColor(0, 200, 0));
    }
};

QTEST_MAIN(TestSetupEffect)
#include "test_setup_effect.moc"
