// SPDX-License-Identifier: GPL-3.0-or-later
// An installed program: told from a portable one by its marker, which names the folder of what came with it, its
// files kept in the player's own folder, its install tree only read.
#include "app/data_folder.h"
#include "files/results_file.h"
#include "files/tile_set.h"
#include "tests/support/fmain_fixture.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTest>
#include <QTextBrowser>

#include <unistd.h>

using namespace mirelda;
using namespace mirelda::test;

namespace {

// Runs the program with its install tree and the player's folder apart, and checks which folder
// each thing is read from and written to. The table-driven tests put a marker or an obstacle into
// a scratch folder and compare what programFoldersOf and prepareDataFolder return for it. The last
// two tests start a whole StartedApp over two temporary folders and compare a snapshot of the
// install tree from before the start with one taken after the app is gone. The small writers at
// the top report failure as false, so callers wrap them in QVERIFY. QStandardPaths stays in test
// mode throughout, except in the one test that turns it off and must turn it on again.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Fills the whole picture with one colour, so a test can tell from a single pixel which set a
// loaded tile came from.
bool writeTile(const QString& path, QColor colour)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(kTileSize, kTileSize, QImage::Format_RGB32);
    image.fill(colour);
    // The format is named outright because the tile loader decodes BMP content only.
    return image.save(path, "BMP");
}

// Every path below folder with its size, mode and content hash: what a run
// must leave as it was.
QStringList snapshot(const QString& folder)
{
    QStringList lines;
    // Hidden and System bring in dot files, dangling links, pipes and sockets, so a stray file of
    // such a kind would show up too. Folders are listed as well, which makes a newly created empty
    // folder visible.
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        // Stays empty for a folder and for a file that cannot be opened, so a file that turns
        // unreadable between two snapshots changes its line.
        QByteArray hash;
        if (info.isFile()) {
            QFile file(path);
            if (file.open(QIODevice::ReadOnly))
                hash = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex();
        }
        lines << QStringLiteral("%1 %2 %3 %4")
                     .arg(path)
                     .arg(info.size())
                     .arg(static_cast<int>(info.permissions()))
                     .arg(QString::fromLatin1(hash));
    }
    // QDirIterator promises no order; unsorted, two snapshots of the same tree could differ.
    lines.sort();
    return lines;
}

} // namespace

class TestInstalled : public QObject {
    Q_OBJECT
private slots:
    // Sends the standard locations of this process to test folders, so the run does not touch the
    // real player's files.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void foldersOfTheExecutable_data();
    void foldersOfTheExecutable();
    void shippedFolderNamedByTheMarker_data();
    void shippedFolderNamedByTheMarker();
    void playerFolderFollowsXdgDataHome();
    void dataFolderPrepared_data();
    void dataFolderPrepared();
    void unwritableFolderNamed();
    void runKeepsEverythingAtHome();
    void saveProposedAtHome();
};

void TestInstalled::foldersOfTheExecutable_data()
{
    QTest::addColumn<bool>("marker");
    QTest::addColumn<QString>("player");
    QTest::addColumn<bool>("portable");
    // A usable player's folder is passed here on purpose: without the marker it must be ignored.
    QTest::newRow("no marker: portable, whatever the player's folder")
        << false << QStringLiteral("/home/x/Mirelda") << true;
    QTest::newRow("marker: the player's folder") << true << QStringLiteral("/home/x/.local/share/Mirelda") << false;
    // The data folder is expected empty here. It must not fall back to the executable's folder,
    // which an installed program only reads.
    QTest::newRow("marker without a player's folder") << true << QString() << false;
}

void TestInstalled::foldersOfTheExecutable()
{
    QFETCH(bool, marker);
    QFETCH(QString, player);
    QFETCH(bool, portable);
    QTemporaryDir exe;
    // The marker holds a comment and no shipped line, so the shipped folder is the executable's
    // own in every row.
    if (marker)
        QVERIFY(writeFile(exe.filePath(QString::fromLatin1(kInstalledMarkerName)), "# installed\n"));
    const ProgramFolders folders = programFoldersOf(exe.path(), player);
    // Both folders end in a slash, which lets callers append a file name directly: player
    // "/home/x/.local/share/Mirelda" becomes data "/home/x/.local/share/Mirelda/".
    QCOMPARE(folders.shipped, exe.path() + QLatin1Char('/'));
    if (portable)
        QCOMPARE(folders.data, folders.shipped);
    else
        QCOMPARE(folders.data, player.isEmpty() ? QString() : player + QLatin1Char('/'));
}

void TestInstalled::shippedFolderNamedByTheMarker_data()
{
    // The executable lies in lib/mirelda of a scratch tree that also has
    // share/games/mirelda and "other/Színes adat"; "@" in the marker stands
    // for the tree's full path.
    QTest::addColumn<QByteArray>("marker");
    QTest::addColumn<QString>("shipped"); // below the tree
    // Two steps up from lib/mirelda reach the tree, so the result is share/games/mirelda below it.
    // The expected path has no ".." left in it, so the name must come back resolved.
    QTest::newRow("relative to the executable's folder")
        << QByteArray("# installed\nshipped=../../share/games/mirelda\n") << "share/games/mirelda";
    QTest::newRow("absolute") << QByteArray("shipped=@/share/games/mirelda\n") << "share/games/mirelda";
    // The first line end must be taken off as a pair, and the last line must count although
    // nothing ends it.
    QTest::newRow("CR LF lines, no line end at the close")
        << QByteArray("# installed\r\nshipped=../../share/games/mirelda") << "share/games/mirelda";
    // The two escaped bytes are the UTF-8 form of "í". The second escape ends before "n" only
    // because that is no hex digit; a letter from a to f there would be read as part of it.
    QTest::newRow("a name in UTF-8") << QByteArray("shipped=../../other/Sz\xc3\xadnes adat\n")
                                     << QStringLiteral("other/Színes adat");
    QTest::newRow("no shipped line: all beside the executable") << QByteArray("# installed\n") << "lib/mirelda";
    QTest::newRow("an empty name") << QByteArray("shipped=\n") << "lib/mirelda";
    QTest::newRow("a folder that is not there") << QByteArray("shipped=../../share/games/gone\n") << "lib/mirelda";
    // Names the marker itself, which surely exists beside the executable, so it is the check for a
    // folder that turns it down.
    QTest::newRow("a file, not a folder") << QByteArray("shipped=Mirelda.installed\n") << "lib/mirelda";
    // The shipped line after the 5000 signs is a valid one. The expected fallback shows that an
    // overlong marker is not used even where it would make sense.
    QTest::newRow("longer than any marker") << QByteArray(5000, '#') + "\nshipped=../../share/games/mirelda\n"
                                            << "lib/mirelda";
}

void TestInstalled::shippedFolderNamedByTheMarker()
{
    QFETCH(QByteArray, marker);
    QFETCH(QString, shipped);
    QTemporaryDir tree;
    // All three folders exist in every row, so a fallback to lib/mirelda comes from the marker's
    // contents and not from a missing target.
    QVERIFY(QDir(tree.path()).mkpath(QStringLiteral("lib/mirelda")));
    QVERIFY(QDir(tree.path()).mkpath(QStringLiteral("share/games/mirelda")));
    QVERIFY(QDir(tree.path()).mkpath(QStringLiteral("other/Színes adat")));
    const QString exe = tree.filePath(QStringLiteral("lib/mirelda"));
    // The marker is bytes, so the path goes in as encoded bytes as well. Rows without "@" pass
    // through unchanged.
    marker.replace('@', QFile::encodeName(tree.path()));
    QVERIFY(writeFile(QDir(exe).filePath(QString::fromLatin1(kInstalledMarkerName)), marker));
    const ProgramFolders folders = programFoldersOf(exe, QStringLiteral("/home/x/.local/share/Mirelda"));
    QCOMPARE(folders.shipped, tree.filePath(shipped) + QLatin1Char('/'));
    // The same in every row: the shipped line moves only what came with the program, never the
    // player's folder.
    QCOMPARE(folders.data, QStringLiteral("/home/x/.local/share/Mirelda/"));
}

void TestInstalled::playerFolderFollowsXdgDataHome()
{
    // The test mode's own folder would hide the variable.
    QStandardPaths::setTestModeEnabled(false);
    QTemporaryDir home;
    // Null when the variable was not set; it then comes back as an empty one, which the XDG rules
    // treat like an unset one.
    const QByteArray before = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path()));
    const QString folder = playerDataFolder();
    qputenv("XDG_DATA_HOME", before);
    QStandardPaths::setTestModeEnabled(true);
    // Compared only after the variable and the test mode are restored. A failing QCOMPARE returns
    // at once and would otherwise leave both changed for the tests that follow.
    QCOMPARE(folder, home.filePath(QStringLiteral("Mirelda")));
}

void TestInstalled::dataFolderPrepared_data()
{
    QTest::addColumn<QString>("relative"); // below a scratch folder; "" for no folder at all
    QTest::addColumn<QString>("inTheWay"); // a plain file put there first
    QTest::addColumn<QString>("reason");   // part of the report; "" when the folder is usable
    QTest::newRow("made with its parents") << "a/b/Mirelda"
                                           << ""
                                           << "";
    // Writing the ini file also creates the folder around it, so prepareDataFolder meets a folder
    // that exists and has contents.
    QTest::newRow("already there") << "Mirelda"
                                   << "Mirelda/Mirelda.ini"
                                   << "";
    QTest::newRow("a file where a parent goes") << "share/Mirelda"
                                                << "share"
                                                << "Az útvonal egyik tagja nem mappa, hanem fájl.";
    // The obstacle has the very name of the wanted folder, unlike the row above, where it blocks
    // the parent.
    QTest::newRow("a file in its place") << "Mirelda"
                                         << "Mirelda"
                                         << "Ezen a néven";
    QTest::newRow("no folder for the user") << ""
                                            << ""
                                            << "XDG_DATA_HOME";
}

void TestInstalled::dataFolderPrepared()
{
    QFETCH(QString, relative);
    QFETCH(QString, inTheWay);
    QFETCH(QString, reason);
    QTemporaryDir scratch;
    if (!inTheWay.isEmpty())
        QVERIFY(writeFile(scratch.filePath(inTheWay), "x"));
    const QString folder = relative.isEmpty() ? QString() : scratch.filePath(relative);
    const QString report = prepareDataFolder(folder);
    // True when the plain file has the folder's own name: "Mirelda" against "Mirelda" matches,
    // while "Mirelda/Mirelda.ini" is a file inside a usable folder and does not.
    const bool fileInPlace = !inTheWay.isEmpty() && inTheWay == relative;
    if (reason.isEmpty() && !fileInPlace) {
        QCOMPARE(report, QString());
        QVERIFY(QFileInfo(folder).isDir());
        return;
    }
    // One report naming the folder and the reason, in the shape of every
    // file error: what, where, why.
    QVERIFY(report.startsWith(QStringLiteral("A játékos mappája nem használható")));
    // Two carriage returns part the report into its three pieces.
    QCOMPARE(report.count(QLatin1Char('\r')), 2);
    if (!folder.isEmpty())
        QVERIFY2(report.contains(QDir::toNativeSeparators(folder)), qPrintable(report));
    if (!reason.isEmpty())
        QVERIFY2(report.contains(reason), qPrintable(report));
}

// A folder the player cannot write into. Root writes anywhere, so a run as
// root repeats this test as an unprivileged user.
void TestInstalled::unwritableFolderNamed()
{
    // Permission bits do not stop root, so the check below would fail for it. The child runs this
    // same function with another user id, skips this branch and does the real work.
    if (::geteuid() == 0) {
        const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
        if (setpriv.isEmpty())
            QSKIP("no setpriv to run this as an unprivileged user");
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The inherited home may be closed to the other user; the temporary folder is open to
        // every user.
        environment.insert(QStringLiteral("HOME"), QDir::tempPath());
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        // Starts this very test binary with one function name as its argument, so just this test
        // runs again. User, group and extra groups all change, or a right left over from root's
        // groups could remain.
        child.start(setpriv,
                    {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups"),
                     QCoreApplication::applicationFilePath(), QStringLiteral("unwritableFolderNamed")});
        const bool finished = child.waitForFinished(60000);
        // A child that hangs is killed, and what it printed so far still goes into the failure
        // message.
        if (!finished)
            child.kill();
        const QByteArray output = child.readAll();
        QVERIFY2(finished && child.exitCode() == 0, output.constData());
        // A skipped test also ends with exit code 0, so the PASS line is asked for by name.
        QVERIFY2(output.contains("PASS   : TestInstalled::unwritableFolderNamed()"), output.constData());
        return;
    }
    QTemporaryDir scratch;
    const QString folder = scratch.filePath(QStringLiteral("Mirelda"));
    QVERIFY(QDir().mkdir(folder));
    // Read and enter without write: the folder is found and can be listed, and only writing into
    // it is refused.
    QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    // Gives the write right back even when a check below returns early. Declared after scratch, it
    // runs before scratch removes the tree.
    const auto writable = qScopeGuard(
        [&folder] { QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); });
    const QString report = prepareDataFolder(folder);
    QVERIFY2(report.endsWith(QStringLiteral("\rA mappába nincs írási jog.")), qPrintable(report));
    QVERIFY2(report.contains(QDir::toNativeSeparators(folder)), qPrintable(report));
}

void TestInstalled::runKeepsEverythingAtHome()
{
    QTemporaryDir home;
    QTemporaryDir install;
    const QString data = home.path() + QLatin1Char('/');
    const QString shipped = install.path() + QLatin1Char('/');
    QVERIFY(QFile::copy(QStringLiteral(MIRELDA_HELP_FILE), shipped + QStringLiteral("Mirelda.hlp")));
    QVERIFY(writeFile(shipped + QString::fromLatin1(kInstalledMarkerName), "# installed\n"));
    // Retro comes with the program and the player has one of their own;
    // Színes only comes with the program.
    QVERIFY(writeTile(shipped + QStringLiteral("TileSet/Retro/Tile1.bmp"), Qt::red));
    // Only the installed Retro has a tile 2. If the two Retro folders were merged, this red
    // picture would turn up in the loaded list.
    QVERIFY(writeTile(shipped + QStringLiteral("TileSet/Retro/Tile2.bmp"), Qt::red));
    QVERIFY(writeTile(shipped + QStringLiteral("TileSet/Színes/Tile3.bmp"), Qt::green));
    QVERIFY(writeTile(data + QStringLiteral("TileSet/Retro/Tile1.bmp"), Qt::blue));
    // Taken after the last file is put into the install tree and before the app starts, so any
    // difference later is the app's doing.
    const QStringList before = snapshot(shipped);

    {
        // The app lives in this inner block so that whatever it writes while closing is done
        // before the last snapshot.
        StartedApp app(ProgramFolders(data, shipped));
        QVERIFY(app.ok());
        QVERIFY(QFileInfo::exists(data + QStringLiteral("TileSet/Default/Tile0.bmp")));

        // Retro lies under both roots and is listed once. The Default folder exported at the start
        // does not appear under its own name, since the first entry stands for it.
        QCOMPARE(tileSetList(app.flow().folders()),
                 (QStringList{QStringLiteral(".Default."), QStringLiteral("Retro"), QStringLiteral("Színes")}));
        // The player's Retro hides the whole installed one: its tile 2 is not taken.
        app.main().LoadTileSet(QStringLiteral("Retro"));
        QCOMPARE(app.main().tiles().at(1).pixelColor(32, 32), QColor(Qt::blue));
        // Tile 2 must still be the built-in picture, neither blue nor the red of the installed
        // set.
        QCOMPARE(app.main().tiles().at(2), builtinTiles().at(2));
        app.main().LoadTileSet(QStringLiteral("Színes"));
        QCOMPARE(app.main().tiles().at(3).pixelColor(32, 32), QColor(Qt::green));

        // A won game's result, then the settings.
        QVERIFY(app.startGame(5, 5, 10, 2, QStringLiteral("Otthon")));
        app.shapeBoard({QStringLiteral(".h..."), QStringLiteral("....."), QStringLiteral("....."),
                        QStringLiteral("....."), QStringLiteral(".....")});
        ModalScript script;
        // Queued before the click, because the box opens inside the click's own handling and needs
        // its answer there.
        script.then(clickButton(QStringLiteral("&Nem")));
        QTest::mouseClick(&app.boardPanel(), Qt::LeftButton, {}, cellCentre(1, 1, 64));
        QVERIFY(script.done());
        QCOMPARE(readResults(data).records.size(), 1);
        app.flow().storeSettings();
        QVERIFY(QFileInfo::exists(data + QStringLiteral("Mirelda.ini")));
    }
    QCOMPARE(snapshot(shipped), before);
}

// Lets the save dialog open and looks at the folder it offers, then saves a game and checks that
// the install tree stays as it was.
void TestInstalled::saveProposedAtHome()
{
    QTemporaryDir home;
    QTemporaryDir install;
    const QString data = home.path() + QLatin1Char('/');
    const QString shipped = install.path() + QLatin1Char('/');
    QVERIFY(writeFile(shipped + QString::fromLatin1(kInstalledMarkerName), "# installed\n"));
    const QStringList before = snapshot(shipped);
    {
        StartedApp app(ProgramFolders(data, shipped));
        QVERIFY(app.ok());
        // A save, proposed at home.
        QVERIFY(app.startGame(5, 5, 10, 2, QStringLiteral("Otthon")));
        // Stays empty if the box that opens is no file dialog, and the comparison further down
        // then fails.
        QString proposedFolder;
        ModalScript save;
        // The folder is read before chooseFile acts. The chosen file lies in Save itself, so
        // reading it afterwards could pass whatever the dialog had proposed.
        save.then(inspectThen(
                      [&proposedFolder](QWidget* modal) {
                          if (auto* dialog = qobject_cast<QFileDialog*>(modal))
                              proposedFolder = dialog->directory().absolutePath();
                      },
                      chooseFile(data + QStringLiteral("Save/otthon.mrd"))))
            .then(clickButton(QStringLiteral("OK")));
        app.main().action(ToolButton::Save)->trigger();
        QVERIFY(save.done());
        QCOMPARE(proposedFolder, QDir(data + QStringLiteral("Save")).absolutePath());
        QVERIFY(QFileInfo::exists(data + QStringLiteral("Save/otthon.mrd")));

        // The help is the one that came with the program.
        app.main().tbHelpClick();
        auto* window = app.main().findChild<QWidget*>(QStringLiteral("mireldaHelpWindow"));
        QVERIFY(window);
        auto* browser = window->findChild<QTextBrowser*>(QStringLiteral("helpBrowser"));
        QVERIFY(browser);
        QCOMPARE(QFileInfo(browser->source().toLocalFile()).canonicalFilePath(),
                 QFileInfo(shipped + QStringLiteral("Mirelda.hlp")).canonicalFilePath());
        window->close();
    }
    // Covers the save and the opened help: neither may leave a file in the install tree or change
    // one.
    QCOMPARE(snapshot(shipped), before);
}

// Supplies main. The moc file included below is needed because the Q_OBJECT class is declared in a
// source file and not in a header.
QTEST_MAIN(TestInstalled)
#include "test_installed.moc"
