// SPDX-License-Identifier: MIT
// lcdscreen's error texts arrive whole: bytes that a C string cannot hold, and the form reader's own words.

#include "ToolRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using json = nlohmann::ordered_json;

// Feeds lcdscreen a script and a form whose faults are easily garbled on the way to the user, and
// compares the complete error texts. Run returns the streams; the script's error must be the same
// in the JSON trace and on standard error.
class LcdScreenErrorText : public tooltest::ToolTest {};

TEST_F(LcdScreenErrorText, NulByteInAScriptArgumentKeepsTheWholeMessage) {
    // The explicit length keeps the bytes after the NUL; built from the bare literal, the string
    // would end after the 1.
    const std::string script("[horzscroll(1\0);]\n", 19);
    const tooltest::RunResult r =
        Run({"play", "--script", Write("script.txt", script), "--trace", "--events", "2"});
    ASSERT_EQ(r.Status, 0) << r.Err;
    const auto lines = tooltest::Lines(r.Out);
    ASSERT_EQ(lines.size(), 2u);
    for (const auto& line : lines)
        EXPECT_EQ(json::parse(line)["error"], "'1\\x00' is not a valid integer value");
    EXPECT_EQ(r.Err, "'1\\x00' is not a valid integer value\n'1\\x00' is not a valid integer value\n");
}

TEST_F(LcdScreenErrorText, NestedObjectInAFormIsNamedAsSuch) {
    const std::string form = "object LCDScreen1: TLCDScreen\n"
                             "  NoOfChars = 6\n"
                             "  object Inner: TLCDScreen\n"
                             "  end\n"
                             "end\n";
    const std::string path = Write("nested.form", form);
    const tooltest::RunResult r = Run({"render", "--form", path, "--output", "x.ppm"});
    EXPECT_EQ(r.Status, 2);
    EXPECT_EQ(r.Err,
              "lcdscreen: " + path + ":3: nested objects are not supported (see lcdscreen render --help)\n");
}

} // namespace
