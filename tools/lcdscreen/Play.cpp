/*
 * Runs an animation script on a screen by delivering timer events one by one from a virtual clock,
 * so no real time has to pass. Play paints the screen, attaches an animator holding the script,
 * and enables the animation before its loop starts. Each pass delivers one event, then records the
 * resulting state as a JSON trace line, a numbered frame, or both, as the options ask. The
 * animator's callbacks report through local variables that are reset before each event. A final
 * picture may follow the loop.
 */
#include "Play.h"

#include "Errors.h"
#include "Text.h"
#include "lcd/LCDAnimator.h"
#include "lcd/LCDScreen.h"
#include "tk/Exception.h"
#include "tk/Messages.h"
#include "tk/Timer.h"

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <system_error>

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

// Pads the number to at least four digits: 7 gives frame-0007.png and 12345 gives frame-12345.png,
// so from 10000 on, sorting by name no longer follows frame order.
std::string FramePath(const std::string& dir, std::uint64_t index) {
    char name[32];
    std::snprintf(name, sizeof name, "frame-%04llu.png", static_cast<unsigned long long>(index));
    return (std::filesystem::path(dir) / name).string();
}

// Missing parent directories are created too, and a directory that already exists is not an error.
void MakeFramesDir(const std::string& dir) {
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error)
        throw OutputError("cannot create the frames directory " + Shown(dir) + ": " + error.message());
}

} // namespace

std::uint64_t Play(tk::TComponent& form, lcd::TLCDScreen& screen, tk::VirtualTimerService& clock,
                   const PlayOptions& options, std::ostream& trace) {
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

    if (options.FramesDir) {
        MakeFramesDir(*options.FramesDir);
        // Frame 0 is the state before any event, so a run of N delivered events leaves frames 0 to
        // N.
        WritePicture(FramePath(*options.FramesDir, 0), PictureFormat::Png, PictureOf(screen));
    }

    std::uint64_t delivered = 0;
    // The run ends early when the timer stops delivering, for then no further event would change
    // the screen.
    while (delivered < options.Events && screen.AnimationTimer().Delivering()) {
        // Read before delivery, because the event itself may change which handler comes next.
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
        // An event that threw counts as well, and still gets its trace line and frame; one that
        // DeliverNext could not deliver does not.
        ++delivered;

        if (options.Trace) {
            // The ordered type keeps the keys in the order they are added here, so all trace lines
            // have the same layout.
            nlohmann::ordered_json event;
            event["event"] = delivered;
            event["handler"] = HandlerName(handler);
            event["lineExecuted"] = linesExecuted;
            event["endCode"] = endCodes;
            // Null when nothing was thrown. Escaping matters because dump() throws on strings that
            // are not valid UTF-8.
            event["error"] = error ? nlohmann::ordered_json(tk::EscapeBytes(*error)) : nullptr;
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
            trace << event.dump() << '\n';
        }
        if (options.FramesDir)
            WritePicture(FramePath(*options.FramesDir, delivered), PictureFormat::Png, PictureOf(screen));
    }
    trace.flush();

    // Shows the state after the last event, or the first paint when no event was delivered.
    if (options.Output)
        WritePicture(*options.Output, options.OutputFormat, PictureOf(screen));
    return delivered;
}

} // namespace lcdscreen
