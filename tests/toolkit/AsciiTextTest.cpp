// SPDX-License-Identifier: MIT
#include "tk/AsciiText.h"

#include <gtest/gtest.h>

namespace {

TEST(AsciiText, FoldsOnlyAsciiLetters) {
    // 0xC4 and 0xE4 are one letter in two cases in Latin-1, but text bytes above 127 are never folded.
    EXPECT_EQ(tk::LowerAscii(std::string_view("AZaz@[`{\xC4\xE4\x01")), "azaz@[`{\xC4\xE4\x01");
    EXPECT_TRUE(tk::EqualsNoCase("clBtnFace", "CLBTNFACE"));
    EXPECT_FALSE(tk::EqualsNoCase("\xC4", "\xE4"));
    EXPECT_FALSE(tk::EqualsNoCase("@", "`")); // one bit apart, as A and a are
    EXPECT_FALSE(tk::EqualsNoCase("ab", "abc"));
    EXPECT_TRUE(tk::EndsWithNoCase("Lines.STRINGS", ".Strings"));
    EXPECT_TRUE(tk::EndsWithNoCase(".png", ".PNG"));
    EXPECT_FALSE(tk::EndsWithNoCase("png", ".png"));
}

TEST(AsciiText, TrimsOnlyWhatItIsAskedTo) {
    EXPECT_EQ(tk::TrimSpacesAndTabs(" \t a b \t "), "a b");
    EXPECT_EQ(tk::TrimSpacesAndTabs("\r a \n"), "\r a \n");
    EXPECT_EQ(tk::TrimSpacesAndTabs(" \t "), "");
    EXPECT_EQ(tk::TrimIf("xxaxbxx", [](char c) { return c == 'x'; }), "axb");
}

} // namespace
