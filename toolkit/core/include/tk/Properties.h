// SPDX-License-Identifier: MIT
#pragma once

#include "tk/Component.h"
#include "tk/Export.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tk {

/// What a published property holds, and so how its value is written in a form description.
enum class TPropertyKind {
    Integer,     // a number within [Min, Max]
    Boolean,     // 0 or 1
    Enumeration, // an ordinal; Names holds the value names by ordinal
    Set,         // a bit pattern; Names holds the element names by bit
    Color,       // a TColor
    String,      // text
    Strings      // a list of lines (Lines.Strings in a form description)
};

/// When the form description writer stores a property.
enum class TPropertyStorage { Always, Never, WhenTrue, WhenFalse };

/// One published property: its name, its kind, and how to read and write it through the object's own
/// accessors (so a write has all the setter's effects, repaints included).
struct KELVOR_LCD_EXPORT TPropertyInfo {
    std::string Name;                                    ///< as published ("NoOfChars")
    TPropertyKind Kind = TPropertyKind::Integer;         ///< what it holds
    TPropertyStorage Storage = TPropertyStorage::Always; ///< when a form description stores it
    std::int64_t Min = 0;                                ///< smallest value, for Integer properties
    std::int64_t Max = 0;                                ///< largest value, for Integer properties
    std::vector<std::string> Names;                      ///< value or element names, by ordinal or bit
    /// Integer, Boolean, Enumeration, Set and Color properties: the value as a number.
    std::function<std::int64_t(const TComponent&)> GetOrdinal;
    /// Integer, Boolean, Enumeration, Set and Color properties: sets the value through the setter.
    std::function<void(TComponent&, std::int64_t)> SetOrdinal;
    /// String properties: the text.
    std::function<std::string(const TComponent&)> GetString;
    /// String properties: sets the text through the setter.
    std::function<void(TComponent&, std::string)> SetString;
    /// Strings properties: the lines.
    std::function<std::vector<std::string>(const TComponent&)> GetStrings;
    /// Strings properties: sets the lines through the setter.
    std::function<void(TComponent&, std::vector<std::string>)> SetStrings;
};

/// The published properties of one class in declaration order (the base control's position and size
/// first).
struct KELVOR_LCD_EXPORT TPropertyTable {
    std::string ClassName;                 ///< the class a form description names ("TLCDScreen")
    std::vector<TPropertyInfo> Properties; ///< in declaration order

    /// The property of that name, ASCII letters in any case; nullptr when there is none.
    const TPropertyInfo* Find(std::string_view name) const;
};

} // namespace tk
