#include "Setup.h"

#include "Errors.h"
#include "Text.h"
#include "lcd/LCDScreen.h"
#include "tk/FormDescription.h"
#include "tk/Messages.h"

namespace lcdscreen {

namespace {

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

void ApplyForm(lcd::TLCDScreen& screen, const std::string& path) {
    const std::string text = ReadInputFile(path);
    tk::TFormDescription form;
    try {
        form = tk::ParseFormDescription(text, path);
    } catch (const tk::EFormError& e) {
        throw UsageError(e.Message());
    }
    try {
        tk::ApplyFormDescription(form, lcd::TLCDScreen::PropertyTable(), screen, path);
    } catch (const tk::EFormError& e) {
        throw UsageError(e.Message());
    }
}

void ApplySet(lcd::TLCDScreen& screen, std::string_view assignment) {
    const std::size_t eq = assignment.find('=');
    if (eq == std::string_view::npos)
        throw UsageError("--set needs NAME=VALUE, got " + Shown(assignment));
    const std::string_view name = TrimBlanks(assignment.substr(0, eq));
    const std::string_view value = TrimBlanks(assignment.substr(eq + 1));
    try {
        tk::SetPropertyValue(lcd::TLCDScreen::PropertyTable(), screen, name, value);
    } catch (const tk::EPropertyValueError& e) {
        throw UsageError(e.Message());
    }
}

void AddLinesFile(lcd::TLCDScreen& screen, const std::string& path) {
    const std::vector<std::string> raw = SplitTextLines(ReadInputFile(path));
    std::vector<std::string> lines;
    lines.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        try {
            lines.push_back(DecodeText(raw[i]));
        } catch (const UsageError& e) {
            throw UsageError(tk::EscapeBytes(path) + ":" + std::to_string(i + 1) + ": " + e.what());
        }
    }
    for (auto& line : lines)
        screen.Lines().Add(std::move(line));
}

void ApplyStep(lcd::TLCDScreen& screen, const SetupStep& step) {
    switch (step.What) {
    case SetupStep::Kind::Form:
        ApplyForm(screen, step.Value);
        break;
    case SetupStep::Kind::Set:
        ApplySet(screen, step.Value);
        break;
    case SetupStep::Kind::Line: {
        std::string line;
        try {
            line = DecodeText(step.Value);
        } catch (const UsageError& e) {
            throw UsageError(std::string("--line: ") + e.what());
        }
        screen.Lines().Add(std::move(line));
        break;
    }
    case SetupStep::Kind::LinesFile:
        AddLinesFile(screen, step.Value);
        break;
    }
}

} // namespace

void ApplySetup(lcd::TLCDScreen& screen, const std::vector<SetupStep>& steps) {
    for (const auto& step : steps) {
        try {
            ApplyStep(screen, step);
        } catch (const tk::Exception& e) {
            tk::MessageService::Current().ShowError("lcdscreen", e.Message());
        }
    }
}

} // namespace lcdscreen
