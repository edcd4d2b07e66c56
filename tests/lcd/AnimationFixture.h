// SPDX-License-Identifier: MIT
#pragma once

#include "TestServices.h"
#include "lcd/LCDAnimator.h"
#include "lcd/LCDScreen.h"
#include "tk/Component.h"
#include "tk/Messages.h"
#include "tk/Timer.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace lcdtest {

// A display that counts its repaints.
class CountingScreen : public lcd::TLCDScreen {
public:
    using lcd::TLCDScreen::TLCDScreen;
    void Paint() override {
        ++Paints;
        lcd::TLCDScreen::Paint();
    }
    int Paints = 0;
};

// A form holding a display and an animator, on the virtual timer service, with boxes recorded. The timer
// service is installed before the display creates its timer.
class AnimationFixture : public testsupport::ServicesTest {
protected:
    tk::VirtualTimerService& clock = timers;
    tk::RecordingMessageService& boxes = messages;
    tk::TComponent form;
    CountingScreen& screen = form.Make<CountingScreen>();
    lcd::TLCDAnimator& animator = form.Make<lcd::TLCDAnimator>();
    // What the animator's events reported, in order: "line N" and "end".
    std::vector<std::string> events;

    void Script(std::vector<std::string> lines) { animator.Code().Assign(std::move(lines)); }
    void Show(std::vector<std::string> lines) { screen.Lines().Assign(std::move(lines)); }
    void RecordEvents() {
        animator.OnLineExecuted = [this](lcd::TLCDAnimator&, std::uint16_t line) {
            events.push_back("line " + std::to_string(line));
        };
        animator.OnEndCode = [this](lcd::TLCDAnimator&) {
            events.push_back("end");
        };
    }
    // Links the animator and runs the timer at 100 ms.
    void Start() {
        screen.SetLCDAnimator(&animator);
        screen.SetAnimationDelay(100);
        screen.SetAnimationEnabled(true);
    }
    // One timer event; fails the test when none is due.
    void Tick() { ASSERT_TRUE(clock.DeliverNext()) << "no timer event due"; }
    void Ticks(int n) {
        for (int i = 0; i < n; ++i)
            Tick();
    }
    std::vector<std::string> Display() const { return screen.DisplayLines().Strings(); }
};

} // namespace lcdtest
