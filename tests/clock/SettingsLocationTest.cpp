// SPDX-License-Identifier: MIT
// Where the settings file lives: the start folder, the user's configuration folder, or a named file.

#include "SettingsLocation.h"

#include "ClockFixture.h"
#include "ScopedEnvironment.h"
#include "TerminalClock.h"

#include <sys/stat.h>

namespace kelvor::test {
namespace {

// A null variable is unset, which is a different case from an empty one. Expected is nullopt when
// no folder can be named.
struct ConfigDirCase {
    const char* Name;
    const char* XdgConfigHome;
    const char* Home;
    std::optional<std::string> Expected;
};

// An absolute XDG_CONFIG_HOME wins, even without a home. Unset, empty or relative, it gives way to
// .config under HOME, and a HOME that is relative or unset then leaves no answer.
const ConfigDirCase kConfigDirCases[] = {
    {"XdgConfigHome", "/x/conf", "/home/u", "/x/conf/kelvor-binary-clock"},
    {"UnsetMeansHomeDotConfig", nullptr, "/home/u", "/home/u/.config/kelvor-binary-clock"},
    {"EmptyMeansHomeDotConfig", "", "/home/u", "/home/u/.config/kelvor-binary-clock"},
    {"RelativeIsIgnored", "conf", "/home/u", "/home/u/.config/kelvor-binary-clock"},
    {"DotRelativeIsIgnored", "./conf", "/home/u", "/home/u/.config/kelvor-binary-clock"},
    {"AbsoluteWithoutHome", "/x/conf", nullptr, "/x/conf/kelvor-binary-clock"},
    {"NoAbsoluteHome", "conf", "home/u", std::nullopt},
    {"Nothing", nullptr, nullptr, std::nullopt},
};

class ConfigDirTest : public ::testing::TestWithParam<ConfigDirCase> {};

TEST_P(ConfigDirTest, FollowsTheXdgRules) {
    const ConfigDirCase& c = GetParam();
    EXPECT_EQ(ConfigSettingsDir(c.XdgConfigHome, c.Home), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(Environments, ConfigDirTest, ::testing::ValuesIn(kConfigDirCases),
                         [](const ::testing::TestParamInfo<ConfigDirCase>& info) { return info.param.Name; });

// The mask drops the file type and keeps the permission bits. A path that cannot be read gives 0,
// so a missing folder fails the comparison with 0700.
unsigned Mode(const std::filesystem::path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777u : 0u;
}

TEST(SettingsLocation, MissingFoldersAreMadePrivateAndExistingOnesKeepTheirMode) {
    const TempDir dir;
    // The mode is set by an explicit chmod, since the one create_directory gives depends on the
    // umask.
    std::filesystem::create_directory(dir.Path() / "open");
    ::chmod((dir.Path() / "open").c_str(), 0755);
    const std::filesystem::path target = dir.Path() / "open" / "config" / "kelvor-binary-clock";
    MakePrivateDirectories(target.string());
    EXPECT_EQ(Mode(dir.Path() / "open"), 0755u);
    EXPECT_EQ(Mode(dir.Path() / "open" / "config"), 0700u);
    EXPECT_EQ(Mode(target), 0700u);
    // Made already: nothing changes, nothing fails.
    MakePrivateDirectories(target.string());
    EXPECT_EQ(Mode(target), 0700u);
}

TEST(SettingsLocation, ChoiceOfTheCommandLine) {
    const TempDir dir;
    // With HOME in the temporary folder and XDG_CONFIG_HOME unset, the configuration folder falls
    // inside the test's own directory.
    const ScopedEnvironment home("HOME", dir.Str().c_str());
    const ScopedEnvironment xdg("XDG_CONFIG_HOME", nullptr);

    EXPECT_EQ(ChooseSettingsFile({}), SettingsPath(StartupDir));
    // The named file wins, and nothing is made for it.
    EXPECT_EQ(ChooseSettingsFile({.ConfigHome = true, .File = "/else/where.ini"}), "/else/where.ini");
    // This must be checked before the next call, which does create the folder.
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / ".config"));

    EXPECT_EQ(ChooseSettingsFile({.ConfigHome = true, .File = {}}),
              dir.Str() + "/.config/kelvor-binary-clock/options.ini");
    // Choosing the file has already made its folder, private to the user.
    EXPECT_EQ(Mode(dir.Path() / ".config" / "kelvor-binary-clock"), 0700u);
}

TEST_F(ClockTest, TheWindowAndTheTerminalClockUseANamedFileOutright) {
    const std::string named = (dir.Path() / "mine.conf").string();
    TMainOptions options;
    options.SettingsFile = named;
    options.Now = [this] {
        return now;
    };
    Tfrm_main& form = app.CreateForm<Tfrm_main>(std::move(options));
    EXPECT_EQ(form.SettingsFile(), named);
    EXPECT_EQ(ReadFile(named), kFirstRunFile);
    EXPECT_FALSE(std::filesystem::exists(Settings()));
    // The first-run file has the 24-hour format on, so one click turns it off and the file must
    // hold 0 at once.
    form.N24HourFormat1Click(form);
    EXPECT_NE(ReadFile(named).value_or("").find("MILITARY_FORMAT=0\n"), std::string::npos);

    // The terminal clock opens the file the window has just changed, so it must start with the
    // 24-hour format off.
    TTerminalClock clock(TTerminalClock::TSettingsFile{named}, [this] { return now; });
    EXPECT_FALSE(clock.Choices().MilitaryFormat);
    EXPECT_EQ(clock.SettingsFile(), named);
}

} // namespace
} // namespace kelvor::test
