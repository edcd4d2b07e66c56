// SPDX-License-Identifier: MIT
#include "tk/Timer.h"

#include "tk/Exception.h"

#include <algorithm>
#include <utility>

namespace tk {

namespace {

// Keeps timers in step with the service that schedules them. A TTimer reports changes of its
// interval, enabled state and handler to its service, as well as its destruction, and the service
// calls Timer() to run the handler. VirtualTimerService does this on a clock that moves only
// through DeliverNext and Advance. Until a ScopedTimerService installs another service, reports go
// to one that ignores them.
class NullTimerService : public TimerService {
public:
    void TimerChanged(TTimer&) override {}
    void TimerDestroyed(TTimer&) override {}
};

TimerService*& CurrentService() {
    static NullTimerService none;
    static TimerService* current = &none;
    return current;
}

} // namespace

TimerService& TimerService::Current() {
    return *CurrentService();
}

ScopedTimerService::ScopedTimerService(TimerService& service) : previous_(CurrentService()) {
    CurrentService() = &service;
}

ScopedTimerService::~ScopedTimerService() {
    CurrentService() = previous_;
}

// The service is picked once, here: a scope opened or closed later does not move the timer, and
// the service must outlive it.
TTimer::TTimer(TComponent* owner) : TComponent(owner), service_(TimerService::Current()) {}

TTimer::~TTimer() {
    service_.TimerDestroyed(*this);
}

// A change that the service cannot carry out is taken back, so a later attempt is not mistaken for no change.
void TTimer::SetInterval(std::uint32_t value) {
    if (value == interval_)
        return;
    // Stored before Update because the service reads the new interval back from the timer.
    const std::uint32_t old = std::exchange(interval_, value);
    try {
        Update();
    } catch (...) {
        interval_ = old;
        throw;
    }
}

void TTimer::SetEnabled(bool value) {
    if (value == enabled_)
        return;
    enabled_ = value;
    try {
        Update();
    } catch (...) {
        enabled_ = !value;
        throw;
    }
}

void TTimer::SetOnTimer(TNotifyEvent handler) {
    // Has no early return for an equal value, unlike the other setters, so each assignment reaches
    // the service.
    TNotifyEvent old = std::exchange(onTimer_, std::move(handler));
    try {
        Update();
    } catch (...) {
        onTimer_ = std::move(old);
        throw;
    }
}

void TTimer::Update() {
    service_.TimerChanged(*this);
}

void TTimer::Timer() {
    // Copy the handler: it may replace itself while it runs.
    TNotifyEvent handler = onTimer_;
    if (handler)
        handler(*this);
}

std::vector<VirtualTimerService::Entry>::iterator VirtualTimerService::Find(const TTimer& timer) {
    return std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.timer == &timer; });
}

void VirtualTimerService::TimerChanged(TTimer& timer) {
    auto it = Find(timer);
    if (!timer.Delivering()) {
        if (it != entries_.end())
            entries_.erase(it);
        return;
    }
    if (it == entries_.end()) {
        // Only a timer without an entry counts against the capacity. Throwing before the push
        // leaves the entries unchanged, and the setter then restores its old value.
        if (capacity_ && entries_.size() >= *capacity_)
            throw EOutOfResources("Not enough timers available");
        entries_.push_back({&timer, now_ + timer.Interval(), order_++});
        return;
    }
    // A change restarts the countdown in full: an interval set to 50 when the clock is at 30 falls
    // due at 80.
    it->due = now_ + timer.Interval();
    it->order = order_++;
}

void VirtualTimerService::TimerDestroyed(TTimer& timer) {
    auto it = Find(timer);
    if (it != entries_.end())
        entries_.erase(it);
}

bool VirtualTimerService::Scheduled(const TTimer& timer) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.timer == &timer; });
}

std::optional<std::uint64_t> VirtualTimerService::NextDue() const {
    if (entries_.empty())
        return std::nullopt;
    return std::min_element(entries_.begin(), entries_.end(),
                            [](const Entry& a, const Entry& b) {
                                // Among equal due times, the timer whose countdown started first
                                // goes first.
                                return a.due != b.due ? a.due < b.due : a.order < b.order;
                            })
        ->due;
}

bool VirtualTimerService::DeliverNext() {
    if (entries_.empty())
        return false;
    auto next = std::min_element(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    // The clock moves before the handler runs, so timers started in it count from this moment.
    now_ = next->due;
    TTimer& timer = *next->timer;
    // The next countdown starts now; whatever the handler changes restarts it again.
    next->due = now_ + timer.Interval();
    // A fresh order number puts this timer behind others due at the same time, so they take turns.
    next->order = order_++;
    // Comes last because the handler may add or erase entries, which can invalidate `next`.
    timer.Timer();
    return true;
}

int VirtualTimerService::Advance(std::uint64_t ms) {
    const std::uint64_t end = now_ + ms;
    int delivered = 0;
    // The next due time is looked up again after each delivery, since handlers can change it. With
    // one timer of interval 100 started at 0, Advance(250) delivers at 100 and 200, and leaves the
    // clock at 250.
    for (auto due = NextDue(); due && *due <= end; due = NextDue()) {
        DeliverNext();
        ++delivered;
    }
    now_ = end;
    return delivered;
}

} // namespace tk
