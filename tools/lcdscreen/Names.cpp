// SPDX-License-Identifier: MIT
#include "Names.h"

#include "tk/AsciiText.h"

#include <algorithm>
#include <numeric>

namespace lcdscreen {

// Fills a table of distances between prefixes one row at a time: after pass i, row[j] is the
// distance between the first i bytes of `a` and the first j of `b`. "ab" to "ba" costs 1, through
// the swap case: before[0] + 1.
std::size_t EditDistance(std::string_view a, std::string_view b) {
    // Three rows: a swap of two neighbours looks two rows back.
    std::vector<std::size_t> before(b.size() + 1), above(b.size() + 1), row(b.size() + 1);
    std::iota(row.begin(), row.end(), std::size_t{0});
    const auto same = [&](std::size_t i, std::size_t j) {
        return tk::LowerAscii(a[i]) == tk::LowerAscii(b[j]);
    };
    for (std::size_t i = 1; i <= a.size(); ++i) {
        // Rotates the rows without copying: `before` takes row i-2, `above` takes row i-1, and
        // `row` gets the oldest one to overwrite. In the first pass `before` holds no real row,
        // hence the i > 1 test below.
        before.swap(above);
        above.swap(row);
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            row[j] = std::min({above[j] + 1, row[j - 1] + 1, above[j - 1] + (same(i - 1, j - 1) ? 0 : 1)});
            if (i > 1 && j > 1 && same(i - 1, j - 2) && same(i - 2, j - 1))
                row[j] = std::min(row[j], before[j - 2] + 1);
        }
    }
    return row[b.size()];
}

namespace {

std::string DidYouMean(const std::string& name) {
    return "did you mean '" + name + "'?";
}

} // namespace

std::string NameHint(std::string_view written, const std::vector<std::string>& known) {
    constexpr std::size_t kMaxEdits = 2;
    constexpr std::size_t kMaxListed = 30;
    const std::string* nearest = nullptr;
    std::size_t best = kMaxEdits + 1;
    for (const std::string& name : known) {
        const std::size_t d = EditDistance(written, name);
        // Strictly less keeps the earliest of equally near names. The length test allows one edit
        // from 3 bytes and two from 6: a 5-byte name at distance 2 fails, as 6 > 5.
        if (d < best && 3 * d <= written.size()) {
            best = d;
            nearest = &name;
        }
    }
    if (nearest != nullptr)
        return DidYouMean(*nearest);
    if (known.empty() || known.size() > kMaxListed)
        return {};
    std::string list = "accepted: ";
    for (std::size_t i = 0; i < known.size(); ++i)
        list += (i == 0 ? "" : ", ") + known[i];
    return list;
}

std::string OptionNameHint(std::string_view written, const std::vector<std::string>& known) {
    const std::string* started = nullptr;
    std::size_t count = 0;
    // Unlike the edit distance, this comparison heeds case; a known name equal to `written` does
    // not count.
    for (const std::string& name : known)
        if (name.size() > written.size() && name.starts_with(written)) {
            started = &name;
            ++count;
        }
    // A start of one or two bytes, such as "--", is too little to pick an option by.
    if (count == 1 && written.size() > 2)
        return DidYouMean(*started);
    return NameHint(written, known);
}

std::string WithNameHint(std::string message, std::string_view written,
                         const std::vector<std::string>& known) {
    const std::string hint = NameHint(written, known);
    if (!hint.empty())
        message += "; " + hint;
    return message;
}

} // namespace lcdscreen
