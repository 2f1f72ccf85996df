// SPDX-License-Identifier: GPL-3.0-or-later
// Placing a dialog in the centre of the desktop it shows on.
#pragma once

#include <QRect>
#include <QSize>

class QWidget;

namespace mirelda {

// size centred on area; a size larger than area keeps its top-left corner
// (the title bar) inside it, so nothing needed to move the window is lost.
QRect centredWithin(QSize size, const QRect& area);

// Centres window's frame on its screen's available area.
void centreOnDesktop(QWidget& window);

} // namespace mirelda
