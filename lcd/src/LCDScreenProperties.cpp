// SPDX-License-Identifier: MIT
#include "lcd/LCDScreen.h"

#include <limits>

namespace lcd {

namespace {

using tk::TPropertyInfo;
using tk::TPropertyKind;
using tk::TPropertyStorage;

// Builds the table through which the display's properties are read and written by name. The
// builder templates wrap a typed getter and setter of TLCDScreen in functions that take a plain
// TComponent, carry the value as a 64-bit integer and reach the screen through Screen(). Byte,
// Boolean, Color, Enumeration and SetOf all rest on Integer and differ in range, kind and
// conversion. MakeTable fills the list in an order that matters when stored values are applied one
// after another, and PropertyTable builds it once and hands out the same table from then on.
TLCDScreen& Screen(tk::TComponent& c) {
    return static_cast<TLCDScreen&>(c);
}
// The cast is not checked at run time, so the entries may be used with a TLCDScreen only; with
// another component the behaviour is undefined.
const TLCDScreen& Screen(const tk::TComponent& c) {
    return static_cast<const TLCDScreen&>(c);
}

// Base of the other builders. Min and Max are only recorded in the entry: the setter made here
// does not compare against them, so a caller has to keep the value in range before it reaches the
// narrowing casts.
template <class Get, class Set>
TPropertyInfo Integer(std::string name, std::int64_t min, std::int64_t max, Get get, Set set,
                      TPropertyStorage storage = TPropertyStorage::Always) {
    TPropertyInfo p;
    p.Name = std::move(name);
    p.Kind = TPropertyKind::Integer;
    p.Storage = storage;
    p.Min = min;
    p.Max = max;
    // The callables are captured by copy, so the entry stays usable after the builder has
    // returned.
    p.GetOrdinal = [get](const tk::TComponent& c) {
        return static_cast<std::int64_t>(get(Screen(c)));
    };
    p.SetOrdinal = [set](tk::TComponent& c, std::int64_t v) {
        set(Screen(c), v);
    };
    return p;
}

// For settings held in a uint8_t. The range 0 to 255 is what keeps the cast exact; 256 would
// arrive as 0.
template <class Get, class Set> TPropertyInfo Byte(std::string name, Get get, Set set) {
    return Integer(std::move(name), 0, 255, get,
                   [set](TLCDScreen& s, std::int64_t v) { set(s, static_cast<std::uint8_t>(v)); });
}

// Reads as 0 or 1, while any non-zero number written counts as true. The storage rule is passed on
// for entries that are not stored in every state.
template <class Get, class Set>
TPropertyInfo Boolean(std::string name, Get get, Set set,
                      TPropertyStorage storage = TPropertyStorage::Always) {
    TPropertyInfo p = Integer(
        std::move(name), 0, 1, get, [set](TLCDScreen& s, std::int64_t v) { set(s, v != 0); }, storage);
    // Integer has already written its own kind, so this has to follow the call; the other builders
    // do the same.
    p.Kind = TPropertyKind::Boolean;
    return p;
}

// The range is that of a signed 32-bit number, so colours with negative values pass as well.
template <class Get, class Set> TPropertyInfo Color(std::string name, Get get, Set set) {
    TPropertyInfo p = Integer(std::move(name), std::numeric_limits<std::int32_t>::min(),
                              std::numeric_limits<std::int32_t>::max(), get,
                              [set](TLCDScreen& s, std::int64_t v) { set(s, static_cast<tk::TColor>(v)); });
    p.Kind = TPropertyKind::Color;
    return p;
}

// The ordinal is both the place in names and the value cast to E, so the names have to follow the
// numeric order of the enumerators without gaps, starting at 0. E appears in no parameter and has
// to be given explicitly.
template <class E, class Get, class Set>
TPropertyInfo Enumeration(std::string name, std::vector<std::string> names, Get get, Set set) {
    // Taken before names is moved into the entry; four names give 3.
    const auto last = static_cast<std::int64_t>(names.size()) - 1;
    TPropertyInfo p = Integer(
        std::move(name), 0, last, [get](const TLCDScreen& s) { return static_cast<std::int64_t>(get(s)); },
        [set](TLCDScreen& s, std::int64_t v) { set(s, static_cast<E>(v)); });
    p.Kind = TPropertyKind::Enumeration;
    p.Names = std::move(names);
    return p;
}

// The value is a bit mask in which bit i belongs to names[i]. The setter narrows it to a uint8_t,
// so a set can have at most eight names.
template <class S, class Get, class Put>
TPropertyInfo SetOf(std::string name, std::vector<std::string> names, Get get, Put set) {
    // One bit per name, all set: four names give (1 << 4) - 1 = 15. Like the enumeration bound, it
    // is worked out before names is moved away.
    const auto all = (std::int64_t{1} << names.size()) - 1;
    TPropertyInfo p = Integer(
        std::move(name), 0, all,
        [get](const TLCDScreen& s) { return static_cast<std::int64_t>(get(s).Bits()); },
        [set](TLCDScreen& s, std::int64_t v) { set(s, S::FromBits(static_cast<std::uint8_t>(v))); });
    p.Kind = TPropertyKind::Set;
    p.Names = std::move(names);
    return p;
}

// Bounds for position and size, whose setters cast the 64-bit value to int.
constexpr auto kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr auto kInt32Max = std::numeric_limits<std::int32_t>::max();

tk::TPropertyTable MakeTable() {
    tk::TPropertyTable t;
    t.ClassName = "TLCDScreen";
    auto& p = t.Properties;

    // The base control's position and size come first, so a stored size is applied before any display
    // setting.
    p.push_back(Integer(
        "Left", kInt32Min, kInt32Max, [](const TLCDScreen& s) { return s.Left(); },
        [](TLCDScreen& s, std::int64_t v) { s.SetLeft(static_cast<int>(v)); }));
    p.push_back(Integer(
        "Top", kInt32Min, kInt32Max, [](const TLCDScreen& s) { return s.Top(); },
        [](TLCDScreen& s, std::int64_t v) { s.SetTop(static_cast<int>(v)); }));
    // A size written here differs from the one UpdateGeometry last recorded, which marks it as a
    // resize from outside and makes the counts follow it.
    p.push_back(Integer(
        "Width", kInt32Min, kInt32Max, [](const TLCDScreen& s) { return s.Width(); },
        [](TLCDScreen& s, std::int64_t v) { s.SetWidth(static_cast<int>(v)); }));
    p.push_back(Integer(
        "Height", kInt32Min, kInt32Max, [](const TLCDScreen& s) { return s.Height(); },
        [](TLCDScreen& s, std::int64_t v) { s.SetHeight(static_cast<int>(v)); }));

    {
        // Filled by hand, since the builders cover ordinal values only; a string entry uses
        // GetString and SetString and leaves the ordinal pair unset.
        TPropertyInfo about;
        about.Name = "About";
        about.Kind = TPropertyKind::String;
        about.Storage = TPropertyStorage::Never;
        about.GetString = [](const tk::TComponent& c) {
            return Screen(c).About();
        };
        about.SetString = [](tk::TComponent& c, std::string v) {
            Screen(c).SetAbout(v);
        };
        p.push_back(std::move(about));
    }
    // The upper bound, 4294967295, does not fit a signed 32-bit number but does fit the 64-bit
    // ordinal.
    p.push_back(Integer(
        "AnimationDelay", 0, std::numeric_limits<std::uint32_t>::max(),
        [](const TLCDScreen& s) { return s.AnimationDelay(); },
        [](TLCDScreen& s, std::int64_t v) { s.SetAnimationDelay(static_cast<std::uint32_t>(v)); }));
    // Applied in table order, a stored true enables the timer before Lines and the counts arrive,
    // so SetNoOfLines and SetNoOfChars then take their LinesChanged branch.
    p.push_back(Boolean(
        "AnimationEnabled", [](const TLCDScreen& s) { return s.AnimationEnabled(); },
        [](TLCDScreen& s, bool v) { s.SetAnimationEnabled(v); }));
    p.push_back(Boolean(
        "AnimationRepeating", [](const TLCDScreen& s) { return s.AnimationRepeating(); },
        [](TLCDScreen& s, bool v) { s.SetAnimationRepeating(v); }));
    p.push_back(Color(
        "BorderColor", [](const TLCDScreen& s) { return s.BorderColor(); },
        [](TLCDScreen& s, tk::TColor v) { s.SetBorderColor(v); }));
    p.push_back(Byte(
        "BorderSpace", [](const TLCDScreen& s) { return s.BorderSpace(); },
        [](TLCDScreen& s, std::uint8_t v) { s.SetBorderSpace(v); }));
    // Place 0 is bsRaised and place 3 bsNone; a change to the enumeration needs the same change at
    // the same place here.
    p.push_back(Enumeration<TLCDBorder>(
        "BorderStyle", {"bsRaised", "bsLowered", "bsSingle", "bsNone"},
        [](const TLCDScreen& s) { return s.BorderStyle(); },
        [](TLCDScreen& s, TLCDBorder v) { s.SetBorderStyle(v); }));
    p.push_back(Byte(
        "CharSpacing", [](const TLCDScreen& s) { return s.CharSpacing(); },
        [](TLCDScreen& s, std::uint8_t v) { s.SetCharSpacing(v); }));
    p.push_back(Color(
        "Color", [](const TLCDScreen& s) { return s.Color(); },
        [](TLCDScreen& s, tk::TColor v) { s.SetColor(v); }));
    p.push_back(Enumeration<TDotMatrix>(
        "DotMatrix", {"mat5x7", "mat7x9", "mat9x12"}, [](const TLCDScreen& s) { return s.DotMatrix(); },
        [](TLCDScreen& s, TDotMatrix v) { s.SetDotMatrix(v); }));
    // By place in this list mbLeft is bit 1 and mbTop bit 3, so the two together are 2 + 8 = 10.
    p.push_back(SetOf<TDotMatrixBorders>(
        "DotMatrixBorders", {"mbBottom", "mbLeft", "mbRight", "mbTop"},
        [](const TLCDScreen& s) { return s.DotMatrixBorders(); },
        [](TLCDScreen& s, TDotMatrixBorders v) { s.SetDotMatrixBorders(v); }));
    // WhenFalse in place of the default Always: an enabled control has nothing to store here.
    // Visible follows the same rule and ShowHint the opposite one.
    p.push_back(Boolean(
        "Enabled", [](const TLCDScreen& s) { return s.Enabled(); },
        [](TLCDScreen& s, bool v) { s.SetEnabled(v); }, TPropertyStorage::WhenFalse));
    p.push_back(Enumeration<THorzScrollMode>(
        "HorzScrollMode", {"smIndependant", "smDependant"},
        [](const TLCDScreen& s) { return s.HorzScrollMode(); },
        [](TLCDScreen& s, THorzScrollMode v) { s.SetHorzScrollMode(v); }));
    // Signed, so Byte does not fit; within these bounds the cast to int8_t loses nothing.
    p.push_back(Integer(
        "Intensity", -128, 127, [](const TLCDScreen& s) { return s.Intensity(); },
        [](TLCDScreen& s, std::int64_t v) { s.SetIntensity(static_cast<std::int8_t>(v)); }));
    {
        TPropertyInfo lines;
        lines.Name = "Lines";
        lines.Kind = TPropertyKind::Strings;
        // The lambda returns the strings by value, so editing the result does not touch the
        // display.
        lines.GetStrings = [](const tk::TComponent& c) {
            return Screen(c).Lines().Strings();
        };
        // Replaces the whole list in one call; padding and painting follow from the change handler
        // of the screen's own list.
        lines.SetStrings = [](tk::TComponent& c, std::vector<std::string> v) {
            Screen(c).SetLines(tk::TStringList(std::move(v)));
        };
        p.push_back(std::move(lines));
    }
    p.push_back(Byte(
        "LineSpacing", [](const TLCDScreen& s) { return s.LineSpacing(); },
        [](TLCDScreen& s, std::uint8_t v) { s.SetLineSpacing(v); }));
    // Placed after Width and Height so that a stored count wins: SetNoOfLines first lets a pending
    // size turn into counts and then writes its own value over the result. NoOfChars relies on the
    // same order.
    p.push_back(Byte(
        "NoOfLines", [](const TLCDScreen& s) { return s.NoOfLines(); },
        [](TLCDScreen& s, std::uint8_t v) { s.SetNoOfLines(v); }));
    p.push_back(Byte(
        "NoOfChars", [](const TLCDScreen& s) { return s.NoOfChars(); },
        [](TLCDScreen& s, std::uint8_t v) { s.SetNoOfChars(v); }));
    p.push_back(Byte(
        "PixelHeight", [](const TLCDScreen& s) { return s.PixelHeight(); },
        [](TLCDScreen& s, std::uint8_t v) { s.SetPixelHeight(v); }));
    p.push_back(Color(
        "PixelOff", [](const TLCDScreen& s) { return s.PixelOff(); },
        [](TLCDScreen& s, tk::TColor v) { s.SetPixelOff(v); }));
    p.push_back(Color(
        "PixelOn", [](const TLCDScreen& s) { return s.PixelOn(); },
        [](TLCDScreen& s, tk::TColor v) { s.SetPixelOn(v); }));
    p.push_back(Enumeration<TPixelShape>(
        "PixelShape", {"psSquare", "psShaped", "psRound"}, [](const TLCDScreen& s) { return s.PixelShape(); },
        [](TLCDScreen& s, TPixelShape v) { s.SetPixelShape(v); }));
    // pixCustom takes place 0, so the place of every other name equals its dot size: pix3x3 is 3
    // and the last, pix16x16, is 16.
    p.push_back(Enumeration<TPixelSize>(
        "PixelSize",
        {"pixCustom", "pix1x1", "pix2x2", "pix3x3", "pix4x4", "pix5x5", "pix6x6", "pix7x7", "pix8x8",
         "pix9x9", "pix10x10", "pix11x11", "pix12x12", "pix13x13", "pix14x14", "pix15x15", "pix16x16"},
        [](const TLCDScreen& s) { return s.PixelSize(); },
        [](TLCDScreen& s, TPixelSize v) { s.SetPixelSize(v); }));
    p.push_back(Byte(
        "PixelSpacing", [](const TLCDScreen& s) { return s.PixelSpacing(); },
        [](TLCDScreen& s, std::uint8_t v) { s.SetPixelSpacing(v); }));
    p.push_back(Byte(
        "PixelWidth", [](const TLCDScreen& s) { return s.PixelWidth(); },
        [](TLCDScreen& s, std::uint8_t v) { s.SetPixelWidth(v); }));
    p.push_back(Boolean(
        "ShowHint", [](const TLCDScreen& s) { return s.ShowHint(); },
        [](TLCDScreen& s, bool v) { s.SetShowHint(v); }, TPropertyStorage::WhenTrue));
    // Two names give the range 0 to 3: spBlinking alone is 1, spInverse alone 2, both 3.
    p.push_back(SetOf<TSpecialEffects>(
        "SpecialEffects", {"spBlinking", "spInverse"}, [](const TLCDScreen& s) { return s.SpecialEffects(); },
        [](TLCDScreen& s, TSpecialEffects v) { s.SetSpecialEffects(v); }));
    p.push_back(Boolean(
        "Visible", [](const TLCDScreen& s) { return s.Visible(); },
        [](TLCDScreen& s, bool v) { s.SetVisible(v); }, TPropertyStorage::WhenFalse));
    return t;
}

} // namespace

const tk::TPropertyTable& TLCDScreen::PropertyTable() {
    // Built on the first call; the language makes this initialisation run once even with several
    // threads, and the returned reference stays valid until the program ends.
    static const tk::TPropertyTable table = MakeTable();
    return table;
}

} // namespace lcd
