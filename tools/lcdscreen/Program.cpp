// SPDX-License-Identifier: MIT
// lcdscreen: drives one display control without a window. See `lcdscreen --help`.

#include "Errors.h"
#include "Lint.h"
#include "Messages.h"
#include "Names.h"
#include "Output.h"
#include "Picture.h"
#include "Play.h"
#include "PropertyList.h"
#include "Setup.h"
#include "Show.h"
#include "Text.h"
#include "kelvor-lcd/Version.h"
#include "lcd/LCDScreen.h"
#include "tk/Exception.h"
#include "tk/FormDescription.h"
#include "tk/Timer.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string_view>

namespace lcdscreen {

namespace {

// Turns a command line into one run of a display control and an exit status. main installs the
// message service and the virtual clock, and Run wraps Dispatch so that usage errors end with
// status 2. Dispatch declares the verbs, which binds CLI11 options to per-verb structs on its own
// stack; Parse then fills those structs, and the Run function of the parsed verb checks them
// before it builds a screen. Each verb's option list also feeds the help text and the spelling
// hints. The declarations must therefore come before help, parsing or any verb lookup.
constexpr const char* kVersion = KELVOR_LCD_VERSION_STRING;

// --- Declared options: what CLI11 parses and what the help shows come from the same declarations ---------

struct OptionDoc {
    std::string Name;  // "--output"
    std::string Value; // "FILE"; empty for a flag
    std::string Help;
    // Affects the help text only: CLI11 is not told about it. The Run function of the verb
    // enforces it through Require.
    bool Required = false;
    // Marks a SETUP option. Synopsis folds these into one "[SETUP...]" and the help lists them in
    // a section of their own.
    bool Setup = false;
};

// One verb: its CLI11 subcommand and the declarations of its options.
struct Verb {
    std::string Name;
    std::string Summary;
    std::string Description;
    std::string Example;
    // Not owned here: the subcommand belongs to CommandLine::App and lives as long as that does.
    CLI::App* App = nullptr;
    std::vector<OptionDoc> Options;
    // The one operand a verb may take in place of an option (lint's FILE for --script); empty for none.
    std::string Operand;
    // The option that Operand can replace. With "--script" here and "FILE" in Operand, Synopsis
    // prints "(--script FILE | FILE)".
    std::string OperandFor;
    // CLI11 writes to this member by reference during the parse, so a Verb must stay at one
    // address once it has been added.
    bool Help = false;

    // Declares an option with a value, to CLI11 and to the help at once. CLI11 keeps a reference
    // to target, which must outlive the parse. Callers keep the returned option to tell "not
    // given" from "given".
    CLI::Option* Value(const std::string& name, std::string& target, const std::string& value,
                       const std::string& help, bool required = false) {
        Options.push_back({name, value, help, required, false});
        return App->add_option(name, target, help);
    }
    CLI::Option* Flag(const std::string& name, bool& target, const std::string& help) {
        Options.push_back({name, "", help, false, false});
        return App->add_flag(name, target, help);
    }
    // The names that RejectExtras compares an unknown option with. --help is added by hand because
    // CommandLine::Add registers it with CLI11 without an entry in Options.
    std::vector<std::string> OptionNames() const {
        std::vector<std::string> names;
        for (const auto& o : Options)
            names.push_back(o.Name);
        names.push_back("--help");
        return names;
    }
};

// The SETUP options of one verb, and the way back from CLI11's parse order to the command line's order.
struct SetupOptions {
    // One list per kind of option, in the order given within that kind. The order between kinds is
    // lost here, and Steps restores it.
    std::vector<std::string> Forms, Sets, Lines, LinesFiles;
    bool Utf8 = false;
    // Leads from a CLI11 option to its step kind and its list above. The pointers aim into this
    // object, so it must not be copied or moved after AddTo.
    std::map<const CLI::Option*, std::pair<SetupStep::Kind, std::vector<std::string>*>> ByOption;

    void AddTo(Verb& verb) {
        Add(verb, "--form", "FILE", "apply a form description (its properties in the file's order)",
            SetupStep::Kind::Form, Forms);
        Add(verb, "--set", "NAME=VALUE",
            "set one property (see lcdscreen properties), e.g. --set NoOfChars=16", SetupStep::Kind::Set,
            Sets);
        Add(verb, "--line", "TEXT", "add one line to Lines; \\xHH is the byte HH, \\\\ a backslash",
            SetupStep::Kind::Line, Lines);
        Add(verb, "--lines-file", "FILE", "add every line of FILE to Lines, each decoded as for --line",
            SetupStep::Kind::LinesFile, LinesFiles);
        // --utf8 bypasses Add because it is no step: it takes no value, has no place in the order
        // and holds for the whole SETUP.
        verb.Options.push_back(
            {"--utf8", "", "read every TEXT as UTF-8 and map it to Windows-1252", false, true});
        verb.App->add_flag("--utf8", Utf8);
    }

    // Rebuilds the order of the command line. CLI11's parse order names an option once per
    // occurrence, so its nth occurrence takes the nth value of its list. For "--line a --set X=1
    // --line b" the order is line, set, line, which yields Line "a", Set "X=1", Line "b". The app
    // must be the verb's own subcommand, since that is where these options were parsed.
    std::vector<SetupStep> Steps(const CLI::App& app) const {
        std::vector<SetupStep> steps;
        std::map<const CLI::Option*, std::size_t> used;
        for (const CLI::Option* option : app.parse_order()) {
            const auto it = ByOption.find(option);
            // Options outside the SETUP, such as --output, are in the parse order too and are no
            // steps.
            if (it == ByOption.end())
                continue;
            // The count starts at 0 on first use and moves on after each read. The checked at()
            // below throws if the parse order and the values ever disagree.
            const std::size_t index = used[option]++;
            steps.push_back({it->second.first, it->second.second->at(index)});
        }
        return steps;
    }

    // The SETUP options whose value may be "-". CheckStandardInput only counts them, so their
    // order does not matter.
    std::vector<std::string> InputFiles() const {
        std::vector<std::string> files = Forms;
        files.insert(files.end(), LinesFiles.begin(), LinesFiles.end());
        return files;
    }

private:
    void Add(Verb& verb, const std::string& name, const std::string& value, const std::string& help,
             SetupStep::Kind kind, std::vector<std::string>& values) {
        verb.Options.push_back({name, value, help, false, true});
        // A list option would otherwise swallow several arguments after one name. One value per
        // occurrence is what lets Steps pair occurrences with values by index, and take_all keeps
        // the values of every repetition instead of just one.
        CLI::Option* option = verb.App->add_option(name, values, help)->allow_extra_args(false)->take_all();
        ByOption[option] = {kind, &values};
    }
};

// "Usage: lcdscreen VERB [SETUP...] --required ARG [--optional ARG]...", wrapped under the verb.
std::string Synopsis(const Verb& verb) {
    std::vector<std::string> pieces;
    // All SETUP options shrink to one piece at the front, wherever they were declared. The rest
    // follow in the order of declaration.
    if (std::any_of(verb.Options.begin(), verb.Options.end(), [](const OptionDoc& o) { return o.Setup; }))
        pieces.push_back("[SETUP...]");
    for (const auto& o : verb.Options) {
        if (o.Setup)
            continue;
        const std::string text = o.Name + (o.Value.empty() ? "" : " " + o.Value);
        if (o.Name == verb.OperandFor)
            pieces.push_back("(" + text + " | " + verb.Operand + ")");
        else
            pieces.push_back(o.Required ? text : "[" + text + "]");
    }
    constexpr std::size_t kWidth = 110;
    const std::string head = "Usage: lcdscreen " + verb.Name;
    std::string out = head;
    // Index in out where the current line starts, so that out.size() - lineStart is the width used
    // so far.
    std::size_t lineStart = 0;
    for (const auto& piece : pieces) {
        // The 1 is the blank before the piece. A piece is never split: one that would take the
        // line beyond kWidth moves to the next line whole.
        if (out.size() - lineStart + 1 + piece.size() > kWidth) {
            out += "\n" + std::string(head.size(), ' ');
            // Points at the first blank of the new indent, just after the line break, so the
            // indent counts towards the width. For play the head has 21 characters, and a wrapped
            // line starts out 21 wide.
            lineStart = out.size() - head.size();
        }
        out += " " + piece;
    }
    return out;
}

// Formats either the SETUP options or the others, and returns an empty string when that group has
// none.
std::string OptionLines(const std::vector<OptionDoc>& options, bool setup) {
    std::size_t width = 0;
    // The width is taken over both groups, so that the two sections of a verb's help share one
    // help column. In play the widest entry is "--lines-file FILE" with 17 characters, so every
    // left part is padded to 19.
    for (const auto& o : options)
        width = std::max(width, o.Name.size() + (o.Value.empty() ? 0 : o.Value.size() + 1));
    std::string out;
    for (const auto& o : options) {
        if (o.Setup != setup)
            continue;
        std::string left = o.Name + (o.Value.empty() ? "" : " " + o.Value);
        left.resize(width + 2, ' ');
        out += "  " + left + o.Help + (o.Required ? " (required)" : "") + "\n";
    }
    return out;
}

std::string VerbHelp(const Verb& verb) {
    // A copy, because --help belongs in the list of options but not in the verb's declarations.
    // Synopsis gets the verb itself and so does not show it.
    std::vector<OptionDoc> options = verb.Options;
    options.push_back({"--help", "", "show this help and exit", false, false});
    std::string out = Synopsis(verb) + "\n\n" + verb.Description + "\n";
    const std::string setup = OptionLines(options, true);
    // Verbs without SETUP options, such as lint, get no SETUP heading.
    if (!setup.empty())
        out += "\nSETUP options, applied in the order given:\n" + setup;
    out += "\nOptions:\n" + OptionLines(options, false);
    out += "\nExample:\n  " + verb.Example + "\n";
    return out;
}

// --- The command line ------------------------------------------------------------------------------------

struct CommandLine {
    CLI::App App{"lcdscreen"};
    bool Help = false;
    bool Version = false;
    bool Utf8 = false;
    // Held by pointer so that a Verb keeps its address while the vector grows: CLI11 refers to its
    // Help member, and Add hands out references.
    std::vector<std::unique_ptr<Verb>> Verbs;

    CommandLine() {
        // Removes CLI11's built-in help flag, which would end the parse with CLI11's own text. The
        // plain flag below only records the wish, and Parse prints the tool's help.
        App.set_help_flag();
        App.add_flag("-h,--help", Help);
        App.add_flag("--version", Version);
        // --utf8 holds for the whole SETUP, so it may also stand before the verb.
        App.add_flag("--utf8", Utf8);
        // No verb at all is accepted here, so that --help and --version work alone. Dispatch
        // reports a missing verb after those have been handled.
        App.require_subcommand(0, 1);
        // Unknown arguments are collected instead of failing the parse. RejectExtras then reports
        // them in the tool's words, with a spelling hint.
        App.allow_extras();
    }

    // The order of the Add calls is the order of the verbs in the main help. The returned
    // reference stays valid across later calls.
    Verb& Add(std::string name, std::string summary, std::string description, std::string example) {
        auto verb = std::make_unique<Verb>();
        verb->Name = std::move(name);
        verb->Summary = std::move(summary);
        verb->Description = std::move(description);
        verb->Example = std::move(example);
        verb->App = App.add_subcommand(verb->Name, verb->Summary);
        verb->App->set_help_flag();
        verb->App->allow_extras();
        verb->App->add_flag("-h,--help", verb->Help);
        Verbs.push_back(std::move(verb));
        return *Verbs.back();
    }

    // Returns null for an unknown name, and also for "help", which is not a declared verb.
    // RunHelpVerb treats that name separately.
    const Verb* Find(std::string_view name) const {
        for (const auto& v : Verbs)
            if (v->Name == name)
                return v.get();
        return nullptr;
    }

    std::vector<std::string> VerbNames() const {
        std::vector<std::string> names;
        for (const auto& v : Verbs)
            names.push_back(v->Name);
        names.push_back("help");
        return names;
    }

    std::string MainHelp() const {
        std::string out = "Usage: lcdscreen VERB [OPTION...]\n\n"
                          "Drives one dot-matrix display control (TLCDScreen) without a window: sets it up, "
                          "runs it and\nwrites what it shows.\n\nVerbs:\n";
        for (const auto& v : Verbs) {
            std::string name = v->Name;
            // Pads the name to the summary column. resize would also cut a name of more than 12
            // characters; the longest declared one, "properties", has 10.
            name.resize(12, ' ');
            out += "  " + name + v->Summary + "\n";
        }
        out += "  help        show this list, or with a verb that verb's options\n";
        out += "\nSETUP options (render, describe, play, show), applied in the order given:\n";
        // render stands for all four verbs, since each gets its SETUP options from the same AddTo.
        // It must be declared before this help is asked for.
        out += OptionLines(Find("render")->Options, true);
        out +=
            "\nOther options:\n"
            "  -h, --help    show this help and exit (VERB --help: that verb's options)\n"
            "  --version     show the version and exit\n"
            "\nA FILE of - is standard input or output. Message boxes of the control go to standard error,\n"
            "one line each, cut after " +
            std::to_string(kMaxShownMessageBytes) + " bytes. Input files may hold at most " +
            std::to_string(kMaxInputBytes >> 20) +
            " MiB.\nExit status: 0 success, 1 an output file could not be written (lint: problems found), "
            "2 a usage\nerror, 3 lint could not write its report.\n";
        return out;
    }
};

// --- Values and checks ------------------------------------------------------------------------------------

template <class T> T ParseNumberOption(const std::string& option, const std::string& text, T min, T max) {
    // Parsed in a wide type first, so that a value too large for T is seen and refused rather than
    // wrapped by the cast.
    long long value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars skips no blanks and takes no plus sign, and ptr must reach the end, so "12x" and
    // an empty text both fail. For --current-line, 40000 parses but exceeds 32767 and is refused.
    // Both limits must fit long long, because they are compared in that type.
    if (ec != std::errc() || ptr != end || value < static_cast<long long>(min) ||
        value > static_cast<long long>(max))
        throw UsageError("invalid value " + Shown(text) + " for " + option + ": expected an integer from " +
                         std::to_string(min) + " to " + std::to_string(max));
    return static_cast<T>(value);
}

// An option converts to true once it has been given on the command line. This runs after the
// parse, so a request for help is answered even when a required option is absent.
void Require(const CLI::Option& option, const Verb& verb) {
    if (!option)
        throw UsageError(option.get_name() + " is required for " + verb.Name);
}

// The format of a picture output: named by --format, else by the file's ending; both must agree.
PictureFormat OutputFormat(const std::string& path, const std::string& formatName, bool formatGiven) {
    std::optional<PictureFormat> named;
    // formatGiven comes from the option and not from the text, so an empty --format value is
    // looked up like any other name.
    if (formatGiven) {
        named = PictureFormatNamed(formatName);
        if (!named)
            throw UsageError(WithNameHint("unknown picture format " + Shown(formatName), formatName,
                                          PictureFormatNames()));
    }
    // Standard output has no ending to go by, so only --format can decide.
    if (path == "-") {
        if (!named)
            throw UsageError("--output - needs --format (png, ppm or ansi)");
        return *named;
    }
    const auto byName = PictureFormatOf(path);
    // Only a recognised ending can contradict --format. "--format ppm" with a .png file is
    // refused, while with an ending that names no format the given one simply holds.
    if (named && byName && *named != *byName)
        throw UsageError("--format " + formatName + " contradicts the ending of the output file " +
                         Shown(path));
    if (named)
        return *named;
    if (!byName)
        throw UsageError("the output file " + Shown(path) +
                         " must end in .png, .ppm or .ans (or give --format)");
    return *byName;
}

// PNG, PPM and GIF bytes would garble a terminal; ansi is the picture made for one.
void RefuseBinaryToTerminal(const std::string& path, PictureFormat format) {
    // The path need not be "-": a named path that leads to a terminal is refused as well.
    if (format == PictureFormat::Ansi || !IsTerminalOutput(path))
        return;
    throw UsageError(std::string("will not write a ") + (format == PictureFormat::Png ? "PNG" : "PPM") +
                     " picture to the terminal " +
                     (path == "-" ? std::string("(standard output)") : Shown(path)) +
                     "; give a file, or --format ansi for terminal text");
}

// Standard input serves one input at most.
void CheckStandardInput(const std::vector<std::string>& inputs) {
    // Reading consumes standard input, so a second reader would have nothing left. "--form -
    // --lines-file -" counts 2 and is refused before either is read.
    if (std::count(inputs.begin(), inputs.end(), "-") > 1)
        throw UsageError("standard input (-) can serve only one of --script, --form and --lines-file");
}

// What went to std::cout has reached standard output.
void FlushStdout() {
    // Buffered output may fail only when it is flushed, so the stream state is tested after the
    // flush.
    std::cout.flush();
    if (!std::cout)
        throw OutputError("cannot write to standard output");
}

void WriteStdout(const std::string& text) {
    StdoutSink().Write(text);
}

// What follows every usage error: " (see lcdscreen VERB --help)", or the main help's for no verb.
std::string SeeHelp(const Verb* verb) {
    return " (see lcdscreen " + (verb != nullptr ? verb->Name + " " : std::string()) + "--help)";
}

// Reports only the first leftover argument, and returns normally when there is none.
void RejectExtras(const std::vector<std::string>& extra, const std::vector<std::string>& known) {
    if (extra.empty())
        return;
    const std::string& first = extra.front();
    // A lone "-" means standard input or output, so it is reported as an argument and not as an
    // option.
    if (first.starts_with("-") && first != "-") {
        // Cuts off an attached value, so that "--otput=a.png" is compared with the known names as
        // "--otput".
        const std::string name = first.substr(0, first.find('='));
        std::string message = "unknown option " + Shown(name);
        if (const std::string hint = OptionNameHint(name, known); !hint.empty())
            message += "; " + hint;
        throw UsageError(message);
    }
    throw UsageError("unexpected argument " + Shown(first));
}

// --- The verbs --------------------------------------------------------------------------------------------

struct RenderVerb {
    SetupOptions Setup;
    std::string Output, Format;
    // Says whether an option was given, which the bound strings alone cannot: they are empty in
    // both cases of "absent" and "given as empty".
    CLI::Option *OutputOption = nullptr, *FormatOption = nullptr;
};
struct DescribeVerb {
    SetupOptions Setup;
};
struct PlayVerb {
    SetupOptions Setup;
    // CurrentLine and Events stay text here. TakeScriptRun converts them, so that a bad number
    // gets the tool's message with the allowed range.
    std::string Script, CurrentLine, Events, Frames, Output, Format, Animation;
    bool Trace = false, Overwrite = false, Quiet = false;
    CLI::Option *ScriptOption = nullptr, *CurrentLineOption = nullptr, *EventsOption = nullptr,
                *FramesOption = nullptr, *OutputOption = nullptr, *FormatOption = nullptr,
                *AnimationOption = nullptr;
};
struct ShowVerb {
    SetupOptions Setup;
    std::string Script, CurrentLine, Events, Zoom;
    CLI::Option *ScriptOption = nullptr, *CurrentLineOption = nullptr, *EventsOption = nullptr,
                *ZoomOption = nullptr;
};
struct LintVerb {
    std::string Script, File;
    CLI::Option *ScriptOption = nullptr, *FileOption = nullptr;
};
struct PropertiesVerb {
    bool Json = false;
};

// Shared start of every verb that needs a control. The screen is made through form, so callers
// keep form alive for as long as they use the reference. app must be the verb's subcommand, whose
// parse order Steps reads.
lcd::TLCDScreen& MakeScreen(tk::TComponent& form, const SetupOptions& setup, const CLI::App& app) {
    auto& screen = form.Make<lcd::TLCDScreen>();
    ApplySetup(screen, setup.Steps(app), setup.Utf8);
    return screen;
}

// The output options are checked before any input is read, so a refused target costs no work and
// leaves standard input alone.
int RunRender(RenderVerb& v, const Verb& verb) {
    Require(*v.OutputOption, verb);
    const PictureFormat format = OutputFormat(v.Output, v.Format, static_cast<bool>(*v.FormatOption));
    RefuseBinaryToTerminal(v.Output, format);
    CheckStandardInput(v.Setup.InputFiles());
    tk::TComponent form;
    auto& screen = MakeScreen(form, v.Setup, *verb.App);
    // Picture::Of takes the picture of the screen as it stands, so the paint has to come first.
    screen.Paint();
    WritePicture(v.Output, format, Picture::Of(screen), lcd::TPngCompression::pcSmall);
    return 0;
}

int RunDescribe(DescribeVerb& v, const Verb& verb) {
    CheckStandardInput(v.Setup.InputFiles());
    tk::TComponent form;
    auto& screen = MakeScreen(form, v.Setup, *verb.App);
    screen.Paint();
    // Stands in when the SETUP leaves the control without a name.
    const std::string name = screen.Name().empty() ? "LCDScreen1" : screen.Name();
    WriteStdout(tk::WriteFormDescription(lcd::TLCDScreen::PropertyTable(), screen, name));
    return 0;
}

// --current-line and --events, which play and show read alike.
template <class VerbOptions, class RunOptions> void TakeScriptRun(const VerbOptions& v, RunOptions& options) {
    // Each field is set only when its option was given. Otherwise the default of the options
    // struct holds, which for play is 100 events.
    if (*v.CurrentLineOption)
        options.CurrentLine =
            ParseNumberOption<std::int16_t>("--current-line", v.CurrentLine, INT16_MIN, INT16_MAX);
    // The limit is half the unsigned range, 9223372036854775807, because ParseNumberOption
    // compares as long long. UINT64_MAX itself would turn into -1 there and make every value too
    // large.
    if (*v.EventsOption)
        options.Events = ParseNumberOption<std::uint64_t>("--events", v.Events, 0, UINT64_MAX >> 1);
}

// Checks the options against each other first, so that a conflict is reported before the script is
// read or Play writes a picture. Only then come the inputs, the control and the run.
int RunPlay(PlayVerb& v, const Verb& verb, tk::VirtualTimerService& clock) {
    Require(*v.ScriptOption, verb);
    PlayOptions options;
    TakeScriptRun(v, options);
    options.Trace = v.Trace;
    if (*v.OutputOption) {
        options.OutputFormat = OutputFormat(v.Output, v.Format, static_cast<bool>(*v.FormatOption));
        RefuseBinaryToTerminal(v.Output, options.OutputFormat);
        options.Output = v.Output;
    } else if (*v.FormatOption) {
        throw UsageError("--format names the format of --output, which is not given");
    }
    if (*v.AnimationOption) {
        if (IsTerminalOutput(v.Animation))
            throw UsageError("will not write a GIF animation to the terminal " +
                             (v.Animation == "-" ? std::string("(standard output)") : Shown(v.Animation)) +
                             "; give --animation a file");
        options.Animation = v.Animation;
    }
    // Comparing an optional that holds nothing with a string gives false, so an output that was
    // not given never counts as standard output.
    const bool outputToStdout = options.Output == "-";
    const bool animationToStdout = options.Animation == "-";
    // The trace, the picture and the animation would mix on one stream, so at most one of the
    // three may use standard output.
    if (v.Trace && (outputToStdout || animationToStdout))
        throw UsageError("--trace writes to standard output, so --output and --animation cannot be -");
    if (outputToStdout && animationToStdout)
        throw UsageError("only one of --output and --animation can be standard output (-)");
    if (*v.FramesOption) {
        options.FramesDir = v.Frames;
        // The directory is only looked at here. Frames found without --overwrite stop the run;
        // with it, the flag is passed on to Play.
        const auto earlier = ExistingFrames(v.Frames);
        if (!earlier.empty() && !v.Overwrite)
            throw UsageError("the frames directory " + Shown(v.Frames) + " already holds " +
                             std::to_string(earlier.size()) + " frame files (" + earlier.front() +
                             ", ...); give --overwrite to replace them");
        options.Overwrite = v.Overwrite;
    } else if (v.Overwrite) {
        throw UsageError("--overwrite needs --frames");
    }
    options.Progress = !v.Quiet;
    std::vector<std::string> inputs = v.Setup.InputFiles();
    // The script competes with the SETUP files for standard input, so it joins the count.
    inputs.push_back(v.Script);
    CheckStandardInput(inputs);
    options.Script = SplitTextLines(ReadInputFile(v.Script));
    // form must outlive the call to Play, which links an animator owned by it to the screen.
    tk::TComponent form;
    auto& screen = MakeScreen(form, v.Setup, *verb.App);
    Play(form, screen, clock, options);
    return 0;
}

int RunShow(ShowVerb& v, const Verb& verb, tk::VirtualTimerService& clock) {
    ShowOptions options;
    TakeScriptRun(v, options);
    // Both options steer a script and mean nothing without one. Their values have been parsed
    // already, so a malformed number is reported before the absent script. When both are given,
    // the message names --current-line.
    if ((*v.CurrentLineOption || *v.EventsOption) && !*v.ScriptOption)
        throw UsageError(std::string(*v.CurrentLineOption ? "--current-line" : "--events") +
                         " needs --script");
    std::vector<std::string> inputs = v.Setup.InputFiles();
    if (*v.ScriptOption)
        inputs.push_back(v.Script);
    CheckStandardInput(inputs);
    if (*v.ScriptOption)
        options.Script = SplitTextLines(ReadInputFile(v.Script));
    if (*v.ZoomOption)
        options.Zoom = ParseShowZoom(v.Zoom);
    tk::TComponent form;
    auto& screen = MakeScreen(form, v.Setup, *verb.App);
    // std::cout through a buffer that keeps the system's reason when a write fails.
    StdoutBuffer buffer;
    struct Redirect {
        std::streambuf* Old;
        // Puts the old buffer back on return and on a throw alike. redirect is declared after
        // buffer and so is destroyed before it, which keeps std::cout from pointing at a dead
        // buffer.
        ~Redirect() { std::cout.rdbuf(Old); }
    } redirect{std::cout.rdbuf(&buffer)};
    try {
        // The qualified name selects the function from Show.h. Unqualified, the lookup would stop
        // at the function of the same name in this unnamed namespace.
        const int status = lcdscreen::RunShow(form, screen, clock, options);
        // Flushed while the redirect is still in place, so that a failure of the last write is
        // noticed here and its reason is in buffer.
        FlushStdout();
        return status;
    } catch (const OutputError& e) {
        // Rethrown unchanged when no system error was recorded, or when the message already has a
        // reason after ": ". Otherwise the reason is added, as in "cannot write to standard
        // output: No space left on device".
        if (buffer.Error() == 0 || std::string_view(e.what()).find(": ") != std::string_view::npos)
            throw;
        throw OutputError(std::string(e.what()) + ": " + std::strerror(buffer.Error()));
    }
}

// lint's report could not be written: a status of its own, so that "problems found" (1) stays true.
constexpr int kLintOutputFailed = 3;

int RunLint(LintVerb& v) {
    // The parser accepts both spellings of the script, so the rule "exactly one" is kept here:
    // both given and none given are each a usage error.
    if (*v.ScriptOption && *v.FileOption)
        throw UsageError("lint takes one script: --script " + Shown(v.Script) + " or " + Shown(v.File) +
                         ", not both");
    if (!*v.ScriptOption && !*v.FileOption)
        throw UsageError("lint needs a script: --script FILE, or FILE alone");
    const std::string& file = *v.ScriptOption ? v.Script : v.File;
    const std::vector<std::string> lines = SplitTextLines(ReadInputFile(file));
    StdoutBuffer buffer;
    std::ostream out(&buffer);
    try {
        const int status = lcdscreen::RunLint(file, lines, out);
        return status;
    } catch (const OutputError&) {
        // Handled here and not left to main, which would end with 1, the status lint uses for
        // problems found.
        PrintError(std::string("cannot write to standard output: ") + std::strerror(buffer.Error()));
        return kLintOutputFailed;
    }
}

int RunProperties(PropertiesVerb& v) {
    WriteStdout(v.Json ? PropertyListJson() : PropertyListText());
    return 0;
}

// Makes a message of CLI11 fit one line. Every line break becomes a blank and trailing blanks go,
// so "a\nb\n" becomes "a b".
std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r')
            c = ' ';
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

void Declare(CommandLine& cli, RenderVerb& render) {
    // VerbHelp prints the description as it is, so its line breaks are set by hand. The same holds
    // for the other verbs.
    Verb& verb = cli.Add("render", "apply the SETUP options, paint once, write the picture to --output",
                         "Applies the SETUP options to a new control, paints it once (as its first showing "
                         "would)\nand writes its surface to FILE.",
                         "lcdscreen render --set NoOfChars=12 --line 'Hello, world' --output hello.png");
    render.Setup.AddTo(verb);
    // The final true only adds "(required)" to the help and drops the brackets in the synopsis;
    // RunRender does the check.
    render.OutputOption = verb.Value("--output", render.Output, "FILE",
                                     "the picture: .png, .ppm or .ans (terminal text); - for "
                                     "standard output",
                                     true);
    render.FormatOption = verb.Value("--format", render.Format, "FORMAT",
                                     "png, ppm or ansi; needed with --output -, else taken from the ending");
}

void Declare(CommandLine& cli, DescribeVerb& describe) {
    Verb& verb =
        cli.Add("describe", "apply the SETUP options, paint once, print the control as a form description",
                "Applies the SETUP options to a new control, paints it once and prints the control "
                "as a form\ndescription that --form reads back into the same state.",
                "lcdscreen describe --set NoOfLines=2 --line one --line two > panel.dfm");
    // describe has no options besides the SETUP, so the other section of its help lists just
    // --help.
    describe.Setup.AddTo(verb);
}

void Declare(CommandLine& cli, PlayVerb& play) {
    // LCDSCREEN_EXAMPLES_DIR must be a string literal, because it is joined with its neighbours at
    // compile time to form the path in the example.
    Verb& verb = cli.Add(
        "play", "apply the SETUP options, run an animation script on a virtual timer",
        "Applies the SETUP options, links an animator holding the script and delivers its timer events\n"
        "on a virtual clock, without waiting, until --events events or until the timer stops.",
        "lcdscreen play --script " LCDSCREEN_EXAMPLES_DIR
        "/marquee.txt --line 'Kelvor Binary Clock - ' --events 40 --animation "
        "marquee.gif");
    play.Setup.AddTo(verb);
    play.ScriptOption = verb.Value("--script", play.Script, "FILE",
                                   "the animation script, one script line per text line", true);
    play.CurrentLineOption =
        verb.Value("--current-line", play.CurrentLine, "N", "start the script at line N (-32768 to 32767)");
    // The default in this text repeats the initial value of PlayOptions::Events; the two have to
    // be changed together.
    play.EventsOption =
        verb.Value("--events", play.Events, "N", "deliver at most N timer events (default 100)");
    // The returned option is dropped for flags, since false already says that the flag was not
    // given.
    verb.Flag("--trace", play.Trace, "print one JSON object per event to standard output");
    play.FramesOption = verb.Value("--frames", play.Frames, "DIR",
                                   "write DIR/frame-0000.png before the first event and one more after each");
    verb.Flag("--overwrite", play.Overwrite,
              "remove the frame-NNNN.png files of an earlier run from DIR first");
    play.OutputOption = verb.Value("--output", play.Output, "FILE",
                                   "write the picture after the last event (.png, .ppm, .ans)");
    play.FormatOption = verb.Value("--format", play.Format, "FORMAT", "png, ppm or ansi for --output");
    play.AnimationOption =
        verb.Value("--animation", play.Animation, "FILE",
                   "write every picture as an animated GIF with the virtual clock's delays");
    verb.Flag("--quiet", play.Quiet, "no progress line on a terminal's standard error");
}

void Declare(CommandLine& cli, ShowVerb& show) {
    Verb& verb = cli.Add(
        "show", "draw the control in the terminal; with --script, play it in real time",
        "Draws the control in the terminal at its dot level. With --script, plays the script "
        "in real\ntime, redrawing in place, until --events events, the timer stops or "
        "Ctrl-C.",
        "lcdscreen show --set NoOfChars=12 --line 'Kelvor' --script " LCDSCREEN_EXAMPLES_DIR "/marquee.txt");
    show.Setup.AddTo(verb);
    show.ScriptOption =
        verb.Value("--script", show.Script, "FILE", "play this animation script in real time");
    show.CurrentLineOption =
        verb.Value("--current-line", show.CurrentLine, "N", "start the script at line N (-32768 to 32767)");
    show.EventsOption =
        verb.Value("--events", show.Events, "N", "stop after N timer events (default: no limit)");
    show.ZoomOption = verb.Value("--zoom", show.Zoom, "N|fit",
                                 "on a terminal, draw every dot N times (1 to 16), or as large as fits");
}

void Declare(CommandLine& cli, LintVerb& lint) {
    Verb& verb = cli.Add("lint", "report every problem of an animation script without running it",
                         "Reads the script as play would and prints every problem as "
                         "FILE:LINE:COLUMN: SEVERITY: MESSAGE.\nExit status 0 when there is none, 1 when "
                         "there is any, 3 when the report cannot be written.",
                         "lcdscreen lint " LCDSCREEN_EXAMPLES_DIR "/marquee.txt");
    // Not marked as required, because the FILE operand may take its place. RunLint insists on one
    // of them.
    lint.ScriptOption =
        verb.Value("--script", lint.Script, "FILE", "the animation script to check (or FILE alone)");
    // Must equal the name given to add_option below: Parse looks the operand up by it to store a
    // file that follows "--".
    verb.Operand = "FILE";
    verb.OperandFor = "--script";
    // A name without dashes makes this a positional argument. It is declared directly to CLI11, so
    // the option list does not show it; the synopsis shows it beside --script.
    lint.FileOption = verb.App->add_option("FILE", lint.File);
}

void Declare(CommandLine& cli, PropertiesVerb& properties) {
    Verb& verb = cli.Add("properties", "list every property that --set takes",
                         "Lists every name that --set takes: its kind, its range or values, its value after "
                         "construction\nand what it does.",
                         "lcdscreen properties --json");
    verb.Flag("--json", properties.Json, "write the list as a JSON array of objects");
}

// "help [VERB]" and unknown verbs, before CLI11 sees them. Returns the exit status when the run ends here.
std::optional<int> RunHelpVerb(const CommandLine& cli, int argc, char** argv) {
    // Lines that start with an option, such as "--utf8 render", are left to CLI11, and so is an
    // empty command line.
    if (argc <= 1 || argv[1][0] == '-')
        return std::nullopt;
    const std::string_view first = argv[1];
    if (first == "help") {
        if (argc == 2) {
            WriteStdout(cli.MainHelp());
            return 0;
        }
        const Verb* verb = cli.Find(argv[2]);
        // "help help" is no error: Find knows no such verb, but the name is let through and prints
        // the main help.
        if (verb == nullptr && std::string_view(argv[2]) != "help")
            throw UsageError(WithNameHint("unknown verb " + Shown(argv[2]), argv[2], cli.VerbNames()));
        if (argc > 3)
            throw UsageError("unexpected argument " + Shown(argv[3]) + "; help takes one verb");
        WriteStdout(verb != nullptr ? VerbHelp(*verb) : cli.MainHelp());
        return 0;
    }
    // Caught here because CLI11 would only collect the word as an extra argument, and the hint
    // should offer verbs rather than options.
    if (cli.Find(first) == nullptr)
        throw UsageError(WithNameHint("unknown verb " + Shown(first), first, cli.VerbNames()));
    return std::nullopt;
}

// At most one verb can be parsed, so the first hit is the answer. It also works after a failed
// parse, where the error text needs the verb, and gives null before any parse, which leads SeeHelp
// to the main help.
const Verb* ParsedVerb(const CommandLine& cli) {
    for (const auto& v : cli.Verbs)
        if (v->App->parsed())
            return v.get();
    return nullptr;
}

// CLI11's complaint about the number of values of one option, in the tool's words.
std::string OptionValueCount(const CLI::ArgumentMismatch& e, const Verb* verb) {
    // Relies on the message starting with the option's name and a colon. The colon keeps "--line"
    // from matching a complaint about "--lines-file". A repeated --output becomes "--output is
    // given more than once; give it once", and one without a value "--output needs a value:
    // --output FILE".
    const std::string_view what = e.what();
    if (verb != nullptr)
        for (const OptionDoc& o : verb->Options)
            if (what.starts_with(o.Name + ":"))
                return what.find("At Most") != std::string_view::npos
                           ? o.Name + " is given more than once; give it once"
                           : o.Name + " needs a value: " + o.Name + " " + o.Value;
    return OneLine(std::string(what));
}

// Parses the command line into the declared options. Returns the exit status when help or the version
// ends the run here.
std::optional<int> Parse(CommandLine& cli, int argc, char** argv) {
    const auto verbHelp = [&]() -> const Verb* {
        for (const auto& v : cli.Verbs)
            if (v->Help && v->App->parsed())
                return v.get();
        return nullptr;
    };
    // What follows "--" is operands whatever it looks like; CLI11 would hand it to the wrong level.
    std::vector<char*> options(argv, argv + argc);
    // Everything after the first "--". Only a verb with an operand can use one of these; the rest
    // are refused at the end.
    std::vector<std::string> operands;
    // The search starts after the program name. For "lcdscreen lint -- --odd.txt", options keeps
    // the first two words and operands gets "--odd.txt".
    if (const auto separator = std::find_if(options.begin() + 1, options.end(),
                                            [](const char* a) { return std::string_view(a) == "--"; });
        separator != options.end()) {
        operands.assign(separator + 1, options.end());
        options.erase(separator, options.end());
    }
    try {
        cli.App.parse(static_cast<int>(options.size()), options.data());
    } catch (const CLI::ParseError& e) {
        // Help wins over any other complaint, as users expect of "--help".
        if (const Verb* verb = verbHelp()) {
            WriteStdout(VerbHelp(*verb));
            return 0;
        }
        // The verb's help is tried first, so when both levels ask for help the more specific text
        // is printed.
        if (cli.Help) {
            WriteStdout(cli.MainHelp());
            return 0;
        }
        const Verb* verb = ParsedVerb(cli);
        // The count of values is the one complaint that gets its own wording. Other parse errors
        // keep CLI11's text, put on one line.
        if (const auto* mismatch = dynamic_cast<const CLI::ArgumentMismatch*>(&e))
            throw UsageError(OptionValueCount(*mismatch, verb));
        throw UsageError(OneLine(e.what()));
    }
    // The same order as after a failed parse, and before the leftovers are checked, so an unknown
    // option beside --help does not hide the help.
    if (const Verb* verb = verbHelp()) {
        WriteStdout(VerbHelp(*verb));
        return 0;
    }
    if (cli.Help) {
        WriteStdout(cli.MainHelp());
        return 0;
    }
    const Verb* verb = ParsedVerb(cli);
    // Leftovers are kept per level, so the main level and then the verb are checked. Once a verb
    // is known, its option names serve for the hints at both levels.
    RejectExtras(cli.App.remaining(), verb != nullptr
                                          ? verb->OptionNames()
                                          : std::vector<std::string>{"--help", "--version", "--utf8"});
    if (verb != nullptr) {
        RejectExtras(verb->App->remaining(), verb->OptionNames());
        // A verb that takes an operand takes it after "--" as well, once.
        if (!verb->Operand.empty() && !operands.empty()) {
            CLI::Option* operand = verb->App->get_option(verb->Operand);
            // If FILE already stood before the "--", the operand stays in the list and is refused
            // below as unexpected.
            if (operand->count() == 0) {
                // Adding a result after the parse does not reach the bound string by itself;
                // run_callback performs the conversion and the store. The used operand is then
                // erased, so that only surplus ones remain to be refused.
                operand->add_result(operands.front());
                operand->run_callback();
                operands.erase(operands.begin());
            }
        }
    }
    if (!operands.empty())
        throw UsageError("unexpected argument " + Shown(operands.front()));
    // Comes after all checks, so a command line with an unknown option fails even when it asks for
    // the version.
    if (cli.Version) {
        WriteStdout(std::string("lcdscreen ") + kVersion + "\n");
        return 0;
    }
    return std::nullopt;
}

// CLI11 holds references to the structs declared here, so they must stay in place until the chosen
// verb has run. cli outlives them, but afterwards Run only asks it which verb was parsed.
int Dispatch(int argc, char** argv, tk::VirtualTimerService& clock, CommandLine& cli) {
    RenderVerb render;
    Declare(cli, render);
    DescribeVerb describe;
    Declare(cli, describe);
    PlayVerb play;
    Declare(cli, play);
    ShowVerb show;
    Declare(cli, show);
    LintVerb lint;
    Declare(cli, lint);
    PropertiesVerb properties;
    Declare(cli, properties);
    // Needs all the verbs declared, since it looks names up and prints their help.
    if (const auto status = RunHelpVerb(cli, argc, argv))
        return *status;
    if (const auto status = Parse(cli, argc, argv))
        return *status;
    // Merges a --utf8 before the verb into the one after it, so either place has the same effect.
    // All four are updated because only the parsed verb reads its copy.
    for (SetupOptions* setup : {&render.Setup, &describe.Setup, &play.Setup, &show.Setup})
        setup->Utf8 = setup->Utf8 || cli.Utf8;

    // The name must be one of the verbs declared above, since the result of Find is used without a
    // test.
    const auto parsed = [&](const char* name) {
        return cli.Find(name)->App->parsed();
    };
    if (parsed("render"))
        return RunRender(render, *cli.Find("render"));
    if (parsed("describe"))
        return RunDescribe(describe, *cli.Find("describe"));
    if (parsed("play"))
        return RunPlay(play, *cli.Find("play"), clock);
    if (parsed("show"))
        return RunShow(show, *cli.Find("show"), clock);
    if (parsed("lint"))
        return RunLint(lint);
    if (parsed("properties"))
        return RunProperties(properties);
    // Reached when the line holds no verb, for example with no arguments or with --utf8 alone.
    throw UsageError("no verb given (render, describe, play, show, lint, properties or help)");
}

int Run(int argc, char** argv, tk::VirtualTimerService& clock) {
    // Declared outside the try block so that the handler can still ask which verb was parsed and
    // name its help. Errors other than UsageError pass through to main.
    CommandLine cli;
    try {
        return Dispatch(argc, argv, clock, cli);
    } catch (const UsageError& e) {
        // Every usage error names the help that says what is right, whatever the length of the message.
        PrintError(e.what(), SeeHelp(ParsedVerb(cli)));
        return 2;
    }
}

} // namespace

} // namespace lcdscreen

int main(int argc, char** argv) {
    lcdscreen::ToolMessageService messages;
    // Installed before any control exists, so that message boxes raised during the SETUP already
    // go to the tool's service. The scope is declared after the service and therefore ends first.
    tk::ScopedMessageService messageScope(messages);
    // One clock for the whole run: installed as the timer service below, and also handed down to
    // play and show, which drive it themselves.
    tk::VirtualTimerService clock;
    tk::ScopedTimerService timerScope(clock);
    try {
        return lcdscreen::Run(argc, argv, clock);
    } catch (const lcdscreen::UsageError& e) {
        lcdscreen::PrintError(e.what());
        return 2;
    } catch (const lcdscreen::OutputError& e) {
        lcdscreen::PrintError(e.what());
        return 1;
    } catch (const std::exception& e) {
        // Any other standard exception also ends with status 1; status 2 is kept for usage errors.
        lcdscreen::PrintError(tk::ExceptionMessage(e));
        return 1;
    }
}
