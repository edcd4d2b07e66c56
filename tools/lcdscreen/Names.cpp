// SPDX-License-Identifier: MIT
#include "Names.h"

#include "tk/AsciiText.h"

#include <algorithm>
#include <numeric>

namespace lcdscreen {

std::size_t EditDistance(std::string_view a, std::string_view b) {
    std::vector<std::size_t> row(b.size() + 1);
    std::iota(row.begin(), row.end(), std::size_t{0});
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            const bool same = tk::LowerAscii(a[i - 1]) == tk::LowerAscii(b[j - 1]);
            row[j] = std::min({above + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

std::string NameHint(std::string_view written, const std::vector<std::string>& known) {
    constexpr std::size_t kMaxEdits = 2;
    constexpr std::size_t kMaxListed = 30;
    const std::string* nearest = nullptr;
    std::size_t best = kMaxEdits + 1;
    for (const std::string& name : known) {
        const std::size_t d = EditDistance(written, name);
        if (d < best) {
            best = d;
            nearest = &name;
        }
    }
    if (nearest != nullptr)
        return "did you mean '" + *nearest + "'?";
    if (known.empty() || known.size() > kMaxListed)
        return {};
    std::string list = "accepted: ";
    for (std::size_t i = 0; i < known.size(); ++i)
        list += (i == 0 ? "" : ", ") + known[i];
    return list;
}

std::string WithNameHint(std::string message, std::string_view written,
                         const std::vector<std::string>& known) {
    const std::string hint = NameHint(written, known);
    if (!hint.empty())
        message += "; " + hint;
    return message;
}

} // namespace lcdscreen
