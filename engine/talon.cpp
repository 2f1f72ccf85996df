// SPDX-License-Identifier: GPL-3.0-or-later
// The talon queue and what its view is told at every change.
#include "engine/talon.h"

#include "engine/gameview.h"
#include "engine/random_source.h"

#include <algorithm>

namespace mirelda {

// Keeps the coming digits in a vector whose front is the head, and reports each change to the view
// if there is one. NewTalon frees the old digits, adds random ones and marks the head; ShiftTalon
// then keeps the size constant.
void Talon::reserve(int size)
{
    digits_.reserve(static_cast<std::size_t>(size));
}

void Talon::AddTalonTile(int index, int digit)
{
    const auto i = static_cast<std::size_t>(index);
    // An index past the end grows the vector, any gap filled with 0.
    if (digits_.size() <= i)
        digits_.resize(i + 1, 0);
    digits_[i] = digit;
    if (view_)
        view_->talonTileAdded(index, digit);
}

void Talon::FreeTalon()
{
    digits_.clear();
    if (view_)
        view_->talonFreed();
}

void Talon::NewTalon(int size, int base, RandomSource& random)
{
    FreeTalon();
    reserve(size);
    for (int i = 0; i < size; ++i)
        AddTalonTile(i, random.uniform(base));
    MarkTalonHead();
}

void Talon::ShiftTalon(int base, RandomSource& random)
{
    if (digits_.empty())
        return;
    // 3 7 1 becomes 7 1 3; the old head, now last, is then overwritten by the new digit.
    std::rotate(digits_.begin(), digits_.begin() + 1, digits_.end());
    digits_.back() = random.uniform(base);
    if (view_)
        view_->talonShifted(digits_.back());
    MarkTalonHead();
}

void Talon::MarkTalonHead()
{
    if (view_)
        view_->talonHeadMarked();
}

} // namespace mirelda
