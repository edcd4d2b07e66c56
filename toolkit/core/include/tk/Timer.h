// SPDX-License-Identifier: MIT
#pragma once

#include "tk/Component.h"
#include "tk/Export.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace tk {

class TTimer;

/// Delivers the events of timers. The program uses Qt's timers; tests and the command-line tool use the
/// virtual service, which delivers events on demand without waiting.
class KELVOR_LCD_EXPORT TimerService {
public:
    virtual ~TimerService() = default;
    /// The interval, enabled flag or handler changed: restart the countdown, or stop it when the timer would
    /// deliver nothing. May throw EOutOfResources ("Not enough timers available") when a timer is to start.
    virtual void TimerChanged(TTimer& timer) = 0;
    /// The timer is going away: forget it.
    virtual void TimerDestroyed(TTimer& timer) = 0;

    /// The service new timers use. Without one installed, timers never fire.
    static TimerService& Current();
};

/// Installs a timer service for new timers while it lives; a timer keeps the service it was made with.
class KELVOR_LCD_EXPORT ScopedTimerService {
public:
    /// Puts `service` in force.
    explicit ScopedTimerService(TimerService& service);
    /// Puts the service before it back in force.
    ~ScopedTimerService();
    ScopedTimerService(const ScopedTimerService&) = delete;
    ScopedTimerService& operator=(const ScopedTimerService&) = delete;

private:
    TimerService* previous_;
};

/// A message-driven timer: interval in milliseconds (default 1000), an enabled flag (default true) and one
/// handler slot. It delivers events only while it is enabled, its interval is not 0 and a handler is set.
/// A change that the service refuses (EOutOfResources when a start fails) throws and leaves the timer as it
/// was, so that trying again is not mistaken for no change.
class KELVOR_LCD_EXPORT TTimer : public TComponent {
public:
    /// A timer of the service in force, owned by `owner`.
    explicit TTimer(TComponent* owner = nullptr);
    ~TTimer() override;

    /// The interval in milliseconds.
    std::uint32_t Interval() const { return interval_; }
    /// Sets the interval and restarts the countdown; an equal value does nothing.
    void SetInterval(std::uint32_t value);
    /// Whether the timer is on.
    bool Enabled() const { return enabled_; }
    /// Switches the timer on (the countdown starts afresh) or off; an equal value does nothing.
    void SetEnabled(bool value);
    /// The routine in the handler slot; may be empty.
    const TNotifyEvent& OnTimer() const { return onTimer_; }
    /// Puts `handler` in the slot. Always restarts the countdown, also for the same routine.
    void SetOnTimer(TNotifyEvent handler);

    /// Whether the timer delivers events: enabled, interval not 0 and a handler set.
    bool Delivering() const { return enabled_ && interval_ != 0 && static_cast<bool>(onTimer_); }

    /// One event: calls the handler that is in the slot now, with this timer as sender.
    void Timer();

private:
    void Update();
    TimerService& service_;
    std::uint32_t interval_ = 1000;
    bool enabled_ = true;
    TNotifyEvent onTimer_;
};

/// Timers on a virtual clock in milliseconds. Events come only when asked for, in time order; ties go to the
/// timer that was scheduled first. Errors raised by a handler reach the caller.
class KELVOR_LCD_EXPORT VirtualTimerService : public TimerService {
public:
    void TimerChanged(TTimer& timer) override;
    void TimerDestroyed(TTimer& timer) override;

    /// The virtual time in milliseconds, 0 at the start.
    std::uint64_t Now() const { return now_; }
    /// Whether `timer` has a countdown running.
    bool Scheduled(const TTimer& timer) const;
    /// How many timers have a countdown running.
    std::size_t ScheduledCount() const { return entries_.size(); }
    /// The time of the next event, if any timer would deliver one.
    std::optional<std::uint64_t> NextDue() const;
    /// Moves the clock to the next event and delivers it; false when no timer would deliver.
    bool DeliverNext();
    /// Delivers every event due up to now + ms, then sets the clock there. Returns how many it delivered.
    int Advance(std::uint64_t ms);
    /// At most this many timers may run at once; starting one more fails as the platform does.
    void SetCapacity(std::optional<std::size_t> capacity) { capacity_ = capacity; }

private:
    struct Entry {
        TTimer* timer;
        std::uint64_t due;
        std::uint64_t order;
    };
    std::vector<Entry>::iterator Find(const TTimer& timer);
    std::vector<Entry> entries_;
    std::uint64_t now_ = 0;
    std::uint64_t order_ = 0;
    std::optional<std::size_t> capacity_;
};

} // namespace tk
