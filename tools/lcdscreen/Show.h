// SPDX-License-Identifier: MIT
#pragma once

#include "term/Palette.h"

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace lcd {
class TLCDScreen;
}
namespace tk {
class TComponent;
class VirtualTimerService;
} // namespace tk

namespace lcdscreen {

struct ShowOptions {
    /// The animator's Code, one entry per script line; without one the control is drawn once.
    std::optional<std::vector<std::string>> Script;
    std::optional<std::int16_t> CurrentLine; ///< written through the animator's setter when given
    std::optional<std::uint64_t> Events;     ///< at most this many timer events; none: no limit
    /// Colours as the terminal announces them (COLORTERM, terminfo, NO_COLOR) unless given.
    std::optional<term::TColorMode> ColorMode;
    /// On a terminal, every dot this many times across and down; 0: the largest zoom that fits, following the
    /// terminal's size. Streams that are no terminal always get zoom 1.
    int Zoom = 1;
    /// Each event waits for its time on the timer's interval. Only tests of the frames turn this off.
    bool RealTime = true;
};

/// `lcdscreen show` on the set-up screen, drawing on standard output: live and redrawn in place when it is
/// a terminal (cursor hidden, keys not echoed, the cursor and attributes restored on every way out), else
/// the frames of ShowFrames. A terminal is drawn on as its terminfo entry, NO_COLOR and the locale allow,
/// and a picture larger than it is cropped with a note under it; one that cannot move its cursor gets the
/// frames of ShowFrames in that style. Without a script the control is painted and drawn once. With one, a
/// new animator owned by `form` is linked and enabled as `play` does, and each timer event of `clock` is
/// delivered at its time. An error raised by an event is shown in the toolkit's error box (after the
/// terminal is restored when live) and the next event follows. Returns the exit status: 0, or 128 + the
/// signal when SIGINT, SIGTERM or SIGHUP ended it (130 after Ctrl-C); `q` or Escape on a live terminal end
/// it with 0. Throws OutputError when standard output cannot be written.
int RunShow(tk::TComponent& form, lcd::TLCDScreen& screen, tk::VirtualTimerService& clock,
            const ShowOptions& options);

/// What `show` writes to a stream that is no terminal: the picture before the first event, then one after
/// each event, each as the lines of term::DrawScreen ended by LF, with a line of one form feed between two
/// frames (`Events` 3 gives four frames). Without a script, the one picture. Returns the number of events
/// delivered. Throws OutputError when `out` fails.
std::uint64_t ShowFrames(tk::TComponent& form, lcd::TLCDScreen& screen, tk::VirtualTimerService& clock,
                         const ShowOptions& options, std::ostream& out);

/// The value of `show --zoom`: a whole number from 1 to 16, or `fit` (0). Throws UsageError otherwise.
int ParseShowZoom(const std::string& text);

} // namespace lcdscreen
