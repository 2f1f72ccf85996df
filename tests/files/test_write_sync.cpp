// SPDX-License-Identifier: GPL-3.0-or-later
// Which writes wait for the disk: the settings do, the pictures of the
// Default set, written again whenever missing, do not; both replace a file
// in one step. The system's sync calls are counted by taking their place in
// this program.
#include "tests/support/files_test_util.h"
#include "engine/gameheader.h"
#include "files/atomic_write.h"
#include "files/settings_file.h"
#include "files/tile_set.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>

#include <dlfcn.h>
#include <unistd.h>

namespace {

std::atomic<int> g_syncs{0};

template <typename Call>
int forward(const char* name, int fd)
{
    g_syncs.fetch_add(1);
    const auto next = reinterpret_cast<Call>(::dlsym(RTLD_NEXT, name));
    return next ? next(fd) : 0;
}

} // namespace

// Qt syncs a file through one of these two; as they are defined here, the
// libraries' calls come here first.
extern "C" int fsync(int fd)
{
    return forward<int (*)(int)>("fsync", fd);
}

extern "C" int fdatasync(int fd)
{
    return forward<int (*)(int)>("fdatasync", fd);
}

using namespace mirelda;
using namespace mirelda::test;

class TestWriteSync : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString folder() const { return m_dir->path() + QLatin1Char('/'); }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        g_syncs = 0;
    }
    void cleanup() { m_dir.reset(); }

    // The count sees the syncs a write makes: the settings file's.
    void settingsWriteSyncs()
    {
        const Settings defaults;
        QVERIFY(SaveSettings(folder(), defaults).ok);
        QVERIFY(g_syncs > 0);
    }

    void firstStartsPicturesWithoutSync()
    {
        QVERIFY(exportDefaultTileSet(folder(), builtinTiles()).ok);
        QCOMPARE(g_syncs.load(), 0);
        const QDir set(folder() + QStringLiteral("TileSet/Default"));
        QStringList expected;
        for (int n = 0; n < kTileCount; ++n)
            expected << tileFileName(n);
        expected.sort();
        QCOMPARE(set.entryList(QDir::Files, QDir::Name), expected);
        QList<QImage> tiles = builtinTiles();
        QVERIFY(LoadTileSet(folder(), QStringLiteral("Default"), tiles).ok);
    }

    // Without the sync the old file is still replaced in one rename, its
    // permissions kept, a name left by a write that was cut off passed over,
    // and nothing else left beside it.
    void unsyncedWriteReplacesInOneStep()
    {
        const QString path = folder() + QStringLiteral("picture.bmp");
        writeFile(path, "old");
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
        writeFile(path + QStringLiteral(".1.new"), "cut off");
        const FileResult result = writeFileAtomically(path, "new bytes", QStringLiteral("Mi"), Durability::Unsynced);
        QVERIFY2(result.ok, qPrintable(result.message));
        QCOMPARE(g_syncs.load(), 0);
        QCOMPARE(readFile(path), QByteArray("new bytes"));
        QCOMPARE(QFileInfo(path).permissions() &
                     (QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther),
                 QFile::ReadOwner | QFile::WriteOwner);
        QCOMPARE(QDir(folder()).entryList(QDir::Files, QDir::Name),
                 (QStringList{QStringLiteral("picture.bmp"), QStringLiteral("picture.bmp.1.new")}));
    }
};

QTEST_MAIN(TestWriteSync)
#include "test_write_sync.moc"
