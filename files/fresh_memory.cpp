// SPDX-License-Identifier: GPL-3.0-or-later
// The pages of a large fresh array asked for in one request where the system takes such a request.
#include "files/fresh_memory.h"

#include "files/parallel_parts.h"

#include <cstdint>
#include <functional>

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

// The array's whole pages and how many parts to ask for them in; no parts
// where asking is not worth it or the system has no such request.
struct PageParts {
    std::uintptr_t page = 0;
    std::uintptr_t begin = 0;
    std::uintptr_t end = 0;
    unsigned parts = 0;

    std::uintptr_t boundary(unsigned part) const
    {
        const std::uintptr_t pages = (end - begin) / page;
        return begin + pages * part / parts * page;
    }
    static std::uintptr_t pageSize()
    {
#if defined(__linux__)
        const long size = sysconf(_SC_PAGESIZE);
        return size > 0 ? static_cast<std::uintptr_t>(size) : 0;
#else
        return 0;
#endif
    }
};

PageParts pagePartsOf([[maybe_unused]] void* data, [[maybe_unused]] std::size_t bytes)
{
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
    // Below a few pages the request costs about what it saves.
    constexpr std::size_t kWorthAsking = 2u << 20;
    // The system clears every fresh page it hands over, at a few GB/s on
    // one core; an array larger than this is cleared by several cores at
    // once, each asking for its own part. A thread costs far less than the
    // milliseconds it saves there.
    constexpr std::size_t kWorthSharing = 8u << 20;
    const std::uintptr_t page = PageParts::pageSize();
    if (data == nullptr || page == 0 || bytes < kWorthAsking)
        return {};
    // Only whole pages inside the array: the partial ones at its ends may
    // belong to other memory.
    PageParts parts;
    parts.page = page;
    parts.begin = (reinterpret_cast<std::uintptr_t>(data) + page - 1) / page * page;
    parts.end = (reinterpret_cast<std::uintptr_t>(data) + bytes) / page * page;
    if (parts.end <= parts.begin)
        return {};
    parts.parts = bytes < kWorthSharing ? 1u : partsForThisMachine();
    return parts;
#else
    return {};
#endif
}

void populatePart([[maybe_unused]] const PageParts& parts, [[maybe_unused]] unsigned part)
{
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
    populate(parts.boundary(part), parts.boundary(part + 1));
#endif
}

} // namespace

void askForPagesAtOnce(void* data, std::size_t bytes)
{
    const PageParts parts = pagePartsOf(data, bytes);
    if (parts.parts == 0)
        return;
    runInParts(parts.parts, [&parts](unsigned part) { populatePart(parts, part); });
}

void fillWhilePagesComeIn(void* data, std::size_t bytes, const std::function<void()>& fill)
{
    const PageParts parts = pagePartsOf(data, bytes);
    if (parts.parts < 2) {
        askForPagesAtOnce(data, bytes);
        fill();
        return;
    }
    // The first part's pages come in at fill's own writes, while the other
    // parts are asked for on other cores, ahead of it.
    runInParts(parts.parts, [&](unsigned part) {
        if (part == 0)
            fill();
        else
            populatePart(parts, part);
    });
}

} // namespace mirelda
