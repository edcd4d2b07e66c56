// SPDX-License-Identifier: MIT
// The window program of the Kelvor Binary Clock, started by the program users run (Launcher.cpp).

#include "CommandLine.h"
#include "Icon.h"
#include "Main.h"
#include "Platform.h"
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

} // namespace

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");
    const kelvor::TCommandLine command = kelvor::ParseCommandLine(argc, argv);
    if (const std::optional<int> status = kelvor::AnswerWithoutClock(command))
        return *status;
    if (command.What == kelvor::TMode::Window && !Set("DISPLAY") && !Set("WAYLAND_DISPLAY") &&
        !Set("QT_QPA_PLATFORM")) {
        Say(kelvor::texts::Tr("Program",
                              "no display to show the clock on (DISPLAY and WAYLAND_DISPLAY are not set)."));
        return 1;
    }
    // Only now: a start that ends above makes no folder for its settings.
    const std::optional<std::string> settingsFile = kelvor::SettingsFileOrSay(command);
    if (!settingsFile)
        return 1;
    if (command.What == kelvor::TMode::Terminal)
        return kelvor::RunTerminalClock(*settingsFile, {.Zoom = command.Zoom});

    kelvor::ChooseWindowPlatform(*settingsFile);
    const bool socketPictures = kelvor::SendPicturesThroughTheSocket();

    const QtMessageHandler previous = qInstallMessageHandler(StartupMessage);
    QApplication qtApplication(argc, argv);
    qInstallMessageHandler(previous);
    // Read by now: the choice goes no further than the clock's own connection.
    if (socketPictures)
        unsetenv("QT_XCB_NO_MITSHM");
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
