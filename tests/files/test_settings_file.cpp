// SPDX-License-Identifier: GPL-3.0-or-later
// Mirelda.ini: defaults and bounds on reading, the exact text written from
// nothing, and an existing file kept line for line around our keys.
#include "tests/support/files_test_util.h"

#include "engine/MrdConst.h"
#include "files/settings_file.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace mirelda;
using mirelda::test::crlf;
using mirelda::test::readFile;
using mirelda::test::writeFile;

namespace {

// Byte-exact result of saving the settings read from a folder without a file: level 1's board, its
// clock value 0 and the default points. The order of sections and keys is part of the expectation,
// so a key added to or moved in the writer has to be changed here too. Two tests use it, one alone
// and one behind a leading comment.
const QByteArray kFromNothing = crlf("[Jatek]\n"
                                     "Skin=Default\n"
                                     "Tipus=0\n"
                                     "Szint=1\n"
                                     "\n"
                                     "[Tabla]\n"
                                     "Oszlop=7\n"
                                     "Sor=7\n"
                                     "Szamjegy=10\n"
                                     "Talon=5\n"
                                     "\n"
                                     "[Pontok]\n"
                                     "PontEl1=5\n"
                                     "PontEl2=10\n"
                                     "PontEl3=20\n"
                                     "PontEl4=40\n"
                                     "PontEl5=80\n"
                                     "PontEl6=160\n"
                                     "PontEl7=320\n"
                                     "PontEl8=640\n"
                                     "PontIdo=-5\n"
                                     "PontKirak=-10\n"
                                     "PontNemKell=-50\n"
                                     "SugoHiba=-100\n"
                                     "\n"
                                     "[Egyeb]\n"
                                     "IdoEgyseg=0\n");

} // namespace

// Tests readSettings and SaveSettings against real files in a temporary folder that is new for
// each row. Most tests put raw bytes at iniPath(), read them through readBack(), perhaps change
// the header, save, and then compare the bytes on disk or read them again. Comparing bytes matters
// because a round trip alone would not notice a lost comment, a moved line or a changed encoding.
class TestSettingsFile : public QObject {
    Q_OBJECT

private:
    QString iniPath() const { return m_dir->filePath(QString::fromLatin1(kSettingsFileName)); }

    // Reads into a fresh Settings, so nothing from an earlier read or from the header that was
    // saved can leak into a comparison. The skin is handed out only when the caller passes a
    // pointer.
    GameHeader readBack(QString* skin = nullptr)
    {
        Settings read;
        readSettings(m_dir->path(), read);
        if (skin)
            *skin = read.tileSet;
        return read.header;
    }

    // Replaced by init() before each test function and each data row, which also deletes the
    // folder of the row before. Tests may therefore leave files, folders and backups behind.
    std::unique_ptr<QTemporaryDir> m_dir;

private slots:
    // Qt's test mode points QStandardPaths at separate test locations, so a run does not touch the
    // user's own configuration or data folders.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }

    // After the two input columns come the expected header fields in the order Tipus, Szint,
    // Oszlop, Sor, Szamjegy, Talon, IdoEgyseg. A line such as 0, 1, 7, 7, 10, 5, 0 is thus Tipus 0
    // at level 1 with that level's board and clock.
    void readsWithDefaultsAndBounds_data()
    {
        QTest::addColumn<bool>("fileExists");
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<int>("tipus");
        QTest::addColumn<int>("szint");
        QTest::addColumn<int>("oszlop");
        QTest::addColumn<int>("sor");
        QTest::addColumn<int>("szamjegy");
        QTest::addColumn<int>("talon");
        QTest::addColumn<int>("idoEgyseg");

        // Level 1's preset: 7 x 7, base 10, talon 5, no clock.
        QTest::newRow("no file") << false << QByteArray() << 0 << 1 << 7 << 7 << 10 << 5 << 0;
        // An existing file without content must give the same values as no file at all.
        QTest::newRow("empty file") << true << QByteArray() << 0 << 1 << 7 << 7 << 10 << 5 << 0;
        // Level 0 has defaults of its own, 10 x 10 with clock value 20. They apply only when the
        // file names that level; a missing Szint key gives level 1 instead.
        QTest::newRow("level 0 without board keys")
            << true << QByteArray("[Jatek]\r\nSzint=0\r\n") << 0 << 0 << 10 << 10 << 10 << 5 << 20;
        // A level above the known ones becomes 0, and the board keys then count: 12 and 8 come
        // from the file, while the absent Szamjegy and Talon fall back to 10 and 5.
        QTest::newRow("level 9 is custom")
            << true << QByteArray("[Jatek]\r\nSzint=9\r\n[Tabla]\r\nOszlop=12\r\nSor=8\r\n") << 0 << 0 << 12 << 8 << 10
            << 5 << 20;
        QTest::newRow("level -1 is custom") << true << QByteArray("[Jatek]\r\nSzint=-1\r\n[Tabla]\r\nSzamjegy=7\r\n")
                                            << 0 << 0 << 10 << 10 << 7 << 5 << 20;
        // At a preset level both the board keys and IdoEgyseg are passed over: 99 and 77 are in
        // the file, yet level 3's 15 and 15 come out.
        QTest::newRow("level 3 ignores board keys")
            << true << QByteArray("[Jatek]\r\nSzint=3\r\n[Tabla]\r\nOszlop=99\r\n[Egyeb]\r\nIdoEgyseg=77\r\n") << 0 << 3
            << 15 << 15 << 10 << 1 << 15;
        QTest::newRow("level 5 preset") << true << QByteArray("[Jatek]\r\nSzint=5\r\n") << 0 << 5 << 20 << 20 << 16 << 2
                                        << 30;
        // Numbers below the range are raised to its lower end rather than replaced by the default:
        // 3 and -40 become 5, 1 becomes 2, and 0 becomes 1.
        QTest::newRow("lower bounds at level 0")
            << true << QByteArray("[Jatek]\r\nSzint=0\r\n[Tabla]\r\nOszlop=3\r\nSor=-40\r\nSzamjegy=1\r\nTalon=0\r\n")
            << 0 << 0 << 5 << 5 << 2 << 1 << 20;
        // The same at the upper end: 26 and 40 become 25, 20 becomes 16, and 9 becomes 5. Together
        // with the row above this fixes the ranges 5 to 25, 2 to 16 and 1 to 5.
        QTest::newRow("upper bounds at level 0")
            << true << QByteArray("[Jatek]\r\nSzint=0\r\n[Tabla]\r\nOszlop=26\r\nSor=40\r\nSzamjegy=20\r\nTalon=9\r\n")
            << 0 << 0 << 25 << 25 << 16 << 5 << 20;
        // Tipus is bounded to 0 to 6 whatever the level, so -2 gives 0 here and 9 gives 6 in the
        // next row.
        QTest::newRow("Tipus -2") << true << QByteArray("[Jatek]\r\nTipus=-2\r\n") << 0 << 1 << 7 << 7 << 10 << 5 << 0;
        QTest::newRow("Tipus 9") << true << QByteArray("[Jatek]\r\nTipus=9\r\n") << 6 << 1 << 7 << 7 << 10 << 5 << 0;
        QTest::newRow("Tipus 4 kept") << true << QByteArray("[Jatek]\r\nTipus=4\r\n") << 4 << 1 << 7 << 7 << 10 << 5
                                      << 0;
        // IdoEgyseg has no bounds at level 0. A negative or very large number must come through as
        // written.
        QTest::newRow("IdoEgyseg -3 unchecked")
            << true << QByteArray("[Jatek]\r\nSzint=0\r\n[Egyeb]\r\nIdoEgyseg=-3\r\n") << 0 << 0 << 10 << 10 << 10 << 5
            << -3;
        QTest::newRow("IdoEgyseg 500 unchecked")
            << true << QByteArray("[Jatek]\r\nSzint=0\r\n[Egyeb]\r\nIdoEgyseg=500\r\n") << 0 << 0 << 10 << 10 << 10 << 5
            << 500;
        QTest::newRow("LF line ends") << true << QByteArray("[Jatek]\nSzint=0\n[Tabla]\nOszlop=6\n") << 0 << 0 << 6
                                      << 10 << 10 << 5 << 20;
        // Section and key names match without regard to case, and blanks or tabs around the name
        // and the value are dropped.
        QTest::newRow("names in any case, blanks around =")
            << true << QByteArray("[JATEK]\r\n  szint = 0 \r\n[tabla]\r\nOSZLOP\t=\t8\r\n") << 0 << 0 << 8 << 10 << 10
            << 5 << 20;
        QTest::newRow("comments are no keys")
            << true << QByteArray("[Jatek]\r\n;Szint=0\r\n#Szint=0\r\n") << 0 << 1 << 7 << 7 << 10 << 5 << 0;
        // The whole value must be a decimal integer. No leading part is taken: 12a does not give
        // 12, 0x10 does not give 16 and 2.5 does not give 2. An empty value gives the default as
        // well.
        QTest::newRow("not a number gives the default")
            << true
            << QByteArray("[Jatek]\r\nSzint=0\r\nTipus=x\r\n[Tabla]\r\nOszlop=12a\r\nSor=\r\nSzamjegy=0x10\r\n"
                          "Talon=2.5\r\n")
            << 0 << 0 << 10 << 10 << 10 << 5 << 20;
        // A number too large for 32 bits counts as unreadable and gives the default 10, not the
        // upper bound 25 that a merely too large number such as 26 gets. A leading plus sign is
        // accepted.
        QTest::newRow("beyond 32 bits gives the default")
            << true << QByteArray("[Jatek]\r\nSzint=0\r\n[Tabla]\r\nOszlop=99999999999\r\nSor=+7\r\n") << 0 << 0 << 10
            << 7 << 10 << 5 << 20;
        // Text that is no number gives the missing-key default, level 1, while a number outside
        // the range gives level 0. Since level 1 is a preset, Oszlop=12 is ignored here.
        QTest::newRow("level as text gives level 1")
            << true << QByteArray("[Jatek]\r\nSzint=harom\r\n[Tabla]\r\nOszlop=12\r\n") << 0 << 1 << 7 << 7 << 10 << 5
            << 0;
        // If the three mark bytes were taken as part of the first line, [Jatek] would not be
        // recognised, and Tipus and Szint would read as 0 and 1 instead of 4 and 3.
        QTest::newRow("byte-order mark before the first section")
            << true << QByteArray("\xEF\xBB\xBF[Jatek]\r\nTipus=4\r\nSzint=3\r\n") << 4 << 3 << 15 << 15 << 10 << 1
            << 15;
        QTest::newRow("two byte-order marks in a row")
            << true << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF[Jatek]\r\nTipus=4\r\nSzint=3\r\n") << 4 << 3 << 15 << 15
            << 10 << 1 << 15;
        // A key counts only inside its own section. Were Szint=0 accepted under [Tabla], this row
        // would give the 10 x 10 board of level 0.
        QTest::newRow("keys in the wrong section are not read")
            << true << QByteArray("[Tabla]\r\nSzint=0\r\n") << 0 << 1 << 7 << 7 << 10 << 5 << 0;
    }

    void readsWithDefaultsAndBounds()
    {
        QFETCH(bool, fileExists);
        QFETCH(QByteArray, ini);
        if (fileExists)
            writeFile(iniPath(), ini);
        Settings read;
        // Values the settings file does not hold are set beforehand to show that reading leaves
        // them alone. The skin is the opposite case: it starts as Retro and has to be overwritten.
        read.header.Nev = "Vendeg";
        read.header.Pont = 123;
        read.header.IdoMp = 45;
        read.tileSet = QStringLiteral("Retro");
        readSettings(m_dir->path(), read);
        const GameHeader& header = read.header;
        const QString& skin = read.tileSet;
        // QTEST compares with the column of that name in the current row, so the names here must
        // match those added in the _data function.
        QTEST(header.Tipus, "tipus");
        QTEST(header.Szint, "szint");
        QTEST(header.Oszlop, "oszlop");
        QTEST(header.Sor, "sor");
        QTEST(header.Szamjegy, "szamjegy");
        QTEST(header.Talon, "talon");
        QTEST(header.IdoEgyseg, "idoEgyseg");
        // No settings in these rows touch the points, and never the rest.
        QCOMPARE(header.PontEl, DefaultPoints);
        QCOMPARE(header.PontIdo, DefaultPontIdo);
        QCOMPARE(header.PontKirak, DefaultPontKirak);
        QCOMPARE(header.PontNemKell, DefaultPontNemKell);
        QCOMPARE(header.SugoHiba, DefaultSugoHiba);
        QCOMPARE(header.Nev, std::string("Vendeg"));
        QCOMPARE(header.Pont, 123);
        QCOMPARE(header.IdoMp, 45);
        // None of the rows has a Skin key, so a missing key must reset the skin to Default rather
        // than keep the caller's Retro.
        QCOMPARE(skin, QStringLiteral("Default"));
    }

    // Points are taken as they stand, with any sign and size, even though the file names no level
    // and so reads as level 1. Only text that is no number, or a missing key such as PontEl2,
    // gives the default.
    void readsPointsUnchecked()
    {
        writeFile(iniPath(), "[Pontok]\r\nPontEl1=2000\r\nPontEl3=-7\r\nPontEl8=0\r\nPontIdo=5\r\nPontKirak=abc\r\n"
                             "PontNemKell=-2000\r\nSugoHiba=1\r\n");
        const GameHeader header = readBack();
        // pontEl() counts from 1, like the key names: pontEl(1) belongs to PontEl1.
        QCOMPARE(header.pontEl(1), 2000);
        QCOMPARE(header.pontEl(2), 10);
        QCOMPARE(header.pontEl(3), -7);
        QCOMPARE(header.pontEl(8), 0);
        QCOMPARE(header.PontIdo, 5);
        QCOMPARE(header.PontKirak, DefaultPontKirak); // letters read as the default
        QCOMPARE(header.PontNemKell, -2000);
        QCOMPARE(header.SugoHiba, 1);
    }

    // In Windows-1250 the byte D5 is Ő, while in Latin-1 it would be Õ, so this name tells the two
    // encodings apart.
    void readsSkinAsWindows1250()
    {
        writeFile(iniPath(), "[Jatek]\r\nSkin=\xD5sz \xE9s t\xE9l\r\n");
        QString skin;
        readBack(&skin);
        QCOMPARE(skin, QString::fromUtf8("Ősz és tél"));
    }

    void oversizedFileReadsAsDefaults()
    {
        // The text is 30 bytes long and the filler exactly 1 MiB, so the file is just over the
        // limit. The filler alone would read as one comment line; only the size can be the reason
        // that Szint=0 and Skin=Retro are not taken.
        QByteArray ini("[Jatek]\r\nSzint=0\r\nSkin=Retro\r\n");
        ini.append(QByteArray(1024 * 1024, ';'));
        writeFile(iniPath(), ini);
        QString skin;
        const GameHeader header = readBack(&skin);
        QCOMPARE(header.Szint, 1);
        QCOMPARE(skin, QStringLiteral("Default"));
    }

    // The folder is still empty, so readBack() supplies pure defaults and the save has to create
    // the file from them.
    void writesExactTextFromNothing()
    {
        const GameHeader header = readBack();
        QString skin = QStringLiteral("Default");
        const FileResult result = SaveSettings(m_dir->path(), Settings{header, skin});
        QVERIFY2(result.ok, qPrintable(result.message));
        QCOMPARE(readFile(iniPath()), kFromNothing);
    }

    // Level 0 is essential here. At a preset level the reader would ignore the board keys and the
    // clock value, and the header could not come back as it was set.
    void writesEveryFieldAndReadsItBack()
    {
        GameHeader header;
        header.Tipus = 5;
        applyLevel(header, 0);
        header.Oszlop = 25;
        header.Sor = 6;
        header.Szamjegy = 16;
        header.Talon = 3;
        header.IdoEgyseg = -3;
        // Eight different numbers, so two keys swapped in the writer or the reader would show in
        // the comparison. The board values above lie within their bounds, as reading would
        // otherwise change them.
        header.PontEl = {1, 2, 3, 4, 5, 6, 7, 1000};
        header.PontIdo = 0;
        header.PontKirak = -1000;
        header.PontNemKell = 7;
        header.SugoHiba = -1;
        QVERIFY(SaveSettings(m_dir->path(), Settings{header, QString::fromUtf8("Őszi lomb")}).ok);
        QString skin;
        GameHeader back = readBack(&skin);
        QCOMPARE(skin, QString::fromUtf8("Őszi lomb"));
        QCOMPARE(back, header);
        // The round trip would also pass with another encoding used both ways, so the raw byte for
        // Ő is checked too.
        QVERIFY(readFile(iniPath()).contains("Skin=\xD5szi lomb\r\n"));
    }

    // The expected line starts with a line break, which ties it to the start of a line and keeps
    // it from matching the tail of a longer key.
    void levelWrittenBackAfterCorrection_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QByteArray>("expectedLine");
        QTest::newRow("Szint 9 written as 0") << QByteArray("[Jatek]\r\nSzint=9\r\n") << QByteArray("\r\nSzint=0\r\n");
        QTest::newRow("Szint -1 written as 0")
            << QByteArray("[Jatek]\r\nSzint=-1\r\n") << QByteArray("\r\nSzint=0\r\n");
        // Level 3 supplies 15 on reading, and that value replaces the ignored 99 in the file. The
        // board keys on disk therefore agree with the preset after a save.
        QTest::newRow("Oszlop 99 replaced by the preset's")
            << QByteArray("[Jatek]\r\nSzint=3\r\n[Tabla]\r\nOszlop=99\r\n") << QByteArray("\r\nOszlop=15\r\n");
        // Level 0 keeps the file's own board, but Sor=40 is lowered to 25 on reading and is saved
        // as 25.
        QTest::newRow("bounded value written back")
            << QByteArray("[Jatek]\r\nSzint=0\r\n[Tabla]\r\nSor=40\r\n") << QByteArray("\r\nSor=25\r\n");
    }

    // The header is saved just as it was read. The corrections are made on reading; saving then
    // puts the corrected values into the lines already there.
    void levelWrittenBackAfterCorrection()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QByteArray, expectedLine);
        writeFile(iniPath(), ini);
        QString skin;
        const GameHeader header = readBack(&skin);
        QVERIFY(SaveSettings(m_dir->path(), Settings{header, skin}).ok);
        const QByteArray written = readFile(iniPath());
        QVERIFY2(written.contains(expectedLine), written.constData());
    }

    void keepsOrderCommentsAndForeignLines()
    {
        // The sections stand in another order than the writer's own, one has a lower-case name,
        // Hang and [Sajat] are unknown to the settings, and two sections are missing. Szint=0
        // makes IdoEgyseg=50 count.
        const QByteArray before = crlf("; Mirelda settings\n"
                                       "[Egyeb]\n"
                                       "IdoEgyseg=50\n"
                                       "Hang=1\n"
                                       "\n"
                                       "[jatek]\n"
                                       "; the tile set\n"
                                       "skin = Retro\n"
                                       "Szint=0\n"
                                       "\n"
                                       "[Sajat]\n"
                                       "Kulcs=\xE9rt\xE9k\n"
                                       "# at the end\n"
                                       "\n"
                                       "; last line\n");
        writeFile(iniPath(), before);
        QString skin;
        GameHeader header = readBack(&skin);
        QCOMPARE(skin, QStringLiteral("Retro"));
        QCOMPARE(header.IdoEgyseg, 50);
        // The file has no Tipus key, so this value needs a new line inside [jatek], while the
        // changed skin reuses the existing line.
        header.Tipus = 2;
        QVERIFY(SaveSettings(m_dir->path(), Settings{header, QString::fromUtf8("Ősz")}).ok);

        // Values change in place (the file's own key case and blanks kept),
        // missing keys go after the last entry of their section, missing
        // sections to the end; every other line stays as it was.
        const QByteArray expected = crlf("; Mirelda settings\n"
                                         "[Egyeb]\n"
                                         "IdoEgyseg=50\n"
                                         "Hang=1\n"
                                         "\n"
                                         "[jatek]\n"
                                         "; the tile set\n"
                                         "skin = \xD5sz\n"
                                         "Szint=0\n"
                                         "Tipus=2\n"
                                         "\n"
                                         "[Sajat]\n"
                                         "Kulcs=\xE9rt\xE9k\n"
                                         "# at the end\n"
                                         "\n"
                                         "; last line\n"
                                         "\n"
                                         "[Tabla]\n"
                                         "Oszlop=10\n"
                                         "Sor=10\n"
                                         "Szamjegy=10\n"
                                         "Talon=5\n"
                                         "\n"
                                         "[Pontok]\n"
                                         "PontEl1=5\n"
                                         "PontEl2=10\n"
                                         "PontEl3=20\n"
                                         "PontEl4=40\n"
                                         "PontEl5=80\n"
                                         "PontEl6=160\n"
                                         "PontEl7=320\n"
                                         "PontEl8=640\n"
                                         "PontIdo=-5\n"
                                         "PontKirak=-10\n"
                                         "PontNemKell=-50\n"
                                         "SugoHiba=-100\n");
        QCOMPARE(readFile(iniPath()), expected);

        // A second write changes nothing.
        QVERIFY(SaveSettings(m_dir->path(), Settings{header, QString::fromUtf8("Ősz")}).ok);
        // This time all keys and sections are present. A writer that added blank lines or repeated
        // keys on each save would fail here.
        QCOMPARE(readFile(iniPath()), expected);
    }

    // The foreign key Sajat=3 is the last entry of [Pontok], so the missing point keys follow it,
    // starting with PontEl1. PontIdo stays ahead of them where it was.
    void keyMissingInsideExistingSectionGoesToItsEnd()
    {
        writeFile(iniPath(), crlf("[Pontok]\nPontIdo=-1\nSajat=3\n[Jatek]\nSzint=2\n"));
        QString skin;
        const GameHeader header = readBack(&skin);
        QCOMPARE(header.PontIdo, -1);
        QVERIFY(SaveSettings(m_dir->path(), Settings{header, skin}).ok);
        const QByteArray written = readFile(iniPath());
        QVERIFY2(written.startsWith(crlf("[Pontok]\nPontIdo=-1\nSajat=3\nPontEl1=5\n")), written.constData());
        // Existing sections are filled up first, with Skin and Tipus behind Szint. [Tabla] is then
        // added after a blank line, although the file had no blank lines between its sections.
        QVERIFY2(written.contains(crlf("[Jatek]\nSzint=2\nSkin=Default\nTipus=0\n\n[Tabla]\n")), written.constData());
        // A level other than 0 is saved in full as well: 20 is the clock value that level 2
        // brought in on reading.
        QVERIFY(written.endsWith(crlf("[Egyeb]\nIdoEgyseg=20\n")));
    }

    // A file without sections gets the full default text, set off from the comment by one blank
    // line.
    void commentsOnlyFileKeepsThemInFront()
    {
        writeFile(iniPath(), "; only a comment\r\n");
        const GameHeader header = readBack();
        QVERIFY(SaveSettings(m_dir->path(), Settings{header, QStringLiteral("Default")}).ok);
        QCOMPARE(readFile(iniPath()), crlf("; only a comment\n\n") + kFromNothing);
    }

    void everyOtherLineKeptByteForByte_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        // Written with level 0, Oszlop 8 and otherwise what the file says.
        const QByteArray rest = "Sor=10\nSzamjegy=10\nTalon=5\n";
        // A line without an equals sign still counts as an entry of its section, so new keys go
        // below "just a note" and "plain words". The line of blanks between stays too.
        QTest::newRow("lines without an equals sign")
            << QByteArray("[Jatek]\nSzint=0\njust a note\n[Tabla]\nOszlop=9\n  \t\nplain words\n")
            << QByteArray(
                   "[Jatek]\nSzint=0\njust a note\nSkin=Default\nTipus=0\n[Tabla]\nOszlop=8\n  \t\nplain words\n") +
                   rest;
        // Reading takes the first Oszlop, so writing has to change that same line. Changing the
        // second would leave the old value in force.
        QTest::newRow("duplicated key: the first changes, the second stays")
            << QByteArray("[Jatek]\nSzint=0\nSkin=Default\nTipus=0\n[Tabla]\nOszlop=9\nOszlop=12\n")
            << QByteArray("[Jatek]\nSzint=0\nSkin=Default\nTipus=0\n[Tabla]\nOszlop=8\nOszlop=12\n") + rest;
        // An existing key is changed wherever it stands, here in the second [tabla], while keys
        // found in neither section go to the end of the first one.
        QTest::newRow("duplicated section: the key of the second is changed there")
            << QByteArray("[Tabla]\nSor=10\n[Jatek]\nSzint=0\nSkin=Default\nTipus=0\n[tabla]\nOszlop=9\n")
            << QByteArray("[Tabla]\nSor=10\nSzamjegy=10\nTalon=5\n[Jatek]\nSzint=0\nSkin=Default\nTipus=0\n"
                          "[tabla]\nOszlop=8\n");
        // The text " ;x" belongs to the value, so Tipus reads as its default 0 and the line is
        // rewritten without it. The last line gets the line end it lacked, a CR like the file's
        // first, before new keys follow.
        QTest::newRow("LF and CR line ends, blanks, no end after the last line")
            << QByteArray("[Jatek]\rSzint = 0  \r\nSkin=Default\nTipus=0 ;x\n[Tabla]\nOszlop=9")
            << QByteArray("[Jatek]\rSzint = 0  \r\nSkin=Default\nTipus=0\n[Tabla]\nOszlop=8\r") +
                   QByteArray(rest).replace('\n', '\r');
        // Szint=3 stands before any section and is not read; the level is 0 from [Jatek]. Oszlop
        // is 8 already, so the original bytes stay as they are and only the missing sections are
        // added.
        QTest::newRow("lines before the first section and foreign bytes")
            << QByteArray("Szint=3\n\x81\x98\xFF=\x01\n[Jatek]\nSzint=0\nSkin=Default\nTipus=0\n[Tabla]\nOszlop=8\n") +
                   rest
            << QByteArray("Szint=3\n\x81\x98\xFF=\x01\n[Jatek]\nSzint=0\nSkin=Default\nTipus=0\n[Tabla]\nOszlop=8\n") +
                   rest;
        // An editor's UTF-8 mark stays in front, and the section behind it is the one changed.
        QTest::newRow("byte-order mark before the first section")
            << QByteArray("\xEF\xBB\xBF[Jatek]\nSzint=0\nSkin=Default\nTipus=0\n[Tabla]\nOszlop=9\n")
            << QByteArray("\xEF\xBB\xBF[Jatek]\nSzint=0\nSkin=Default\nTipus=0\n[Tabla]\nOszlop=8\n") + rest;
        // A comment right above a section belongs to that section: a key
        // missing from the one before goes above the comment.
        QTest::newRow("comment directly above the next section")
            << QByteArray("[Jatek]\nSzint=0\nSkin=Default\n; the board\n[Tabla]\nOszlop=9\n")
            << QByteArray("[Jatek]\nSzint=0\nSkin=Default\nTipus=0\n; the board\n[Tabla]\nOszlop=8\n") + rest;
        // Both marks must stay in front. If the second were taken as part of the line, [Jatek]
        // would not be found and a second section of that name would be written.
        QTest::newRow("two byte-order marks in a row")
            << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF[Jatek]\nSzint=0\nSkin=Default\nTipus=0\n[Tabla]\nOszlop=9\n")
            << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF[Jatek]\nSzint=0\nSkin=Default\nTipus=0\n[Tabla]\nOszlop=8\n") +
                   rest;
    }

    void everyOtherLineKeptByteForByte()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        // No row has [Pontok] or [Egyeb], so these two sections are expected at the end of each
        // result. The clock value 20 belongs to level 0.
        const QByteArray tail = "\n[Pontok]\nPontEl1=5\nPontEl2=10\nPontEl3=20\nPontEl4=40\nPontEl5=80\nPontEl6=160\n"
                                "PontEl7=320\nPontEl8=640\nPontIdo=-5\nPontKirak=-10\nPontNemKell=-50\nSugoHiba=-100\n"
                                "\n[Egyeb]\nIdoEgyseg=20\n";
        writeFile(iniPath(), before);
        GameHeader header = readBack();
        // The expected texts hold only for level 0, and a row whose level was misread should stop
        // here rather than fail in a long comparison of bytes.
        QCOMPARE(header.Szint, 0);
        header.Oszlop = 8;
        QVERIFY(SaveSettings(m_dir->path(), Settings{header, QStringLiteral("Default")}).ok);
        // New lines take the first line end the file uses.
        const QByteArray end = before.startsWith("[Jatek]\r") ? "\r" : "\n";
        // replace() changes the array it is called on, so the constant tail is copied first.
        QCOMPARE(readFile(iniPath()), after + QByteArray(tail).replace("\n", end));
    }

    // The first occurrence counts, both for a key repeated in one section and for one repeated
    // across two sections of the same name: 0 rather than 3, and 6 rather than 9.
    void duplicatedKeyReadsItsFirstOccurrence()
    {
        writeFile(iniPath(), "[Jatek]\r\nSzint=0\r\nSzint=3\r\n[Tabla]\r\nOszlop=6\r\n[TABLA]\r\nOszlop=9\r\n");
        const GameHeader header = readBack();
        QCOMPARE(header.Szint, 0);
        QCOMPARE(header.Oszlop, 6);
        QVERIFY(SaveSettings(m_dir->path(), Settings{header, QStringLiteral("Default")}).ok);
        const QByteArray written = readFile(iniPath());
        QVERIFY2(
            written.startsWith("[Jatek]\r\nSzint=0\r\nSzint=3\r\nSkin=Default\r\nTipus=0\r\n[Tabla]\r\nOszlop=6\r\n"),
            written.constData());
        // The later duplicate keeps its own 9. It does no harm to the next read, which again takes
        // the first occurrence and returns an equal header.
        QVERIFY2(written.contains("[TABLA]\r\nOszlop=9\r\n"), written.constData());
        QCOMPARE(readBack(), header);
    }

    // Written as it is, the name would put a second [Jatek] and Szint=0 ahead of the real Szint=1,
    // and the next read would give level 0. CR and LF each become a question mark, so three of
    // them appear in the name read back.
    void lineBreakInSkinCannotAddLines()
    {
        const GameHeader header = readBack();
        QVERIFY(SaveSettings(m_dir->path(), Settings{header, QStringLiteral("a\r\n[Jatek]\nSzint=0")}).ok);
        QString skin;
        const GameHeader back = readBack(&skin);
        QCOMPARE(back.Szint, 1);
        QCOMPARE(skin, QStringLiteral("a??[Jatek]?Szint=0"));
    }

    void fileThatIsNoTextIsPutAside_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QString>("reason");
        // The length is given because the constructor would otherwise stop at the NUL. The 31
        // bytes are 18 before it, the NUL itself and 12 after it, up to x=1 without its line end.
        QTest::newRow("NUL byte") << QByteArray("[Jatek]\r\nSzint=2\r\n\0[Sajat]\r\nx=1\r\n", 31)
                                  << QStringLiteral("A fájl nem szöveges: nulla bájtot tartalmaz.");
        // The 18 bytes of valid text push the file just past 1 MiB. The filler is a comment line,
        // so the size alone makes the file unacceptable.
        QTest::newRow("too large") << QByteArray("[Jatek]\r\nSzint=2\r\n") + QByteArray(1024 * 1024, '#')
                                   << QStringLiteral("A fájl túl nagy egy beállításfájlhoz (legfeljebb 1 MiB lehet).");
    }

    // Such a file reads as defaults, and the next save renames it out of the way before writing a
    // new one. The user gets a notice with the new name and the reason, but the save still counts
    // as done.
    void fileThatIsNoTextIsPutAside()
    {
        QFETCH(QByteArray, contents);
        QFETCH(QString, reason);
        writeFile(iniPath(), contents);
        // Backups of earlier runs are never overwritten.
        const QByteArray earlier = "an earlier backup";
        // With .bak already taken, the backup has to move on to .2.bak.
        writeFile(iniPath() + QStringLiteral(".bak"), earlier);
        GameHeader header = readBack();
        QCOMPARE(header.Szint, 1);
        // Another level than the default 1 is chosen, so the read after saving proves that the new
        // file was written and is the one in use.
        applyLevel(header, 4);

        const FileResult first = SaveSettings(m_dir->path(), Settings{header, QStringLiteral("Default")});
        QVERIFY2(first.ok, qPrintable(first.message));
        const QString backup = iniPath() + QStringLiteral(".2.bak");
        // A notice consists of a heading, the path in the platform's notation and the reason,
        // separated by single CR characters.
        const QStringList parts = first.notice.split(QLatin1Char('\r'));
        QCOMPARE(parts.size(), 3);
        QCOMPARE(parts.at(0), QStringLiteral("A beállításfájl nem volt olvasható, ezért félretettük ezen a néven:"));
        QCOMPARE(parts.at(1), QDir::toNativeSeparators(backup));
        QCOMPARE(parts.at(2), reason + QStringLiteral(" Helyette új beállításfájl készült."));
        // The backup must hold the old contents unchanged, including the NUL or the oversized
        // filler.
        QCOMPARE(readFile(backup), contents);
        QCOMPARE(readFile(iniPath() + QStringLiteral(".bak")), earlier);
        QCOMPARE(readBack(), header);

        // Said once: the fresh file is written from then on without a word.
        const FileResult second = SaveSettings(m_dir->path(), Settings{header, QStringLiteral("Default")});
        QVERIFY(second.ok);
        QVERIFY(second.notice.isEmpty());
        QVERIFY(!QFileInfo::exists(iniPath() + QStringLiteral(".3.bak")));
    }

    // The names run from .bak through .2.bak to .99.bak, 99 in all. With all of them taken, the
    // save fails and leaves the unreadable file where it is, since replacing it would lose the
    // only copy.
    void backupNamesRunOutWithReport()
    {
        // Seven characters and the NUL make eight bytes; without the length the NUL would be
        // missing and the file would be ordinary text.
        const QByteArray contents("[Jatek]\0", 8);
        writeFile(iniPath(), contents);
        writeFile(iniPath() + QStringLiteral(".bak"), "x");
        for (int n = 2; n <= 99; ++n)
            writeFile(iniPath() + QStringLiteral(".%1.bak").arg(n), "x");
        const FileResult result = SaveSettings(m_dir->path(), Settings{readBack(), QStringLiteral("Default")});
        QVERIFY(!result.ok);
        QVERIFY(result.message.startsWith(QStringLiteral("A beállítások nem menthetők.\r")));
        QCOMPARE(readFile(iniPath()), contents);
    }

    // A read on this path falls back to the defaults without complaint. Only the save reports the
    // trouble, in one message and without removing the folder.
    void unwritableTargetGivesOneReport()
    {
        // A folder in the file's place: it can be neither read nor replaced.
        QVERIFY(QDir().mkpath(iniPath()));
        const FileResult result = SaveSettings(m_dir->path(), Settings{readBack(), QStringLiteral("Default")});
        QVERIFY(!result.ok);
        const QStringList parts = result.message.split(QLatin1Char('\r'));
        QCOMPARE(parts.size(), 3);
        QCOMPARE(parts.at(0), QStringLiteral("A beállítások nem menthetők."));
        QCOMPARE(parts.at(1), QDir::toNativeSeparators(iniPath()));
        // The wording of the reason is left open; it only has to be there.
        QVERIFY(!parts.at(2).isEmpty());
        QVERIFY(QFileInfo(iniPath()).isDir());
    }

    // The header comes from the temporary folder, and only the save is aimed at a folder that does
    // not exist. The message must name the full path of the file that could not be written.
    void missingProgramFolderGivesReport()
    {
        const QString folder = m_dir->filePath(QStringLiteral("nincs/ilyen"));
        const FileResult result = SaveSettings(folder, Settings{readBack(), QStringLiteral("Default")});
        QVERIFY(!result.ok);
        QVERIFY(result.message.contains(QDir::toNativeSeparators(QDir(folder).filePath("Mirelda.ini"))));
    }
};

// These tests need no window system, so a QCoreApplication is enough. The generated moc file is
// included below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestSettingsFile)
#include "test_settings_file.moc"
