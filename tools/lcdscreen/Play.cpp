// SPDX-License-Identifier: MIT
#include "Play.h"

#include "Animation.h"
#include "Errors.h"
#include "Frames.h"
#include "Output.h"
#include "Text.h"
#include "lcd/LCDAnimator.h"
#include "lcd/LCDScreen.h"
#include "tk/Exception.h"
#include "tk/Messages.h"
#include "tk/Timer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <system_error>
#include <unistd.h>

namespace lcdscreen {

namespace {

const char* HandlerName(lcd::TAnimationStep step) {
    switch (step) {
    case lcd::TAnimationStep::AnimationTick:
        return "AnimationTick";
    case lcd::TAnimationStep::InfoPanelOnStep:
        return "InfoPanelOnStep";
    case lcd::TAnimationStep::InfoPanelOffStep:
        return "InfoPanelOffStep";
    }
    return "";
}

bool IsFrameName(const std::string& name) {
    constexpr std::string_view prefix = "frame-", suffix = ".png";
    if (name.size() < prefix.size() + 4 + suffix.size() || !name.starts_with(prefix) ||
        !name.ends_with(suffix))
        return false;
    const std::string_view digits =
        std::string_view(name).substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    return std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

void MakeFramesDir(const std::string& dir) {
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error)
        throw OutputError("cannot create the frames directory " + Shown(dir) + ": " + error.message());
}

void RemoveFrames(const std::string& dir) {
    for (const std::string& name : ExistingFrames(dir)) {
        std::error_code error;
        std::filesystem::remove(std::filesystem::path(dir) / name, error);
        if (error)
            throw OutputError("cannot remove the earlier frame " + Shown(name) + " in " + Shown(dir) + ": " +
                              error.message());
    }
}

// The trace, collected and written in large pieces; the first failed write ends the run.
class TraceWriter {
public:
    void Add(const std::string& line) {
        buffer_ += line;
        buffer_ += '\n';
        if (buffer_.size() >= kFlushBytes)
            Flush();
    }
    void Flush() {
        StdoutSink().Write(buffer_);
        buffer_.clear();
    }

private:
    static constexpr std::size_t kFlushBytes = std::size_t{1} << 16;
    std::string buffer_;
};

// "events done, events per second" on a terminal's standard error, from the second second on.
class Progress {
public:
    explicit Progress(bool wanted)
        : enabled_(wanted && ::isatty(2) == 1), start_(Clock::now()), last_(start_) {}
    ~Progress() {
        if (shown_)
            std::fputs("\r\x1b[K", stderr);
    }
    void Update(std::uint64_t events) {
        if (!enabled_ || (events & 15) != 0)
            return;
        const auto now = Clock::now();
        if (now - start_ < std::chrono::seconds(1) || now - last_ < std::chrono::milliseconds(200))
            return;
        last_ = now;
        const double seconds = std::chrono::duration<double>(now - start_).count();
        std::fprintf(stderr, "\r\x1b[Kplay: %llu events, %.0f events/s",
                     static_cast<unsigned long long>(events), static_cast<double>(events) / seconds);
        std::fflush(stderr);
        shown_ = true;
    }

private:
    using Clock = std::chrono::steady_clock;
    bool enabled_;
    bool shown_ = false;
    Clock::time_point start_, last_;
};

// How long the picture now on the control stays: until the timer's next event, or a second when none comes.
std::uint64_t ShownFor(const tk::VirtualTimerService& clock, const lcd::TLCDScreen& screen) {
    if (!screen.AnimationTimer().Delivering())
        return 1000;
    const auto due = clock.NextDue();
    return due ? *due - clock.Now() : 1000;
}

} // namespace

std::vector<std::string> ExistingFrames(const std::string& dir) {
    std::vector<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator it(dir, error), end; !error && it != end; it.increment(error))
        if (IsFrameName(it->path().filename().string()))
            names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::uint64_t Play(tk::TComponent& form, lcd::TLCDScreen& screen, tk::VirtualTimerService& clock,
                   const PlayOptions& options) {
    screen.Paint();

    auto& animator = form.Make<lcd::TLCDAnimator>();
    animator.SetCode(tk::TStringList(options.Script));
    if (options.CurrentLine)
        animator.SetCurrentLine(*options.CurrentLine);

    std::vector<std::uint16_t> linesExecuted;
    int endCodes = 0;
    animator.OnLineExecuted = [&](lcd::TLCDAnimator&, std::uint16_t line) {
        linesExecuted.push_back(line);
    };
    animator.OnEndCode = [&](lcd::TLCDAnimator&) {
        ++endCodes;
    };

    screen.SetLCDAnimator(&animator);
    screen.SetAnimationEnabled(true);

    std::optional<FrameWriter> frames;
    if (options.FramesDir) {
        MakeFramesDir(*options.FramesDir);
        if (options.Overwrite)
            RemoveFrames(*options.FramesDir);
        frames.emplace(*options.FramesDir);
        frames->Add(0, Picture::Of(screen));
    }
    std::optional<GifAnimation> animation;
    if (options.Animation) {
        animation.emplace(*options.Animation);
        animation->Add(Picture::Of(screen), ShownFor(clock, screen));
    }

    TraceWriter trace;
    Progress progress(options.Progress);
    std::uint64_t delivered = 0;
    while (delivered < options.Events && screen.AnimationTimer().Delivering()) {
        const lcd::TAnimationStep handler = screen.AnimationHandler();
        linesExecuted.clear();
        endCodes = 0;
        std::optional<std::string> error;
        try {
            if (!clock.DeliverNext())
                break;
        } catch (const std::exception& e) {
            // The toolkit's default handling: show the error box and go on with the next event.
            error = tk::ExceptionMessage(e);
            tk::MessageService::Current().ShowError("lcdscreen", *error);
        }
        ++delivered;

        if (options.Trace) {
            nlohmann::ordered_json event;
            event["event"] = delivered;
            event["handler"] = HandlerName(handler);
            event["lineExecuted"] = linesExecuted;
            event["endCode"] = endCodes;
            event["error"] = error ? nlohmann::ordered_json(CutMessage(tk::EscapeBytes(*error))) : nullptr;
            event["currentLine"] = animator.CurrentLine();
            event["infoPanelColumn"] = screen.InfoPanelColumn();
            event["blinkPhase"] = screen.BlinkPhase();
            event["intensity"] = static_cast<int>(screen.Intensity());
            event["animationEnabled"] = screen.AnimationEnabled();
            event["animationDelay"] = screen.AnimationDelay();
            auto lines = nlohmann::ordered_json::array();
            for (const auto& line : screen.DisplayLines().Strings())
                lines.push_back(tk::EscapeBytes(line));
            event["displayLines"] = std::move(lines);
            trace.Add(event.dump());
        }
        if (frames)
            frames->Add(delivered, Picture::Of(screen));
        if (animation)
            animation->Add(Picture::Of(screen), ShownFor(clock, screen));
        progress.Update(delivered);
    }
    trace.Flush();

    if (frames)
        frames->Finish();
    if (animation)
        animation->Finish();
    if (options.Output)
        WritePicture(*options.Output, options.OutputFormat, Picture::Of(screen));
    return delivered;
}

} // namespace lcdscreen
