// SPDX-License-Identifier: MIT
#pragma once

// Names for the cases of parameterised tests, so that test lists and CTest show which case ran instead of
// the raw bytes of its parameter. gtest takes letters, digits and underscores only.

#include <cctype>
#include <cstdio>
#include <sstream>
#include <string>
#include <string_view>

namespace testsupport {

// The words of `parts` (written as a stream would write them) joined in CamelCase: "names ignore case"
// gives NamesIgnoreCase, ("by", -2) gives ByMinus2. Other bytes only separate words.
template <typename... Parts> std::string CaseName(const Parts&... parts) {
    std::ostringstream joined;
    ((joined << parts << ' '), ...);
    const std::string text = joined.str();
    std::string name;
    bool wordStart = true;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (std::isalnum(c) != 0 && c < 128) {
            name += wordStart ? static_cast<char>(std::toupper(c)) : static_cast<char>(c);
            wordStart = false;
        } else {
            if (c == '-' && i + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1])) != 0)
                name += "Minus";
            wordStart = true;
        }
    }
    return name.empty() ? std::string("Empty") : name;
}

// Every byte of `text` told apart: letters and digits as they are, other bytes by name or by code
// ("-$10" gives MinusDollar10, " 1" gives Blank1, "" gives Empty).
inline std::string SpelledName(std::string_view text) {
    std::string name;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case ' ':
            name += "Blank";
            break;
        case '\t':
            name += "Tab";
            break;
        case '-':
            name += "Minus";
            break;
        case '+':
            name += "Plus";
            break;
        case '$':
            name += "Dollar";
            break;
        default:
            if (std::isalnum(c) != 0 && c < 128) {
                name += ch;
            } else {
                char code[8];
                std::snprintf(code, sizeof code, "_x%02X_", c);
                name += code;
            }
        }
    }
    return name.empty() ? std::string("Empty") : name;
}

} // namespace testsupport
