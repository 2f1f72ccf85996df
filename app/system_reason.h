// SPDX-License-Identifier: GPL-3.0-or-later
// A system call's failure told in Hungarian, for the boxes that name a file the program cannot use.
#pragma once

#include <QString>

namespace mirelda {

// The reason for the error number code, as one Hungarian sentence; a code
// without a text of its own is named by the system's words and its number.
QString systemReason(int code);

} // namespace mirelda
