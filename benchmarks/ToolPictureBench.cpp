// SPDX-License-Identifier: MIT
// The lcdscreen tool's picture writing on the 40x4 panel of 9x12 dots at pix4x4: one PNG, PPM or GIF frame,
// encoded in memory and written as a file, and the lines file's adds.
#include "Animation.h"
#include "Faces.h"
#include "Output.h"
#include "Picture.h"
#include "Play.h"
#include "PngSettings.h"
#include "Setup.h"
#include "lcd/LCDAnimator.h"
#include "tk/Messages.h"
#include "tk/Timer.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <png.h>
#include <string>
#include <unistd.h>
#include <zlib.h>

namespace {

struct CountingSink : lcdscreen::ByteSink {
    std::size_t Bytes = 0;
    void Write(std::span<const std::uint8_t> bytes) override { Bytes += bytes.size(); }
    using ByteSink::Write;
};

// A painted panel whose lines move one cell on every Step, as a scrolling script moves them.
struct Panel {
    tk::VirtualTimerService clock;
    tk::ScopedTimerService timers{clock};
    tk::RecordingMessageService boxes;
    tk::ScopedMessageService messages{boxes};
    tk::TComponent form;
    lcd::TLCDScreen& screen = form.Make<lcd::TLCDScreen>();
    Panel() {
        bench::SetUpLarge9x12(screen);
        for (const auto& line : bench::SampleText(4, 40))
            screen.Lines().Add(line);
        screen.Paint();
        auto& animator = form.Make<lcd::TLCDAnimator>();
        animator.SetCode(tk::TStringList({"[horzscroll(-1);]"}));
        screen.SetAnimationRepeating(true);
        screen.SetLCDAnimator(&animator);
        screen.SetAnimationEnabled(true);
    }
    void Step() { clock.DeliverNext(); }
    lcdscreen::Picture Picture() const { return lcdscreen::Picture::Of(screen); }
};

std::string ScratchDir() {
    static const std::string dir = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "lcdscreen-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        std::atexit([] { std::filesystem::remove_all(ScratchDir()); });
        return pattern;
    }();
    return dir;
}

void EncodeFrame(benchmark::State& state, lcdscreen::PictureFormat format) {
    Panel panel;
    CountingSink sink;
    for (auto _ : state) {
        lcdscreen::Encode(panel.Picture(), format, sink);
        benchmark::ClobberMemory();
    }
    state.counters["bytes"] = static_cast<double>(sink.Bytes) / static_cast<double>(state.iterations());
}

void ToolPngEncode(benchmark::State& state) {
    EncodeFrame(state, lcdscreen::PictureFormat::Png);
}
void ToolPpmEncode(benchmark::State& state) {
    EncodeFrame(state, lcdscreen::PictureFormat::Ppm);
}

void WriteFrame(benchmark::State& state, lcdscreen::PictureFormat format, const char* name) {
    Panel panel;
    const std::string path = ScratchDir() + "/" + name;
    for (auto _ : state)
        lcdscreen::WritePicture(path, format, panel.Picture());
}

void ToolPngWrite(benchmark::State& state) {
    WriteFrame(state, lcdscreen::PictureFormat::Png, "frame.png");
}
void ToolPpmWrite(benchmark::State& state) {
    WriteFrame(state, lcdscreen::PictureFormat::Ppm, "frame.ppm");
}

// One GIF frame of a running animation: the first line scrolled by one cell since the frame before. The
// panel's steps are outside the timing; the animation's file is written once at the end.
void ToolGifFrame(benchmark::State& state) {
    Panel panel;
    lcdscreen::GifAnimation animation(ScratchDir() + "/animation.gif");
    animation.Add(panel.Picture(), 250);
    for (auto _ : state) {
        state.PauseTiming();
        panel.Step();
        state.ResumeTiming();
        animation.Add(panel.Picture(), 250);
    }
    animation.Finish();
}

// PNG settings side by side, to show why the tool's choice is what it is.
void ToolPngSettings(benchmark::State& state) {
    Panel panel;
    CountingSink sink;
    lcd::TPngSettings settings;
    settings.Level = static_cast<int>(state.range(0));
    settings.Filters = static_cast<int>(state.range(1));
    settings.Strategy = static_cast<int>(state.range(2));
    const auto image = lcd::TPngImage::Of(panel.screen.Surface());
    for (auto _ : state)
        lcd::EncodePngWith(image, settings, [&](std::span<const std::uint8_t> bytes) { sink.Write(bytes); });
    state.counters["bytes"] = static_cast<double>(sink.Bytes) / static_cast<double>(state.iterations());
}

// 40,000 lines added as --lines-file adds them, on the default control.
void ToolLinesFile(benchmark::State& state) {
    tk::VirtualTimerService clock;
    tk::ScopedTimerService timers(clock);
    tk::RecordingMessageService boxes;
    tk::ScopedMessageService messages(boxes);
    std::vector<std::string> lines;
    for (int i = 0; i < state.range(0); ++i)
        lines.push_back("line " + std::to_string(i) + (i % 7 == 0 ? "\x0c blinking\x0d" : ""));
    for (auto _ : state) {
        lcd::TLCDScreen screen;
        lcdscreen::AddLines(screen, lines);
        benchmark::DoNotOptimize(screen.DisplayLines().Count());
    }
}

// lcdscreen play --frames of 5000 events of the panel, its first line scrolling by one cell per event.
void ToolPlayFrames(benchmark::State& state) {
    tk::VirtualTimerService clock;
    tk::ScopedTimerService timers(clock);
    tk::RecordingMessageService boxes;
    tk::ScopedMessageService messages(boxes);
    for (auto _ : state) {
        const std::string dir = ScratchDir() + "/frames";
        std::filesystem::remove_all(dir);
        tk::TComponent form;
        auto& screen = form.Make<lcd::TLCDScreen>();
        bench::SetUpLarge9x12(screen);
        for (const auto& line : bench::SampleText(4, 40))
            screen.Lines().Add(line);
        screen.SetAnimationRepeating(true);
        lcdscreen::PlayOptions options;
        options.Script = {"[horzscroll(-1);]"};
        options.Events = static_cast<std::uint64_t>(state.range(0));
        options.FramesDir = dir;
        lcdscreen::Play(form, screen, clock, options);
    }
}

} // namespace

BENCHMARK(ToolPngEncode)->Unit(benchmark::kMicrosecond);
BENCHMARK(ToolPpmEncode)->Unit(benchmark::kMicrosecond);
BENCHMARK(ToolPngWrite)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(ToolPpmWrite)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(ToolGifFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(ToolPngSettings)
    ->ArgNames({"level", "filters", "strategy"})
    ->Args({1, PNG_FILTER_NONE, Z_DEFAULT_STRATEGY})
    ->Args({1, PNG_FILTER_SUB, Z_DEFAULT_STRATEGY})
    ->Args({1, PNG_FILTER_UP, Z_DEFAULT_STRATEGY})
    ->Args({1, PNG_FILTER_UP, Z_RLE})
    ->Args({1, PNG_FILTER_SUB, Z_RLE})
    ->Args({1, PNG_ALL_FILTERS, Z_DEFAULT_STRATEGY})
    ->Args({6, PNG_FILTER_UP, Z_DEFAULT_STRATEGY})
    ->Args({6, PNG_ALL_FILTERS, Z_DEFAULT_STRATEGY})
    ->Args({9, PNG_FILTER_UP, Z_DEFAULT_STRATEGY})
    ->Args({9, PNG_FILTER_NONE | PNG_FILTER_UP, Z_DEFAULT_STRATEGY})
    ->Args({9, PNG_ALL_FILTERS, Z_DEFAULT_STRATEGY})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(ToolLinesFile)->Arg(40000)->Unit(benchmark::kMillisecond);
BENCHMARK(ToolPlayFrames)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
