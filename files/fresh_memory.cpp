// SPDX-License-Identifier: GPL-3.0-or-later
// The pages of a large fresh array asked for in one request where the system takes such a request.
#include "files/fresh_memory.h"

#include "files/parallel_parts.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace mirelda {

namespace {

#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
void populate(std::uintptr_t begin, std::uintptr_t end)
{
    if (end > begin)
        (void)madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
}
#endif

} // namespace

void askForPagesAtOnce([[maybe_unused]] void* data, [[maybe_unused]] std::size_t bytes)
{
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
    // Below a few pages the request costs about what it saves.
    constexpr std::size_t kWorthAsking = 2u << 20;
    // The system clears every fresh page it hands over, at a few GB/s on
    // one core; an array larger than this is cleared by several cores at
    // once, each asking for its own part. A thread costs far less than the
    // milliseconds it saves there.
    constexpr std::size_t kWorthSharing = 8u << 20;
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (data == nullptr || pageSize <= 0 || bytes < kWorthAsking)
        return;
    // Only whole pages inside the array: the partial ones at its ends may
    // belong to other memory.
    const auto page = static_cast<std::uintptr_t>(pageSize);
    const std::uintptr_t begin = (reinterpret_cast<std::uintptr_t>(data) + page - 1) / page * page;
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(data) + bytes) / page * page;
    if (end <= begin)
        return;
    const unsigned parts = bytes < kWorthSharing ? 1u : partsForThisMachine();
    const std::uintptr_t pages = (end - begin) / page;
    const auto boundary = [&](unsigned part) { return begin + pages * part / parts * page; };
    runInParts(parts, [&](unsigned part) { populate(boundary(part), boundary(part + 1)); });
#endif
}

} // namespace mirelda
