// SPDX-License-Identifier: MIT
#include "tk/FormDescription.h"

#include "tk/Color.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

// A component with one property of every kind; every write is logged, so a test sees which setters ran and
// in which order.
class TGadget : public tk::TComponent {
public:
    // The fields are 64-bit integers whatever the kind of their property, so one pointer-to-member
    // type reaches each of them and Delay can hold 4294967295. Hidden starts at 1 and Hint at 0:
    // with their storage rules in Table(), a fresh gadget writes neither.
    std::int64_t Left = 0, Count = 10, Level = 0, Delay = 0, Mode = 0, Sides = 0, Flag = 0, Hidden = 1,
                 Hint = 0;
    std::int64_t Colour = tk::clSilver;
    std::vector<std::string> Lines;
    std::vector<std::string> Log;
};

// The cast is unchecked, so the accessors in Table() may only be handed a TGadget; with another
// component the behaviour is undefined.
TGadget& G(tk::TComponent& c) {
    return static_cast<TGadget&>(c);
}
const TGadget& G(const tk::TComponent& c) {
    return static_cast<const TGadget&>(c);
}

// Builds the description of one integer-backed property. The member pointer picks the field, so
// properties that differ only in name, kind and range share the same getter and setter code. The
// bounds are data for the toolkit: nothing here compares a value with them.
tk::TPropertyInfo Ordinal(std::string name, tk::TPropertyKind kind, std::int64_t min, std::int64_t max,
                          std::int64_t TGadget::*field,
                          tk::TPropertyStorage storage = tk::TPropertyStorage::Always,
                          std::vector<std::string> names = {}) {
    tk::TPropertyInfo p;
    // Copied rather than moved, because the setter below still needs the name for its log entry.
    p.Name = name;
    p.Kind = kind;
    p.Storage = storage;
    p.Min = min;
    p.Max = max;
    p.Names = std::move(names);
    // Both lambdas capture by value: they live on in the static table after this call's parameters
    // are gone.
    p.GetOrdinal = [field](const tk::TComponent& c) {
        return G(c).*field;
    };
    // There is no range check here, so a bad value that got this far would be stored and logged,
    // as "Count=256" for instance. The tests of refused values rely on this: an empty log shows
    // that the refusal came before the setter.
    p.SetOrdinal = [field, name](tk::TComponent& c, std::int64_t v) {
        G(c).*field = v;
        G(c).Log.push_back(name + "=" + std::to_string(v));
    };
    return p;
}

const tk::TPropertyTable& Table() {
    using K = tk::TPropertyKind;
    using S = tk::TPropertyStorage;
    // Built once, on the first call, and shared by the tests as a constant; what changes from test
    // to test lives in the gadget.
    static const tk::TPropertyTable table = [] {
        tk::TPropertyTable t;
        t.ClassName = "TGadget";
        auto& p = t.Properties;
        p.push_back(Ordinal("Left", K::Integer, std::numeric_limits<std::int32_t>::min(),
                            std::numeric_limits<std::int32_t>::max(), &TGadget::Left));
        // A property that is not written but may still be read from a file: its setter leaves a
        // log entry and changes no field, and its getter gives the same text for each gadget.
        tk::TPropertyInfo about;
        about.Name = "About";
        about.Kind = K::String;
        about.Storage = S::Never;
        about.GetString = [](const tk::TComponent&) {
            return std::string("About TGadget");
        };
        about.SetString = [](tk::TComponent& c, std::string v) {
            G(c).Log.push_back("About=" + v);
        };
        p.push_back(about);
        // The range is that of a signed 32-bit number, yet a text may also use the unsigned
        // spelling: 4278190095 is $FF00000F, and less 2^32 it is -16777201, which fits.
        // AcceptedForms expects these three spellings to give the same colour.
        p.push_back(Ordinal("Colour", K::Color, std::numeric_limits<std::int32_t>::min(),
                            std::numeric_limits<std::int32_t>::max(), &TGadget::Colour));
        p.push_back(Ordinal("Count", K::Integer, 0, 255, &TGadget::Count));
        p.push_back(
            Ordinal("Delay", K::Integer, 0, std::numeric_limits<std::uint32_t>::max(), &TGadget::Delay));
        p.push_back(Ordinal("Flag", K::Boolean, 0, 1, &TGadget::Flag));
        // The two rules mirror each other: Hidden is written while it is 0 and Hint while it is 1.
        // The writer test looks at both sides of each.
        p.push_back(Ordinal("Hidden", K::Boolean, 0, 1, &TGadget::Hidden, S::WhenFalse));
        p.push_back(Ordinal("Hint", K::Boolean, 0, 1, &TGadget::Hint, S::WhenTrue));
        p.push_back(Ordinal("Level", K::Integer, -128, 127, &TGadget::Level));
        tk::TPropertyInfo lines;
        lines.Name = "Lines";
        lines.Kind = K::Strings;
        lines.GetStrings = [](const tk::TComponent& c) {
            return G(c).Lines;
        };
        lines.SetStrings = [](tk::TComponent& c, std::vector<std::string> v) {
            // Logged before the move on the next line, after which the size of v could no longer
            // be relied on.
            G(c).Log.push_back("Lines=" + std::to_string(v.size()));
            G(c).Lines = std::move(v);
        };
        // The list stands before Mode and Sides in the table, while the writer test expects it
        // after them, so table order alone does not settle the written order.
        p.push_back(lines);
        // A name's position is its ordinal: mdOne is 0, mdTwo 1 and mdThree 2. The names and the
        // upper bound must change together.
        p.push_back(
            Ordinal("Mode", K::Enumeration, 0, 2, &TGadget::Mode, S::Always, {"mdOne", "mdTwo", "mdThree"}));
        // Here a name's position is a bit: sdA is 1, sdB 2 and sdC 4, so the upper bound 7 is the
        // full set. "[ sdC , sdA ]" gives 4 + 1 = 5, whatever the order of the names.
        p.push_back(Ordinal("Sides", K::Set, 0, 7, &TGadget::Sides, S::Always, {"sdA", "sdB", "sdC"}));
        return t;
    }();
    return table;
}

TEST(FormValues, AcceptedForms) {
    struct Case {
        const char* name;
        const char* text;
        std::int64_t TGadget::*field;
        std::int64_t expected;
    };
    // Case does not matter in property names, value names or hexadecimal digits. An integer may
    // carry a plus sign, leading zeros or a $ prefix. A repeated set member counts once:
    // "[sdb,sdB]" sets bit 2 twice and gives 2, not 4.
    const std::vector<Case> cases = {
        {"Count", "255", &TGadget::Count, 255},
        {"count", "$fF", &TGadget::Count, 255},
        {"Count", "+7", &TGadget::Count, 7},
        {"Count", "0007", &TGadget::Count, 7},
        {"Level", "-128", &TGadget::Level, -128},
        {"Left", "-2147483648", &TGadget::Left, std::numeric_limits<std::int32_t>::min()},
        {"Delay", "4294967295", &TGadget::Delay, 4294967295},
        {"Delay", "$FFFFFFFF", &TGadget::Delay, 4294967295},
        {"Flag", "tRuE", &TGadget::Flag, 1},
        {"Flag", "FALSE", &TGadget::Flag, 0},
        {"Mode", "MDTHREE", &TGadget::Mode, 2},
        {"Sides", "[]", &TGadget::Sides, 0},
        {"Sides", "[ ]", &TGadget::Sides, 0},
        {"Sides", "[ sdC , sdA ]", &TGadget::Sides, 5},
        {"Sides", "[sdb,sdB]", &TGadget::Sides, 2},
        {"Colour", "clLime", &TGadget::Colour, tk::clLime},
        {"Colour", "CLBTNFACE", &TGadget::Colour, tk::clBtnFace},
        {"Colour", "$FF00000F", &TGadget::Colour, tk::clBtnFace},
        {"Colour", "-16777201", &TGadget::Colour, tk::clBtnFace},
        {"Colour", "4278190095", &TGadget::Colour, tk::clBtnFace},
        {"Colour", "$00123456", &TGadget::Colour, 0x123456},
        {"Colour", "0", &TGadget::Colour, 0},
    };
    for (const auto& c : cases) {
        TGadget g;
        tk::SetPropertyValue(Table(), g, c.name, c.text);
        EXPECT_EQ(g.*c.field, c.expected) << c.name << " = " << c.text;
        // The value alone would not prove a write where the expected result is also the default,
        // as with Flag = FALSE or Sides = []. The single log entry shows that the setter ran, and
        // ran once.
        EXPECT_EQ(g.Log.size(), 1u);
    }
}

TEST(FormValues, RefusedFormsNameThePropertyAndTheValueAndSetNothing) {
    struct Case {
        const char* name;
        const char* text;
        std::string message;
    };
    // For Level, $FF means 255 and is refused; it does not wrap to -1 as a 32-bit colour would.
    // The 23-digit number has the form of an integer, so the complaint is about its range although
    // no 64-bit type holds it. A control character appears escaped, which keeps the message on one
    // line.
    const std::vector<Case> cases = {
        {"Count", "256", "invalid value '256' for property Count: out of range 0 to 255"},
        {"Count", "-1", "invalid value '-1' for property Count: out of range 0 to 255"},
        {"Count", "99999999999999999999999",
         "invalid value '99999999999999999999999' for property Count: out of range 0 to 255"},
        {"Level", "128", "invalid value '128' for property Level: out of range -128 to 127"},
        {"Level", "$FF", "invalid value '$FF' for property Level: out of range -128 to 127"},
        {"Count", "1.5", "invalid value '1.5' for property Count: expected an integer"},
        {"Count", "", "invalid value '' for property Count: expected an integer"},
        {"Count", "$", "invalid value '$' for property Count: expected an integer"},
        {"Count", "-$1", "invalid value '-$1' for property Count: expected an integer"},
        {"Count", "0x10", "invalid value '0x10' for property Count: expected an integer"},
        {"Count", "- 1", "invalid value '- 1' for property Count: expected an integer"},
        {"Flag", "1", "invalid value '1' for property Flag: expected True or False"},
        {"Mode", "mdFour", "invalid value 'mdFour' for property Mode: expected one of mdOne, mdTwo, mdThree"},
        {"Mode", "1", "invalid value '1' for property Mode: expected one of mdOne, mdTwo, mdThree"},
        {"Sides", "[sdA,]",
         "invalid value '[sdA,]' for property Sides: expected a set such as [] or [sdA, sdB, sdC]"},
        {"Sides", "sdA",
         "invalid value 'sdA' for property Sides: expected a set such as [] or [sdA, sdB, sdC]"},
        {"Sides", "[sdD]",
         "invalid value '[sdD]' for property Sides: expected a set such as [] or [sdA, sdB, sdC]"},
        {"Colour", "clNope",
         "invalid value 'clNope' for property Colour: expected a colour name or an integer"},
        {"Colour", "$100000000",
         "invalid value '$100000000' for property Colour: out of the 32-bit colour range"},
        {"Colour", "-2147483649",
         "invalid value '-2147483649' for property Colour: out of the 32-bit colour range"},
        {"Lines", "'x'", "invalid value ''x'' for property Lines: a list of strings is no single value"},
        {"Nope", "1", "unknown property 'Nope' (value '1')"},
        {"Count", "\n", "invalid value '\\x0a' for property Count: expected an integer"},
    };
    for (const auto& c : cases) {
        TGadget g;
        try {
            tk::SetPropertyValue(Table(), g, c.name, c.text);
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << c.name << " = " << c.text << " was accepted";
        } catch (const tk::EPropertyValueError& e) {
            EXPECT_EQ(e.what(), c.message);
        }
        EXPECT_TRUE(g.Log.empty()) << c.name << " = " << c.text;
    }
}

TEST(FormReader, AppliesItemsInFileOrderAndTheListAsOneAssignment) {
    const std::string text = "\r\n"
                             "  OBJECT Gadget1 : TGADGET\r\n"
                             "\tCount = 3   \r\n"
                             "\n"
                             "  Lines.Strings = (\n"
                             "    'AB'#10'CD'\n"
                             "\n"
                             "    'it''s'   #233#255 ''\n"
                             "    '('')'#41)\n"
                             "  Mode = mdTwo\n"
                             "  About = 'ignored'\n"
                             "  About = 'any text\n"
                             "  Count = 4\n"
                             "end\n"
                             "\n";
    TGadget g;
    tk::ReadFormDescription(text, "g.dfm", Table(), g);
    EXPECT_EQ(g.Name(), "Gadget1");
    // Count and About appear twice and are set twice: the reader drops no duplicates, so the last
    // one stands. The unclosed quote after About is no error outside a list; the text is taken as
    // it is, quote included.
    EXPECT_EQ(g.Log, (std::vector<std::string>{"Count=3", "Lines=5", "Mode=1", "About=ignored",
                                               "About='any text", "Count=4"}));
    // In the last string the doubled quote stands for one quote and #41 adds a closing
    // parenthesis, giving (')) as four characters. The parenthesis outside the quotes is the one
    // that closes the list.
    EXPECT_EQ(g.Lines, (std::vector<std::string>{"AB\nCD", "it's", "\xe9\xff", "", "('))"}));

    // Parsing alone gets no property table, so the class name keeps the file's spelling; comparing
    // it with TGadget is left to ReadFormDescription.
    const tk::TFormDescription form = tk::ParseFormDescription(text, "g.dfm");
    EXPECT_EQ(form.ClassName, "TGADGET");
    EXPECT_EQ(form.ObjectLine, 2);
    // Must be an ASSERT: the lines below index up to Items[5], which would be out of bounds in a
    // shorter result.
    ASSERT_EQ(form.Items.size(), 6u);
    // A list item carries the line of its opening parenthesis, not that of its last string.
    EXPECT_EQ(form.Items[1].Line, 5);
    EXPECT_TRUE(form.Items[1].IsList);
    EXPECT_EQ(form.Items[5].Line, 13);
}

TEST(FormReader, ListShapes) {
    struct Case {
        std::string list;
        std::vector<std::string> strings;
    };
    // The #0 case builds its string from a count and a character, because the literal "\0" would
    // convert to an empty string.
    const std::vector<Case> cases = {
        {"()", {}},
        {"( )", {}},
        {"(\n)", {}},
        {"(\n  'a'\n  )", {"a"}},
        {"('a' 'b')", {"a", "b"}},
        {"(#0)", {std::string(1, '\0')}},
        {"(\n 'x' )", {"x"}},
    };
    for (const auto& c : cases) {
        TGadget g;
        // The old content shows that a list replaces what was there: after "()" nothing may be
        // left of it.
        g.Lines = {"old"};
        tk::ReadFormDescription("object G: TGadget\n  lines.strings = " + c.list + "\nend\n", "g.dfm",
                                Table(), g);
        EXPECT_EQ(g.Lines, c.strings) << c.list;
        EXPECT_EQ(g.Log.size(), 1u);
    }
}

TEST(FormReader, MalformedOrUnknownGivesFileAndLine) {
    struct Case {
        std::string text;
        int line;
        std::string what;
    };
    const std::vector<Case> cases = {
        {"", 1, "expected 'object NAME: CLASS', found nothing"},
        {"\n\n", 2, "expected 'object NAME: CLASS', found nothing"},
        {"objekt G: TGadget\nend\n", 1, "expected 'object NAME: CLASS', found 'objekt G: TGadget'"},
        {"object G TGadget\nend\n", 1, "expected 'object NAME: CLASS', found 'object G TGadget'"},
        {"object G: TGadget extra\nend\n", 1,
         "expected 'object NAME: CLASS', found 'object G: TGadget extra'"},
        {"object G: TGadget\n  Count 5\nend\n", 2, "expected '=' after 'Count'"},
        // An empty value is the property's to judge, as when it is set alone.
        {"object G: TGadget\n  Count =\nend\n", 2,
         "invalid value '' for property Count: expected an integer"},
        {"object G: TGadget\n  = 5\nend\n", 2, "expected 'Name = Value' or 'end', found '= 5'"},
        {"object G: TGadget\n  Count = 5\n", 2, "missing 'end' of the object 'G'"},
        {"object G: TGadget\nend\nend\n", 3, "unexpected text after 'end': 'end'"},
        {"object G: TGadget\n  object H: TGadget\nend\nend\n", 2, "nested objects are not supported"},
        {"object G: TGadget\n  OBJECT H\nend\n", 2, "nested objects are not supported"},
        {"object G: TGadget\n  object\nend\n", 2, "expected '=' after 'object'"},
        {"object G: TGadget\n  Object = 1\nend\n", 2, "unknown property 'Object' (value '1')"},
        {"object G: TGadget\n  Lines.Strings = (\n    'a'\nend\n", 4,
         "expected a string or ')', found 'end'"},
        {"object G: TGadget\n  Lines.Strings = (\n    'a'\n", 3, "the list is not closed: ')' is missing"},
        {"object G: TGadget\n  Lines.Strings = (\n    'abc\n  )\nend\n", 3,
         "unterminated string: a quote is missing"},
        {"object G: TGadget\n  Lines.Strings = ('a'#)\nend\n", 2, "'#' must be followed by a character code"},
        {"object G: TGadget\n  Lines.Strings = (#256)\nend\n", 2, "character code #256 is above 255"},
        {"object G: TGadget\n  Lines.Strings = ('a'x)\nend\n", 2, "expected a string or ')', found 'x)'"},
        {"object G: TGadget\n  Lines.Strings = ('a') x\nend\n", 2, "unexpected text after the list: 'x'"},
        {"object G: TGadget\n  Lines.Strings = (a)\nend\n", 2, "expected a string or ')', found 'a)'"},
        // Well formed, but not applicable.
        {"object G: TWidget\nend\n", 1, "the object is of class 'TWidget', expected TGadget"},
        {"object G: TGadget\n\n  Colour = clRed\n  Count = 256\nend\n", 4,
         "invalid value '256' for property Count: out of range 0 to 255"},
        {"object G: TGadget\n  Size = 1\nend\n", 2, "unknown property 'Size' (value '1')"},
        {"object G: TGadget\n  Items.Strings = ()\nend\n", 2, "unknown list property 'Items.Strings'"},
        {"object G: TGadget\n  Count.Strings = ()\nend\n", 2, "unknown list property 'Count.Strings'"},
    };
    for (const auto& c : cases) {
        TGadget g;
        try {
            // A value the property refuses also arrives as EFormError, with the same wording
            // SetPropertyValue uses and the position put in front. What was set before the error
            // is not checked here.
            tk::ReadFormDescription(c.text, "dir/g.dfm", Table(), g);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const tk::EFormError& e) {
            EXPECT_EQ(e.File(), "dir/g.dfm");
            EXPECT_EQ(e.Line(), c.line) << c.text;
            EXPECT_EQ(e.what(), "dir/g.dfm:" + std::to_string(c.line) + ": " + c.what);
        }
    }
}

TEST(FormWriter, WritesPlacementFirstStorageRulesAndListsLast) {
    TGadget g;
    g.Left = -5;
    g.Colour = 0x00AAAAAA;
    g.Count = 7;
    g.Delay = 4294967295;
    g.Sides = 5;
    g.Mode = 2;
    // The literal is split because a hexadecimal escape takes in as many digits as follow: "\x01a"
    // would be a single character. The 5 counts the bytes 01, a, 7f, b and ff.
    g.Lines = {"it's", "",
               std::string("\x01"
                           "a\x7f"
                           "b\xff",
                           5),
               "'"};
    // Flag and Level appear although they hold their defaults, since their storage is Always;
    // About, Hidden and Hint are left out by their rules. The colour has no name and is written
    // with eight hexadecimal digits. Bytes such as 1, 127 and 255 become character codes between
    // the quoted parts.
    const std::string expected = "object Gadget2: TGadget\n"
                                 "  Left = -5\n"
                                 "  Colour = $00AAAAAA\n"
                                 "  Count = 7\n"
                                 "  Delay = 4294967295\n"
                                 "  Flag = False\n"
                                 "  Level = 0\n"
                                 "  Mode = mdThree\n"
                                 "  Sides = [sdA, sdC]\n"
                                 "  Lines.Strings = (\n"
                                 "    'it''s'\n"
                                 "    ''\n"
                                 "    #1'a'#127'b'#255\n"
                                 "    '''')\n"
                                 "end\n";
    EXPECT_EQ(tk::WriteFormDescription(Table(), g, "Gadget2"), expected);

    g.Hidden = 0;
    g.Hint = 1;
    g.Colour = tk::clBtnHighlight;
    // An empty list is left out altogether, rather than written as "()".
    g.Lines.clear();
    const std::string written = tk::WriteFormDescription(Table(), g, "G");
    EXPECT_NE(written.find("  Colour = clBtnHighlight\n"), std::string::npos);
    EXPECT_NE(written.find("  Hidden = False\n  Hint = True\n"), std::string::npos);
    EXPECT_EQ(written.find("Lines"), std::string::npos);
}

TEST(FormWriter, EveryByteAndOddValuesSurviveARoundTrip) {
    TGadget g;
    std::string all;
    // The counter is an int because a char could not reach 256 and the loop would not end.
    for (int c = 0; c < 256; ++c)
        all += static_cast<char>(c);
    // The second and third strings look like the format's own syntax and must come back as plain
    // text, not as a quote and a line feed.
    g.Lines = {all, "''", "#10", " lead and trail "};
    g.Left = std::numeric_limits<std::int32_t>::min();
    // The cast brings the value into the signed range of Colour: 0xFF000018 becomes -16777192.
    g.Colour = static_cast<std::int32_t>(0xFF000018u);
    g.Level = -128;
    g.Sides = 7;
    // These three differ from a fresh gadget's values, so a property lost on the way would show up
    // in the copy.
    g.Flag = 1;
    g.Hidden = 0;
    g.Hint = 1;
    const std::string written = tk::WriteFormDescription(Table(), g, "G");
    TGadget copy;
    tk::ReadFormDescription(written, "g.dfm", Table(), copy);
    EXPECT_EQ(copy.Lines, g.Lines);
    // Comparing the formatted text covers each property in the table, including ones added later,
    // without naming its field.
    for (const auto& p : Table().Properties)
        EXPECT_EQ(tk::FormatPropertyValue(p, copy), tk::FormatPropertyValue(p, g)) << p.Name;
    EXPECT_EQ(tk::WriteFormDescription(Table(), copy, "G"), written);
}

} // namespace
