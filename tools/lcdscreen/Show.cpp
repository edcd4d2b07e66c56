// SPDX-License-Identifier: MIT
#include "Show.h"

namespace lcdscreen {

int RunShow(tk::TComponent&, lcd::TLCDScreen&, tk::VirtualTimerService&, const ShowOptions&) {
    return 0;
}

std::uint64_t ShowFrames(tk::TComponent&, lcd::TLCDScreen&, tk::VirtualTimerService&, const ShowOptions&,
                         std::ostream&) {
    return 0;
}

} // namespace lcdscreen
