// SPDX-License-Identifier: MIT
#include "CellPictureCache.h"
#include "lcd/LCDScreen.h"
#include "tk/Conversions.h"

#include <algorithm>
#include <cstdlib>

namespace lcd {

namespace {

// One channel of the lit colour: PixelOn moved toward PixelOff by k/128. At Intensity 0 (k = 129) the result
// can overshoot PixelOff by up to two steps; it saturates at the ends of the channel.
std::uint8_t Blend(std::uint8_t on, std::uint8_t off, int k) {
    const int v = on + tk::MulDiv(off - on, k, 128);
    return static_cast<std::uint8_t>(std::clamp(v, 0, 255));
}

} // namespace

void TLCDScreen::UpdatePixelColors() {
    // Channels are computed on resolved colours; the stored PixelOff goes on as it is, system colour or not.
    const tk::TColor on = tk::ColorToRGB(FPixelOn);
    const tk::TColor off = tk::ColorToRGB(FPixelOff);
    const int k = 129 - std::abs(static_cast<int>(FIntensity));
    const tk::TColor blended = tk::RGB(Blend(tk::GetRValue(on), tk::GetRValue(off), k),
                                       Blend(tk::GetGValue(on), tk::GetGValue(off), k),
                                       Blend(tk::GetBValue(on), tk::GetBValue(off), k));
    if (FIntensity >= 0) {
        FLitColor = blended;
        FUnlitColor = FPixelOff;
    } else {
        FLitColor = FPixelOff;
        FUnlitColor = blended;
    }
    BuildCells();
}

void TLCDScreen::DrawDot(tk::TCanvas& canvas, int x, int y, bool round) const {
    if (FPixelSize == TPixelSize::pix1x1)
        canvas.SetPixel(x, y, canvas.Pen.Color);
    else if (round)
        canvas.Ellipse(x, y, x + FDotWidth, y + FDotHeight);
    else
        canvas.Rectangle(x, y, x + FDotWidth, y + FDotHeight);
}

void TLCDScreen::BuildCells() {
    // The geometry brings the dots per cell up to date with the matrix and its borders.
    UpdateGeometry();

    // The new cells are made first and then replace the old ones, so that both always exist.
    const int stepX = FDotWidth + FPixelSpacing;
    const int stepY = FDotHeight + FPixelSpacing;
    // The cells' dots are round only under psRound; psShaped keeps them square.
    const bool round = FPixelShape == TPixelShape::psRound;
    auto drawAllDots = [&](tk::TCanvas& canvas, tk::TColor color) {
        canvas.Pen.Color = color;
        canvas.Brush.Color = color;
        for (int r = 0; r < FDotRows; ++r)
            for (int c = 0; c < FDotColumns; ++c)
                DrawDot(canvas, c * stepX, r * stepY, round);
    };

    auto unlit = std::make_unique<tk::TBitmap>(FCellWidth, FCellHeight);
    unlit->Canvas().Brush.Color = FColor;
    unlit->Canvas().FillRect({0, 0, FCellWidth, FCellHeight});
    drawAllDots(unlit->Canvas(), FUnlitColor);

    auto lit = std::make_unique<tk::TBitmap>(FCellWidth, FCellHeight);
    lit->Canvas().Draw(0, 0, *unlit);
    drawAllDots(lit->Canvas(), FLitColor);

    FUnlitCell = std::move(unlit);
    FLitCell = std::move(lit);
    // The finished glyph pictures are made from the cells: they go with them.
    FCellPictures->Clear();
}

} // namespace lcd
