// SPDX-License-Identifier: GPL-3.0-or-later
// The raised panel that the board and the talon are painted on.
#include "ui/common/panel_paint.h"

#include <QPainter>
#include <QPalette>
#include <QRect>
#include <QWidget>

namespace mirelda {

void paintRaisedPanel(QPainter& painter, const QWidget& panel, const QRect& dirty)
{
    const QPalette& palette = panel.palette();
    painter.fillRect(dirty, palette.window());
    const QRect edge = panel.rect().adjusted(0, 0, -1, -1);
    painter.setPen(palette.light().color());
    painter.drawLine(edge.topLeft(), edge.topRight());
    painter.drawLine(edge.topLeft(), edge.bottomLeft());
    painter.setPen(palette.dark().color());
    painter.drawLine(edge.bottomLeft(), edge.bottomRight());
    painter.drawLine(edge.topRight(), edge.bottomRight());
}

} // namespace mirelda
