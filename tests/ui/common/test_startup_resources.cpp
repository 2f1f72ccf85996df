// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up resources: icons drawn once from the artwork, and named fonts resolved to installed faces.
#include "ui/common/named_font.h"
#include "ui/common/prepared_icon.h"

#include <QtTest>

#include <QFontDatabase>
#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <utility>

using namespace mirelda;

namespace {

// The `:/` prefix names a file inside the compiled-in Qt resources, so nothing can be drawn from
// it until initTestCase() has registered them.
const QString kArtwork = QStringLiteral(":/icons/tb05.svg");

// The two ways an icon is made from the artwork.
enum class Maker { Prepared, OnFirstUse };

QIcon made(Maker maker, const QString& path)
{
    // The prepared icon gets four sides, and the tests that compare drawings ask for 16, 32 or
    // 128, all of them among the four. A side outside the list would be scaled from a stored
    // picture and could not match a fresh drawing.
    return maker == Maker::Prepared ? preparedIcon(path, {16, 32, 64, 128}) : drawnOnFirstUse(path);
}

QImage picture(const QIcon& icon, int side, QIcon::Mode mode = QIcon::Normal)
{
    // Both sides of a comparison are brought to one pixel format, so that two equal drawings do
    // not differ merely by how they are stored.
    return icon.pixmap(QSize(side, side), mode).toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

// QTest carries a column's values through the meta-type system, which has to know the enum. The
// macro must stand outside any namespace, hence after the anonymous one closes.
Q_DECLARE_METATYPE(Maker)

class TestStartupResources : public QObject {
    Q_OBJECT
private slots:
    // Resources that come from a static library are not registered by themselves; the macro does
    // it before the first test needs the artwork.
    void initTestCase() { Q_INIT_RESOURCE(resources); }
    void iconDrawnAsTheSvgEngineDraws_data();
    void iconDrawnAsTheSvgEngineDraws();
    void disabledIconFromTheDrawing_data() { makers(); }
    void disabledIconFromTheDrawing();
    void missingArtworkGivesNullIcon_data() { makers(); }
    void missingArtworkGivesNullIcon();
    void preparedIconHoldsTheAskedSizes();
    void pictureKeptAfterTheFirstPaint();
    void fontStartsWithInstalledFace_data();
    void fontStartsWithInstalledFace();
    void fontResolvedTheSameEachTime();

private:
    // Kept out of the slots section, since QTest would run a private slot as a test of its own.
    // The two `_data` slots call it to share their rows.
    static void makers();
};

void TestStartupResources::makers()
{
    QTest::addColumn<Maker>("maker");
    QTest::newRow("prepared") << Maker::Prepared;
    QTest::newRow("on first use") << Maker::OnFirstUse;
}

void TestStartupResources::iconDrawnAsTheSvgEngineDraws_data()
{
    QTest::addColumn<Maker>("maker");
    QTest::addColumn<int>("side");
    // The first pair is spelled out so that the list has an element type, which the second takes
    // over. Two makers by three sides give six rows.
    for (const auto& [name, maker] : {std::pair{"prepared", Maker::Prepared}, {"on first use", Maker::OnFirstUse}}) {
        QTest::addRow("%s, toolbar", name) << maker << 32;
        QTest::addRow("%s, small", name) << maker << 16;
        QTest::addRow("%s, large", name) << maker << 128;
    }
}

void TestStartupResources::iconDrawnAsTheSvgEngineDraws()
{
    QFETCH(Maker, maker);
    QFETCH(int, side);
    const QImage drawn = picture(made(maker, kArtwork), side);
    QCOMPARE(drawn.size(), QSize(side, side));
    QVERIFY(!drawn.isNull());
    // The reference is a plain QIcon on the same artwork, drawn by Qt's own SVG support; the match
    // must be pixel for pixel.
    QCOMPARE(drawn, picture(QIcon(kArtwork), side));
}

void TestStartupResources::disabledIconFromTheDrawing()
{
    QFETCH(Maker, maker);
    const QIcon icon = made(maker, kArtwork);
    const QImage disabled = picture(icon, 32, QIcon::Disabled);
    QCOMPARE(disabled.size(), QSize(32, 32));
    // Equality with Qt's icon would also hold if both ignored the mode, so the disabled picture
    // must first differ from the normal one.
    QVERIFY(disabled != picture(icon, 32));
    QCOMPARE(disabled, picture(QIcon(kArtwork), 32, QIcon::Disabled));
}

void TestStartupResources::missingArtworkGivesNullIcon()
{
    QFETCH(Maker, maker);
    QVERIFY(made(maker, QStringLiteral(":/icons/no_such_artwork.svg")).isNull());
}

void TestStartupResources::preparedIconHoldsTheAskedSizes()
{
    QCOMPARE(preparedIcon(kArtwork, {32}).availableSizes(), QList<QSize>{QSize(32, 32)});
    // A side that is no size is left out.
    QCOMPARE(preparedIcon(kArtwork, {16, 0, 64}).availableSizes(), (QList<QSize>{QSize(16, 16), QSize(64, 64)}));
}

void TestStartupResources::pictureKeptAfterTheFirstPaint()
{
    const QIcon icon = drawnOnFirstUse(kArtwork);
    // Nothing is drawn before a paint asks.
    QVERIFY(!icon.isNull());
    // A pixmap's cache key stays the same while its contents are shared, so an equal key on the
    // second request shows that the kept picture came back and nothing was drawn again.
    const qint64 first = icon.pixmap(QSize(32, 32)).cacheKey();
    QCOMPARE(icon.pixmap(QSize(32, 32)).cacheKey(), first);
    // Another size is another picture, kept as well.
    const qint64 large = icon.pixmap(QSize(64, 64)).cacheKey();
    QVERIFY(large != first);
    QCOMPARE(icon.pixmap(QSize(64, 64)).cacheKey(), large);
    // Asking for 32 once more after 64 shows that the sizes are kept side by side; a store with
    // room for one picture would draw anew here.
    QCOMPARE(icon.pixmap(QSize(32, 32)).cacheKey(), first);
}

void TestStartupResources::fontStartsWithInstalledFace_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("weight");
    QTest::newRow("dialogs") << QStringLiteral("MS Sans Serif") << int(QFont::Normal);
    QTest::newRow("info bar") << QStringLiteral("Tahoma") << int(QFont::Bold);
    QTest::newRow("pause") << QStringLiteral("Arial Black") << int(QFont::Black);
}

void TestStartupResources::fontStartsWithInstalledFace()
{
    QFETCH(QString, family);
    QFETCH(int, weight);
    // The weight travels through the test table as an int and is turned back into the enum here.
    const QFont font = namedFont(family, static_cast<QFont::Weight>(weight));
    const QStringList installed = QFontDatabase::families();
    const QStringList families = font.families();
    QVERIFY(!families.isEmpty());
    // Every face left is installed, the system's own among them, and the
    // wished-for order holds.
    for (const QString& name : families)
        QVERIFY2(installed.contains(name, Qt::CaseInsensitive), qPrintable(name));
    const QString system = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    QVERIFY(families.contains(system));
    // Whether the asked family is installed depends on the machine, so its place is checked only
    // where it is. The lookup ignores letter case, yet the first entry must be spelled as it was
    // asked for.
    if (installed.contains(family, Qt::CaseInsensitive))
        QCOMPARE(families.first(), family);
    // indexOf() gives -1 for a face that was left out, so the order of the two fallbacks is
    // compared only when both are present.
    const qsizetype liberation = families.indexOf(QStringLiteral("Liberation Sans"));
    const qsizetype nimbus = families.indexOf(QStringLiteral("Nimbus Sans"));
    if (liberation >= 0 && nimbus >= 0)
        QVERIFY(liberation < nimbus);
    QCOMPARE(font.weight(), static_cast<QFont::Weight>(weight));
    QVERIFY(!font.italic());
}

void TestStartupResources::fontResolvedTheSameEachTime()
{
    // The system's own family serves as the asked name because it can be expected on any machine,
    // whatever fonts are installed. A different weight must not change the list of families.
    const QString system = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    const QFont first = namedFont(system);
    // An installed name asked for comes first, before the fallbacks.
    QCOMPARE(first.families().first(), system);
    QCOMPARE(namedFont(system).families(), first.families());
    QCOMPARE(namedFont(system, QFont::Bold).families(), first.families());
}

QTEST_MAIN(TestStartupResources)
#include "test_startup_resources.moc"
