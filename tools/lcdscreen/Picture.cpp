// SPDX-License-Identifier: MIT
#include "Picture.h"

#include "Errors.h"
#include "Output.h"
#include "Text.h"
#include "lcd/LCDScreen.h"
#include "tk/AsciiText.h"
#include "tk/Exception.h"

#include <algorithm>

namespace lcdscreen {

namespace {

// Drops the top byte of each pixel and writes the rest as red, green, blue: 0xFF102030 gives 10 20
// 30 in hex. `out` needs room for 3 * width bytes.
void RgbRow(const tk::Pixel* row, int width, std::uint8_t* out) {
    for (int x = 0; x < width; ++x) {
        const tk::Pixel p = row[x];
        out[0] = static_cast<std::uint8_t>(p >> 16);
        out[1] = static_cast<std::uint8_t>(p >> 8);
        out[2] = static_cast<std::uint8_t>(p);
        out += 3;
    }
}

} // namespace

std::optional<PictureFormat> PictureFormatOf(std::string_view path) {
    if (tk::EndsWithNoCase(path, ".png"))
        return PictureFormat::Png;
    if (tk::EndsWithNoCase(path, ".ppm"))
        return PictureFormat::Ppm;
    if (tk::EndsWithNoCase(path, ".ans"))
        return PictureFormat::Ansi;
    return std::nullopt;
}

const std::vector<std::string>& PictureFormatNames() {
    // Must keep the order of the PictureFormat enumerators, because PictureFormatNamed casts an
    // index into this list to the enum.
    static const std::vector<std::string> names = {"png", "ppm", "ansi"};
    return names;
}

std::optional<PictureFormat> PictureFormatNamed(std::string_view name) {
    for (std::size_t i = 0; i < PictureFormatNames().size(); ++i)
        if (tk::EqualsNoCase(name, PictureFormatNames()[i]))
            return static_cast<PictureFormat>(i);
    return std::nullopt;
}

// Negative sizes become 0. The rows must lie back to back, as Row steps by exactly the width.
Picture::Picture(int width, int height, const tk::Pixel* pixels, tk::Pixel background)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), pixels_(pixels), background_(background) {}

Picture Picture::Of(const lcd::TLCDScreen& screen) {
    Picture picture;
    picture.background_ = tk::ColorToPixel(screen.Color());
    if (!screen.Visible()) {
        picture.width_ = std::max(screen.Width(), 0);
        picture.height_ = std::max(screen.Height(), 0);
        // One row is enough, since Row returns it for every y. `pixels_` stays null, which is how
        // Row recognises this case.
        picture.fill_.assign(static_cast<std::size_t>(picture.width_), picture.background_);
        return picture;
    }
    const tk::TBitmap& surface = screen.Surface();
    picture.width_ = surface.Width();
    picture.height_ = surface.Height();
    // Borrowed, not copied: the picture is usable only as long as the surface keeps this buffer.
    picture.pixels_ = surface.Pixels().data();
    return picture;
}

// `y` is not checked; callers keep it within 0 to Height() - 1.
const tk::Pixel* Picture::Row(int y) const {
    if (pixels_ == nullptr)
        return fill_.data();
    return pixels_ + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
}

void EncodePpm(const Picture& picture, ByteSink& out) {
    // A 4 by 2 picture gets the header lines "P6", "4 2" and "255", then two rows of 12 bytes with
    // no padding.
    out.Write("P6\n" + std::to_string(picture.Width()) + " " + std::to_string(picture.Height()) + "\n255\n");
    std::vector<std::uint8_t> row(static_cast<std::size_t>(picture.Width()) * 3);
    for (int y = 0; y < picture.Height(); ++y) {
        RgbRow(picture.Row(y), picture.Width(), row.data());
        out.Write(row);
    }
}

void EncodePng(const Picture& picture, ByteSink& out, lcd::TPngCompression compression) {
    // The distance between rows, in pixels, is measured rather than assumed: the width for a
    // surface, but 0 for an invisible control, whose rows are all the same one. With a single row
    // there is no second one to measure, so it is 0 too.
    const std::size_t stride =
        picture.Height() > 1 ? static_cast<std::size_t>(picture.Row(1) - picture.Row(0)) : 0;
    try {
        lcd::EncodePng({picture.Width(), picture.Height(), picture.Row(0), stride}, compression,
                       [&](std::span<const std::uint8_t> bytes) { out.Write(bytes); });
    } catch (const tk::Exception& e) {
        // Callers of the encoders handle OutputError, so the toolkit's exception is turned into
        // one with the same message.
        throw OutputError(e.Message());
    }
}

// Each text line shows two pixel rows: a half-block character per column, its foreground the upper
// pixel and its background the lower. Colour codes are written only where a colour changes along
// the line. A height of 5 gives 3 lines, the last pairing row 4 with the background colour.
void EncodeAnsi(const Picture& picture, ByteSink& out) {
    std::string text;
    // Selector 38 sets the foreground and 48 the background: colour(38, 0xFF102030) appends ESC,
    // then "[38;2;16;32;48m".
    const auto colour = [&](int selector, tk::Pixel p) {
        text += "\x1b[";
        text += std::to_string(selector);
        text += ";2;";
        text += std::to_string((p >> 16) & 0xFF);
        text += ';';
        text += std::to_string((p >> 8) & 0xFF);
        text += ';';
        text += std::to_string(p & 0xFF);
        text += 'm';
    };
    const std::vector<tk::Pixel> background(static_cast<std::size_t>(picture.Width()), picture.Background());
    for (int y = 0; y < picture.Height(); y += 2) {
        const tk::Pixel* upper = picture.Row(y);
        const tk::Pixel* lower = y + 1 < picture.Height() ? picture.Row(y + 1) : background.data();
        // Each line starts afresh after its reset, so the first cell always names both colours.
        std::optional<tk::Pixel> fg, bg;
        for (int x = 0; x < picture.Width(); ++x) {
            if (fg != upper[x]) {
                colour(38, upper[x]);
                fg = upper[x];
            }
            if (bg != lower[x]) {
                colour(48, lower[x]);
                bg = lower[x];
            }
            text += "\xe2\x96\x80";
        }
        text += "\x1b[0m\n";
        // Passing text on between lines once it reaches 64 KiB bounds the memory used to about
        // that plus one line.
        if (text.size() >= (std::size_t{1} << 16)) {
            out.Write(text);
            text.clear();
        }
    }
    out.Write(text);
}

void Encode(const Picture& picture, PictureFormat format, ByteSink& out, lcd::TPngCompression compression) {
    // `compression` matters to png alone; the other formats ignore it.
    switch (format) {
    case PictureFormat::Png:
        EncodePng(picture, out, compression);
        return;
    case PictureFormat::Ppm:
        EncodePpm(picture, out);
        return;
    case PictureFormat::Ansi:
        EncodeAnsi(picture, out);
        return;
    }
}

void WritePicture(const std::string& path, PictureFormat format, const Picture& picture,
                  lcd::TPngCompression compression) {
    // Checked before the output is opened, so a picture without pixels leaves the destination
    // untouched.
    if (picture.Width() <= 0 || picture.Height() <= 0)
        throw OutputError("cannot write " + (path == "-" ? std::string("to standard output") : Shown(path)) +
                          ": the picture has no pixels (" + std::to_string(picture.Width()) + " by " +
                          std::to_string(picture.Height()) + ")");
    OutputFile file(path);
    Encode(picture, format, file, compression);
    // Reached only when encoding succeeded. If Encode throws, `file` is destroyed uncommitted and
    // a regular file keeps its old content.
    file.Commit();
}

} // namespace lcdscreen
