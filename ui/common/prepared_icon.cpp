// Icons drawn from the artwork: one SVG parse per icon, one drawing per size and screen scale.
#include "ui/common/prepared_icon.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QSvgRenderer>

namespace mirelda {

namespace {

// The scales of the screens present, the application's own first.
QList<qreal> screenScales()
{
    QList<qreal> scales{qApp ? qApp->devicePixelRatio() : 1.0};
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (!scales.contains(screen->devicePixelRatio()))
            scales << screen->devicePixelRatio();
    }
    return scales;
}

QPixmap drawn(QSvgRenderer& renderer, int side, qreal scale)
{
    const int pixels = qRound(side * scale);
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        renderer.render(&painter);
    }
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setDevicePixelRatio(scale);
    return pixmap;
}

} // namespace

QIcon preparedIcon(const QString& path, const QList<int>& sides)
{
    QSvgRenderer renderer(path);
    if (!renderer.isValid())
        return {};
    QIcon icon;
    const QList<qreal> scales = screenScales();
    for (const int side : sides) {
        if (side <= 0)
            continue;
        for (const qreal scale : scales)
            icon.addPixmap(drawn(renderer, side, scale));
    }
    return icon;
}

} // namespace mirelda
