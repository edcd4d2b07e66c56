// SPDX-License-Identifier: MIT
// One animation step on the 40 by 4 panel: parse the script line, scroll both ways, change the intensity
// (which rebuilds both cell pictures) and repaint; and the parse of that line alone.
#include "Faces.h"
#include "lcd/LCDAnimator.h"
#include "lcd/LCDScreen.h"
#include "lcd/ScriptParser.h"
#include "tk/Exception.h"
#include "tk/Messages.h"
#include "tk/Timer.h"

#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace {

// Two lines that take turns, so that every step really changes the intensity.
constexpr const char* kScript[] = {"[horzscroll(1); setintensity(96); vertscroll(1);]",
                                   "[horzscroll(1); setintensity(127); vertscroll(1);]"};

void AnimationTick(benchmark::State& state) {
    tk::RecordingMessageService boxes;
    tk::ScopedMessageService quiet(boxes);
    tk::VirtualTimerService timers;
    tk::ScopedTimerService useTimers(timers);
    lcd::TLCDAnimator animator;
    for (const char* line : kScript)
        animator.Code().Add(line);
    lcd::TLCDScreen screen;
    bench::SetUpLarge9x12(screen);
    for (std::string& line : bench::SampleText(4, 40))
        screen.Lines().Add(std::move(line));
    screen.SetLCDAnimator(&animator);
    screen.SetAnimationRepeating(true);
    screen.SetAnimationEnabled(true);

    try {
        const std::string before = screen.DisplayLines()[0];
        timers.DeliverNext();
        const bool scrolled = screen.DisplayLines()[0] != before;
        const bool dimmed = screen.Intensity() == 96;
        timers.DeliverNext();
        if (!scrolled || !dimmed || screen.Intensity() != 127 || !boxes.Boxes.empty()) {
            state.SkipWithError("the script steps do not scroll and change the intensity");
            return;
        }
    } catch (const tk::Exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    for (auto _ : state) {
        timers.DeliverNext();
        benchmark::DoNotOptimize(screen.Surface().Pixels().data());
    }
}

void AnimationParse(benchmark::State& state) {
    const std::string line = kScript[0];
    for (auto _ : state) {
        // What a step does before it runs anything: count the statements, make their records, parse.
        const auto count = static_cast<std::uint8_t>(lcd::CountOccurrences(line, ';'));
        std::vector<lcd::CommandRecord> records(count);
        lcd::ParseCommandLine(line, records, count);
        benchmark::DoNotOptimize(records.data());
    }
}

const bool registered = [] {
    benchmark::RegisterBenchmark("AnimationTick/40x4_mat9x12_pix4x4", AnimationTick);
    benchmark::RegisterBenchmark("AnimationParse/40x4_mat9x12_pix4x4", AnimationParse);
    return true;
}();

} // namespace
