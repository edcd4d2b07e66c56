// SPDX-License-Identifier: MIT
#include "tk/Properties.h"

#include "tk/AsciiText.h"

namespace tk {

// Compares names without regard to case; the first match in table order wins, otherwise nullptr.
const TPropertyInfo* TPropertyTable::Find(std::string_view name) const {
    for (const auto& p : Properties) {
        if (EqualsNoCase(p.Name, name))
            return &p;
    }
    return nullptr;
}

} // namespace tk
