// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace lcdscreen {

// Every name that --set takes, in declaration order with Left, Top, Width and Height first: kind, range or
// values, value after construction and what it does. As text for people, or as a JSON array of objects
// with the members name, kind, values, default and help.
std::string PropertyListText();
std::string PropertyListJson();

} // namespace lcdscreen
