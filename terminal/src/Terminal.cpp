// SPDX-License-Identifier: MIT
#include "term/Terminal.h"

#include "TerminfoEntry.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>
#include <locale.h>
#include <string_view>

namespace term {

namespace {

// The entry's padding (`$<5>`, `$<2/>`) is for terminals slower than any that draws this; the delays are
// left out rather than sent through tputs, which needs the entry loaded for the whole run.
std::string WithoutPadding(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A `$` with no `<` after it, or with no closing `>`, is kept as plain text. In `a$<5>b`
        // the `$` at 1 finds its `>` at 4; `i` becomes 4, the loop's own step makes it 5, and `ab`
        // comes out.
        if (text[i] == '$' && i + 1 < text.size() && text[i + 1] == '<') {
            const std::size_t end = text.find('>', i);
            if (end != std::string_view::npos) {
                i = end;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

std::string Capability(const char* name) {
    return WithoutPadding(terminfo::String(name));
}

// An empty capability stays empty instead of being expanded, so callers can test the result to see
// whether the terminal has the feature. `second` keeps its 0 for capabilities that take one
// parameter.
std::string WithParameters(const std::string& capability, int first, int second = 0) {
    if (capability.empty())
        return {};
    return WithoutPadding(terminfo::WithParameters(capability, first, second));
}

// Unset and set-but-empty count as the same, so an empty NO_COLOR does not turn colours off.
bool Set(const char* value) {
    return value != nullptr && *value != '\0';
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    // Setting bit 0x20 folds ASCII capitals to small letters: `U` is 0x55 and becomes 0x75, `u`.
    // The hyphen and the digits already have that bit, so they compare as they are.
    for (std::size_t i = 0; i < a.size(); ++i)
        if ((a[i] | 0x20) != (b[i] | 0x20))
            return false;
    return true;
}

} // namespace

// Row comes before column, the order of terminfo's `cup`. Both count from zero; an entry whose
// terminal counts from one adds the one itself.
std::string TCapabilities::MoveTo(int row, int column) const {
    return WithParameters(CursorAddress, row, column);
}

std::string TCapabilities::Up(int count) const {
    // Zero has to give no text at all: many terminals read a parameter of 0 as 1 and would move up
    // a line.
    return count > 0 ? WithParameters(CursorUp, count) : std::string();
}

std::string TCapabilities::Foreground(int entry) const {
    return WithParameters(SetForeground, entry);
}

std::string TCapabilities::Background(int entry) const {
    return WithParameters(SetBackground, entry);
}

TCapabilities ReadTerminfo(const char* name) {
    TCapabilities caps;
    if (!Set(name))
        return caps;
    // The entry is loaded, copied and let go at once, so that nothing of terminfo outlives this call.
    if (!terminfo::Load(name))
        return caps;
    // Tells an entry that was found but lacks some capabilities from no entry at all.
    caps.Known = true;
    // A missing `colors` is reported as -1 and becomes 0 here, which ProfileFor turns into no
    // colour.
    caps.Colors = std::max(0, terminfo::Number("colors"));
    // Capabilities with parameters are stored unexpanded. MoveTo, Up, Foreground and Background
    // fill them in later, when the entry is already unloaded.
    caps.CursorAddress = Capability("cup");
    caps.EnterScreen = Capability("smcup");
    caps.ExitScreen = Capability("rmcup");
    caps.HideCursor = Capability("civis");
    caps.ShowCursor = Capability("cnorm");
    caps.ResetAttributes = Capability("sgr0");
    caps.ClearScreen = Capability("clear");
    caps.ClearToEnd = Capability("ed");
    caps.ClearLineToEnd = Capability("el");
    caps.CursorUp = Capability("cuu");
    caps.CursorDown1 = Capability("cud1");
    caps.CursorLeft1 = Capability("cub1");
    caps.SetForeground = Capability("setaf");
    caps.SetBackground = Capability("setab");
    terminfo::Unload();
    return caps;
}

TEnvironment TEnvironment::FromProcess() {
    TEnvironment environment;
    environment.Term = std::getenv("TERM");
    environment.ColorTerm = std::getenv("COLORTERM");
    environment.NoColor = std::getenv("NO_COLOR");
    // The character set of the locale the environment names (LC_ALL, LC_CTYPE, LANG), whether or not the
    // program has set its own locale from it.
    const locale_t locale = ::newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
    const char* codeset =
        locale != static_cast<locale_t>(nullptr) ? ::nl_langinfo_l(CODESET, locale) : nullptr;
    // The codeset text belongs to the locale object, so it is compared before freelocale. When no
    // locale could be made, the answer is not UTF-8.
    environment.Utf8 =
        codeset != nullptr && (EqualsIgnoringCase(codeset, "UTF-8") || EqualsIgnoringCase(codeset, "UTF8"));
    if (locale != static_cast<locale_t>(nullptr))
        ::freelocale(locale);
    return environment;
}

TTerminalProfile ProfileFor(const TEnvironment& environment) {
    TTerminalProfile profile;
    profile.Capabilities = ReadTerminfo(environment.Term);
    profile.Utf8 = environment.Utf8;
    const int colors = profile.Capabilities.Colors;
    // The order decides. NO_COLOR and a terminal with fewer than 8 colours win over COLORTERM,
    // which in turn wins over the entry's count. Without COLORTERM, a count of 88 gives Palette16:
    // each step needs its full number.
    if (Set(environment.NoColor) || colors < 8)
        profile.Colors = TColorMode::None;
    else if (ColorModeFor(environment.ColorTerm) == TColorMode::TrueColor)
        profile.Colors = TColorMode::TrueColor;
    else if (colors >= 256)
        profile.Colors = TColorMode::Palette256;
    else if (colors >= 16)
        profile.Colors = TColorMode::Palette16;
    else
        profile.Colors = TColorMode::Palette8;
    return profile;
}

std::string TTerminalProfile::ColorSequence(tk::TColor rgb, TLayer layer) const {
    switch (Colors) {
    case TColorMode::None:
        return {};
    case TColorMode::TrueColor:
        // terminfo has no standard capability for direct colour; COLORTERM promises this form.
        return term::ColorSequence(rgb, layer, Colors);
    case TColorMode::Palette256:
    case TColorMode::Palette16:
    case TColorMode::Palette8:
        break;
    }
    const int entry = EntryFor(rgb, Colors);
    std::string sequence =
        layer == TLayer::Foreground ? Capabilities.Foreground(entry) : Capabilities.Background(entry);
    // Empty means the entry has no `setaf` or `setab`; the sequence is then built without
    // terminfo.
    return sequence.empty() ? term::ColorSequence(rgb, layer, Colors) : sequence;
}

} // namespace term
