#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lcd {
class TLCDScreen;
}

namespace lcdscreen {

enum class PictureFormat { Png, Ppm };

// By the file name's ending (.png or .ppm, any case); nullopt for any other.
std::optional<PictureFormat> PictureFormatOf(std::string_view path);

// Rows of 8-bit red, green and blue from the top.
struct Picture {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Rgb;
};

// What a screen shows of the control: its surface as the last paint left it, or, for an invisible control
// (which paints nothing), its current size filled with its Color.
Picture PictureOf(const lcd::TLCDScreen& screen);

std::vector<std::uint8_t> EncodePng(const Picture& picture);
std::vector<std::uint8_t> EncodePpm(const Picture& picture);

// Writes the picture to a temporary file beside `path` and renames it into place, so that a failed write
// never leaves a partial picture. Throws OutputError.
void WritePicture(const std::string& path, PictureFormat format, const Picture& picture);

} // namespace lcdscreen
