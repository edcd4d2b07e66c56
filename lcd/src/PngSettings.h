// SPDX-License-Identifier: MIT
#pragma once

#include "lcd/Png.h"

namespace lcd {

// The encoder's zlib level, PNG row filters and zlib strategy, for the benchmarks that compare them; the
// library's users choose a TPngCompression.
struct TPngSettings {
    int Level = 1;
    int Filters = 0;  // a PNG_FILTER_ mask
    int Strategy = 0; // a zlib strategy
};

TPngSettings PngSettingsFor(TPngCompression compression);

void EncodePngWith(const TPngImage& image, const TPngSettings& settings,
                   const std::function<void(std::span<const std::uint8_t>)>& write);

} // namespace lcd
