// SPDX-License-Identifier: MIT
#pragma once

#include "tk/Export.h"

#include <exception>
#include <memory>
#include <string>
#include <utility>

namespace tk {

/// Base of the errors the toolkit raises. They travel up to the message loop (or the caller of a virtual
/// timer event), which shows them in the application's error box.
///
/// The message is kept whole: it may hold any byte, NUL included (a script argument quoted in a conversion
/// error can). `what()` gives it as a C string, which stops at the first NUL; read it with `Message()`, or
/// with `ExceptionMessage()` where any exception may arrive.
class KELVOR_LCD_EXPORT Exception : public std::exception {
public:
    /// An error whose message is `message`, byte for byte.
    explicit Exception(std::string message)
        : message_(std::make_shared<const std::string>(std::move(message))) {}

    /// The message as a C string: cut short at a NUL byte.
    const char* what() const noexcept override { return message_->c_str(); }
    /// The whole message.
    const std::string& Message() const noexcept { return *message_; }

private:
    std::shared_ptr<const std::string> message_; // shared: copying an exception must not throw
};

/// The whole message of `e`: `Message()` of the toolkit's errors, `what()` of any other.
inline std::string ExceptionMessage(const std::exception& e) {
    if (const auto* own = dynamic_cast<const Exception*>(&e))
        return own->Message();
    return e.what();
}

/// Text that is no integer ("'%s' is not a valid integer value").
class KELVOR_LCD_EXPORT EConvertError : public Exception {
public:
    using Exception::Exception;
};

/// A refused write of an INI file ("Unable to write to %s").
class KELVOR_LCD_EXPORT EIniFileException : public Exception {
public:
    /// A refusal with the message `message` and the system's reason `reason` (may be empty).
    explicit EIniFileException(std::string message, std::string reason = {})
        : Exception(std::move(message)), reason_(std::make_shared<const std::string>(std::move(reason))) {}

    /// The system's reason for the refusal ("Permission denied"); empty when it gave none.
    const std::string& Reason() const noexcept { return *reason_; }

private:
    std::shared_ptr<const std::string> reason_; // shared: copying an exception must not throw
};

/// A resource the system cannot give: a timer ("Not enough timers available") or a bitmap too large to hold
/// ("Out of system resources").
class KELVOR_LCD_EXPORT EOutOfResources : public Exception {
public:
    using Exception::Exception;
};

} // namespace tk
