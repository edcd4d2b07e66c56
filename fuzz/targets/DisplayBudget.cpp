#include "DisplayBudget.h"

#include <algorithm>
#include <set>

namespace kelvor::fuzz {

namespace {

// Setters that repaint (and so run the geometry) only while the control is visible.
const std::set<std::string> kPaintOnly = {"BorderColor", "BorderSpace", "BorderStyle", "CharSpacing",
                                          "LineSpacing", "NoOfLines",   "NoOfChars",   "HorzScrollMode"};
// Setters that rebuild the cells, which always runs the geometry.
const std::set<std::string> kRebuild = {"Color",       "DotMatrix",    "DotMatrixBorders", "Intensity",
                                        "PixelHeight", "PixelOff",     "PixelOn",          "PixelShape",
                                        "PixelSize",   "PixelSpacing", "PixelWidth",       "SpecialEffects"};

} // namespace

DisplayBudget::DisplayBudget(const lcd::TLCDScreen& s)
    : lastWidth_(s.LastWidth()), lastHeight_(s.LastHeight()), faceWidth_(s.Width()), faceHeight_(s.Height()) {
    for (const tk::TPropertyInfo& p : lcd::TLCDScreen::PropertyTable().Properties)
        if (p.GetOrdinal)
            values_[p.Name] = p.GetOrdinal(s);
    Note(s.Width(), s.Height());
}

std::int64_t DisplayBudget::Get(const char* name) const {
    return values_.at(name);
}

void DisplayBudget::Note(std::int64_t width, std::int64_t height) {
    largest_ = std::max(largest_, std::max<std::int64_t>(width, 0) * std::max<std::int64_t>(height, 0));
}

void DisplayBudget::Write(const std::string& property, std::int64_t value) {
    auto it = values_.find(property);
    if (it == values_.end() || it->second == value)
        return;
    if ((property == "NoOfChars" || property == "NoOfLines") && value == 0)
        return; // refused with a message
    if (property == "PixelWidth" || property == "PixelHeight") {
        if (Get("PixelSize") != 0 || value == 0)
            return; // ignored, or refused
    }
    // The integer setters keep the low bits, as the table's setters narrow them.
    it->second = property == "Width" || property == "Height" || property == "Left" || property == "Top"
                     ? static_cast<std::int32_t>(value)
                     : value;
    if (property == "Width" || property == "Height")
        Note(Get("Width"), Get("Height")); // the surface follows the size at once
    if (kRebuild.contains(property))
        Rebuild();
    if (kRebuild.contains(property) || kPaintOnly.contains(property))
        Repaint();
}

void DisplayBudget::Rebuild() {
    UpdateGeometry();
    Note(Get("CellWidth"), Get("CellHeight"));
}

void DisplayBudget::Repaint() {
    if (Get("Visible") == 0)
        return;
    UpdateGeometry();
    // The face takes the new height before the new width.
    Note(faceWidth_, Get("Height"));
    faceWidth_ = Get("Width");
    faceHeight_ = Get("Height");
    Note(faceWidth_, faceHeight_);
}

void DisplayBudget::UpdateGeometry() {
    const std::int64_t size = Get("PixelSize");
    const std::int64_t dotW = size == 0 ? Get("PixelWidth") : size;
    const std::int64_t dotH = size == 0 ? Get("PixelHeight") : size;
    const std::int64_t borders = Get("DotMatrixBorders");
    const std::int64_t matrix = Get("DotMatrix");
    const std::int64_t cols = (matrix == 0   ? 5
                               : matrix == 1 ? 7
                                             : 9) +
                              ((borders >> 1) & 1) + ((borders >> 2) & 1);
    const std::int64_t rows = (matrix == 0 ? 7 : matrix == 1 ? 9 : 12) + (borders & 1) + ((borders >> 3) & 1);
    const std::int64_t spacing = Get("PixelSpacing");
    const std::int64_t cellW = cols * dotW + (cols - 1) * spacing;
    const std::int64_t cellH = rows * dotH + (rows - 1) * spacing;
    values_["CellWidth"] = cellW;
    values_["CellHeight"] = cellH;

    const std::int64_t border = Get("BorderSpace");
    const std::int64_t charSpacing = Get("CharSpacing");
    const std::int64_t lineSpacing = Get("LineSpacing");
    std::int64_t chars = Get("NoOfChars");
    std::int64_t lines = Get("NoOfLines");
    if (Get("Width") != lastWidth_ || Get("Height") != lastHeight_) {
        const auto fits = [&](std::int64_t extent, std::int64_t gap, std::int64_t cell,
                              std::int64_t current) {
            const std::int64_t step = gap + cell;
            return step <= 0 ? current : std::clamp<std::int64_t>((extent - 2 * border + gap) / step, 1, 255);
        };
        chars = fits(Get("Width"), charSpacing, cellW, chars);
        lines = fits(Get("Height"), lineSpacing, cellH, lines);
        values_["NoOfChars"] = chars;
        values_["NoOfLines"] = lines;
    }
    const std::int64_t width = charSpacing * (chars - 1) + 2 * border + chars * cellW + 2;
    const std::int64_t height = lineSpacing * (lines - 1) + 2 * border + lines * cellH + 2;
    Note(width, Get("Height")); // the width changes first
    Note(width, height);
    values_["Width"] = width;
    values_["Height"] = height;
    lastWidth_ = width;
    lastHeight_ = height;
}

tk::TPropertyTable BudgetTable(DisplayBudget& budget) {
    tk::TPropertyTable table = lcd::TLCDScreen::PropertyTable();
    for (tk::TPropertyInfo& p : table.Properties) {
        if (p.SetOrdinal)
            p.SetOrdinal = [&budget, name = p.Name](tk::TComponent&, std::int64_t v) {
                budget.Write(name, v);
            };
        if (p.SetString)
            p.SetString = [](tk::TComponent&, std::string) {
            };
        if (p.SetStrings)
            p.SetStrings = [&budget](tk::TComponent&, std::vector<std::string>) {
                budget.LinesWritten();
            };
    }
    return table;
}

} // namespace kelvor::fuzz
