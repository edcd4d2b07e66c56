// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace lcdscreen {

enum class LintSeverity { Error, Warning };

/// One problem of an animation script.
struct LintProblem {
    std::size_t Line = 0;   ///< from 1
    std::size_t Column = 0; ///< from 1: the byte of the line where the statement starts
    LintSeverity Severity = LintSeverity::Error;
    /// Errors: the engine's own message, exactly as running the line raises it. Warnings: lint's own text.
    std::string Message;
    /// Errors: a short reason ("blank before \"(\"", ...); empty for warnings.
    std::string Reason;

    friend bool operator==(const LintProblem&, const LintProblem&) = default;
};

/// Every problem of the script, in file order, without running it. Errors are found by the engine's own
/// parsing routines, so a line is an error here exactly when running it fails. Warnings: a command word
/// that names no command (with the nearest command within two edits), text between ")" and ";", text
/// after the last ";" (never run), a gotoline past the script's last line, more than 255 statements on a
/// line.
std::vector<LintProblem> LintScript(const std::vector<std::string>& lines);

/// "FILE:LINE:COLUMN: SEVERITY: MESSAGE", with " (REASON)" after an error's message; bytes of the message
/// outside 32 to 126 escaped as in play's trace, so that a problem always takes one line, and the message
/// cut as the tool cuts every message (CutMessage).
std::string FormatProblem(std::string_view fileName, const LintProblem& problem);

/// `lcdscreen lint`: every problem of the script on `out`, one per line. Returns the exit status: 0 when
/// there is none (and nothing is written), 1 otherwise. Throws OutputError when `out` fails.
int RunLint(std::string_view fileName, const std::vector<std::string>& lines, std::ostream& out);

} // namespace lcdscreen
