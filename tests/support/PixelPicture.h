// SPDX-License-Identifier: MIT
#pragma once

// Pixel-exact expectations as text pictures: one character per pixel, one string per row, each character
// standing for a colour through a legend. A mismatch names the first wrong pixel; with KELVOR_WRITE_ACTUAL
// set to a directory, the actual bitmap is also written there as a PPM file named after the test.

#include "tk/Bitmap.h"
#include "tk/Color.h"
#include "tk/Geometry.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kelvor::test {

using Picture = std::vector<std::string>;

// Characters of a picture and the colours they stand for; pixels of no listed colour show as '?'.
class Legend {
public:
    Legend(std::initializer_list<std::pair<char, tk::TColor>> entries) {
        for (const auto& [ch, color] : entries)
            entries_.emplace_back(ch, tk::ColorToPixel(color));
    }
    char CharFor(tk::Pixel p) const {
        for (const auto& [ch, pixel] : entries_)
            if (pixel == p)
                return ch;
        return '?';
    }

private:
    std::vector<std::pair<char, tk::Pixel>> entries_;
};

// Splits a raw-string picture into rows; blanks and empty lines are layout only and are dropped.
inline Picture ParsePicture(std::string_view text) {
    Picture rows;
    std::string row;
    auto flush = [&] {
        if (!row.empty())
            rows.push_back(row);
        row.clear();
    };
    for (const char c : text) {
        if (c == '\n')
            flush();
        else if (c != ' ' && c != '\t')
            row += c;
    }
    flush();
    return rows;
}

// The pixels of `area` (all of the bitmap by default) through the legend.
inline Picture PixelPicture(const tk::TBitmap& bitmap, const Legend& legend, tk::TRect area = {}) {
    if (area.IsEmpty())
        area = {0, 0, bitmap.Width(), bitmap.Height()};
    Picture rows;
    for (int y = area.Top; y < area.Bottom; ++y) {
        std::string row;
        for (int x = area.Left; x < area.Right; ++x)
            row += legend.CharFor(bitmap.At(x, y));
        rows.push_back(row);
    }
    return rows;
}

inline std::string JoinPicture(const Picture& rows) {
    std::string out;
    for (const std::string& row : rows)
        out += "  " + row + "\n";
    return out;
}

// A binary PPM (P6) of the bitmap.
inline bool WritePpm(const tk::TBitmap& bitmap, const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << bitmap.Width() << ' ' << bitmap.Height() << "\n255\n";
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x) {
            const tk::Pixel p = bitmap.At(x, y);
            const char rgb[3] = {static_cast<char>((p >> 16) & 0xFF), static_cast<char>((p >> 8) & 0xFF),
                                 static_cast<char>(p & 0xFF)};
            out.write(rgb, 3);
        }
    return static_cast<bool>(out);
}

// With KELVOR_WRITE_ACTUAL=dir, writes the bitmap as dir/<suite>.<test>[.tag].ppm and says where.
inline std::string WriteActualIfAsked(const tk::TBitmap& bitmap, std::string_view tag = {}) {
    const char* dir = std::getenv("KELVOR_WRITE_ACTUAL");
    if (dir == nullptr || *dir == '\0')
        return {};
    std::string name = "actual";
    if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info())
        name = std::string(info->test_suite_name()) + "." + info->name();
    if (!tag.empty())
        name += "." + std::string(tag);
    for (char& c : name)
        if (c == '/' || c == ' ')
            c = '_';
    const std::string path = std::string(dir) + "/" + name + ".ppm";
    return WritePpm(bitmap, path) ? "\nactual picture written to " + path : "\ncould not write " + path;
}

// Compares two pictures row by row. `where(x, y)` describes a position for the message; `shown` is the
// actual picture as the message prints it (the actual one itself by default).
template <class Where>
::testing::AssertionResult ComparePictures(const Picture& expected, const Picture& actual, Where where,
                                           const tk::TBitmap& bitmap, const Picture* shown = nullptr) {
    std::ostringstream why;
    if (expected.size() != actual.size()) {
        why << "expected " << expected.size() << " rows, got " << actual.size();
    } else {
        for (std::size_t y = 0; y < expected.size() && why.str().empty(); ++y) {
            const std::string& e = expected[y];
            const std::string& a = actual[y];
            for (std::size_t x = 0; x < std::max(e.size(), a.size()); ++x) {
                const char ec = x < e.size() ? e[x] : ' ';
                const char ac = x < a.size() ? a[x] : ' ';
                if (ec != ac) {
                    why << "first wrong " << where(static_cast<int>(x), static_cast<int>(y)) << ": expected '"
                        << ec << "', got '" << ac << "'";
                    break;
                }
            }
        }
    }
    if (why.str().empty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << why.str() << "\nexpected:\n"
           << JoinPicture(expected) << "actual:\n"
           << JoinPicture(shown ? *shown : actual) << WriteActualIfAsked(bitmap);
}

// Every pixel of `area` against the picture, for example
//   EXPECT_TRUE(PixelsMatch(bmp, R"(
//       ..##
//       .#.#)", {{'.', clWhite}, {'#', clBlack}}));
inline ::testing::AssertionResult PixelsMatch(const tk::TBitmap& bitmap, std::string_view expected,
                                              const Legend& legend, tk::TRect area = {}) {
    if (area.IsEmpty())
        area = {0, 0, bitmap.Width(), bitmap.Height()};
    auto where = [&](int x, int y) {
        return "pixel (" + std::to_string(area.Left + x) + ", " + std::to_string(area.Top + y) + ")";
    };
    return ComparePictures(ParsePicture(expected), PixelPicture(bitmap, legend, area), where, bitmap);
}

} // namespace kelvor::test
