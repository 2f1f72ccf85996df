// The start-up resources: icons drawn once from the artwork, and named fonts resolved to installed faces.
#include "ui/common/named_font.h"
#include "ui/common/prepared_icon.h"

#include <QtTest>

#include <QFontDatabase>
#include <QIcon>
#include <QImage>
#include <QPixmap>

using namespace mirelda;

namespace {

const QString kArtwork = QStringLiteral(":/icons/tb05.svg");

} // namespace

class TestStartupResources : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { Q_INIT_RESOURCE(resources); }
    void iconDrawnAsTheSvgEngineDraws_data();
    void iconDrawnAsTheSvgEngineDraws();
    void iconHoldsTheAskedSizes();
    void disabledIconFromTheDrawing();
    void missingArtworkGivesNullIcon();
    void fontStartsWithInstalledFace_data();
    void fontStartsWithInstalledFace();
    void fontResolvedTheSameEachTime();
};

void TestStartupResources::iconDrawnAsTheSvgEngineDraws_data()
{
    QTest::addColumn<int>("side");
    QTest::newRow("toolbar") << 32;
    QTest::newRow("small") << 16;
    QTest::newRow("large") << 128;
}

void TestStartupResources::iconDrawnAsTheSvgEngineDraws()
{
    QFETCH(int, side);
    const QIcon prepared = preparedIcon(kArtwork, {16, 32, 64, 128});
    const QImage drawn = prepared.pixmap(QSize(side, side)).toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage engine = QIcon(kArtwork).pixmap(QSize(side, side)).toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(drawn.size(), QSize(side, side));
    QVERIFY(!drawn.isNull());
    QCOMPARE(drawn, engine);
}

void TestStartupResources::iconHoldsTheAskedSizes()
{
    QCOMPARE(preparedIcon(kArtwork, {32}).availableSizes(), QList<QSize>{QSize(32, 32)});
    // A side that is no size is left out.
    QCOMPARE(preparedIcon(kArtwork, {16, 0, 64}).availableSizes(), (QList<QSize>{QSize(16, 16), QSize(64, 64)}));
}

void TestStartupResources::disabledIconFromTheDrawing()
{
    const QIcon icon = preparedIcon(kArtwork, {32});
    const QImage normal = icon.pixmap(QSize(32, 32)).toImage();
    const QImage disabled = icon.pixmap(QSize(32, 32), QIcon::Disabled).toImage();
    QCOMPARE(disabled.size(), QSize(32, 32));
    QVERIFY(disabled != normal);
}

void TestStartupResources::missingArtworkGivesNullIcon()
{
    QVERIFY(preparedIcon(QStringLiteral(":/icons/no_such_artwork.svg"), {32}).isNull());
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
    if (installed.contains(family, Qt::CaseInsensitive))
        QCOMPARE(families.first(), family);
    const qsizetype liberation = families.indexOf(QStringLiteral("Liberation Sans"));
    const qsizetype nimbus = families.indexOf(QStringLiteral("Nimbus Sans"));
    if (liberation >= 0 && nimbus >= 0)
        QVERIFY(liberation < nimbus);
    QCOMPARE(font.weight(), static_cast<QFont::Weight>(weight));
    QVERIFY(!font.italic());
}

void TestStartupResources::fontResolvedTheSameEachTime()
{
    const QString system = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    const QFont first = namedFont(system);
    // An installed name asked for comes first, before the fallbacks.
    QCOMPARE(first.families().first(), system);
    QCOMPARE(namedFont(system).families(), first.families());
    QCOMPARE(namedFont(system, QFont::Bold).families(), first.families());
}

QTEST_MAIN(TestStartupResources)
#include "test_startup_resources.moc"
