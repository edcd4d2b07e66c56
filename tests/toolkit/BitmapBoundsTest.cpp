// SPDX-License-Identifier: MIT
// Direct pixel access outside a bitmap stops the program in every build, NDEBUG included.
#include "tk/Bitmap.h"

#include <gtest/gtest.h>

namespace {

TEST(BitmapBoundsDeathTest, AnIndexOutsideTheBitmapStopsTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const tk::TBitmap bmp(3, 2);
    EXPECT_EQ(bmp.At(2, 1), 0xFFFFFFFFu);
    EXPECT_DEATH((void)bmp.At(3, 0), "bitmap column 3 outside 0..2");
    EXPECT_DEATH((void)bmp.At(0, -1), "bitmap row -1 outside 0..1");
    EXPECT_DEATH((void)bmp.Row(2), "bitmap row 2 outside 0..1");
}

} // namespace
