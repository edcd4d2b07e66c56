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

bool SendPicturesThroughTheSocket() {
    // The clock's window is small and repaints once a second. Through shared memory each repaint costs a
    // round trip: the server's answer that it has read the picture wakes Qt's event thread, which then wakes
    // the main thread. A few kilobytes through the socket cost less than those wake-ups, in the clock and in
    // the server. Any value the user gave stands, an empty one too (Qt asks only whether it is set).
    if (std::getenv("QT_XCB_NO_MITSHM") != nullptr)
        return false;
    setenv("QT_XCB_NO_MITSHM", "1", 1);
    return true;
}

} // namespace kelvor
