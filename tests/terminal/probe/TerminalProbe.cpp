// SPDX-License-Identifier: MIT
// A program that holds the terminal the way the clock and the tool do, for tests that run it in a real
// terminal. It draws the clock's face.
//
//   terminal_probe LOG [notify|exit|reraise] [raw]   a session: logs what it reports, ends on q or Escape
//   terminal_probe LOG show SCRIPT [EVENTS]          lcdscreen's show with that script

#include "Show.h"
#include "lcd/LCDScreen.h"
#include "term/Face.h"
#include "term/Session.h"
#include "tk/Messages.h"
#include "tk/Timer.h"

#include <chrono>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

// Holds a terminal in one of two ways, as a session or as a running show, and draws the same face
// in both. Because the screen itself is under test, it reports through a log file, where each line
// is flushed at once so that a waiting test can see it. The first line, "ready" and the process
// id, tells the test when to go on and where to send signals. The exit status then tells how the
// run ended.
void MakeClockFace(lcd::TLCDScreen& screen) {
    screen.SetColor(tk::clBlack);
    screen.SetPixelOn(tk::clLime);
    screen.SetPixelOff(tk::clGreen);
    screen.SetPixelWidth(2);
    screen.SetPixelHeight(2);
    screen.SetNoOfChars(19);
    screen.Lines().Add("01101:000101:001001");
}

int Show(std::ofstream& log, const char* scriptFile, const char* events) {
    std::ifstream in(scriptFile);
    std::vector<std::string> script;
    for (std::string line; std::getline(in, line);)
        script.push_back(line);
    tk::StderrMessageService messages;
    tk::ScopedMessageService messageScope(messages);
    tk::VirtualTimerService clock;
    tk::ScopedTimerService timerScope(clock);
    tk::TComponent form;
    auto& screen = form.Make<lcd::TLCDScreen>();
    MakeClockFace(screen);
    lcdscreen::ShowOptions options;
    options.Script = script;
    if (events)
        options.Events = std::stoull(events);
    // Logged before the show starts, since RunShow returns only when the show is over. A test that
    // needs the face on the screen must wait for it separately.
    log << "ready " << ::getpid() << std::endl;
    return lcdscreen::RunShow(form, screen, clock, options);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2)
        return 2;
    std::ofstream log(argv[1]);
    if (argc >= 4 && std::string_view(argv[2]) == "show")
        return Show(log, argv[3], argc >= 5 ? argv[4] : nullptr);

    // "notify" matches no branch below and so leaves OnSignal at its default.
    term::TSessionOptions options;
    for (int i = 2; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "exit")
            options.OnSignal = term::TSignalAction::Exit;
        else if (arg == "reraise")
            options.OnSignal = term::TSignalAction::Reraise;
        else if (arg == "raw")
            options.RawInput = true;
    }

    tk::VirtualTimerService timers;
    tk::ScopedTimerService timerScope{timers};
    lcd::TLCDScreen screen;
    MakeClockFace(screen);
    screen.Paint();

    // Declared after the screen and the timers, so it is destroyed first when main returns.
    term::TerminalSession session(options);
    auto draw = [&] {
        // Starts at the top left corner so that each frame overwrites the last. Lines end in CR LF
        // because raw input may come with output that no longer turns LF into both.
        std::string frame = "\x1b[H";
        for (const std::string& line : term::DrawScreen(screen, term::ColorModeFromEnvironment()).Lines)
            frame += line + "\r\n";
        const term::TTerminalSize size = session.Size();
        // Clears the rest of the line, or going from "size 100x30" to "size 80x30" would leave a
        // stray 0.
        frame += "size " + std::to_string(size.Columns) + "x" + std::to_string(size.Lines) + "\x1b[K";
        session.Write(frame);
    };
    draw();
    // Follows the first draw, so a test that reads it finds the session open and the face written.
    log << "ready " << ::getpid() << std::endl;
    for (;;) {
        const term::TEvent event = session.Wait(std::chrono::milliseconds(200));
        switch (event.What) {
        case term::TEvent::Kind::Timeout:
            break;
        case term::TEvent::Kind::Resize:
            log << "resize" << std::endl;
            draw();
            break;
        case term::TEvent::Kind::Key:
            // The cast through unsigned char keeps bytes from 0x80 up from being logged as
            // negative numbers; q is logged as 113.
            log << "key " << static_cast<int>(static_cast<unsigned char>(event.Key)) << std::endl;
            if (event.Key == 'q' || event.Key == term::kEscape)
                return 0;
            break;
        case term::TEvent::Kind::Signal:
            log << "signal " << event.Signal << std::endl;
            // Follows the shell's convention for a death by signal: SIGTERM, 15, gives 143.
            return 128 + event.Signal;
        case term::TEvent::Kind::EndOfInput:
            log << "end of input" << std::endl;
            break;
        }
    }
}
