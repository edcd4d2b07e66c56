// lcdscreen: drives one display control without a window. See `lcdscreen --help`.

#include "Errors.h"
#include "Picture.h"
#include "Play.h"
#include "Setup.h"
#include "Text.h"
#include "lcd/LCDScreen.h"
#include "tk/Exception.h"
#include "tk/FormDescription.h"
#include "tk/Messages.h"
#include "tk/Timer.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <iostream>
#include <map>
#include <string_view>

namespace lcdscreen {

namespace {

constexpr const char* kHelp = R"(Usage: lcdscreen VERB [OPTION...]

Drives one dot-matrix display control (TLCDScreen) without a window: sets it up, runs it and writes what it
shows.

Verbs:
  render    apply the SETUP options, paint once, write the picture to --output
  describe  apply the SETUP options, paint once, print the control as a form description
  play      apply the SETUP options, run an animation script on a virtual timer

SETUP options, for every verb, applied in the order given:
  --form FILE          apply a form description (its properties in the file's order)
  --set NAME=VALUE     set one published property (any case), e.g. --set NoOfChars=16
  --line TEXT          add one line to Lines; \xHH is the byte HH, \\ a backslash
  --lines-file FILE    add every line of FILE to Lines, each decoded as for --line

render:
  --output FILE        the picture: FILE.png (8-bit RGB PNG) or FILE.ppm (binary PPM)

play:
  --script FILE        the animation script, one script line per text line (required)
  --current-line N     start the script at line N (-32768 to 32767)
  --events N           deliver at most N timer events (default 100)
  --trace              print one JSON object per event to standard output
  --frames DIR         write DIR/frame-0000.png before the first event and one more after each
  --output FILE        write the picture after the last event (.png or .ppm)

Other options:
  -h, --help           show this help and exit
  --version            show the version and exit

Message boxes of the control go to standard error, one line each.
Exit status: 0 success, 1 an output file could not be written, 2 a usage error.
)";

constexpr const char* kVersion = LCDSCREEN_VERSION;

// The SETUP options of one verb, and the way back from CLI11's parse order to the command line's order.
struct SetupOptions {
    std::vector<std::string> Forms, Sets, Lines, LinesFiles;
    std::map<const CLI::Option*, std::pair<SetupStep::Kind, std::vector<std::string>*>> ByOption;

    void AddTo(CLI::App& verb) {
        Add(verb, "--form", SetupStep::Kind::Form, Forms);
        Add(verb, "--set", SetupStep::Kind::Set, Sets);
        Add(verb, "--line", SetupStep::Kind::Line, Lines);
        Add(verb, "--lines-file", SetupStep::Kind::LinesFile, LinesFiles);
    }

    std::vector<SetupStep> Steps(const CLI::App& verb) const {
        std::vector<SetupStep> steps;
        std::map<const CLI::Option*, std::size_t> used;
        for (const CLI::Option* option : verb.parse_order()) {
            const auto it = ByOption.find(option);
            if (it == ByOption.end())
                continue;
            const std::size_t index = used[option]++;
            steps.push_back({it->second.first, it->second.second->at(index)});
        }
        return steps;
    }

private:
    void Add(CLI::App& verb, const std::string& name, SetupStep::Kind kind,
             std::vector<std::string>& values) {
        CLI::Option* option = verb.add_option(name, values)->allow_extra_args(false)->take_all();
        ByOption[option] = {kind, &values};
    }
};

std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r')
            c = ' ';
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

PictureFormat OutputFormat(const std::string& path) {
    const auto format = PictureFormatOf(path);
    if (!format)
        throw UsageError("the output file " + Shown(path) + " must end in .png or .ppm");
    return *format;
}

template <class T> T ParseNumberOption(const std::string& option, const std::string& text, T min, T max) {
    long long value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || value < static_cast<long long>(min) ||
        value > static_cast<long long>(max))
        throw UsageError("invalid value " + Shown(text) + " for " + option + ": expected an integer from " +
                         std::to_string(min) + " to " + std::to_string(max));
    return static_cast<T>(value);
}

void Require(const CLI::Option& option, const char* verb) {
    if (!option)
        throw UsageError(option.get_name() + " is required for " + verb + " (see lcdscreen --help)");
}

void WriteStdout(const std::string& text) {
    std::cout << text << std::flush;
    if (!std::cout)
        throw OutputError("cannot write to standard output");
}

int Run(int argc, char** argv, tk::VirtualTimerService& clock) {
    static constexpr const char* kVerbs[] = {"render", "describe", "play"};
    if (argc > 1 && argv[1][0] != '-' &&
        std::none_of(std::begin(kVerbs), std::end(kVerbs),
                     [&](const char* v) { return std::string_view(argv[1]) == v; }))
        throw UsageError("unknown verb " + Shown(argv[1]) +
                         " (render, describe or play; see lcdscreen --help)");

    CLI::App app{"lcdscreen"};
    app.set_help_flag();
    bool help = false;
    bool version = false;
    app.add_flag("-h,--help", help);
    app.add_flag("--version", version);
    app.require_subcommand(0, 1);
    app.allow_extras();

    CLI::App* render = app.add_subcommand("render");
    CLI::App* describe = app.add_subcommand("describe");
    CLI::App* play = app.add_subcommand("play");
    SetupOptions renderSetup, describeSetup, playSetup;
    for (auto [verb, setup] :
         {std::pair{render, &renderSetup}, {describe, &describeSetup}, {play, &playSetup}}) {
        verb->set_help_flag();
        verb->allow_extras();
        verb->add_flag("-h,--help", help);
        setup->AddTo(*verb);
    }
    std::string renderOutput;
    CLI::Option* renderOutputOption = render->add_option("--output", renderOutput);

    std::string script, currentLine, events, framesDir, playOutput;
    bool trace = false;
    CLI::Option* scriptOption = play->add_option("--script", script);
    CLI::Option* currentLineOption = play->add_option("--current-line", currentLine);
    CLI::Option* eventsOption = play->add_option("--events", events);
    play->add_flag("--trace", trace);
    CLI::Option* framesOption = play->add_option("--frames", framesDir);
    CLI::Option* playOutputOption = play->add_option("--output", playOutput);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Help wins over any other complaint, as users expect of "--help".
        if (help) {
            WriteStdout(kHelp);
            return 0;
        }
        throw UsageError(OneLine(e.what()) + " (see lcdscreen --help)");
    }
    if (help) {
        WriteStdout(kHelp);
        return 0;
    }
    for (const CLI::App* part : std::initializer_list<const CLI::App*>{&app, render, describe, play}) {
        const std::vector<std::string> extra = part->remaining();
        if (!extra.empty())
            throw UsageError((extra.front().starts_with("-") ? "unknown option " : "unexpected argument ") +
                             Shown(extra.front()) + " (see lcdscreen --help)");
    }
    if (version) {
        WriteStdout(std::string("lcdscreen ") + kVersion + "\n");
        return 0;
    }

    tk::TComponent form;
    if (render->parsed()) {
        Require(*renderOutputOption, "render");
        const PictureFormat format = OutputFormat(renderOutput);
        const auto steps = renderSetup.Steps(*render);
        auto& screen = form.Make<lcd::TLCDScreen>();
        ApplySetup(screen, steps);
        screen.Paint();
        WritePicture(renderOutput, format, PictureOf(screen));
        return 0;
    }
    if (describe->parsed()) {
        const auto steps = describeSetup.Steps(*describe);
        auto& screen = form.Make<lcd::TLCDScreen>();
        ApplySetup(screen, steps);
        screen.Paint();
        const std::string name = screen.Name().empty() ? "LCDScreen1" : screen.Name();
        WriteStdout(tk::WriteFormDescription(lcd::TLCDScreen::PropertyTable(), screen, name));
        return 0;
    }
    if (play->parsed()) {
        Require(*scriptOption, "play");
        PlayOptions options;
        if (*currentLineOption)
            options.CurrentLine =
                ParseNumberOption<std::int16_t>("--current-line", currentLine, INT16_MIN, INT16_MAX);
        if (*eventsOption)
            options.Events = ParseNumberOption<std::uint64_t>("--events", events, 0, UINT64_MAX >> 1);
        options.Trace = trace;
        if (*framesOption)
            options.FramesDir = framesDir;
        if (*playOutputOption) {
            options.OutputFormat = OutputFormat(playOutput);
            options.Output = playOutput;
        }
        options.Script = SplitTextLines(ReadInputFile(script));
        const auto steps = playSetup.Steps(*play);
        auto& screen = form.Make<lcd::TLCDScreen>();
        ApplySetup(screen, steps);
        Play(form, screen, clock, options, std::cout);
        if (!std::cout)
            throw OutputError("cannot write to standard output");
        return 0;
    }
    throw UsageError("no verb given (render, describe or play; see lcdscreen --help)");
}

} // namespace

} // namespace lcdscreen

int main(int argc, char** argv) {
    tk::StderrMessageService messages;
    tk::ScopedMessageService messageScope(messages);
    tk::VirtualTimerService clock;
    tk::ScopedTimerService timerScope(clock);
    try {
        return lcdscreen::Run(argc, argv, clock);
    } catch (const lcdscreen::UsageError& e) {
        std::cerr << "lcdscreen: " << e.what() << '\n';
        return 2;
    } catch (const lcdscreen::OutputError& e) {
        std::cerr << "lcdscreen: " << e.what() << '\n';
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "lcdscreen: " << lcdscreen::OneLine(tk::ExceptionMessage(e)) << '\n';
        return 1;
    }
}
