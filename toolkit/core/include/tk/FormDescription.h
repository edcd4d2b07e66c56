// SPDX-License-Identifier: MIT
#pragma once

#include "tk/Exception.h"
#include "tk/Export.h"
#include "tk/Properties.h"

#include <string>
#include <string_view>
#include <vector>

namespace tk {

/// A malformed form description, or one that names an unknown property or gives a bad value. The message
/// reads "FILE:LINE: what is wrong".
class KELVOR_LCD_EXPORT EFormError : public Exception {
public:
    /// The error `what` at `line` of `file`.
    EFormError(std::string file, int line, const std::string& what);
    /// The file name as the reader was given it.
    const std::string& File() const { return file_; }
    /// The 1-based line of the fault.
    int Line() const { return line_; }

private:
    std::string file_;
    int line_;
};

/// A property value that is of the wrong kind or out of range; the message names the property and the value.
class KELVOR_LCD_EXPORT EPropertyValueError : public Exception {
public:
    using Exception::Exception;
};

/// One object block of the toolkit's text form description (nested objects are not supported):
///
///     object NAME: CLASS
///       Name = Value
///       Lines.Strings = ( 'AB'#10'CD' 'it''s' )
///     end
struct KELVOR_LCD_EXPORT TFormDescription {
    /// One `Name = Value` item, or one list.
    struct Item {
        std::string Name;                 ///< as written ("Lines.Strings" for a list)
        std::string Value;                ///< the value text as written, for scalar items
        std::vector<std::string> Strings; ///< the decoded strings, for list items
        bool IsList = false;              ///< a parenthesised list of strings rather than a value
        int Line = 0;                     ///< 1-based line of the item in its file
    };
    std::string ObjectName;  ///< NAME of the header
    std::string ClassName;   ///< CLASS of the header
    int ObjectLine = 0;      ///< 1-based line of the `object` header
    std::vector<Item> Items; ///< in file order
};

/// Reads the text of one object block; throws EFormError (with the file name and line) for malformed text.
KELVOR_LCD_EXPORT TFormDescription ParseFormDescription(std::string_view text, std::string_view fileName);

/// Applies the items in file order through the property table (so every setter runs with all its effects,
/// repaints included), after giving the object the description's name. Throws EFormError (with the item's
/// line) for a class other than the table's, an unknown property or a bad value; an error raised by a
/// setter itself passes unchanged.
KELVOR_LCD_EXPORT void ApplyFormDescription(const TFormDescription& form, const TPropertyTable& table,
                                            TComponent& object, std::string_view fileName);

/// ParseFormDescription and ApplyFormDescription in one step.
KELVOR_LCD_EXPORT void ReadFormDescription(std::string_view text, std::string_view fileName,
                                           const TPropertyTable& table, TComponent& object);

/// Applies one value given as text in the form-description value syntax through the property's setter.
/// Throws EPropertyValueError for an unknown property or a bad value.
KELVOR_LCD_EXPORT void SetPropertyValue(const TPropertyTable& table, TComponent& object,
                                        std::string_view name, std::string_view value);

/// The value of one property in the form-description value syntax (colours by name where they have one).
KELVOR_LCD_EXPORT std::string FormatPropertyValue(const TPropertyInfo& property, const TComponent& object);

/// Writes the object block: Left, Top, Width, Height, then every stored property in declaration order,
/// lists last (only when not empty).
KELVOR_LCD_EXPORT std::string WriteFormDescription(const TPropertyTable& table, const TComponent& object,
                                                   std::string_view objectName);

} // namespace tk
