// SPDX-License-Identifier: MIT
#include "tkqt/Application.h"

#include "tkqt/Forms.h"
#include "tkqt/Text.h"

#include <QApplication>

namespace tkqt {

namespace {

// The application object alive now, as Qt keeps its own.
TApplication*& Current() {
    static TApplication* current = nullptr;
    return current;
}

} // namespace

TApplication::TApplication() : timerScope_(timers_), messageScope_(messages_) {
    Current() = this;
    SetApplicationTitle(&title_);
}

TApplication::~TApplication() {
    // Last created first, while the timer and message services still serve them.
    while (!forms_.empty())
        forms_.pop_back();
    mainForm_ = nullptr;
    if (Current() == this) {
        Current() = nullptr;
        SetApplicationTitle(nullptr);
    }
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
