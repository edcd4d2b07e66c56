// SPDX-License-Identifier: MIT
// The library's PNG encoder at its two compressions on the 40x4 panel of 9x12 dots at pix4x4, each with its
// size beside what optipng -o1 makes of the same picture: kept RGB (-nc -nb, as the tool's pictures must
// stay) and as optipng likes it (a palette, when the picture has few colours).
#include "Faces.h"
#include "lcd/LCDScreen.h"
#include "lcd/Png.h"
#include "tk/Messages.h"
#include "tk/Timer.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Panel {
    tk::VirtualTimerService clock;
    tk::ScopedTimerService timers{clock};
    tk::RecordingMessageService boxes;
    tk::ScopedMessageService messages{boxes};
    lcd::TLCDScreen screen;
    Panel() {
        bench::SetUpLarge9x12(screen);
        for (const auto& line : bench::SampleText(4, 40))
            screen.Lines().Add(line);
        screen.Paint();
    }
};

// The size optipng -o1 (with `extra` options) gives the fast picture, or 0 without optipng.
double OptipngSize(const std::vector<std::uint8_t>& png, std::vector<std::string> extra) {
    std::string pattern = (fs::temp_directory_path() / "kelvor-png-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        return 0;
    const fs::path dir = pattern;
    const fs::path in = dir / "in.png";
    const fs::path out = dir / "out.png";
    std::ofstream(in, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    std::vector<std::string> args = {"optipng", "-quiet", "-o1"};
    args.insert(args.end(), extra.begin(), extra.end());
    args.insert(args.end(), {"-out", out.string(), in.string()});
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    double size = 0;
    int status = 0;
    if (::posix_spawnp(&pid, "optipng", nullptr, nullptr, argv.data(), environ) == 0 &&
        ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0)
        size = static_cast<double>(fs::file_size(out));
    std::error_code ignored;
    fs::remove_all(dir, ignored);
    return size;
}

void LibraryPng(benchmark::State& state) {
    Panel panel;
    const auto compression = static_cast<lcd::TPngCompression>(state.range(0));
    std::size_t bytes = 0;
    for (auto _ : state) {
        bytes = lcd::SurfacePng(panel.screen.Surface(), compression).size();
        benchmark::DoNotOptimize(bytes);
    }
    static const std::vector<std::uint8_t> fast =
        lcd::SurfacePng(panel.screen.Surface(), lcd::TPngCompression::pcFast);
    static const double rgb = OptipngSize(fast, {"-nc", "-nb"});
    static const double palette = OptipngSize(fast, {});
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["optipng_rgb"] = rgb;
    state.counters["optipng_palette"] = palette;
    if (rgb > 0)
        state.counters["x_optipng_rgb"] = static_cast<double>(bytes) / rgb;
    if (palette > 0)
        state.counters["x_optipng_palette"] = static_cast<double>(bytes) / palette;
    state.SetLabel(compression == lcd::TPngCompression::pcFast ? "pcFast" : "pcSmall");
}

} // namespace

BENCHMARK(LibraryPng)
    ->ArgName("compression")
    ->Arg(static_cast<int>(lcd::TPngCompression::pcFast))
    ->Arg(static_cast<int>(lcd::TPngCompression::pcSmall))
    ->Unit(benchmark::kMillisecond);
