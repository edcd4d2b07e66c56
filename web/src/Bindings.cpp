// SPDX-License-Identifier: MIT
// The module's JavaScript interface: one display control driven as `lcdscreen` drives it (the same set-up
// routines, value rules and messages), its picture as RGBA for a canvas, lint and the property list, and the
// clock's face on the clock's own control set-up.

#include "ClockFace.h"
#include "Errors.h"
#include "Lint.h"
#include "PropertyList.h"
#include "Setup.h"
#include "Text.h"
#include "lcd/LCDAnimator.h"
#include "lcd/LCDScreen.h"
#include "tk/Exception.h"
#include "tk/FormDescription.h"
#include "tk/Messages.h"
#include "tk/Timer.h"

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <emscripten/bind.h>
#include <emscripten/val.h>
#include <optional>
#include <string>
#include <vector>

namespace kelvorweb {

namespace {

using emscripten::val;

// Boxes as the tool writes them to standard error (escaped, cut, answered with the first button), kept for
// the page to show instead of blocking it.
class CollectingMessageService : public tk::MessageService {
public:
    tk::TModalResult MessageDlg(std::string_view text, tk::TMsgDlgType,
                                const std::vector<tk::TMsgDlgBtn>& buttons) override {
        Messages.push_back(lcdscreen::CutMessage(tk::EscapeBytes(text)));
        return tk::FirstButton(buttons);
    }
    void ShowError(std::string_view, std::string_view message) override {
        Messages.push_back(lcdscreen::CutMessage(tk::EscapeBytes(message)));
    }
    std::vector<std::string> Messages;
};

val ToArray(const std::vector<std::string>& items) {
    val array = val::array();
    for (const auto& item : items)
        array.call<void>("push", item);
    return array;
}

// Surface pixels (0xFFRRGGBB words) as RGBA bytes, the layout of a canvas's ImageData.
void ToRgba(const tk::Pixel* pixels, std::size_t count, std::vector<std::uint8_t>& out) {
    out.resize(count * 4);
    for (std::size_t i = 0; i < count; ++i) {
        const tk::Pixel p = pixels[i];
        out[i * 4] = static_cast<std::uint8_t>(p >> 16);
        out[i * 4 + 1] = static_cast<std::uint8_t>(p >> 8);
        out[i * 4 + 2] = static_cast<std::uint8_t>(p);
        out[i * 4 + 3] = 255;
    }
}

} // namespace

// One control on its own virtual clock, with the boxes it showed. Every call puts this display's message
// service in force for its duration, so several displays on one page never mix their boxes.
class Display {
public:
    Display() {
        // A timer keeps the service it was made with: the control's animation timer runs on this clock.
        const tk::ScopedTimerService timers(clock_);
        screen_ = &form_.Make<lcd::TLCDScreen>();
    }

    // --set NAME=VALUE: "" when applied (refusals by the control arrive as messages), else the usage error.
    std::string Set(const std::string& name, const std::string& value) {
        return Setup({lcdscreen::SetupStep::Kind::Set, name + "=" + value}, false);
    }
    // --line TEXT (\xHH and \\ escapes; with utf8, the rest read as UTF-8 and mapped to the code page).
    std::string AddLine(const std::string& text, bool utf8) {
        return Setup({lcdscreen::SetupStep::Kind::Line, text}, utf8);
    }

    // What play does before its first event: paint, link an animator holding the script, enable the
    // animation. An empty currentLine leaves the animator's own.
    void Start(const std::string& script, const val& currentLine) {
        const Scope scope(*this);
        const tk::ScopedTimerService timers(clock_);
        Guarded([&] {
            screen_->Paint();
            if (animator_ == nullptr)
                animator_ = &form_.Make<lcd::TLCDAnimator>();
            animator_->SetCode(tk::TStringList(lcdscreen::SplitTextLines(script)));
            if (currentLine.isNumber())
                animator_->SetCurrentLine(static_cast<std::int16_t>(currentLine.as<int>()));
            animator_->OnLineExecuted = [this](lcd::TLCDAnimator&, std::uint16_t line) {
                linesExecuted_.push_back(line);
            };
            screen_->SetLCDAnimator(animator_);
            screen_->SetAnimationEnabled(true);
        });
    }

    // Runs Paint once, as a first showing (and render) does.
    void Paint() {
        const Scope scope(*this);
        Guarded([&] { screen_->Paint(); });
    }

    // One timer event, as play delivers it: false when the timer would deliver none. An error that the
    // event raises is shown as the toolkit's error box and kept in lastError.
    bool Step() {
        const Scope scope(*this);
        if (!screen_->AnimationTimer().Delivering())
            return false;
        lastError_.clear();
        linesExecuted_.clear();
        try {
            if (!clock_.DeliverNext())
                return false;
        } catch (const std::exception& e) {
            const std::string message = tk::ExceptionMessage(e);
            lastError_ = lcdscreen::CutMessage(tk::EscapeBytes(message));
            tk::MessageService::Current().ShowError("lcdscreen", message);
        }
        ++events_;
        return true;
    }

    // Every event due within the next `ms` milliseconds of the virtual clock; returns how many came.
    int Advance(double ms) {
        const std::uint64_t target = clock_.Now() + static_cast<std::uint64_t>(std::max(ms, 0.0));
        int delivered = 0;
        while (screen_->AnimationTimer().Delivering()) {
            const auto due = clock_.NextDue();
            if (!due || *due > target || !Step())
                break;
            ++delivered;
        }
        if (target > clock_.Now())
            clock_.Advance(target - clock_.Now()); // nothing is due before target any more
        return delivered;
    }

    // Milliseconds until the next event; negative when the timer would deliver none.
    double NextDelay() const {
        if (!screen_->AnimationTimer().Delivering())
            return -1;
        const auto due = clock_.NextDue();
        return due ? static_cast<double>(*due - clock_.Now()) : -1;
    }

    // The picture a screen shows, as play and render write it: the surface as the last paint left it, or an
    // invisible control's size filled with its Color: {width, height, data}, data RGBA bytes as a view into
    // the module's memory that the next call may move (copy it, or put it into an ImageData at once).
    val Picture() {
        int width = 0, height = 0;
        if (!screen_->Visible()) {
            width = std::max(screen_->Width(), 0);
            height = std::max(screen_->Height(), 0);
            const std::vector<tk::Pixel> fill(static_cast<std::size_t>(width) *
                                                  static_cast<std::size_t>(height),
                                              tk::ColorToPixel(screen_->Color()));
            ToRgba(fill.data(), fill.size(), rgba_);
        } else {
            const tk::TBitmap& surface = screen_->Surface();
            ToRgba(surface.Pixels().data(), surface.Pixels().size(), rgba_);
            width = surface.Width();
            height = surface.Height();
        }
        val picture = val::object();
        picture.set("width", width);
        picture.set("height", height);
        picture.set("data", val(emscripten::typed_memory_view(rgba_.size(), rgba_.data())));
        return picture;
    }

    // The form description as describe writes it (describe paints first; so does this).
    std::string Describe() {
        const Scope scope(*this);
        Guarded([&] { screen_->Paint(); });
        const std::string name = screen_->Name().empty() ? "LCDScreen1" : screen_->Name();
        return tk::WriteFormDescription(lcd::TLCDScreen::PropertyTable(), *screen_, name);
    }

    // The clock's own control: its stored settings, as the main window loads them.
    void LoadClockForm() {
        const Scope scope(*this);
        Guarded([&] {
            screen_->SetName("LCDScreen2");
            tk::ReadFormDescription(kelvor::LCDScreen2Form, "LCDScreen2", lcd::TLCDScreen::PropertyTable(),
                                    *screen_);
        });
    }
    // One tick of the clock: the lines cleared, then the clock line of that time added, as the clock does.
    // Returns the line.
    std::string ClockTick(int hour, int minute, int second, bool military, bool binary) {
        const Scope scope(*this);
        std::tm time{};
        time.tm_hour = hour;
        time.tm_min = minute;
        time.tm_sec = second;
        const std::string line = kelvor::ComposeClockLine(time, military, binary);
        Guarded([&] {
            screen_->Lines().Clear();
            screen_->Lines().Add(line);
        });
        return line;
    }

    // The boxes shown since the last call, oldest first.
    val TakeMessages() {
        val out = ToArray(messages_.Messages);
        messages_.Messages.clear();
        return out;
    }

    val State() const {
        val state = val::object();
        state.set("events", static_cast<double>(events_));
        state.set("now", static_cast<double>(clock_.Now()));
        state.set("error", lastError_.empty() ? val::null() : val(lastError_));
        state.set("currentLine", animator_ != nullptr ? animator_->CurrentLine() : 0);
        state.set("animationEnabled", screen_->AnimationEnabled());
        state.set("animationDelay", static_cast<double>(screen_->AnimationDelay()));
        state.set("intensity", static_cast<int>(screen_->Intensity()));
        val executed = val::array();
        for (const auto line : linesExecuted_)
            executed.call<void>("push", static_cast<int>(line));
        state.set("lineExecuted", executed);
        val lines = val::array();
        for (const auto& line : screen_->DisplayLines().Strings())
            lines.call<void>("push", tk::EscapeBytes(line));
        state.set("displayLines", lines);
        return state;
    }

private:
    // Puts this display's message service in force for one call.
    struct Scope {
        explicit Scope(Display& d) : messages(d.messages_) {}
        tk::ScopedMessageService messages;
    };

    // An error raised by the control reaches the toolkit's default handling: its error box, then go on.
    template <class F> void Guarded(F&& f) {
        try {
            f();
        } catch (const std::exception& e) {
            tk::MessageService::Current().ShowError("lcdscreen", tk::ExceptionMessage(e));
        }
    }

    std::string Setup(const lcdscreen::SetupStep& step, bool utf8) {
        const Scope scope(*this);
        const tk::ScopedTimerService timers(clock_);
        try {
            lcdscreen::ApplySetup(*screen_, {step}, utf8);
        } catch (const lcdscreen::UsageError& e) {
            return e.what();
        } catch (const std::exception& e) {
            tk::MessageService::Current().ShowError("lcdscreen", tk::ExceptionMessage(e));
        }
        return {};
    }

    // Declared first: destroyed last, after every timer of the form has left it.
    tk::VirtualTimerService clock_;
    CollectingMessageService messages_;
    tk::TComponent form_;
    lcd::TLCDScreen* screen_ = nullptr;     // owned by form_
    lcd::TLCDAnimator* animator_ = nullptr; // owned by form_
    std::vector<std::uint16_t> linesExecuted_;
    std::string lastError_;
    std::uint64_t events_ = 0;
    std::vector<std::uint8_t> rgba_;
};

// lint: every problem of the script, each with its place, severity, message, reason and the tool's line.
val Lint(const std::string& script) {
    const std::vector<std::string> lines = lcdscreen::SplitTextLines(script);
    val out = val::array();
    for (const auto& problem : lcdscreen::LintScript(lines)) {
        val p = val::object();
        p.set("line", static_cast<double>(problem.Line));
        p.set("column", static_cast<double>(problem.Column));
        p.set("severity", problem.Severity == lcdscreen::LintSeverity::Error ? "error" : "warning");
        p.set("message", tk::EscapeBytes(problem.Message));
        p.set("reason", problem.Reason);
        p.set("text", lcdscreen::FormatProblem("script", problem));
        out.call<void>("push", p);
    }
    return out;
}

std::string PropertyListJson() {
    return lcdscreen::PropertyListJson();
}

// The clock's label in 24-hour form; the 12-hour form follows the reader's regional format, which the page
// takes from the browser.
std::string NumericTime24(int hour, int minute, int second) {
    std::tm time{};
    time.tm_hour = hour;
    time.tm_min = minute;
    time.tm_sec = second;
    return kelvor::ComposeNumericTime(time, true);
}

// What a screen reader says of the clock: the label's time, then the face as read.
std::string SpokenTime(const std::string& numericTime, const std::string& clockLine, bool binary) {
    return kelvor::ComposeSpokenTime(numericTime, clockLine, binary);
}

// A colour as describe writes it (a name or $ and eight hexadecimal digits) as the "#rrggbb" that a colour
// picker shows, system colours resolved; "" for any other text.
std::string ColourHex(const std::string& value) {
    std::optional<tk::TColor> colour = tk::IdentToColor(value);
    if (!colour && value.size() == 9 && value.front() == '$' &&
        value.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos)
        colour = static_cast<tk::TColor>(std::stoul(value.substr(1), nullptr, 16));
    if (!colour)
        return {};
    const tk::Pixel pixel = tk::ColorToPixel(*colour);
    static constexpr char digits[] = "0123456789abcdef";
    std::string hex = "#";
    for (const int shift : {20, 16, 12, 8, 4, 0})
        hex += digits[(pixel >> shift) & 0xF];
    return hex;
}

EMSCRIPTEN_BINDINGS(kelvor_lcd) {
    emscripten::class_<Display>("Display")
        .constructor<>()
        .function("set", &Display::Set)
        .function("addLine", &Display::AddLine)
        .function("start", &Display::Start)
        .function("paint", &Display::Paint)
        .function("step", &Display::Step)
        .function("advance", &Display::Advance)
        .function("nextDelay", &Display::NextDelay)
        .function("picture", &Display::Picture)
        .function("describe", &Display::Describe)
        .function("loadClockForm", &Display::LoadClockForm)
        .function("clockTick", &Display::ClockTick)
        .function("takeMessages", &Display::TakeMessages)
        .function("state", &Display::State);
    emscripten::function("lint", &Lint);
    emscripten::function("propertyListJson", &PropertyListJson);
    emscripten::function("numericTime24", &NumericTime24);
    emscripten::function("spokenTime", &SpokenTime);
    emscripten::function("colourHex", &ColourHex);
}

} // namespace kelvorweb
