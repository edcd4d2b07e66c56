// SPDX-License-Identifier: MIT
// The clock face drawn the way a Qt widget usually draws such a panel: a QPainter on an image, the
// background, the frame, and one fillRect for every dot, lit or not.
#include "Faces.h"
#include "lcd/CharSets.h"
#include "lcd/LCDScreen.h"
#include "tk/Messages.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <cstring>
#include <string>

namespace {

// ColorToRGB comes first because the channel functions expect a plain RGB value.
QColor ToQColor(tk::TColor c) {
    const tk::TColor rgb = tk::ColorToRGB(c);
    return QColor(tk::GetRValue(rgb), tk::GetGValue(rgb), tk::GetBValue(rgb));
}

// Geometry is worked out once, outside the timed drawing. On the clock face First is 4, CellStep
// 14 + 1 = 15, DotStep 2 + 1 = 3 and Dot 2. ClockFaceQPainter fills the fields by position, so
// their order must match its list.
struct QtFace {
    QColor Background;
    QColor Lit;
    QColor Unlit;
    QColor Shadow;
    QColor Highlight;
    int Width;
    int Height;
    int First;    // position of the first cell's top-left pixel
    int CellStep; // cell width plus character spacing
    int DotStep;  // dot size plus pixel spacing
    int Dot;
    std::string Line;

    void Draw(QImage& image) const {
        QPainter p(&image);
        p.fillRect(0, 0, Width, Height, Background);
        // Lowered frame: highlight right and bottom, shadow top and left, as the control draws it.
        p.fillRect(Width - 1, 0, 1, Height, Highlight);
        p.fillRect(0, Height - 1, Width, 1, Highlight);
        // Drawn over the highlight, so the top right corner takes the shadow colour.
        p.fillRect(0, 0, Width, 1, Shadow);
        // One pixel short, so the bottom left corner keeps the highlight.
        p.fillRect(0, 0, 1, Height - 1, Shadow);
        const lcd::CharSet& set = lcd::CharSet5x7;
        for (int k = 0; k < 19; ++k) {
            // A line shorter than 19 is padded with blanks, whose unlit dots are drawn too. The
            // cast keeps character codes above 127 from turning negative.
            const auto code = static_cast<std::uint8_t>(k < static_cast<int>(Line.size()) ? Line[k] : ' ');
            // The last cell starts at 4 + 18 * 15 = 274 and its last dot ends at pixel 287, which
            // leaves 3 pixels of space and the frame line at 291.
            const int x = First + k * CellStep;
            for (int g = 0; g < set.Height; ++g)
                for (int c = 0; c < set.Width; ++c)
                    p.fillRect(x + c * DotStep, First + g * DotStep, Dot, Dot,
                               lcd::GlyphDot(set, code, g, c) ? Lit : Unlit);
        }
    }
};

// Comparing bytes works only while tk::Pixel has the layout of Format_RGB32, 0xffRRGGBB, with the
// top byte included.
bool SameAsControl(const QImage& image, const tk::TBitmap& surface) {
    if (image.width() != surface.Width() || image.height() != surface.Height())
        return false;
    for (int y = 0; y < image.height(); ++y)
        if (std::memcmp(image.constScanLine(y), surface.Row(y),
                        static_cast<std::size_t>(surface.Width()) * sizeof(tk::Pixel)) != 0)
            return false;
    return true;
}

void ClockFaceQPainter(benchmark::State& state, const char* line) {
    tk::RecordingMessageService boxes;
    tk::ScopedMessageService quiet(boxes);
    lcd::TLCDScreen screen;
    bench::SetUpClockFace(screen);
    screen.Lines().Add(line);
    screen.Paint();

    // DotWidth serves both directions, since the dots of this face are square.
    const QtFace face{ToQColor(screen.Color()),
                      ToQColor(screen.LitColor()),
                      ToQColor(screen.UnlitColor()),
                      ToQColor(tk::clBtnShadow),
                      ToQColor(tk::clBtnHighlight),
                      screen.Width(),
                      screen.Height(),
                      screen.BorderSpace() + 1,
                      screen.CellWidth() + screen.CharSpacing(),
                      screen.DotWidth() + screen.PixelSpacing(),
                      screen.DotWidth(),
                      line};
    // A new QImage holds undefined pixels; the background fill in Draw covers them all.
    QImage image(face.Width, face.Height, QImage::Format_RGB32);
    face.Draw(image);
    if (!SameAsControl(image, screen.Surface())) {
        state.SkipWithError("the QPainter face differs from the control's");
        return;
    }
    for (auto _ : state) {
        // Each call makes and ends its own QPainter, so that cost is part of the measured time.
        face.Draw(image);
        benchmark::DoNotOptimize(image.constBits());
        benchmark::ClobberMemory();
    }
    state.counters["cells"] = 19;
}

// The part after the slash pairs each of these with the ClockFacePaint benchmark of the same line
// in the summary.
const bool registered = [] {
    benchmark::RegisterBenchmark("ClockFaceQPainter/binary", ClockFaceQPainter, bench::kBinaryClockLine);
    benchmark::RegisterBenchmark("ClockFaceQPainter/hex", ClockFaceQPainter, bench::kHexClockLine);
    return true;
}();

} // namespace
