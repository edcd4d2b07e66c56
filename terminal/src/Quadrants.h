// SPDX-License-Identifier: MIT
#pragma once

#include <array>

namespace term::detail {

// The block character whose foreground covers the quarters of `mask`: 1 top left, 2 top right, 4 bottom
// left, 8 bottom right.
inline constexpr std::array<const char*, 16> kQuadrants = {
    " ",      "\u2598", "\u259D", "\u2580", "\u2596", "\u258C", "\u259E", "\u259B",
    "\u2597", "\u259A", "\u2590", "\u259C", "\u2584", "\u2599", "\u259F", "\u2588"};

} // namespace term::detail
