// SPDX-License-Identifier: GPL-3.0-or-later
// Modal message boxes with the program's Hungarian captions and buttons.
#pragma once

#include "control/gameui.h"

#include <QString>

class QWidget;

namespace mirelda {

// The caption of a box of this kind; a plain box carries the application title.
QString messageCaption(MessageKind kind);

// Shows text (lines broken by "\r") modally over parent, never narrower than
// its caption needs. Yes/No boxes read "&Igen" (default) and "&Nem"; Esc and
// the title bar answer "Nem", except on a YesNoMustAnswer box, which ignores
// both. The other has a single "OK", which Esc presses too.
// Returns true for "&Igen" or "OK".
bool showMessage(QWidget* parent, MessageKind kind, const QString& text, MessageButtons buttons);

} // namespace mirelda
