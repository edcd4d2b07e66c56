// SPDX-License-Identifier: MIT
#pragma once

// The window program's choice of Qt platform, made before the application exists.

#include <string>

namespace kelvor {

// On a session that offers both Wayland and X11 (through XWayland), with the clock asked to stay on top in
// the settings file and no platform named by the user: the X11 platform, when the X server keeps a window on
// top, since Wayland cannot. Sets QT_QPA_PLATFORM for Qt to read; otherwise changes nothing.
void ChooseWindowPlatform(const std::string& settingsFile);

// Has Qt's X11 platform send the window's pictures to the X server through its socket instead of shared
// memory, unless the user chose with QT_XCB_NO_MITSHM. Returns whether it set that variable, which Qt reads
// once, when the application connects; it can be unset again after that.
bool SendPicturesThroughTheSocket();

} // namespace kelvor
