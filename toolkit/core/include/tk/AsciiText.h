// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

/// @file
/// Text helpers for 8-bit text whose letters are ASCII: names, keywords and file endings. Bytes above 127 are
/// characters of some code page, never letters, so they are never folded, whatever the C locale says.

namespace tk {

/// `c` with A to Z turned into a to z; every other byte as it is.
constexpr char LowerAscii(char c) noexcept {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

/// `text` with A to Z turned into a to z; every other byte as it is.
inline std::string LowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = LowerAscii(c);
    return out;
}

/// Whether `a` and `b` are the same text when ASCII letters are compared without regard to case.
constexpr bool EqualsNoCase(std::string_view a, std::string_view b) noexcept {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i]))
            return false;
    return true;
}

/// Whether `text` ends in `suffix`, ASCII letters compared without regard to case. A text ends in itself.
constexpr bool EndsWithNoCase(std::string_view text, std::string_view suffix) noexcept {
    return text.size() >= suffix.size() && EqualsNoCase(text.substr(text.size() - suffix.size()), suffix);
}

/// `text` without the bytes at either end for which `isTrimmed(c)` holds.
template <typename Predicate> constexpr std::string_view TrimIf(std::string_view text, Predicate isTrimmed) {
    while (!text.empty() && isTrimmed(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isTrimmed(text.back()))
        text.remove_suffix(1);
    return text;
}

/// Whether `c` is a space or a tab: the blanks of a settings line or a NAME=VALUE argument.
constexpr bool IsSpaceOrTab(char c) noexcept {
    return c == ' ' || c == '\t';
}

/// `text` without the spaces and tabs at either end.
constexpr std::string_view TrimSpacesAndTabs(std::string_view text) noexcept {
    return TrimIf(text, IsSpaceOrTab);
}

} // namespace tk
