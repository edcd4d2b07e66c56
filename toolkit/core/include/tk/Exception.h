#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

namespace tk {

// Base of the errors the toolkit raises. They travel up to the message loop (or the caller of a
// virtual timer event), which shows them in the application's error box.
class Exception : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Text that is no integer ("'%s' is not a valid integer value").
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// A refused write of an INI file ("Unable to write to %s").
class EIniFileException : public Exception {
public:
    explicit EIniFileException(const std::string& message, std::string reason = {})
        : Exception(message), reason_(std::make_shared<const std::string>(std::move(reason))) {}

    // The system's reason for the refusal ("Permission denied"); empty when it gave none.
    const std::string& Reason() const noexcept { return *reason_; }

private:
    std::shared_ptr<const std::string> reason_; // shared: copying an exception must not throw
};

// A timer that the timer service cannot start ("Not enough timers available").
class EOutOfResources : public Exception {
public:
    using Exception::Exception;
};

} // namespace tk
