// SPDX-License-Identifier: GPL-3.0-or-later
// The pages of a large fresh array asked for in one request where the system takes such a request.
#include "files/fresh_memory.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace mirelda {

void askForPagesAtOnce([[maybe_unused]] void* data, [[maybe_unused]] std::size_t bytes)
{
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
    // Below a few pages the request costs about what it saves.
    constexpr std::size_t kWorthAsking = 2u << 20;
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (data == nullptr || pageSize <= 0 || bytes < kWorthAsking)
        return;
    // Only whole pages inside the array: the partial ones at its ends may
    // belong to other memory.
    const auto page = static_cast<std::uintptr_t>(pageSize);
    const std::uintptr_t begin = (reinterpret_cast<std::uintptr_t>(data) + page - 1) / page * page;
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(data) + bytes) / page * page;
    if (end > begin)
        (void)madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
#endif
}

} // namespace mirelda
