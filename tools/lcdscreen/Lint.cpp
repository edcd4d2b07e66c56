// SPDX-License-Identifier: MIT
#include "Lint.h"

namespace lcdscreen {

std::vector<LintProblem> LintScript(const std::vector<std::string>&) {
    return {};
}

std::string FormatProblem(std::string_view, const LintProblem&) {
    return {};
}

int RunLint(std::string_view, const std::vector<std::string>&, std::ostream&) {
    return 0;
}

} // namespace lcdscreen
