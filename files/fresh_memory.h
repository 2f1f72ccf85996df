// SPDX-License-Identifier: GPL-3.0-or-later
// Large fresh arrays filled at once: their pages asked for in one request instead of faulted in one by one.
#pragma once

#include <cstddef>

namespace mirelda {

// A hint for bytes of memory just allocated and about to be filled whole
// (a list read from a file, the bytes of a file to write): their pages are
// asked for in one request, where each would otherwise come in on its own
// at its first write, which costs more than reading or writing the file.
// Where the system refuses or has no such request, nothing changes. Huge
// pages are not asked for: making room for them can hold the caller up for
// longer than the small pages cost.
void askForPagesAtOnce(void* data, std::size_t bytes);

} // namespace mirelda
