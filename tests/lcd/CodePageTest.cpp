// SPDX-License-Identifier: MIT
#include "lcd/CodePage.h"

#include <gtest/gtest.h>

namespace {

// Checks the Windows-1252 table in both directions. Codes 0 to 255 either have no character, as
// exactly five do, or map to one that maps back to the same code.
TEST(CodePageTest, EveryCodeWithACharacterReadsBackAsItself) {
    int free = 0;
    for (int code = 0; code < 256; ++code) {
        const auto character = lcd::Windows1252Character(static_cast<std::uint8_t>(code));
        if (!character) {
            ++free;
            EXPECT_TRUE(code == 0x81 || code == 0x8D || code == 0x8F || code == 0x90 || code == 0x9D) << code;
            continue;
        }
        EXPECT_EQ(lcd::Windows1252Code(*character), code) << code;
    }
    EXPECT_EQ(free, 5);
}

// U+0080 has no code although 0x80 is in use, because that code belongs to the euro sign.
TEST(CodePageTest, CharactersOutsideThePageHaveNoCode) {
    EXPECT_EQ(lcd::Windows1252Code(U'\u20AC'), 0x80);
    EXPECT_EQ(lcd::Windows1252Code(U'\u0178'), 0x9F);
    EXPECT_EQ(lcd::Windows1252Code(U'é'), 0xE9);
    for (const char32_t c : {U'\u0080', U'\u0081', U'\u009D', U'\u0100', U'\u2603', U'\U0001F600'})
        EXPECT_FALSE(lcd::Windows1252Code(c)) << static_cast<unsigned>(c);
}

} // namespace
