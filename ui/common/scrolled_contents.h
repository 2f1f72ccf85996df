// SPDX-License-Identifier: GPL-3.0-or-later
// A window's contents in a frameless scroll area: unchanged where the window has its own size, reachable by scrolling where a small screen makes it smaller.
#pragma once

#include <QSize>

class QScrollArea;
class QWidget;

namespace mirelda {

// Makes the widget that holds window's contents, inside a frameless scroll
// area that fills window. The contents grow with the window and never shrink
// below least: a window made smaller than that (its screen is too small for
// it) shows scroll bars, and the focus moving to a control out of sight
// scrolls it into view. At least least the area shows nothing of its own.
QWidget* scrolledContents(QWidget& window, QSize least);

// The scroll area around contents made by scrolledContents, or null.
QScrollArea* scrollAreaOf(const QWidget& contents);

} // namespace mirelda
