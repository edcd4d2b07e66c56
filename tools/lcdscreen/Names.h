// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace lcdscreen {

// Edits (insertions, deletions, substitutions, and swaps of two neighbouring letters, which a typing slip
// makes as one) between two names, ignoring the case of ASCII letters.
std::size_t EditDistance(std::string_view a, std::string_view b);

// What a message about the unknown name `written` adds: "did you mean 'X'?" for the nearest known name when
// it is within two edits and those edits are at most a third of the length of `written` (so that a short
// name is not matched to anything), else "accepted: a, b, c" when there are at most 30 known names, else
// nothing.
std::string NameHint(std::string_view written, const std::vector<std::string>& known);

// The same for an option: when `written` is the start of exactly one known option, that one is named.
std::string OptionNameHint(std::string_view written, const std::vector<std::string>& known);

// `message` followed by the hint in the tool's form: "MESSAGE; did you mean 'X'?".
std::string WithNameHint(std::string message, std::string_view written,
                         const std::vector<std::string>& known);

} // namespace lcdscreen
