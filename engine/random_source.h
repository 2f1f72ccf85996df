// SPDX-License-Identifier: GPL-3.0-or-later
// The uniform random source the board and talon draw from; tests script it.
#pragma once

#include <cstdint>
#include <random>

namespace mirelda {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // A uniform integer in [0, n); n is at least 1.
    virtual int uniform(int n) = 0;
};

class Mt19937Source final : public RandomSource {
public:
    explicit Mt19937Source(std::uint32_t seed) : engine_(seed) {}
    int uniform(int n) override { return std::uniform_int_distribution<int>(0, n - 1)(engine_); }

private:
    std::mt19937 engine_;
};

} // namespace mirelda
