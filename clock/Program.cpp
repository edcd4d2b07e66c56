// SPDX-License-Identifier: MIT
// The program entry of the Kelvor Binary Clock.

#include "Icon.h"
#include "Main.h"
#include "Platform.h"
#include "SettingsLocation.h"
#include "TerminalClock.h"
#include "Texts.h"
#include "Translations.h"
#include "Unit2.h"
#include "kelvor-lcd/Version.h"
#include "tk/Exception.h"
#include "tkqt/Application.h"
#include "tkqt/Text.h"

#include <QApplication>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

namespace {

bool Set(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// One line on standard error, after the program's name.
void Say(const std::string& line) {
    const std::string text = "kelvor-binary-clock: " + line + "\n";
    std::fwrite(text.data(), 1, text.size(), stderr);
}

// Qt ends the process from the inside when it cannot reach the window system; say so plainly instead.
void StartupMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    const QString line = qFormatLogMessage(type, context, message);
    std::fprintf(stderr, "%s\n", qPrintable(line));
    if (type == QtFatalMsg) {
        Say(kelvor::texts::Tr("Program", "cannot open a window on the display."));
        std::_Exit(1);
    }
}

constexpr const char kUsage[] = QT_TRANSLATE_NOOP(
    "Help",
    "Usage: kelvor-binary-clock [--terminal] [--xdg-settings | --settings FILE]\n"
    "Shows the time of day in binary or hexadecimal on a dot-matrix panel; right-click it for its menu.\n"
    "The choices are kept in options.ini in the directory the clock is started from, unless an option\n"
    "below names another place.\n"
    "\n"
    "  --terminal       show the clock in this terminal instead of a window (keys: n numeric time,\n"
    "                   2 24-hour form, b binary form, h hexadecimal form, a about, x or q or Escape exit)\n"
    "  --xdg-settings   keep the choices in $XDG_CONFIG_HOME/kelvor-binary-clock/options.ini, or in\n"
    "                   ~/.config/kelvor-binary-clock/options.ini (as the desktop entry starts the clock)\n"
    "  --settings FILE  keep the choices in FILE\n"
    "  --help           show this help and exit\n"
    "  --version        show the version and exit\n");

enum class Mode { Window, Terminal, Help, Version, Usage };

struct CommandLine {
    Mode What = Mode::Window;
    std::string Offending;
    bool MissingValue = false;
    kelvor::TSettingsChoice Settings;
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
        if (arg == "--xdg-settings") {
            line.Settings.ConfigHome = true;
            continue;
        }
        if (arg == "--settings" && i + 1 < argc && argv[i + 1][0] != '\0') {
            line.Settings.File = argv[++i];
            continue;
        }
        if (arg.starts_with("--settings=") && arg.size() > std::string_view("--settings=").size()) {
            line.Settings.File = std::string(arg.substr(std::string_view("--settings=").size()));
            continue;
        }
        if (arg == "--settings" || arg == "--settings=") {
            line.What = Mode::Usage;
            line.Offending = "--settings";
            line.MissingValue = true;
            return line;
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
        std::fputs(kelvor::texts::Tr("Help", kUsage), stdout);
        return 0;
    case Mode::Version:
        std::fputs("kelvor-binary-clock " KELVOR_LCD_VERSION_STRING "\n", stdout);
        return 0;
    case Mode::Usage:
        if (command.MissingValue) {
            Say(kelvor::texts::Arg(kelvor::texts::Tr("Program", "%1 needs a file name (try --help)"),
                                   {command.Offending}));
            return 2;
        }
        Say(kelvor::texts::Arg(command.Offending.starts_with("-")
                                   ? kelvor::texts::Tr("Program", "unknown option '%1' (try --help)")
                                   : kelvor::texts::Tr("Program", "unexpected argument '%1' (try --help)"),
                               {command.Offending}));
        return 2;
    case Mode::Terminal:
    case Mode::Window:
        break;
    }
    if (command.What == Mode::Window && !Set("DISPLAY") && !Set("WAYLAND_DISPLAY") &&
        !Set("QT_QPA_PLATFORM")) {
        Say(kelvor::texts::Tr("Program",
                              "no display to show the clock on (DISPLAY and WAYLAND_DISPLAY are not set)."));
        return 1;
    }
    // Only now: a start that ends above makes no folder for its settings.
    const std::optional<std::string> settingsFile = kelvor::ChooseSettingsFile(command.Settings);
    if (!settingsFile) {
        Say(kelvor::texts::Tr("Program", "no home folder to keep the settings in (HOME is not set)."));
        return 1;
    }
    if (command.What == Mode::Terminal)
        return kelvor::RunTerminalClock(*settingsFile);

    kelvor::ChooseWindowPlatform(*settingsFile);

    const QtMessageHandler previous = qInstallMessageHandler(StartupMessage);
    QApplication qtApplication(argc, argv);
    qInstallMessageHandler(previous);
    const kelvor::TTranslators translators;
    // The name assistive technology and the desktop show. Set as the application's name, not its display
    // name: Qt appends a display name to every window title, and the captions are the clock's own.
    QApplication::setApplicationName(QStringLiteral("Kelvor Binary Clock"));
    QApplication::setApplicationVersion(QStringLiteral(KELVOR_LCD_VERSION_STRING ".0"));
    QGuiApplication::setDesktopFileName(QStringLiteral("kelvor-binary-clock"));
    QApplication::setWindowIcon(kelvor::ApplicationIcon());

    try {
        tkqt::TApplication Application;
        Application.Initialize();
        // The caption of the error boxes and the task bar's text, in the user's language.
        Application.SetTitle(
            tkqt::FromQString(QCoreApplication::translate("Program", "Kelvor Binary Clock")));
        kelvor::frm_main =
            &Application.CreateForm<kelvor::Tfrm_main>(kelvor::TMainOptions{.SettingsFile = *settingsFile});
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
