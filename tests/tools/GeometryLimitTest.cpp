// SPDX-License-Identifier: MIT
// Sizes near the largest bitmap: the control takes any size as a number and refuses only a picture it has to
// paint, whatever the order of the writes that lead there.
#include "support/ToolRun.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

struct LimitCase {
    const char* Name;
    std::vector<std::string> Sets;
    int Width, Height;
    friend void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.Name; }
};

class GeometryLimitTest : public tooltest::ToolTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(GeometryLimitTest, RendersTheSnappedSizeWithoutAMessage) {
    const LimitCase& c = GetParam();
    std::vector<std::string> args = {"render"};
    for (const std::string& set : c.Sets)
        args.insert(args.end(), {"--set", set});
    args.insert(args.end(), {"--output", "x.ppm"});
    const tooltest::RunResult result = Run(args);
    EXPECT_EQ(result.Status, 0);
    EXPECT_EQ(result.Err, "");
    const tooltest::Image image = tooltest::ReadPpm(Path("x.ppm"));
    EXPECT_EQ(image.Width, c.Width);
    EXPECT_EQ(image.Height, c.Height);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, GeometryLimitTest,
    ::testing::Values(
        // An intermediate size over the limit that is never painted.
        LimitCase{"OverTheLimitOnTheWay", {"Width=20000", "Height=4000", "Width=100"}, 97, 3997},
        // A size over the limit that snaps to one under it.
        LimitCase{"SnapsUnderTheLimit", {"PixelSize=pix7x7", "Width=8200", "Height=8200"}, 8167, 8183},
        // From wide and low to narrow and tall: the kept face must not pass through wide and tall.
        LimitCase{"WideLowToNarrowTall",
                  {"PixelSize=pix16x16", "NoOfChars=255", "Width=100", "Height=4000"},
                  92,
                  3934}),
    [](const ::testing::TestParamInfo<LimitCase>& info) { return std::string(info.param.Name); });

TEST_F(GeometryLimitTest, APictureOverTheLimitIsStillRefused) {
    const tooltest::RunResult result = Run({"render", "--set", "PixelSize=pix16x16", "--set", "NoOfChars=255",
                                            "--set", "NoOfLines=40", "--output", "x.ppm"});
    EXPECT_NE(result.Err.find("Out of system resources"), std::string::npos) << result.Err;
}

} // namespace
