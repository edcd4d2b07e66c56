// SPDX-License-Identifier: MIT
#include "tkqt/Guard.h"

#include "tk/Exception.h"
#include "tk/Messages.h"
#include "tkqt/Text.h"

#include <QCoreApplication>
#include <exception>

namespace tkqt {

namespace {

// The title of the application object alive now; boxes shown without one take Qt's application name.
const std::string*& CurrentTitle() {
    static const std::string* title = nullptr;
    return title;
}

} // namespace

std::string ApplicationTitle() {
    if (const std::string* title = CurrentTitle())
        return *title;
    return FromQString(QCoreApplication::applicationName());
}

void SetApplicationTitle(const std::string* title) {
    CurrentTitle() = title;
}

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
        tk::MessageService::Current().ShowError(ApplicationTitle(), message);
    } catch (...) {
        // The error box itself failed; there is no other place left to report it.
    }
}

} // namespace tkqt
