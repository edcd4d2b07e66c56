// SPDX-License-Identifier: MIT
#include "DisplayBudget.h"

#include "Layout.h"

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

// Starts from the control as it stands. The last size is copied along with the values, so the
// first geometry run can tell a resize still pending from a size already worked out.
DisplayBudget::DisplayBudget(const lcd::TLCDScreen& s)
    : lastWidth_(s.LastWidth()), lastHeight_(s.LastHeight()) {
    // Properties without an ordinal getter, such as string lists, get no entry, and Write ignores
    // their names.
    for (const tk::TPropertyInfo& p : lcd::TLCDScreen::PropertyTable().Properties)
        if (p.GetOrdinal)
            values_[p.Name] = p.GetOrdinal(s);
    // The surface the control already holds counts too, so a budget can be exceeded before the
    // first write.
    Note(s.Surface().Width(), s.Surface().Height());
}

// Throws std::out_of_range for a name without an entry; it never adds one.
std::int64_t DisplayBudget::Get(const char* name) const {
    return values_.at(name);
}

// Keeps the largest area seen, never a sum. Negative sides count as 0, otherwise -64 by -64 would
// pass for 4096 pixels. An area of 512 by 512 equals kPixels and still fits.
void DisplayBudget::Note(std::int64_t width, std::int64_t height) {
    largest_ = std::max(largest_, std::max<std::int64_t>(width, 0) * std::max<std::int64_t>(height, 0));
}

// An unknown name or an unchanged value ends here, with no rebuild or repaint. Otherwise the value
// is stored first, because the geometry reads it back from values_.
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
    // The integer setters keep the low bits, as the table's setters narrow them. A size is a number: no
    // picture is made of it until a paint.
    it->second = property == "Width" || property == "Height" || property == "Left" || property == "Top"
                     ? static_cast<std::int32_t>(value)
                     : value;
    // The cells are counted even while the control is hidden; the repaint below then adds the
    // whole face only if it is visible.
    if (kRebuild.contains(property))
        Rebuild();
    if (kRebuild.contains(property) || kPaintOnly.contains(property))
        Repaint();
}

// The geometry must run first, since it stores the cell size noted here.
void DisplayBudget::Rebuild() {
    UpdateGeometry();
    Note(Get("CellWidth"), Get("CellHeight"));
}

void DisplayBudget::Repaint() {
    if (Get("Visible") == 0)
        return;
    UpdateGeometry();
    // The face and the surface take the new size in one step.
    Note(Get("Width"), Get("Height"));
}

// Feeds the stored values to the control's layout rule and stores the results back, so that the
// next write builds on them.
void DisplayBudget::UpdateGeometry() {
    // Keeps the low eight bits: a stored 300 enters the layout as 44.
    const auto byte = [this](const char* name) {
        return static_cast<std::uint8_t>(Get(name));
    };
    const lcd::TLayout layout = lcd::ComputeLayout({
        .PixelSize = static_cast<lcd::TPixelSize>(Get("PixelSize")),
        .PixelWidth = byte("PixelWidth"),
        .PixelHeight = byte("PixelHeight"),
        .DotMatrix = static_cast<lcd::TDotMatrix>(Get("DotMatrix")),
        .DotMatrixBorders = lcd::TDotMatrixBorders::FromBits(byte("DotMatrixBorders")),
        .PixelSpacing = byte("PixelSpacing"),
        .CharSpacing = byte("CharSpacing"),
        .LineSpacing = byte("LineSpacing"),
        .BorderSpace = byte("BorderSpace"),
        .NoOfChars = byte("NoOfChars"),
        .NoOfLines = byte("NoOfLines"),
        .Width = static_cast<std::int32_t>(Get("Width")),
        .Height = static_cast<std::int32_t>(Get("Height")),
        .Resized = Get("Width") != lastWidth_ || Get("Height") != lastHeight_,
    });
    values_["CellWidth"] = layout.CellWidth;
    values_["CellHeight"] = layout.CellHeight;
    values_["NoOfChars"] = layout.NoOfChars;
    values_["NoOfLines"] = layout.NoOfLines;
    values_["Width"] = layout.Width;
    values_["Height"] = layout.Height;
    // With PixelSize 0 the dot size stays as written; any other setting replaces it with the
    // layout's.
    if (Get("PixelSize") != 0) {
        values_["PixelWidth"] = layout.DotWidth;
        values_["PixelHeight"] = layout.DotHeight;
    }
    // Width and Height now match the last size, so the next run sees a resize only if one of them
    // is written in between.
    lastWidth_ = layout.Width;
    lastHeight_ = layout.Height;
}

// Works on a copy, so the control's own table keeps its setters. The new setters hold a reference
// to the budget, which must outlive the returned table.
tk::TPropertyTable BudgetTable(DisplayBudget& budget) {
    tk::TPropertyTable table = lcd::TLCDScreen::PropertyTable();
    for (tk::TPropertyInfo& p : table.Properties) {
        // A property without a setter stays without one.
        if (p.SetOrdinal)
            p.SetOrdinal = [&budget, name = p.Name](tk::TComponent&, std::int64_t v) {
                budget.Write(name, v);
            };
        if (p.SetString)
            p.SetString = [](tk::TComponent&, std::string) {
            };
        // The text itself is dropped; only the repaint it causes counts.
        if (p.SetStrings)
            p.SetStrings = [&budget](tk::TComponent&, std::vector<std::string>) {
                budget.LinesWritten();
            };
    }
    return table;
}

} // namespace kelvor::fuzz
