// SPDX-License-Identifier: MIT
#pragma once

/// @file
/// Pictures of a display control: its surface (or any rows of pixels) as an 8-bit RGB PNG, encoded row by
/// row straight from the pixels, as bytes or as a file written whole or not at all.

#include "tk/Bitmap.h"
#include "tk/Export.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace lcd {

/// How much work the encoder spends on a small file. Both give the same pixels.
enum class TPngCompression {
    /// zlib level 1 and the Up filter on every row: for series of frames, where time counts.
    pcFast,
    /// zlib level 9 and, row by row, the better of the None and Up filters: for one picture kept as a
    /// file; about a quarter of the fast file's size, and some six times its time.
    pcSmall,
};

/// The rows a PNG is made from: Height rows of Width pixels, row y starting at Pixels + y * RowStride. A
/// RowStride of 0 repeats the first row on every row.
struct TPngImage {
    int Width = 0;
    int Height = 0;
    const tk::Pixel* Pixels = nullptr;
    std::size_t RowStride = 0;

    /// All of a bitmap, such as a control's Surface().
    static TPngImage Of(const tk::TBitmap& bitmap) {
        return {bitmap.Width(), bitmap.Height(), bitmap.Pixels().data(),
                static_cast<std::size_t>(bitmap.Width())};
    }
};

/// Encodes `image` and hands the PNG's bytes to `write`, piece by piece, in order. An exception thrown by
/// `write` ends the encoding and comes out unchanged; a picture without pixels, or a failure of the
/// encoder, throws tk::Exception.
KELVOR_LCD_EXPORT void EncodePng(const TPngImage& image, TPngCompression compression,
                                 const std::function<void(std::span<const std::uint8_t>)>& write);

/// The bitmap (a control's Surface(), say) as the bytes of a PNG file. Throws tk::Exception as EncodePng.
KELVOR_LCD_EXPORT std::vector<std::uint8_t>
SurfacePng(const tk::TBitmap& surface, TPngCompression compression = TPngCompression::pcSmall);

/// Writes the bitmap as the PNG file `path`, whole or not at all: a failed write leaves an existing file as
/// it was. A symbolic link is written through and an existing file keeps its mode. Throws tk::Exception
/// (the message names the file and the system's reason).
KELVOR_LCD_EXPORT void SaveSurfacePng(const tk::TBitmap& surface, const std::string& path,
                                      TPngCompression compression = TPngCompression::pcSmall);

} // namespace lcd
