// SPDX-License-Identifier: MIT
// Painting of the clock's own face and of two large panels, each beside its floor: the least memory traffic
// that produces the same picture.
#include "Faces.h"
#include "LCDScreenTestAccess.h"
#include "lcd/LCDScreen.h"
#include "tk/Messages.h"

#include <benchmark/benchmark.h>
#include <cstddef>
#include <functional>
#include <vector>

namespace {

using SetUp = std::function<void(lcd::TLCDScreen&)>;

// The binary line has 19 characters and fills the face; the hexadecimal one has 13.
void ClockFace(lcd::TLCDScreen& s, const char* line) {
    bench::SetUpClockFace(s);
    s.Lines().Add(line);
}

// `lines` and `chars` must match the counts that `shape` sets, or the text would not fill the
// panel exactly.
void Large(lcd::TLCDScreen& s, void (*shape)(lcd::TLCDScreen&), int lines, int chars) {
    shape(s);
    for (std::string& line : bench::SampleText(lines, chars))
        s.Lines().Add(std::move(line));
}

// A face that shows nothing but its background means painting is not there yet: no figure to report.
bool Painted(const lcd::TLCDScreen& s) {
    // One pixel in the lit colour is enough, so the scan stops at the first.
    const tk::Pixel lit = tk::ColorToPixel(s.LitColor());
    for (tk::Pixel p : s.Surface().Pixels())
        if (p == lit)
            return true;
    return false;
}

void Paint(benchmark::State& state, const SetUp& setUp) {
    tk::RecordingMessageService boxes;
    tk::ScopedMessageService quiet(boxes);
    lcd::TLCDScreen screen;
    setUp(screen);
    screen.Paint();
    if (!Painted(screen) || !boxes.Boxes.empty()) {
        state.SkipWithError("the face shows no lit dot, or setting it up showed a message");
        return;
    }
    // The whole face each time, as after a change of its layout or colours; a repaint of an unchanged face
    // copies no cell.
    for (auto _ : state) {
        lcd::TLCDScreenTestAccess::PaintWhole(screen);
        benchmark::DoNotOptimize(screen.Surface().Pixels().data());
        benchmark::ClobberMemory();
    }
    state.counters["cells"] = screen.NoOfLines() * screen.NoOfChars();
    state.counters["pixels"] = screen.Width() * screen.Height();
}

// One second of the clock: its line cleared, then the next second's line added, each change painted at once.
// `cold` first pushes the face out of the caches, as a second of idling among other programs does.
void Tick(benchmark::State& state, const char* first, const char* second, bool cold) {
    tk::RecordingMessageService boxes;
    tk::ScopedMessageService quiet(boxes);
    lcd::TLCDScreen screen;
    bench::SetUpClockFace(screen);
    screen.Lines().Add(first);
    std::vector<unsigned char> other(cold ? std::size_t{64} << 20 : 0);
    bool odd = false;
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            for (std::size_t i = 0; i < other.size(); i += 64)
                other[i] = static_cast<unsigned char>(other[i] + 1);
            benchmark::ClobberMemory();
            state.ResumeTiming();
        }
        screen.Lines().Clear();
        screen.Lines().Add(odd ? first : second);
        odd = !odd;
        benchmark::DoNotOptimize(screen.Surface().Pixels().data());
        benchmark::ClobberMemory();
    }
}

// The control only supplies the picture here; the timed loop never calls it.
void Floor(benchmark::State& state, const SetUp& setUp) {
    tk::RecordingMessageService boxes;
    tk::ScopedMessageService quiet(boxes);
    lcd::TLCDScreen screen;
    setUp(screen);
    screen.Paint();
    // FloorFace copies its cells from the surface, so the control must have painted before this.
    bench::FloorFace floor(screen);
    tk::TBitmap surface;
    // Composing once gives the surface its size before the timing and a picture to compare.
    floor.Compose(surface);
    // A floor that differs by even one pixel would be no fair measure for Paint, so it is not
    // timed.
    if (!Painted(screen) || !bench::SameSurface(surface, screen.Surface())) {
        state.SkipWithError("the floor does not compose the painted face");
        return;
    }
    for (auto _ : state) {
        floor.Compose(surface);
        benchmark::DoNotOptimize(surface.Pixels().data());
        benchmark::ClobberMemory();
    }
    state.counters["cells"] = floor.Cells();
    state.counters["pixels"] = floor.Width() * floor.Height();
}

const SetUp kClockBinary = [](lcd::TLCDScreen& s) {
    ClockFace(s, bench::kBinaryClockLine);
};
const SetUp kClockHex = [](lcd::TLCDScreen& s) {
    ClockFace(s, bench::kHexClockLine);
};
const SetUp kLarge9x12 = [](lcd::TLCDScreen& s) {
    Large(s, bench::SetUpLarge9x12, 4, 40);
};
const SetUp kLarge5x7 = [](lcd::TLCDScreen& s) {
    Large(s, bench::SetUpLarge5x7, 25, 80);
};

} // namespace

namespace {

const bool registered = [] {
    benchmark::RegisterBenchmark("ClockFacePaint/binary", Paint, kClockBinary);
    benchmark::RegisterBenchmark("ClockFacePaint/hex", Paint, kClockHex);
    benchmark::RegisterBenchmark("ClockFaceTick/binary", Tick, bench::kBinaryClockLine, "01101:000101:001010",
                                 false);
    benchmark::RegisterBenchmark("ClockFaceTick/hex", Tick, bench::kHexClockLine, "     0D:05:0A", false);
    benchmark::RegisterBenchmark("ClockFaceTick/binary_cold", Tick, bench::kBinaryClockLine,
                                 "01101:000101:001010", true)
        ->Iterations(2000);
    benchmark::RegisterBenchmark("ClockFaceFloor/binary", Floor, kClockBinary);
    benchmark::RegisterBenchmark("ClockFaceFloor/hex", Floor, kClockHex);
    benchmark::RegisterBenchmark("LargePaint/40x4_mat9x12_pix4x4", Paint, kLarge9x12);
    benchmark::RegisterBenchmark("LargeFloor/40x4_mat9x12_pix4x4", Floor, kLarge9x12);
    benchmark::RegisterBenchmark("LargePaint/80x25_mat5x7_pix1x1", Paint, kLarge5x7);
    benchmark::RegisterBenchmark("LargeFloor/80x25_mat5x7_pix1x1", Floor, kLarge5x7);
    return true;
}();

} // namespace
