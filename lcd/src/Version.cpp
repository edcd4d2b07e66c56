// SPDX-License-Identifier: MIT
#include "kelvor-lcd/Version.h"

namespace lcd {

// Packs the compile-time version macros, major, minor, patch and string, into one value.
TLibraryVersion LibraryVersion() noexcept {
    return {KELVOR_LCD_VERSION_MAJOR, KELVOR_LCD_VERSION_MINOR, KELVOR_LCD_VERSION_PATCH,
            KELVOR_LCD_VERSION_STRING};
}

} // namespace lcd
