// SPDX-License-Identifier: MIT
#include "tk/Timer.h"

#include "TestServices.h"
#include "tk/Exception.h"
#include "tk/Messages.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// Drives timers on a virtual clock, so the tests decide when time passes and need no real waiting.
// Advance moves the clock by a span and returns how many timers fired, while DeliverNext fires the
// next due timer and returns false when none is scheduled. The tests cover what starts, restarts
// and stops a timer, and what happens when a handler throws, replaces itself or destroys its
// timer. The Messages tests cover byte escaping and recorded message boxes instead.
class TimerTest : public testsupport::ServicesTest {
protected:
    tk::VirtualTimerService& clock = timers;
};

TEST_F(TimerTest, DeliversOnlyWhileEnabledWithAnIntervalAndAHandler) {
    tk::TTimer timer;
    EXPECT_EQ(timer.Interval(), 1000u);
    EXPECT_TRUE(timer.Enabled());
    EXPECT_FALSE(clock.DeliverNext()) << "no handler yet";
    int fired = 0;
    timer.SetOnTimer([&](tk::TComponent& sender) {
        EXPECT_EQ(&sender, &timer);
        ++fired;
    });
    // At the default interval of 1000 the timer fires at 1000, 2000 and 3000; the remaining 500 is
    // too short for a fourth.
    EXPECT_EQ(clock.Advance(3500), 3);
    timer.SetInterval(0);
    EXPECT_FALSE(clock.DeliverNext());
    timer.SetInterval(100);
    timer.SetEnabled(false);
    EXPECT_FALSE(clock.DeliverNext());
    EXPECT_EQ(fired, 3);
}

TEST_F(TimerTest, EveryChangeRestartsTheCountdown) {
    tk::TTimer timer;
    std::vector<std::uint64_t> at;
    timer.SetInterval(100);
    timer.SetOnTimer([&](tk::TComponent&) { at.push_back(clock.Now()); });
    clock.Advance(150);                                                    // fires at 100
    // The 50 already counted since the firing at 100 is dropped. Without the restart the next
    // firing would come at 200, not 250.
    timer.SetOnTimer([&](tk::TComponent&) { at.push_back(clock.Now()); }); // restart at 150
    clock.Advance(100);                                                    // fires at 250
    timer.SetInterval(30);                                                 // restart at 250
    clock.Advance(70);                                                     // 280, 310
    EXPECT_EQ(at, (std::vector<std::uint64_t>{100, 250, 280, 310}));
}

TEST_F(TimerTest, AHandlerMaySwapTheHandlerOrDestroyItsTimer) {
    auto timer = std::make_unique<tk::TTimer>();
    std::vector<int> calls;
    timer->SetInterval(10);
    timer->SetOnTimer([&](tk::TComponent&) {
        calls.push_back(1);
        // This replaces the handler while it is still running, so the timer must not destroy the
        // running callable before it returns.
        timer->SetOnTimer([&](tk::TComponent&) {
            calls.push_back(2);
            timer.reset();
        });
    });
    // The loop ends only because the second handler destroys the timer; a live, enabled timer
    // would keep delivering.
    while (clock.DeliverNext()) {
    }
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    EXPECT_EQ(clock.ScheduledCount(), 0u);
}

TEST_F(TimerTest, ErrorsOfAHandlerReachTheCallerAndTheTimerGoesOn) {
    tk::TTimer timer;
    int fired = 0;
    timer.SetInterval(10);
    timer.SetOnTimer([&](tk::TComponent&) {
        ++fired;
        throw tk::EConvertError("'x' is not a valid integer value");
    });
    EXPECT_THROW(clock.DeliverNext(), tk::EConvertError);
    // A second throw shows that the first one did not unschedule the timer.
    EXPECT_THROW(clock.DeliverNext(), tk::EConvertError);
    EXPECT_EQ(fired, 2);
    EXPECT_TRUE(clock.Scheduled(timer));
}

TEST_F(TimerTest, StartingBeyondCapacityFailsAsThePlatformDoes) {
    clock.SetCapacity(1);
    tk::TTimer first;
    first.SetOnTimer([](tk::TComponent&) {});
    tk::TTimer second;
    // Disabling first keeps SetOnTimer from starting this timer, so the failure comes from
    // SetEnabled inside the try block. The single slot is already held by the first timer.
    second.SetEnabled(false);
    second.SetOnTimer([](tk::TComponent&) {});
    try {
        second.SetEnabled(true);
        FAIL() << "expected EOutOfResources";
    } catch (const tk::EOutOfResources& e) {
        EXPECT_STREQ(e.what(), "Not enough timers available");
    }
}

TEST_F(TimerTest, TimersThatTieFireInTheOrderTheyWereStarted) {
    std::vector<char> order;
    tk::TTimer a;
    tk::TTimer b;
    a.SetInterval(10);
    b.SetInterval(10);
    // Setting the handler is what starts each timer, so b starts before a although a was
    // constructed first. Both are due at 10 and again at 20, and b leads each time.
    b.SetOnTimer([&](tk::TComponent&) { order.push_back('b'); });
    a.SetOnTimer([&](tk::TComponent&) { order.push_back('a'); });
    clock.Advance(20);
    EXPECT_EQ(order, (std::vector<char>{'b', 'a', 'b', 'a'}));
}

TEST(Messages, EscapeBytesKeepsPrintableAsciiAndEscapesTheRest) {
    EXPECT_EQ(tk::EscapeBytes("Hi!"), "Hi!");
    EXPECT_EQ(tk::EscapeBytes("a\\b"), "a\\\\b");
    EXPECT_EQ(tk::EscapeBytes(std::string("\r\n\x7f\xff", 4)), "\\x0d\\x0a\\x7f\\xff");
}

TEST(Messages, RecorderAnswersFromItsQueueThenWithTheFirstButton) {
    tk::RecordingMessageService boxes;
    tk::ScopedMessageService scope(boxes);
    // Only one answer is queued. The first dialog uses it up, and the second falls back to its
    // first button, mbAbort, giving mrAbort.
    boxes.Answers = {tk::TModalResult::mrIgnore};
    const std::vector<tk::TMsgDlgBtn> buttons = {tk::TMsgDlgBtn::mbAbort, tk::TMsgDlgBtn::mbIgnore};
    EXPECT_EQ(tk::MessageDlg("q", tk::TMsgDlgType::mtWarning, buttons), tk::TModalResult::mrIgnore);
    EXPECT_EQ(tk::MessageDlg("q", tk::TMsgDlgType::mtWarning, buttons), tk::TModalResult::mrAbort);
    tk::ShowErrorMessage("Display needs at least one line!");
    ASSERT_EQ(boxes.Boxes.size(), 3u);
    EXPECT_EQ(boxes.Boxes[2].Text, "Display needs at least one line!");
    EXPECT_EQ(boxes.Boxes[2].Type, tk::TMsgDlgType::mtError);
    EXPECT_EQ(boxes.Boxes[2].Buttons, std::vector<tk::TMsgDlgBtn>{tk::TMsgDlgBtn::mbOK});
}

} // namespace

namespace {

TEST(TimerFailure, AStartThatFailsIsTakenBackSoItCanBeTriedAgain) {
    tk::VirtualTimerService clock;
    tk::ScopedTimerService scope(clock);
    clock.SetCapacity(0);
    tk::TTimer timer;
    timer.SetEnabled(false);
    timer.SetOnTimer([](tk::TComponent&) {});
    EXPECT_THROW(timer.SetEnabled(true), tk::EOutOfResources);
    // Enabled must read false again after the failed start, so that the later SetEnabled(true) is
    // a real change and tries to start the timer.
    EXPECT_FALSE(timer.Enabled());
    // An empty optional lifts the limit, so the same timer can now start.
    clock.SetCapacity(std::nullopt);
    timer.SetEnabled(true);
    EXPECT_TRUE(clock.Scheduled(timer));
}

} // namespace
