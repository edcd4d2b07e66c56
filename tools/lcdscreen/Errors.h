// SPDX-License-Identifier: MIT
#pragma once

#include <stdexcept>

namespace lcdscreen {

// What the user asked for is wrong (exit status 2). Deliberately no toolkit error, so that the toolkit's
// error handling around setters never takes it for one of its own.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An output file could not be written (exit status 1).
class OutputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace lcdscreen
