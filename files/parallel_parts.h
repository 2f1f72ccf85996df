// SPDX-License-Identifier: GPL-3.0-or-later
// Large jobs shared out in parts over a few threads, for work that costs milliseconds on one core.
#pragma once

#include <functional>

namespace mirelda {

// Up to this many parts are worth a thread each: more do not finish
// sooner, as the parts then wait on the memory they share.
inline constexpr unsigned kMostParts = 4;

// How many parts to share a job out in: one per core, at most kMostParts.
unsigned partsForThisMachine();

// Runs work(part) for every part in 0 .. parts - 1 and returns when all are
// done: part 0 on the calling thread and each other on a thread of its own.
// A part whose thread cannot be started runs on the calling thread, so the
// work is always done whole.
void runInParts(unsigned parts, const std::function<void(unsigned)>& work);

} // namespace mirelda
