// SPDX-License-Identifier: MIT
// lcdscreen's pictures and streams: --format, ansi and GIF pictures decoded back, standard input and output,
// the frames folder, a failing standard output, input limits and long messages.

#include "ToolRun.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <future>
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>

namespace {

using json = nlohmann::ordered_json;
using tooltest::Image;
using tooltest::Lines;
using tooltest::ReadFile;
using tooltest::RunResult;

// Each test runs the tool through the inherited Run and looks at its exit status, captured streams
// and written files. The helpers here prepare the tool's input and list what a run left in a
// folder; names given to Path and Write belong to the same folder that the tool sees as its
// relative names.
class LcdScreenOutput : public tooltest::ToolTest {
protected:
    static Streams StdinOf(std::string text) {
        Streams streams;
        streams.Stdin = std::move(text);
        return streams;
    }
    // Returns each entry of the folder, not just frame files, so a stray file makes the callers'
    // comparisons fail as well. The tests rely on this to show that foreign files survive and that
    // nothing extra is left behind.
    std::vector<std::string> FrameNames(const std::string& folder) const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(Path(folder)))
            names.push_back(entry.path().filename().string());
        // directory_iterator gives entries in no defined order, so the names are sorted by byte
        // value. Upper case comes before lower case, and the zero-padded frame numbers come out in
        // playing order, which the animation test needs to match names[i] with its trace line.
        std::sort(names.begin(), names.end());
        return names;
    }
};

// Terminal text as the ansi format writes it, back to pixels: each line holds one upper-half block per
// pixel column, after the colour sequences that change the upper (38) or lower (48) pixel's colour.
Image DecodeAnsi(const std::string& text, int* lineCount = nullptr) {
    Image image;
    // Each text line fills one row in both lists. They stay apart while a line is decoded, because
    // one block yields a pixel for two different rows, and are interleaved at the end.
    std::vector<std::vector<tooltest::Rgb>> upper, lower;
    for (const std::string& line : Lines(text)) {
        upper.emplace_back();
        lower.emplace_back();
        // The colours start afresh with each line, so a line has to set both before its first
        // block and cannot lean on the line above. Within a line they persist, since a sequence is
        // written just where a colour changes.
        tooltest::Rgb fg, bg;
        std::size_t i = 0;
        // The failure text shows the last 20 bytes of the line at most; the length test keeps
        // substr from starting before a shorter line.
        EXPECT_TRUE(line.ends_with("\x1b[0m")) << line.substr(line.size() > 20 ? line.size() - 20 : 0);
        while (i < line.size()) {
            if (line.compare(i, 2, "\x1b[") == 0) {
                const std::size_t m = line.find('m', i);
                const std::string body = line.substr(i + 2, m - i - 2);
                i = m + 1;
                // The closing reset draws nothing, so it adds no pixel and the loop moves on past
                // it.
                if (body == "0")
                    continue;
                // A body such as "38;2;16;32;48" fills selector with 38 and c with 16, 32, 48,
                // which becomes the upper colour; with 48 in front the same numbers would go to
                // the lower one.
                int selector = 0, two = 0;
                tooltest::Rgb c;
                EXPECT_EQ(std::sscanf(body.c_str(), "%d;%d;%d;%d;%d", &selector, &two, &c.R, &c.G, &c.B), 5)
                    << body;
                (selector == 38 ? fg : bg) = c;
                continue;
            }
            // The upper-half block takes three bytes in UTF-8, hence the step of 3 below. The
            // check is not fatal, and since the step is taken either way the loop still ends on a
            // wrong byte.
            EXPECT_EQ(line.compare(i, 3, "\xe2\x96\x80"), 0) << "at byte " << i;
            upper.back().push_back(fg);
            lower.back().push_back(bg);
            i += 3;
        }
    }
    if (lineCount != nullptr)
        *lineCount = static_cast<int>(upper.size());
    // The first line sets the width and the loop below holds the others to it. The height is twice
    // the line count and so always even: a picture of odd height comes back with one row more than
    // it had.
    image.Width = upper.empty() ? 0 : static_cast<int>(upper[0].size());
    image.Height = static_cast<int>(upper.size()) * 2;
    for (std::size_t y = 0; y < upper.size(); ++y) {
        EXPECT_EQ(static_cast<int>(upper[y].size()), image.Width);
        for (const auto* row : {&upper[y], &lower[y]})
            for (const auto& c : *row)
                image.Data.insert(image.Data.end(),
                                  {static_cast<std::uint8_t>(c.R), static_cast<std::uint8_t>(c.G),
                                   static_cast<std::uint8_t>(c.B)});
    }
    return image;
}

// The PPM of the same settings serves as the reference: the ansi text is decoded and compared with
// it pixel by pixel, then the row that exists only in the ansi form is checked on its own.
TEST_F(LcdScreenOutput, AnsiShowsTheExactPixelsAndPairsAnOddLastRowWithTheColor) {
    // The doubled backslashes hand the tool the characters \x0a and \x0b as typed, and the tool
    // turns these escapes into bytes itself. Color is set to three different channel values so
    // that swapped channels would show in the pairing row.
    const std::vector<std::string> setup = {"--set",  "NoOfLines=2", "--set",  "Color=#102030",
                                            "--line", "Ab",          "--line", "\\x0aInv\\x0b"};
    std::vector<std::string> args = {"render"};
    args.insert(args.end(), setup.begin(), setup.end());
    // Works on a copy of args, so every run starts from the same setup and differs only in its
    // output options.
    auto withOutput = [&](std::vector<std::string> more) {
        std::vector<std::string> all = args;
        all.insert(all.end(), more.begin(), more.end());
        return all;
    };
    ASSERT_EQ(Run(withOutput({"--output", "x.ppm"})).Status, 0);
    ASSERT_EQ(Run(withOutput({"--output", "x.ans"})).Status, 0);
    const Image ppm = tooltest::ReadPpm(Path("x.ppm"));
    // Without an odd height there would be no pairing row, and the check of row ppm.Height below
    // would ask for a row the decoded picture does not have.
    ASSERT_EQ(ppm.Height % 2, 1) << "the case needs an odd height";
    int lines = 0;
    const Image ansi = DecodeAnsi(ReadFile(Path("x.ans")), &lines);
    // Rounds up, so the odd last row gets a line of its own: 21 rows would need 11 lines, which
    // decode to 22 rows.
    EXPECT_EQ(lines, (ppm.Height + 1) / 2);
    ASSERT_EQ(ansi.Width, ppm.Width);
    for (int y = 0; y < ppm.Height; ++y)
        for (int x = 0; x < ppm.Width; ++x)
            ASSERT_EQ(ansi.At(x, y), ppm.At(x, y)) << x << "," << y;
    // Row ppm.Height is the lower half of the last text line. The picture has no pixel there, so
    // it must carry the control's Color, #102030, rather than black or a repeat of the row above.
    for (int x = 0; x < ppm.Width; ++x)
        ASSERT_EQ(ansi.At(x, ppm.Height), (tooltest::Rgb{0x10, 0x20, 0x30}))
            << "the pairing row, column " << x;

    // The same text on standard output, and the other formats named by --format.
    const RunResult out = Run(withOutput({"--output", "-", "--format", "ansi"}));
    ASSERT_EQ(out.Status, 0) << out.Err;
    EXPECT_EQ(out.Out, ReadFile(Path("x.ans")));
    // The upper-case PPM shows that format names are matched without regard to case; the bytes
    // must equal those of the file whose format came from its ending.
    EXPECT_EQ(Run(withOutput({"--output", "-", "--format", "PPM"})).Out, ReadFile(Path("x.ppm")));
    // The name picture has no ending, so the format can come from --format alone.
    ASSERT_EQ(Run(withOutput({"--output", "picture", "--format", "png"})).Status, 0);
    EXPECT_EQ(tooltest::ReadPng(Path("picture")).Data, ppm.Data);
}

// Each case must end with status 2, write nothing to standard output and give exactly one message.
// Messages are compared whole, so a changed wording, property list or colour list in the tool has
// to be changed here too.
TEST_F(LcdScreenOutput, FormatAndStreamRulesAreUsageErrors) {
    const std::string script = Write("s.txt", "[]\n");
    // The misspelt names sit on known lines, 3 in this form and 2 in the next, because the
    // messages must start with the file and line of the fault.
    const std::string form = Write("f.dfm", "object S: TLCDScreen\n  Width = 100\n  NoOfChar = 3\nend\n");
    const std::string formValue = Write("g.dfm", "object S: TLCDScreen\n  BorderStyle = bsNon\nend\n");
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // The table covers both endings a message can have: a near miss such as pgn gets a single
    // suggestion, while a word close to nothing, such as tiff or clNoSuchColour, gets the list of
    // accepted names. A malformed #RRGGBB value gets neither.
    const std::vector<Case> cases = {
        {{"render", "--output", "-"}, "--output - needs --format (png, ppm or ansi)"},
        {{"render", "--output", "x.png", "--format", "ppm"},
         "--format ppm contradicts the ending of the output file 'x.png'"},
        {{"render", "--output", "-", "--format", "pgn"}, "unknown picture format 'pgn'; did you mean 'png'?"},
        {{"render", "--output", "-", "--format", "tiff"},
         "unknown picture format 'tiff'; accepted: png, ppm, ansi"},
        {{"play", "--script", script, "--trace", "--output", "-", "--format", "png"},
         "--trace writes to standard output, so --output and --animation cannot be -"},
        {{"play", "--script", script, "--trace", "--animation", "-"},
         "--trace writes to standard output, so --output and --animation cannot be -"},
        {{"play", "--script", script, "--animation", "-", "--output", "-", "--format", "ppm"},
         "only one of --output and --animation can be standard output (-)"},
        {{"play", "--script", "-", "--lines-file", "-"},
         "standard input (-) can serve only one of --script, --form and --lines-file"},
        {{"describe", "--form", "-", "--lines-file", "-"},
         "standard input (-) can serve only one of --script, --form and --lines-file"},
        {{"describe", "--set", "PixelShape=psRond"},
         "invalid value 'psRond' for property PixelShape: expected one of psSquare, psShaped, psRound; did "
         "you "
         "mean 'psRound'?"},
        {{"describe", "--set", "PixelOn=clLim"},
         "invalid value 'clLim' for property PixelOn: expected a colour name (clRed), an integer ($00BBGGRR "
         "in hexadecimal, red last) or #RRGGBB (red first); did you mean "
         "'clLime'?"},
        {{"describe", "--set", "PixelOn=clNoSuchColour"},
         "invalid value 'clNoSuchColour' for property PixelOn: expected a colour name (clRed), an integer "
         "($00BBGGRR in hexadecimal, red last) or #RRGGBB (red first); "
         "accepted: "
         "clBlack, clMaroon, clGreen, clOlive, clNavy, clPurple, clTeal, clGray, clSilver, clRed, clLime, "
         "clYellow, clBlue, clFuchsia, clAqua, clWhite, clBtnFace, clBtnShadow, clBtnHighlight, "
         "clWindowText, "
         "clWindow"},
        {{"describe", "--set", "SpecialEffects=[spInverse, spBlinkng]"},
         "invalid value '[spInverse, spBlinkng]' for property SpecialEffects: expected a set such as [] or "
         "[spBlinking, spInverse]; did you mean 'spBlinking'?"},
        {{"describe", "--set", "NoOfChar=3"},
         "unknown property 'NoOfChar' (value '3'); did you mean 'NoOfChars'?"},
        {{"describe", "--set", "Color=#12345"},
         "invalid value '#12345' for property Color: expected a colour name (clRed), an integer ($00BBGGRR "
         "in hexadecimal, red last) or #RRGGBB (red first)"},
        {{"describe", "--set", "Color=#GG0000"},
         "invalid value '#GG0000' for property Color: expected a colour name (clRed), an integer ($00BBGGRR "
         "in hexadecimal, red last) or #RRGGBB (red first)"},
        {{"help", "rendr"}, "unknown verb 'rendr'; did you mean 'render'?"},
        {{"play", "--script", script, "--overwrite"}, "--overwrite needs --frames"},
        {{"describe", "--form", form},
         form + ":3: unknown property 'NoOfChar' (value '3'); did you mean 'NoOfChars'?"},
        {{"describe", "--form", formValue},
         formValue +
             ":2: invalid value 'bsNon' for property BorderStyle: expected one of bsRaised, bsLowered, "
             "bsSingle, bsNone; did you mean 'bsNone'?"},
        {{"--verison"}, "unknown option '--verison'; did you mean '--version'?"},
    };
    for (const auto& c : cases) {
        std::string shown;
        for (const auto& a : c.args)
            shown += " " + a;
        // All cases share the checks below, so the joined arguments are what tells in a failure
        // which case it was.
        SCOPED_TRACE(shown);
        const RunResult r = Run(c.args);
        EXPECT_EQ(r.Status, 2);
        EXPECT_EQ(r.Out, "");
        EXPECT_EQ(r.Err, "lcdscreen: " + c.message + tooltest::SeeHelp(c.args) + "\n");
    }
    // A file named only by its ending is a fine name.
    for (const char* name : {".png", ".ppm"}) {
        // std::filesystem treats a name like .png as a stem without an extension, so a format
        // choice resting on path::extension() alone would fail here. The run must take the format
        // from the name and create the file.
        const RunResult r = Run({"render", "--output", name});
        EXPECT_EQ(r.Status, 0) << r.Err;
        EXPECT_TRUE(std::filesystem::exists(Path(name)));
    }
}

// One input after another is read from standard input under the name -, and the last part checks
// that a script read that way really plays.
TEST_F(LcdScreenOutput, StandardInputServesTheScriptTheFormOrTheLinesFile) {
    const std::string form = "object Panel: TLCDScreen\n  NoOfChars = 4\nend\n";
    RunResult r = Run({"describe", "--form", "-"}, StdinOf(form));
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(tooltest::FormValue(r.Out, "NoOfChars"), "4");

    // Covers three rules at once: CR LF ends a line without leaving the CR in it, the last line
    // counts although no line end follows, and the escape \x21 becomes an exclamation mark.
    r = Run({"describe", "--lines-file", "-"}, StdinOf("one\r\ntwo\\x21"));
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(tooltest::FormStrings(r.Out), (std::vector<std::string>{"'one'", "'two!'"}));
    r = Run({"describe", "--lines-file", "-"}, StdinOf("ok\nbad\\q\n"));
    EXPECT_EQ(r.Err.rfind("lcdscreen: standard input:2: invalid escape '\\q'", 0), 0u) << r.Err;

    r = Run({"play", "--script", "-", "--trace", "--line", "ab"}, StdinOf("[horzscroll(1);]\n"));
    ASSERT_EQ(r.Status, 0) << r.Err;
    // The script has one line and does not repeat, so exactly one event is traced. After
    // horzscroll(1) the text ab starts one column further right, and the line is filled up with
    // blanks.
    ASSERT_EQ(Lines(r.Out).size(), 1u);
    EXPECT_EQ(json::parse(Lines(r.Out)[0])["displayLines"], json::array({" ab       "}));
    EXPECT_EQ(json::parse(Lines(r.Out)[0])["lineExecuted"], json::array({0}));
}

TEST_F(LcdScreenOutput, Utf8TextMapsToWindows1252AndEscapesStayBytes) {
    struct Case {
        std::string text;
        std::string written; // as describe writes the line
    };
    // Each character becomes its single Windows-1252 byte: U+00E9 is 233, the euro sign 128, the
    // curly quotes 147 and 148. Escapes are decoded apart from the UTF-8 conversion: \xe9\x80 is
    // no valid UTF-8, yet it must arrive as the bytes 233 and 128. Describe writes bytes outside
    // ASCII as # and their number, outside the quotes.
    const std::vector<Case> cases = {
        {"caf\xc3\xa9", "'caf'#233"},     {"\xe2\x82\xac\xe2\x80\x9cq\xe2\x80\x9d", "#128#147'q'#148"},
        {"\xc5\xb8\xc2\xa0", "#159#160"}, {"\\xe9\\x80", "#233#128"},
        {"plain \\\\", "'plain \\'"},
    };
    for (const auto& c : cases) {
        const RunResult r = Run({"describe", "--line", c.text, "--utf8"});
        ASSERT_EQ(r.Status, 0) << r.Err;
        EXPECT_EQ(tooltest::FormStrings(r.Out), std::vector<std::string>{c.written}) << c.text;
    }
    // Before the verb it holds as well; without it the same bytes stand for themselves.
    EXPECT_EQ(tooltest::FormStrings(Run({"--utf8", "describe", "--line", "\xc3\xa9"}).Out),
              std::vector<std::string>{"#233"});
    // Without --utf8 the two bytes of the same letter, 0xC3 and 0xA9, stay two characters, 195 and
    // 169.
    EXPECT_EQ(tooltest::FormStrings(Run({"describe", "--line", "\xc3\xa9"}).Out),
              std::vector<std::string>{"#195#169"});
    // The option applies to text from a file as well: U+00E4 becomes 228 and the trade mark sign
    // U+2122 becomes 153.
    const RunResult file =
        Run({"describe", "--utf8", "--lines-file", Write("u.txt", "\xc3\xa4\n\xe2\x84\xa2\n")});
    EXPECT_EQ(tooltest::FormStrings(file.Out), (std::vector<std::string>{"#228", "#153"}));

    // Two kinds of refusal: a well-formed character that Windows-1252 lacks is named by its code
    // point, while a byte that begins no valid sequence is named by itself. The latter are 0xFF,
    // which UTF-8 never uses, a lead byte with nothing after it, and 0xC0 0xAF, an overlong form
    // of the slash. Positions count bytes from 1, so the character after a is at byte 2.
    const std::vector<std::pair<std::string, std::string>> refused = {
        {"a\xe4\xb8\xad",
         "--line: the character U+4E2D '\\xe4\\xb8\\xad' at byte 2 of the text has no code in "
         "Windows-1252"},
        {"\xc2\x81",
         "--line: the character U+0081 '\\xc2\\x81' at byte 1 of the text has no code in Windows-1252"},
        {"x\xff", "--line: the byte \\xff at byte 2 of the text starts no UTF-8 character"},
        {"\xc3", "--line: the byte \\xc3 at byte 1 of the text starts no UTF-8 character"},
        {"\xc0\xaf", "--line: the byte \\xc0 at byte 1 of the text starts no UTF-8 character"},
    };
    for (const auto& [text, message] : refused) {
        const RunResult r = Run({"describe", "--utf8", "--line", text});
        EXPECT_EQ(r.Status, 2);
        EXPECT_EQ(r.Err, "lcdscreen: " + message + " (see lcdscreen describe --help)\n");
    }
}

TEST_F(LcdScreenOutput, WebColoursMeanTheSameAsTheirPattern) {
    // Checks colours from the command line and from a form in one run. They set different
    // properties, so neither source hides the other.
    const RunResult web = Run({"describe", "--set", "PixelOn=#FF8000", "--set", "Color=#c0c0c0", "--form",
                               Write("f.dfm", "object S: TLCDScreen\n  PixelOff = #010203\nend\n")});
    ASSERT_EQ(web.Status, 0) << web.Err;
    // The web form has red first and the integer has red last, so #FF8000 turns into $000080FF. A
    // value that has a name is written by that name, as #c0c0c0 shows, which also proves that
    // lower-case digits are taken.
    EXPECT_EQ(tooltest::FormValue(web.Out, "PixelOn"), "$000080FF");
    EXPECT_EQ(tooltest::FormValue(web.Out, "Color"), "clSilver");
    EXPECT_EQ(tooltest::FormValue(web.Out, "PixelOff"), "$00030201");
}

// Three outputs have to agree: the JSON list is walked, and each entry is looked up in the plain
// text and in what describe writes for an untouched control.
TEST_F(LcdScreenOutput, PropertiesListEverySettableNameWithItsDefault) {
    const RunResult text = Run({"properties"});
    ASSERT_EQ(text.Status, 0);
    const RunResult r = Run({"properties", "--json"});
    ASSERT_EQ(r.Status, 0) << r.Err;
    const json list = json::parse(r.Out);
    const RunResult described = Run({"describe"});
    std::vector<std::string> names;
    for (const auto& p : list) {
        names.push_back(p["name"]);
        EXPECT_FALSE(p["help"].get<std::string>().empty()) << p["name"];
        EXPECT_NE(text.Out.find(p["name"].get<std::string>() + ": " + p["kind"].get<std::string>()),
                  std::string::npos)
            << p["name"];
        const std::string written = tooltest::FormValue(described.Out, p["name"]);
        // The default is compared only where FormValue finds a value in describe's output; for
        // other properties this loop does not check the listed default.
        if (!written.empty()) {
            EXPECT_EQ(p["default"], written) << p["name"];
        }
    }
    // A new settable property changes this count, and one added near the front also changes the
    // order pinned below.
    EXPECT_EQ(names.size(), 31u);
    EXPECT_EQ((std::vector<std::string>(names.begin(), names.begin() + 6)),
              (std::vector<std::string>{"Left", "Top", "Width", "Height", "About", "AnimationDelay"}));
    const auto find = [&](const std::string& name) {
        for (const auto& p : list)
            if (p["name"] == name)
                return p;
        // A missing name gives a null value instead of an exception. Indexing that null gives null
        // again, so the comparisons below fail with a readable message and do not abort the test.
        return json();
    };
    // For a number, values holds the lowest and highest accepted value; for an enumeration it
    // holds the names in order.
    EXPECT_EQ(find("NoOfChars")["values"], json::array({0, 255}));
    EXPECT_EQ(find("Intensity")["values"], json::array({-128, 127}));
    EXPECT_EQ(find("DotMatrix")["values"], json::array({"mat5x7", "mat7x9", "mat9x12"}));
    EXPECT_EQ(find("DotMatrix")["kind"], "enumeration");
    EXPECT_EQ(find("Visible")["default"], "True");
    EXPECT_EQ(find("PixelOff")["default"], "$00AAAAAA");
    EXPECT_EQ(find("Color")["kind"], "colour");
}

TEST_F(LcdScreenOutput, EachVerbHasItsOwnHelp) {
    for (const char* verb : {"render", "describe", "play", "show", "lint", "properties"}) {
        SCOPED_TRACE(verb);
        const RunResult a = Run({"help", verb});
        const RunResult b = Run({verb, "--help"});
        ASSERT_EQ(a.Status, 0);
        // Both ways of asking must give the same text, so the checks below need to look at only
        // one of them.
        EXPECT_EQ(a.Out, b.Out);
        EXPECT_EQ(b.Status, 0);
        const auto lines = Lines(a.Out);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0].rfind(std::string("Usage: lcdscreen ") + verb, 0), 0u) << lines[0];
        // The example runs the verb.
        const auto example = std::find(lines.begin(), lines.end(), "Example:");
        // These two checks are fatal because the next line reads the entry after "Example:";
        // without them a help text that lacks or ends with that heading would be read past its
        // end.
        ASSERT_NE(example, lines.end());
        ASSERT_NE(example + 1, lines.end());
        EXPECT_EQ((example + 1)->rfind(std::string("  lcdscreen ") + verb, 0), 0u);
    }
    // Every option on one line of its own, each named in the synopsis.
    const std::string play = Run({"play", "--help"}).Out;
    for (const char* option :
         {"--script FILE", "--current-line N", "--events N", "--trace", "--frames DIR", "--overwrite",
          "--output FILE", "--format FORMAT", "--animation FILE", "--quiet", "--form FILE",
          "--set NAME=VALUE", "--line TEXT", "--lines-file FILE", "--utf8"}) {
        // The line break and two blanks in front tie the option to the start of a line, so a
        // mention in the synopsis does not count. The blank behind it requires more text on the
        // same line and keeps a longer option word from matching.
        EXPECT_NE(play.find("\n  " + std::string(option) + " "), std::string::npos) << option;
    }
}

// --- the animation ---------------------------------------------------------------------------------------

struct GifFrame {
    Image Canvas; // the whole picture after this frame
    int DelayHundredths = 0;
};

// Every frame of a GIF composed onto the canvas as a viewer does (the frames do not dispose).
std::vector<GifFrame> ReadGif(const std::filesystem::path& path, bool* loops = nullptr) {
    // Failures are reported with ADD_FAILURE and an empty result, because the fatal ASSERT macros
    // work only in functions that return void. The caller's check of the frame count then stops
    // the test.
    int error = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
    if (gif == nullptr) {
        ADD_FAILURE() << "cannot open " << path << ": " << GifErrorString(error);
        return {};
    }
    std::vector<GifFrame> frames;
    if (DGifSlurp(gif) != GIF_OK) {
        ADD_FAILURE() << "cannot decode " << path << ": " << GifErrorString(gif->Error);
        // The error text is read before this call, since closing frees gif. From here on each way
        // out has to close the handle once.
        DGifCloseFile(gif, &error);
        return {};
    }
    Image canvas;
    canvas.Width = gif->SWidth;
    canvas.Height = gif->SHeight;
    // The canvas starts black with three bytes per pixel and lives across all frames, because a
    // later frame may cover only a part of it.
    canvas.Data.assign(static_cast<std::size_t>(canvas.Width) * canvas.Height * 3, 0);
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& image = gif->SavedImages[i];
        const GifImageDesc& d = image.ImageDesc;
        // A frame's own colour table takes precedence over the file's shared one. The test scripts
        // that change the intensity are there to produce both kinds.
        const ColorMapObject* map = d.ColorMap != nullptr ? d.ColorMap : gif->SColorMap;
        for (int y = 0; y < d.Height; ++y)
            for (int x = 0; x < d.Width; ++x) {
                const int index = image.RasterBits[y * d.Width + x];
                EXPECT_LT(index, map->ColorCount);
                const GifColorType c = map->Colors[index];
                // A frame may be a smaller rectangle placed at Left, Top; pixels outside it keep
                // what earlier frames drew. On a canvas 157 pixels wide, the first pixel of a
                // frame at Left 10, Top 2 goes to byte (2 * 157 + 10) * 3 = 972.
                const std::size_t at = (static_cast<std::size_t>(d.Top + y) * canvas.Width +
                                        static_cast<std::size_t>(d.Left + x)) *
                                       3;
                canvas.Data[at] = c.Red;
                canvas.Data[at + 1] = c.Green;
                canvas.Data[at + 2] = c.Blue;
            }
        GraphicsControlBlock control{};
        EXPECT_EQ(DGifSavedExtensionToGCB(gif, i, &control), GIF_OK);
        // The composing above simply overwrites and never restores or skips a pixel. That is right
        // only for frames that stay in place and have no transparent colour, so both are checked
        // here.
        EXPECT_EQ(control.DisposalMode, DISPOSE_DO_NOT);
        EXPECT_EQ(control.TransparentColor, NO_TRANSPARENT_COLOR);
        // The canvas is copied into the frame, so drawing the next frame leaves the stored picture
        // unchanged.
        frames.push_back({canvas, control.DelayTime});
    }
    if (loops != nullptr) {
        *loops = false;
        const SavedImage& first = gif->SavedImages[0];
        // The loop setting is a pair of blocks, the name NETSCAPE2.0 and then its data, so the
        // search stops one short of the end to keep e + 1 valid.
        for (int e = 0; e + 1 < first.ExtensionBlockCount; ++e)
            if (first.ExtensionBlocks[e].Function == APPLICATION_EXT_FUNC_CODE &&
                std::string(reinterpret_cast<const char*>(first.ExtensionBlocks[e].Bytes), 11) ==
                    "NETSCAPE2.0") {
                // The data is the byte 1 followed by a two-byte repeat count, low byte first; a
                // count of 0 means that the animation repeats for ever.
                const auto* b = first.ExtensionBlocks[e + 1].Bytes;
                *loops = first.ExtensionBlocks[e + 1].ByteCount == 3 && b[0] == 1 && b[1] == 0 && b[2] == 0;
            }
    }
    DGifCloseFile(gif, &error);
    return frames;
}

// One run writes the trace, the single frames and the GIF. The expected animation is built from
// the first two and compared with the decoded GIF, so the pictures and delays are not written down
// by hand.
TEST_F(LcdScreenOutput, TheAnimationHoldsEveryPictureWithTheVirtualClocksDelays) {
    struct Case {
        std::string name;
        std::string script;
        std::vector<std::string> extra;
    };
    const std::vector<Case> cases = {
        // Sweeps, pauses that repeat a picture, and a script that ends by itself (last frame one second).
        {"info panel",
         "[animationdelay(100); infopaneloff(0);]\n[animationdelay(1000);]\n[animationdelay(30); "
         "infopanelon(0);]\n[animationdelay(2000);]\n",
         {"--set", "NoOfChars=3", "--set", "NoOfLines=2", "--line", "abc", "--line", "xyz"}},
        // New colours on every event (so frames bring tables of their own), cut by the event limit.
        {"intensity",
         "[setintensity(-20); animationdelay(44);]\n[setintensity(60);]\n[horzscroll(1); "
         "animationdelay(3);]\n",
         {"--set", "AnimationRepeating=True", "--events", "7", "--line", "Hi", "--set",
          "PixelShape=psRound"}},
        // A frame with a table of its own, then frames back in the first frame's colours.
        {"fade and back",
         "[setintensity(-40); animationdelay(50);]\n[setintensity(127);]\n",
         {"--set", "AnimationRepeating=True", "--events", "6", "--line", "Hi"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one folder, and play refuses a folder that already holds frames unless
        // --overwrite is given.
        std::filesystem::remove_all(Path("frames"));
        std::vector<std::string> args = {"play",        "--script", Write("s.txt", c.script),
                                         "--trace",     "--frames", "frames",
                                         "--animation", "a.gif"};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const RunResult r = Run(args);
        ASSERT_EQ(r.Status, 0) << r.Err;
        const auto trace = Lines(r.Out);
        const auto names = FrameNames("frames");
        // The first frame is the picture before any event, so there is one frame more than there
        // are trace lines. The indexing below depends on it: frame i belongs to trace line i - 1.
        ASSERT_EQ(names.size(), trace.size() + 1);

        // Expected: the --frames pictures, equal neighbours merged, each shown until the next event.
        std::vector<GifFrame> expected;
        // No trace line describes the time before the first event, so the first picture gets 250
        // ms unless the case sets AnimationDelay. The 15 skipped below is the length of
        // "AnimationDelay=".
        int startDelay = 250;
        for (std::size_t i = 0; i + 1 < c.extra.size(); ++i)
            if (c.extra[i] == "--set" && c.extra[i + 1].starts_with("AnimationDelay="))
                startDelay = std::stoi(c.extra[i + 1].substr(15));
        std::vector<int> shownMs;
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (i + 1 < names.size()) {
                // A picture stays until the next event, so its time is the delay in force after
                // the event that drew it, not the delay before it.
                shownMs.push_back(i == 0 ? startDelay
                                         : json::parse(trace[i - 1])["animationDelay"].get<int>());
            } else {
                const json last = json::parse(trace.back());
                // No event follows the last picture. If the animation is still enabled, as when
                // the event limit cuts it, the current delay counts; if the script ended by
                // itself, the picture stands for 1000 ms.
                shownMs.push_back(last["animationEnabled"] ? last["animationDelay"].get<int>() : 1000);
            }
        }
        std::vector<int> mergedMs;
        for (std::size_t i = 0; i < names.size(); ++i) {
            const Image picture = tooltest::ReadPng(Path("frames") / names[i]);
            // Only direct neighbours are merged, their times added up; a picture that returns
            // later is a frame again. The sums stay in milliseconds, because rounding each part
            // first would lose time.
            if (!expected.empty() && expected.back().Canvas.Data == picture.Data) {
                mergedMs.back() += shownMs[i];
                continue;
            }
            expected.push_back({picture, 0});
            mergedMs.push_back(shownMs[i]);
        }
        bool loops = false;
        const auto frames = ReadGif(Path("a.gif"), &loops);
        EXPECT_TRUE(loops);
        EXPECT_EQ(ReadFile(Path("a.gif")).substr(0, 6), "GIF89a");
        ASSERT_EQ(frames.size(), expected.size());
        // Guards the case itself: if no pictures were equal, the merging would go untested without
        // anyone noticing.
        if (c.name == "info panel") {
            ASSERT_LT(expected.size(), names.size()) << "the case should merge frames";
        }
        for (std::size_t i = 0; i < frames.size(); ++i) {
            SCOPED_TRACE("frame " + std::to_string(i));
            ASSERT_EQ(frames[i].Canvas.Width, expected[i].Canvas.Width);
            ASSERT_EQ(frames[i].Canvas.Height, expected[i].Canvas.Height);
            EXPECT_TRUE(frames[i].Canvas.Data == expected[i].Canvas.Data);
            // GIF delays are hundredths of a second, rounded to the nearest and at least 2. So 44
            // ms gives 4 and 250 ms gives 25, while 3 ms rounds to 0 and is raised to 2. Two
            // merged pictures of 44 ms give 9, not 4 + 4.
            EXPECT_EQ(frames[i].DelayHundredths, std::max(2, (mergedMs[i] + 5) / 10)) << mergedMs[i];
        }
    }
}

TEST_F(LcdScreenOutput, TheAnimationGoesToStandardOutput) {
    const std::string script = Write("s.txt", "[horzscroll(1);]\n");
    const std::vector<std::string> args = {"play", "--script", script, "--line", "ab", "--events", "3"};
    std::vector<std::string> toFile = args, toStdout = args;
    toFile.insert(toFile.end(), {"--animation", "a.gif"});
    toStdout.insert(toStdout.end(), {"--animation", "-"});
    ASSERT_EQ(Run(toFile).Status, 0);
    const RunResult r = Run(toStdout);
    ASSERT_EQ(r.Status, 0) << r.Err;
    // The two runs differ only in where the animation goes, so the streams must be equal byte for
    // byte; any extra text on standard output would show here.
    EXPECT_EQ(r.Out, ReadFile(Path("a.gif")));
}

TEST_F(LcdScreenOutput, AFramesFolderOfAnEarlierRunNeedsOverwrite) {
    const std::string script = Write("s.txt", "[]\n");
    std::filesystem::create_directory(Path("frames"));
    // These four count as frames: the prefix frame-, four or more digits, then .png. The file with
    // five digits shows that long runs are recognised too.
    for (const char* name : {"frame-0000.png", "frame-0001.png", "frame-0002.png", "frame-12345.png"})
        Write("frames/" + std::string(name), "old");
    // Near misses that must be left alone: too few digits, a further ending, another name
    // altogether, and a capital F.
    for (const char* name : {"frame-1.png", "frame-0000.png.txt", "notes.txt", "Frame-0000.png"})
        Write("frames/" + std::string(name), "keep");

    const RunResult refused = Run({"play", "--script", script, "--frames", "frames"});
    EXPECT_EQ(refused.Status, 2);
    EXPECT_EQ(refused.Err,
              "lcdscreen: the frames directory 'frames' already holds 4 frame files "
              "(frame-0000.png, ...); give --overwrite to replace them (see lcdscreen play --help)\n");
    // The refusal must come before anything is deleted or written, so the old content is still
    // there.
    EXPECT_EQ(ReadFile(Path("frames/frame-0002.png")), "old");

    const RunResult r = Run({"play", "--script", script, "--frames", "frames", "--overwrite"});
    ASSERT_EQ(r.Status, 0) << r.Err;
    // The script has one event, so the run writes frames 0 and 1. The old frames 0002 and 12345
    // must be gone, or they would look like part of the new run, while the four foreign files
    // stay.
    EXPECT_EQ(FrameNames("frames"),
              (std::vector<std::string>{"Frame-0000.png", "frame-0000.png", "frame-0000.png.txt",
                                        "frame-0001.png", "frame-1.png", "notes.txt"}));
    // Frame 1 existed before with the text "old"; that it reads as a PNG of the default width
    // proves it was replaced.
    EXPECT_EQ(tooltest::ReadPng(Path("frames/frame-0001.png")).Width, 157);
}

TEST_F(LcdScreenOutput, TheTraceStopsAtTheFirstFailedWrite) {
    const std::string script = Write("s.txt", "[horzscroll(1);]\n");
    const std::vector<std::string> args = {
        "play", "--script", script, "--trace", "--set", "AnimationRepeating=True", "--events", "10000000"};
    // Both targets fail on writing, in different ways: /dev/full opens normally and reports a full
    // device, while the pipe has no reader. For the pipe the tool must come back with status 1 and
    // a message, and not be ended by the SIGPIPE signal.
    for (const bool pipe : {false, true}) {
        SCOPED_TRACE(pipe ? "closed pipe" : "/dev/full");
        Streams streams;
        if (pipe)
            streams.StdoutClosedPipe = true;
        else
            streams.StdoutPath = "/dev/full";
        const auto start = std::chrono::steady_clock::now();
        const RunResult r = Run(args, streams);
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(r.Status, 1);
        EXPECT_EQ(r.Err, std::string("lcdscreen: cannot write to standard output: ") +
                             (pipe ? "Broken pipe" : "No space left on device") + "\n");
        // Ten million events take over a minute; the first failure comes after a few hundred.
        EXPECT_LT(took, std::chrono::seconds(20));
    }
}

TEST_F(LcdScreenOutput, InputsOverTheLimitAreRefusedWithoutReadingOn) {
    const std::string big = Path("big.txt").string();
    {
        // The inner block closes the stream, so everything is on disk before the size is checked.
        // Each line is 1023 characters and a line feed, 1024 bytes; 65536 of them make exactly 64
        // MiB.
        std::ofstream out(big, std::ios::binary);
        const std::string line(1023, 'x');
        for (int i = 0; i < 64 * 1024; ++i)
            out << line << '\n';
    }
    ASSERT_EQ(std::filesystem::file_size(big), std::size_t{64} << 20);
    // Exactly at the limit is fine.
    EXPECT_EQ(Run({"play", "--script", big, "--events", "0"}).Status, 0);
    Write("more.txt", "");
    // Grows the empty file to one byte over the limit without writing the data. Together with the
    // run above this pins both sides of the boundary.
    std::filesystem::resize_file(Path("more.txt"), (std::size_t{64} << 20) + 1);
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // /dev/zero never ends and reports no useful size, so a check of the file size beforehand is
    // not enough: the limit has to stop the reading itself, or these runs would not finish.
    const std::vector<Case> cases = {
        {{"play", "--script", "/dev/zero"}, "the input file '/dev/zero' holds more than 64 MiB"},
        {{"describe", "--form", "/dev/zero"}, "the input file '/dev/zero' holds more than 64 MiB"},
        {{"describe", "--lines-file", "/dev/zero"}, "the input file '/dev/zero' holds more than 64 MiB"},
        {{"describe", "--lines-file", "more.txt"}, "the input file 'more.txt' holds more than 64 MiB"},
    };
    for (const auto& c : cases) {
        const RunResult r = Run(c.args);
        EXPECT_EQ(r.Status, 2);
        EXPECT_EQ(r.Err, "lcdscreen: " + c.message + tooltest::SeeHelp(c.args) + "\n");
    }
}

TEST_F(LcdScreenOutput, ALongMessageIsCutWhereTheToolPrintsIt) {
    const std::string digits(1 << 20, '7');
    const std::string script = Write("s.txt", "[horzscroll(" + digits + "x);]\n");
    const RunResult r = Run({"play", "--script", script, "--trace", "--events", "2"});
    // A bad argument in a script is reported while playing and does not make the run fail, so the
    // status stays 0 and the message appears on standard error and in the trace.
    ASSERT_EQ(r.Status, 0);
    const std::string message = "'" + digits + "x' is not a valid integer value";
    // The first 4096 bytes are kept and the note gives the full length, here 1 + 1048576 + 1 + 30
    // = 1048608 bytes. The note comes on top of the 4096.
    const std::string cut =
        message.substr(0, 4096) + "...[cut: " + std::to_string(message.size()) + " bytes in all]";
    EXPECT_EQ(r.Err, cut + "\n" + cut + "\n");
    for (const auto& line : Lines(r.Out))
        EXPECT_EQ(json::parse(line)["error"], cut);

    // A usage error that repeats a huge argument is cut the same way (one argument holds at most 128 KiB).
    const std::string number(100000, '9');
    const RunResult usage = Run({"describe", "--set", "NoOfChars=" + number});
    EXPECT_EQ(usage.Status, 2);
    const std::string refusal =
        "invalid value '" + number + "' for property NoOfChars: out of range 0 to 255";
    // Only the message is cut. The pointer to the help is added afterwards, so it remains readable
    // however long the argument was.
    EXPECT_EQ(usage.Err, "lcdscreen: " + refusal.substr(0, 4096) +
                             "...[cut: " + std::to_string(refusal.size()) +
                             " bytes in all] (see lcdscreen describe --help)\n");

    // A cut never splits an escape.
    const std::string escaped = Write("e.txt", "[horzscroll(" + std::string(4093, '1') + "\x01\x01);]\n");
    const RunResult e = Run({"play", "--script", escaped, "--events", "1"});
    // "'", 4093 digits, two escapes of four bytes and "' is not a valid integer value".
    EXPECT_EQ(Lines(e.Err).at(0).substr(4090),
              "1111...[cut: " + std::to_string(1 + 4093 + 8 + 30) + " bytes in all]");
}

// Pictures, frames and animations write through a symbolic link and keep the mode of the file they replace;
// a hard-linked file is written in place, so every name sees the new picture.
TEST_F(LcdScreenOutput, OutputsAreWrittenThroughLinksAndKeepTheirMode) {
    namespace fs = std::filesystem;
    const std::string script = Write("s.txt", "[horzscroll(1);]\n");
    fs::create_directory(Path("real"));
    struct Case {
        std::vector<std::string> args;
        std::string link;
    };
    const std::vector<Case> cases = {
        {{"render", "--output", "link.png"}, "link.png"},
        {{"play", "--script", script, "--events", "2", "--output", "link.ppm"}, "link.ppm"},
        {{"play", "--script", script, "--events", "2", "--animation", "link.gif"}, "link.gif"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        const fs::path target = Path("real") / ("target-" + c.link);
        Write("real/target-" + c.link, "old");
        // Readable and writable by the owner alone, so that a replacement created with the more
        // open mode usual for new files would show in the check below.
        fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
        // The link holds a relative path, which the system resolves from the folder of the link.
        fs::create_symlink(fs::path("real") / ("target-" + c.link), Path(c.link));
        const RunResult r = Run(c.args);
        ASSERT_EQ(r.Status, 0) << r.Err;
        // Renaming a finished file onto the link's own name would turn the link into a regular
        // file and leave the target old; this check and the next catch both halves of that.
        EXPECT_TRUE(fs::is_symlink(Path(c.link)));
        EXPECT_NE(ReadFile(target), "old");
        EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write);
    }
    EXPECT_EQ(tooltest::ReadPng(Path("real/target-link.png")).Width, 157);

    Write("picture.ppm", "old");
    // Both names stand for one file. Replacing picture.ppm by a rename would give that name a new
    // file and leave other-name.ppm with the old bytes, so the equality below holds only for
    // writing in place.
    fs::create_hard_link(Path("picture.ppm"), Path("other-name.ppm"));
    ASSERT_EQ(Run({"render", "--output", "picture.ppm"}).Status, 0);
    EXPECT_EQ(ReadFile(Path("other-name.ppm")), ReadFile(Path("picture.ppm")));
    EXPECT_EQ(tooltest::ReadPpm(Path("other-name.ppm")).Width, 157);

    // A frames folder that is a link to a folder gets the frames in that folder.
    fs::create_directory(Path("real/frames"));
    fs::create_directory_symlink(fs::path("real") / "frames", Path("frames"));
    ASSERT_EQ(Run({"play", "--script", script, "--events", "1", "--frames", "frames"}).Status, 0);
    EXPECT_TRUE(fs::is_symlink(Path("frames")));
    // One event gives two frames, listed through the real folder and not through the link.
    EXPECT_EQ(FrameNames("real/frames"), (std::vector<std::string>{"frame-0000.png", "frame-0001.png"}));
}

// A run of over a second shows its progress on a terminal's standard error, and never elsewhere.
TEST_F(LcdScreenOutput, AProgressLineShowsOnATerminalOnly) {
    const std::string script = Write("s.txt", "[horzscroll(1);]\n");
    const auto play = [&](std::uint64_t events) {
        return std::vector<std::string>{"play",
                                        "--script",
                                        script,
                                        "--line",
                                        "abc",
                                        "--set",
                                        "AnimationRepeating=True",
                                        "--events",
                                        std::to_string(events)};
    };
    // The line shows from the second second on: the run is made to last about three, however fast this
    // machine (or this build) plays.
    constexpr std::uint64_t kTrial = 200000;
    // A trial run measures the speed of this machine, and the real run is scaled from it. If
    // 200000 events take half a second, three seconds need 1200000.
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(Run(play(kTrial)).Status, 0);
    const double trial = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The lower bound of a millisecond avoids a division by zero and limits the result to 600
    // million events. On a machine where the trial itself takes longer than three seconds, the
    // next line keeps at least the trial's count.
    const auto events = static_cast<std::uint64_t>(static_cast<double>(kTrial) * 3.0 / std::max(trial, 1e-3));
    const std::vector<std::string> args = play(std::max(events, kTrial));
    Streams terminal;
    terminal.StderrTerminal = true;
    const RunResult shown = Run(args, terminal);
    ASSERT_EQ(shown.Status, 0);
    // Carriage return and ESC[K go back to the start of the line and clear it, so each update
    // overwrites the last. The same pair must end the output, or a remnant would stay in front of
    // the shell's prompt.
    EXPECT_NE(shown.Err.find("\r\x1b[Kplay: "), std::string::npos) << shown.Err;
    EXPECT_NE(shown.Err.find(" events/s"), std::string::npos);
    EXPECT_TRUE(shown.Err.ends_with("\r\x1b[K")) << "the line is cleared at the end";

    std::vector<std::string> quiet = args;
    quiet.push_back("--quiet");
    // The same long run on the same terminal, so an empty standard error is due to --quiet and not
    // to a run too short to show progress.
    EXPECT_EQ(Run(quiet, terminal).Err, "");
    EXPECT_EQ(Run(args).Err, "") << "standard error is a file";
}

} // namespace

// What is no regular file cannot be replaced by a rename: a device or a FIFO gets the bytes straight, and
// a failure names it with the system's reason.
TEST_F(LcdScreenOutput, OutputsThatAreNoRegularFileAreWrittenStraightThrough) {
    namespace fs = std::filesystem;
    ASSERT_EQ(Run({"render", "--output", "picture.ppm"}).Status, 0);
    const std::string picture = ReadFile(Path("picture.ppm"));

    ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);
    // The reader opens the FIFO as the tool does, so neither waits for the other for ever.
    auto read = std::async(std::launch::async, [&] { return ReadFile(Path("fifo")); });
    const RunResult fifo = Run({"render", "--output", "fifo", "--format", "ppm"});
    EXPECT_EQ(fifo.Status, 0) << fifo.Err;
    // If the tool failed without opening the FIFO, the reader is still waiting and get() below
    // would never return. O_NONBLOCK keeps this open from waiting in its turn when no reader is
    // there.
    if (read.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        ::close(::open(Path("fifo").c_str(), O_WRONLY | O_NONBLOCK)); // let the reader go: it sees the end
    EXPECT_EQ(read.get(), picture);
    // A rename would have put a regular file in place of the FIFO, even though the reader might
    // have got its bytes.
    EXPECT_TRUE(fs::is_fifo(Path("fifo")));

    const std::string script = Write("s.txt", "[horzscroll(1);]\n");
    // The picture needs --format because /dev/null has no ending to tell it; the animation does
    // not, since it has one format only.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"render", "--output", "/dev/null", "--format", "png"},
          std::vector<std::string>{"play", "--script", script, "--events", "2", "--animation",
                                   "/dev/null"}}) {
        const RunResult r = Run(args);
        EXPECT_EQ(r.Status, 0) << r.Err;
        EXPECT_EQ(r.Err, "");
    }
    const RunResult full = Run({"render", "--output", "/dev/full", "--format", "ppm"});
    EXPECT_EQ(full.Status, 1);
    EXPECT_EQ(full.Err, "lcdscreen: cannot write '/dev/full': No space left on device\n");
    // Nothing was left beside the FIFO.
    EXPECT_EQ(FrameNames("."), (std::vector<std::string>{"fifo", "picture.ppm", "s.txt"}));
}

// PNG, PPM and GIF bytes never go to a terminal; terminal text does.
TEST_F(LcdScreenOutput, BinaryPicturesAreRefusedOnATerminal) {
    const std::string script = Write("s.txt", "[horzscroll(1);]\n");
    Streams terminal;
    terminal.StdoutTerminal = true;
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // The terminal is reached by - and by the name /dev/stdout, and both must be refused, so the
    // check has to look at what the output is and not just at how it is written. The GIF message
    // offers no ansi format, since that exists for single pictures only.
    const std::vector<Case> cases = {
        {{"render", "--output", "-", "--format", "png"},
         "will not write a PNG picture to the terminal (standard output); give a file, or --format ansi for "
         "terminal text"},
        {{"render", "--output", "/dev/stdout", "--format", "png"},
         "will not write a PNG picture to the terminal '/dev/stdout'; give a file, or --format ansi for "
         "terminal text"},
        {{"play", "--script", script, "--output", "-", "--format", "ppm"},
         "will not write a PPM picture to the terminal (standard output); give a file, or --format ansi for "
         "terminal text"},
        {{"play", "--script", script, "--animation", "-"},
         "will not write a GIF animation to the terminal (standard output); give --animation a file"},
    };
    for (const auto& c : cases) {
        const RunResult r = Run(c.args, terminal);
        EXPECT_EQ(r.Status, 2);
        // Not a byte may reach the terminal before the refusal, or it would already be disturbed.
        EXPECT_EQ(r.Out, "");
        EXPECT_EQ(r.Err, "lcdscreen: " + c.message + tooltest::SeeHelp(c.args) + "\n");
    }
    const RunResult ansi = Run({"render", "--output", "-", "--format", "ansi"}, terminal);
    EXPECT_EQ(ansi.Status, 0) << ansi.Err;
    EXPECT_NE(ansi.Out.find("\xe2\x96\x80"), std::string::npos);
}

// lint's report and show's frames name the system's reason when standard output fails; lint's status for
// it is its own, apart from "problems found".
TEST_F(LcdScreenOutput, AFailedStandardOutputIsNamedWithItsReason) {
    const std::string broken = Write("broken.txt", "[horzscroll (1);]\n");
    Streams full;
    // Opening /dev/full succeeds and the writes fail, so the error comes up only when the output
    // is written or flushed; a tool that ignored the result of those steps would report success.
    full.StdoutPath = "/dev/full";
    const RunResult lint = Run({"lint", broken}, full);
    EXPECT_EQ(lint.Status, 3);
    EXPECT_EQ(lint.Err, "lcdscreen: cannot write to standard output: No space left on device\n");
    const RunResult show = Run({"show", "--line", "Hi"}, full);
    // The same failure gives 1 here and 3 for lint, so a script that calls lint can tell a lost
    // report from its findings.
    EXPECT_EQ(show.Status, 1);
    EXPECT_EQ(show.Err, "lcdscreen: cannot write to standard output: No space left on device\n");
}
