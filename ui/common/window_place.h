// Placing a dialog in the centre of the desktop it shows on.
#pragma once

class QWidget;

namespace mirelda {

// Centres window's frame on its screen's available area.
void centreOnDesktop(QWidget& window);

} // namespace mirelda
