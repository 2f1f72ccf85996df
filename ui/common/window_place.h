// SPDX-License-Identifier: GPL-3.0-or-later
// Placing a window in the centre of the desktop it shows on, and fitting one larger than it.
#pragma once

#include <QMargins>
#include <QRect>
#include <QShowEvent>
#include <QSize>

class QWidget;

namespace mirelda {

// size centred on area; a size larger than area keeps its top-left corner
// (the title bar) inside it, so nothing needed to move the window is lost.
QRect centredWithin(QSize size, const QRect& area);

// The frame a window manager puts around a window whose frame is not known
// yet (never shown): a generous guess, so a window fitted with it surely fits.
inline constexpr QMargins kAssumedFrame{8, 40, 8, 8};

// The largest size up to wanted that, with frame around it, fits in area;
// at least 1 x 1.
QSize fittedSize(QSize wanted, const QMargins& frame, QSize area);

// Shrinks window where it and its frame are larger than its screen's
// available area, lowering its least size where need be, and moves it so
// that its frame lies inside; a window that fits is left as it is. Returns
// whether the window was shrunk.
bool fitToScreen(QWidget& window);

// Fits window to its screen, then centres its frame on the available area.
void centreOnDesktop(QWidget& window);

// A window of a class built elsewhere, such as Qt's own file dialog, fitted
// to its screen as fitToScreen does each time the program shows it; a show
// of the window manager's own (a restore) is left alone.
template <class Window>
class FittedWhenShown : public Window {
public:
    using Window::Window;

protected:
    void showEvent(QShowEvent* event) override
    {
        Window::showEvent(event);
        if (!event->spontaneous())
            fitToScreen(*this);
    }
};

} // namespace mirelda
