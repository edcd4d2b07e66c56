// SPDX-License-Identifier: MIT
#pragma once

// Reads terminal text of the face back into dots: each cell's two dots with the colours a terminal would
// show, as a bitmap that the picture helpers compare.

#include "PixelPicture.h"
#include "term/Palette.h"
#include "tk/Bitmap.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace termtest {

struct DecodedLine {
    std::vector<tk::TColor> Top, Bottom; // two dots per cell in each
    bool Reset = false;                  // the line ends with ESC[0m
    std::string Error;
};

inline std::vector<int> Numbers(std::string_view params) {
    std::vector<int> out;
    std::istringstream in{std::string(params)};
    for (std::string part; std::getline(in, part, ';');)
        out.push_back(part.empty() ? 0 : std::stoi(part));
    return out;
}

// The quarters (1 top left, 2 top right, 4 bottom left, 8 bottom right) that a block character covers.
inline std::optional<int> QuadrantMask(std::string_view utf8) {
    static const std::vector<std::pair<std::string_view, int>> kBlocks = {
        {" ", 0},       {"\u2598", 1},  {"\u259D", 2},  {"\u2580", 3}, {"\u2596", 4},  {"\u258C", 5},
        {"\u259E", 6},  {"\u259B", 7},  {"\u2597", 8},  {"\u259A", 9}, {"\u2590", 10}, {"\u259C", 11},
        {"\u2584", 12}, {"\u2599", 13}, {"\u259F", 14}, {"\u2588", 15}};
    for (const auto& [text, mask] : kBlocks)
        if (utf8.substr(0, text.size()) == text)
            return mask;
    return std::nullopt;
}

// One line as DrawDots writes it: SGR colour sequences, blanks and quadrant block characters.
inline DecodedLine DecodeLine(std::string_view text) {
    DecodedLine line;
    constexpr tk::TColor kNone = -1; // decoded colours are plain RGB, never negative
    tk::TColor fg = kNone, bg = kNone;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text.substr(i, 2) == "\x1b[") {
            const std::size_t end = text.find('m', i);
            if (end == std::string_view::npos) {
                line.Error = "unterminated sequence";
                return line;
            }
            const std::vector<int> n = Numbers(text.substr(i + 2, end - i - 2));
            i = end + 1;
            if (n == std::vector<int>{0}) {
                fg = kNone;
                bg = kNone;
                line.Reset = i == text.size();
                continue;
            }
            std::optional<tk::TColor> colour;
            if (n.size() == 5 && n[1] == 2)
                colour = tk::RGB(static_cast<std::uint8_t>(n[2]), static_cast<std::uint8_t>(n[3]),
                                 static_cast<std::uint8_t>(n[4]));
            else if (n.size() == 3 && n[1] == 5)
                colour = term::PaletteColor(static_cast<std::uint8_t>(n[2]));
            if (!colour || (n[0] != 38 && n[0] != 48)) {
                line.Error = "unexpected sequence " + std::string(text.substr(i, end - i));
                return line;
            }
            (n[0] == 38 ? fg : bg) = *colour;
        } else if (const std::optional<int> mask = QuadrantMask(text.substr(i))) {
            if (bg == kNone || (*mask != 0 && fg == kNone)) {
                line.Error = "a cell without its colours at byte " + std::to_string(i);
                return line;
            }
            auto at = [&](int bit) {
                return (*mask & bit) != 0 ? fg : bg;
            };
            line.Top.push_back(at(1));
            line.Top.push_back(at(2));
            line.Bottom.push_back(at(4));
            line.Bottom.push_back(at(8));
            i += *mask == 0 ? 1 : 3;
        } else {
            line.Error = "unexpected byte " + std::to_string(static_cast<unsigned char>(text[i]));
            return line;
        }
    }
    return line;
}

// The decoded dots of all lines as a bitmap, one pixel per dot: two rows per text line.
inline std::unique_ptr<tk::TBitmap> DecodeFace(const std::vector<std::string>& lines) {
    std::vector<DecodedLine> decoded;
    int width = 0;
    for (const std::string& text : lines) {
        decoded.push_back(DecodeLine(text));
        EXPECT_EQ(decoded.back().Error, "") << "in line " << decoded.size();
        EXPECT_TRUE(decoded.back().Reset) << "line " << decoded.size() << " does not end with ESC[0m";
        width = std::max(width, static_cast<int>(decoded.back().Top.size()));
    }
    auto result = std::make_unique<tk::TBitmap>(width, 2 * static_cast<int>(decoded.size()));
    tk::TBitmap& bitmap = *result;
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < width; ++x) {
            const DecodedLine& line = decoded[static_cast<std::size_t>(y / 2)];
            const auto& dots = y % 2 == 0 ? line.Top : line.Bottom;
            bitmap.Canvas().SetPixel(
                x, y, x < static_cast<int>(dots.size()) ? dots[static_cast<std::size_t>(x)] : tk::clFuchsia);
        }
    return result;
}

// Splits a stream at LF; a last part without LF is kept.
inline std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            lines.emplace_back(text.substr(start));
            break;
        }
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

} // namespace termtest
