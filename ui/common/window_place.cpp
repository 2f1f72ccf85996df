// SPDX-License-Identifier: GPL-3.0-or-later
// Centring a window on the desktop rather than over its owner, and keeping it within the desktop.
#include "ui/common/window_place.h"

#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace mirelda {

// Pure rectangle arithmetic works out sizes and places, which are then applied to a window by its
// outer frame: centreOnDesktop runs fitToScreen first, which shrinks through fittedSize, and both
// position through centredWithin.
QRect centredWithin(QSize size, const QRect& area)
{
    QRect placed(QPoint(0, 0), size);
    placed.moveCenter(area.center());
    placed.moveLeft(std::max(placed.left(), area.left()));
    placed.moveTop(std::max(placed.top(), area.top()));
    return placed;
}

QSize fittedSize(QSize wanted, const QMargins& frame, QSize area)
{
    // With kAssumedFrame a 1024 x 768 area leaves 1008 x 720, so a wanted 1200 x 700 becomes 1008
    // x 700.
    const QSize room = area.shrunkBy(frame).expandedTo(QSize(1, 1));
    return wanted.boundedTo(room).expandedTo(QSize(1, 1));
}

namespace {

QMargins frameOf(const QWidget& window)
{
    const QWindow* handle = window.windowHandle();
    const QMargins known = handle != nullptr ? handle->frameMargins() : QMargins();
    // All-zero margins count as unknown, so a window without any frame gets the assumed one too.
    return known.isNull() ? kAssumedFrame : known;
}

} // namespace

bool fitToScreen(QWidget& window)
{
    const QScreen* desktop = window.screen();
    if (desktop == nullptr)
        return false;
    const QRect area = desktop->availableGeometry();
    const QMargins frame = frameOf(window);
    const QSize fitted = fittedSize(window.size(), frame, area.size());
    if (fitted == window.size())
        return false;
    // Qt holds resize to the minimum size, so the minimum must come down first.
    window.setMinimumSize(window.minimumSize().boundedTo(fitted));
    window.resize(fitted);
    window.move(centredWithin(fitted.grownBy(frame), area).topLeft());
    return true;
}

void centreOnDesktop(QWidget& window)
{
    fitToScreen(window);
    const QScreen* desktop = window.screen();
    if (desktop == nullptr)
        return;
    // Read after any shrinking; move places the frame's corner, not the contents'.
    window.move(centredWithin(window.frameGeometry().size(), desktop->availableGeometry()).topLeft());
}

} // namespace mirelda
