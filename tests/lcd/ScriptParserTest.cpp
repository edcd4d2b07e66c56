// SPDX-License-Identifier: MIT
#include "lcd/ScriptParser.h"

#include "tk/Exception.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using lcd::CommandRecord;

// Parses a line the way the engine does: one record per ";" of the whole line, as an 8-bit count.
std::vector<CommandRecord> Parse(const std::string& line) {
    const auto count = static_cast<std::uint8_t>(lcd::CountOccurrences(line, ';'));
    std::vector<CommandRecord> records(count);
    lcd::ParseCommandLine(line, records, count);
    return records;
}

TEST(ScriptParserTest, CountsOccurrences) {
    EXPECT_EQ(lcd::CountOccurrences("", ';'), 0);
    EXPECT_EQ(lcd::CountOccurrences("[a(1); b(2);]", ';'), 2);
    EXPECT_EQ(lcd::CountOccurrences(";;;", ';'), 3);
}

TEST(ScriptParserTest, CommandNameIsTheTrimmedTextBeforeTheFirstParenthesis) {
    EXPECT_EQ(lcd::CommandName("horzscroll(1);"), "horzscroll");
    EXPECT_EQ(lcd::CommandName("\t horzscroll \x01(1);"), "horzscroll");
    EXPECT_EQ(lcd::CommandName("a(b(1);"), "a");
    EXPECT_EQ(lcd::CommandName("resetdisplay;"), "");
    EXPECT_EQ(lcd::CommandName("(1);"), "");
}

TEST(ScriptParserTest, WorkedExample) {
    const std::string line = "[HorzScroll(-2); setintensity( 64); gotoline(3);]";
    EXPECT_EQ(Parse(line),
              (std::vector<CommandRecord>{{"horzscroll", -2}, {"setintensity", 64}, {"gotoline", 3}}));
}

struct LineCase {
    std::string line;
    std::vector<CommandRecord> records; // when the line parses
    std::string error;                  // the conversion error's message otherwise
};

class ParseLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(ParseLineTest, GivesItsRecordsOrItsConversionError) {
    const LineCase& c = GetParam();
    if (c.error.empty()) {
        EXPECT_EQ(Parse(c.line), c.records);
        return;
    }
    try {
        Parse(c.line);
        ADD_FAILURE() << "no error for " << c.line;
    } catch (const tk::EConvertError& e) {
        EXPECT_EQ(std::string(e.what()), c.error);
    }
}

const std::string Word30 = "abcdefghijklmnopqrstuvwxyzabcd";

INSTANTIATE_TEST_SUITE_P(
    Lines, ParseLineTest,
    ::testing::Values(
        // What runs.
        LineCase{"[horzscroll(1)extra;]", {{"horzscroll", 1}}, ""},
        LineCase{"[resetdisplay(0);]", {{"resetdisplay", 0}}, ""},
        LineCase{"[horzscroll(1); vertscroll(1)]", {{"horzscroll", 1}}, ""},
        LineCase{"[horzscroll(1); text after the last statement]", {{"horzscroll", 1}}, ""},
        LineCase{"\x01\t horzscroll(1);\x1f vertscroll(2); \x02", {{"horzscroll", 1}, {"vertscroll", 2}}, ""},
        LineCase{"[VERTSCROLL(+5); SetIntensity(   7); animationdelay($10);]",
                 {{"vertscroll", 5}, {"setintensity", 7}, {"animationdelay", 16}},
                 ""},
        LineCase{"[setintensity(200);]", {{"setintensity", 200}}, ""},
        LineCase{"[gotoline(-2147483648);]", {{"gotoline", INT32_MIN}}, ""},
        LineCase{"[" + Word30 + "(1);]", {{Word30.substr(0, 25), 1}}, ""},
        // Only A to Z are lowered; other bytes stay as they are.
        LineCase{"[\xC4X\xE9(1);]", {{"\xC4x\xE9", 1}}, ""},
        // A missing opening delimiter costs the first word its first letter.
        LineCase{"horzscroll(1); vertscroll(2);]", {{"orzscroll", 1}, {"vertscroll", 2}}, ""},
        LineCase{"", {}, ""}, LineCase{"[]", {}, ""}, LineCase{"x", {}, ""},
        LineCase{"[no statement here]", {}, ""},
        // What fails, with the text the conversion was given.
        LineCase{"[horzscroll (1);]", {}, "'(1' is not a valid integer value"},
        LineCase{"[horzscroll(1 );]", {}, "'1 ' is not a valid integer value"},
        LineCase{"[resetdisplay;]", {}, "'' is not a valid integer value"},
        LineCase{"[horzscroll();]", {}, "'' is not a valid integer value"},
        LineCase{"[horzscroll(1;]", {}, "'' is not a valid integer value"},
        LineCase{"[horzscroll(1x);]", {}, "'1x' is not a valid integer value"},
        LineCase{"[horzscroll(99999999999);]", {}, "'99999999999' is not a valid integer value"},
        // Without delimiters, or with ";" as the closing one, the last counted ";" is never found.
        LineCase{"horzscroll(1);", {}, "'' is not a valid integer value"},
        LineCase{"[horzscroll(1);", {}, "'' is not a valid integer value"},
        LineCase{";horzscroll(1);;", {}, "'' is not a valid integer value"},
        // The first failure ends the line even after good statements.
        LineCase{
            "[horzscroll(1); vertscroll(y); setintensity(z);]", {}, "'y' is not a valid integer value"}));

TEST(ScriptParserTest, RefusesMoreStatementsThanRecords) {
    std::vector<CommandRecord> records(1);
    EXPECT_THROW(lcd::ParseCommandLine("[a(1); b(2);]", records, 2), std::out_of_range);
}

} // namespace
