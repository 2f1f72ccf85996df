// SPDX-License-Identifier: GPL-3.0-or-later
// The atomic write of a file made piece by piece: every byte in order whatever the pieces, the old file whole
// when the disk fills or the maker gives up, the maker stopped soon after a refusal, and no thread left behind.
#include "tests/support/failing_disk.h"
#include "tests/support/files_test_util.h"
#include "files/atomic_write.h"

#include <QDir>
#include <QList>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>

using namespace mirelda;
using namespace mirelda::test;

namespace {

const QString kWhat = QStringLiteral("A lista mentése nem sikerült.");
const QByteArray kOldBytes = "old contents";

// Pieces of this size reach the first megabyte, which is written before
// any thread is started, after 16 pieces.
constexpr qint64 kPiece = 64 * 1024;

// The byte at offset of the file: it tells each piece and each place in
// it from the others, so that a piece lost, doubled, moved or overwritten
// shows.
char byteAt(qint64 offset)
{
    return static_cast<char>((offset * 7 + (offset >> 11) * 13 + (offset >> 19)) & 0xff);
}

QByteArray expectedFile(qint64 size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i)
        bytes[i] = byteAt(i);
    return bytes;
}

// Hands the pieces of the given sizes to the sink, every one from the same
// buffer, filled afresh each time: a writer that kept a piece's place and
// not its bytes writes the next piece's bytes in its stead. Stops at the
// first piece refused; offered counts the pieces handed over.
struct PieceMaker {
    QList<qint64> sizes;
    int offered = 0;
    // Called after each piece taken, with its index.
    std::function<void(int)> afterPiece;

    void operator()(const ByteSink& sink)
    {
        QByteArray buffer;
        qint64 offset = 0;
        for (int i = 0; i < sizes.size(); ++i) {
            buffer.resize(sizes[i]);
            for (qint64 b = 0; b < sizes[i]; ++b)
                buffer[b] = byteAt(offset + b);
            offset += sizes[i];
            ++offered;
            if (!sink(QByteArrayView(buffer)))
                return;
            if (afterPiece)
                afterPiece(i);
        }
    }
};

QList<qint64> equalPieces(int count)
{
    return QList<qint64>(count, kPiece);
}

qint64 total(const QList<qint64>& sizes)
{
    qint64 sum = 0;
    for (qint64 size : sizes)
        sum += size;
    return sum;
}

// The ids of this process's threads, from the system's list of them.
QSet<QString> threadIds()
{
    const QStringList ids = QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    return QSet<QString>(ids.cbegin(), ids.cend());
}

enum class Ending { Whole, DiskFull, MakerThrows };

} // namespace

Q_DECLARE_METATYPE(Ending)

class TestPieceWrites : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString target() const { return m_dir->filePath(QStringLiteral("Mirelda.csv")); }
    QStringList entries() const { return folderEntries(m_dir->path()); }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        writeFile(target(), kOldBytes);
    }
    void cleanup() { m_dir.reset(); }

    void bytesArriveInOrder_data()
    {
        QTest::addColumn<QList<qint64>>("sizes");
        QTest::newRow("one piece") << QList<qint64>{100};
        QTest::newRow("all within the first megabyte") << equalPieces(15);
        QTest::newRow("many pieces past the first megabyte") << equalPieces(80);
        // Empty pieces, single bytes, pieces larger than any before them
        // and one that crosses the first megabyte.
        QTest::newRow("pieces of every size")
            << QList<qint64>{0,       1, 7,      300 * 1024, kPiece - 1, 999'990,       20, 0, 5, 3 * kPiece,
                             2 << 20, 1, kPiece, kPiece + 1, 0,          (1 << 20) + 3, 17};
    }
    void bytesArriveInOrder()
    {
        QFETCH(QList<qint64>, sizes);
        PieceMaker maker{sizes, 0, {}};
        const FileResult result = writeFileAtomically(target(), std::ref(maker), kWhat);
        QVERIFY2(result.ok, qPrintable(result.message));
        QCOMPARE(maker.offered, sizes.size());
        const QByteArray written = readFile(target());
        QCOMPARE(written.size(), total(sizes));
        QVERIFY(written == expectedFile(total(sizes)));
        QCOMPARE(entries(), QStringList{QStringLiteral("Mirelda.csv")});
    }

    // Wherever the first byte the disk refuses falls, in the megabyte
    // written at once or among the pieces written beside the making, even
    // in the last piece, after the maker is done: the old file stays whole,
    // the report says why, and the maker is stopped within the two pieces
    // the writer holds instead of making all the rest.
    void piecesStopSoonAfterTheDiskFills_data()
    {
        QTest::addColumn<qint64>("limit");
        QTest::newRow("in the first piece") << qint64(1000);
        QTest::newRow("in the first megabyte") << 5 * kPiece + 17;
        QTest::newRow("at the end of a piece past the first megabyte") << 20 * kPiece;
        QTest::newRow("long after the first megabyte") << 70 * kPiece + 4000;
        QTest::newRow("in the last piece") << 199 * kPiece + 1;
        QTest::newRow("all but the last byte") << 200 * kPiece - 1;
    }
    void piecesStopSoonAfterTheDiskFills()
    {
        QFETCH(qint64, limit);
        const QList<qint64> sizes = equalPieces(200);
        PieceMaker maker{sizes, 0, {}};
        const QStringList before = entries();
        FileResult result;
        {
            FileSizeLimit full(limit);
            QVERIFY(full.active());
            result = writeFileAtomically(target(), std::ref(maker), kWhat);
        }

        QVERIFY(!result.ok);
        const QStringList parts = result.message.split(QLatin1Char('\r'));
        QCOMPARE(parts.size(), 3);
        QCOMPARE(parts.at(0), kWhat);
        QCOMPARE(parts.at(1), target());
        QVERIFY2(!parts.at(2).trimmed().isEmpty() && parts.at(2) != QLatin1String("Unknown error"),
                 qPrintable(parts.at(2)));
        QCOMPARE(readFile(target()), kOldBytes);
        QCOMPARE(entries(), before);

        // The piece holding the first refused byte, and the ones the maker
        // was asked for after it.
        const int refusedPiece = static_cast<int>(limit / kPiece);
        const int offeredAfter = maker.offered - (refusedPiece + 1);
        QVERIFY2(offeredAfter <= 2,
                 qPrintable(QStringLiteral("%1 pieces made after the refused one").arg(offeredAfter)));
    }

    // The thread the later pieces are written on has ended once the write
    // returns, whether it went through, the disk filled or the maker threw.
    void noThreadOutlivesTheWrite_data()
    {
        QTest::addColumn<Ending>("ending");
        QTest::newRow("written whole") << Ending::Whole;
        QTest::newRow("disk full") << Ending::DiskFull;
        QTest::newRow("maker throws") << Ending::MakerThrows;
    }
    void noThreadOutlivesTheWrite()
    {
        QFETCH(Ending, ending);
        constexpr int kPieces = 60;
        // Past the first megabyte, before the disk fills or the maker throws.
        constexpr int kLooked = 24;
        constexpr int kLastMade = 40;

        const QSet<QString> before = threadIds();
        QSet<QString> during;
        PieceMaker maker{equalPieces(kPieces), 0, [&](int piece) {
                             if (piece == kLooked)
                                 during = threadIds();
                             if (piece == kLastMade && ending == Ending::MakerThrows)
                                 throw std::runtime_error("the maker gives up");
                         }};
        std::optional<FileSizeLimit> full;
        if (ending == Ending::DiskFull) {
            full.emplace(kLastMade * kPiece);
            QVERIFY(full->active());
        }
        bool thrown = false;
        FileResult result;
        try {
            result = writeFileAtomically(target(), std::ref(maker), kWhat);
        } catch (const std::runtime_error&) {
            thrown = true;
        }
        full.reset();

        QCOMPARE(thrown, ending == Ending::MakerThrows);
        switch (ending) {
        case Ending::Whole:
            QVERIFY2(result.ok, qPrintable(result.message));
            QVERIFY(readFile(target()) == expectedFile(kPieces * kPiece));
            break;
        case Ending::DiskFull:
            QVERIFY(!result.ok);
            QCOMPARE(readFile(target()), kOldBytes);
            break;
        case Ending::MakerThrows:
            QCOMPARE(readFile(target()), kOldBytes);
            break;
        }
        QCOMPARE(entries(), QStringList{QStringLiteral("Mirelda.csv")});

        // The writer's own thread was there while the pieces were made...
        const QSet<QString> born = during - before;
        QVERIFY(!born.isEmpty());
        // ...and is gone: a joined thread leaves the system's list a moment
        // after the join, so the list is given that moment.
        QTRY_VERIFY_WITH_TIMEOUT((threadIds() & born).isEmpty(), 10000);
    }
};

QTEST_GUILESS_MAIN(TestPieceWrites)
#include "test_piece_writes.moc"
