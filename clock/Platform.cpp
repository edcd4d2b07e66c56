// SPDX-License-Identifier: MIT
#include "Platform.h"

#include "tk/IniFile.h"
#include "tkqt/WindowSystem.h"

#include <cstdlib>
#include <filesystem>

namespace kelvor {

namespace {

bool Set(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

} // namespace

void ChooseWindowPlatform(const std::string& settingsFile) {
    if (Set("QT_QPA_PLATFORM") || !Set("WAYLAND_DISPLAY") || !Set("DISPLAY"))
        return;
    std::error_code ignored;
    if (!std::filesystem::exists(settingsFile, ignored))
        return;
    // Read as the window reads it at start-up; nothing is written here.
    if (tk::TIniFile(settingsFile).ReadBool("GENERAL", "ALWAYS_ON_TOP", false) &&
        tkqt::X11DisplayKeepsAbove(std::getenv("DISPLAY")))
        setenv("QT_QPA_PLATFORM", "xcb", 1);
}

} // namespace kelvor
