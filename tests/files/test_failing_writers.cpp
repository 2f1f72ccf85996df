// SPDX-License-Identifier: GPL-3.0-or-later
// Every writer of the files layer on a disk that refuses the write: one clear
// report, the previous file byte for byte, nothing left behind.
#include "tests/support/failing_disk.h"
#include "tests/support/files_test_util.h"
#include "engine/gameheader.h"
#include "engine/MrdConst.h"
#include "files/results_file.h"
#include "files/saved_game.h"
#include "files/settings_file.h"
#include "files/tile_set.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

using namespace mirelda;
using namespace mirelda::test;

namespace {

enum class Writer { Settings, Results, SavedGame, TileSet };

SavedGame makeGame(int columns, int rows, int talonSize)
{
    SavedGame game;
    game.header.Oszlop = columns;
    game.header.Sor = rows;
    game.header.Szamjegy = 10;
    game.header.Talon = talonSize;
    game.header.IdoEgyseg = 20;
    setDefaultScoring(game.header);
    game.header.Nev = "Kiss";
    game.header.Pont = 120;
    game.header.IdoMp = 61;
    for (int i = 0; i < columns * rows; ++i)
        game.cells.push_back(i % 4 == 0 ? -1 : i % 10);
    for (int i = 0; i < talonSize; ++i)
        game.talon.push_back(i + 1);
    return game;
}

GameHeader levelHeader(int level)
{
    GameHeader header;
    applyLevel(header, level);
    setDefaultScoring(header);
    return header;
}

WonGame wonGame(const QString& name, std::int32_t score)
{
    return makeResultRecord(name, QDateTime(QDate(2024, 3, 15), QTime(14, 30)), score, QStringLiteral("0:05:07"),
                            levelHeader(2));
}

// A settings file of the player's own, with a comment and a foreign section.
const QByteArray kOldSettings = crlf("; saj\xE1t be\xE1ll\xEDt\xE1sok\n[Jatek]\nSkin=Retro\nTipus=2\nSzint=3\n"
                                     "[Idegen]\nKulcs=\xE9rt\xE9k\n");
// An edited picture of the Default set, which the export must never touch.
const QByteArray kEditedTile = "BM a picture the player drew";

// One writer, the file it writes and what stands there before it fails.
struct WriterBed {
    Writer writer;
    QString folder; // the program folder

    QString target() const
    {
        switch (writer) {
        case Writer::Settings:
            return QDir(folder).filePath(QStringLiteral("Mirelda.ini"));
        case Writer::Results:
            return QDir(folder).filePath(QStringLiteral("Mirelda.dat"));
        case Writer::SavedGame:
            return QDir(folder).filePath(QStringLiteral("Save/Kiss_20240315-1430.mrd"));
        // Empty.bmp is the first picture the export writes.
        case Writer::TileSet:
            return tileFolder() + QStringLiteral("/Empty.bmp");
        }
        return {};
    }
    QString tileFolder() const { return QDir(folder).filePath(QStringLiteral("TileSet/Default")); }
    QString editedTile() const { return tileFolder() + QStringLiteral("/Tile5.bmp"); }

    QString what(DiskFault fault) const
    {
        switch (writer) {
        case Writer::Settings:
            return QStringLiteral("A beállítások nem menthetők.");
        case Writer::Results:
            // Only a full disk lets the file open; the other faults stop it there.
            return fault == DiskFault::FileSizeLimit ? QStringLiteral("Az eredmény nem írható az eredmények fájljába.")
                                                     : QStringLiteral("Az eredmények fájlja nem nyitható meg.");
        case Writer::SavedGame:
            return QStringLiteral("A játékállás nem menthető.");
        case Writer::TileSet:
            return QStringLiteral("A csempekép nem menthető.");
        }
        return {};
    }

    // The file the writer replaces or extends; the tile export writes only
    // missing files, so what it must keep is an edited picture beside them.
    QByteArray previous() const
    {
        switch (writer) {
        case Writer::Settings:
            return kOldSettings;
        case Writer::Results:
            return encodeResultRecord(wonGame(QStringLiteral("Első"), 640)) +
                   encodeResultRecord(wonGame(QStringLiteral("Második"), -35));
        case Writer::SavedGame:
            return encodeSavedGame(makeGame(5, 5, 1));
        case Writer::TileSet:
            return kEditedTile;
        }
        return {};
    }
    QString previousPath() const { return writer == Writer::TileSet ? editedTile() : target(); }

    void writePrevious() const { writeFile(previousPath(), previous()); }

    FileResult write() const
    {
        switch (writer) {
        case Writer::Settings:
            return SaveSettings(folder, Settings{levelHeader(4), QStringLiteral("Default")});
        case Writer::Results:
            return appendResult(folder, wonGame(QStringLiteral("Harmadik"), 1280));
        case Writer::SavedGame:
            return writeSavedGame(target(), makeGame(10, 10, 5));
        case Writer::TileSet:
            return exportDefaultTileSet(folder, builtinTiles());
        }
        return FileResult::failure({});
    }
};

} // namespace

Q_DECLARE_METATYPE(Writer)

class TestFailingWriters : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString programFolder() const { return m_dir->filePath(QStringLiteral("program")); }
    QString scratchFolder() const { return m_dir->path(); }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        QVERIFY(QDir().mkpath(programFolder()));
    }
    void cleanup() { m_dir.reset(); }

    void writerFails_data()
    {
        QTest::addColumn<Writer>("writer");
        QTest::addColumn<DiskFault>("fault");
        // The size limit, for the size-limit rows: past it no byte is written.
        QTest::addColumn<qint64>("limit");

        const struct {
            Writer writer;
            const char* name;
        } writers[] = {{Writer::Settings, "settings"},
                       {Writer::Results, "results"},
                       {Writer::SavedGame, "saved game"},
                       {Writer::TileSet, "default tile set"}};
        for (const auto& w : writers) {
            for (DiskFault fault : {DiskFault::FolderInPlace, DiskFault::FileSizeLimit, DiskFault::FullDevice,
                                    DiskFault::ReadOnlyFolder}) {
                // A folder in the place of these three files is tested with
                // each of them already.
                if (fault == DiskFault::FolderInPlace && w.writer != Writer::TileSet)
                    continue;
                // Sixteen bytes hold no settings file, saved game or bitmap.
                QTest::addRow("%s: %s", w.name, qPrintable(faultName(fault))) << w.writer << fault << qint64(16);
            }
        }
        // The append with room for part of the record, and for none of it.
        const qint64 oldResults = 2 * kResultRecordSize;
        QTest::newRow("results: disk full in the middle of the record")
            << Writer::Results << DiskFault::FileSizeLimit << oldResults + 100;
        QTest::newRow("results: disk full at the end of the file")
            << Writer::Results << DiskFault::FileSizeLimit << oldResults;
    }

    void writerFails()
    {
        QFETCH(Writer, writer);
        QFETCH(DiskFault, fault);
        QFETCH(qint64, limit);

        const WriterBed bed{writer, programFolder()};
        bed.writePrevious();
        StagedFault staged(fault, bed.target(), scratchFolder());
        MIRELDA_MEET_FAULT(staged);
        QVERIFY(staged.stage());
        const QString targetFolder = QFileInfo(bed.target()).absolutePath();
        const QStringList entriesBefore = folderEntries(targetFolder);

        FileResult result;
        {
            std::optional<FileSizeLimit> full;
            if (fault == DiskFault::FileSizeLimit) {
                full.emplace(limit);
                QVERIFY(full->active());
            }
            result = bed.write();
        }

        // One report: what failed, the file, and the system's reason.
        QVERIFY(!result.ok);
        const QStringList parts = result.message.split(QLatin1Char('\r'));
        QCOMPARE(parts.size(), 3);
        QCOMPARE(parts.at(0), bed.what(fault));
        QCOMPARE(parts.at(1), QDir::toNativeSeparators(bed.target()));
        QVERIFY2(!parts.at(2).trimmed().isEmpty() && parts.at(2) != QLatin1String("Unknown error"),
                 qPrintable(parts.at(2)));

        // Nothing replaced, nothing added, nothing cut.
        QVERIFY(staged.obstacleStands());
        if (fault != DiskFault::FolderInPlace && fault != DiskFault::FullDevice)
            QCOMPARE(readFile(bed.target()), bed.writer == Writer::TileSet ? QByteArray() : bed.previous());
        QCOMPARE(readFile(bed.editedTile()), writer == Writer::TileSet ? kEditedTile : QByteArray());
        QCOMPARE(folderEntries(targetFolder), entriesBefore);
    }

    // After a failed append the file is still whole records, so the next
    // won game lands right after the old ones and nothing shifts.
    void resultsWholeAfterFailedAppend_data()
    {
        QTest::addColumn<qint64>("room");
        QTest::newRow("no byte fits") << qint64(0);
        QTest::newRow("one byte fits") << qint64(1);
        QTest::newRow("all but one byte fit") << qint64(kResultRecordSize - 1);
    }
    void resultsWholeAfterFailedAppend()
    {
        QFETCH(qint64, room);
        const WriterBed bed{Writer::Results, programFolder()};
        bed.writePrevious();
        const QByteArray old = bed.previous();
        {
            FileSizeLimit full(old.size() + room);
            QVERIFY(full.active());
            QVERIFY(!appendResult(bed.folder, wonGame(QStringLiteral("Elveszett"), 5)).ok);
        }
        QCOMPARE(readFile(bed.target()), old);

        QVERIFY(appendResult(bed.folder, wonGame(QStringLiteral("Harmadik"), 1280)).ok);
        const QByteArray now = readFile(bed.target());
        QCOMPARE(now.size(), old.size() + kResultRecordSize);
        QVERIFY(now.startsWith(old));
        const ResultsRead read = readResults(bed.folder);
        QCOMPARE(read.records.size(), 3);
        QCOMPARE(read.records.at(2).Nev.text(), QStringLiteral("Harmadik"));
        QCOMPARE(read.records.at(2).Pont, 1280);
    }

    // Once the disk has room again, the same write goes through whole.
    void writerRecoversWhenRoomReturns_data()
    {
        QTest::addColumn<Writer>("writer");
        QTest::newRow("settings") << Writer::Settings;
        QTest::newRow("saved game") << Writer::SavedGame;
        QTest::newRow("default tile set") << Writer::TileSet;
    }
    void writerRecoversWhenRoomReturns()
    {
        QFETCH(Writer, writer);
        const WriterBed bed{writer, programFolder()};
        bed.writePrevious();
        {
            FileSizeLimit full(16);
            QVERIFY(full.active());
            QVERIFY(!bed.write().ok);
        }
        QVERIFY(bed.write().ok);
        switch (writer) {
        case Writer::Settings: {
            Settings read;
            readSettings(bed.folder, read);
            QCOMPARE(read.header.Szint, 4);
            QVERIFY(readFile(bed.target()).startsWith(kOldSettings.left(kOldSettings.indexOf('\r'))));
            break;
        }
        case Writer::SavedGame:
            QCOMPARE(readFile(bed.target()), encodeSavedGame(makeGame(10, 10, 5)));
            break;
        case Writer::TileSet:
            for (int n = 0; n < kTileCount; ++n)
                QVERIFY(QFileInfo(bed.tileFolder() + QLatin1Char('/') + tileFileName(n)).isFile());
            QCOMPARE(readFile(bed.editedTile()), kEditedTile);
            break;
        case Writer::Results:
            break;
        }
    }
};

QTEST_GUILESS_MAIN(TestFailingWriters)
#include "test_failing_writers.moc"
