#pragma once

#include <QIcon>
#include <QImage>

namespace kelvor {

// The clock's own picture: a small dot-matrix panel with lit and unlit dots in the display's colours, drawn
// at 32 by 32 or 16 by 16 pixels in 16 colours.
QImage DrawIconImage(int size);

// Both pictures in one icon: the application's and the about box's.
QIcon ApplicationIcon();

} // namespace kelvor
