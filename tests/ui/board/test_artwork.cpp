// SPDX-License-Identifier: GPL-3.0-or-later
// Tests that every piece of the artwork is a clean SVG that draws at its sizes, the toolbar's as one flat family.
#include <QtTest>

#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>
#include <QSvgRenderer>
#include <QXmlStreamReader>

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

// What one icon's drawing uses.
struct Drawing {
    QStringList shading;    // gradients, patterns, filters, see-through parts
    QSet<QString> outlines; // stroke widths of the shapes both filled and outlined
    QSet<QString> colours;  // every fill and stroke colour
    bool parsed = false;
};

Drawing readDrawing(const QString& path)
{
    Drawing drawing;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return drawing;
    QXmlStreamReader xml(&file);
    // Fill, stroke and width pass from a group to what it holds.
    QList<QXmlStreamAttributes> inherited;
    const auto value = [&inherited](const QXmlStreamAttributes& own, const QString& name) {
        if (own.hasAttribute(name))
            return own.value(name).toString();
        for (qsizetype i = inherited.size() - 1; i >= 0; --i)
            if (inherited.at(i).hasAttribute(name))
                return inherited.at(i).value(name).toString();
        return QString();
    };
    static const QStringList shadingElements{QStringLiteral("linearGradient"), QStringLiteral("radialGradient"),
                                             QStringLiteral("pattern"), QStringLiteral("filter")};
    static const QStringList seeThrough{QStringLiteral("opacity"), QStringLiteral("fill-opacity"),
                                        QStringLiteral("stroke-opacity")};
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement()) {
            if (!inherited.isEmpty())
                inherited.removeLast();
            continue;
        }
        if (!xml.isStartElement())
            continue;
        const QString name = xml.name().toString();
        const QXmlStreamAttributes own = xml.attributes();
        if (shadingElements.contains(name))
            drawing.shading.append(name);
        for (const QString& attribute : seeThrough)
            if (own.hasAttribute(attribute))
                drawing.shading.append(attribute);
        const QString fill = value(own, QStringLiteral("fill"));
        const QString stroke = value(own, QStringLiteral("stroke"));
        for (const QString& colour : {fill, stroke})
            if (colour.startsWith(QLatin1Char('#')))
                drawing.colours.insert(colour.toLower());
            else if (colour.startsWith(QStringLiteral("url")))
                drawing.shading.append(colour);
        if (name != QStringLiteral("g") && fill.startsWith(QLatin1Char('#')) && stroke.startsWith(QLatin1Char('#')))
            drawing.outlines.insert(value(own, QStringLiteral("stroke-width")));
        inherited.append(own);
    }
    drawing.parsed = !xml.hasError();
    return drawing;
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
    void toolbarIconsOneFlatFamily();
    void toolbarIconsWholeInTheirSquare();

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

void ArtworkTest::toolbarIconsOneFlatFamily()
{
    QSet<QString> outlines;
    QSet<QString> colours;
    for (const QString& path : toolbarIcons()) {
        const Drawing drawing = readDrawing(path);
        QVERIFY2(drawing.parsed, qPrintable(path));
        // Flat: no shading, no gloss laid over the shapes.
        QVERIFY2(drawing.shading.isEmpty(),
                 qPrintable(QStringLiteral("%1: %2").arg(path, drawing.shading.join(QLatin1Char(' ')))));
        QVERIFY2(!drawing.outlines.isEmpty(), qPrintable(path));
        outlines.unite(drawing.outlines);
        colours.unite(drawing.colours);
    }
    // Every outlined shape of every icon has the same outline.
    QVERIFY2(outlines.size() == 1, qPrintable(QStringList(outlines.cbegin(), outlines.cend()).join(QLatin1Char(' '))));
    // One palette: a few hues in a light, a middle and a dark shade, and white.
    QVERIFY2(colours.size() <= 16, qPrintable(QStringList(colours.cbegin(), colours.cend()).join(QLatin1Char(' '))));
}

void ArtworkTest::toolbarIconsWholeInTheirSquare()
{
    // Drawn at 32 pixels in the middle of a larger picture, no icon puts
    // anything outside its square, which the button would cut off: the
    // renderer does not clip to the view box, so whatever lies outside it
    // lands in the margin.
    constexpr int kSide = 32;
    constexpr int kMargin = 8;
    for (const QString& path : toolbarIcons()) {
        QSvgRenderer renderer(path);
        QVERIFY(renderer.isValid());
        QImage picture(kSide + 2 * kMargin, kSide + 2 * kMargin, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        renderer.render(&painter, QRectF(kMargin, kMargin, kSide, kSide));
        painter.end();
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const bool inSquare = x >= kMargin && x < kMargin + kSide && y >= kMargin && y < kMargin + kSide;
                QVERIFY2(inSquare || qAlpha(picture.pixel(x, y)) <= 24,
                         qPrintable(QStringLiteral("%1 at %2, %3").arg(path).arg(x).arg(y)));
            }
    }
}

QTEST_MAIN(ArtworkTest)
#include "test_artwork.moc"
