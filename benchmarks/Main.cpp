// SPDX-License-Identifier: MIT
// Runs the benchmarks as Google Benchmark does, then prints the ratios that matter and whether each meets its
// target. All ratios come from this one run, so they compare like with like on this machine.
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Passes everything on to the console and keeps the CPU time per iteration of every benchmark.
class Collector : public benchmark::ConsoleReporter {
public:
    explicit Collector(OutputOptions options) : ConsoleReporter(options) {}

    // Sorts each run into one of three maps under its plain run name, the key PrintSummary asks
    // for later, and then lets the base class print the whole batch, failed runs included.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // A failed run has no usable time, so it must not reach the samples.
            if (run.error_occurred) {
                failed_[run.run_name.str()] = run.error_message;
                continue;
            }
            // Benchmarks that wait for files or threads are timed by the clock on the wall.
            const double ns = (run.run_name.str().ends_with("/real_time") ? run.GetAdjustedRealTime()
                                                                          : run.GetAdjustedCPUTime()) *
                              NanosecondsPer(run.time_unit);
            // With repetitions the mean, the deviation and other aggregates arrive under the same
            // run name; only the median is kept, so they cannot be mistaken for samples.
            if (run.run_type == Run::RT_Aggregate) {
                if (run.aggregate_name == "median")
                    median_[run.run_name.str()] = ns;
            } else {
                samples_[run.run_name.str()].push_back(ns);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // The median over repetitions, or the one run there was.
    std::optional<double> Nanoseconds(const std::string& name) const {
        // A median reported by the library wins over one worked out from the samples.
        if (auto m = median_.find(name); m != median_.end())
            return m->second;
        auto s = samples_.find(name);
        if (s == samples_.end() || s->second.empty())
            return std::nullopt;
        // nth_element reorders its range, so it works on a copy and the stored samples keep their
        // order. One sample gives index 0; of four, index 2 is taken, the upper of the two middle
        // values, without averaging.
        std::vector<double> v = s->second;
        std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
        return v[v.size() / 2];
    }
    // Empty both for a benchmark that succeeded and for one that was never run.
    std::optional<std::string> Failure(const std::string& name) const {
        if (auto f = failed_.find(name); f != failed_.end())
            return f->second;
        return std::nullopt;
    }

private:
    // Run times come in the unit the benchmark was registered with; this factor brings them to one
    // scale, so 2.5 in milliseconds is stored as 2.5e6.
    static double NanosecondsPer(benchmark::TimeUnit unit) {
        switch (unit) {
        case benchmark::kNanosecond:
            return 1.0;
        case benchmark::kMicrosecond:
            return 1e3;
        case benchmark::kMillisecond:
            return 1e6;
        case benchmark::kSecond:
            return 1e9;
        }
        return 1.0;
    }
    std::map<std::string, double> median_;
    std::map<std::string, std::vector<double>> samples_;
    std::map<std::string, std::string> failed_;
};

// The unit is chosen before rounding: 2500 gives "2.50 us", while 999999 is still below the
// millisecond limit and gives "1000.00 us". A missing time becomes a dash.
std::string Time(std::optional<double> ns) {
    if (!ns)
        return "-";
    char text[32];
    if (*ns >= 1e6)
        std::snprintf(text, sizeof text, "%.2f ms", *ns / 1e6);
    else if (*ns >= 1e3)
        std::snprintf(text, sizeof text, "%.2f us", *ns / 1e3);
    else
        std::snprintf(text, sizeof text, "%.1f ns", *ns);
    return text;
}

// A missing operand or a divisor that is not positive gives no ratio, which the tables show as a
// dash and Verdict as "not measured".
std::optional<double> Ratio(std::optional<double> a, std::optional<double> b) {
    if (!a || !b || *b <= 0)
        return std::nullopt;
    return *a / *b;
}

// `value` only tells whether there was a measurement; `met` is ignored without one.
const char* Verdict(std::optional<double> value, bool met) {
    if (!value)
        return "not measured";
    return met ? "met" : "NOT met";
}

// Paint and Floor are name prefixes that are joined with Suffix, as in "LargePaint/" +
// "40x4_mat9x12_pix4x4". The result must equal the registered name exactly, or the row shows
// dashes. Cells is the divisor for the time per cell, here 40 * 4 = 160.
struct Display {
    const char* Label;
    const char* Suffix;
    const char* Paint;
    const char* Floor;
    int Cells;
};

void PrintSummary(const Collector& c) {
    const Display displays[] = {
        {"clock face 292x28, binary line", "binary", "ClockFacePaint/", "ClockFaceFloor/", 19},
        {"clock face 292x28, hex line", "hex", "ClockFacePaint/", "ClockFaceFloor/", 19},
        {"40x4 mat9x12 pix4x4", "40x4_mat9x12_pix4x4", "LargePaint/", "LargeFloor/", 160},
        {"80x25 mat5x7 pix1x1", "80x25_mat5x7_pix1x1", "LargePaint/", "LargeFloor/", 2000},
    };
    std::printf("\nSummary: CPU time per call (median where repeated); %u hardware threads\n\n",
                std::thread::hardware_concurrency());
    std::printf("%-32s %6s %11s %10s %11s %12s  %s\n", "display", "cells", "Paint", "per cell", "Floor",
                "Paint/Floor", "target <= 1.5");
    for (const Display& d : displays) {
        const std::string paintName = std::string(d.Paint) + d.Suffix;
        const auto paint = c.Nanoseconds(paintName);
        const auto floor = c.Nanoseconds(std::string(d.Floor) + d.Suffix);
        const auto ratio = Ratio(paint, floor);
        std::optional<double> perCell;
        if (paint)
            perCell = *paint / d.Cells;
        char ratioText[16] = "-";
        if (ratio)
            std::snprintf(ratioText, sizeof ratioText, "%.2f", *ratio);
        std::printf("%-32s %6d %11s %10s %11s %12s  %s\n", d.Label, d.Cells, Time(paint).c_str(),
                    Time(perCell).c_str(), Time(floor).c_str(), ratioText,
                    Verdict(ratio, ratio && *ratio <= 1.5));
        if (auto why = c.Failure(paintName))
            std::printf("    %s: %s\n", paintName.c_str(), why->c_str());
    }

    std::printf("\n%-44s %11s %11s %9s  %s\n", "ratio A / B", "A", "B", "A / B", "target");
    for (const char* line : {"binary", "hex"}) {
        const auto qt = c.Nanoseconds(std::string("ClockFaceQPainter/") + line);
        const auto paint = c.Nanoseconds(std::string("ClockFacePaint/") + line);
        const auto ratio = Ratio(qt, paint);
        char value[16] = "-";
        if (ratio)
            std::snprintf(value, sizeof value, "%.1f", *ratio);
        std::printf("%-44s %11s %11s %9s  >= 20: %s\n",
                    (std::string("QPainter / Paint, clock face, ") + line).c_str(), Time(qt).c_str(),
                    Time(paint).c_str(), value, Verdict(ratio, ratio && *ratio >= 20));
    }
    // A row of two figures, their ratio and its verdict; a limit of 0 gives no verdict.
    const auto ratioLine = [&](const char* label, std::optional<double> a, std::optional<double> b,
                               const char* target, double limit, bool atMost) {
        const auto r = Ratio(a, b);
        char text[16] = "-";
        if (r)
            std::snprintf(text, sizeof text, "%.2f", *r);
        std::printf("%-44s %11s %11s %9s  %s %s\n", label, Time(a).c_str(), Time(b).c_str(), text, target,
                    limit == 0 ? "" : Verdict(r, r && (atMost ? *r <= limit : *r > limit)));
    };
    for (const char* line : {"binary", "hex"}) {
        // Clearing and adding each paint: without the kept face, a second cost two whole paints.
        auto whole = c.Nanoseconds(std::string("ClockFacePaint/") + line);
        if (whole)
            *whole *= 2;
        ratioLine((std::string("clock second / two whole paints, ") + line).c_str(),
                  c.Nanoseconds(std::string("ClockFaceTick/") + line), whole, "<= 1:", 1, true);
    }
    const auto tick = c.Nanoseconds("AnimationTick/40x4_mat9x12_pix4x4");
    const auto parse = c.Nanoseconds("AnimationParse/40x4_mat9x12_pix4x4");
    const auto share = Ratio(parse, tick);
    char value[16] = "-";
    if (share)
        std::snprintf(value, sizeof value, "%.2f %%", *share * 100);
    std::printf("%-44s %11s %11s %9s  < 5 %%: %s\n", "parse / tick, 40x4 panel", Time(parse).c_str(),
                Time(tick).c_str(), value, Verdict(share, share && *share < 0.05));

    // lcdscreen's picture writing, 40x4 panel of 9x12 dots at pix4x4.
    const auto ppmWrite = c.Nanoseconds("ToolPpmWrite/real_time");
    ratioLine("PNG frame / PPM write, 40x4 panel", c.Nanoseconds("ToolPngWrite/real_time"), ppmWrite,
              "<= 4:", 4, true);
    ratioLine("GIF frame / PPM write, 40x4 panel", c.Nanoseconds("ToolGifFrame/real_time"), ppmWrite,
              "<= 1:", 1, true);
    ratioLine("PNG / PPM encoding alone, 40x4 panel", c.Nanoseconds("ToolPngEncode"),
              c.Nanoseconds("ToolPpmEncode"), "for comparison", 0, true);
    // play --frames of 5000 events before the frames were encoded once and written on threads, measured with
    // /usr/bin/time on the benchmark machine (commit 0b9b0d3): 147.9 s.
    constexpr double kPlayFramesBefore = 147.9e9;
    ratioLine("play --frames 5000 events, before / now", kPlayFramesBefore,
              c.Nanoseconds("ToolPlayFrames/5000/iterations:1/real_time"), "> 10:", 10, false);

    // play on the clock face: a PNG file per event against one GIF, and how the time per frame grows.
    const auto perEvent = [&](const char* output, int events) -> std::optional<double> {
        const auto ns = c.Nanoseconds(std::string("ToolPlayPerEvent/") + output + "/" +
                                      std::to_string(events) + "/iterations:1/real_time");
        if (!ns)
            return std::nullopt;
        return *ns / events;
    };
    for (const int events : {1000, 10000})
        ratioLine(("play --frames / --animation per event, " + std::to_string(events)).c_str(),
                  perEvent("frames", events), perEvent("animation", events), "<= 2:", 2, true);
    ratioLine("play --frames per event, 10000 / 1000 events", perEvent("frames", 10000),
              perEvent("frames", 1000), "<= 1.5:", 1.5, true);
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Initialize has already taken its own flags out of `argv`, so whatever is left is unknown and
    // ends the program before anything runs.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // A reporter of our own does not follow --benchmark_color: colour only for a terminal.
    const bool terminal = ::isatty(STDOUT_FILENO) == 1;
    Collector collector(terminal ? benchmark::ConsoleReporter::OO_ColorTabular
                                 : benchmark::ConsoleReporter::OO_Tabular);
    // Passing the collector replaces the default console reporter, so its maps are filled by the
    // time PrintSummary reads them.
    benchmark::RunSpecifiedBenchmarks(&collector);
    benchmark::Shutdown();
    PrintSummary(collector);
    // A missed target or a failed benchmark is only printed; the exit code stays 0.
    return 0;
}
