// SPDX-License-Identifier: MIT
#pragma once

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

// The zlib level and row filter of the PNG pictures; see the README for why.
struct PngSettings {
    int Level = 1;
    int Filters = 0;   // a PNG_FILTER_ mask; 0 for the tool's choice
    int Strategy = -1; // a zlib strategy; -1 for the tool's choice
};

void EncodePng(const Picture& picture, ByteSink& out, const PngSettings& settings = {});
void EncodePpm(const Picture& picture, ByteSink& out);
void EncodeAnsi(const Picture& picture, ByteSink& out);
void Encode(const Picture& picture, PictureFormat format, ByteSink& out);

// Writes the picture whole or not at all to `path` ("-" for standard output). Throws OutputError.
void WritePicture(const std::string& path, PictureFormat format, const Picture& picture);

} // namespace lcdscreen
