// SPDX-License-Identifier: GPL-3.0-or-later
// The raised panel that the board and the talon are painted on.
#pragma once

class QPainter;
class QRect;
class QWidget;

namespace mirelda {

// Fills dirty with the panel's window colour and draws its raised
// one-pixel bevel; the cells and tiles are painted over it afterwards.
void paintRaisedPanel(QPainter& painter, const QWidget& panel, const QRect& dirty);

} // namespace mirelda
