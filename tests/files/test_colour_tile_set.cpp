// SPDX-License-Identifier: GPL-3.0-or-later
// The colour tile set on disk: written whole, loaded, listed and stored with its accent, and
// shipped by the build next to the program.
#include "tests/support/files_test_util.h"

#include "artwork/colour_tiles.h"
#include "engine/gameheader.h"
#include "files/colour_tile_set.h"
#include "files/settings_file.h"
#include "files/tile_set.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace mirelda;
using mirelda::test::readFile;

class TestColourTileSet : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void writtenSetLoadsWhole()
    {
        QTemporaryDir dir;
        const QString folder = dir.path() + QLatin1Char('/');
        const QString setFolder = folder + QStringLiteral("TileSet/") + colourTileSetName();
        QVERIFY(writeColourTileSet(setFolder));
        QList<QImage> tiles = builtinTiles();
        QVERIFY(LoadTileSet(folder, colourTileSetName(), tiles));
        for (int n = 0; n < kTileCount; ++n) {
            QVERIFY(QFileInfo(setFolder + QLatin1Char('/') + tileFileName(n)).isFile());
            QCOMPARE(tiles.at(n).convertToFormat(QImage::Format_RGB32),
                     colourTile(n).convertToFormat(QImage::Format_RGB32));
        }
    }

    void listedSelectedAndStoredWithItsAccent()
    {
        QTemporaryDir dir;
        const QString folder = dir.path() + QLatin1Char('/');
        QVERIFY(QDir().mkpath(folder + QStringLiteral("TileSet/Default")));
        QVERIFY(writeColourTileSet(folder + QStringLiteral("TileSet/") + colourTileSetName()));
        const QStringList list = tileSetList(folder);
        QCOMPARE(list, QStringList({QStringLiteral(".Default."), QStringLiteral("Színes")}));
        QCOMPARE(tileSetSelection(list, QStringLiteral("SZÍNES")), 1);

        Settings settings;
        settings.tileSet = list.at(1);
        QVERIFY(SaveSettings(folder, settings));
        // Windows-1250 holds "í" as the single byte 0xED.
        QVERIFY(readFile(folder + QStringLiteral("Mirelda.ini")).contains("Skin=Sz\xEDnes"));
        Settings read;
        readSettings(folder, read);
        const QString skin = read.tileSet;
        QCOMPARE(skin, QStringLiteral("Színes"));
        QList<QImage> tiles = builtinTiles();
        QVERIFY(LoadTileSet(folder, skin, tiles));
        QCOMPARE(tiles.at(5).convertToFormat(QImage::Format_RGB32),
                 colourTile(5).convertToFormat(QImage::Format_RGB32));
    }

    void buildShipsTheSet()
    {
        // The build draws the set into the program's folder.
        const QString built = QStringLiteral(MIRELDA_BIN_DIR "/TileSet/") + colourTileSetName();
        QList<QImage> tiles = builtinTiles();
        QVERIFY(LoadTileSet(QStringLiteral(MIRELDA_BIN_DIR "/"), colourTileSetName(), tiles));
        for (int n = 0; n < kTileCount; ++n) {
            QVERIFY2(QFileInfo(built + QLatin1Char('/') + tileFileName(n)).isFile(), qPrintable(tileFileName(n)));
            QCOMPARE(tiles.at(n).convertToFormat(QImage::Format_RGB32),
                     colourTile(n).convertToFormat(QImage::Format_RGB32));
        }
    }
};

QTEST_MAIN(TestColourTileSet)
#include "test_colour_tile_set.moc"
