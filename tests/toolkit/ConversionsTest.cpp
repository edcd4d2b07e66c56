// SPDX-License-Identifier: MIT
#include "tk/Conversions.h"

#include "CaseNames.h"
#include "tk/Exception.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

// Pins how tk turns text into 32-bit integers, scales integers with rounding and writes them as
// hexadecimal. The parser's table drives its throwing, defaulting and optional forms together, so
// the three cannot drift apart over what counts as an integer. Separate tests fix the wording of
// the error, including text with a NUL byte in it. The remaining tests cover the limits of the
// arithmetic and the padding.
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

struct StrToIntCase {
    std::string text;
    std::optional<std::int32_t> expected; // nullopt: not an integer
};

class StrToIntTable : public testing::TestWithParam<StrToIntCase> {};

TEST_P(StrToIntTable, ParsesOrRefuses) {
    const auto& c = GetParam();
    EXPECT_EQ(tk::TryStrToInt(c.text), c.expected);
    // No case expects 4242, so getting it back can only mean that the text was refused.
    EXPECT_EQ(tk::StrToIntDef(c.text, 4242), c.expected.value_or(4242));
    if (c.expected) {
        EXPECT_EQ(tk::StrToInt(c.text), *c.expected);
    } else {
        EXPECT_THROW(tk::StrToInt(c.text), tk::EConvertError);
    }
}

// Hexadecimal digits are read as a 32-bit pattern and the sign is applied afterwards: $FFFFFFFF is
// -1, so -$FFFFFFFF is 1, and negating $80000000 wraps back to kMin. Leading zeros do not count
// towards the width, which is why $000000000001 passes while $100000000 is refused. Decimal text
// has no such wrapping, and 2147483648 is refused. The last entry gives its length because the NUL
// would otherwise end the string.
const StrToIntCase kStrToIntCases[] = {
    // decimal, signs, leading blanks and zeros
    {"0", 0},
    {"7", 7},
    {"-0", 0},
    {"+5", 5},
    {"-5", -5},
    {"007", 7},
    {"000000000000000000001", 1},
    {"   42", 42},
    {"  -42", -42},
    {"2147483647", kMax},
    {"-2147483648", kMin},
    {"2147483648", std::nullopt},
    {"-2147483649", std::nullopt},
    {"99999999999999999999", std::nullopt},
    // hexadecimal marks, case, sign before the mark, 32-bit pattern
    {"$10", 16},
    {"0x10", 16},
    {"0X10", 16},
    {"x10", 16},
    {"X1f", 31},
    {"$aBcD", 0xABCD},
    {"-$10", -16},
    {"+0x10", 16},
    {" -x10", -16},
    {"$FFFFFFFF", -1},
    {"$80000000", kMin},
    {"$7FFFFFFF", kMax},
    {"-$80000000", kMin},
    {"-$FFFFFFFF", 1},
    {"$000000000001", 1},
    {"$100000000", std::nullopt},
    // everything else fails
    {"", std::nullopt},
    {" ", std::nullopt},
    {"-", std::nullopt},
    {"+", std::nullopt},
    {"$", std::nullopt},
    {"0x", std::nullopt},
    {"x", std::nullopt},
    {"-$", std::nullopt},
    {"$-1", std::nullopt},
    {"0x-1", std::nullopt},
    {"$ 1", std::nullopt},
    {"- 1", std::nullopt},
    {"+-1", std::nullopt},
    {"--1", std::nullopt},
    {"1 ", std::nullopt},
    {"1;x", std::nullopt},
    {"\t1", std::nullopt},
    {"1.0", std::nullopt},
    {"1e3", std::nullopt},
    {"$G", std::nullopt},
    {"00x10", std::nullopt},
    {"0$10", std::nullopt},
    {"true", std::nullopt},
    {std::string("1\0", 2), std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Conversions, StrToIntTable, testing::ValuesIn(kStrToIntCases),
                         [](const ::testing::TestParamInfo<StrToIntCase>& info) {
                             // Test names may hold only letters, digits and underscores, so a text
                             // such as "-$10" cannot serve as its own name.
                             return testsupport::SpelledName(info.param.text);
                         });

TEST(StrToInt, ErrorMessageQuotesTheTextAsGiven) {
    try {
        tk::StrToInt(" 12x");
        // Reached only when the call above did not throw; without it a parser that accepted the
        // text would pass the test.
        FAIL() << "no error raised";
    } catch (const tk::EConvertError& e) {
        EXPECT_STREQ(e.what(), "' 12x' is not a valid integer value");
    }
}

TEST(StrToInt, ErrorMessageKeepsANulByteOfTheText) {
    // Joined from pieces, since a single literal would be cut at the NUL when converted to a
    // string.
    const std::string expected = std::string("'1") + '\0' + "' is not a valid integer value";
    try {
        tk::StrToInt(std::string_view("1\0", 2));
        FAIL() << "no error raised";
    } catch (const tk::EConvertError& e) {
        const tk::EConvertError copy = e; // as an error box or a trace holds it
        // The whole text has to survive a copy. Message is compared here because what returns a C
        // string, which a reader would take to end at the NUL.
        EXPECT_EQ(copy.Message(), expected);
        EXPECT_EQ(tk::ExceptionMessage(copy), expected);
    }
    // An exception from outside the toolkit gives its what text.
    EXPECT_EQ(tk::ExceptionMessage(std::runtime_error("other")), "other");
}

struct MulDivCase {
    std::int32_t number, numerator, denominator, expected;
};

// The result -1 stands for overflow and for a zero divisor, but it is also an honest quotient, as
// in -1 * 1 / 2. A caller cannot tell these apart from the result alone. The divisor is checked
// before the zero product, so 0 * 0 / 0 is -1 and not 0.
TEST(MulDiv, RoundsHalvesAwayFromZeroAndFlagsOverflow) {
    const MulDivCase cases[] = {
        {170, 2, 128, 3},              // 2.656 -> 3
        {-127, 2, 128, -2},            // -1.98 -> -2
        {1, 1, 2, 1},                  // 0.5 -> 1
        {-1, 1, 2, -1},                // -0.5 -> -1
        {1, -1, 2, -1},                // sign from the numerator
        {1, 1, -2, -1},                // sign from the denominator
        {-1, -1, 2, 1},                // two negatives
        {1, 1, 3, 0},                  // 0.33 -> 0
        {2, 1, 3, 1},                  // 0.67 -> 1
        {5, 3, 2, 8},                  // 7.5 -> 8
        {-5, 3, 2, -8},                // -7.5 -> -8
        {kMax, kMax, kMax, kMax},      // product needs 62 bits
        {kMin, kMin, kMin, kMin},      // exact, full range
        {kMin, 1, -1, -1},             // 2^31 does not fit
        {kMax, 2, 1, -1},              // beyond int32
        {5, 5, 0, -1},                 // zero divisor
        {0, 0, 0, -1},                 //
        {0, 12345, -7, 0},             //
        {kMax, kMax, kMin, -kMax + 1}, // -(2^31 - 2 + 2^-31) -> -2147483646
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tk::MulDiv(c.number, c.numerator, c.denominator), c.expected)
            << c.number << " * " << c.numerator << " / " << c.denominator;
    }
}

TEST(IntToHex, UpperCasePaddedToAtLeastTheWidth) {
    EXPECT_EQ(tk::IntToHex(11, 2), "0B");
    EXPECT_EQ(tk::IntToHex(0, 2), "00");
    EXPECT_EQ(tk::IntToHex(0, 0), "0");
    // The width is a minimum and never cuts digits off.
    EXPECT_EQ(tk::IntToHex(0xABC, 2), "ABC");
    EXPECT_EQ(tk::IntToHex(0xFFFFFFFFu, 8), "FFFFFFFF");
    EXPECT_EQ(tk::IntToHex(0x1F, 6), "00001F");
    // A negative width acts like zero: no padding and no error.
    EXPECT_EQ(tk::IntToHex(255, -3), "FF");
}

} // namespace
