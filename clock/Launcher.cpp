// SPDX-License-Identifier: MIT
// The program users run: it answers --help and --version and runs the terminal clock itself, without Qt,
// and hands everything else to the window program, in the same process.

#include "CommandLine.h"
#include "TerminalClock.h"

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <unistd.h>

namespace {

constexpr const char kWindowProgram[] = "kelvor-binary-clock-window";

// The window program: beside this one in the build tree, or in the installed private directory. Found from
// this program's own file, never through PATH or the environment.
std::string WindowProgram() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return {};
    const std::filesystem::path here = self.parent_path();
    for (const std::filesystem::path& candidate :
         {here / kWindowProgram, here / KELVOR_BIN_TO_LIBEXEC / "kelvor-binary-clock" / kWindowProgram}) {
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate.lexically_normal().string();
    }
    return {};
}

} // namespace

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");
    const kelvor::TCommandLine command = kelvor::ParseCommandLine(argc, argv);
    if (const std::optional<int> status = kelvor::AnswerWithoutClock(command))
        return *status;
    if (command.What == kelvor::TMode::Terminal) {
        const std::optional<std::string> settingsFile = kelvor::SettingsFileOrSay(command);
        return settingsFile ? kelvor::RunTerminalClock(*settingsFile, {.Zoom = command.Zoom}) : 1;
    }
    const std::string window = WindowProgram();
    if (window.empty()) {
        std::fprintf(stderr, "kelvor-binary-clock: the window program %s is not installed beside it.\n",
                     kWindowProgram);
        return 1;
    }
    ::execv(window.c_str(), argv);
    std::fprintf(stderr, "kelvor-binary-clock: cannot start %s: %s\n", window.c_str(), std::strerror(errno));
    return 1;
}
