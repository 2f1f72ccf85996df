// SPDX-License-Identifier: GPL-3.0-or-later
// Narrowing a label's font so its text keeps off the control beside it.
#include "ui/common/fit_text.h"

#include <QFontMetrics>
#include <QLabel>

namespace mirelda {

namespace {

// Below this the text would read as squeezed; a label still too wide then
// keeps the narrowest form.
constexpr int kNarrowestStretch = 80;
constexpr int kStretchStep = 4;

} // namespace

void fitLabelWidth(QLabel& label, int maxWidth)
{
    label.adjustSize();
    if (maxWidth <= 0 || label.width() <= maxWidth)
        return;
    QFont font = label.font();
    for (int stretch = QFont::Unstretched - kStretchStep; stretch >= kNarrowestStretch; stretch -= kStretchStep) {
        font.setStretch(stretch);
        label.setFont(font);
        label.adjustSize();
        if (label.width() <= maxWidth)
            return;
    }
}

} // namespace mirelda
