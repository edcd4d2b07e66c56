// SPDX-License-Identifier: MIT
#include "Setup.h"

#include "Errors.h"
#include "Names.h"
#include "Text.h"
#include "lcd/LCDScreen.h"
#include "tk/AsciiText.h"
#include "tk/FormDescription.h"
#include "tk/Messages.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <optional>

namespace lcdscreen {

namespace {

// Turns the setup options of the command line into changes to an LCD screen. ApplySetup runs the
// steps in order, and ApplyStep hands each one to the code for form files, property assignments or
// text lines. Property values pass through ValueFor on their way to the toolkit's reader, and its
// complaints come back through WithHint, which suggests names for a misspelt one. Usage errors
// leave as UsageError, while a toolkit exception that is not translated on the way is shown by
// ApplySetup, which then takes the next step.
bool IsIdentifier(std::string_view s) {
    return !s.empty() && (std::isalpha(static_cast<unsigned char>(s.front())) != 0 || s.front() == '_');
}

// "#RRGGBB", red first as on the web, as the "$00BBGGRR" that the value syntax takes; nullopt for any other
// text.
std::optional<std::string> WebColour(std::string_view value) {
    // Checking the length first keeps the fixed offsets below in range and front() away from an
    // empty view. A short form such as #F00 gives nullopt and so reaches the value reader
    // unchanged.
    if (value.size() != 7 || value.front() != '#')
        return std::nullopt;
    for (const char c : value.substr(1))
        if (std::isxdigit(static_cast<unsigned char>(c)) == 0)
            return std::nullopt;
    // The pairs are taken from the back: "#FF8000" yields 00, 80 and FF, hence "$000080FF".
    return "$00" + std::string(value.substr(5, 2)) + std::string(value.substr(3, 2)) +
           std::string(value.substr(1, 2));
}

const tk::TPropertyTable& Table() {
    return lcd::TLCDScreen::PropertyTable();
}

// The value as the property reads it: #RRGGBB turned into its $00BBGGRR for colours.
std::string ValueFor(const tk::TPropertyInfo* property, std::string_view value) {
    // A null property means an unknown name; its value passes through so that the toolkit can
    // report the name. Text properties are not converted either, so "#FF8000" stays literal there.
    if (property != nullptr && property->Kind == tk::TPropertyKind::Color)
        if (auto colour = WebColour(value))
            return *colour;
    return std::string(value);
}

// What a message about NAME=VALUE adds when it names something unknown: a property, an enumeration value, a
// set element or a colour name.
std::string HintFor(std::string_view name, std::string_view value) {
    const tk::TPropertyInfo* p = Table().Find(name);
    // With an unknown property there is nothing to check the value against, so the hint concerns
    // the name alone.
    if (p == nullptr)
        return NameHint(name, SettableNames());
    switch (p->Kind) {
    case tk::TPropertyKind::Enumeration:
        // IsIdentifier looks at the first character only: "5x8" gets no suggestion, while a
        // misspelt word is compared with the names.
        return IsIdentifier(value) ? NameHint(value, p->Names) : std::string();
    case tk::TPropertyKind::Set: {
        // The first element that names no member.
        std::string_view inner = value;
        // Each bracket is dropped on its own, so "[a, b]", "[a, b" and "a, b" are scanned alike.
        if (!inner.empty() && inner.front() == '[')
            inner.remove_prefix(1);
        if (!inner.empty() && inner.back() == ']')
            inner.remove_suffix(1);
        while (!inner.empty()) {
            const std::size_t comma = inner.find(',');
            const std::string_view element = tk::TrimSpacesAndTabs(inner.substr(0, comma));
            // Empty elements and those starting with a digit are passed over: in "[a,,5,x]" with
            // the one member a, the hint is for x.
            if (IsIdentifier(element) &&
                std::none_of(p->Names.begin(), p->Names.end(),
                             [&](const std::string& n) { return tk::EqualsNoCase(n, element); }))
                return NameHint(element, p->Names);
            if (comma == std::string_view::npos)
                break;
            // The comma lies inside the view, so the prefix is never longer than the view; after a
            // trailing comma the view is empty and the loop ends.
            inner.remove_prefix(comma + 1);
        }
        return {};
    }
    case tk::TPropertyKind::Color:
        return IsIdentifier(value) ? NameHint(value, ColourNames()) : std::string();
    default:
        return {};
    }
}

// The value reader knows colour names and integers; the tool also takes #RRGGBB, and a writer who got one
// wrong should learn of every form.
std::string WithColourForms(std::string message) {
    // This must match the ending of the reader's message letter for letter; a message that ends
    // otherwise passes through unchanged.
    constexpr std::string_view readerForms = "expected a colour name or an integer";
    if (message.ends_with(readerForms))
        message.replace(message.size() - readerForms.size(), readerForms.size(),
                        "expected a colour name (clRed), an integer ($00BBGGRR in hexadecimal, red last) or "
                        "#RRGGBB (red first)");
    return message;
}

std::string WithHint(std::string message, std::string_view name, std::string_view value) {
    // The colour wording has to be expanded before the hint is appended, since WithColourForms
    // recognises the message by its ending.
    message = WithColourForms(std::move(message));
    const std::string hint = HintFor(name, value);
    return hint.empty() ? message : message + "; " + hint;
}

// Form errors from both parsing and applying become UsageError, so they end the whole setup. An
// exception of another type from a setter passes through as it is.
void ApplyForm(lcd::TLCDScreen& screen, const std::string& path) {
    const std::string text = ReadInputFile(path);
    tk::TFormDescription form;
    try {
        form = tk::ParseFormDescription(text, path);
    } catch (const tk::EFormError& e) {
        throw UsageError(e.Message());
    }
    // Colours are rewritten between parsing and applying because the value reader does not know
    // #RRGGBB. List items are left alone.
    for (auto& item : form.Items)
        if (!item.IsList)
            item.Value = ValueFor(Table().Find(item.Name), item.Value);
    try {
        tk::ApplyFormDescription(form, Table(), screen, path);
    } catch (const tk::EFormError& e) {
        // The error names a line but no item, so the item is looked up again by line to give the
        // hint its name and value. Without a plain item on that line, the message goes out with no
        // hint.
        for (const auto& item : form.Items)
            if (item.Line == e.Line() && !item.IsList)
                throw UsageError(WithHint(e.Message(), item.Name, item.Value));
        throw UsageError(e.Message());
    }
}

void ApplySet(lcd::TLCDScreen& screen, std::string_view assignment) {
    // The first equals sign splits, so the value may contain more of them: "A=b=c" assigns "b=c"
    // to A, and "A=" assigns empty text.
    const std::size_t eq = assignment.find('=');
    if (eq == std::string_view::npos)
        throw UsageError("--set needs NAME=VALUE, got " + Shown(assignment));
    const std::string_view name = tk::TrimSpacesAndTabs(assignment.substr(0, eq));
    const std::string_view value = tk::TrimSpacesAndTabs(assignment.substr(eq + 1));
    const tk::TPropertyInfo* p = Table().Find(name);
    if (p != nullptr && p->Kind == tk::TPropertyKind::Strings)
        throw UsageError("--set does not take the list " + p->Name + " (value " + Shown(value) +
                         "); use --line or --lines-file");
    try {
        tk::SetPropertyValue(Table(), screen, name, ValueFor(p, value));
    } catch (const tk::EPropertyValueError& e) {
        // The hint is based on the value as typed, not on the converted colour.
        throw UsageError(WithHint(e.Message(), name, value));
    }
}

// All lines are decoded before one is added, so a line that cannot be decoded leaves the control's
// Lines as they were.
void AddLinesFile(lcd::TLCDScreen& screen, const std::string& path, bool utf8) {
    const std::vector<std::string> raw = SplitTextLines(ReadInputFile(path));
    std::vector<std::string> lines;
    lines.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        try {
            lines.push_back(DecodeText(raw[i], utf8));
        } catch (const UsageError& e) {
            // The index counts from 0 and the message from 1: a failure at i = 2 in a.txt reads
            // "a.txt:3: " and then the reason.
            throw UsageError((path == "-" ? std::string("standard input") : tk::EscapeBytes(path)) + ":" +
                             std::to_string(i + 1) + ": " + e.what());
        }
    }
    AddLines(screen, std::move(lines));
}

void ApplyStep(lcd::TLCDScreen& screen, const SetupStep& step, bool utf8) {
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
            line = DecodeText(step.Value, utf8);
        } catch (const UsageError& e) {
            throw UsageError(std::string("--line: ") + e.what());
        }
        screen.Lines().Add(std::move(line));
        break;
    }
    case SetupStep::Kind::LinesFile:
        AddLinesFile(screen, step.Value, utf8);
        break;
    }
}

} // namespace

std::vector<std::string> SettableNames() {
    std::vector<std::string> names;
    for (const auto& p : Table().Properties)
        if (p.Kind != tk::TPropertyKind::Strings)
            names.push_back(p.Name);
    return names;
}

std::vector<std::string> ColourNames() {
    // Built once, on the first call; callers get a copy. A colour for which ColorToIdent has no
    // name is skipped, and the order here is the order in the printed list.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const tk::TColor c :
             {tk::clBlack,        tk::clMaroon,     tk::clGreen,  tk::clOlive, tk::clNavy,    tk::clPurple,
              tk::clTeal,         tk::clGray,       tk::clSilver, tk::clRed,   tk::clLime,    tk::clYellow,
              tk::clBlue,         tk::clFuchsia,    tk::clAqua,   tk::clWhite, tk::clBtnFace, tk::clBtnShadow,
              tk::clBtnHighlight, tk::clWindowText, tk::clWindow})
            if (auto name = tk::ColorToIdent(c))
                out.push_back(*name);
        return out;
    }();
    return names;
}

void AddLines(lcd::TLCDScreen& screen, std::vector<std::string> lines) {
    // Each add makes the control rebuild DisplayLines from the whole list, re-pad it and repaint, which is
    // quadratic over many lines. Every rebuild starts from scratch, so only the last one shows; the first one
    // runs as well, because its paint settles a pending resize (or fails, which ends the adding) before the
    // rest are padded. The lines between go into the list with its change handler set aside.
    if (lines.empty())
        return;
    tk::TStringList& list = screen.Lines();
    list.Add(std::move(lines.front()));
    if (lines.size() == 1)
        return;
    if (lines.size() > 2) {
        // The destructor puts the handler back however the block is left, also when a copy or
        // Assign throws. Otherwise the control would no longer hear of changes to its list.
        struct SetAside {
            tk::TStringList& List;
            std::function<void(tk::TStringList&)> Handler = std::move(List.OnChange);
            ~SetAside() { List.OnChange = std::move(Handler); }
        } quiet{list};
        // A moved-from std::function may still hold a callable, so it is emptied explicitly.
        list.OnChange = nullptr;
        std::vector<std::string> all;
        // The list already holds the first new line and the last is added later, hence minus 2:
        // five lines into an empty list make 1 + 5 - 2 = 4.
        all.reserve(static_cast<std::size_t>(list.Count()) + lines.size() - 2);
        all = list.Strings();
        for (std::size_t i = 1; i + 1 < lines.size(); ++i)
            all.push_back(std::move(lines[i]));
        list.Assign(std::move(all));
    }
    // The block above has ended, so the handler is back and this add triggers the rebuild that
    // shows the lines between as well.
    list.Add(std::move(lines.back()));
}

void ApplySetup(lcd::TLCDScreen& screen, const std::vector<SetupStep>& steps, bool utf8) {
    for (const auto& step : steps) {
        // The try stands inside the loop so that an exception ends only its own step. Whatever the
        // step changed before failing stays, as nothing is rolled back here.
        try {
            ApplyStep(screen, step, utf8);
        } catch (const tk::Exception& e) {
            tk::MessageService::Current().ShowError("lcdscreen", e.Message());
        }
    }
}

} // namespace lcdscreen
