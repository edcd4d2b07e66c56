// SPDX-License-Identifier: MIT
#pragma once

#include "lcd/LCDScreen.h"
#include "tk/Properties.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace kelvor::fuzz {

// Works out, from a display control's settings, the way its setters treat them and the control's own
// geometry rule, how large the bitmaps it paints would grow under a sequence of property writes. A target
// leaves out what would pass the budget: a large panel is a legitimate request, but every write repaints it,
// and a fuzzer finds more in a thousand small panels than in one large one.
class DisplayBudget {
public:
    static constexpr std::int64_t kPixels = std::int64_t{1} << 18;

    explicit DisplayBudget(const lcd::TLCDScreen& screen);

    // One write, with the setter's own refusals and repaints as far as sizes go.
    void Write(const std::string& property, std::int64_t value);
    // A change of Lines (always a change: the control repaints).
    void LinesWritten() { Repaint(); }
    // A paint of the control as it stands (nothing while it is hidden).
    void Repaint();
    // A rebuild of the cells, as an intensity step of the animation makes, hidden or not.
    void Rebuild();

    bool Exceeded() const { return largest_ > kPixels; }

private:
    std::int64_t Get(const char* name) const;
    void UpdateGeometry();
    void Note(std::int64_t width, std::int64_t height);

    std::map<std::string, std::int64_t> values_;
    std::int64_t lastWidth_;
    std::int64_t lastHeight_;
    std::int64_t largest_ = 0;
};

// The control's property table with setters that only tell the budget, so that the toolkit's own reader
// decides every value of a description while nothing is applied to any control.
tk::TPropertyTable BudgetTable(DisplayBudget& budget);

} // namespace kelvor::fuzz
