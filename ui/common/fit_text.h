// SPDX-License-Identifier: GPL-3.0-or-later
// Fitting a label's text into the room a fixed layout leaves it.
#pragma once

class QLabel;

namespace mirelda {

// Narrows label's font, a step at a time and only as far as needed, until
// its one-line text is at most maxWidth pixels wide, and sizes it to its text.
// A face wider than the one the window was drawn for then stays clear of the
// control beside the label.
void fitLabelWidth(QLabel& label, int maxWidth);

} // namespace mirelda
