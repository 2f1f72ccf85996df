// Centring a window on the desktop rather than over its owner.
#include "ui/common/window_place.h"

#include <QScreen>
#include <QWidget>

namespace mirelda {

void centreOnDesktop(QWidget& window)
{
    const QScreen* desktop = window.screen();
    if (desktop == nullptr)
        return;
    QRect frame = window.frameGeometry();
    frame.moveCenter(desktop->availableGeometry().center());
    window.move(frame.topLeft());
}

} // namespace mirelda
