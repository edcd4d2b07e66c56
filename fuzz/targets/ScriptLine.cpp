// SPDX-License-Identifier: MIT
// One animation script line, run on a small display with inverse and blinking text: the steps it takes (and
// a sweep it starts, to its end), then a repaint.
#include "FuzzSupport.h"
#include "lcd/LCDAnimator.h"
#include "lcd/LCDScreen.h"
#include "tk/Exception.h"
#include "tk/Messages.h"
#include "tk/Timer.h"

#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 4096) // a line, not a file
        return 0;
    tk::RecordingMessageService boxes;
    tk::ScopedMessageService quiet(boxes);
    tk::VirtualTimerService timers;
    tk::ScopedTimerService useTimers(timers);

    lcd::TLCDAnimator animator;
    animator.Code().Add(std::string(kelvor::fuzz::AsText(data, size)));
    lcd::TLCDScreen screen;
    screen.SetNoOfLines(2);
    screen.SetNoOfChars(8);
    screen.SetSpecialEffects({lcd::TSpecialEffect::spBlinking, lcd::TSpecialEffect::spInverse});
    const std::string first = "AB\x0a"
                              "CD\x0c"
                              "EF\x0b\x0dGH";
    screen.Lines().Add(first);
    screen.Lines().Add("0123456789");
    screen.SetLCDAnimator(&animator);
    screen.SetAnimationRepeating(true);
    screen.SetAnimationEnabled(true);

    // The line runs twice, so that a jump it makes is followed; a sweep runs until it hands the timer back.
    for (int events = 0, steps = 0; events < 24 && steps < 2; ++events) {
        if (screen.AnimationHandler() == lcd::TAnimationStep::AnimationTick)
            ++steps;
        const std::vector<std::string> shown = screen.DisplayLines().Strings();
        const std::int16_t line = animator.CurrentLine();
        const std::int8_t intensity = screen.Intensity();
        const std::uint32_t delay = screen.AnimationDelay();
        try {
            if (!timers.DeliverNext())
                break;
        } catch (const tk::EConvertError&) {
            // A line that does not parse runs none of its statements and stays the current line.
            FUZZ_EXPECT(animator.CurrentLine() == line && screen.DisplayLines().Strings() == shown);
            FUZZ_EXPECT(screen.Intensity() == intensity && screen.AnimationDelay() == delay);
        }
    }

    // The engine works on the shown copy only.
    FUZZ_EXPECT(screen.Lines().Count() == 2 && screen.Lines()[0] == first &&
                screen.Lines()[1] == "0123456789");
    screen.Paint();
    return 0;
}
