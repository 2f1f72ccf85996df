// SPDX-License-Identifier: GPL-3.0-or-later
// Centring a window on the desktop rather than over its owner.
#include "ui/common/window_place.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace mirelda {

QRect centredWithin(QSize size, const QRect& area)
{
    QRect placed(QPoint(0, 0), size);
    placed.moveCenter(area.center());
    placed.moveLeft(std::max(placed.left(), area.left()));
    placed.moveTop(std::max(placed.top(), area.top()));
    return placed;
}

void centreOnDesktop(QWidget& window)
{
    const QScreen* desktop = window.screen();
    if (desktop == nullptr)
        return;
    window.move(centredWithin(window.frameGeometry().size(), desktop->availableGeometry()).topLeft());
}

} // namespace mirelda
