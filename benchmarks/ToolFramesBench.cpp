// SPDX-License-Identifier: MIT
// lcdscreen play on the clock face, its binary line scrolling by one cell per event: the time per event of
// --frames (a PNG file per event) against --animation (one GIF), at 1,000 and 10,000 events, so that both
// the ratio and how the time per frame grows with the number of frames show.
#include "Faces.h"
#include "Play.h"
#include "lcd/LCDScreen.h"
#include "tk/Messages.h"
#include "tk/Timer.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// A folder of its own, removed when the program ends.
const std::string& ScratchDir() {
    static const struct Scratch {
        std::string Dir = (std::filesystem::temp_directory_path() / "lcdscreen-frames-XXXXXX").string();
        Scratch() {
            if (::mkdtemp(Dir.data()) == nullptr)
                std::abort();
        }
        ~Scratch() {
            std::error_code ignored;
            std::filesystem::remove_all(Dir, ignored);
        }
    } scratch;
    return scratch.Dir;
}

enum class Output { Frames, Animation };

void ToolPlayPerEvent(benchmark::State& state, Output output) {
    tk::VirtualTimerService clock;
    tk::ScopedTimerService timers(clock);
    tk::RecordingMessageService boxes;
    tk::ScopedMessageService messages(boxes);
    const auto events = static_cast<std::uint64_t>(state.range(0));
    const std::string target = ScratchDir() + (output == Output::Frames ? "/frames" : "/animation.gif");
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(target);
        tk::TComponent form;
        auto& screen = form.Make<lcd::TLCDScreen>();
        bench::SetUpClockFace(screen);
        screen.Lines().Add(bench::kBinaryClockLine);
        screen.SetAnimationRepeating(true);
        lcdscreen::PlayOptions options;
        options.Script = {"[horzscroll(1);]"};
        options.Events = events;
        options.Progress = false;
        if (output == Output::Frames)
            options.FramesDir = target;
        else
            options.Animation = target;
        state.ResumeTiming();
        if (lcdscreen::Play(form, screen, clock, options) != events)
            state.SkipWithError("the script stopped early");
    }
    state.counters["per_event"] =
        benchmark::Counter(static_cast<double>(events),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

const bool registered = [] {
    for (const auto& [name, output] : {std::pair{"ToolPlayPerEvent/frames", Output::Frames},
                                       std::pair{"ToolPlayPerEvent/animation", Output::Animation}})
        benchmark::RegisterBenchmark(name, ToolPlayPerEvent, output)
            ->Arg(1000)
            ->Arg(10000)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(1);
    return true;
}();

} // namespace
