// SPDX-License-Identifier: MIT
#pragma once

// The toolkit services a headless test runs with: timers on a virtual clock that the test moves on, and
// message boxes recorded instead of shown.

#include "tk/Messages.h"
#include "tk/Timer.h"

#include <gtest/gtest.h>

namespace testsupport {

// The two services. A timer keeps the service it was made with, so they must outlive every timer.
struct ServiceDoubles {
    tk::VirtualTimerService Timers;
    tk::RecordingMessageService Messages;
};

// Puts both services in force while it lives.
class ServiceScope {
public:
    explicit ServiceScope(ServiceDoubles& services)
        : timers_(services.Timers), messages_(services.Messages) {}

private:
    tk::ScopedTimerService timers_;
    tk::ScopedMessageService messages_;
};

// Both services, in force for as long as this object lives. Declare it before the components that use them
// (a control creates its timer in its constructor). Where something installs services of its own (the Qt
// application object), declare the ServiceDoubles before it and a ServiceScope after it instead.
class TestServices : public ServiceDoubles {
private:
    ServiceScope scope_{*this};
};

// A test fixture with the services installed before anything the test itself declares.
class ServicesTest : public ::testing::Test {
protected:
    TestServices services;
    tk::VirtualTimerService& timers = services.Timers;
    tk::RecordingMessageService& messages = services.Messages;
};

} // namespace testsupport
