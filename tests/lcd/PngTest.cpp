// SPDX-License-Identifier: MIT
// The control's surface as PNG: the same pixels back at either compression, the small setting near what a
// PNG optimiser reaches, errors of the output passed on as they are, and files written whole.
#include "lcd/Png.h"

#include "FileSystemFixture.h"
#include "TestServices.h"
#include "lcd/LCDScreen.h"
#include "tk/Exception.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <png.h>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <vector>

// Encodes the surface of a screen painted afresh for each test and has libpng's reader turn the
// bytes back into pixels, which are compared with the surface's own. Saved files are compared byte
// for byte with what the in-memory encoder returns, so both have to give the same bytes for the
// same surface. The size check gets its yardstick from optipng, run as a child process with this
// process's environment on a file saved at the fast setting.
extern char** environ;

namespace lcd {
namespace {

namespace fs = std::filesystem;

// The 40x4 panel of 9x12 dots at pix4x4 with four lines of text: the picture the settings were chosen on.
class PngTest : public testsupport::ScratchDirTest {
protected:
    // Declared before the screen, so it is constructed first and destroyed last.
    testsupport::TestServices services;
    TLCDScreen screen;

    void SetUp() override {
        ScratchDirTest::SetUp();
        screen.SetColor(tk::clBlack);
        screen.SetPixelOff(tk::RGB(0, 48, 0));
        screen.SetPixelOn(tk::clLime);
        screen.SetDotMatrix(TDotMatrix::mat9x12);
        screen.SetPixelSize(TPixelSize::pix4x4);
        screen.SetNoOfLines(4);
        screen.SetNoOfChars(40);
        // The first line has 42 characters, two more than the panel's 40. The escape \x0a ends
        // before "inverse" only because i is not a hex digit.
        for (const char* line : {"Binary clock 13:05:09 dots LCD panel (5x7)", "lime on green #42 scroll",
                                 "Intensity =127; [ok] y/n? \x0ainverse\x0b", "AaBbGgJjQq{[0189]}&@"})
            screen.Lines().Add(line);
        // The tests read Surface() without painting, so the picture has to be drawn here, after
        // the last setting.
        screen.Paint();
    }

    // The pixels of a PNG as 0xFFRRGGBB words, and its colour type.
    static std::vector<tk::Pixel> Decode(const std::vector<std::uint8_t>& png, png_byte* colourType) {
        // libpng's simplified reader refuses an image whose version is not set before the read
        // begins.
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        EXPECT_TRUE(png_image_begin_read_from_memory(&image, png.data(), png.size())) << image.message;
        *colourType = png.size() > 25 ? png[25] : 0; // IHDR's colour type
        // Has to stand between begin and finish, and before the buffer is sized: PNG_IMAGE_SIZE
        // depends on the format, here three bytes a pixel.
        image.format = PNG_FORMAT_RGB;
        std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
        EXPECT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) << image.message;
        std::vector<tk::Pixel> pixels;
        // The bytes 10 20 30 (hex) become 0xFF102030. The top byte is set here, so a surface pixel
        // compares equal only if its own top byte is FF.
        for (std::size_t i = 0; i + 2 < rgb.size(); i += 3)
            pixels.push_back(0xFF000000u | std::uint32_t{rgb[i]} << 16 | std::uint32_t{rgb[i + 1]} << 8 |
                             rgb[i + 2]);
        return pixels;
    }

    // A file that cannot be opened gives an empty vector, which then fails the comparison with
    // real PNG bytes.
    static std::vector<std::uint8_t> ReadFile(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

TEST_F(PngTest, BothCompressionsGiveTheSurfacesPixelsAsRgb) {
    for (const TPngCompression compression : {TPngCompression::pcFast, TPngCompression::pcSmall}) {
        SCOPED_TRACE(static_cast<int>(compression));
        const std::vector<std::uint8_t> png = SurfacePng(screen.Surface(), compression);
        png_byte colourType = 0;
        EXPECT_EQ(Decode(png, &colourType), screen.Surface().Pixels());
        // Holds for the small setting too: a palette might save bytes, but the colour type must
        // stay RGB.
        EXPECT_EQ(colourType, PNG_COLOR_TYPE_RGB);
    }
}

// One row repeated (RowStride 0) is the picture of a control that paints nothing.
TEST_F(PngTest, AZeroStrideRepeatsTheFirstRow) {
    const std::vector<tk::Pixel> row = {0xFF102030u, 0xFFFFFFFFu, 0xFF000000u};
    std::vector<std::uint8_t> png;
    // With stride 0 each of the 4 rows starts at row.data(), so the 3 pixels are all the memory
    // the encoder may read. The output may come in several pieces, hence the appending.
    EncodePng({3, 4, row.data(), 0}, TPngCompression::pcFast, [&](std::span<const std::uint8_t> bytes) {
        png.insert(png.end(), bytes.begin(), bytes.end());
    });
    png_byte colourType = 0;
    std::vector<tk::Pixel> expected;
    for (int y = 0; y < 4; ++y)
        expected.insert(expected.end(), row.begin(), row.end());
    EXPECT_EQ(Decode(png, &colourType), expected);
}

TEST_F(PngTest, AnOutputErrorComesOutAsItWasThrownAndNoPixelsIsAnError) {
    // A type local to the test: if the encoder replaced the error by one of its own, EXPECT_THROW
    // would not match it.
    struct Full : std::runtime_error {
        using std::runtime_error::runtime_error;
    };
    std::size_t calls = 0;
    EXPECT_THROW(EncodePng(TPngImage::Of(screen.Surface()), TPngCompression::pcFast,
                           [&](std::span<const std::uint8_t>) {
                               ++calls;
                               throw Full("disk full");
                           }),
                 Full);
    // Once the output has thrown, it must not be called again, not even for closing bytes.
    EXPECT_EQ(calls, 1u);
    const tk::TBitmap empty;
    EXPECT_THROW(SurfacePng(empty), tk::Exception);
}

TEST_F(PngTest, AFileIsWrittenWholeOrLeftAsItWas) {
    const fs::path file = dir_ / "panel.png";
    SaveSurfacePng(screen.Surface(), file.string());
    // Neither call names a compression, so this also requires their defaults to agree.
    EXPECT_EQ(ReadFile(file), SurfacePng(screen.Surface()));

    // A failed encoding leaves the earlier picture in place.
    const tk::TBitmap empty;
    EXPECT_THROW(SaveSurfacePng(empty, file.string()), tk::Exception);
    EXPECT_EQ(ReadFile(file), SurfacePng(screen.Surface()));
    EXPECT_THROW(SaveSurfacePng(screen.Surface(), (dir_ / "no-such-dir" / "x.png").string()), tk::Exception);
}

// Kept apart so that a missing tool skips the test while a tool that ran and failed makes it fail.
enum class Optimised { Done, NotInstalled, Failed };

// Runs optipng -o1 on `in`, keeping the colour type and bit depth (the tool's pictures are RGB).
Optimised Optimise(const fs::path& in, const fs::path& out) {
    std::vector<std::string> args = {"optipng", "-quiet", "-o1",        "-nc",
                                     "-nb",     "-out",   out.string(), in.string()};
    // These pointers lead into the strings of args, which must stay alive and unchanged until the
    // spawn; the list ends with a null pointer.
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // Looks the program up on PATH. Any error number returned here, whatever its cause, counts as
    // not installed.
    if (::posix_spawnp(&pid, "optipng", nullptr, nullptr, argv.data(), environ) != 0)
        return Optimised::NotInstalled;
    int status = 0;
    // The status means something only once waitpid has returned this pid, so that is tested first.
    // A child ended by a signal counts as failed.
    const bool done = ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return done ? Optimised::Done : Optimised::Failed;
}

TEST_F(PngTest, TheSmallSettingComesWithinAFifthOfAnOptimiser) {
    const fs::path fast = dir_ / "fast.png";
    const fs::path optimised = dir_ / "optimised.png";
    SaveSurfacePng(screen.Surface(), fast.string(), TPngCompression::pcFast);
    const Optimised result = Optimise(fast, optimised);
    if (result == Optimised::NotInstalled)
        GTEST_SKIP() << "optipng is not installed";
    ASSERT_EQ(result, Optimised::Done) << "optipng failed";
    const double small = static_cast<double>(SurfacePng(screen.Surface(), TPngCompression::pcSmall).size());
    const double best = static_cast<double>(fs::file_size(optimised));
    // If optipng reaches 1000 bytes, the small setting may take up to 1200.
    EXPECT_LE(small, 1.2 * best) << "small " << small << " bytes, optipng -o1 " << best;
    EXPECT_LT(small, static_cast<double>(fs::file_size(fast)) / 2);
}

} // namespace
} // namespace lcd
