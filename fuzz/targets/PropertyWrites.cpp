// SPDX-License-Identifier: MIT
// A sequence of property writes, Lines edits and animation steps decoded from the input, on a display with a
// linked animator, then a paint. The control's own geometry must hold after every operation.
#include "DisplayBudget.h"
#include "FuzzSupport.h"
#include "lcd/LCDAnimator.h"
#include "lcd/LCDScreen.h"
#include "tk/Exception.h"
#include "tk/Messages.h"
#include "tk/Timer.h"

#include <string>
#include <vector>

namespace {

using kelvor::fuzz::Decisions;

// Every command of the language, both sweeps and a jump back to the start.
const std::vector<std::string> kScript = {
    "[horzscroll(3); vertscroll(-1);]",      "[setintensity(-60); infopanelon(0);]",
    "[resetdisplay(0); HorzScroll(-130);]",  "[infopaneloff(0); animationdelay(7);]",
    "[setintensity(200); vertscroll(300);]", "[gotoline(-1);]"};

std::int64_t Value(const tk::TPropertyInfo& p, Decisions& in) {
    const std::int64_t range = p.Max - p.Min;
    if (range <= 255)
        return p.Min + in.Byte() % (range + 1);
    if (p.Name == "Width" || p.Name == "Height")
        return in.Word() % 4096 - 64; // a resize from outside, small negative sizes included
    if (p.Name == "Left" || p.Name == "Top")
        return static_cast<std::int16_t>(in.Word());
    const auto v = static_cast<std::int64_t>(static_cast<std::int32_t>(in.Long()));
    return std::clamp(v, p.Min, p.Max);
}

// A paint of the control as it stands, and the rebuild of its cells that an intensity step of the script
// makes, fit the budget.
bool PaintFits(const lcd::TLCDScreen& screen) {
    kelvor::fuzz::DisplayBudget budget(screen);
    budget.Repaint();
    budget.Rebuild();
    return !budget.Exceeded();
}

void WriteProperty(lcd::TLCDScreen& screen, Decisions& in) {
    const auto& properties = lcd::TLCDScreen::PropertyTable().Properties;
    const tk::TPropertyInfo& p = properties[in.Byte() % properties.size()];
    switch (p.Kind) {
    case tk::TPropertyKind::String:
        p.SetString(screen, std::string(in.Text(16)));
        break;
    case tk::TPropertyKind::Strings: {
        if (!PaintFits(screen))
            return;
        std::vector<std::string> lines(in.Byte() % 5);
        for (std::string& line : lines)
            line = in.Text(40);
        p.SetStrings(screen, std::move(lines));
        break;
    }
    default: {
        const std::int64_t value = Value(p, in);
        kelvor::fuzz::DisplayBudget budget(screen);
        budget.Write(p.Name, value);
        if (!budget.Exceeded())
            p.SetOrdinal(screen, value);
        break;
    }
    }
}

void EditLines(lcd::TLCDScreen& screen, std::uint8_t op, Decisions& in) {
    tk::TStringList& lines = screen.Lines();
    const int index = in.Byte();
    switch (op) {
    case 0:
        lines.Add(std::string(in.Text(40)));
        break;
    case 1:
        lines.Insert(index % (lines.Count() + 1), std::string(in.Text(40)));
        break;
    case 2:
        if (!lines.Empty())
            lines.Delete(index % lines.Count());
        break;
    case 3:
        if (!lines.Empty())
            lines.Put(index % lines.Count(), std::string(in.Text(40)));
        break;
    default:
        lines.Clear();
        break;
    }
}

// What the control promises about its size after any change: the size its counts need, and a surface of
// that size once painted.
void CheckGeometry(const lcd::TLCDScreen& s, bool painted) {
    if (!s.Visible())
        return;
    FUZZ_EXPECT(s.NoOfChars() >= 1 && s.NoOfLines() >= 1);
    const int width =
        s.CharSpacing() * (s.NoOfChars() - 1) + 2 * s.BorderSpace() + s.NoOfChars() * s.CellWidth() + 2;
    const int height =
        s.LineSpacing() * (s.NoOfLines() - 1) + 2 * s.BorderSpace() + s.NoOfLines() * s.CellHeight() + 2;
    if (painted) {
        FUZZ_EXPECT(s.Width() == width && s.Height() == height);
        FUZZ_EXPECT(s.Surface().Width() == width && s.Surface().Height() == height);
    }
    FUZZ_EXPECT(s.UnlitCell().Width() == s.LitCell().Width() &&
                s.UnlitCell().Height() == s.LitCell().Height());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 2048)
        return 0;
    tk::RecordingMessageService boxes;
    tk::ScopedMessageService quiet(boxes);
    tk::VirtualTimerService timers;
    tk::ScopedTimerService useTimers(timers);
    lcd::TLCDAnimator animator;
    animator.Code().Assign(kScript);
    lcd::TLCDScreen screen;
    screen.SetLCDAnimator(&animator);

    Decisions in(data, size);
    try {
        for (int ops = 0; ops < 64 && !in.Done(); ++ops) {
            const std::uint8_t op = in.Byte() % 12;
            if (op < 5) {
                WriteProperty(screen, in);
            } else if (!PaintFits(screen)) {
                continue; // every other operation ends in a paint
            } else if (op < 10) {
                EditLines(screen, static_cast<std::uint8_t>(op - 5), in);
            } else if (op == 10) {
                screen.SetAnimationEnabled(true);
                timers.DeliverNext();
            } else {
                screen.Paint();
                CheckGeometry(screen, true);
            }
            CheckGeometry(screen, false);
        }
        if (!PaintFits(screen))
            return 0;
        screen.Paint();
        CheckGeometry(screen, true);
        screen.SetAnimationEnabled(true);
        for (int i = 0; i < 8; ++i)
            if (!timers.DeliverNext())
                break;
    } catch (const tk::Exception& e) {
        // Only a script line could raise, and every line of this script parses.
        kelvor::fuzz::Fail(e.what(), __FILE__, __LINE__);
    }
    return 0;
}
