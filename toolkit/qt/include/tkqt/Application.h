// SPDX-License-Identifier: MIT
#pragma once

#include "tk/Messages.h"
#include "tk/Timer.h"
#include "tkqt/Guard.h"
#include "tkqt/Services.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tkqt {

class TForm;

// The application object: title, the forms it owns, the message loop, and the one place where an error raised
// in a handler is shown (the error box, with the title as caption). A QApplication must exist for its whole
// life. While it lives, Qt's timers and message boxes serve the toolkit.
class TApplication {
public:
    TApplication();
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    // The application object that is alive, if any.
    static TApplication* Instance();

    void Initialize();
    const std::string& Title() const { return title_; }
    void SetTitle(std::string title) { title_ = std::move(title); }

    // Creates a form owned by the application; the first one becomes the main form.
    template <class T, class... Args> T& CreateForm(Args&&... args) {
        auto form = std::make_unique<T>(nullptr, std::forward<Args>(args)...);
        T& ref = *form;
        AddForm(std::move(form));
        return ref;
    }
    TForm* MainForm() const { return mainForm_; }

    // Runs the message loop until Terminate.
    void Run();
    // Ends the message loop (also when it has not started yet: Run then returns at once).
    void Terminate();
    bool Terminated() const { return terminated_; }

    // The error box for an error that reached the message loop.
    void ShowException(std::string_view message);

private:
    void AddForm(std::unique_ptr<TForm> form);

    std::string title_;
    QtTimerService timers_;
    tk::ScopedTimerService timerScope_;
    QtMessageService messages_;
    tk::ScopedMessageService messageScope_;
    std::vector<std::unique_ptr<TForm>> forms_; // after the services: forms go before the timers they use
    TForm* mainForm_ = nullptr;
    bool terminated_ = false;
};

} // namespace tkqt
