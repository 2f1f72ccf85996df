// SPDX-License-Identifier: GPL-3.0-or-later
// Build step: draws the program's SVG icon as a square PNG of the given size, for the desktops and
// software centres that take a raster icon beside the scalable one.
#include <QImage>
#include <QPainter>
#include <QString>
#include <QSvgRenderer>

#include <cstdio>

namespace {

constexpr int kSmallestSize = 16;
constexpr int kLargestSize = 1024;

int sizeArgument(const char* text)
{
    bool ok = false;
    const int size = QString::fromLatin1(text).toInt(&ok);
    return ok && size >= kSmallestSize && size <= kLargestSize ? size : 0;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <icon.svg> <size in pixels> <icon.png>\n", argv[0]);
        return 2;
    }
    const int size = sizeArgument(argv[2]);
    if (size == 0) {
        std::fprintf(stderr, "the size must be a whole number from %d to %d: %s\n", kSmallestSize, kLargestSize,
                     argv[2]);
        return 2;
    }
    // The icon holds no text, so its painting needs no application object
    // (nor the screen a build has none of).
    QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
    if (!renderer.isValid()) {
        std::fprintf(stderr, "cannot read the icon %s\n", argv[1]);
        return 1;
    }
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, QRectF(0, 0, size, size));
    }
    if (!image.convertToFormat(QImage::Format_ARGB32).save(QString::fromLocal8Bit(argv[3]), "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
