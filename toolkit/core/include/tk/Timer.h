#pragma once

#include "tk/Component.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace tk {

class TTimer;

// Delivers the events of timers. The program uses Qt's timers; tests and the command-line tool use the
// virtual service, which delivers events on demand without waiting.
class TimerService {
public:
    virtual ~TimerService() = default;
    // The interval, enabled flag or handler changed: restart the countdown, or stop it when the timer would
    // deliver nothing. May throw EOutOfResources ("Not enough timers available") when a timer is to start.
    virtual void TimerChanged(TTimer& timer) = 0;
    virtual void TimerDestroyed(TTimer& timer) = 0;

    // The service new timers use. Without one installed, timers never fire.
    static TimerService& Current();
};

// Installs a timer service for new timers while it lives.
class ScopedTimerService {
public:
    explicit ScopedTimerService(TimerService& service);
    ~ScopedTimerService();
    ScopedTimerService(const ScopedTimerService&) = delete;
    ScopedTimerService& operator=(const ScopedTimerService&) = delete;

private:
    TimerService* previous_;
};

// A message-driven timer: interval in milliseconds (default 1000), an enabled flag (default true) and one
// handler slot. It delivers events only while it is enabled, its interval is not 0 and a handler is set.
class TTimer : public TComponent {
public:
    explicit TTimer(TComponent* owner = nullptr);
    ~TTimer() override;

    std::uint32_t Interval() const { return interval_; }
    void SetInterval(std::uint32_t value);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool value);
    const TNotifyEvent& OnTimer() const { return onTimer_; }
    // Always restarts the countdown, also for the same routine.
    void SetOnTimer(TNotifyEvent handler);

    bool Delivering() const { return enabled_ && interval_ != 0 && static_cast<bool>(onTimer_); }

    // One event: calls the handler that is in the slot now, with this timer as sender.
    void Timer();

private:
    void Update();
    TimerService& service_;
    std::uint32_t interval_ = 1000;
    bool enabled_ = true;
    TNotifyEvent onTimer_;
};

// Timers on a virtual clock in milliseconds. Events come only when asked for, in time order; ties go to the
// timer that was scheduled first. Errors raised by a handler reach the caller.
class VirtualTimerService : public TimerService {
public:
    void TimerChanged(TTimer& timer) override;
    void TimerDestroyed(TTimer& timer) override;

    std::uint64_t Now() const { return now_; }
    bool Scheduled(const TTimer& timer) const;
    std::size_t ScheduledCount() const { return entries_.size(); }
    // The time of the next event, if any timer would deliver one.
    std::optional<std::uint64_t> NextDue() const;
    // Moves the clock to the next event and delivers it; false when no timer would deliver.
    bool DeliverNext();
    // Delivers every event due up to now + ms, then sets the clock there. Returns how many it delivered.
    int Advance(std::uint64_t ms);
    // At most this many timers may run at once; starting one more fails as the platform does.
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
