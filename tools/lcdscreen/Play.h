#pragma once

#include "Picture.h"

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

struct PlayOptions {
    std::vector<std::string> Script;         // the animator's Code, one entry per script line
    std::optional<std::int16_t> CurrentLine; // written through the animator's setter when given
    std::uint64_t Events = 100;              // at most this many timer events
    bool Trace = false;                      // one JSON object per event on `trace`
    std::optional<std::string> FramesDir;    // frame-0000.png before the first event, then one per event
    std::optional<std::string> Output;       // the picture after the last event
    PictureFormat OutputFormat = PictureFormat::Png;
};

// Links a new animator (owned by `form`, beside the screen) to the painted, set-up screen, enables the
// animation and delivers timer events on the virtual clock until the stop rules end the run. Returns the
// number of events delivered. Throws OutputError when a picture cannot be written.
std::uint64_t Play(tk::TComponent& form, lcd::TLCDScreen& screen, tk::VirtualTimerService& clock,
                   const PlayOptions& options, std::ostream& trace);

} // namespace lcdscreen
