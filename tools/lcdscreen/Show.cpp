// SPDX-License-Identifier: MIT
#include "Show.h"

#include "Errors.h"
#include "lcd/LCDAnimator.h"
#include "lcd/LCDScreen.h"
#include "term/Face.h"
#include "term/Screen.h"
#include "term/Session.h"
#include "term/Terminal.h"
#include "tk/Messages.h"
#include "tk/Timer.h"

#include <charconv>
#include <chrono>
#include <functional>
#include <iostream>
#include <string>
#include <thread>
#include <unistd.h>

namespace lcdscreen {

namespace {

using Clock = std::chrono::steady_clock;

// Shows an LCD screen on standard output, either as frames printed one after another or as a face
// redrawn in place. RunShow chooses: output that is not a terminal gets ShowFrames, a terminal
// gets fitted frames from WriteFrames, and a script on a terminal whose profile is live gets
// PlayLive. Both event loops ask the virtual clock how far away the next event is, wait in real
// time where that is wanted, deliver the event and draw again. Errors raised by events go to the
// current message service, which RunShow replaces while the live face holds the terminal.
term::TColorMode ModeOf(const ShowOptions& options) {
    return options.ColorMode.value_or(term::ColorModeFromEnvironment());
}

// Links a new animator to the screen and starts it, as play does.
void StartAnimation(tk::TComponent& form, lcd::TLCDScreen& screen, const ShowOptions& options) {
    // The form makes the animator and the screen gets its address, so the animator must live as
    // long as the screen uses it. Script is dereferenced unchecked; callers test it first.
    auto& animator = form.Make<lcd::TLCDAnimator>();
    animator.SetCode(tk::TStringList(*options.Script));
    if (options.CurrentLine)
        animator.SetCurrentLine(*options.CurrentLine);
    screen.SetLCDAnimator(&animator);
    // Enabling comes last, when the script, the starting line and the link are all in place.
    screen.SetAnimationEnabled(true);
}

// Without an Events limit the run lasts as long as the animation timer delivers. A limit of 3 lets
// the loop run with delivered at 0, 1 and 2; a limit of 0 leaves only the first frame.
bool MoreEvents(const lcd::TLCDScreen& screen, const ShowOptions& options, std::uint64_t delivered) {
    return (!options.Events || delivered < *options.Events) && screen.AnimationTimer().Delivering();
}

// How long the next event is away on the virtual clock; none when no timer would deliver one.
std::optional<std::chrono::milliseconds> UntilNextEvent(const tk::VirtualTimerService& clock) {
    const std::optional<std::uint64_t> due = clock.NextDue();
    if (!due)
        return std::nullopt;
    // The subtraction is unsigned, so it relies on the due time not lying before the clock's
    // current time.
    return std::chrono::milliseconds(*due - clock.Now());
}

// One event; an error it raises goes to the error box and the run goes on, as the toolkit's default
// handling lets a program go on. False when no timer would deliver.
bool DeliverEvent(tk::VirtualTimerService& clock) {
    try {
        return clock.DeliverNext();
    } catch (const std::exception& e) {
        tk::MessageService::Current().ShowError("lcdscreen", e.what());
        // A failed event still counts as delivered, so a script that fails on every event reaches
        // its Events limit all the same.
        return true;
    }
}

using FrameText = std::function<std::string(const lcd::TLCDScreen&)>;

void WriteFrame(const lcd::TLCDScreen& screen, const FrameText& draw, std::ostream& out) {
    out << draw(screen);
    if (!out)
        throw OutputError("cannot write to standard output");
}

// The terminal on standard output as its entry, NO_COLOR and the locale describe it; the colours as given.
term::TTerminalProfile TerminalProfile(const ShowOptions& options) {
    term::TTerminalProfile profile = term::ProfileFor(term::TEnvironment::FromProcess());
    // The option replaces the detected mode only when the profile has colours at all. ModeOf, used
    // for output that is not a terminal, lets the option win in every case.
    if (options.ColorMode && profile.Colors != term::TColorMode::None)
        profile.Colors = *options.ColorMode;
    return profile;
}

// The picture for a terminal of that size: zoomed, cropped to `lines` lines (and the terminal's width) with
// a note as the last of them when it does not fit. Lines without line breaks.
std::vector<std::string> FittedLines(const lcd::TLCDScreen& screen, const term::TDrawStyle& style, int zoom,
                                     term::TTerminalSize size, int lines) {
    const term::TDotGrid all = term::SampleDots(screen);
    // Zero, which ParseShowZoom returns for "fit", lets the picture and the room decide. A
    // positive zoom is taken as it is, even if the picture then has to be cropped.
    const int z = zoom > 0 ? zoom : term::FittingZoom(all.Columns, all.Rows, style, size.Columns, lines);
    const term::TDotGrid dots = term::Zoom(all, z);
    const int across = style.DotsAcross();
    // A character covers `across` dots sideways and two dot rows. Both divisions round up so that
    // a leftover column or row gets its own cell: 121 dots at 2 across need 61 columns, and 33
    // rows need 17 lines.
    const int wide = (dots.Columns + across - 1) / across;
    const int high = (dots.Rows + 1) / 2;
    const bool cropped = wide > size.Columns || high > lines;
    // The note takes up a line of its own: with room for 23 lines, a cropped picture keeps at most
    // 22, which is 44 dot rows. With room for one line, only the note is left.
    const int keep = cropped ? std::max(0, lines - 1) : high;
    const term::TDotGrid shown = term::Crop(dots, size.Columns * across, keep * 2);
    std::vector<std::string> out = term::DrawDots(shown, style, tk::ColorToRGB(screen.Color())).Lines;
    if (cropped) {
        std::string note =
            "(cropped: the picture is " + std::to_string(wide) + "x" + std::to_string(high) + ")";
        // A note wider than the terminal is swapped for the short one, which is then cut to the
        // width. The max with 0 keeps a negative width from turning into a huge size in the cast.
        if (static_cast<int>(note.size()) > size.Columns)
            note = "(cropped)";
        note.resize(std::min(note.size(), static_cast<std::size_t>(std::max(size.Columns, 0))));
        out.push_back(note);
    }
    return out;
}

// Reads the pixel colours at the time of the call. The callers do this once before the first
// frame, whereas FittedLines reads the panel's Color again for each picture.
term::TDrawStyle StyleFor(const term::TTerminalProfile& profile, const lcd::TLCDScreen& screen) {
    return term::TDrawStyle::For(profile, tk::ColorToRGB(screen.PixelOn()),
                                 tk::ColorToRGB(screen.PixelOff()));
}

std::string JoinWithNewlines(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines)
        out += line + "\n";
    return out;
}

// Boxes that arrive while the face holds the terminal, shown once the terminal is restored. A failing script
// line fails again on every event, so a long run keeps only the first boxes and counts the rest.
class DeferredMessages : public tk::MessageService {
public:
    static constexpr std::size_t kKept = 1000;

    // The answer is mrOk whatever buttons were offered, because the caller cannot wait for a box
    // that is shown later. The answer given during Replay is discarded.
    tk::TModalResult MessageDlg(std::string_view text, tk::TMsgDlgType type,
                                const std::vector<tk::TMsgDlgBtn>& buttons) override {
        Keep({std::string(text), {}, type, buttons, false});
        return tk::TModalResult::mrOk;
    }
    void ShowError(std::string_view caption, std::string_view message) override {
        Keep({std::string(message), std::string(caption), {}, {}, true});
    }
    // Boxes go out in the order they came, each through the same kind of call. The store is not
    // emptied, so a second call would show them again.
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
    // IsError tells which members count: an error uses Caption and ignores Type and Buttons, while
    // a dialog uses those two and leaves Caption empty.
    struct Box {
        std::string Text;
        std::string Caption;
        tk::TMsgDlgType Type = tk::TMsgDlgType::mtError;
        std::vector<tk::TMsgDlgBtn> Buttons;
        bool IsError = false;
    };
    void Keep(Box box) {
        // Of 1200 boxes, the first 1000 are stored and dropped_ ends at 200.
        if (boxes_.size() < kKept)
            boxes_.push_back(std::move(box));
        else
            ++dropped_;
    }
    std::vector<Box> boxes_;
    std::uint64_t dropped_ = 0;
};

// The face drawn where the cursor stood, and redrawn over itself; drawn afresh below the shell's lines after
// a stop.
class LiveFace {
public:
    // The session and the profile are held by reference and must outlive the face.
    LiveFace(term::TerminalSession& session, const term::TTerminalProfile& profile,
             const lcd::TLCDScreen& screen, int zoom)
        : session_(session), profile_(profile), style_(StyleFor(profile, screen)), zoom_(zoom) {}

    void Draw(const lcd::TLCDScreen& screen, bool afterResize = false) {
        if (!session_.Holding())
            return;
        // A new entry count means the session has taken the terminal again, so the lines above the
        // cursor are no longer this face. Zeroing shownLines_ leaves out the move up, and the face
        // starts at the cursor.
        if (session_.Entries() != entries_) {
            entries_ = session_.Entries();
            shownLines_ = 0;
        }
        const term::TTerminalSize size = session_.Size();
        // One line kept for the cursor below the face.
        const std::vector<std::string> lines =
            FittedLines(screen, style_, zoom_, size, std::max(1, size.Lines - 1));
        std::string text;
        // Every line ends in a line break, so after a draw the cursor stands just below the face,
        // and going up shownLines_ lines reaches its first line.
        if (shownLines_ > 0)
            text += "\r" + profile_.Capabilities.Up(shownLines_);
        // A face with as many lines as before simply overwrites the old one. After a resize or a
        // change in the line count, parts of the old face could remain, so the rest is cleared
        // first.
        if (afterResize || lines.size() != static_cast<std::size_t>(shownLines_))
            text += profile_.Capabilities.ClearToEnd;
        // The explicit carriage return starts each line at the left edge even if the terminal does
        // not add one to a newline.
        for (const std::string& line : lines)
            text += line + "\r\n";
        shownLines_ = static_cast<int>(lines.size());
        if (!session_.Write(text))
            throw OutputError("cannot write to standard output");
    }

private:
    term::TerminalSession& session_;
    const term::TTerminalProfile& profile_;
    term::TDrawStyle style_;
    int zoom_;
    int shownLines_ = 0;
    int entries_ = 1;
};

// The live run on a terminal; returns the exit status.
int PlayLive(lcd::TLCDScreen& screen, tk::VirtualTimerService& clock, const ShowOptions& options,
             const term::TTerminalProfile& profile) {
    // The session is a local, so each way out of this function, exceptions included, ends it
    // before RunShow replays the deferred boxes.
    term::TerminalSession session({.AlternateScreen = false,
                                   .HideCursor = true,
                                   .RawInput = true,
                                   .OnSignal = term::TSignalAction::Notify,
                                   .Terminal = &profile.Capabilities});
    LiveFace face(session, profile, screen, options.Zoom);
    face.Draw(screen);
    std::uint64_t delivered = 0;
    while (MoreEvents(screen, options, delivered)) {
        const auto wait = UntilNextEvent(clock);
        if (!wait)
            break;
        // The deadline is fixed once per event, so keys and resizes do not push it back: with 200
        // ms to wait and a key after 50, the next wait is about 150.
        const Clock::time_point due = Clock::now() + *wait;
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(due - Clock::now());
            // A deadline that has already passed gives a wait of zero instead of a negative one.
            const term::TEvent event = session.Wait(std::max(left, std::chrono::milliseconds(0)));
            if (event.What == term::TEvent::Kind::Timeout)
                break;
            // This is the shell's convention for a process ended by a signal: SIGINT, number 2,
            // gives 130.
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

namespace {

// One frame is drawn before the first event and one after each, so N events give N + 1 frames,
// with a form feed line between them. Returns the number of events delivered.
std::uint64_t WriteFrames(tk::TComponent& form, lcd::TLCDScreen& screen, tk::VirtualTimerService& clock,
                          const ShowOptions& options, const FrameText& draw, std::ostream& out) {
    screen.Paint();
    if (options.Script)
        StartAnimation(form, screen, options);
    WriteFrame(screen, draw, out);
    std::uint64_t delivered = 0;
    while (options.Script && MoreEvents(screen, options, delivered)) {
        const auto wait = UntilNextEvent(clock);
        if (!wait)
            break;
        if (options.RealTime) {
            // Without the flush, the frame could sit in the stream's buffer during the sleep and
            // appear late.
            out.flush();
            std::this_thread::sleep_for(*wait);
        }
        if (!DeliverEvent(clock))
            break;
        ++delivered;
        out << "\f\n";
        WriteFrame(screen, draw, out);
    }
    // Buffered output may fail only when it is flushed, so the stream is checked once more after
    // the last frame.
    out.flush();
    if (!out)
        throw OutputError("cannot write to standard output");
    return delivered;
}

} // namespace

std::uint64_t ShowFrames(tk::TComponent& form, lcd::TLCDScreen& screen, tk::VirtualTimerService& clock,
                         const ShowOptions& options, std::ostream& out) {
    // The mode is settled once and captured by value, so all frames of a run use the same one.
    const term::TColorMode mode = ModeOf(options);
    return WriteFrames(
        form, screen, clock, options,
        [mode](const lcd::TLCDScreen& s) { return term::JoinLines(term::DrawScreen(s, mode)); }, out);
}

int ParseShowZoom(const std::string& text) {
    if (text == "fit")
        return 0;
    int zoom = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), zoom);
    // from_chars stops at the first character it cannot use, so the test of end rejects "4x".
    // Empty text and numbers too large for an int are reported through error.
    if (error != std::errc() || end != text.data() + text.size() || zoom < 1 || zoom > 16)
        throw UsageError("invalid value '" + text +
                         "' for --zoom: expected a whole number from 1 to 16, or fit");
    return zoom;
}

int RunShow(tk::TComponent& form, lcd::TLCDScreen& screen, tk::VirtualTimerService& clock,
            const ShowOptions& options) {
    if (!term::IsTerminal(STDOUT_FILENO)) {
        ShowFrames(form, screen, clock, options, std::cout);
        return 0;
    }
    const term::TTerminalProfile profile = TerminalProfile(options);
    if (!options.Script || !profile.Live()) {
        // Drawn once (and once after each event) without moving the cursor, as far as the terminal reaches.
        const term::TDrawStyle style = StyleFor(profile, screen);
        // The size is read once, with 80 by 24 as the fallback, and holds for all frames of this
        // run; the live face asks its session again at each draw.
        const term::TTerminalSize size =
            term::TerminalSize(STDOUT_FILENO).value_or(term::TTerminalSize{80, 24});
        WriteFrames(
            form, screen, clock, options,
            [&](const lcd::TLCDScreen& s) {
                return JoinWithNewlines(
                    FittedLines(s, style, options.Zoom, size, std::max(1, size.Lines - 1)));
            },
            std::cout);
        return 0;
    }
    screen.Paint();
    StartAnimation(form, screen, options);
    // Text still waiting in the stream goes out before the session starts writing, so that it
    // cannot land inside the face.
    std::cout.flush();
    // Fetched before the deferring service takes over; afterwards Current() would no longer be the
    // service the boxes are meant for.
    tk::MessageService& messages = tk::MessageService::Current();
    DeferredMessages deferred;
    int status = 0;
    {
        // The block ends the deferral before Replay, so the earlier service is current again when
        // the boxes are shown.
        tk::ScopedMessageService scope(deferred);
        status = PlayLive(screen, clock, options, profile);
    }
    deferred.Replay(messages);
    return status;
}

} // namespace lcdscreen
