// SPDX-License-Identifier: MIT
#include "ClockFixture.h"
#include "FileSystemFixture.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace kelvor::test {
namespace {

// The marks of AlwaysOnTop1, ShowNumericTime1, N24HourFormat1, BinaryForm1 and HexadecimalForm1.
struct Marks {
    // MarksOf and the case table fill these by position. As all five are bool, a changed order
    // would still compile and silently swap their meanings.
    bool AlwaysOnTop, ShowNumericTime, N24HourFormat, Binary, Hexadecimal;
    friend bool operator==(const Marks&, const Marks&) = default;
};

// GoogleTest prints a failed comparison through this operator, which it finds because it shares
// the namespace of Marks.
std::ostream& operator<<(std::ostream& out, const Marks& m) {
    return out << "{top " << m.AlwaysOnTop << ", numeric " << m.ShowNumericTime << ", 24h " << m.N24HourFormat
               << ", bin " << m.Binary << ", hex " << m.Hexadecimal << "}";
}

Marks MarksOf(const Tfrm_main& form) {
    return {form.AlwaysOnTop1.Checked(), form.ShowNumericTime1.Checked(), form.N24HourFormat1.Checked(),
            form.BinaryForm1.Checked(), form.HexadecimalForm1.Checked()};
}

// Both the Qt window flag and the form's own style must say so. A form with only one of them set
// counts as not on top.
bool StaysOnTop(const Tfrm_main& form) {
    return form.Window().windowFlags().testFlag(Qt::WindowStaysOnTopHint) &&
           form.FormStyle() == tkqt::TFormStyle::fsStayOnTop;
}

struct StartupCase {
    const char* Name;
    std::optional<std::string> File; // nullopt: no file
    // The state the program must reach: the two format globals, the window's place on top and the
    // label's visibility. ExpectedMarks holds the menu's view of it separately.
    bool Military, Binary, OnTop, Label;
    Marks ExpectedMarks;
    std::string Line; // the first clock line at 13:05:09
};

// The values are raw text, so a case can write 0x1 or true as well as digits.
std::string FileWith(const char* military, const char* binary, const char* top, const char* numeric) {
    return std::string("[GENERAL]\nMILITARY_FORMAT=") + military + "\nBINARY_FORMAT=" + binary +
           "\nALWAYS_ON_TOP=" + top + "\nNUMERIC_TIME=" + numeric + "\n";
}

// A missing file gives the defaults, with 24-hour, binary and label on, but a key missing from an
// existing file reads as off. At 13:05:09 the binary line is 01101 (8+4+1), 000101 (4+1) and
// 001001 (8+1). The 12-hour format turns the first group into 00001, and hexadecimal shows 13 as
// 0D.
const StartupCase kStartupCases[] = {
    {"NoFile",
     std::nullopt,
     true,
     true,
     false,
     true,
     {false, true, true, true, false},
     "01101:000101:001001"},
    {"OnlyBinaryFormat0",
     "[GENERAL]\nBINARY_FORMAT=0\n",
     false,
     false,
     false,
     false,
     {false, false, false, false, true},
     "     01:05:09"},
    {"EmptyFile", "", false, false, false, false, {false, false, false, false, true}, "     01:05:09"},
    {"OtherSectionOnly",
     "[OTHER]\nMILITARY_FORMAT=1\nBINARY_FORMAT=1\n",
     false,
     false,
     false,
     false,
     {false, false, false, false, true},
     "     01:05:09"},
    {"HexOneIsTrue",
     FileWith("0x1", "1", "0", "1"),
     true,
     true,
     false,
     true,
     {false, true, true, true, false},
     "01101:000101:001001"},
    {"HexZeroIsFalse",
     FileWith("0x0", "1", "0", "1"),
     false,
     true,
     false,
     true,
     {false, true, false, true, false},
     "00001:000101:001001"},
    {"WordTrueIsFalse",
     FileWith("true", "1", "0", "1"),
     false,
     true,
     false,
     true,
     {false, true, false, true, false},
     "00001:000101:001001"},
    {"TwoIsTrue",
     FileWith("2", "2", "2", "2"),
     true,
     true,
     true,
     true,
     {true, true, true, true, false},
     "01101:000101:001001"},
    {"AllOn",
     FileWith("1", "1", "1", "1"),
     true,
     true,
     true,
     true,
     {true, true, true, true, false},
     "01101:000101:001001"},
    {"AllOff",
     FileWith("0", "0", "0", "0"),
     false,
     false,
     false,
     false,
     {false, false, false, false, true},
     "     01:05:09"},
    {"HexTwentyFourHourWithLabel",
     FileWith("1", "0", "0", "1"),
     true,
     false,
     false,
     true,
     {false, true, true, false, true},
     "     0D:05:09"},
};

class StartupTest : public ClockTest, public ::testing::WithParamInterface<StartupCase> {};

TEST_P(StartupTest, ReadsTheFileOrWritesTheDefaults) {
    const StartupCase& c = GetParam();
    // The file must be in place before the form is created, because creating the form reads it.
    if (c.File)
        WriteFile(Settings(), *c.File);

    Tfrm_main& form = CreateMain();

    EXPECT_TRUE(messages.Boxes.empty());
    EXPECT_EQ(MilitaryFormat, c.Military);
    EXPECT_EQ(BinaryFormat, c.Binary);
    EXPECT_EQ(StaysOnTop(form), c.OnTop);
    EXPECT_EQ(form.Label1.Visible(), c.Label);
    // Qt reports a child widget as visible only when its window is shown too, so this checks more
    // than the property above.
    EXPECT_EQ(form.Label1.Label().isVisible(), c.Label);
    EXPECT_EQ(MarksOf(form), c.ExpectedMarks);
    EXPECT_TRUE(form.Showing());
    EXPECT_EQ(form.LCDScreen2.Lines().Strings(), std::vector<std::string>{c.Line});
    // Reading never changes the file; only the first run writes it.
    EXPECT_EQ(SettingsText(), c.File ? *c.File : kFirstRunFile);
}

INSTANTIATE_TEST_SUITE_P(Files, StartupTest, ::testing::ValuesIn(kStartupCases),
                         [](const ::testing::TestParamInfo<StartupCase>& info) { return info.param.Name; });

TEST_F(ClockTest, SettingsFileIsInTheGivenStartupDirectoryEvenWithATrailingSeparator) {
    Tfrm_main& form = CreateMain(dir.Str() + "/");
    // The directory and the file name are joined without tidying, hence two slashes. The system
    // treats them as one, so Settings() still finds the file.
    EXPECT_EQ(form.SettingsFile(), dir.Str() + "//options.ini");
    EXPECT_EQ(SettingsText(), kFirstRunFile);
}

TEST_F(ClockTest, StartupDirIsTheCurrentDirectoryAtStart) {
    // Compared as paths rather than as text. This holds as long as nothing in the test process has
    // changed its current directory since StartupDir was set.
    EXPECT_EQ(std::filesystem::path(StartupDir), std::filesystem::current_path());
    EXPECT_EQ(TMainOptions{}.SettingsDir, StartupDir);
}

struct RefusedDir {
    const char* Name;
    // A function rather than a string, because the temporary directory exists only once the
    // fixture has been built. Lambdas without captures convert to this pointer.
    std::string (*Make)(const TempDir&);
};

const RefusedDir kRefusedDirs[] = {
    {"MissingDirectory",
     [](const TempDir& d) {
         return (d.Path() / "missing").string();
     }},
    {"BelowARegularFile",
     [](const TempDir& d) {
         // A regular file stands where a directory is needed, so no file can be created below it.
         WriteFile(d.Path() / "file", "x");
         return (d.Path() / "file").string();
     }},
};

class RefusedFirstRunTest : public ClockTest, public ::testing::WithParamInterface<RefusedDir> {};

TEST_P(RefusedFirstRunTest, ErrorBoxThenTheRestOfFormCreateIsSkipped) {
    const std::string settingsDir = GetParam().Make(dir);
    Tfrm_main& form = CreateMain(settingsDir);

    ASSERT_EQ(messages.Boxes.size(), 1u);
    EXPECT_TRUE(messages.Boxes[0].IsErrorBox);
    EXPECT_EQ(messages.Boxes[0].Caption, "Kelvor Binary Clock");
    EXPECT_EQ(messages.Boxes[0].Text, "Unable to write to " + settingsDir + "/options.ini");
    EXPECT_FALSE(std::filesystem::exists(settingsDir + "/options.ini"));

    // The defaults stand, no mark is set, and the face waits for the first tick.
    EXPECT_TRUE(MilitaryFormat);
    EXPECT_TRUE(BinaryFormat);
    // The formats are on by default, yet their marks are clear: the step that sets the marks comes
    // after the failed write and is skipped.
    EXPECT_EQ(MarksOf(form), (Marks{false, false, false, false, false}));
    EXPECT_EQ(form.Label1.Caption(), "N/A");
    EXPECT_TRUE(form.Label1.Visible());
    EXPECT_TRUE(form.LCDScreen2.Lines().Empty());
    EXPECT_TRUE(form.Showing());
    EXPECT_TRUE(form.PopupMenu1.AutoPopup());

    // The timer must be running although the rest of the start was skipped, or the face would
    // never fill in.
    ASSERT_TRUE(timers.Scheduled(form.time_tick));
    // One second brings the first tick. Advancing the timers does not move the time the clock
    // reads, so it still shows 13:05:09.
    timers.Advance(1000);
    EXPECT_EQ(form.Label1.Caption(), "13:05:09");
    EXPECT_EQ(form.LCDScreen2.Lines().Strings(), std::vector<std::string>{"01101:000101:001001"});
}

INSTANTIATE_TEST_SUITE_P(Dirs, RefusedFirstRunTest, ::testing::ValuesIn(kRefusedDirs),
                         [](const ::testing::TestParamInfo<RefusedDir>& info) { return info.param.Name; });

// Temporary files of writers that died mid-write go at the next start; a running clock's is spared.
TEST_F(ClockTest, StartRemovesTheTemporaryFilesOfDeadWritersOnly) {
    // With a settings file already there, the start has no need to write one, and the entries
    // counted below come from this file and the two children.
    WriteFile(Settings(), kFirstRunFile);
    testsupport::ChildWriter killed(Settings());
    testsupport::ChildWriter running(Settings());
    ASSERT_TRUE(killed.Started() && running.Started());
    killed.Kill();
    // The settings file and one temporary file from each child. The killed child's file outlives
    // it, which is what the start has to clear up.
    ASSERT_EQ(testsupport::Entries(dir.Path()).size(), 3u);

    CreateMain();
    const auto entries = testsupport::Entries(dir.Path());
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_TRUE(entries.contains("options.ini"));
    // The temporary file's name carries its writer's process id. The dash after the number keeps
    // an id such as 12 from matching 123.
    EXPECT_TRUE(std::any_of(entries.begin(), entries.end(), [&](const std::string& name) {
        return name.starts_with(".options.ini." + std::to_string(running.Pid()) + "-");
    }));
    EXPECT_EQ(SettingsText(), kFirstRunFile);
}

TEST_F(ClockTest, RefusedWriteSaysWhyOnStandardErrorAndKeepsTheBoxText) {
    const std::string settingsDir = (dir.Path() / "missing").string();
    ::testing::internal::CaptureStderr();
    CreateMain(settingsDir);
    // The captured text is taken before the first assertion, so a failure there cannot leave
    // standard error redirected.
    const std::string err = ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(messages.Boxes.size(), 1u);
    EXPECT_EQ(messages.Boxes[0].Text, "Unable to write to " + settingsDir + "/options.ini");
    // The box leaves out the system's reason and only standard error gives it. The text comes from
    // strerror because its wording differs between platforms.
    EXPECT_EQ(err, "kelvor-binary-clock: Unable to write to " + settingsDir +
                       "/options.ini: " + std::strerror(ENOENT) + "\n");
}

// A settings file far over any sensible size whose first lines set every key: the choices are read, and a
// changed choice is written without losing the rest of the file.
TEST_F(ClockTest, HugeSettingsFileIsReadFromItsStartAndKeptWhole) {
    constexpr std::uintmax_t kSize = 50'000'000;
    // On top is the only choice turned on, the reverse of the defaults, so the checks below cannot
    // pass on defaults alone.
    WriteFile(Settings(), FileWith("0", "0", "1", "0"));
    std::filesystem::resize_file(Settings(), kSize); // sparse: a long run of NUL bytes, costs no disk

    Tfrm_main& form = CreateMain();
    EXPECT_TRUE(messages.Boxes.empty());
    EXPECT_FALSE(MilitaryFormat);
    EXPECT_FALSE(BinaryFormat);
    EXPECT_TRUE(StaysOnTop(form));
    EXPECT_FALSE(form.Label1.Visible());

    form.IniWriteBool(Settings(), "GENERAL", "BINARY_FORMAT", true);
    EXPECT_TRUE(messages.Boxes.empty());
    // Replacing 0 with 1 keeps the length. The NUL run is a last line without an end, so the write
    // adds one line feed: 50,000,000 becomes 50,000,001.
    EXPECT_EQ(std::filesystem::file_size(Settings()), kSize + 1)
        << "all of it, and a line end after the last line";
    EXPECT_TRUE(form.IniReadBool(Settings(), "GENERAL", "BINARY_FORMAT"));
    // A key that was not written must survive the rewrite beside the one that was.
    EXPECT_TRUE(form.IniReadBool(Settings(), "GENERAL", "ALWAYS_ON_TOP"));
}

} // namespace
} // namespace kelvor::test
