// SPDX-License-Identifier: MIT
// The display control without a window: set it up, paint it, write its picture as a PNG file, then run a
// marquee script on a virtual timer and write the picture after a number of animation steps.
//
//   lcd-png STILL.png [ANIMATED.png [EVENTS]]
//
// The same pictures come from the command-line tool:
//   lcdscreen render SETUP --output STILL.png
//   lcdscreen play SETUP --script marquee.txt --events EVENTS --output ANIMATED.png
// with SETUP = --set NoOfChars=16 --set NoOfLines=2 --set PixelShape=psRound --set Color=clBlack
//   --set PixelOn=clLime --set 'PixelOff=$00003000' --set 'SpecialEffects=[spInverse]'
//   --line 'Kelvor LCD' --line '\x0ainverse\x0b text'

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <lcd/LCDAnimator.h>
#include <lcd/LCDScreen.h>
#include <memory>
#include <png.h>
#include <string>
#include <tk/Bitmap.h>
#include <tk/Color.h>
#include <tk/Timer.h>
#include <vector>

namespace {

// The surface as an 8-bit RGB PNG. Its pixels are 0x00RRGGBB words.
bool WritePng(const tk::TBitmap& surface, const char* path) {
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path, "wb"), &std::fclose);
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    std::vector<png_byte> row(static_cast<std::size_t>(surface.Width()) * 3);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(surface.Width()),
                 static_cast<png_uint_32>(surface.Height()), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < surface.Height(); ++y) {
        for (int x = 0; x < surface.Width(); ++x) {
            const tk::Pixel p = surface.At(x, y);
            row[3 * x] = static_cast<png_byte>(p >> 16);
            row[3 * x + 1] = static_cast<png_byte>(p >> 8);
            row[3 * x + 2] = static_cast<png_byte>(p);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

int Run(int argc, char** argv) {
    if (argc < 2 || argc > 4) {
        std::fprintf(stderr, "usage: %s STILL.png [ANIMATED.png [EVENTS]]\n", argv[0]);
        return 2;
    }
    // The control's animation timer runs on the timer service in force when the control is made. The
    // virtual one delivers an event only when asked: no waiting, and the same pictures on every run.
    tk::VirtualTimerService timers;
    const tk::ScopedTimerService timerScope(timers);

    lcd::TLCDScreen screen;
    // Each setter rebuilds what it has to and resizes the control to fit its counts.
    screen.SetNoOfChars(16);
    screen.SetNoOfLines(2);
    screen.SetPixelShape(lcd::TPixelShape::psRound);
    screen.SetColor(tk::clBlack);
    screen.SetPixelOn(tk::clLime);
    screen.SetPixelOff(tk::RGB(0, 48, 0));
    screen.SetSpecialEffects({lcd::TSpecialEffect::spInverse});
    screen.Lines().Add("Kelvor LCD");
    // Codes 10 and 11 switch inverse text on and off; they take no cell.
    screen.Lines().Add("\x0Ainverse\x0B text");

    // Paint draws the whole face onto the control's surface, Width() by Height() pixels.
    screen.Paint();
    if (!WritePng(screen.Surface(), argv[1])) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    if (argc < 3)
        return 0;

    // A marquee: a delay of 150 ms, then one cell to the left on every step, for ever.
    lcd::TLCDAnimator animator;
    animator.Code().Add("[animationdelay(150);]");
    animator.Code().Add("[horzscroll(-1); gotoline(0);]");
    screen.SetLCDAnimator(&animator);
    screen.SetAnimationEnabled(true);
    // Each event runs one script line and repaints the surface.
    const int events = argc == 4 ? std::atoi(argv[3]) : 10;
    for (int i = 0; i < events && timers.DeliverNext(); ++i) {
    }
    screen.SetLCDAnimator(nullptr);
    if (!WritePng(screen.Surface(), argv[2])) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "lcd-png: %s\n", e.what());
        return 1;
    }
}
