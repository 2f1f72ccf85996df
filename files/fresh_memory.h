// SPDX-License-Identifier: GPL-3.0-or-later
// Large fresh arrays filled at once: their pages asked for in one request instead of faulted in one by one.
#pragma once

#include <cstddef>
#include <functional>

namespace mirelda {

// A hint for bytes of memory just allocated and about to be filled whole
// (a list read from a file, the bytes of a file to write): their pages are
// asked for in one request, where each would otherwise come in on its own
// at its first write, which costs more than reading or writing the file.
// Where the system refuses or has no such request, nothing changes. Huge
// pages are not asked for: making room for them can hold the caller up for
// longer than the small pages cost.
void askForPagesAtOnce(void* data, std::size_t bytes);

// The same for an array that fill, on the calling thread, writes whole from
// its start (constructing its elements, say): the first part's pages come
// in at fill's own writes while the later parts are asked for on other
// cores, so that they are there when fill reaches them. Returns once fill
// is done and every request answered.
void fillWhilePagesComeIn(void* data, std::size_t bytes, const std::function<void()>& fill);

} // namespace mirelda
