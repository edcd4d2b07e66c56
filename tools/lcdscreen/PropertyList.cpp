// SPDX-License-Identifier: MIT
#include "PropertyList.h"

#include "Setup.h"
#include "lcd/LCDScreen.h"
#include "tk/FormDescription.h"
#include "tk/Messages.h"
#include "tk/Timer.h"

#include <map>
#include <nlohmann/json.hpp>
#include <string_view>

namespace lcdscreen {

namespace {

// Builds the list of the control's settable properties, as text or as JSON, from one shared walk.
// Entries pairs each property of the table that is not a list with its value in a freshly
// constructed screen and with a help text looked up by name. The two public functions then only
// format those entries. Kinds, ranges and value names come from the table, so the help wording is
// the part kept by hand here.
const std::map<std::string_view, std::string_view>& HelpTexts() {
    static const std::map<std::string_view, std::string_view> texts = {
        {"Left", "position of the left edge in the parent, in pixels"},
        {"Top", "position of the top edge in the parent, in pixels"},
        {"Width", "width in pixels; a new width that differs from the counts' size takes new counts at the "
                  "next paint"},
        {"Height", "height in pixels; likewise for NoOfLines"},
        {"About", "reads \"About LCDScreen\"; writes are ignored"},
        {"AnimationDelay", "milliseconds between two animation steps (the animation timer's interval)"},
        {"AnimationEnabled", "runs the linked animator's script, one line per timer event"},
        {"AnimationRepeating", "starts the script again from its first line when it ends"},
        {"BorderColor", "frame colour for BorderStyle bsSingle"},
        {"BorderSpace", "margin in pixels between the frame and the cells"},
        {"BorderStyle", "the one-pixel frame: raised, lowered, single (BorderColor) or none"},
        {"CharSpacing", "gap in pixels between the cells of a line"},
        {"Color", "background of the panel and of every cell"},
        {"DotMatrix", "character set and dots per cell: 5x7, 7x9 or 9x12"},
        {"DotMatrixBorders", "sides of each cell that get one extra column or row of unlit dots"},
        {"Enabled", "draws the cells only while true"},
        {"HorzScrollMode", "scrolls every line on its own, or all lines by one common width"},
        {"Intensity", "strength of lit dots; a negative value swaps lit and unlit colours"},
        {"LineSpacing", "gap in pixels between lines"},
        {"NoOfLines", "number of lines shown, 1 to 255"},
        {"NoOfChars", "number of character cells per line, 1 to 255"},
        {"PixelHeight", "dot height in pixels under PixelSize pixCustom"},
        {"PixelOff", "colour of an unlit dot"},
        {"PixelOn", "colour of a lit dot at full intensity"},
        {"PixelShape", "square dots, unlit square and lit round, or round dots"},
        {"PixelSize", "square dots of N by N pixels, or pixCustom for PixelWidth by PixelHeight"},
        {"PixelSpacing", "gap in pixels between neighbouring dots"},
        {"PixelWidth", "dot width in pixels under PixelSize pixCustom"},
        {"ShowHint", "the base control's hint flag; no effect on the picture"},
        {"SpecialEffects", "switches on blinking and inverse text (control codes 12/13 and 10/11)"},
        {"Visible", "an invisible control paints nothing; its picture is its size in Color"},
    };
    return texts;
}

// These words appear in both outputs, so changing one also changes the JSON member "kind". A kind
// without a case falls out of the switch and prints as empty text.
const char* KindName(tk::TPropertyKind kind) {
    switch (kind) {
    case tk::TPropertyKind::Integer:
        return "integer";
    case tk::TPropertyKind::Boolean:
        return "boolean";
    case tk::TPropertyKind::Enumeration:
        return "enumeration";
    case tk::TPropertyKind::Set:
        return "set";
    case tk::TPropertyKind::Color:
        return "colour";
    case tk::TPropertyKind::String:
        return "text";
    case tk::TPropertyKind::Strings:
        return "list";
    }
    return "";
}

// Integer and text kinds yield an empty list. PropertyListText deals with both before calling
// here; PropertyListJson does so only for integers, so a text property gets an empty "values"
// array.
std::vector<std::string> ValueNames(const tk::TPropertyInfo& p) {
    switch (p.Kind) {
    case tk::TPropertyKind::Boolean:
        return {"False", "True"};
    case tk::TPropertyKind::Enumeration:
    case tk::TPropertyKind::Set:
        return p.Names;
    case tk::TPropertyKind::Color:
        return ColourNames();
    default:
        return {};
    }
}

// Property points into the control's property table, while Default and Help are copies, since the
// screen that the default is read from is gone when Entries returns.
struct Entry {
    const tk::TPropertyInfo* Property;
    std::string Default;
    std::string Help;
};

// The properties with their values after construction, read from a control made as SETUP makes one.
std::vector<Entry> Entries() {
    // The order of these locals matters: both scoped services are in place before the screen is
    // constructed and, as locals are destroyed in reverse order, are removed after it.
    tk::VirtualTimerService clock;
    tk::ScopedTimerService timers(clock);
    tk::RecordingMessageService boxes;
    tk::ScopedMessageService messages(boxes);
    const lcd::TLCDScreen screen;
    std::vector<Entry> entries;
    for (const auto& p : lcd::TLCDScreen::PropertyTable().Properties) {
        // SettableNames applies the same filter; the two must agree for this list to name exactly
        // what --set takes.
        if (p.Kind == tk::TPropertyKind::Strings)
            continue;
        // The lookup needs the exact spelling and case of the property name. A property without a
        // help text is still listed, with an empty one.
        const auto help = HelpTexts().find(p.Name);
        entries.push_back({&p, tk::FormatPropertyValue(p, screen),
                           help != HelpTexts().end() ? std::string(help->second) : std::string()});
    }
    return entries;
}

// The separator goes in once out holds text, so "a" and "b" with ", " give "a, b", and an empty
// list gives an empty string.
std::string Join(const std::vector<std::string>& names, std::string_view separator) {
    std::string out;
    for (const auto& n : names)
        out += (out.empty() ? "" : std::string(separator)) + n;
    return out;
}

} // namespace

std::string PropertyListText() {
    std::string out;
    for (const Entry& e : Entries()) {
        const tk::TPropertyInfo& p = *e.Property;
        std::string values;
        // The final branch serves booleans and enumerations, the kinds that remain once Entries
        // has dropped the lists.
        if (p.Kind == tk::TPropertyKind::Integer)
            values = std::to_string(p.Min) + " to " + std::to_string(p.Max);
        else if (p.Kind == tk::TPropertyKind::Set)
            values = "[" + Join(p.Names, ", ") + "]";
        else if (p.Kind == tk::TPropertyKind::Color)
            values = "a colour name, #RRGGBB or $00BBGGRR";
        else if (p.Kind == tk::TPropertyKind::String)
            values = "any text";
        else
            values = Join(ValueNames(p), ", ");
        // Visible, for example, starts as "Visible: boolean, False, True; default " followed by
        // the value read from the new screen.
        out += p.Name + ": " + KindName(p.Kind) + ", " + values + "; default " + e.Default + "\n";
        out += "    " + e.Help + "\n";
    }
    out += "\nColour names: " + Join(ColourNames(), ", ") + "\n";
    return out;
}

// The ordered JSON type keeps members in the order they are assigned, so each object reads name,
// kind, values, default, help; the plain type would sort them by key.
std::string PropertyListJson() {
    auto list = nlohmann::ordered_json::array();
    for (const Entry& e : Entries()) {
        const tk::TPropertyInfo& p = *e.Property;
        nlohmann::ordered_json item;
        item["name"] = p.Name;
        item["kind"] = KindName(p.Kind);
        // The element type of "values" depends on the kind: a range of 1 to 255 becomes the
        // numbers [1, 255], while the other kinds give strings.
        if (p.Kind == tk::TPropertyKind::Integer)
            item["values"] = nlohmann::ordered_json::array({p.Min, p.Max});
        else
            item["values"] = ValueNames(p);
        item["default"] = e.Default;
        item["help"] = e.Help;
        list.push_back(std::move(item));
    }
    // dump throws on a string that is not valid UTF-8, so names, defaults and help texts have to
    // be UTF-8.
    return list.dump(2) + "\n";
}

} // namespace lcdscreen
