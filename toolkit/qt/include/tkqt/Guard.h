// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <utility>

namespace tkqt {

// Reports the exception being handled in the error box of the message service in force, with the program's
// title as caption. Never throws.
void HandleCurrentException() noexcept;

// Runs one of our handlers on behalf of Qt: an error it raises is shown in the error box and goes no further,
// since nothing may be thrown through Qt's own code.
template <class F> void Guard(F&& handler) noexcept {
    try {
        std::forward<F>(handler)();
    } catch (...) {
        HandleCurrentException();
    }
}

// Guard for an event that Qt delivers to us (timer, menu command, click).
template <class F> void Dispatch(F&& handler) noexcept {
    Guard(std::forward<F>(handler));
}

// The program's title as the toolkit's boxes show it: the application object's title while one lives, else
// Qt's application name.
std::string ApplicationTitle();

// The application object's title becomes the program's title from now until it is replaced or cleared (null).
void SetApplicationTitle(const std::string* title);

} // namespace tkqt
