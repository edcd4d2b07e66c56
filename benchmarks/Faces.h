// SPDX-License-Identifier: MIT
#pragma once

#include "lcd/LCDScreen.h"
#include "tk/Bitmap.h"

#include <string>
#include <vector>

namespace bench {

// The binary and hexadecimal clock lines of 13:05:09.
inline constexpr const char* kBinaryClockLine = "01101:000101:001001";
inline constexpr const char* kHexClockLine = "     0D:05:09";

// The clock's own display, set in the order the main window's form stores it: 292 by 28, 19 characters of
// 5x7 dots of 2 by 2 pixels, lime on green on black.
void SetUpClockFace(lcd::TLCDScreen& screen);
// 40 characters by 4 lines of 9x12 dots of 4 by 4 pixels.
void SetUpLarge9x12(lcd::TLCDScreen& screen);
// 80 characters by 25 lines of 5x7 dots of one pixel each: a text terminal.
void SetUpLarge5x7(lcd::TLCDScreen& screen);

// Lines of words and blanks, each exactly `chars` long, the same on every run.
std::vector<std::string> SampleText(int lines, int chars);

bool SameSurface(const tk::TBitmap& a, const tk::TBitmap& b);

// The least work that yields a face already painted: the frame filled with the background, the four frame
// lines, every row of every cell copied from a prepared picture of that cell, and the frame copied to the
// surface. Holds its frame and cell pictures, so composing allocates nothing.
class FloorFace {
public:
    // Takes the layout, the colours and the cell pictures from a control that has just painted its surface.
    explicit FloorFace(const lcd::TLCDScreen& painted);

    void Compose(tk::TBitmap& surface);
    int Width() const { return width_; }
    int Height() const { return height_; }
    int Cells() const { return static_cast<int>(cells_.size()); }
    int Pictures() const { return static_cast<int>(pictures_.size()); }

private:
    struct Cell {
        int X;
        int Y;
        const tk::Pixel* Picture;
    };
    int width_;
    int height_;
    int cellWidth_;
    int cellHeight_;
    bool framed_;
    tk::Pixel background_;
    tk::Pixel bottomRight_; // right column and bottom row
    tk::Pixel topLeft_;     // top row and left column
    std::vector<tk::Pixel> frame_;
    // One picture per distinct cell, so that the pictures take as little cache as the glyphs they show.
    std::vector<std::vector<tk::Pixel>> pictures_;
    std::vector<Cell> cells_;
};

} // namespace bench
