// SPDX-License-Identifier: MIT
#pragma once

#include "lcd/Png.h"
#include "tk/Color.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lcd {
class TLCDScreen;
}

namespace lcdscreen {

class ByteSink;

enum class PictureFormat { Png, Ppm, Ansi };

// By the file name's ending (.png, .ppm or .ans, any case; a name that is only the ending counts); nullopt
// for any other.
std::optional<PictureFormat> PictureFormatOf(std::string_view path);
// By the format's name (png, ppm or ansi, any case).
std::optional<PictureFormat> PictureFormatNamed(std::string_view name);
const std::vector<std::string>& PictureFormatNames();

// What a screen shows of the control, without a copy: the rows of its surface as the last paint left them,
// or, for an invisible control (which paints nothing), its current size filled with its Color.
class Picture {
public:
    static Picture Of(const lcd::TLCDScreen& screen);
    // `pixels` holds `width` by `height` 0xFFRRGGBB words, rows from the top; it must outlive the picture.
    Picture(int width, int height, const tk::Pixel* pixels, tk::Pixel background);

    int Width() const { return width_; }
    int Height() const { return height_; }
    const tk::Pixel* Row(int y) const;
    // The control's Color as a pixel: what an ansi picture pairs a last odd row with.
    tk::Pixel Background() const { return background_; }

private:
    Picture() = default;
    int width_ = 0;
    int height_ = 0;
    const tk::Pixel* pixels_ = nullptr;
    std::vector<tk::Pixel> fill_; // one row that every row shows, for an invisible control
    tk::Pixel background_ = 0;
};

// The library's encoder; the fast setting for frames, the small one for a single picture (see the README).
void EncodePng(const Picture& picture, ByteSink& out,
               lcd::TPngCompression compression = lcd::TPngCompression::pcFast);
void EncodePpm(const Picture& picture, ByteSink& out);
void EncodeAnsi(const Picture& picture, ByteSink& out);
void Encode(const Picture& picture, PictureFormat format, ByteSink& out,
            lcd::TPngCompression compression = lcd::TPngCompression::pcFast);

// Writes the picture whole or not at all to `path` ("-" for standard output). Throws OutputError.
void WritePicture(const std::string& path, PictureFormat format, const Picture& picture,
                  lcd::TPngCompression compression = lcd::TPngCompression::pcFast);

} // namespace lcdscreen
