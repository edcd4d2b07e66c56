// SPDX-License-Identifier: MIT
#pragma once

// The clock's panel drawn for a screen whose device pixel ratio is not a whole number.

#include "lcd/LCDScreen.h"
#include "tk/Bitmap.h"

#include <memory>

namespace kelvor {

// The dot, gap and margin sizes of a panel drawn at a device pixel ratio, all in whole device pixels.
struct TScaledLayout {
    int Dot = 0;        // across and down one dot
    int PixelGap = 0;   // between two dots of a cell
    int CharGap = 0;    // between two cells
    int LineGap = 0;    // between two lines
    int Frame = 0;      // thickness of the frame
    int DotsWidth = 0;  // the cells of a line, gaps between them included
    int DotsHeight = 0; // the lines, gaps between them included
    int Left = 0;       // from the picture's left edge to the first dot
    int Top = 0;        // from the picture's top edge to the first dot

    friend bool operator==(const TScaledLayout&, const TScaledLayout&) = default;
};

// The largest dots and gaps, all scaled by one factor of at most `ratio`, whose cells fit a picture of
// width by height device pixels inside the frame and the scaled border space; what is left over goes to the
// margins, split as evenly as whole pixels allow. Gaps that the panel has stay at least one pixel.
TScaledLayout ScaleLayout(const lcd::TLCDScreen& panel, double ratio, int width, int height);

// Draws a panel at a device pixel ratio into a picture of its own, through a twin of the panel that has
// the scaled dots; the panel itself keeps its properties and its own picture.
class TScaledPanel {
public:
    TScaledPanel();
    ~TScaledPanel();
    TScaledPanel(const TScaledPanel&) = delete;
    TScaledPanel& operator=(const TScaledPanel&) = delete;

    // The panel's face as it stands, width by height device pixels.
    const tk::TBitmap& Paint(const lcd::TLCDScreen& panel, double ratio, int width, int height);

private:
    std::unique_ptr<lcd::TLCDScreen> twin_;
    tk::TBitmap picture_;
};

} // namespace kelvor
