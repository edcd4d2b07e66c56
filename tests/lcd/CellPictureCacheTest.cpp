// SPDX-License-Identifier: MIT
#include "CellPictureCache.h"

#include "LCDScreenTestAccess.h"
#include "lcd/LCDScreen.h"
#include "tk/Messages.h"
#include "tk/Timer.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

using lcd::TCellPictureCache;

// Tests the store of finished glyph pictures, first alone and then inside a display. A picture is
// found by its character code and its normal or inverse form, and the budget counts the pixels of
// the pictures the cache owns. The display must stay within that budget and still draw each glyph
// alike, kept or not.
TEST(CellPictureCacheTest, KeepsPicturesUpToItsBudgetAndReferencesBaseCellsFreely) {
    TCellPictureCache cache(100);
    const tk::TBitmap base(10, 10);
    EXPECT_EQ(cache.Find('A', false), nullptr);
    EXPECT_TRUE(cache.HasRoomFor(60));
    // The cache takes the bitmap over and counts 6 * 10 = 60 pixels. The returned pointer is the
    // one Find gives, and must not be used after Clear.
    const tk::TBitmap* a = cache.Keep('A', false, std::make_unique<tk::TBitmap>(6, 10));
    EXPECT_EQ(cache.Find('A', false), a);
    EXPECT_EQ(cache.Find('A', true), nullptr) << "normal and inverse are apart";
    EXPECT_EQ(cache.Pixels(), 60u);
    // 60 + 40 fills the budget of 100 exactly and still fits; 41 does not.
    EXPECT_TRUE(cache.HasRoomFor(40));
    EXPECT_FALSE(cache.HasRoomFor(41));
    EXPECT_FALSE(TCellPictureCache(100).HasRoomFor(101));
    EXPECT_EQ(cache.Refer(' ', true, base), &base);
    EXPECT_EQ(cache.Pixels(), 60u) << "a base cell is not the cache's";
    // Forgets kept and referenced pictures alike and gives all the room back, so 100 pixels fit
    // again.
    cache.Clear();
    EXPECT_EQ(cache.Find('A', false), nullptr);
    EXPECT_EQ(cache.Find(' ', true), nullptr);
    EXPECT_TRUE(cache.HasRoomFor(100));
}

// Large cells and many glyphs: the display keeps no more finished pictures than the budget holds, and the
// glyphs past it look the same, drawn dot by dot.
TEST(CellPictureCacheTest, TheDisplayKeepsWithinTheBudget) {
    tk::VirtualTimerService clock;
    tk::ScopedTimerService timers{clock};
    tk::RecordingMessageService boxes;
    tk::ScopedMessageService messages{boxes};
    // Makes cells of 9 * 16 + 8 * 60 = 624 by 12 * 16 + 11 * 60 = 852 pixels, 531648 each, so that
    // few fit the budget.
    const auto large = [](lcd::TLCDScreen& s, const std::string& line) {
        s.SetDotMatrix(lcd::TDotMatrix::mat9x12);
        s.SetPixelSize(lcd::TPixelSize::pix16x16);
        s.SetPixelSpacing(60);
        s.SetNoOfChars(static_cast<std::uint8_t>(line.size()));
        s.Lines().Add(line);
    };
    lcd::TLCDScreen many;
    large(many, "ABCDEFGHIJKL");
    const std::size_t cell = static_cast<std::size_t>(many.CellWidth()) * many.CellHeight();
    // If all twelve pictures fitted, the limit below would hold without being tested.
    ASSERT_GT(cell * 12, TCellPictureCache::kDefaultBudget) << "the line holds more glyphs than the budget";
    EXPECT_GT(lcd::TLCDScreenTestAccess::CachedPixels(many), 0u);
    EXPECT_LE(lcd::TLCDScreenTestAccess::CachedPixels(many), TCellPictureCache::kDefaultBudget);

    lcd::TLCDScreen one;
    large(one, "L");
    ASSERT_EQ(lcd::TLCDScreenTestAccess::CachedPixels(one), cell) << "a lone glyph is kept";
    const int x0 = one.BorderSpace() + 1;
    // L is the twelfth glyph of the line, so its cell starts eleven steps of cell width and
    // character spacing to the right. Both displays share the same border offset, and x0 serves
    // for the vertical start too.
    const int xMany = x0 + 11 * (many.CellWidth() + many.CharSpacing());
    for (int y = 0; y < one.CellHeight(); ++y)
        for (int x = 0; x < one.CellWidth(); ++x)
            ASSERT_EQ(many.Surface().At(xMany + x, x0 + y), one.Surface().At(x0 + x, x0 + y))
                << x << "," << y;
    EXPECT_TRUE(boxes.Boxes.empty());
}

} // namespace
