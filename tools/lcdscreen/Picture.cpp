// SPDX-License-Identifier: MIT
#include "Picture.h"

#include "Errors.h"
#include "Output.h"
#include "Text.h"
#include "lcd/LCDScreen.h"
#include "tk/AsciiText.h"

#include <algorithm>
#include <png.h>
#include <zlib.h>

namespace lcdscreen {

namespace {

[[noreturn]] void CannotEncode(const char* what) {
    throw OutputError(std::string("cannot encode the PNG picture: ") + what);
}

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
    static const std::vector<std::string> names = {"png", "ppm", "ansi"};
    return names;
}

std::optional<PictureFormat> PictureFormatNamed(std::string_view name) {
    for (std::size_t i = 0; i < PictureFormatNames().size(); ++i)
        if (tk::EqualsNoCase(name, PictureFormatNames()[i]))
            return static_cast<PictureFormat>(i);
    return std::nullopt;
}

Picture::Picture(int width, int height, const tk::Pixel* pixels, tk::Pixel background)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), pixels_(pixels), background_(background) {}

Picture Picture::Of(const lcd::TLCDScreen& screen) {
    Picture picture;
    picture.background_ = tk::ColorToPixel(screen.Color());
    if (!screen.Visible()) {
        picture.width_ = std::max(screen.Width(), 0);
        picture.height_ = std::max(screen.Height(), 0);
        picture.fill_.assign(static_cast<std::size_t>(picture.width_), picture.background_);
        return picture;
    }
    const tk::TBitmap& surface = screen.Surface();
    picture.width_ = surface.Width();
    picture.height_ = surface.Height();
    picture.pixels_ = surface.Pixels().data();
    return picture;
}

const tk::Pixel* Picture::Row(int y) const {
    if (pixels_ == nullptr)
        return fill_.data();
    return pixels_ + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
}

void EncodePpm(const Picture& picture, ByteSink& out) {
    out.Write("P6\n" + std::to_string(picture.Width()) + " " + std::to_string(picture.Height()) + "\n255\n");
    std::vector<std::uint8_t> row(static_cast<std::size_t>(picture.Width()) * 3);
    for (int y = 0; y < picture.Height(); ++y) {
        RgbRow(picture.Row(y), picture.Width(), row.data());
        out.Write(row);
    }
}

namespace {

struct PngWrite {
    png_structp Png = nullptr;
    png_infop Info = nullptr;
    ~PngWrite() { png_destroy_write_struct(&Png, &Info); }
};

// libpng reports errors through longjmp; keep C++ objects with destructors out of the frame that calls
// setjmp, and turn its error into an exception only after the jump.
struct PngContext {
    ByteSink* Out = nullptr;
    const char* Error = nullptr;
    std::exception_ptr SinkError;
};

void PngWriteData(png_structp png, png_bytep data, png_size_t size) {
    auto* context = static_cast<PngContext*>(png_get_io_ptr(png));
    try {
        context->Out->Write(std::span<const std::uint8_t>(data, size));
    } catch (...) {
        context->SinkError = std::current_exception();
    }
    // Outside the handler: the jump must not leave a caught exception behind.
    if (context->SinkError)
        png_error(png, "output failed");
}

void PngFlush(png_structp) {}

void PngError(png_structp png, png_const_charp message) {
    auto* context = static_cast<PngContext*>(png_get_error_ptr(png));
    context->Error = message;
    png_longjmp(png, 1);
}

void PngWarning(png_structp, png_const_charp) {}

bool PngRun(PngWrite& write, PngContext& context, const Picture& picture, const PngSettings& settings,
            std::uint8_t* row) {
    if (setjmp(png_jmpbuf(write.Png)))
        return false;
    png_set_write_fn(write.Png, &context, PngWriteData, PngFlush);
    png_set_IHDR(write.Png, write.Info, static_cast<png_uint_32>(picture.Width()),
                 static_cast<png_uint_32>(picture.Height()), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(write.Png, settings.Level);
    png_set_compression_strategy(write.Png, settings.Strategy >= 0 ? settings.Strategy : Z_DEFAULT_STRATEGY);
    png_set_filter(write.Png, PNG_FILTER_TYPE_BASE, settings.Filters != 0 ? settings.Filters : PNG_FILTER_UP);
    png_write_info(write.Png, write.Info);
    for (int y = 0; y < picture.Height(); ++y) {
        RgbRow(picture.Row(y), picture.Width(), row);
        png_write_row(write.Png, row);
    }
    png_write_end(write.Png, write.Info);
    return true;
}

} // namespace

void EncodePng(const Picture& picture, ByteSink& out, const PngSettings& settings) {
    PngContext context;
    context.Out = &out;
    PngWrite write;
    write.Png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &context, PngError, PngWarning);
    if (write.Png == nullptr)
        CannotEncode("out of memory");
    write.Info = png_create_info_struct(write.Png);
    if (write.Info == nullptr)
        CannotEncode("out of memory");
    std::vector<std::uint8_t> row(static_cast<std::size_t>(picture.Width()) * 3);
    if (!PngRun(write, context, picture, settings, row.data())) {
        if (context.SinkError)
            std::rethrow_exception(context.SinkError);
        CannotEncode(context.Error != nullptr ? context.Error : "libpng failed");
    }
}

void EncodeAnsi(const Picture& picture, ByteSink& out) {
    std::string text;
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
        if (text.size() >= (std::size_t{1} << 16)) {
            out.Write(text);
            text.clear();
        }
    }
    out.Write(text);
}

void Encode(const Picture& picture, PictureFormat format, ByteSink& out) {
    switch (format) {
    case PictureFormat::Png:
        EncodePng(picture, out);
        return;
    case PictureFormat::Ppm:
        EncodePpm(picture, out);
        return;
    case PictureFormat::Ansi:
        EncodeAnsi(picture, out);
        return;
    }
}

void WritePicture(const std::string& path, PictureFormat format, const Picture& picture) {
    if (picture.Width() <= 0 || picture.Height() <= 0)
        throw OutputError("cannot write " + (path == "-" ? std::string("to standard output") : Shown(path)) +
                          ": the picture has no pixels (" + std::to_string(picture.Width()) + " by " +
                          std::to_string(picture.Height()) + ")");
    OutputFile file(path);
    Encode(picture, format, file);
    file.Commit();
}

} // namespace lcdscreen
