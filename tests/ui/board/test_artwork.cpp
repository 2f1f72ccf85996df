// SPDX-License-Identifier: GPL-3.0-or-later
// Tests that every piece of the program's artwork is a clean SVG that draws at its sizes.
#include <QtTest>

#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>
#include <QSvgRenderer>

namespace {

QImage render(QSvgRenderer& renderer, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

// The share of pixels that the drawing covers at least half.
double coverage(const QImage& image)
{
    qsizetype covered = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) >= 128)
                ++covered;
        }
    }
    return double(covered) / double(image.width() * image.height());
}

QStringList toolbarIcons()
{
    QStringList paths;
    for (int i = 0; i <= 12; ++i)
        paths += QStringLiteral(":/icons/tb%1.svg").arg(i, 2, 10, QLatin1Char('0'));
    return paths;
}

} // namespace

class ArtworkTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void drawsCleanly_data();
    void drawsCleanly();
    void toolbarIconsDiffer();

private:
    static void addRows();
};

void ArtworkTest::initTestCase()
{
    // The artwork is compiled into the static UI library; nothing else here names it.
    Q_INIT_RESOURCE(resources);
}

void ArtworkTest::init()
{
    // An element or attribute the SVG renderer does not know shows up as a warning.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
}

void ArtworkTest::addRows()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("size");
    for (const QString& path : toolbarIcons())
        QTest::newRow(qPrintable(path)) << path << 32;
    for (const char* glyph : {"ok", "cancel", "apply", "save_list"}) {
        const QString path = QStringLiteral(":/icons/%1.svg").arg(QLatin1String(glyph));
        QTest::newRow(qPrintable(path)) << path << 16;
    }
    QTest::newRow(":/icons/mirelda.svg") << QStringLiteral(":/icons/mirelda.svg") << 64;
}

void ArtworkTest::drawsCleanly_data()
{
    addRows();
}

void ArtworkTest::drawsCleanly()
{
    QFETCH(QString, path);
    QFETCH(int, size);

    QFile file(path);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path + QStringLiteral(" is not in the resources")));
    const QByteArray source = file.readAll();
    // Lettering must not depend on installed fonts, and the renderer has no filters,
    // masks, clipping or style sheets.
    for (const char* banned : {"<text", "<filter", "<mask", "<clipPath", "<style", "style=", "<image", "font-"}) {
        QVERIFY2(!source.contains(banned), banned);
    }

    QSvgRenderer renderer(source);
    QVERIFY(renderer.isValid());
    QCOMPARE(renderer.defaultSize(), QSize(size, size));
    QCOMPARE(renderer.viewBoxF(), QRectF(0, 0, size, size));

    for (const int pixels : {size, 2 * size}) {
        const QImage image = render(renderer, pixels);
        const double share = coverage(image);
        QVERIFY2(share > 0.12 && share < 0.98, qPrintable(QStringLiteral("%1 px covers %2").arg(pixels).arg(share)));
    }

    // What the windows do with it: an icon from the file.
    const QIcon icon(path);
    QVERIFY(!icon.isNull());
    QVERIFY(!icon.pixmap(size, size).isNull());
}

void ArtworkTest::toolbarIconsDiffer()
{
    QSet<QByteArray> seen;
    for (const QString& path : toolbarIcons()) {
        QSvgRenderer renderer(path);
        QVERIFY(renderer.isValid());
        const QImage image = render(renderer, 32);
        const QByteArray pixels(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes());
        QVERIFY2(!seen.contains(pixels), qPrintable(path + QStringLiteral(" looks like another icon")));
        seen.insert(pixels);
    }
    QCOMPARE(seen.size(), 13);
}

QTEST_MAIN(ArtworkTest)
#include "test_artwork.moc"
