// SPDX-License-Identifier: MIT
// The program entry of the Kelvor Binary Clock.

#include "Icon.h"
#include "Main.h"
#include "Platform.h"
#include "TerminalClock.h"
#include "Unit2.h"
#include "tk/Exception.h"
#include "tkqt/Application.h"

#include <QApplication>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>

namespace {

bool Set(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// Qt ends the process from the inside when it cannot reach the window system; say so plainly instead.
void StartupMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    const QString line = qFormatLogMessage(type, context, message);
    std::fprintf(stderr, "%s\n", qPrintable(line));
    if (type == QtFatalMsg) {
        std::fputs("kelvor-binary-clock: cannot open a window on the display.\n", stderr);
        std::_Exit(1);
    }
}

constexpr const char kUsage[] =
    "Usage: kelvor-binary-clock [--terminal]\n"
    "Shows the time of day in binary or hexadecimal on a dot-matrix panel; right-click it for its menu.\n"
    "The choices are kept in options.ini in the directory the clock is started from.\n"
    "\n"
    "  --terminal  show the clock in this terminal instead of a window (keys: n numeric time, 2 24-hour\n"
    "              form, b binary form, h hexadecimal form, a about, x or q or Escape exit)\n"
    "  --help      show this help and exit\n"
    "  --version   show the version and exit\n";

enum class Mode { Window, Terminal, Help, Version, Usage };

struct CommandLine {
    Mode What = Mode::Window;
    std::string Offending;
};

CommandLine ParseCommandLine(int argc, char** argv) {
    CommandLine line;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            line.What = Mode::Help;
            return line;
        }
        if (arg == "--version") {
            line.What = Mode::Version;
            return line;
        }
        if (arg == "--terminal") {
            line.What = Mode::Terminal;
            continue;
        }
        line.What = Mode::Usage;
        line.Offending = std::string(arg);
        return line;
    }
    return line;
}

} // namespace

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");
    const CommandLine command = ParseCommandLine(argc, argv);
    switch (command.What) {
    case Mode::Help:
        std::fputs(kUsage, stdout);
        return 0;
    case Mode::Version:
        std::fputs("kelvor-binary-clock " KELVOR_VERSION "\n", stdout);
        return 0;
    case Mode::Usage:
        std::fprintf(stderr, "kelvor-binary-clock: %s '%s' (try --help)\n",
                     command.Offending.starts_with("-") ? "unknown option" : "unexpected argument",
                     command.Offending.c_str());
        return 2;
    case Mode::Terminal:
        return kelvor::RunTerminalClock();
    case Mode::Window:
        break;
    }
    if (!Set("DISPLAY") && !Set("WAYLAND_DISPLAY") && !Set("QT_QPA_PLATFORM")) {
        std::fputs(
            "kelvor-binary-clock: no display to show the clock on (DISPLAY and WAYLAND_DISPLAY are not "
            "set).\n",
            stderr);
        return 1;
    }

    kelvor::ChooseWindowPlatform(kelvor::SettingsPath(kelvor::StartupDir));

    const QtMessageHandler previous = qInstallMessageHandler(StartupMessage);
    QApplication qtApplication(argc, argv);
    qInstallMessageHandler(previous);
    // The name assistive technology and the desktop show. Set as the application's name, not its display
    // name: Qt appends a display name to every window title, and the captions are the clock's own.
    QApplication::setApplicationName(QStringLiteral("Kelvor Binary Clock"));
    QApplication::setApplicationVersion(QStringLiteral("1.0.0.0"));
    QGuiApplication::setDesktopFileName(QStringLiteral("kelvor-binary-clock"));
    QApplication::setWindowIcon(kelvor::ApplicationIcon());

    try {
        tkqt::TApplication Application;
        Application.Initialize();
        Application.SetTitle("Kelvor Binary Clock");
        kelvor::frm_main = &Application.CreateForm<kelvor::Tfrm_main>();
        kelvor::Form2 = &Application.CreateForm<kelvor::TForm2>();
        Application.Run();
        kelvor::frm_main = nullptr;
        kelvor::Form2 = nullptr;
    } catch (const std::exception& e) {
        kelvor::frm_main = nullptr;
        kelvor::Form2 = nullptr;
        const std::string message = "kelvor-binary-clock: " + tk::ExceptionMessage(e) + "\n";
        std::fwrite(message.data(), 1, message.size(), stderr);
        return 1;
    }
    return 0;
}
