// SPDX-License-Identifier: MIT
#pragma once

// The toolkit services a headless test runs with: timers on a virtual clock that the test moves on, and
// message boxes recorded instead of shown.

#include "tk/Messages.h"
#include "tk/Timer.h"

#include <gtest/gtest.h>

namespace testsupport {

// Both services, installed for as long as this object lives. Declare it before the components that use
// them (a control creates its timer in its constructor), and after anything that installs services of its
// own (the Qt application object), so that these are the ones in effect.
class TestServices {
public:
    TestServices() = default;
    TestServices(const TestServices&) = delete;
    TestServices& operator=(const TestServices&) = delete;

    tk::VirtualTimerService Timers;
    tk::RecordingMessageService Messages;

private:
    tk::ScopedTimerService timerScope_{Timers};
    tk::ScopedMessageService messageScope_{Messages};
};

// A test fixture with the services installed before anything the test itself declares.
class ServicesTest : public ::testing::Test {
protected:
    TestServices services;
    tk::VirtualTimerService& timers = services.Timers;
    tk::RecordingMessageService& messages = services.Messages;
};

} // namespace testsupport
