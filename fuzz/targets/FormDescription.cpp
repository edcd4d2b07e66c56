// SPDX-License-Identifier: MIT
// A form description read and applied to a display control, the control painted, and what it then writes
// read back into a second control, which must take the same values.
#include "tk/FormDescription.h"

#include "DisplayBudget.h"
#include "FuzzSupport.h"
#include "lcd/LCDScreen.h"
#include "tk/Exception.h"
#include "tk/Messages.h"
#include "tk/Timer.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > (1u << 16))
        return 0;
    tk::RecordingMessageService boxes;
    tk::ScopedMessageService quiet(boxes);
    tk::VirtualTimerService timers; // a description may start the animation; no event is delivered
    tk::ScopedTimerService useTimers(timers);
    const tk::TPropertyTable& table = lcd::TLCDScreen::PropertyTable();

    lcd::TLCDScreen screen;
    // The toolkit's reader decides each value; the budget only watches what the writes would grow to.
    const auto withinBudget = [](std::string_view description, lcd::TLCDScreen& target) {
        kelvor::fuzz::DisplayBudget budget(target);
        const tk::TPropertyTable probe = kelvor::fuzz::BudgetTable(budget);
        try {
            tk::ReadFormDescription(description, "probe.dfm", probe, target);
        } catch (const tk::Exception&) {
        }
        budget.Repaint();
        return !budget.Exceeded();
    };
    const std::string_view text = kelvor::fuzz::AsText(data, size);
    if (!withinBudget(text, screen))
        return 0;
    try {
        tk::ReadFormDescription(text, "fuzz.dfm", table, screen);
        screen.Paint();
    } catch (const tk::EOutOfResources& e) {
        // Every picture the description leads to fits the budget, far below what a bitmap holds: a size on
        // the way, never painted, must not be refused.
        kelvor::fuzz::Fail(e.what(), __FILE__, __LINE__);
    } catch (const tk::Exception&) {
        // Malformed text or a bad value: the items before it stay applied.
        screen.Paint();
    }

    const std::string written = tk::WriteFormDescription(table, screen, "LCDScreen1");
    lcd::TLCDScreen copy;
    if (!withinBudget(written, copy))
        return 0;
    try {
        tk::ReadFormDescription(written, "written.dfm", table, copy);
    } catch (const tk::Exception& e) {
        kelvor::fuzz::Fail(e.what(), __FILE__, __LINE__);
    }
    // Every value reads back as written, size and counts included.
    for (const tk::TPropertyInfo& p : table.Properties) {
        if (p.Kind == tk::TPropertyKind::Strings)
            FUZZ_EXPECT(p.GetStrings(copy) == p.GetStrings(screen));
        else
            FUZZ_EXPECT(tk::FormatPropertyValue(p, copy) == tk::FormatPropertyValue(p, screen));
    }
    return 0;
}
