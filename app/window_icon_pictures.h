// SPDX-License-Identifier: GPL-3.0-or-later
// The program's icon drawn at the window icon's sizes by the build, as premultiplied ARGB words.
#pragma once

#include <array>
#include <cstdint>

namespace mirelda {

struct WindowIconPicture {
    int side = 0;
    const std::uint32_t* pixels = nullptr; // side x side, row by row
};

inline constexpr std::size_t kWindowIconPictureCount = 4;
extern const std::array<WindowIconPicture, kWindowIconPictureCount> kWindowIconPictures;

} // namespace mirelda
