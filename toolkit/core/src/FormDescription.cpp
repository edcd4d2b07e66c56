// SPDX-License-Identifier: MIT
#include "tk/FormDescription.h"

#include "tk/AsciiText.h"
#include "tk/Color.h"
#include "tk/Conversions.h"
#include "tk/Messages.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <limits>
#include <optional>

namespace tk {

// Turns the text description of one object into property settings on a component, and writes such
// text back from a component. Reading has two stages: Reader cuts the text into numbered lines and
// builds a TFormDescription of names and raw values, then ApplyFormDescription looks up each name
// in a property table, converts the value by the property's kind and stores it. SetPropertyValue
// uses the same conversion for a single property with no file involved. Conversion failures start
// as EPropertyValueError, which ApplyFormDescription turns into EFormError so that the file and
// line are known. In the other direction WriteFormDescription chooses what to write, while
// FormatPropertyValue and EncodeStringLiteral produce the value text.
EFormError::EFormError(std::string file, int line, const std::string& what)
    : Exception(file + ":" + std::to_string(line) + ": " + what), file_(std::move(file)), line_(line) {}

namespace {

// A description line may come from a file with CRLF ends or with form feeds between objects.
bool IsBlank(char c) {
    // '\n' is not in the set because SplitLines cuts the text at it before any trimming.
    return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view TrimBlanks(std::string_view s) {
    return TrimIf(s, IsBlank);
}

bool IsIdentStart(char c) {
    // The cast matters: std::isalpha is undefined for a negative argument, which a plain char
    // above 127 can be.
    return std::isalpha(static_cast<unsigned char>(c)) != 0 || c == '_';
}

bool IsIdentChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

// Length of the identifier at the start of s, 0 when there is none.
std::size_t IdentLength(std::string_view s) {
    if (s.empty() || !IsIdentStart(s.front()))
        return 0;
    std::size_t n = 1;
    while (n < s.size() && IsIdentChar(s[n]))
        ++n;
    return n;
}

// A property name: identifiers joined by dots ("Lines.Strings").
std::size_t DottedNameLength(std::string_view s) {
    // "Lines.Strings" gives 5 for the first part, then 1 + 7 for the dot and the second, 13 in
    // all. A dot with no identifier after it makes the whole name invalid, so "Lines." gives 0 and
    // not 5.
    std::size_t n = IdentLength(s);
    if (n == 0)
        return 0;
    while (n < s.size() && s[n] == '.') {
        // n is below s.size() here, so n + 1 is at most the size and substr stays valid; after a
        // final dot it returns an empty view.
        const std::size_t next = IdentLength(s.substr(n + 1));
        if (next == 0)
            return 0;
        n += 1 + next;
    }
    return n;
}

std::string Quoted(std::string_view text) {
    return "'" + EscapeBytes(text) + "'";
}

std::string InvalidValue(const TPropertyInfo& p, std::string_view value, std::string_view reason) {
    return "invalid value " + Quoted(value) + " for property " + p.Name + ": " + std::string(reason);
}

std::string JoinNames(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& n : names) {
        if (!out.empty())
            out += ", ";
        out += n;
    }
    return out;
}

// --- string literals: 'quoted parts' and #codes side by side ------------------------------------------

// Reads one string starting at pos; leaves pos after it. Returns the error text on failure.
std::optional<std::string> ReadStringLiteral(std::string_view text, std::size_t& pos, std::string& value) {
    value.clear();
    bool any = false;
    while (pos < text.size() && (text[pos] == '\'' || text[pos] == '#')) {
        any = true;
        if (text[pos] == '\'') {
            ++pos;
            for (;;) {
                if (pos >= text.size())
                    return std::string("unterminated string: a quote is missing");
                if (text[pos] == '\'') {
                    // A doubled quote stands for one quote character, so 'it''s' reads as it's.
                    // This test has to come before the one for the closing quote, or the string
                    // would end at the first of the pair.
                    if (pos + 1 < text.size() && text[pos + 1] == '\'') {
                        value += '\'';
                        pos += 2;
                        continue;
                    }
                    ++pos;
                    break;
                }
                value += text[pos++];
            }
        } else {
            ++pos;
            const std::size_t start = pos;
            unsigned code = 0;
            while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos])) != 0) {
                // Clamping to 1000 keeps a long run of digits from wrapping round to a small valid
                // code. From 1000 the next step computes at least 10000 and is cut back to 1000,
                // so the check against 255 still rejects it.
                code = std::min(code * 10 + static_cast<unsigned>(text[pos] - '0'), 1000u);
                ++pos;
            }
            if (pos == start)
                return std::string("'#' must be followed by a character code");
            if (code > 255)
                return "character code #" + std::string(text.substr(start, pos - start)) + " is above 255";
            value += static_cast<char>(code);
        }
    }
    // With neither a quote nor '#' at pos nothing was consumed; this keeps that case apart from
    // '', which is a valid empty string.
    if (!any)
        return std::string("expected a string");
    return std::nullopt;
}

// The inverse of ReadStringLiteral. Bytes 32 to 126 go inside quotes and the rest become #codes,
// so a line feed never splits a value over two lines. For it's followed by a line feed and x, the
// output is 'it''s'#10'x'. A digit after a code is safe from being read as part of it, because the
// digit is printable and so opens a new quoted part.
std::string EncodeStringLiteral(std::string_view s) {
    // The loop would produce nothing for an empty string, and ReadStringLiteral needs at least one
    // part.
    if (s.empty())
        return "''";
    std::string out;
    bool quoted = false;
    for (const char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 32 && c <= 126) {
            if (!quoted) {
                out += '\'';
                quoted = true;
            }
            out += ch;
            if (ch == '\'')
                out += '\'';
        } else {
            if (quoted) {
                out += '\'';
                quoted = false;
            }
            out += '#' + std::to_string(c);
        }
    }
    if (quoted)
        out += '\'';
    return out;
}

// --- scalar values --------------------------------------------------------------------------------------

struct Number {
    bool Negative = false;
    bool Hex = false;
    bool Overflow = false; // the magnitude does not fit 64 bits
    std::uint64_t Magnitude = 0;
};

// An optional sign and decimal digits, or `$` and hexadecimal digits.
std::optional<Number> ParseNumber(std::string_view s) {
    Number n;
    std::size_t pos = 0;
    unsigned base = 10;
    if (!s.empty() && s.front() == '$') {
        n.Hex = true;
        base = 16;
        pos = 1;
    } else if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        n.Negative = s.front() == '-';
        pos = 1;
    }
    // Catches empty input as well as a lone sign or '$'.
    if (pos >= s.size())
        return std::nullopt;
    for (; pos < s.size(); ++pos) {
        const char c = s[pos];
        unsigned digit = 0;
        if (c >= '0' && c <= '9')
            digit = static_cast<unsigned>(c - '0');
        else if (n.Hex && c >= 'a' && c <= 'f')
            digit = static_cast<unsigned>(c - 'a' + 10);
        else if (n.Hex && c >= 'A' && c <= 'F')
            digit = static_cast<unsigned>(c - 'A' + 10);
        else
            return std::nullopt;
        // Tests before multiplying, since unsigned arithmetic would wrap silently. With
        // 1844674407370955161 read so far, a next digit 5 just reaches the 64-bit maximum and
        // passes, while 6 sets Overflow. Scanning goes on after that, so a stray letter later
        // still makes the text no number at all, and only pure digits are reported as out of
        // range.
        if (n.Magnitude > (std::numeric_limits<std::uint64_t>::max() - digit) / base)
            n.Overflow = true;
        else
            n.Magnitude = n.Magnitude * base + digit;
    }
    return n;
}

// The number as a signed 64-bit value; nullopt when it does not fit.
std::optional<std::int64_t> ToInt64(const Number& n) {
    constexpr std::uint64_t maxPositive = std::numeric_limits<std::int64_t>::max();
    // A negative number may be one larger in magnitude than a positive one: 9223372036854775808
    // fits only with a minus sign.
    if (n.Overflow || n.Magnitude > maxPositive + (n.Negative ? 1u : 0u))
        return std::nullopt;
    // The lowest value is returned directly because its magnitude does not fit std::int64_t and so
    // cannot be cast first and negated after.
    if (n.Negative)
        return n.Magnitude == maxPositive + 1 ? std::numeric_limits<std::int64_t>::min()
                                              : -static_cast<std::int64_t>(n.Magnitude);
    return static_cast<std::int64_t>(n.Magnitude);
}

// Result of ParseValue. Text is filled for a String property and Ordinal for the other kinds that
// have a single value; Store picks the same member by the same Kind.
struct ParsedValue {
    std::int64_t Ordinal = 0;
    std::string Text;
};

std::int64_t ParseInteger(const TPropertyInfo& p, std::string_view v) {
    const auto n = ParseNumber(v);
    if (!n)
        throw EPropertyValueError(InvalidValue(p, v, "expected an integer"));
    const auto value = ToInt64(*n);
    // A number too big for 64 bits gets the same range message as one outside Min and Max, which
    // are both inclusive.
    if (!value || *value < p.Min || *value > p.Max)
        throw EPropertyValueError(
            InvalidValue(p, v, "out of range " + std::to_string(p.Min) + " to " + std::to_string(p.Max)));
    return *value;
}

std::int64_t ParseColor(const TPropertyInfo& p, std::string_view v) {
    // Names are tried first; only text that is no known colour name has to be a number.
    if (const auto named = IdentToColor(v))
        return *named;
    const auto n = ParseNumber(v);
    if (!n)
        throw EPropertyValueError(InvalidValue(p, v, "expected a colour name or an integer"));
    // Any 32-bit pattern: $00BBGGRR, $FF0000nn or a negative decimal for a system colour.
    const auto value = ToInt64(*n);
    constexpr std::int64_t lowest = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t highest = std::numeric_limits<std::uint32_t>::max();
    if (!value || *value < lowest || *value > highest)
        throw EPropertyValueError(InvalidValue(p, v, "out of the 32-bit colour range"));
    // Folds both spellings of a 32-bit pattern into one signed value: $FF000005 is 4278190085 and
    // becomes -16777211, the same result as writing -16777211 directly.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(*value));
}

std::int64_t ParseBoolean(const TPropertyInfo& p, std::string_view v) {
    if (EqualsNoCase(v, "True"))
        return 1;
    if (EqualsNoCase(v, "False"))
        return 0;
    throw EPropertyValueError(InvalidValue(p, v, "expected True or False"));
}

// The index in names is the ordinal, so the order of the names in the property table fixes the
// stored values. Case is ignored, and with duplicate names the first one wins.
std::optional<std::int64_t> FindName(const std::vector<std::string>& names, std::string_view name) {
    for (std::size_t i = 0; i < names.size(); ++i)
        if (EqualsNoCase(names[i], name))
            return static_cast<std::int64_t>(i);
    return std::nullopt;
}

std::int64_t ParseEnumeration(const TPropertyInfo& p, std::string_view v) {
    if (const auto ordinal = FindName(p.Names, v))
        return *ordinal;
    throw EPropertyValueError(InvalidValue(p, v, "expected one of " + JoinNames(p.Names)));
}

// Each element sets the bit of its name's index. With the names A, B and C, "[B, C]" gives 2 | 4 =
// 6. Order does not matter and a repeated element changes nothing.
std::int64_t ParseSet(const TPropertyInfo& p, std::string_view v) {
    // The lambda always throws; its declared return type only lets the callers below write "return
    // fail();".
    const auto fail = [&]() -> std::int64_t {
        throw EPropertyValueError(
            InvalidValue(p, v, "expected a set such as [] or [" + JoinNames(p.Names) + "]"));
    };
    // The length check keeps a lone "[" from serving as both brackets and makes v.size() - 2
    // valid.
    if (v.size() < 2 || v.front() != '[' || v.back() != ']')
        return fail();
    std::string_view inner = TrimBlanks(v.substr(1, v.size() - 2));
    std::int64_t bits = 0;
    if (inner.empty())
        return bits;
    for (;;) {
        const std::size_t comma = inner.find(',');
        // When there is no comma, comma is npos and substr takes the rest, so the last element
        // needs no special case. A trailing comma leaves an empty element, which is looked up like
        // any other name.
        const std::string_view element = TrimBlanks(inner.substr(0, comma));
        const auto ordinal = FindName(p.Names, element);
        if (!ordinal)
            return fail();
        bits |= std::int64_t{1} << *ordinal;
        if (comma == std::string_view::npos)
            break;
        inner = inner.substr(comma + 1);
    }
    return bits;
}

// A text property takes any text: a well-formed string literal is decoded, anything else stands as written.
std::string ParseString(std::string_view v) {
    if (v.empty() || (v.front() != '\'' && v.front() != '#'))
        return std::string(v);
    std::size_t pos = 0;
    std::string value;
    // The literal must use up the whole value. For 'a' b reading stops at the blank, so the text
    // is kept as written, quotes included, and no error is raised.
    if (ReadStringLiteral(v, pos, value) || pos != v.size())
        return std::string(v);
    return value;
}

// Converts without touching the object, so a value that fails to parse leaves the component as it
// was. Kind alone decides which parser runs and which member of the result is filled.
ParsedValue ParseValue(const TPropertyInfo& p, std::string_view v) {
    ParsedValue out;
    switch (p.Kind) {
    case TPropertyKind::Integer:
        out.Ordinal = ParseInteger(p, v);
        break;
    case TPropertyKind::Boolean:
        out.Ordinal = ParseBoolean(p, v);
        break;
    case TPropertyKind::Enumeration:
        out.Ordinal = ParseEnumeration(p, v);
        break;
    case TPropertyKind::Set:
        out.Ordinal = ParseSet(p, v);
        break;
    case TPropertyKind::Color:
        out.Ordinal = ParseColor(p, v);
        break;
    case TPropertyKind::String:
        out.Text = ParseString(v);
        break;
    // Lists arrive through the parenthesised form and SetStrings; reaching this case means that a
    // list property was given a plain value.
    case TPropertyKind::Strings:
        throw EPropertyValueError(InvalidValue(p, v, "a list of strings is no single value"));
    }
    return out;
}

// Strings must not get here, since it would be handed to SetOrdinal. Both callers run ParseValue
// first, which throws for that kind.
void Store(const TPropertyInfo& p, TComponent& object, ParsedValue value) {
    if (p.Kind == TPropertyKind::String)
        p.SetString(object, std::move(value.Text));
    else
        p.SetOrdinal(object, value.Ordinal);
}

std::string UnknownProperty(std::string_view name, std::string_view value) {
    return "unknown property " + Quoted(name) + " (value " + Quoted(value) + ")";
}

// --- the reader ---------------------------------------------------------------------------------------

struct SourceLine {
    std::string_view Text; // without its line break, trimmed
    int Number = 0;
};

// Numbers start at 1 and blank lines are kept, so that errors name the real line. A final line
// break adds no extra line: "a\nb\n" gives two lines, and empty text gives none.
std::vector<SourceLine> SplitLines(std::string_view text) {
    std::vector<SourceLine> lines;
    int number = 0;
    while (!text.empty()) {
        const std::size_t lf = text.find('\n');
        lines.push_back({TrimBlanks(text.substr(0, lf)), ++number});
        if (lf == std::string_view::npos)
            break;
        text.remove_prefix(lf + 1);
    }
    return lines;
}

// A one-pass reader: next_ is the first line not yet consumed, and both NextNonBlank and ReadList
// move it forward. The result holds its own strings, but the reader itself only views the text and
// the file name, so it must not outlive them.
class Reader {
public:
    Reader(std::string_view text, std::string_view fileName) : file_(fileName), lines_(SplitLines(text)) {}

    TFormDescription Read() {
        TFormDescription form;
        const SourceLine* header = NextNonBlank();
        // Empty text has no lines and LastLine gives 0, so the maximum raises the reported line to
        // 1.
        if (header == nullptr)
            Fail(std::max(1, LastLine()), "expected 'object NAME: CLASS', found nothing");
        ReadHeader(*header, form);
        for (;;) {
            const SourceLine* line = NextNonBlank();
            if (line == nullptr)
                Fail(std::max(1, LastLine()), "missing 'end' of the object " + Quoted(form.ObjectName));
            // Only a line that is exactly "end" closes the object; "end = 1" goes to ReadItem as a
            // property named end.
            if (EqualsNoCase(line->Text, "end"))
                break;
            form.Items.push_back(ReadItem(*line));
        }
        // One description is one object, so only blank lines may follow its "end".
        if (const SourceLine* extra = NextNonBlank())
            Fail(extra->Number, "unexpected text after 'end': " + Quoted(extra->Text));
        return form;
    }

private:
    [[noreturn]] void Fail(int line, const std::string& what) const {
        throw EFormError(std::string(file_), line, what);
    }

    int LastLine() const { return lines_.empty() ? 0 : lines_.back().Number; }

    const SourceLine* NextNonBlank() {
        while (next_ < lines_.size()) {
            // The returned pointer stays valid because lines_ is not changed after construction.
            const SourceLine& line = lines_[next_++];
            if (!line.Text.empty())
                return &line;
        }
        return nullptr;
    }

    void ReadHeader(const SourceLine& line, TFormDescription& form) const {
        std::string_view s = line.Text;
        // Fail throws, so bad() does not return and the checks below may rely on the tests before
        // them. It quotes the whole line, not just the part left to read.
        const auto bad = [&] {
            Fail(line.Number, "expected 'object NAME: CLASS', found " + Quoted(s));
        };
        const std::size_t keyword = IdentLength(s);
        // The size test must come before s[keyword], which would otherwise read past the end for a
        // line holding only "object". The blank is required, so "object:" is rejected too.
        if (keyword == 0 || !EqualsNoCase(s.substr(0, keyword), "object") || keyword >= s.size() ||
            !IsBlank(s[keyword]))
            bad();
        std::string_view rest = TrimBlanks(s.substr(keyword));
        const std::size_t name = IdentLength(rest);
        if (name == 0)
            bad();
        form.ObjectName = std::string(rest.substr(0, name));
        rest = TrimBlanks(rest.substr(name));
        if (rest.empty() || rest.front() != ':')
            bad();
        rest = TrimBlanks(rest.substr(1));
        const std::size_t cls = IdentLength(rest);
        // The class name must reach the end of the line; in "TForm x" the identifier has length 5
        // but 7 characters remain, so the header is refused.
        if (cls == 0 || cls != rest.size())
            bad();
        form.ClassName = std::string(rest);
        form.ObjectLine = line.Number;
    }

    // Splits a line at the '=' after its name. The value is kept raw, since its meaning depends on
    // the property's kind, which is unknown until the description is applied. For a list this may
    // consume further lines through ReadList.
    TFormDescription::Item ReadItem(const SourceLine& line) {
        TFormDescription::Item item;
        item.Line = line.Number;
        const std::string_view s = line.Text;
        const std::size_t name = DottedNameLength(s);
        if (name == 0)
            Fail(line.Number, "expected 'Name = Value' or 'end', found " + Quoted(s));
        item.Name = std::string(s.substr(0, name));
        std::string_view rest = TrimBlanks(s.substr(name));
        if (rest.empty() || rest.front() != '=') {
            // A description holds one object; a second header inside it is a child object we cannot make.
            if (EqualsNoCase(item.Name, "object") && !rest.empty())
                Fail(line.Number, "nested objects are not supported");
            Fail(line.Number, "expected '=' after " + Quoted(item.Name));
        }
        rest = TrimBlanks(rest.substr(1));
        // An empty value is the property's to judge, as when it is set alone: a text takes it.
        if (!rest.empty() && rest.front() == '(') {
            item.IsList = true;
            ReadList(line, rest.substr(1), item.Strings);
        } else {
            item.Value = std::string(rest);
        }
        return item;
    }

    // The strings of a parenthesised list, from just after its "(" on `first` through its ")".
    void ReadList(const SourceLine& first, std::string_view text, std::vector<std::string>& strings) {
        int number = first.Number;
        for (;;) {
            std::size_t pos = 0;
            for (;;) {
                // Blanks must be skipped before the end-of-line test, as the text after "(" may
                // start with them.
                while (pos < text.size() && IsBlank(text[pos]))
                    ++pos;
                if (pos >= text.size())
                    break;
                if (text[pos] == ')') {
                    // Nothing may follow ")" on its line; otherwise a second property written
                    // there would be lost without notice.
                    const std::string_view after = TrimBlanks(text.substr(pos + 1));
                    if (!after.empty())
                        Fail(number, "unexpected text after the list: " + Quoted(after));
                    return;
                }
                if (text[pos] != '\'' && text[pos] != '#')
                    Fail(number, "expected a string or ')', found " + Quoted(text.substr(pos)));
                std::string value;
                if (const auto error = ReadStringLiteral(text, pos, value))
                    Fail(number, *error);
                // Strings have to be separated: 'a'x is an error, while 'a' 'b' gives two strings
                // and 'a''b' a single one with a quote inside.
                if (pos < text.size() && !IsBlank(text[pos]) && text[pos] != ')')
                    Fail(number, "expected a string or ')', found " + Quoted(text.substr(pos)));
                strings.push_back(std::move(value));
            }
            // Running out of lines is the only sign of a missing ")". An "end" inside the list
            // does not close it but fails as something that is no string.
            if (next_ >= lines_.size())
                Fail(std::max(number, LastLine()), "the list is not closed: ')' is missing");
            const SourceLine& line = lines_[next_++];
            text = line.Text;
            number = line.Number;
        }
    }

    std::string_view file_;
    std::vector<SourceLine> lines_;
    std::size_t next_ = 0;
};

// Decides whether a single value is written. WhenTrue and WhenFalse read the ordinal, so they suit
// properties that have one; lists are handled apart in WriteFormDescription.
bool Stored(const TPropertyInfo& p, const TComponent& object) {
    switch (p.Storage) {
    case TPropertyStorage::Always:
        return true;
    case TPropertyStorage::Never:
        return false;
    case TPropertyStorage::WhenTrue:
        return p.GetOrdinal(object) != 0;
    case TPropertyStorage::WhenFalse:
        return p.GetOrdinal(object) == 0;
    }
    return false;
}

// Marks a list in the text: the property Lines is written as "Lines.Strings". Reading strips the
// suffix and writing adds it, so both sides must use this constant.
constexpr std::string_view kListSuffix = ".Strings";

} // namespace

// The temporary Reader lives until Read returns, and the result copies what it needs, so text and
// fileName need not be kept afterwards.
TFormDescription ParseFormDescription(std::string_view text, std::string_view fileName) {
    return Reader(text, fileName).Read();
}

// Items are applied in the order of the text, so a later duplicate is set after an earlier one.
// The first error throws, and the settings stored before it stay in the object.
void ApplyFormDescription(const TFormDescription& form, const TPropertyTable& table, TComponent& object,
                          std::string_view fileName) {
    const std::string file(fileName);
    // Checked before anything is changed, so a description for another class leaves the object
    // untouched.
    if (!EqualsNoCase(form.ClassName, table.ClassName))
        throw EFormError(file, form.ObjectLine,
                         "the object is of class " + Quoted(form.ClassName) + ", expected " +
                             table.ClassName);
    object.SetName(form.ObjectName);
    for (const auto& item : form.Items) {
        if (item.IsList) {
            const TPropertyInfo* p = nullptr;
            // The suffix test also guards the subtraction. For "Lines.Strings" it leaves 13 - 8 =
            // 5 characters, "Lines".
            if (EndsWithNoCase(item.Name, kListSuffix))
                p = table.Find(std::string_view(item.Name).substr(0, item.Name.size() - kListSuffix.size()));
            if (p == nullptr || p->Kind != TPropertyKind::Strings)
                throw EFormError(file, item.Line, "unknown list property " + Quoted(item.Name));
            p->SetStrings(object, item.Strings);
            continue;
        }
        const TPropertyInfo* p = table.Find(item.Name);
        if (p == nullptr)
            throw EFormError(file, item.Line, UnknownProperty(item.Name, item.Value));
        ParsedValue value;
        // Only the conversion is inside the try block; an exception thrown by the property's
        // setter passes through Store as it is.
        try {
            value = ParseValue(*p, item.Value);
        } catch (const EPropertyValueError& e) {
            throw EFormError(file, item.Line, e.Message());
        }
        Store(*p, object, std::move(value));
    }
}

void ReadFormDescription(std::string_view text, std::string_view fileName, const TPropertyTable& table,
                         TComponent& object) {
    ApplyFormDescription(ParseFormDescription(text, fileName), table, object, fileName);
}

void SetPropertyValue(const TPropertyTable& table, TComponent& object, std::string_view name,
                      std::string_view value) {
    const TPropertyInfo* p = table.Find(name);
    if (p == nullptr)
        throw EPropertyValueError(UnknownProperty(name, value));
    // ParseValue finishes before Store begins, so an invalid value throws with the object
    // unchanged.
    Store(*p, object, ParseValue(*p, value));
}

std::string FormatPropertyValue(const TPropertyInfo& property, const TComponent& object) {
    const auto& p = property;
    switch (p.Kind) {
    case TPropertyKind::Integer:
        return std::to_string(p.GetOrdinal(object));
    case TPropertyKind::Boolean:
        return p.GetOrdinal(object) != 0 ? "True" : "False";
    case TPropertyKind::Enumeration: {
        const std::int64_t v = p.GetOrdinal(object);
        // An ordinal outside the names is returned as a number instead of indexing past the
        // vector.
        if (v >= 0 && static_cast<std::size_t>(v) < p.Names.size())
            return p.Names[static_cast<std::size_t>(v)];
        return std::to_string(v);
    }
    case TPropertyKind::Set: {
        const std::int64_t bits = p.GetOrdinal(object);
        std::vector<std::string> members;
        // Stopping below bit 63 keeps the shift off the sign bit. Bits without a name are left out
        // of the text.
        for (std::size_t i = 0; i < p.Names.size() && i < 63; ++i)
            if ((bits & (std::int64_t{1} << i)) != 0)
                members.push_back(p.Names[i]);
        return "[" + JoinNames(members) + "]";
    }
    case TPropertyKind::Color: {
        const auto c = static_cast<TColor>(p.GetOrdinal(object));
        if (auto name = ColorToIdent(c))
            return *name;
        // The unsigned cast gives the plain bit pattern: -16777211 is formatted from 0xFF000005,
        // which ParseColor maps back to the same value.
        return "$" + IntToHex(static_cast<std::uint32_t>(c), 8);
    }
    case TPropertyKind::String:
        return EncodeStringLiteral(p.GetString(object));
    case TPropertyKind::Strings: {
        std::string out = "(";
        for (const auto& s : p.GetStrings(object)) {
            // Even an empty string encodes to two quotes, so a size above 1 means that an earlier
            // element is present and a space is due.
            if (out.size() > 1)
                out += ' ';
            out += EncodeStringLiteral(s);
        }
        return out + ")";
    }
    }
    return {};
}

// Output comes in three passes: placement, the other single values, then the lists. The passes
// exclude each other's properties, so nothing is written twice.
std::string WriteFormDescription(const TPropertyTable& table, const TComponent& object,
                                 std::string_view objectName) {
    std::string out = "object " + std::string(objectName) + ": " + table.ClassName + "\n";
    const auto isPlacement = [](const TPropertyInfo& p) {
        return p.Name == "Left" || p.Name == "Top" || p.Name == "Width" || p.Name == "Height";
    };
    // Position and size first, so that reading applies them before any other setting.
    for (const char* name : {"Left", "Top", "Width", "Height"})
        if (const TPropertyInfo* p = table.Find(name); p != nullptr && Stored(*p, object))
            out += "  " + p->Name + " = " + FormatPropertyValue(*p, object) + "\n";
    for (const auto& p : table.Properties) {
        if (isPlacement(p) || p.Kind == TPropertyKind::Strings || !Stored(p, object))
            continue;
        out += "  " + p.Name + " = " + FormatPropertyValue(p, object) + "\n";
    }
    for (const auto& p : table.Properties) {
        // For a list only Never is honoured from Storage; otherwise being non-empty decides.
        // Stored is not used because it may ask for an ordinal.
        if (p.Kind != TPropertyKind::Strings || p.Storage == TPropertyStorage::Never)
            continue;
        const std::vector<std::string> strings = p.GetStrings(object);
        if (strings.empty())
            continue;
        out += "  " + p.Name + std::string(kListSuffix) + " = (";
        // Each string gets its own line after "(", and the closing ")" follows the last one
        // directly. ReadList accepts this because it treats a line break like a blank.
        for (const auto& s : strings)
            out += "\n    " + EncodeStringLiteral(s);
        out += ")\n";
    }
    out += "end\n";
    return out;
}

} // namespace tk
