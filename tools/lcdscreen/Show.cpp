// SPDX-License-Identifier: MIT
#include "Show.h"

#include "Errors.h"
#include "lcd/LCDAnimator.h"
#include "lcd/LCDScreen.h"
#include "term/Face.h"
#include "term/Session.h"
#include "tk/Messages.h"
#include "tk/Timer.h"

#include <chrono>
#include <iostream>
#include <string>
#include <thread>
#include <unistd.h>

namespace lcdscreen {

namespace {

using Clock = std::chrono::steady_clock;

term::TColorMode ModeOf(const ShowOptions& options) {
    return options.ColorMode.value_or(term::ColorModeFromEnvironment());
}

// Links a new animator to the screen and starts it, as play does.
void StartAnimation(tk::TComponent& form, lcd::TLCDScreen& screen, const ShowOptions& options) {
    auto& animator = form.Make<lcd::TLCDAnimator>();
    animator.SetCode(tk::TStringList(*options.Script));
    if (options.CurrentLine)
        animator.SetCurrentLine(*options.CurrentLine);
    screen.SetLCDAnimator(&animator);
    screen.SetAnimationEnabled(true);
}

bool MoreEvents(const lcd::TLCDScreen& screen, const ShowOptions& options, std::uint64_t delivered) {
    return (!options.Events || delivered < *options.Events) && screen.AnimationTimer().Delivering();
}

// How long the next event is away on the virtual clock; none when no timer would deliver one.
std::optional<std::chrono::milliseconds> UntilNextEvent(const tk::VirtualTimerService& clock) {
    const std::optional<std::uint64_t> due = clock.NextDue();
    if (!due)
        return std::nullopt;
    return std::chrono::milliseconds(*due - clock.Now());
}

// One event; an error it raises goes to the error box and the run goes on, as the toolkit's default
// handling lets a program go on. False when no timer would deliver.
bool DeliverEvent(tk::VirtualTimerService& clock) {
    try {
        return clock.DeliverNext();
    } catch (const std::exception& e) {
        tk::MessageService::Current().ShowError("lcdscreen", e.what());
        return true;
    }
}

void WriteFrame(const lcd::TLCDScreen& screen, term::TColorMode mode, std::ostream& out) {
    out << term::JoinLines(term::DrawScreen(screen, mode));
    if (!out)
        throw OutputError("cannot write to standard output");
}

// Boxes that arrive while the face holds the terminal, shown once the terminal is restored. A failing script
// line fails again on every event, so a long run keeps only the first boxes and counts the rest.
class DeferredMessages : public tk::MessageService {
public:
    static constexpr std::size_t kKept = 1000;

    tk::TModalResult MessageDlg(std::string_view text, tk::TMsgDlgType type,
                                const std::vector<tk::TMsgDlgBtn>& buttons) override {
        Keep({std::string(text), {}, type, buttons, false});
        return tk::TModalResult::mrOk;
    }
    void ShowError(std::string_view caption, std::string_view message) override {
        Keep({std::string(message), std::string(caption), {}, {}, true});
    }
    void Replay(tk::MessageService& target) const {
        for (const Box& box : boxes_) {
            if (box.IsError)
                target.ShowError(box.Caption, box.Text);
            else
                target.MessageDlg(box.Text, box.Type, box.Buttons);
        }
        if (dropped_ > 0)
            target.ShowError("lcdscreen", "(" + std::to_string(dropped_) + " more messages not shown)");
    }

private:
    struct Box {
        std::string Text;
        std::string Caption;
        tk::TMsgDlgType Type = tk::TMsgDlgType::mtError;
        std::vector<tk::TMsgDlgBtn> Buttons;
        bool IsError = false;
    };
    void Keep(Box box) {
        if (boxes_.size() < kKept)
            boxes_.push_back(std::move(box));
        else
            ++dropped_;
    }
    std::vector<Box> boxes_;
    std::uint64_t dropped_ = 0;
};

// The face drawn where the cursor stood, and redrawn over itself.
class LiveFace {
public:
    LiveFace(term::TerminalSession& session, term::TColorMode mode) : session_(session), mode_(mode) {}

    void Draw(const lcd::TLCDScreen& screen, bool afterResize = false) {
        const term::TTerminalSize size = session_.Size();
        // What fits: wider faces are cut at the right, taller ones at the bottom, one line kept for the
        // cursor.
        const term::TDotGrid all = term::SampleDots(screen);
        term::TDotGrid dots;
        dots.Columns = std::min(all.Columns, 2 * size.Columns);
        dots.Rows = std::min(all.Rows, 2 * std::max(1, size.Lines - 1));
        for (int row = 0; row < dots.Rows; ++row)
            for (int column = 0; column < dots.Columns; ++column) {
                dots.Colors.push_back(all.At(column, row));
                dots.IsDot.push_back(all.IsDot[all.Index(column, row)]);
            }
        const term::TFaceText face = term::DrawDots(dots, mode_, tk::ColorToRGB(screen.Color()));

        std::string text;
        if (shownLines_ > 0)
            text += "\r\x1b[" + std::to_string(shownLines_) + "A";
        if (afterResize)
            text += "\x1b[J";
        for (const std::string& line : face.Lines)
            text += line + "\r\n";
        shownLines_ = static_cast<int>(face.Lines.size());
        if (!session_.Write(text))
            throw OutputError("cannot write to standard output");
    }

private:
    term::TerminalSession& session_;
    term::TColorMode mode_;
    int shownLines_ = 0;
};

// The live run on a terminal; returns the exit status.
int PlayLive(lcd::TLCDScreen& screen, tk::VirtualTimerService& clock, const ShowOptions& options) {
    term::TerminalSession session({.AlternateScreen = false,
                                   .HideCursor = true,
                                   .RawInput = true,
                                   .OnSignal = term::TSignalAction::Notify});
    LiveFace face(session, ModeOf(options));
    face.Draw(screen);
    std::uint64_t delivered = 0;
    while (MoreEvents(screen, options, delivered)) {
        const auto wait = UntilNextEvent(clock);
        if (!wait)
            break;
        const Clock::time_point due = Clock::now() + *wait;
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(due - Clock::now());
            const term::TEvent event = session.Wait(std::max(left, std::chrono::milliseconds(0)));
            if (event.What == term::TEvent::Kind::Timeout)
                break;
            if (event.What == term::TEvent::Kind::Signal)
                return 128 + event.Signal;
            if (event.What == term::TEvent::Kind::Key && (event.Key == 'q' || event.Key == term::kEscape))
                return 0;
            if (event.What == term::TEvent::Kind::Resize)
                face.Draw(screen, true);
        }
        if (!DeliverEvent(clock))
            break;
        ++delivered;
        face.Draw(screen);
    }
    return 0;
}

} // namespace

std::uint64_t ShowFrames(tk::TComponent& form, lcd::TLCDScreen& screen, tk::VirtualTimerService& clock,
                         const ShowOptions& options, std::ostream& out) {
    const term::TColorMode mode = ModeOf(options);
    screen.Paint();
    if (options.Script)
        StartAnimation(form, screen, options);
    WriteFrame(screen, mode, out);
    std::uint64_t delivered = 0;
    while (options.Script && MoreEvents(screen, options, delivered)) {
        const auto wait = UntilNextEvent(clock);
        if (!wait)
            break;
        if (options.RealTime) {
            out.flush();
            std::this_thread::sleep_for(*wait);
        }
        if (!DeliverEvent(clock))
            break;
        ++delivered;
        out << "\f\n";
        WriteFrame(screen, mode, out);
    }
    out.flush();
    if (!out)
        throw OutputError("cannot write to standard output");
    return delivered;
}

int RunShow(tk::TComponent& form, lcd::TLCDScreen& screen, tk::VirtualTimerService& clock,
            const ShowOptions& options) {
    if (!options.Script || !term::IsTerminal(STDOUT_FILENO)) {
        ShowFrames(form, screen, clock, options, std::cout);
        return 0;
    }
    screen.Paint();
    StartAnimation(form, screen, options);
    std::cout.flush();
    tk::MessageService& messages = tk::MessageService::Current();
    DeferredMessages deferred;
    int status = 0;
    {
        tk::ScopedMessageService scope(deferred);
        status = PlayLive(screen, clock, options);
    }
    deferred.Replay(messages);
    return status;
}

} // namespace lcdscreen
