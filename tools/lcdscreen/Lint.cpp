// SPDX-License-Identifier: MIT
#include "Lint.h"

#include "Errors.h"
#include "Text.h"
#include "lcd/ScriptParser.h"
#include "tk/Exception.h"
#include "tk/Messages.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

namespace lcdscreen {

namespace {

// The words the engine runs. Lint only names them in its warnings; what fails is left to the parser.
constexpr std::array<std::string_view, 8> kCommandWords = {"horzscroll",     "vertscroll",  "setintensity",
                                                           "animationdelay", "gotoline",    "resetdisplay",
                                                           "infopanelon",    "infopaneloff"};

bool IsBlank(char c) {
    // The cast matters where char is signed: a byte of 128 or more would be negative there and
    // would count as blank.
    return static_cast<unsigned char>(c) <= 32;
}

// Where a statement stands in its line: [Start, End), 0-based; an empty span is a statement that the parser
// finds no ";" for.
struct Span {
    std::size_t Start = 0;
    std::size_t End = 0;
};

// The statements as the parser cuts them from the line (the first `count`), and what is left after them.
struct Statements {
    std::vector<Span> Parsed;
    Span Rest;
};

// The same cuts as the parser makes, kept as positions in the line: the body between the two delimiters,
// trimmed of codes 0 to 32; each statement up to and including its ";"; the body trimmed again after it.
Statements CutStatements(std::string_view line, std::size_t count) {
    std::size_t begin = 1;
    // A line shorter than 3 characters has no body, and setting both ends to 1 makes the span
    // empty.
    std::size_t end = line.size() < 3 ? 1 : line.size() - 1;
    auto trimFront = [&] {
        while (begin < end && IsBlank(line[begin]))
            ++begin;
    };
    trimFront();
    while (end > begin && IsBlank(line[end - 1]))
        --end;
    Statements out;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t semicolon = line.substr(0, end).find(';', begin);
        if (semicolon == std::string_view::npos) {
            // `begin` stays put, so the remaining statements get empty spans too. In "{a(1);" the
            // last character is taken as the closing delimiter, the body is "a(1)", and its
            // statement gets the span [1, 1).
            out.Parsed.push_back({begin, begin});
            continue;
        }
        // For "{a(1); b(2);}" the spans are [1, 6) and [7, 12), and the rest is the empty [12,
        // 12).
        out.Parsed.push_back({begin, semicolon + 1});
        begin = semicolon + 1;
        trimFront();
    }
    out.Rest = {begin, end};
    return out;
}

std::size_t EditDistance(std::string_view a, std::string_view b) {
    // One row of the edit-distance table is kept: after round i, row[j] is the number of
    // single-character insertions, deletions and replacements between the first i characters of
    // `a` and the first j of `b`.
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            // The old value is saved before it is overwritten, because the next column needs it as
            // its diagonal.
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

std::optional<std::string_view> NearestCommand(std::string_view word) {
    std::optional<std::string_view> nearest;
    // Only distances 0 to 2 pass the test below, so a word far from every command gets no
    // suggestion. "horscroll" is 1 away from "horzscroll" and finds it. On a tie the earlier entry
    // of kCommandWords stays.
    std::size_t best = 3;
    for (const std::string_view command : kCommandWords) {
        const std::size_t d = EditDistance(word, command);
        if (d < best) {
            best = d;
            nearest = command;
        }
    }
    return nearest;
}

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// Why a statement that the parser refused fails, in the terms of a script's writer.
std::string FailureReason(std::string_view line, const Span& span) {
    // An empty span means CutStatements found no ";" in the body, so the delimiters are to blame
    // and there is no statement text to examine.
    if (span.Start == span.End)
        return !line.empty() && line.front() == ';' ? "\";\" used as a delimiter"
                                                    : "the closing delimiter is missing";
    const std::string_view statement = line.substr(span.Start, span.End - span.Start);
    // The checks go from the outside in, and each relies on those before it: the first that
    // applies names the reason.
    const std::size_t open = statement.find('(');
    const std::size_t close = statement.find(')');
    if (open == std::string_view::npos)
        return close == std::string_view::npos ? "no parentheses" : "missing \"(\"";
    if (open > 0 && IsBlank(statement[open - 1]))
        return "blank before \"(\"";
    // Also covers a ")" that stands before the "(", as in ")a(1;".
    if (close == std::string_view::npos || close < open)
        return "missing \")\"";
    if (close == open + 1)
        return "empty parentheses";
    // By now at least one character lies between the parentheses, so `close - 1` is inside them.
    if (IsBlank(statement[close - 1]))
        return "blank before \")\"";
    return "not an integer";
}

// Takes 0-based positions and stores them 1-based, as they are printed. The reason stays empty,
// since only errors have one.
LintProblem Warning(std::size_t line, std::size_t column, std::string message) {
    return {line + 1, column + 1, LintSeverity::Warning, std::move(message), {}};
}

} // namespace

std::vector<LintProblem> LintScript(const std::vector<std::string>& lines) {
    std::vector<LintProblem> problems;
    // Lines count from 0 here, as gotoline's argument does: in a script of 10 lines gotoline(9) is
    // the last that draws no warning.
    const auto lastLine = static_cast<std::int64_t>(lines.size()) - 1;
    for (std::size_t number = 0; number < lines.size(); ++number) {
        const std::string& line = lines[number];
        // The engine's own count and parse, as a tick makes them.
        const int statements = lcd::CountOccurrences(line, ';');
        // The conversion keeps the low eight bits: 300 statements become 44 and 256 become 0. The
        // full number stays in `statements` for the warning further down.
        const auto count = static_cast<std::uint8_t>(statements);
        std::vector<lcd::CommandRecord> records(count);
        const Statements cut = CutStatements(line, count);

        // The parser stops at the first statement that fails; parsing one statement more each time names it.
        std::size_t parsed = count;
        std::optional<std::string> failure;
        // With three statements and the second one bad, n = 1 passes and n = 2 throws, so `parsed`
        // becomes 1: the number of good statements and also the index of the bad one. Exceptions
        // other than EConvertError leave LintScript.
        for (std::size_t n = 1; n <= count && !failure; ++n) {
            try {
                lcd::ParseCommandLine(line, records, static_cast<std::uint8_t>(n));
            } catch (const tk::EConvertError& e) {
                failure = e.what();
                parsed = n - 1;
            }
        }

        std::vector<LintProblem> found;
        // Stops at `parsed`, because records from the failed statement on hold no accepted
        // command.
        for (std::size_t i = 0; i < parsed; ++i) {
            const lcd::CommandRecord& record = records[i];
            const Span& span = cut.Parsed[i];
            const std::string_view statement =
                std::string_view(line).substr(span.Start, span.End - span.Start);
            if (std::find(kCommandWords.begin(), kCommandWords.end(), record.Command) ==
                kCommandWords.end()) {
                const std::string word = lcd::CommandName(statement);
                std::string message = word.empty() ? std::string("a statement without a command word")
                                                   : "unknown command " + Quoted(word);
                if (const auto nearest = NearestCommand(record.Command); nearest && !record.Command.empty())
                    message += "; did you mean " + Quoted(*nearest) + "?";
                found.push_back(Warning(number, span.Start, message + " (it is ignored)"));
            }
            const std::size_t close = statement.find(')');
            if (close != std::string_view::npos) {
                // The statement ends with its ";", so `close` is at most size - 2 and the length
                // cannot go below zero. In "a(1) x;" the size is 7 and `close` is 3, which leaves
                // the two characters " x" and, once trimmed, "x".
                std::string_view between = statement.substr(close + 1, statement.size() - close - 2);
                while (!between.empty() && IsBlank(between.front()))
                    between.remove_prefix(1);
                while (!between.empty() && IsBlank(between.back()))
                    between.remove_suffix(1);
                if (!between.empty())
                    found.push_back(
                        Warning(number, span.Start,
                                "text " + Quoted(between) + " between \")\" and \";\" is ignored"));
            }
            if (record.Command == "gotoline" && record.Argument > lastLine)
                found.push_back(Warning(number, span.Start,
                                        "gotoline(" + std::to_string(record.Argument) +
                                            ") is past the script's last line, " + std::to_string(lastLine)));
        }
        // A refused statement ends the line's parse, so the error replaces the warnings about what
        // is left after the counted statements. Warnings about the statements before it are kept.
        if (failure) {
            const Span& span = cut.Parsed[parsed];
            found.push_back(
                {number + 1, span.Start + 1, LintSeverity::Error, *failure, FailureReason(line, span)});
        } else {
            // Comes before the check of the rest, since past 255 the rest may hold whole
            // statements that end in ";" and the other message would be wrong for them. The column
            // is where the first statement not run begins.
            if (statements > 255)
                found.push_back(Warning(number, cut.Rest.Start,
                                        std::to_string(statements) +
                                            " statements on one line: only the first " +
                                            std::to_string(count) + " are run (at most 255 are counted)"));
            else if (cut.Rest.Start < cut.Rest.End)
                found.push_back(Warning(number, cut.Rest.Start,
                                        "a statement after the last \";\" is never run (every statement ends "
                                        "with \";\")"));
        }
        // Being stable, the sort leaves warnings of one statement in the order they were found:
        // unknown command, ignored text, gotoline target.
        std::stable_sort(found.begin(), found.end(),
                         [](const LintProblem& a, const LintProblem& b) { return a.Column < b.Column; });
        problems.insert(problems.end(), found.begin(), found.end());
    }
    return problems;
}

std::string FormatProblem(std::string_view fileName, const LintProblem& problem) {
    // Gives "name:3:8: warning: message". Only the message goes through EscapeBytes and
    // CutMessage, as it can quote bytes from the script, while a reason is one of FailureReason's
    // fixed texts.
    std::string text = std::string(fileName) + ":" + std::to_string(problem.Line) + ":" +
                       std::to_string(problem.Column) + ": " +
                       (problem.Severity == LintSeverity::Error ? "error" : "warning") + ": " +
                       CutMessage(tk::EscapeBytes(problem.Message));
    if (!problem.Reason.empty())
        text += " (" + problem.Reason + ")";
    return text;
}

int RunLint(std::string_view fileName, const std::vector<std::string>& lines, std::ostream& out) {
    const std::vector<LintProblem> problems = LintScript(lines);
    for (const LintProblem& problem : problems)
        out << FormatProblem(fileName, problem) << '\n';
    // Flushed before the test, so that a write failure still hidden in the buffer shows up here
    // and is not taken for a good run.
    out.flush();
    if (!out)
        throw OutputError("cannot write to standard output");
    // A warning alone is enough for 1; the severity makes no difference to the result.
    return problems.empty() ? 0 : 1;
}

} // namespace lcdscreen
