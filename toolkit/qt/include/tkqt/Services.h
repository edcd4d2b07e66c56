// SPDX-License-Identifier: MIT
#pragma once

#include "tk/Messages.h"
#include "tk/Timer.h"

#include <QObject>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tkqt {

// Real timers: each delivering TTimer runs one Qt timer, restarted whenever its interval, enabled flag or
// handler changes. Events come through the message loop; an error a handler raises goes to the error box.
class QtTimerService final : public tk::TimerService {
public:
    // Runs one timer event; a service may wrap each event, e.g. to give the boxes it shows a message service
    // of its own.
    using EventRunner = std::function<void(const std::function<void()>& event)>;

    explicit QtTimerService(EventRunner runner = {});
    ~QtTimerService() override;
    QtTimerService(const QtTimerService&) = delete;
    QtTimerService& operator=(const QtTimerService&) = delete;

    void TimerChanged(tk::TTimer& timer) override;
    void TimerDestroyed(tk::TTimer& timer) override;

    bool Running(const tk::TTimer& timer) const;

private:
    class Dispatcher;
    void Fire(int id);
    void Stop(tk::TTimer& timer);

    EventRunner runner_;
    std::unique_ptr<Dispatcher> dispatcher_;
    std::unordered_map<const tk::TTimer*, int> ids_;
    std::unordered_map<int, tk::TTimer*> timers_;
};

// Modal Qt message boxes: the icon and buttons asked for, plain text, and the error box with the given
// caption.
class QtMessageService final : public tk::MessageService {
public:
    tk::TModalResult MessageDlg(std::string_view text, tk::TMsgDlgType type,
                                const std::vector<tk::TMsgDlgBtn>& buttons) override;
    void ShowError(std::string_view caption, std::string_view message) override;
};

// Opens a web address or mail link with the desktop's handler. Returns whether the handler could be started.
using LinkOpener = std::function<bool(const std::string& url)>;

// The desktop's handler: `xdg-open` started directly with the link as its one argument, never through a
// shell.
bool OpenLink(const std::string& url);

} // namespace tkqt
