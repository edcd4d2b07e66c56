#include "tkqt/Application.h"

#include "tk/Exception.h"
#include "tkqt/Forms.h"
#include "tkqt/Text.h"

#include <QApplication>
#include <exception>

namespace tkqt {

namespace {

// The application object alive now, as Qt keeps its own.
TApplication*& Current() {
    static TApplication* current = nullptr;
    return current;
}

} // namespace

void HandleCurrentException() noexcept {
    try {
        std::string message;
        try {
            throw;
        } catch (const std::exception& e) {
            message = tk::ExceptionMessage(e);
        } catch (...) {
            message = "Unknown error";
        }
        if (TApplication* app = TApplication::Instance())
            app->ShowException(message);
        else
            tk::MessageService::Current().ShowError(FromQString(QCoreApplication::applicationName()),
                                                    message);
    } catch (...) {
        // The error box itself failed; there is no other place left to report it.
    }
}

TApplication::TApplication() : timerScope_(timers_), messageScope_(messages_) {
    Current() = this;
}

TApplication::~TApplication() {
    // Last created first, while the timer and message services still serve them.
    while (!forms_.empty())
        forms_.pop_back();
    mainForm_ = nullptr;
    if (Current() == this)
        Current() = nullptr;
}

TApplication* TApplication::Instance() {
    return Current();
}

void TApplication::Initialize() {
    // The program ends when its main form closes, whatever other windows are left.
    QApplication::setQuitOnLastWindowClosed(false);
}

void TApplication::AddForm(std::unique_ptr<TForm> form) {
    TForm* added = form.get();
    forms_.push_back(std::move(form));
    if (mainForm_ == nullptr)
        mainForm_ = added;
}

void TApplication::Run() {
    if (terminated_)
        return;
    QApplication::exec();
}

void TApplication::Terminate() {
    terminated_ = true;
    QCoreApplication::quit();
}

void TApplication::ShowException(std::string_view message) {
    tk::MessageService::Current().ShowError(title_, message);
}

} // namespace tkqt
