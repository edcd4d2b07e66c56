// SPDX-License-Identifier: MIT
#include "ScaledPanel.h"

#include <algorithm>
#include <cmath>

namespace kelvor {

namespace {

// A size at a factor, in whole pixels; what is there at all stays at least one pixel.
int Scaled(int value, double factor) {
    if (value <= 0)
        return 0;
    return std::max(1, static_cast<int>(std::lround(value * factor)));
}

struct TDots {
    int Dot, PixelGap, CharGap, LineGap, Width, Height;
};

TDots DotsAt(const lcd::TLCDScreen& panel, double factor) {
    TDots d{};
    // Square dots keep their shape: both sides follow the smaller one.
    d.Dot = Scaled(std::min(panel.DotWidth(), panel.DotHeight()), factor);
    d.PixelGap = Scaled(panel.PixelSpacing(), factor);
    d.CharGap = Scaled(panel.CharSpacing(), factor);
    d.LineGap = Scaled(panel.LineSpacing(), factor);
    const int cellWidth = panel.DotColumns() * d.Dot + (panel.DotColumns() - 1) * d.PixelGap;
    const int cellHeight = panel.DotRows() * d.Dot + (panel.DotRows() - 1) * d.PixelGap;
    d.Width = panel.NoOfChars() * cellWidth + (panel.NoOfChars() - 1) * d.CharGap;
    d.Height = panel.NoOfLines() * cellHeight + (panel.NoOfLines() - 1) * d.LineGap;
    return d;
}

} // namespace

TScaledLayout ScaleLayout(const lcd::TLCDScreen& panel, double ratio, int width, int height) {
    TScaledLayout layout;
    layout.Frame = std::max(1, static_cast<int>(std::floor(ratio + 1e-6)));
    const int border = static_cast<int>(std::floor(panel.BorderSpace() * ratio + 1e-6));
    const int roomX = width - 2 * (layout.Frame + border);
    const int roomY = height - 2 * (layout.Frame + border);
    // From the ratio down, in steps fine enough to meet every rounding of the sizes; at factor 1 the panel's
    // own sizes, which fit wherever the ratio is at least 1.
    TDots dots = DotsAt(panel, 1.0);
    for (double factor = ratio; factor > 1.0; factor -= 1.0 / 64) {
        const TDots candidate = DotsAt(panel, factor);
        if (candidate.Width <= roomX && candidate.Height <= roomY) {
            dots = candidate;
            break;
        }
    }
    layout.Dot = dots.Dot;
    layout.PixelGap = dots.PixelGap;
    layout.CharGap = dots.CharGap;
    layout.LineGap = dots.LineGap;
    layout.DotsWidth = dots.Width;
    layout.DotsHeight = dots.Height;
    layout.Left = std::max(0, (width - dots.Width) / 2);
    layout.Top = std::max(0, (height - dots.Height) / 2);
    return layout;
}

TScaledPanel::TScaledPanel() = default;
TScaledPanel::~TScaledPanel() = default;

const tk::TBitmap& TScaledPanel::Paint(const lcd::TLCDScreen& panel, double ratio, int width, int height) {
    const TScaledLayout layout = ScaleLayout(panel, ratio, width, height);
    if (!twin_) {
        twin_ = std::make_unique<lcd::TLCDScreen>();
        // The twin draws only the cells; the frame and the margins are drawn here at their scaled places.
        twin_->SetBorderStyle(lcd::TLCDBorder::bsNone);
        twin_->SetBorderSpace(0);
        twin_->SetPixelSize(lcd::TPixelSize::pixCustom);
    }
    lcd::TLCDScreen& twin = *twin_;
    twin.SetDotMatrix(panel.DotMatrix());
    twin.SetDotMatrixBorders(panel.DotMatrixBorders());
    twin.SetPixelShape(panel.PixelShape());
    twin.SetPixelWidth(static_cast<std::uint8_t>(std::clamp(layout.Dot, 1, 255)));
    twin.SetPixelHeight(static_cast<std::uint8_t>(std::clamp(layout.Dot, 1, 255)));
    twin.SetPixelSpacing(static_cast<std::uint8_t>(std::clamp(layout.PixelGap, 0, 255)));
    twin.SetCharSpacing(static_cast<std::uint8_t>(std::clamp(layout.CharGap, 0, 255)));
    twin.SetLineSpacing(static_cast<std::uint8_t>(std::clamp(layout.LineGap, 0, 255)));
    twin.SetColor(panel.Color());
    twin.SetPixelOn(panel.PixelOn());
    twin.SetPixelOff(panel.PixelOff());
    twin.SetIntensity(panel.Intensity());
    twin.SetSpecialEffects(panel.SpecialEffects());
    twin.SetHorzScrollMode(panel.HorzScrollMode());
    twin.SetNoOfChars(panel.NoOfChars());
    twin.SetNoOfLines(panel.NoOfLines());
    twin.SetEnabled(panel.Enabled());
    // The lines as the panel shows them. Taking them paints the twin; unchanged lines are not taken.
    const tk::TStringList& shown = panel.DisplayLines();
    bool same = twin.Lines().Count() == shown.Count();
    for (int i = 0; same && i < shown.Count(); ++i)
        same = twin.Lines()[i] == shown[i];
    if (same)
        twin.Paint();
    else
        twin.SetLines(shown);

    picture_.SetSize(width, height);
    tk::TCanvas& canvas = picture_.Canvas();
    canvas.Brush.Color = panel.Color();
    canvas.FillRect({0, 0, width, height});
    if (panel.BorderStyle() != lcd::TLCDBorder::bsNone) {
        tk::TColor first = panel.BorderColor();  // right and bottom edges
        tk::TColor second = panel.BorderColor(); // top and left edges
        if (panel.BorderStyle() == lcd::TLCDBorder::bsRaised) {
            first = tk::clBtnShadow;
            second = tk::clBtnHighlight;
        } else if (panel.BorderStyle() == lcd::TLCDBorder::bsLowered) {
            first = tk::clBtnHighlight;
            second = tk::clBtnShadow;
        }
        // The panel's one-pixel frame, once for every pixel of thickness, each inside the last.
        for (int i = 0; i < layout.Frame; ++i) {
            const int right = width - 1 - i;
            const int bottom = height - 1 - i;
            canvas.Pen.Color = first;
            const tk::TPoint rightAndBottom[] = {{right, i}, {right, bottom}, {i - 1, bottom}};
            canvas.Polyline(rightAndBottom);
            canvas.Pen.Color = second;
            const tk::TPoint topAndLeft[] = {{right, i}, {i, i}, {i, bottom}};
            canvas.Polyline(topAndLeft);
        }
    }
    // The twin's picture has a one-pixel rim of background around its cells.
    const tk::TBitmap& cells = twin.Surface();
    canvas.CopyRect(layout.Left - 1, layout.Top - 1, cells, {0, 0, cells.Width(), cells.Height()});
    return picture_;
}

} // namespace kelvor
