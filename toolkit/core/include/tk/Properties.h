#pragma once

#include "tk/Component.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tk {

enum class TPropertyKind {
    Integer,     // a number within [Min, Max]
    Boolean,     // 0 or 1
    Enumeration, // an ordinal; Names holds the value names by ordinal
    Set,         // a bit pattern; Names holds the element names by bit
    Color,       // a TColor
    String,      // text
    Strings      // a list of lines (Lines.Strings in a form description)
};

// When the form description writer stores a property.
enum class TPropertyStorage { Always, Never, WhenTrue, WhenFalse };

// One published property: its name, its kind, and how to read and write it through the object's own
// accessors (so a write has all the setter's effects).
struct TPropertyInfo {
    std::string Name;
    TPropertyKind Kind = TPropertyKind::Integer;
    TPropertyStorage Storage = TPropertyStorage::Always;
    std::int64_t Min = 0;
    std::int64_t Max = 0;
    std::vector<std::string> Names;
    // Integer, Boolean, Enumeration, Set and Color properties.
    std::function<std::int64_t(const TComponent&)> GetOrdinal;
    std::function<void(TComponent&, std::int64_t)> SetOrdinal;
    // String properties.
    std::function<std::string(const TComponent&)> GetString;
    std::function<void(TComponent&, std::string)> SetString;
    // Strings properties.
    std::function<std::vector<std::string>(const TComponent&)> GetStrings;
    std::function<void(TComponent&, std::vector<std::string>)> SetStrings;
};

// The published properties of one class in declaration order (the base control's position and size first).
struct TPropertyTable {
    std::string ClassName;
    std::vector<TPropertyInfo> Properties;

    // By name, without regard to case; nullptr when there is none.
    const TPropertyInfo* Find(std::string_view name) const;
};

} // namespace tk
