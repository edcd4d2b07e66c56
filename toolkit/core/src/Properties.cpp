#include "tk/Properties.h"

#include <algorithm>
#include <cctype>

namespace tk {

const TPropertyInfo* TPropertyTable::Find(std::string_view name) const {
    for (const auto& p : Properties) {
        if (p.Name.size() == name.size() &&
            std::equal(p.Name.begin(), p.Name.end(), name.begin(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) ==
                       std::tolower(static_cast<unsigned char>(b));
            }))
            return &p;
    }
    return nullptr;
}

} // namespace tk
