// SPDX-License-Identifier: GPL-3.0-or-later
// Build step: draws the program's icon at the window icon's sizes into a C++ source, so no start-up draws it.
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QSvgRenderer>

#include <cstdio>
#include <cstdlib>

namespace {

// The sizes X11 takes a window's icon at; a desktop scales them for others.
constexpr int kSides[] = {16, 32, 64, 128};

QImage drawn(QSvgRenderer& renderer, int side)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

// One picture as an array of premultiplied ARGB words, as QImage keeps them.
QByteArray pictureSource(const QImage& image)
{
    const int side = image.width();
    QByteArray text = "const std::uint32_t kSide" + QByteArray::number(side) + "[] = {";
    for (int y = 0; y < side; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        text += "\n   ";
        for (int x = 0; x < side; ++x)
            text += " 0x" + QByteArray::number(line[x], 16).rightJustified(8, '0') + "u,";
    }
    return text + "\n};\n";
}

QByteArray source(QSvgRenderer& renderer)
{
    QByteArray text = "// SPDX-License-Identifier: GPL-3.0-or-later\n"
                      "// Made by the build from the program's icon artwork; not edited by hand.\n"
                      "#include \"app/window_icon_pictures.h\"\n\n"
                      "namespace mirelda {\n\nnamespace {\n\n";
    QByteArray list;
    for (const int side : kSides) {
        text += pictureSource(drawn(renderer, side)) + "\n";
        list += "{" + QByteArray::number(side) + ", kSide" + QByteArray::number(side) + "}, ";
    }
    return text +
           "} // namespace\n\nconst std::array<WindowIconPicture, kWindowIconPictureCount> kWindowIconPictures{{" +
           list + "}};\n\n} // namespace mirelda\n";
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <icon.svg> <output.cpp>\n", argv[0]);
        return 2;
    }
    // Drawing needs no screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
    if (!renderer.isValid()) {
        std::fprintf(stderr, "%s is no SVG picture\n", argv[1]);
        return 1;
    }
    QSaveFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly) || out.write(source(renderer)) < 0 || !out.commit()) {
        std::fprintf(stderr, "cannot write %s: %s\n", argv[2], qPrintable(out.errorString()));
        return 1;
    }
    return 0;
}
