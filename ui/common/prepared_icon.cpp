// SPDX-License-Identifier: GPL-3.0-or-later
// Icons drawn from the artwork into kept pictures, one drawing per size and screen scale.
#include "ui/common/prepared_icon.h"

#include <QFile>
#include <QGuiApplication>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QSvgRenderer>

#include <utility>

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

// pixels: the picture's size in device pixels.
QPixmap drawn(QSvgRenderer& renderer, const QSize& pixels, qreal scale)
{
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        renderer.render(&painter);
    }
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setDevicePixelRatio(scale);
    return pixmap;
}

// Draws the artwork the first time each size is asked for and keeps the
// picture in an icon of pictures, which also makes the other modes' looks.
class DrawnOnFirstUseEngine final : public QIconEngine {
public:
    explicit DrawnOnFirstUseEngine(QString path) : path_(std::move(path)) {}

    QIconEngine* clone() const override { return new DrawnOnFirstUseEngine(*this); }
    QString key() const override { return QStringLiteral("mirelda.drawnOnFirstUse"); }
    bool isNull() override { return false; }
    // The artwork is square and scales to any size.
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }

    // size is in device pixels: Qt asks for the scaled size at scales above 1.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        if (size.isEmpty())
            return {};
        if (!drawnSizes_.contains(size)) {
            QSvgRenderer renderer(path_);
            if (renderer.isValid())
                pictures_.addPixmap(drawn(renderer, size, 1.0));
            drawnSizes_ << size;
        }
        return pictures_.pixmap(size, mode, state);
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal scale = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        QPixmap picture = pixmap(rect.size() * scale, mode, state);
        picture.setDevicePixelRatio(scale);
        painter->drawPixmap(rect, picture);
    }

private:
    QString path_;
    QIcon pictures_;
    QList<QSize> drawnSizes_;
};

} // namespace

QIcon drawnOnFirstUse(const QString& path)
{
    if (!QFile::exists(path))
        return {};
    return QIcon(new DrawnOnFirstUseEngine(path));
}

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
            icon.addPixmap(drawn(renderer, QSize(qRound(side * scale), qRound(side * scale)), scale));
    }
    return icon;
}

} // namespace mirelda
