// SPDX-License-Identifier: GPL-3.0-or-later
// The OK and "Mégsem" buttons every dialog of the program carries.
#pragma once

#include <QIcon>
#include <QSize>

class QPushButton;
class QWidget;
class QDialog;

namespace mirelda {

// The glyphs of every OK and "Mégsem", also for the buttons of Qt's own boxes.
QIcon okIcon();
QIcon cancelIcon();

// "OK" with a green check mark, the dialog's default button.
QPushButton* makeOkButton(QWidget* parent);
// "Mégsem" with a red cross; it rejects dialog, which Esc also does.
QPushButton* makeCancelButton(QWidget* parent, QDialog* dialog);

// drawn, grown where button's glyph and text need more room than drawn
// leaves inside its frame (a larger system font); drawn itself where they fit.
QSize sizeForText(const QPushButton& button, QSize drawn);

// The field colour of the program's numeric fields (R 192, G 220, B 192).
inline constexpr unsigned kFieldGreen = 0xC0DCC0;

} // namespace mirelda
