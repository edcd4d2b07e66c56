// SPDX-License-Identifier: MIT
#include "lcd/Png.h"

#include "PngSettings.h"
#include "tk/Exception.h"
#include "tk/FileWrite.h"

#include <exception>
#include <png.h>
#include <string>
#include <zlib.h>

namespace lcd {

namespace {

// Encodes a picture as an 8-bit RGB PNG through libpng and passes the bytes piece by piece to a
// caller's function. The surface functions and EncodePng lead to EncodePngWith, which checks the
// picture, creates the libpng structs and leaves the writing to PngRun. The callbacks share one
// PngContext, which keeps the first cause of a failure while libpng jumps back to PngRun.
// EncodePngWith turns that into an exception once the jump is over.
[[noreturn]] void CannotEncode(const char* what) {
    throw tk::Exception(std::string("cannot encode the PNG picture: ") + what);
}

// Red sits in bits 16 to 23, green in 8 to 15 and blue in 0 to 7; each cast keeps the low byte, so
// 0x00112233 gives 11, 22, 33 in hex. The top byte is dropped. `out` must hold 3 * width bytes.
void RgbRow(const tk::Pixel* row, int width, std::uint8_t* out) {
    for (int x = 0; x < width; ++x) {
        const tk::Pixel p = row[x];
        out[0] = static_cast<std::uint8_t>(p >> 16);
        out[1] = static_cast<std::uint8_t>(p >> 8);
        out[2] = static_cast<std::uint8_t>(p);
        out += 3;
    }
}

// Owns both libpng structs, so the throws in EncodePngWith free them too. A copy would destroy the
// same structs twice.
struct PngWrite {
    png_structp Png = nullptr;
    png_infop Info = nullptr;
    PngWrite() = default;
    PngWrite(const PngWrite&) = delete;
    PngWrite& operator=(const PngWrite&) = delete;
    ~PngWrite() { png_destroy_write_struct(&Png, &Info); }
};

// libpng reports errors through longjmp; keep C++ objects with destructors out of the frame that calls
// setjmp, and turn its error into an exception only after the jump.
struct PngContext {
    // Borrowed from the caller of EncodePngWith; it must stay alive for the whole run.
    const std::function<void(std::span<const std::uint8_t>)>* Write = nullptr;
    const char* Error = nullptr;
    std::exception_ptr WriteError;
};

void PngWriteData(png_structp png, png_bytep data, png_size_t size) {
    auto* context = static_cast<PngContext*>(png_get_io_ptr(png));
    try {
        (*context->Write)(std::span<const std::uint8_t>(data, size));
    } catch (...) {
        // An exception must not unwind through libpng's C frames, so it is parked here and
        // rethrown by EncodePngWith.
        context->WriteError = std::current_exception();
    }
    // Outside the handler: the jump must not leave a caught exception behind.
    if (context->WriteError)
        png_error(png, "output failed");
}

// Nothing is buffered on this side. Without a function of our own libpng would fall back to its
// stdio flush, which takes the io pointer for a FILE.
void PngFlush(png_structp) {}

// libpng does not allow an error handler to return; the jump lands at the setjmp in PngRun.
void PngError(png_structp png, png_const_charp message) {
    auto* context = static_cast<PngContext*>(png_get_error_ptr(png));
    context->Error = message;
    png_longjmp(png, 1);
}

void PngWarning(png_structp, png_const_charp) {}

bool PngRun(PngWrite& write, PngContext& context, const TPngImage& image, const TPngSettings& settings,
            std::uint8_t* row) {
    // Zero on the direct call, 1 when PngError jumps back. It has to come before the first libpng
    // call below that can fail.
    if (setjmp(png_jmpbuf(write.Png)))
        return false;
    png_set_write_fn(write.Png, &context, PngWriteData, PngFlush);
    png_set_IHDR(write.Png, write.Info, static_cast<png_uint_32>(image.Width),
                 static_cast<png_uint_32>(image.Height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(write.Png, settings.Level);
    png_set_compression_strategy(write.Png, settings.Strategy);
    png_set_filter(write.Png, PNG_FILTER_TYPE_BASE, settings.Filters);
    png_write_info(write.Png, write.Info);
    for (int y = 0; y < image.Height; ++y) {
        // The stride counts pixels, not bytes, since it is added to a pixel pointer.
        RgbRow(image.Pixels + static_cast<std::size_t>(y) * image.RowStride, image.Width, row);
        png_write_row(write.Png, row);
    }
    png_write_end(write.Png, write.Info);
    return true;
}

} // namespace

TPngSettings PngSettingsFor(TPngCompression compression) {
    switch (compression) {
    case TPngCompression::pcSmall:
        // The picture is a few flat colours repeated dot by dot: Up removes the repeated pixel rows, None
        // keeps the rows that Up would turn into noise, and level 9 finds the long repeats along a row.
        return {9, PNG_FILTER_NONE | PNG_FILTER_UP, Z_DEFAULT_STRATEGY};
    case TPngCompression::pcFast:
        break;
    }
    // Level 1 is zlib's quickest compressing level, and a single filter spares libpng the choice
    // between filters on each row.
    return {1, PNG_FILTER_UP, Z_DEFAULT_STRATEGY};
}

void EncodePngWith(const TPngImage& image, const TPngSettings& settings,
                   const std::function<void(std::span<const std::uint8_t>)>& write) {
    // Checked ahead of the unsigned casts in PngRun, which would turn a negative side into a huge
    // one.
    if (image.Width <= 0 || image.Height <= 0 || image.Pixels == nullptr)
        CannotEncode("the picture has no pixels");
    PngContext context;
    context.Write = &write;
    PngWrite png;
    png.Png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &context, PngError, PngWarning);
    if (png.Png == nullptr)
        CannotEncode("out of memory");
    png.Info = png_create_info_struct(png.Png);
    if (png.Info == nullptr)
        CannotEncode("out of memory");
    // Three bytes per pixel, so 130 pixels need 390. It lives in this frame because a jump out of
    // PngRun must not skip its destructor.
    std::vector<std::uint8_t> row(static_cast<std::size_t>(image.Width) * 3);
    if (!PngRun(png, context, image, settings, row.data())) {
        // The output function's own exception goes first; otherwise the caller would see only
        // "output failed".
        if (context.WriteError)
            std::rethrow_exception(context.WriteError);
        CannotEncode(context.Error != nullptr ? context.Error : "libpng failed");
    }
}

void EncodePng(const TPngImage& image, TPngCompression compression,
               const std::function<void(std::span<const std::uint8_t>)>& write) {
    EncodePngWith(image, PngSettingsFor(compression), write);
}

std::vector<std::uint8_t> SurfacePng(const tk::TBitmap& surface, TPngCompression compression) {
    std::vector<std::uint8_t> bytes;
    EncodePng(TPngImage::Of(surface), compression, [&](std::span<const std::uint8_t> piece) {
        bytes.insert(bytes.end(), piece.begin(), piece.end());
    });
    return bytes;
}

void SaveSurfacePng(const tk::TBitmap& surface, const std::string& path, TPngCompression compression) {
    tk::TFileWriter file(path);
    EncodePng(TPngImage::Of(surface), compression,
              [&](std::span<const std::uint8_t> piece) { file.Write(piece); });
    // Reached only after the whole picture was written: an exception from the encoder or from
    // Write skips it.
    file.Commit();
}

} // namespace lcd
