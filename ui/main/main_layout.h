// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's fixed measures, shared by the window and its toolbar.
#pragma once

namespace mirelda {

inline constexpr int kToolBarHeight = 42;

} // namespace mirelda
