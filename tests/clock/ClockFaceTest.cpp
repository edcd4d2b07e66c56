// SPDX-License-Identifier: MIT
#include "CaseNames.h"
#include "ClockFixture.h"

#include <clocale>
#include <cstdint>
#include <limits>

namespace kelvor::test {
namespace {

// Checks the text functions behind the clock face against literal strings: bits of one number, the
// whole clock line, the numeric time and the settings path. Times are built by TimeOfDay and
// passed in, so these tests need no window, timer or system clock. The numeric time also depends
// on the process-wide LC_TIME, so those tests that read the regional form set it through a scope
// object first.
struct BinaryDigitsCase {
    std::int32_t Value;
    std::int32_t Digits;
    std::string Expected;
};

class FormatBinaryDigitsTest : public ::testing::TestWithParam<BinaryDigitsCase> {};

// A value of 13 in 5 digits is 8 + 4 + 1, so the expected text is 01101, padded with a zero on the
// left.
TEST_P(FormatBinaryDigitsTest, WritesTheLowestBitsMostSignificantFirst) {
    const BinaryDigitsCase& c = GetParam();
    EXPECT_EQ(FormatBinaryDigits(c.Value, c.Digits), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FormatBinaryDigitsTest,
    ::testing::Values(
        BinaryDigitsCase{13, 5, "01101"}, BinaryDigitsCase{5, 6, "000101"}, BinaryDigitsCase{0, 6, "000000"},
        BinaryDigitsCase{59, 6, "111011"},
        // Higher bits are dropped.
        BinaryDigitsCase{0x7F, 3, "111"}, BinaryDigitsCase{64, 6, "000000"}, BinaryDigitsCase{13, 0, ""},
        BinaryDigitsCase{13, -4, ""}, BinaryDigitsCase{std::numeric_limits<std::int32_t>::min(), -1, ""},
        // Negative values by their two's-complement pattern.
        BinaryDigitsCase{-1, 4, "1111"}, BinaryDigitsCase{-2, 3, "110"},
        BinaryDigitsCase{-1, 32, std::string(32, '1')},
        BinaryDigitsCase{std::numeric_limits<std::int32_t>::min(), 32, "1" + std::string(31, '0')},
        // Beyond 32 digits the sign bit repeats.
        BinaryDigitsCase{5, 34, std::string(31, '0') + "101"}, BinaryDigitsCase{-1, 34, std::string(34, '1')},
        BinaryDigitsCase{std::numeric_limits<std::int32_t>::min(), 33, "11" + std::string(31, '0')}),
    [](const ::testing::TestParamInfo<BinaryDigitsCase>& info) {
        // GoogleTest needs a distinct name for each case, and value plus digit count make it here.
        // A new row must bring a pair that is not yet in the table.
        return testsupport::CaseName(info.param.Value, "in", info.param.Digits, "digits");
    });

// The hexadecimal strings hold only the eight characters of the time; the test adds the leading
// blanks itself. Hour 0 is 12 in the 12-hour forms, so midnight expects 01100 and 0C.
struct ClockLineCase {
    int Hour, Minute, Second;
    std::string Binary24, Binary12, Hex24, Hex12;
};

class ClockLineTest : public ::testing::TestWithParam<ClockLineCase> {};

TEST_P(ClockLineTest, AllFourForms) {
    const ClockLineCase& c = GetParam();
    const std::tm t = TimeOfDay(c.Hour, c.Minute, c.Second);
    EXPECT_EQ(ComposeClockLine(t, true, true), c.Binary24);
    EXPECT_EQ(ComposeClockLine(t, false, true), c.Binary12);
    // Five blanks and eight characters make 13, which places the hexadecimal time behind the first
    // five cells.
    EXPECT_EQ(ComposeClockLine(t, true, false), "     " + c.Hex24);
    EXPECT_EQ(ComposeClockLine(t, false, false), "     " + c.Hex12);
}

INSTANTIATE_TEST_SUITE_P(
    Times, ClockLineTest,
    ::testing::Values(
        ClockLineCase{13, 5, 9, "01101:000101:001001", "00001:000101:001001", "0D:05:09", "01:05:09"},
        ClockLineCase{0, 0, 0, "00000:000000:000000", "01100:000000:000000", "00:00:00", "0C:00:00"},
        ClockLineCase{12, 0, 0, "01100:000000:000000", "01100:000000:000000", "0C:00:00", "0C:00:00"},
        ClockLineCase{0, 59, 59, "00000:111011:111011", "01100:111011:111011", "00:3B:3B", "0C:3B:3B"},
        ClockLineCase{12, 59, 59, "01100:111011:111011", "01100:111011:111011", "0C:3B:3B", "0C:3B:3B"},
        ClockLineCase{13, 0, 0, "01101:000000:000000", "00001:000000:000000", "0D:00:00", "01:00:00"},
        ClockLineCase{23, 59, 59, "10111:111011:111011", "01011:111011:111011", "17:3B:3B", "0B:3B:3B"}),
    [](const ::testing::TestParamInfo<ClockLineCase>& info) {
        // The time becomes one decimal number: 13:05:09 gives 130509. Minutes and seconds stay
        // below 100, so two different times cannot share a name.
        return testsupport::CaseName("at",
                                     info.param.Hour * 10000 + info.param.Minute * 100 + info.param.Second);
    });

// The binary line is 5 + 1 + 6 + 1 + 6 = 19 characters, since hours take five bits and the others
// six. The length must not depend on the hour, so all 24 are tried in both hour forms.
TEST(ClockLineTest, LengthsFillTheDisplayOrItsFirstThirteenCells) {
    for (int hour = 0; hour < 24; ++hour) {
        for (bool military : {true, false}) {
            EXPECT_EQ(ComposeClockLine(TimeOfDay(hour, 7, 30), military, true).size(), 19u);
            EXPECT_EQ(ComposeClockLine(TimeOfDay(hour, 7, 30), military, false).size(), 13u);
        }
    }
}

TEST(NumericTimeTest, TwentyFourHourFormIsTwoDigitsEach) {
    EXPECT_EQ(ComposeNumericTime(TimeOfDay(13, 5, 9), true), "13:05:09");
    EXPECT_EQ(ComposeNumericTime(TimeOfDay(0, 0, 0), true), "00:00:00");
    EXPECT_EQ(ComposeNumericTime(TimeOfDay(12, 0, 0), true), "12:00:00");
}

// Puts LC_TIME to a locale for one test, and back.
class TimeLocale {
public:
    // Calling setlocale with a null name only queries. Its result is copied into a string before
    // the next call, which may overwrite the buffer it points to.
    explicit TimeLocale(const char* name) : saved_(std::setlocale(LC_TIME, nullptr)) {
        ok_ = std::setlocale(LC_TIME, name) != nullptr;
    }
    ~TimeLocale() { std::setlocale(LC_TIME, saved_.c_str()); }
    // False when the locale could not be set; LC_TIME is then unchanged, and restoring it does no
    // harm.
    bool Ok() const { return ok_; }

private:
    std::string saved_;
    bool ok_ = false;
};

TEST(NumericTimeTest, TwelveHourFormFollowsTheLongTimeFormatOfLcTime) {
    // The C locale's long time format is a 24-hour one: the label keeps hour 13 although the clock line does
    // not.
    TimeLocale c("C");
    ASSERT_TRUE(c.Ok());
    EXPECT_EQ(ComposeNumericTime(TimeOfDay(13, 5, 9), false), "13:05:09");
}

TEST(NumericTimeTest, TwelveHourFormUnderAnAmPmLocale) {
    TimeLocale us("en_US.UTF-8");
    if (!us.Ok())
        GTEST_SKIP() << "locale en_US.UTF-8 is not installed";
    // Hour 13 reads as 01 PM and hour 0 as 12 AM, the two places where the 12-hour number differs
    // from the stored hour.
    EXPECT_EQ(ComposeNumericTime(TimeOfDay(13, 5, 9), false), "01:05:09 PM");
    EXPECT_EQ(ComposeNumericTime(TimeOfDay(0, 0, 0), false), "12:00:00 AM");
}

TEST(SettingsPathTest, JoinsAsPlainText) {
    EXPECT_EQ(SettingsPath("/home/user"), "/home/user/options.ini");
    // A directory that ends in a separator keeps it: two in a row.
    EXPECT_EQ(SettingsPath("/"), "//options.ini");
}

} // namespace
} // namespace kelvor::test
