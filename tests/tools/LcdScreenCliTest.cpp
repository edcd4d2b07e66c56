// SPDX-License-Identifier: MIT
// The lcdscreen tool run as a user runs it: command lines in, exit status, standard output and error, and the
// files it writes.

#include "ToolRun.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using tooltest::FormStrings;
using tooltest::FormValue;
using tooltest::Rgb;
using tooltest::RunResult;

// Checks the command line against tables of argument lists, using describe as the probe: its form
// text shows which setting won, and FormValue and FormStrings take that text apart. Run starts the
// tool and hands back status and both streams. Write puts an input file down and returns the path
// to pass as an argument, and Path finds files that a command line named relatively, such as
// x.png. Pictures are decoded with ReadPng or ReadPpm, so pixels are compared and not only file
// names. ASSERT guards the steps that later lines index into; EXPECT lets a test report further
// differences.
class LcdScreenCli : public tooltest::ToolTest {};

TEST_F(LcdScreenCli, HelpListsVerbsAndOptionsAndVersionIsPrinted) {
    const RunResult help = Run({"--help"});
    EXPECT_EQ(help.Status, 0);
    EXPECT_EQ(help.Err, "");
    // A plain substring search: it proves that the word occurs somewhere in the help, not where or
    // with what explanation. The streamed word tells which one is missing.
    for (const char* word : {"render", "describe", "play", "show", "lint", "properties", "help", "--form",
                             "--set", "--line", "--lines-file", "--utf8", "--version"})
        EXPECT_NE(help.Out.find(word), std::string::npos) << word;
    // The verb and the option must print the same bytes, so a change to the general help has to
    // reach both ways in.
    EXPECT_EQ(Run({"help"}).Out, help.Out);

    const RunResult version = Run({"--version"});
    EXPECT_EQ(version.Status, 0);
    EXPECT_EQ(version.Out, "lcdscreen 1.0.0\n");
}

// Every failure ends the run with its status and exactly one line on standard error, and writes nothing.
TEST_F(LcdScreenCli, ErrorsGiveTheirExitStatusAndOneLine) {
    // The third line lacks its '=', and the form's own line number must reach the message: the
    // case expects this path followed by ":3:".
    const std::string badForm =
        Write("bad.dfm", "object LCDScreen1: TLCDScreen\n  Width = 100\n  Height 20\nend\n");
    const std::string badValueForm =
        Write("value.dfm", "object LCDScreen1: TLCDScreen\n\n  NoOfChars = 300\nend\n");
    // A script that play accepts, so the play rows fail for their other option alone. One row also
    // passes this file as the --frames directory, where a regular file stands in the way.
    const std::string script = Write("script.txt", "[horzscroll(1);]\n");
    // The status does double duty: besides being compared, 2 tells the loop to expect the pointer
    // to the help at the end of the line, and 1 to expect none.
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string message; // the whole line after "lcdscreen: ", or a part of it when it ends in "..."
    };
    const std::vector<Case> cases = {
        {{}, 2, "no verb given ..."},
        {{"frobnicate"},
         2,
         "unknown verb 'frobnicate'; accepted: render, describe, play, show, lint, properties, help"},
        {{"rendr"}, 2, "unknown verb 'rendr'; did you mean 'render'?"},
        {{"render", "--output", "x.png", "--bogus"}, 2, "unknown option '--bogus'; accepted: --form, ..."},
        {{"render", "--output", "x.png", "--ouptut", "y.png"},
         2,
         "unknown option '--ouptut'; did you mean '--output'?"},
        // A unique start of an option names it, before any option that is merely close.
        {{"render", "--out", "x.png"}, 2, "unknown option '--out'; did you mean '--output'?"},
        {{"render", "--output", "x.png", "--l", "a"}, 2, "unknown option '--l'; accepted: --form, ..."},
        // CLI11's own complaints, in the tool's words.
        {{"render", "--output"}, 2, "--output needs a value: --output FILE"},
        {{"render", "--output", "x.png", "--output", "y.png"},
         2,
         "--output is given more than once; give it once"},
        {{"render", "--output", "x.png", "--", "--output", "y.png"}, 2, "unexpected argument '--output'"},
        {{"--", "render"}, 2, "unexpected argument 'render'"},
        {{"render", "--output", "x.png", "stray"}, 2, "unexpected argument 'stray'"},
        {{"render"}, 2, "--output is required for render"},
        {{"render", "--output", "x.gif"},
         2,
         "the output file 'x.gif' must end in .png, .ppm or .ans (or give --format)"},
        {{"play", "--script", script, "--output", "x.jpg"},
         2,
         "the output file 'x.jpg' must end in .png, .ppm or .ans (or give --format)"},
        {{"describe", "--set", "NoOfChars=256"},
         2,
         "invalid value '256' for property NoOfChars: out of range 0 to 255"},
        {{"describe", "--set", "Intensity=128"},
         2,
         "invalid value '128' for property Intensity: out of range -128 to 127"},
        {{"describe", "--set", "AnimationDelay=-1"},
         2,
         "invalid value '-1' for property AnimationDelay: ..."},
        {{"describe", "--set", "NoOfChars=ten"},
         2,
         "invalid value 'ten' for property NoOfChars: expected an integer"},
        {{"describe", "--set", "Visible=yes"},
         2,
         "invalid value 'yes' for property Visible: expected True or False"},
        {{"describe", "--set", "dotmatrix=mat8x8"},
         2,
         "invalid value 'mat8x8' for property DotMatrix: expected one of mat5x7, mat7x9, mat9x12; did you "
         "mean "
         "'mat5x7'?"},
        {{"describe", "--set", "DotMatrixBorders=[mbLeft,]"},
         2,
         "invalid value '[mbLeft,]' for property DotMatrixBorders: ..."},
        {{"describe", "--set", "PixelOn=clNoSuchColour"},
         2,
         "invalid value 'clNoSuchColour' for property PixelOn: ..."},
        {{"describe", "--set", "PixelOn=$100000000"},
         2,
         "invalid value '$100000000' for property PixelOn: ..."},
        // Two edits are too many for a name of three or four letters.
        {{"describe", "--set", "Foo=1"}, 2, "unknown property 'Foo' (value '1')"},
        {{"describe", "--set", "Nope=1"}, 2, "unknown property 'Nope' (value '1')"},
        {{"describe", "--set", "Widht=1"}, 2, "unknown property 'Widht' (value '1'); did you mean 'Width'?"},
        {{"describe", "--set", "Lines=1"},
         2,
         "--set does not take the list Lines (value '1'); use --line or --lines-file"},
        {{"describe", "--set", "Zzzzzzzzzz=1"}, 2, "unknown property 'Zzzzzzzzzz' (value '1')"},
        {{"describe", "--set", "NoOfChars"}, 2, "--set needs NAME=VALUE, got 'NoOfChars'"},
        {{"describe", "--line", "a\\qb"}, 2, "--line: invalid escape '\\q' at byte 2 ..."},
        {{"describe", "--line", "\\x4"}, 2, "--line: invalid escape '\\x4' at byte 1 ..."},
        {{"describe", "--line", "\\xg0"}, 2, "--line: invalid escape '\\xg0' at byte 1 ..."},
        {{"describe", "--line", "end\\"}, 2, "--line: invalid escape '\\' at byte 4 ..."},
        {{"describe", "--form", "missing.dfm"}, 2, "cannot read 'missing.dfm': No such file or directory"},
        {{"describe", "--lines-file", "."}, 2, "cannot read '.': Is a directory"},
        {{"describe", "--form", badForm}, 2, badForm + ":3: expected '=' after 'Height'"},
        {{"describe", "--form", badValueForm},
         2,
         badValueForm + ":3: invalid value '300' for property NoOfChars: out of range 0 to 255"},
        {{"play", "--script", "missing.txt"}, 2, "cannot read 'missing.txt': ..."},
        {{"play"}, 2, "--script is required for play"},
        {{"play", "--script", script, "--events", "-1"}, 2, "invalid value '-1' for --events: ..."},
        {{"play", "--script", script, "--current-line", "40000"},
         2,
         "invalid value '40000' for --current-line: expected an integer from -32768 to 32767"},
        {{"render", "--output", "no/such/dir/x.png"}, 1, "cannot write 'no/such/dir/x.png': ..."},
        {{"render", "--set", "Width=0", "--set", "Visible=False", "--output", "x.png"},
         1,
         "cannot write 'x.png': the picture has no pixels (0 by 28)"},
        {{"play", "--script", script, "--frames", script}, 1, "cannot create the frames directory ..."},
    };
    for (const auto& c : cases) {
        std::string shown;
        for (const auto& a : c.args)
            shown += " " + a;
        // The trace prints the whole command line with a failure, since the checks below look the
        // same for every row.
        SCOPED_TRACE("lcdscreen" + shown);
        const RunResult r = Run(c.args);
        EXPECT_EQ(r.Status, c.status);
        EXPECT_EQ(r.Out, "");
        // ASSERT leaves the test here when the count is wrong. The lines below call back() and cut
        // fixed lengths, which need a message to work on.
        ASSERT_EQ(tooltest::Lines(r.Err).size(), 1u) << r.Err;
        ASSERT_EQ(r.Err.back(), '\n');
        const std::string line = r.Err.substr(0, r.Err.size() - 1);
        ASSERT_EQ(line.rfind("lcdscreen: ", 0), 0u) << line;
        // 11 is the length of "lcdscreen: ", whose presence the line above has just made certain.
        std::string message = line.substr(11);
        // For status 1 this is the empty string, which every message ends with, so the check below
        // passes and the resize removes nothing.
        const std::string help = c.status == 2 ? tooltest::SeeHelp(c.args) : "";
        ASSERT_TRUE(message.ends_with(help)) << message;
        // With the pointer to the help gone, the table can hold the bare message. The ASSERT
        // before it keeps the subtraction from running below zero.
        message.resize(message.size() - help.size());
        // "no verb given ..." has 17 characters, so the first 14, with the space after "given",
        // must match and the rest is free. An entry of just "..." is too short for this branch and
        // would be compared as it stands.
        if (c.message.size() > 3 && c.message.ends_with("...")) {
            // Cutting both sides to the same length is harmless when the actual message is
            // shorter: substr returns what there is and the comparison fails with both texts
            // shown.
            EXPECT_EQ(message.substr(0, c.message.size() - 3), c.message.substr(0, c.message.size() - 3));
        } else {
            EXPECT_EQ(message, c.message);
        }
        // Many rows name x.png as their output. None of them may create it, and because the rows
        // share one folder, a file left by one row would fail every row after it.
        EXPECT_FALSE(std::filesystem::exists(Path("x.png")));
    }
}

TEST_F(LcdScreenCli, AFailedRunLeavesAnExistingOutputFileAlone) {
    // The content is no picture at all, so any write by the tool, even a truncation, would show.
    // The three runs fail at different inputs: a property value, an escape in a line, and a script
    // that cannot be read. Opening the output before these are checked would lose the old bytes.
    Write("old.ppm", "old picture");
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"render", "--set", "NoOfChars=999", "--output", "old.ppm"},
          std::vector<std::string>{"render", "--line", "\\z", "--output", "old.ppm"},
          std::vector<std::string>{"play", "--script", "missing.txt", "--output", "old.ppm"}}) {
        EXPECT_EQ(Run(args).Status, 2);
        EXPECT_EQ(tooltest::ReadFile(Path("old.ppm")), "old picture");
    }
}

// SETUP options act in the order they stand, whatever their kind.
TEST_F(LcdScreenCli, SetupOptionsApplyInCommandLineOrder) {
    // The object name, the 12 and the text all differ from what describe prints for an untouched
    // control (LCDScreen1, 10, no lines), so each result shows whether the form or a default
    // supplied it.
    const std::string form = Write("f.dfm", "object Panel7: TLCDScreen\n  NoOfChars = 12\n"
                                            "  Lines.Strings = (\n    'from form')\nend\n");
    const std::string file = Write("lines.txt", "file 1\nfile 2\n");
    struct Case {
        std::vector<std::string> args;
        std::string noOfChars;
        std::vector<std::string> lines;
    };
    // The first two rows swap the values, so a rule such as "the larger wins" cannot pass, and
    // noofchars shows that case does not matter in property names. The next pair swaps --form and
    // --set: the form's 12 gives way to a later 3 and replaces an earlier one. In the row without
    // a form, NoOfChars stays at its default 10 while --line and --lines-file append in turn: a,
    // file 1, file 2, z.
    const std::vector<Case> cases = {
        {{"--set", "NoOfChars=5", "--set", "noofchars=7"}, "7", {}},
        {{"--set", "NoOfChars=7", "--set", "NoOfChars=5"}, "5", {}},
        {{"--form", form, "--set", "NoOfChars=3"}, "3", {"'from form'"}},
        {{"--set", "NoOfChars=3", "--form", form}, "12", {"'from form'"}},
        {{"--line", "a", "--lines-file", file, "--line", "z"}, "10", {"'a'", "'file 1'", "'file 2'", "'z'"}},
        // The form's list is one assignment: it replaces what was added before it.
        {{"--line", "a", "--form", form, "--line", "b"}, "12", {"'from form'", "'b'"}},
    };
    for (const auto& c : cases) {
        // The setup options follow the verb unchanged and unsorted; their order is the very thing
        // under test.
        std::vector<std::string> args = {"describe"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const RunResult r = Run(args);
        ASSERT_EQ(r.Status, 0) << r.Err;
        EXPECT_EQ(FormValue(r.Out, "NoOfChars"), c.noOfChars) << r.Out;
        EXPECT_EQ(FormStrings(r.Out), c.lines) << r.Out;
    }
    // The name after "object" comes from the form and must survive the round through the tool;
    // without a form the default name is used.
    EXPECT_EQ(tooltest::Lines(Run({"describe", "--form", form}).Out).front(), "object Panel7: TLCDScreen");
    EXPECT_EQ(tooltest::Lines(Run({"describe"}).Out).front(), "object LCDScreen1: TLCDScreen");
}

TEST_F(LcdScreenCli, TextEscapesAndLinesFiles) {
    struct Case {
        // Given as the tool receives it: the C++ compiler has already halved the backslashes, so
        // "\\x41" here is the four characters \x41 on the command line.
        std::string text;
        std::string written; // as describe writes the line
    };
    // Printable characters go inside quotes and other bytes become # with their decimal code:
    // \x0a\x00\xff\xE9 gives #10#0#255#233, so a zero byte does not end the text. A quote is
    // doubled. The row with two backslashes before x41 proves a single pass from left to right:
    // the pair yields one backslash, and the x41 after it stays plain text.
    const std::vector<Case> cases = {
        {"plain", "'plain'"},
        {"\\x41\\x7e\\x7E", "'A~~'"},
        {"a\\\\b", "'a\\b'"},
        {"\\\\x41", "'\\x41'"},
        {"\\x0a\\x00\\xff\\xE9", "#10#0#255#233"},
        {"it's", "'it''s'"},
        {"", "''"},
    };
    for (const auto& c : cases) {
        const RunResult r = Run({"describe", "--line", c.text});
        ASSERT_EQ(r.Status, 0) << r.Err;
        EXPECT_EQ(FormStrings(r.Out), std::vector<std::string>{c.written}) << c.text;
    }

    // CRLF line ends lose their CR, a CR elsewhere stays, and a last line without LF counts.
    const std::string file = Write("crlf.txt", "one\r\ntwo\\x21\r\n\r\nin\rside\nlast");
    const RunResult r = Run({"describe", "--lines-file", file});
    ASSERT_EQ(r.Status, 0) << r.Err;
    // Five lines result: \x21 is decoded to an exclamation mark as in --line, the bare CRLF yields
    // an empty line, and the CR inside the fourth line is kept and written as #13.
    EXPECT_EQ(FormStrings(r.Out),
              (std::vector<std::string>{"'one'", "'two!'", "''", "'in'#13'side'", "'last'"}));

    // A file of zero bytes holds no line, as opposed to one empty line, so describe leaves out the
    // whole Lines.Strings entry.
    const RunResult empty = Run({"describe", "--lines-file", Write("empty.txt", "")});
    EXPECT_EQ(empty.Out.find("Lines.Strings"), std::string::npos);

    // The first line is valid, so the 2 in the message can only come from counting the file's
    // lines.
    const RunResult bad = Run({"describe", "--lines-file", Write("bad.txt", "fine\nnot \\fine\n")});
    EXPECT_EQ(bad.Status, 2);
    // rfind with position 0 can match only at the start, which makes it a prefix test; the end of
    // the message is left open.
    EXPECT_EQ(bad.Err.rfind("lcdscreen: " + Path("bad.txt").string() + ":2: invalid escape '\\f'", 0), 0u)
        << bad.Err;
}

// An empty value is the property's to judge, in a form as with --set: a text takes it, a number does not.
TEST_F(LcdScreenCli, AFormTakesAnEmptyValueAsSetDoes) {
    // NoOfChars follows the empty value in both runs. In the form this also shows that the reader
    // stops at the line end and does not take the next line as the value of About.
    const RunResult set = Run({"describe", "--set", "About=", "--set", "NoOfChars=4"});
    ASSERT_EQ(set.Status, 0) << set.Err;
    const RunResult form =
        Run({"describe", "--form",
             Write("a.dfm", "object LCDScreen1: TLCDScreen\n  About =\n  NoOfChars = 4\nend\n")});
    ASSERT_EQ(form.Status, 0) << form.Err;
    EXPECT_EQ(form.Out, set.Out);
    // The empty value is refused by the number and not by the form's syntax: the message quotes ''
    // and says that an integer was expected.
    const std::string number = Write("n.dfm", "object LCDScreen1: TLCDScreen\n  NoOfChars =\nend\n");
    const RunResult refused = Run({"describe", "--form", number});
    EXPECT_EQ(refused.Status, 2);
    EXPECT_EQ(refused.Err,
              "lcdscreen: " + number +
                  ":2: invalid value '' for property NoOfChars: expected an integer (see lcdscreen "
                  "describe --help)\n");
    // The wording is the same as for the form; only the path and line number in front are absent,
    // since an option has no place in a file.
    EXPECT_EQ(
        Run({"describe", "--set", "NoOfChars="}).Err,
        "lcdscreen: invalid value '' for property NoOfChars: expected an integer (see lcdscreen describe "
        "--help)\n");
}

TEST_F(LcdScreenCli, ARefusedValueShowsTheControlsMessageAndTheRunGoesOn) {
    // Two kinds of refusal must be kept apart. 256 lies outside the type's range and ends a run
    // with status 2, but 0 lies inside 0 to 255, so it gets through the parser and the control
    // itself turns it down. That leaves the old value in place, prints the control's own text
    // without the "lcdscreen: " prefix and lets the run go on with status 0.
    const RunResult r =
        Run({"describe", "--set", "NoOfChars=0", "--set", "NoOfLines=0", "--set", "BorderSpace=9"});
    EXPECT_EQ(r.Status, 0);
    EXPECT_EQ(r.Err, "Display needs at least one character!\nDisplay needs at least one line!\n");
    // The refused 0 has not replaced the default 10, and the line below shows that the option
    // after the two refusals still took effect.
    EXPECT_EQ(FormValue(r.Out, "NoOfChars"), "10");
    EXPECT_EQ(FormValue(r.Out, "BorderSpace"), "9");
}

TEST_F(LcdScreenCli, DescribeWritesWhatItReadsBack) {
    // The values are spelled in ways describe does not use itself: hexadecimal for Top, sets with
    // odd spacing and order, names in other letter cases, a colour as a negative number. Others
    // sit at an end of their range, such as -128 and 4294967295, which is 2 to the 32nd less 1.
    // The last line mixes high bytes, quotes and a literal "#10", which must not come back as a
    // line feed.
    const std::vector<std::string> setup = {"--set",  "Left=-7",
                                            "--set",  "Top=$10",
                                            "--set",  "NoOfChars=4",
                                            "--set",  "NoOfLines=3",
                                            "--set",  "DotMatrix=mat9x12",
                                            "--set",  "DotMatrixBorders=[ mbTop , mbBottom ]",
                                            "--set",  "PixelOn=clBtnHighlight",
                                            "--set",  "PixelOff=$FF000018",
                                            "--set",  "Color=-16777201",
                                            "--set",  "BorderColor=$00123456",
                                            "--set",  "Intensity=-128",
                                            "--set",  "AnimationDelay=4294967295",
                                            "--set",  "AnimationRepeating=TRUE",
                                            "--set",  "HorzScrollMode=smdependant",
                                            "--set",  "PixelShape=psRound",
                                            "--set",  "SpecialEffects=[spInverse,spBlinking]",
                                            "--set",  "Enabled=False",
                                            "--set",  "ShowHint=True",
                                            "--set",  "About=anything at all",
                                            "--line", "it's",
                                            "--line", "",
                                            "--line", "\\x0aAB\\x0b\\x0c",
                                            "--line", "\\xe9\\xff''#10"};
    std::vector<std::string> args = {"describe"};
    args.insert(args.end(), setup.begin(), setup.end());
    const RunResult first = Run(args);
    ASSERT_EQ(first.Status, 0) << first.Err;
    // About is accepted but not written, so a described form is not a full list of what was set.
    EXPECT_EQ(first.Out.find("About"), std::string::npos);
    EXPECT_EQ(FormValue(first.Out, "Enabled"), "False");
    EXPECT_EQ(FormValue(first.Out, "ShowHint"), "True");
    EXPECT_EQ(FormValue(first.Out, "Visible"), "") << "stored only when false";
    EXPECT_EQ(FormValue(first.Out, "PixelOn"), "clBtnHighlight");
    EXPECT_EQ(FormValue(first.Out, "PixelOff"), "$FF000018");
    // -16777201 read as an unsigned 32-bit number is $FF00000F, and describe writes that pattern
    // by its name. $FF000018 above stays a number.
    EXPECT_EQ(FormValue(first.Out, "Color"), "clBtnFace");
    EXPECT_EQ(FormValue(first.Out, "BorderColor"), "$00123456");
    // Sets come out in a fixed order, whatever order they were typed in; without that, two equal
    // controls could describe themselves differently.
    EXPECT_EQ(FormValue(first.Out, "DotMatrixBorders"), "[mbBottom, mbTop]");
    EXPECT_EQ(FormValue(first.Out, "SpecialEffects"), "[spBlinking, spInverse]");
    // In the last line the two typed quotes become four, between the opening quote and #10, and
    // the closing quote follows the 0. So "#10" stands inside the quotes and is read back as three
    // characters.
    EXPECT_EQ(FormStrings(first.Out),
              (std::vector<std::string>{"'it''s'", "''", "#10'AB'#11#12", "#233#255'''''#10'"}));

    // The first output becomes the second run's only input, and the result must be the same byte
    // for byte. A value that is written in a form the reader takes differently shows up here.
    const std::string form = Write("described.dfm", first.Out);
    const RunResult second = Run({"describe", "--form", form});
    ASSERT_EQ(second.Status, 0) << second.Err;
    EXPECT_EQ(second.Out, first.Out);

    // The pictures agree as well.
    args[0] = "render";
    // Only the verb has changed; the setup options are the ones used above. The pictures catch
    // what the text comparison cannot: a property that describe leaves out both times but that
    // alters the display.
    args.insert(args.end(), {"--output", "a.ppm"});
    ASSERT_EQ(Run(args).Status, 0);
    ASSERT_EQ(Run({"render", "--form", form, "--output", "b.ppm"}).Status, 0);
    EXPECT_EQ(tooltest::ReadFile(Path("a.ppm")), tooltest::ReadFile(Path("b.ppm")));

    // Kept apart from the long setup, because a hidden control is pictured as one flat colour and
    // the comparison of pictures above would then prove next to nothing.
    const RunResult hidden = Run({"describe", "--set", "Visible=false"});
    EXPECT_EQ(FormValue(hidden.Out, "Visible"), "False");
    EXPECT_EQ(Run({"describe", "--form", Write("hidden.dfm", hidden.Out)}).Out, hidden.Out);
}

TEST_F(LcdScreenCli, RendersPngAndPpmOfTheSamePixels) {
    const std::vector<std::string> setup = {"--set",  "NoOfChars=16", "--set",  "NoOfLines=2",
                                            "--line", "Hello,",       "--line", "world!"};
    // X.PNG shows that the ending is matched without regard to case. Standard output must stay
    // empty, since the picture goes to a file.
    for (const char* name : {"x.png", "x.ppm", "X.PNG"}) {
        std::vector<std::string> args = {"render"};
        args.insert(args.end(), setup.begin(), setup.end());
        args.insert(args.end(), {"--output", name});
        const RunResult r = Run(args);
        ASSERT_EQ(r.Status, 0) << r.Err;
        EXPECT_EQ(r.Out, "");
        EXPECT_EQ(r.Err, "");
    }
    const std::string png = tooltest::ReadFile(Path("x.png"));
    // Guards the indexes 24 and 25 below. A PNG starts with an 8-byte signature, then 4 bytes of
    // chunk length, 4 of chunk type, and 4 each for width and height, which puts the bit depth at
    // offset 24 and the colour type at 25.
    ASSERT_GT(png.size(), 26u);
    // The letters start at 1 because the signature's first byte is not a letter.
    EXPECT_EQ(png.substr(1, 3), "PNG");
    EXPECT_EQ(png[24], 8) << "bit depth";
    EXPECT_EQ(png[25], 2) << "colour type RGB";
    // The header is 3 + 7 + 4 = 14 bytes: "P6", the size and the highest channel value, each with
    // its line end. Ten characters give a width of 157 elsewhere in these tests and sixteen give
    // 247, so a character takes 15 pixels.
    EXPECT_EQ(tooltest::ReadFile(Path("x.ppm")).substr(0, 14), "P6\n247 49\n255\n");

    const tooltest::Image fromPng = tooltest::ReadPng(Path("x.png"));
    const tooltest::Image fromPpm = tooltest::ReadPpm(Path("x.ppm"));
    ASSERT_EQ(fromPng.Width, 247);
    ASSERT_EQ(fromPng.Height, 49);
    // Two separate decoders must arrive at the same pixels, so an error in one writer cannot hide
    // behind a matching error in its reader.
    EXPECT_EQ(fromPng.Data, fromPpm.Data);

    // 'H' starts the first line: its left dot column is lit from the top row, the dot beside it is unlit,
    // and the panel between the dots is the silver background.
    const Rgb lit = fromPpm.At(4, 4);
    // The sum keeps the test to "nearly black": the three channels together stay below 96, without
    // pinning the exact shade.
    EXPECT_LT(lit.R + lit.G + lit.B, 3 * 0x20) << lit;
    // Dots are two pixels wide with a gap of one. On the x axis 4 and 5 belong to the first dot, 6
    // is the gap and 7 begins the second dot. The coordinate 13 is 4 + 3 × 3, three dots on from
    // the first.
    EXPECT_EQ(fromPpm.At(5, 5), lit);
    EXPECT_EQ(fromPpm.At(4, 13), lit) << "third row";
    EXPECT_EQ(fromPpm.At(7, 4), (Rgb{0xAA, 0xAA, 0xAA})) << "second column, top row";
    EXPECT_EQ(fromPpm.At(13, 13), lit) << "the bar of the H";
    EXPECT_EQ(fromPpm.At(6, 4), (Rgb{0xC0, 0xC0, 0xC0}));
}

TEST_F(LcdScreenCli, AnInvisibleControlIsPicturedAsItsSizeInItsColor) {
    const RunResult r = Run({"render", "--set", "Visible=False", "--set", "Color=clRed", "--line", "hidden",
                             "--output", "x.ppm"});
    ASSERT_EQ(r.Status, 0) << r.Err;
    const tooltest::Image image = tooltest::ReadPpm(Path("x.ppm"));
    // The size is that of the control with default settings; neither the hidden state nor the text
    // changes it.
    EXPECT_EQ(image.Width, 157);
    EXPECT_EQ(image.Height, 28);
    // A single lit or unlit dot among the 157 × 28 pixels would fail this. ASSERT stops at the
    // first one, so a wholly wrong picture does not print thousands of failures.
    for (int y = 0; y < image.Height; ++y)
        for (int x = 0; x < image.Width; ++x)
            ASSERT_EQ(image.At(x, y), (Rgb{255, 0, 0})) << x << "," << y;
}

// show and lint through the command line: their options, output and exit status.
TEST_F(LcdScreenCli, ShowAndLintRunFromTheCommandLine) {
    const std::string clean = Write("clean.txt", "[horzscroll(1);]\n");
    const RunResult fine = Run({"lint", "--script", clean});
    EXPECT_EQ(fine.Status, 0);
    // A script without problems is reported by silence and status 0, so callers may treat any
    // output as a finding.
    EXPECT_EQ(fine.Out, "");

    const std::string broken = Write("broken.txt", "[horzscroll(1);]\n[horzscroll (1);]\n");
    const RunResult problems = Run({"lint", "--script", broken});
    EXPECT_EQ(problems.Status, 1);
    // The script as the one operand, as linters take it, also after "--".
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"lint", broken}, std::vector<std::string>{"lint", "--", broken}}) {
        // However the script is named, the report must be identical, path included.
        const RunResult r = Run(args);
        EXPECT_EQ(r.Status, 1) << r.Err;
        EXPECT_EQ(r.Out, problems.Out);
    }
    // Makes sure that there is a first line to index below, and that the correct first script line
    // drew no report of its own.
    ASSERT_EQ(tooltest::Lines(problems.Out).size(), 1u) << problems.Out;
    EXPECT_EQ(
        tooltest::Lines(problems.Out)[0].rfind(broken + ":2:2: error: '(1' is not a valid integer value", 0),
        0u)
        << problems.Out;

    // Standard output is a file here, so show writes one frame before the events and one after each.
    const RunResult frames =
        Run({"show", "--line", "Hi", "--set", "AnimationRepeating=True", "--script", clean, "--events", "3"});
    ASSERT_EQ(frames.Status, 0) << frames.Err;
    // The form feed separates frames and does not end them: one start frame and three events make
    // four frames with three separators.
    EXPECT_EQ(std::count(frames.Out.begin(), frames.Out.end(), '\f'), 3) << "four frames";
    // Without a script there are no events, so a single frame is written and needs no separator.
    const RunResult once = Run({"show", "--line", "Hi"});
    ASSERT_EQ(once.Status, 0) << once.Err;
    EXPECT_EQ(std::count(once.Out.begin(), once.Out.end(), '\f'), 0);
    EXPECT_FALSE(once.Out.empty());

    for (const auto& [args, message] : std::vector<std::pair<std::vector<std::string>, std::string>>{
             {{"lint"}, "lint needs a script: --script FILE, or FILE alone"},
             {{"show", "--events", "3"}, "--events needs --script"},
             {{"lint", "--script", clean, "--line", "x"},
              "unknown option '--line'; accepted: --script, --help"},
             {{"lint", "--script", clean, clean},
              "lint takes one script: --script '" + clean + "' or '" + clean + "', not both"},
             {{"lint", clean, broken}, "unexpected argument '" + broken + "'"},
         }) {
        const RunResult r = Run(args);
        EXPECT_EQ(r.Status, 2);
        // The whole text is compared, with the pointer to the help that belongs to these
        // arguments, and not just a beginning as in the long table of errors above.
        EXPECT_EQ(r.Err, "lcdscreen: " + message + tooltest::SeeHelp(args) + "\n");
    }
}

} // namespace
