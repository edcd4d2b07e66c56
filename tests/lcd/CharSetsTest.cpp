// SPDX-License-Identifier: MIT
#include "lcd/CharSets.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace lcd {
namespace {

using Picture = std::vector<std::string>;

// The glyph as seen through the lookup, one string per row: 'X' lit, '.' unlit.
Picture Draw(const CharSet& set, int code) {
    // Every dot goes through GlyphDot and not through the table, so a test that compares pictures
    // checks the lookup as well. The code is narrowed to eight bits, so callers stay within 0 to
    // 255; 256 would draw code 0.
    Picture rows;
    for (int g = 0; g < set.Height; ++g) {
        std::string row;
        for (int k = 0; k < set.Width; ++k)
            row += GlyphDot(set, static_cast<std::uint8_t>(code), g, k) ? 'X' : '.';
        rows.push_back(row);
    }
    return rows;
}

// Counts through Draw, so a code without a glyph gives 0.
int LitDots(const CharSet& set, int code) {
    int lit = 0;
    for (const std::string& row : Draw(set, code))
        lit += static_cast<int>(std::count(row.begin(), row.end(), 'X'));
    return lit;
}

// What a set must look like, written down apart from the set itself. The first code is 33 in all
// of them and is therefore not a field.
struct SetShape {
    TDotMatrix Matrix;
    const CharSet* Set;
    int Width;
    int Height;
    int LastCode;
};

// Codes 33 to 254 are 222 glyphs and 33 to 126 are 94, so the tables hold 222 * 35 = 7770, 94 * 63
// = 5922 and 94 * 108 = 10152 bytes.
const SetShape kShapes[] = {
    {TDotMatrix::mat5x7, &CharSet5x7, 5, 7, 254},
    {TDotMatrix::mat7x9, &CharSet7x9, 7, 9, 126},
    {TDotMatrix::mat9x12, &CharSet9x12, 9, 12, 126},
};

TEST(CharSets, EachMatrixSelectsItsSetOfWholeGlyphsOfZeroAndOneBytes) {
    for (const SetShape& s : kShapes) {
        SCOPED_TRACE(s.Width);
        const CharSet& set = CharSetFor(s.Matrix);
        // Compares addresses: the selection must return the shared set and not a copy of it.
        EXPECT_EQ(&set, s.Set);
        EXPECT_EQ(set.Width, s.Width);
        EXPECT_EQ(set.Height, s.Height);
        EXPECT_EQ(set.FirstCode, 33);
        EXPECT_EQ(set.LastCode, s.LastCode);
        // Subtracting 32 counts the glyphs with both ends included. A table that is short or has a
        // partial glyph stops the test here, before its bytes are looked at.
        ASSERT_EQ(set.Size, static_cast<std::size_t>((s.LastCode - 32) * s.Width * s.Height));
        // The lookup test below takes a dot as lit when its byte equals 1, which covers all lit
        // dots only while no other nonzero value occurs.
        EXPECT_TRUE(std::all_of(set.Data, set.Data + set.Size, [](std::uint8_t b) { return b <= 1; }));
    }
    EXPECT_EQ(CharSet5x7.Size, 222u * 35u);
}

// Space is code 32 and lies outside every set, so a glyph inside one has no reason to be blank; a
// blank one points to a gap in the table.
TEST(CharSets, EveryGlyphLightsSomeDots) {
    for (const SetShape& s : kShapes)
        for (int code = 33; code <= s.LastCode; ++code)
            EXPECT_GT(LitDots(*s.Set, code), 0) << s.Width << "x" << s.Height << " code " << code;
}

// Fixes the layout: glyphs follow each other by code, and each is stored row by row from the top.
// If both ends of the table agree with the lookup, the first code and the glyph size are applied
// correctly.
TEST(CharSets, LookupOfFirstAndLastCodeReadsFirstAndLastGlyphOfTable) {
    for (const SetShape& s : kShapes) {
        const CharSet& set = *s.Set;
        const std::size_t glyph = static_cast<std::size_t>(set.Width * set.Height);
        for (int g = 0; g < set.Height; ++g)
            for (int k = 0; k < set.Width; ++k) {
                // Offset of the dot within its glyph. For the last glyph it is added to Size -
                // glyph, which is 7770 - 35 = 7735 in the 5x7 set.
                const auto at = static_cast<std::size_t>(g * set.Width + k);
                EXPECT_EQ(GlyphDot(set, 33, g, k), set.Data[at] == 1);
                EXPECT_EQ(GlyphDot(set, static_cast<std::uint8_t>(set.LastCode), g, k),
                          set.Data[set.Size - glyph + at] == 1);
            }
    }
}

// Runs through all values a byte can have. Code 127 shows the difference between the sets: it has
// a glyph in 5x7 and none in the other two.
TEST(CharSets, CodesOutsideTheSetHaveNoGlyphAndNoDots) {
    for (const SetShape& s : kShapes)
        for (int code = 0; code <= 255; ++code) {
            const bool inSet = code >= 33 && code <= s.LastCode;
            const auto c = static_cast<std::uint8_t>(code);
            EXPECT_EQ(HasGlyph(*s.Set, c), inSet) << s.Width << " code " << code;
            if (!inSet) {
                // A code without a glyph must read as unlit dots, so callers may draw it without
                // asking HasGlyph first.
                EXPECT_EQ(LitDots(*s.Set, code), 0) << s.Width << " code " << code;
            }
        }
}

TEST(CharSets, RowsAndColumnsOutsideTheGlyphAreUnlit) {
    // Code 219 of the 5x7 set is fully lit, so a lookup that wrapped into a neighbouring row or glyph
    // would show here; the other sets are swept over every glyph.
    for (const SetShape& s : kShapes) {
        const CharSet& set = *s.Set;
        for (int code = 33; code <= set.LastCode; ++code) {
            const auto c = static_cast<std::uint8_t>(code);
            // Runs from one before the first column to one past the last, so the corners outside
            // the glyph are covered too.
            for (int k = -1; k <= set.Width; ++k) {
                EXPECT_FALSE(GlyphDot(set, c, -1, k));
                EXPECT_FALSE(GlyphDot(set, c, set.Height, k));
            }
            // Without a check on the column, row 0 and column 5 of a 5x7 glyph would give offset
            // 5, the first dot of row 1. Column -1 of row 0 would give the last dot of the glyph
            // before, or for code 33 a place in front of the table.
            for (int g = -1; g <= set.Height; ++g) {
                EXPECT_FALSE(GlyphDot(set, c, g, -1));
                EXPECT_FALSE(GlyphDot(set, c, g, set.Width));
            }
        }
    }
}

// One glyph written out by hand, with as many strings as the set has rows and as many characters
// as it has columns.
struct GlyphCase {
    const CharSet* Set;
    int Code;
    Picture Rows;
};

// The other tests would pass with glyphs swapped or mirrored; these pictures tie codes to shapes.
// They are samples from each set, not the whole of it.
TEST(CharSets, GlyphsMatchTheirPictures) {
    const GlyphCase cases[] = {
        // 5x7: the digit 0 and its slanted stroke, a capital, a raised descender, the house sign, an
        // accented letter, shading, box drawing, Greek and the last code.
        {&CharSet5x7, 48, {".XXX.", "X...X", "X..XX", "X.X.X", "XX..X", "X...X", ".XXX."}},
        {&CharSet5x7, 70, {"XXXXX", "X....", "X....", "XXXX.", "X....", "X....", "X...."}},
        {&CharSet5x7, 103, {".....", ".XXXX", "X...X", "X...X", ".XXXX", "....X", ".XXX."}},
        {&CharSet5x7, 127, {"..X..", ".X.X.", "X...X", "X...X", "XXXXX", ".....", "....."}},
        {&CharSet5x7, 130, {"...X.", "..X..", ".XXX.", "X...X", "XXXXX", "X....", ".XXX."}},
        {&CharSet5x7, 177, {"X.X.X", ".X.X.", "X.X.X", ".X.X.", "X.X.X", ".X.X.", "X.X.X"}},
        {&CharSet5x7, 201, {".....", ".....", ".XXXX", ".X...", ".X.XX", ".X.X.", ".X.X."}},
        {&CharSet5x7, 219, {"XXXXX", "XXXXX", "XXXXX", "XXXXX", "XXXXX", "XXXXX", "XXXXX"}},
        {&CharSet5x7, 228, {"XXXXX", ".X...", "..X..", "...X.", "..X..", ".X...", "XXXXX"}},
        {&CharSet5x7, 254, {".....", ".XXX.", ".XXX.", ".XXX.", ".....", ".....", "....."}},
        // 7x9
        {&CharSet7x9,
         48,
         {"..XXX..", ".X...X.", "X....XX", "X...X.X", "X..X..X", "X.X...X", "XX....X", ".X...X.", "..XXX.."}},
        {&CharSet7x9,
         49,
         {"...X...", "..XX...", "...X...", "...X...", "...X...", "...X...", "...X...", "...X...", "..XXX.."}},
        {&CharSet7x9,
         58,
         {".......", ".......", "..XX...", "..XX...", ".......", "..XX...", "..XX...", ".......", "......."}},
        {&CharSet7x9,
         65,
         {"...X...", "..X.X..", ".X...X.", "X.....X", "X.....X", "XXXXXXX", "X.....X", "X.....X", "X.....X"}},
        {&CharSet7x9,
         103,
         {".......", ".......", ".XXXXXX", "X.....X", "X.....X", ".XXXXXX", "......X", "......X", ".XXXXX."}},
        // 9x12
        {&CharSet9x12,
         48,
         {"..XXXXX..", ".X.....X.", "X......XX", "X.....X.X", "X....X..X", "X...X...X", "X..X....X",
          "X.X.....X", "XX......X", ".X.....X.", "..XXXXX..", "........."}},
        {&CharSet9x12,
         49,
         {"....X....", "...XX....", "....X....", "....X....", "....X....", "....X....", "....X....",
          "....X....", "....X....", "....X....", "...XXX...", "........."}},
        {&CharSet9x12,
         58,
         {".........", ".........", ".........", "...XX....", "...XX....", ".........", ".........",
          "...XX....", "...XX....", ".........", ".........", "........."}},
        {&CharSet9x12,
         65,
         {"..XXXX...", "...X.X...", "...X.X...", "..X...X..", "..X...X..", ".X.....X.", ".XXXXXXX.",
          ".X.....X.", ".X.....X.", ".X.....X.", "XXX...XXX", "........."}},
        {&CharSet9x12,
         103,
         {".........", ".........", ".........", "..XXXX.X.", ".X....XX.", "X......X.", "X......X.",
          "X.....XX.", ".XXXXX.X.", ".......X.", ".......X.", ".XXXXXX.."}},
    };
    for (const GlyphCase& c : cases)
        EXPECT_EQ(Draw(*c.Set, c.Code), c.Rows) << c.Set->Width << "x" << c.Set->Height << " code " << c.Code;
    // Counts the dots independently of the pictures: the digit's rows light 3 + 2 + 3 + 3 + 3 + 2
    // + 3 = 19, and the full block all 5 * 7 = 35.
    EXPECT_EQ(LitDots(CharSet5x7, 48), 19);
    EXPECT_EQ(LitDots(CharSet5x7, 219), 35);
}

// Looks at the last of the twelve rows only, the one kept for descenders.
bool LightsBottomRow(int code) {
    const Picture rows = Draw(CharSet9x12, code);
    return rows.back().find('X') != std::string::npos;
}

TEST(CharSets, NineByTwelveKeepsCapitalsAndDigitsAboveTheDescenderRow) {
    // J and Q are left out, so nothing is claimed about them either way.
    for (char c = 'A'; c <= 'Z'; ++c)
        if (c != 'J' && c != 'Q') {
            EXPECT_FALSE(LightsBottomRow(c)) << c;
        }
    for (char c = '0'; c <= '9'; ++c)
        EXPECT_FALSE(LightsBottomRow(c)) << c;
    // The counterpart: letters with a descender must reach the last row, so a set whose bottom row
    // were blank throughout would fail here.
    for (char c : std::string("gjpqy"))
        EXPECT_TRUE(LightsBottomRow(c)) << c;
}

} // namespace
} // namespace lcd
