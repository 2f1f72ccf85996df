// SPDX-License-Identifier: GPL-3.0-or-later
// The queue of digits that come next; position 1 (index 0) is the head.
#pragma once

#include <vector>

namespace mirelda {

class GameView;
class RandomSource;

class Talon {
public:
    explicit Talon(GameView* view = nullptr) : view_(view) {}

    void setView(GameView* view) { view_ = view; }

    // Makes room for size tiles (the loader adds them one by one).
    void reserve(int size);
    // Creates the tile at position index + 1; the view shows it.
    void AddTalonTile(int index, int digit);
    // Removes every tile.
    void FreeTalon();
    // A fresh talon of size random digits below base, head marked.
    void NewTalon(int size, int base, RandomSource& random);
    // Every digit moves one place to the head; a new random digit enters last.
    void ShiftTalon(int base, RandomSource& random);
    // Tells the view to frame the head tile.
    void MarkTalonHead();

    bool empty() const { return digits_.empty(); }
    int size() const { return static_cast<int>(digits_.size()); }
    int headDigit() const { return digits_.front(); }
    const std::vector<int>& digits() const { return digits_; }

private:
    GameView* view_; // not owned
    std::vector<int> digits_;
};

} // namespace mirelda
