// SPDX-License-Identifier: GPL-3.0-or-later
// Large fresh arrays filled at once: their pages asked for in one request instead of faulted in one by one.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

namespace mirelda {

// An allocator whose containers leave new elements of a trivial type
// uninitialised, for arrays that are written whole before they are read:
// resizing such a vector then costs no clearing of fresh memory, and its
// pages come in where the elements are first written, on whichever core
// writes them.
template <typename T>
struct UnclearedAllocator : std::allocator<T> {
    UnclearedAllocator() = default;
    template <typename U>
    UnclearedAllocator(const UnclearedAllocator<U>&) noexcept
    {}
    template <typename U>
    struct rebind {
        using other = UnclearedAllocator<U>;
    };
    // Default-initialised, which leaves a trivial type as it is; a
    // construction from values is the standard one.
    template <typename U>
    void construct(U* place) noexcept(std::is_nothrow_default_constructible_v<U>)
    {
        ::new (static_cast<void*>(place)) U;
    }
};

// A vector of a trivial type that leaves its new elements uninitialised.
template <typename T>
using UnclearedVector = std::vector<T, UnclearedAllocator<T>>;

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
