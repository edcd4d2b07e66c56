// SPDX-License-Identifier: MIT
#pragma once

#include <QIcon>
#include <QImage>
#include <string>
#include <vector>

namespace kelvor {

// Where the icon's parts lie in a square of `Side` pixels: outside the panel the icon is transparent; the
// panel has a grey edge of `Edge` pixels; four columns of four dots `Dot` pixels wide, `Pitch` apart, start
// at `Origin` both across and down.
struct TIconLayout {
    int Side = 0;
    int Inset = 0;
    int Edge = 0;
    int Origin = 0;
    int Pitch = 0;
    int Dot = 0;
};
TIconLayout IconLayout(int side);

// Whether the dot in a column (0 to 3, left to right) and row (0 to 3, top to bottom) is lit.
bool IconDotLit(int column, int row);

// The clock's own picture: a small dot-matrix panel with lit and unlit dots in the display's colours, on a
// transparent background, drawn pixel-exact for a square of `side` pixels.
QImage DrawIconImage(int side);

// The same picture as scalable vector graphics, on a 32-unit grid.
std::string IconSvg();

// The sizes the desktop gets as pictures.
const std::vector<int>& IconSizes();

// The 32 and 16 pixel pictures in one icon: the application's and the about box's.
QIcon ApplicationIcon();

} // namespace kelvor
