// SPDX-License-Identifier: MIT
#include "tk/IniFile.h"

#include "CaseNames.h"
#include "FileSystemFixture.h"
#include "tk/Exception.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <grp.h>
#include <gtest/gtest.h>
#include <optional>
#include <pwd.h>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace testsupport;

// ---------------------------------------------------------------------------------------------------------
// The rules on text: one small fixture per quirk.

struct ReadCase {
    // Names the test through CaseName and labels its failures. Googletest needs distinct names
    // within a suite, so two cases must not share a quirk.
    const char* quirk;
    std::string text;
    std::string section;
    std::string key;
    // Tells a missing key from an empty value: nullopt means that no such key was found, "" that
    // the key is there with nothing after its equals sign or between its quotes.
    std::optional<std::string> expected;
};

class IniRead : public testing::TestWithParam<ReadCase> {};

TEST_P(IniRead, FindsTheValueTheRulesName) {
    const auto& c = GetParam();
    EXPECT_EQ(tk::IniDocument::Parse(c.text).Read(c.section, c.key), c.expected) << c.quirk;
}

// Quotes come off as one matching pair around the whole value, and blanks inside them survive. A
// semicolon starts a comment only at the start of a line. Duplicates are settled by the first
// match, for sections too: a key that exists only in the second [S] is not found. The binary case
// passes its length of 10, since the conversion from a literal would stop at the first NUL.
const ReadCase kReadCases[] = {
    {"plain", "[GENERAL]\nKEY=1\n", "GENERAL", "KEY", "1"},
    {"names ignore case", "[General]\nMilitary_Format=1\n", "gEnErAl", "MILITARY_FORMAT", "1"},
    {"blanks inside brackets", "[ General ]\nKEY=1\n", "General", "KEY", "1"},
    {"blanks around key and value", "[S]\n \tKEY \t=  a b \t\n", "S", "KEY", "a b"},
    {"leading blanks before section", "  [S]\nKEY=1\n", "S", "KEY", "1"},
    {"double quotes removed", "[S]\nKEY=\"a b\"\n", "S", "KEY", "a b"},
    {"single quotes removed", "[S]\nKEY='1'\n", "S", "KEY", "1"},
    {"only one pair removed", "[S]\nKEY=\"\"1\"\"\n", "S", "KEY", "\"1\""},
    {"blanks inside quotes kept", "[S]\nKEY=\" 1 \"\n", "S", "KEY", " 1 "},
    {"mismatched quotes kept", "[S]\nKEY=\"1'\n", "S", "KEY", "\"1'"},
    {"quote not around whole value", "[S]\nKEY=\"a\"b\n", "S", "KEY", "\"a\"b"},
    {"lone quote kept", "[S]\nKEY=\"\n", "S", "KEY", "\""},
    {"empty double quotes read as empty", "[S]\nKEY=\"\"\n", "S", "KEY", ""},
    {"empty single quotes read as empty", "[S]\nKEY=''\n", "S", "KEY", ""},
    {"empty value is present", "[S]\nKEY=\n", "S", "KEY", ""},
    {"second = belongs to value", "[S]\nKEY=a=b\n", "S", "KEY", "a=b"},
    {"semicolon after value is value", "[S]\nKEY=1 ;x\n", "S", "KEY", "1 ;x"},
    {"comment line is no key", "[S]\n;KEY=1\n", "S", "KEY", std::nullopt},
    {"indented comment line is no key", "[S]\n  ;KEY=1\n", "S", "KEY", std::nullopt},
    {"commented-out key not found by its text", "[S]\n;KEY=1\n", "S", ";KEY", std::nullopt},
    {"hash is no comment", "[S]\n#KEY=1\n", "S", "#KEY", "1"},
    {"line without = is no key", "[S]\nKEY\n", "S", "KEY", std::nullopt},
    {"first duplicate key wins", "[S]\nKEY=1\nkey=2\n", "S", "KEY", "1"},
    {"only first duplicate section searched", "[S]\nA=1\n[s]\nKEY=2\n", "S", "KEY", std::nullopt},
    {"key of another section", "[A]\nKEY=1\n[B]\nX=2\n", "B", "KEY", std::nullopt},
    {"key above any section", "KEY=1\n[S]\n", "S", "KEY", std::nullopt},
    {"no section at all", "KEY=1\n", "S", "KEY", std::nullopt},
    {"CRLF line ends", "[S]\r\nA=1\r\nKEY=2\r\n", "S", "KEY", "2"},
    {"no final line end", "[S]\nKEY=2", "S", "KEY", "2"},
    {"CR at end of file", "[S]\r\nKEY=2\r", "S", "KEY", "2"},
    {"empty file", "", "S", "KEY", std::nullopt},
    {"binary garbage", std::string("\0\xff[S\x01\n=\x80\0\n", 10), "S", "KEY", std::nullopt},
    {"lookup names are trimmed", "[S]\nKEY=1\n", " S ", "\tKEY ", "1"},
};

INSTANTIATE_TEST_SUITE_P(Rules, IniRead, testing::ValuesIn(kReadCases),
                         [](const ::testing::TestParamInfo<ReadCase>& info) {
                             return testsupport::CaseName(info.param.quirk);
                         });

struct WriteCase {
    const char* quirk;
    std::string text;
    std::string section;
    std::string key;
    std::string value;
    // The whole text is compared, so a change to a line the write had no business with fails as
    // well.
    std::string expected;
};

class IniWrite : public testing::TestWithParam<WriteCase> {};

TEST_P(IniWrite, ChangesOnlyWhatItMust) {
    const auto& c = GetParam();
    auto document = tk::IniDocument::Parse(c.text);
    document.Write(c.section, c.key, c.value);
    EXPECT_EQ(document.Text(), c.expected) << c.quirk;
}

// A rewritten line keeps the file's spelling of the key but loses its blanks and its old value
// with whatever followed: "  Military_Format = 0 ;old" becomes "Military_Format=1". A new key goes
// right after the last key line of its section, or after the header if there is none, so trailing
// comments and blank lines stay below it.
const WriteCase kWriteCases[] = {
    {"new file", "", "GENERAL", "KEY", "1", "[GENERAL]\nKEY=1\n"},
    {"in place, file spelling kept", "[general]\n  Military_Format = 0 ;old\nB=1\n", "GENERAL",
     "MILITARY_FORMAT", "1", "[general]\nMilitary_Format=1\nB=1\n"},
    {"new key after last key, not after trailing comments",
     "; head\n[S]\nA=1\n; about A\nnot a key\nB=2\n\n; tail\n[T]\nC=3\n", "s", "NEW", "x",
     "; head\n[S]\nA=1\n; about A\nnot a key\nB=2\nNEW=x\n\n; tail\n[T]\nC=3\n"},
    {"new key in section without keys", "[S]\n; nothing yet\n\n[T]\nC=3\n", "S", "K", "1",
     "[S]\nK=1\n; nothing yet\n\n[T]\nC=3\n"},
    {"new section at end", "; settings\n[A]\nX=1\n\n", "GENERAL", "KEY", "0",
     "; settings\n[A]\nX=1\n\n[GENERAL]\nKEY=0\n"},
    {"first duplicate key rewritten", "[S]\nK=1\nK=2\n", "S", "K", "9", "[S]\nK=9\nK=2\n"},
    {"first duplicate section used", "[S]\nA=1\n[T]\n[S]\nK=2\n", "S", "K", "9",
     "[S]\nA=1\nK=9\n[T]\n[S]\nK=2\n"},
    {"CR inside another value kept", "[S]\nA=x\ry\r\nB=1\n", "S", "B", "2", "[S]\nA=x\ry\nB=2\n"},
    {"new key before a commented-out key", "[S]\nA=1\n;B=2\n", "S", "C", "3", "[S]\nA=1\nC=3\n;B=2\n"},
    {"comment and hash lines kept", "[S]\n;K=1\n#K=2\n", "S", "K", "3", "[S]\n;K=1\n#K=2\nK=3\n"},
    {"CRLF read, LF written", "[S]\r\nA=1\r\n[T]\r\nB=2\r\n", "T", "B", "3", "[S]\nA=1\n[T]\nB=3\n"},
    {"missing final line end", "[S]\nA=1", "T", "B", "2", "[S]\nA=1\n[T]\nB=2\n"},
    {"key above sections untouched", "K=1\n[S]\n", "S", "K", "2", "K=1\n[S]\nK=2\n"},
    {"bracketed section found despite blanks", "[ S ]\nA=1\n", "S", "B", "2", "[ S ]\nA=1\nB=2\n"},
    {"value written verbatim", "[S]\nK=1\n", "S", "K", " ;\"q\"", "[S]\nK= ;\"q\"\n"},
};

INSTANTIATE_TEST_SUITE_P(Rules, IniWrite, testing::ValuesIn(kWriteCases),
                         [](const ::testing::TestParamInfo<WriteCase>& info) {
                             return testsupport::CaseName(info.param.quirk);
                         });

TEST(IniDocumentWrite, RefusesWhatOneLineCannotHold) {
    // Each of these would be read back as something else: a key starting with [ as a section
    // header, one starting with ; as a comment, "K=2" as key K, and a line break in a value as the
    // start of another line.
    const struct {
        std::string section, key, value;
    } cases[] = {
        {"", "K", "1"},    {"S]", "K", "1"}, {"S\nK=1", "K", "1"}, {"S", "", "1"},    {"S", "K=2", "1"},
        {"S", "[T]", "1"}, {"S", ";K", "1"}, {"S", "K\r", "1"},    {"S", "K", "1\n"}, {"S", "K", "1\n[T]"},
    };
    for (const auto& c : cases) {
        auto document = tk::IniDocument::Parse("[S]\nK=0\n");
        EXPECT_THROW(document.Write(c.section, c.key, c.value), std::invalid_argument)
            << c.section << "|" << c.key;
        // The refusal must come before the first change, or the document would be left half
        // edited.
        EXPECT_EQ(document.Text(), "[S]\nK=0\n");
    }
}

// The toolkit's integer and truth-value reads of a stored value.
struct ValueCase {
    // The raw text after the equals sign, quotes included, so quote removal takes part in the
    // result.
    std::string stored;
    std::int32_t integer; // ReadInteger with default -7
    // Reading with both defaults separates a stored truth value from a fallback: equal results
    // come from the file, while false and true mean that the text was no number and the default
    // was returned.
    bool boolFalse;       // ReadBool with default false
    bool boolTrue;        // ReadBool with default true
};

TEST(IniValueRead, IntegerAndTruthValueFollowTheToolkit) {
    // Hexadecimal may use all 32 bits, so 0xFFFFFFFF is -1, while decimal 2147483648 is one too
    // large and gives the default. A leading blank is accepted but a trailing one is not, which
    // shows only inside quotes because blanks outside them are trimmed first. A truth value is a
    // number other than 0, so the words true and yes do not count.
    const ValueCase cases[] = {
        {"1", 1, true, true},        {"0", 0, false, false},         {"2", 2, true, true},
        {"-1", -1, true, true},      {"\"1\"", 1, true, true},       {"'0'", 0, false, false},
        {"\" 1\"", 1, true, true}, // leading blank is fine for the integer rule
        {"\"1 \"", -7, false, true}, {"1 ;x", -7, false, true},      {"0x1", 1, true, true},
        {"0x0", 0, false, false},    {"0X1f", 31, true, true},       {"0x", -7, false, true},
        {"0x-1", -7, false, true},   {"$10", 16, true, true},        {"-0x10", -16, true, true},
        {"x10", 16, true, true},     {"0xFFFFFFFF", -1, true, true}, {"true", -7, false, true},
        {"yes", -7, false, true},    {"", -7, false, true},          {"2147483648", -7, false, true},
    };
    for (const auto& c : cases) {
        const auto document = tk::IniDocument::Parse("[GENERAL]\nKEY=" + c.stored + "\n");
        EXPECT_EQ(document.ReadInteger("GENERAL", "KEY", -7), c.integer) << c.stored;
        EXPECT_EQ(document.ReadBool("GENERAL", "KEY", false), c.boolFalse) << c.stored;
        EXPECT_EQ(document.ReadBool("GENERAL", "KEY", true), c.boolTrue) << c.stored;
    }
    const auto empty = tk::IniDocument::Parse("");
    EXPECT_EQ(empty.ReadInteger("GENERAL", "KEY", -7), -7);
    EXPECT_FALSE(empty.ReadBool("GENERAL", "KEY", false));
    EXPECT_TRUE(empty.ReadBool("GENERAL", "KEY", true));
    EXPECT_EQ(empty.ReadString("GENERAL", "KEY", "dflt"), "dflt");
}

// ---------------------------------------------------------------------------------------------------------
// The file.

class IniFileTest : public ScratchDirTest {
protected:
    void SetUp() override {
        // Must come first: file_ is built from the directory of the base fixture.
        ScratchDirTest::SetUp();
        file_ = (dir_ / "options.ini").string();
    }

    // Expects the write to be refused with the path as given and the reason, and the directory to be as
    // before.
    void ExpectRefused(const std::string& path, const std::function<void(tk::TIniFile&)>& write,
                       const std::string& reason) {
        const auto before = Entries(dir_);
        try {
            // Constructed inside the try block, so a refusal is accepted from the constructor as
            // well as from the write.
            tk::TIniFile ini(path);
            write(ini);
            ADD_FAILURE() << "write to " << path << " was not refused";
        } catch (const tk::EIniFileException& e) {
            EXPECT_EQ(std::string(e.what()), "Unable to write to " + path);
            EXPECT_EQ(e.Reason(), reason) << path;
        }
        // Comparing the entries also catches a helper file left behind by a write that failed
        // halfway.
        EXPECT_EQ(Entries(dir_), before) << path;
    }

    std::string file_;
};

TEST_F(IniFileTest, FirstRunCreatesTheFileInWriteOrder) {
    ASSERT_FALSE(fs::exists(file_));
    const std::pair<const char*, bool> writes[] = {
        {"MILITARY_FORMAT", true}, {"BINARY_FORMAT", true}, {"ALWAYS_ON_TOP", false}, {"NUMERIC_TIME", true}};
    for (const auto& [key, value] : writes) {
        // A new object for each write: nothing carries over in memory, so each write has to find
        // the earlier keys in the file.
        tk::TIniFile(file_).WriteBool("GENERAL", key, value);
    }
    EXPECT_EQ(Slurp(file_),
              "[GENERAL]\nMILITARY_FORMAT=1\nBINARY_FORMAT=1\nALWAYS_ON_TOP=0\nNUMERIC_TIME=1\n");
    EXPECT_EQ(Entries(dir_), std::set<std::string>{"options.ini"});
    for (const auto& [key, value] : writes) {
        // The default is the opposite of the expected value, so a key that was not found cannot
        // pass.
        EXPECT_EQ(tk::TIniFile(file_).ReadBool("GENERAL", key, !value), value) << key;
    }
}

TEST_F(IniFileTest, RewriteKeepsEverythingElseOfTheFile) {
    // A CR inside a value is the value's, not a line end: it stays through rewrites of other keys.
    Spit(file_,
         "; Kelvor clock\r\n[Window]\r\nLeft=10\r\nTitle=a\rb\r\r\n\r\n[General]\r\n  Binary_Format = 1\r\n"
         "; keep me\r\nNUMERIC_TIME=1\r\n");
    tk::TIniFile ini(file_);
    ini.WriteBool("GENERAL", "BINARY_FORMAT", false);
    ini.WriteInteger("GENERAL", "COUNT", -12);
    ini.WriteString("Other", "Name", "a b");
    EXPECT_EQ(Slurp(file_), "; Kelvor clock\n[Window]\nLeft=10\nTitle=a\rb\n\n[General]\nBinary_Format=0\n"
                            "; keep me\nNUMERIC_TIME=1\nCOUNT=-12\n[Other]\nName=a b\n");
    EXPECT_FALSE(ini.ReadBool("GENERAL", "BINARY_FORMAT", true));
    EXPECT_EQ(ini.ReadInteger("general", "count", 0), -12);
    EXPECT_EQ(ini.ReadString("OTHER", "NAME", ""), "a b");
    EXPECT_EQ(ini.ReadString("Window", "Title", ""), "a\rb");
    EXPECT_EQ(ini.FileName(), file_);
}

TEST_F(IniFileTest, ReadsNeverFail) {
    // The literal is split after \x7f because E is a hexadecimal digit and would join the escape.
    // The header lacks its bracket and the key name has stray bytes around it, so neither may
    // match.
    const char raw[] = "\x7f"
                       "ELF\0\0\xff\xfe[GENERAL\n\0MILITARY_FORMAT\x01=1";
    // The explicit length keeps the NUL bytes inside and drops the terminator.
    const std::string garbage(raw, sizeof raw - 1);
    Spit(dir_ / "empty.ini", "");
    Spit(dir_ / "garbage.ini", garbage);
    Spit(dir_ / "nosection.ini", "MILITARY_FORMAT=1\n");
    fs::create_directory(dir_ / "dir.ini");
    // Opening a FIFO for reading normally waits for a writer, and there is none here: a reader
    // that did not guard against this would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo((dir_ / "fifo.ini").c_str(), 0644), 0);

    // The last two names cannot be opened at all: one lies in a directory that does not exist, the
    // other treats a regular file as a directory.
    for (const char* name : {"missing.ini", "empty.ini", "garbage.ini", "nosection.ini", "dir.ini",
                             "fifo.ini", "missing-dir/options.ini", "empty.ini/below-a-file.ini"}) {
        const tk::TIniFile ini((dir_ / name).string());
        EXPECT_TRUE(ini.ReadBool("GENERAL", "MILITARY_FORMAT", true)) << name;
        EXPECT_FALSE(ini.ReadBool("GENERAL", "MILITARY_FORMAT", false)) << name;
        EXPECT_EQ(ini.ReadInteger("GENERAL", "MILITARY_FORMAT", 5), 5) << name;
        EXPECT_EQ(ini.ReadString("GENERAL", "MILITARY_FORMAT", "d"), "d") << name;
    }
}

TEST_F(IniFileTest, ReadsABigFileWhole) {
    std::string text = "[GENERAL]\n";
    // Puts more than 4 MiB of comments in front of the key, so a read that stopped early would
    // miss it and return the default false.
    while (text.size() < (4u << 20)) {
        text += "; filler filler filler filler filler filler filler filler filler filler\r\n";
    }
    text += "NUMERIC_TIME=0x1\r\n";
    Spit(file_, text);
    EXPECT_TRUE(tk::TIniFile(file_).ReadBool("GENERAL", "NUMERIC_TIME", false));
}

TEST_F(IniFileTest, RefusedWritesNameThePathAsGivenAndLeaveNothingBehind) {
    Spit(dir_ / "plain", "x");
    fs::create_directory(dir_ / "dir.ini");
    ASSERT_EQ(::mkfifo((dir_ / "fifo.ini").c_str(), 0644), 0);
    // The link's target lies in a directory that does not exist, so a write that follows the link
    // cannot create the file.
    fs::create_symlink("nowhere/options.ini", dir_ / "dangling.ini");
    const std::string d = dir_.string();

    const auto writeBool = [](tk::TIniFile& ini) {
        ini.WriteBool("GENERAL", "MILITARY_FORMAT", true);
    };
    // The box shows the bare message; the reason goes beside it for standard error.
    const std::pair<std::string, std::string> refusals[] = {
        {d + "/missing-dir/options.ini", std::strerror(ENOENT)},
        {d + "/plain/options.ini", std::strerror(ENOTDIR)},
        {d + "/dir.ini", std::strerror(EISDIR)},
        {d + "/options.ini/", std::strerror(ENOENT)},
        {d + "//missing-dir//options.ini", std::strerror(ENOENT)},
        {d + "/fifo.ini", "not a regular file"},
        {d + "/dangling.ini", std::strerror(ENOENT)},
    };
    for (const auto& [path, reason] : refusals) {
        ExpectRefused(path, writeBool, reason);
    }
    EXPECT_EQ(Slurp(dir_ / "plain"), "x");

    Spit(file_, "[GENERAL]\nA=1\n");
    // Text that one line cannot hold is refused with the same exception type as a file error, not
    // with the std::invalid_argument of IniDocument. The reason is empty because no system call
    // failed.
    ExpectRefused(
        file_, [](tk::TIniFile& ini) { ini.WriteString("GENERAL", "A", "1\n[X]\nB=2"); }, "");
    ExpectRefused(
        file_, [](tk::TIniFile& ini) { ini.WriteString("GENERAL", "", "1"); }, "");
    EXPECT_EQ(Slurp(file_), "[GENERAL]\nA=1\n");
}

// A settings file far beyond any sensible size: its first lines set every key, and nothing of the rest
// may be lost when a key changes.
TEST_F(IniFileTest, HugeFileIsReadFromItsStartAndWrittenWhole) {
    const std::string head = "[GENERAL]\r\nMILITARY_FORMAT=1\r\nBINARY_FORMAT=0\r\nALWAYS_ON_TOP=1\r\n"
                             "NUMERIC_TIME=1\r\n[OTHER]\r\n";
    // Starts with a line feed to end the long line of NUL bytes; without it [TAIL] would not begin
    // a line and would be no header.
    const std::string tail = "\n[TAIL]\r\nLAST=1\r\n";
    constexpr std::uintmax_t kSize = 50'000'000;
    Spit(file_, head);
    // Leaves room for the tail, so that appending it brings the file to exactly kSize bytes.
    fs::resize_file(file_, kSize - tail.size()); // sparse: a long run of NUL bytes, costs no disk
    // The stream is a temporary and closes at the end of this statement, so the size checked next
    // includes the tail.
    std::ofstream(file_, std::ios::binary | std::ios::app) << tail;
    ASSERT_EQ(fs::file_size(file_), kSize);

    tk::TIniFile ini(file_);
    EXPECT_TRUE(ini.ReadBool("GENERAL", "MILITARY_FORMAT", false));
    EXPECT_FALSE(ini.ReadBool("GENERAL", "BINARY_FORMAT", true));
    EXPECT_TRUE(ini.ReadBool("GENERAL", "ALWAYS_ON_TOP", false));
    EXPECT_TRUE(ini.ReadBool("GENERAL", "NUMERIC_TIME", false));
    // Lies behind almost 50 MB of NUL bytes, so the reader has to get past that one long line to
    // find it.
    EXPECT_EQ(ini.ReadString("TAIL", "LAST", "missing"), "1");

    ini.WriteBool("GENERAL", "BINARY_FORMAT", true);
    // Belongs after NUMERIC_TIME, the last key of its section, and so before [OTHER].
    ini.WriteBool("GENERAL", "NEW_KEY", true);
    // Only the line ends (CRLF read, LF written) and the two keys differ.
    const std::string newHead = "[GENERAL]\nMILITARY_FORMAT=1\nBINARY_FORMAT=1\nALWAYS_ON_TOP=1\n"
                                "NUMERIC_TIME=1\nNEW_KEY=1\n[OTHER]\n";
    const std::string newTail = "\n[TAIL]\nLAST=1\n";
    // The length of the NUL run, which depends on the old head and tail; the rewrite must carry
    // over exactly that many.
    const std::uintmax_t zeros = kSize - tail.size() - head.size();
    ASSERT_EQ(fs::file_size(file_), newHead.size() + zeros + newTail.size());
    const std::string text = Slurp(file_);
    EXPECT_EQ(text.substr(0, newHead.size()), newHead);
    // The first other byte must be the line feed that opens the tail. An earlier one would mean
    // damage inside the run, a later one extra bytes.
    EXPECT_EQ(text.find_first_not_of('\0', newHead.size()), newHead.size() + zeros);
    EXPECT_EQ(text.substr(text.size() - newTail.size()), newTail);
    EXPECT_EQ(Entries(dir_), std::set<std::string>{"options.ini"});
}

TEST_F(IniFileTest, LineTooLongToHoldStillCountsAndIsCopiedWhole) {
    // Ten characters over the limit, once in a value and once in a name, since the two are treated
    // differently: the value cannot be read, but the line with the long name still counts as the
    // last key line of its section.
    const std::string longValue(tk::TIniFile::kMaxLineLength + 10, 'x');
    const std::string longName(tk::TIniFile::kMaxLineLength + 10, 'n');
    const std::string text = "[S]\nLONG=" + longValue + "\nK=1\n" + longName + "=1\n; after\n";
    Spit(file_, text);
    tk::TIniFile ini(file_);
    EXPECT_EQ(ini.ReadString("S", "K", "missing"), "1") << "lines after a long one are read";
    EXPECT_EQ(ini.ReadString("S", "LONG", "missing"), "missing") << "a value that does not fit";
    ini.WriteString("S", "NEW", "2"); // goes after the last key line, the long-named one
    EXPECT_EQ(Slurp(file_), "[S]\nLONG=" + longValue + "\nK=1\n" + longName + "=1\nNEW=2\n; after\n");
}

TEST_F(IniFileTest, DoubleSeparatorPathWorks) {
    const std::string path = dir_.string() + "//options.ini";
    tk::TIniFile(path).WriteBool("GENERAL", "ALWAYS_ON_TOP", false);
    // Read back through the path with a single separator, which shows that both spellings reach
    // the same file.
    EXPECT_EQ(Slurp(file_), "[GENERAL]\nALWAYS_ON_TOP=0\n");
}

TEST_F(IniFileTest, ReplacementKeepsModeAndSymbolicLink) {
    Spit(file_, "[GENERAL]\nA=1\n");
    fs::permissions(file_, fs::perms(0640));
    tk::TIniFile(file_).WriteBool("GENERAL", "A", false);
    // A file put in place of the old one would start with its own mode, so the 0640 has to be
    // carried over.
    EXPECT_EQ(fs::status(file_).permissions(), fs::perms(0640));

    // With the mask 027 a new file gets 0666 less the masked bits, which is 0640. The mask belongs
    // to the whole process, so it is put back before anything else is created.
    const mode_t old = ::umask(027);
    tk::TIniFile((dir_ / "new.ini").string()).WriteBool("GENERAL", "A", false);
    ::umask(old);
    EXPECT_EQ(fs::status(dir_ / "new.ini").permissions(), fs::perms(0640));

    fs::create_directory(dir_ / "real");
    Spit(dir_ / "real" / "target.ini", "[GENERAL]\nA=1\n");
    // The target is relative to the directory of the link, not to the current one, and a write
    // through the link must resolve it that way.
    fs::create_symlink("real/target.ini", dir_ / "link.ini");
    tk::TIniFile((dir_ / "link.ini").string()).WriteBool("GENERAL", "B", true);
    // Renaming a new file over the link would turn it into a regular file and leave the target
    // with its old text.
    EXPECT_TRUE(fs::is_symlink(dir_ / "link.ini"));
    EXPECT_EQ(Slurp(dir_ / "real" / "target.ini"), "[GENERAL]\nA=1\nB=1\n");
    // A helper file would have to be made beside the target, so that directory is checked for
    // leftovers too.
    EXPECT_EQ(Entries(dir_ / "real"), std::set<std::string>{"target.ini"});
}

TEST_F(IniFileTest, FullDiskMidWriteLeavesTheOldFileWhole) {
    std::string text = "[GENERAL]\nMILITARY_FORMAT=1\n";
    // Each line has at least 39 bytes, so the file exceeds 15,600 bytes and cannot be written
    // again under the limit of 4096 set below.
    for (int i = 0; i < 400; ++i) {
        text += "KEY" + std::to_string(i) + "=some value to make the file large\n";
    }
    Spit(file_, text);
    const std::string path = file_;
    // The limit and the signal setting apply to a whole process, so they are changed in a child
    // and the test process keeps its own. The exit code tells the outcome: 0 for the expected
    // refusal, 2 for a failed set-up, 3 for a wrong message or reason and 4 for a write that went
    // through.
    const int code = RunInChild([&] {
        std::signal(SIGXFSZ, SIG_IGN); // the write then fails with EFBIG, as on a full disk
        const rlimit limit{4096, 4096};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
            return 2;
        }
        try {
            tk::TIniFile(path).WriteBool("GENERAL", "MILITARY_FORMAT", false);
        } catch (const tk::EIniFileException& e) {
            // The box keeps the bare message; the system's reason travels beside it.
            return std::string(e.what()) == "Unable to write to " + path && e.Reason() == std::strerror(EFBIG)
                       ? 0
                       : 3;
        }
        return 4;
    });
    EXPECT_EQ(code, 0);
    // The old text must be there to the last byte, which rules out cutting the file short before
    // the new text is complete.
    EXPECT_EQ(Slurp(file_), text);
    EXPECT_EQ(Entries(dir_), std::set<std::string>{"options.ini"});
}

TEST_F(IniFileTest, DirectoryThatRefusesNewFilesGetsTheWriteInPlace) {
    // Root may write regardless of mode bits, so a refusal can only be seen from a child that runs
    // as another user.
    const auto nobody = Nobody();
    if (!nobody) {
        GTEST_SKIP() << "needs root and the user nobody to run a child as another user";
    }
    const fs::path sub = dir_ / "startup";
    fs::create_directory(sub);
    const std::string path = (sub / "options.ini").string();
    Spit(path, "; mine\r\n[GENERAL]\r\nMILITARY_FORMAT=1\r\n");
    // The file itself is open to everyone, so the directory is the one obstacle: the old text can
    // be changed, but no new file can be made beside it.
    fs::permissions(path, fs::perms(0666));
    fs::permissions(sub, fs::perms(0755)); // root's: nobody may not add files
    // The same inode afterwards proves that the file was written in place; a replacement would
    // have brought a new one.
    const ino_t inode = InodeOf(path);
    const int code = RunInChild([&] {
        if (!nobody->Become()) {
            return 2;
        }
        tk::TIniFile(path).WriteBool("GENERAL", "MILITARY_FORMAT", false);
        tk::TIniFile(path).WriteBool("GENERAL", "BINARY_FORMAT", true);
        try {
            // Here there is no file to fall back on, so the same directory has to refuse this
            // write with EACCES.
            tk::TIniFile((sub / "other.ini").string()).WriteBool("GENERAL", "A", true);
        } catch (const tk::EIniFileException& e) {
            return e.Reason() == std::strerror(EACCES) ? 0 : 3;
        }
        return 4;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(Slurp(path), "; mine\n[GENERAL]\nMILITARY_FORMAT=0\nBINARY_FORMAT=1\n");
    EXPECT_EQ(InodeOf(path), inode);
    EXPECT_EQ(Entries(sub), std::set<std::string>{"options.ini"});
}

TEST_F(IniFileTest, HardLinkedFileKeepsItsLinks) {
    Spit(file_, "[GENERAL]\nA=1\n");
    fs::create_hard_link(file_, dir_ / "backup.ini");
    tk::TIniFile(file_).WriteBool("GENERAL", "A", false);
    // The write has to go into the shared file: a replacement under the first name would leave
    // backup.ini with the old text and both names with a link count of 1.
    EXPECT_EQ(Slurp(dir_ / "backup.ini"), "[GENERAL]\nA=0\n");
    EXPECT_EQ(fs::hard_link_count(file_), 2u);
}

TEST_F(IniFileTest, WithoutPermissionWritesAreRefusedAndNothingIsLost) {
    const auto nobody = Nobody();
    if (!nobody) {
        GTEST_SKIP() << "needs root and the user nobody to run a child as another user";
    }
    const uid_t uid = nobody->Uid;
    const gid_t gid = nobody->Gid;

    // (directory mode, file mode or none, file owned by nobody): each refuses nobody's write.
    const struct {
        const char* what;
        int dirMode;
        // Permission bits, or -1 when no file is to exist.
        int fileMode;
        bool nobodyOwnsFile;
    } cases[] = {
        {"directory not writable, no file", 0755, -1, false},
        {"file unreadable in writable directory", 0777, 0600, false},
        {"file read-only in writable directory", 0777, 0444, true},
    };
    const std::string original = "[GENERAL]\nMILITARY_FORMAT=1\n";
    for (const auto& c : cases) {
        const fs::path sub = dir_ / "case";
        fs::create_directory(sub);
        const std::string path = (sub / "options.ini").string();
        if (c.fileMode >= 0) {
            Spit(path, original);
            fs::permissions(path, fs::perms(c.fileMode));
            if (c.nobodyOwnsFile) {
                ASSERT_EQ(::chown(path.c_str(), uid, gid), 0);
            }
        }
        // Set after the file has been prepared, and through an explicit call because the umask
        // would cut bits from a mode given at creation.
        fs::permissions(sub, fs::perms(c.dirMode));
        // The exit code carries two answers: 10 and 11 both mean a proper refusal, with 10 when
        // the earlier read found the stored value and 11 when it got its default. The others mean
        // that the user change failed (2), the message was wrong (3) or the write went through
        // (4).
        const int code = RunInChild([&] {
            if (!nobody->Become()) {
                return 2;
            }
            // The reads do not fail, whatever the write does.
            const bool read = tk::TIniFile(path).ReadBool("GENERAL", "MILITARY_FORMAT", false);
            try {
                tk::TIniFile(path).WriteBool("GENERAL", "BINARY_FORMAT", true);
            } catch (const tk::EIniFileException& e) {
                if (std::string(e.what()) != "Unable to write to " + path) {
                    return 3;
                }
                return read ? 10 : 11;
            }
            return 4;
        });
        // The read bit for others decides here. Mode 0444 has it, and 0600 and a missing file do
        // not. In the 0444 case nobody owns the file, but the owner's read bit is set as well.
        const bool readable = c.fileMode >= 0 && (c.fileMode & 0004) != 0;
        EXPECT_EQ(code, readable ? 10 : 11) << c.what;
        if (c.fileMode >= 0) {
            EXPECT_EQ(Slurp(path), original) << c.what;
            EXPECT_EQ(Entries(sub), std::set<std::string>{"options.ini"}) << c.what;
        } else {
            EXPECT_TRUE(Entries(sub).empty()) << c.what;
        }
        // The next case creates a directory of the same name and needs it empty.
        fs::remove_all(sub);
    }
}

TEST_F(IniFileTest, TwoProcessesKeepEachOthersKeys) {
    constexpr int kWrites = 150;
    constexpr int kKeys = 5;
    const std::string path = file_;
    const auto writer = [&](const std::string& prefix) {
        // The prefix is copied because the returned function outlives the parameter it came from;
        // the rest is captured by reference and stays alive in the test.
        return [&, prefix] {
            for (int i = 0; i < kWrites; ++i) {
                // Opens the file anew for each write and cycles through five keys, so both
                // processes keep rewriting a file that the other has just changed.
                tk::TIniFile(path).WriteInteger("GENERAL", prefix + std::to_string(i % kKeys), i);
            }
            return 0;
        };
    };
    // Both children start together and race through their writes.
    std::vector<pid_t> children;
    for (const char* prefix : {"A", "B"}) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            int code = 1;
            // No exception may leave the child's branch, or the child would go on as a second copy
            // of the test run. After one, the code stays 1 and the parent sees a failure.
            try {
                code = writer(prefix)();
            } catch (...) {
            }
            ::_exit(code);
        }
        ASSERT_GT(pid, 0);
        children.push_back(pid);
    }
    // Both children must have ended before the file is checked; until then a key could still hold
    // an earlier number.
    for (const pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const tk::TIniFile ini(file_);
    for (const char* prefix : {"A", "B"}) {
        for (int k = 0; k < kKeys; ++k) {
            // The last five rounds are 145 to 149, and 145 % 5 is 0, so key k ends at 150 - 5 + k:
            // A0 holds 145 and A4 holds 149. A smaller number would mean that one process wrote
            // back an old copy over the other's key.
            EXPECT_EQ(ini.ReadInteger("GENERAL", prefix + std::to_string(k), -1), kWrites - kKeys + k)
                << prefix << k;
        }
    }
    EXPECT_EQ(Entries(dir_), std::set<std::string>{"options.ini"});
}

} // namespace
