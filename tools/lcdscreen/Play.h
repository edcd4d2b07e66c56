// SPDX-License-Identifier: MIT
#pragma once

#include "Picture.h"

#include <cstdint>
#include <optional>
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

struct PlayOptions {
    std::vector<std::string> Script;         // the animator's Code, one entry per script line
    std::optional<std::int16_t> CurrentLine; // written through the animator's setter when given
    std::uint64_t Events = 100;              // at most this many timer events
    bool Trace = false;                      // one JSON object per event on standard output
    std::optional<std::string> FramesDir;    // frame-0000.png before the first event, then one per event
    bool Overwrite = false;                  // remove the frames of an earlier run from FramesDir first
    std::optional<std::string> Output;       // the picture after the last event
    PictureFormat OutputFormat = PictureFormat::Png;
    std::optional<std::string> Animation; // an animated GIF of every picture
    bool Progress = false;                // a progress line on standard error (a terminal) after a second
};

// The frames an earlier run left in `dir` (files named frame-NNNN.png), sorted; none when it does not exist.
std::vector<std::string> ExistingFrames(const std::string& dir);

// Links a new animator (owned by `form`, beside the screen) to the painted, set-up screen, enables the
// animation and delivers timer events on the virtual clock until the stop rules end the run. Returns the
// number of events delivered. Throws OutputError when a picture or the trace cannot be written.
std::uint64_t Play(tk::TComponent& form, lcd::TLCDScreen& screen, tk::VirtualTimerService& clock,
                   const PlayOptions& options);

} // namespace lcdscreen
