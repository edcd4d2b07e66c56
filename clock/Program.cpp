// SPDX-License-Identifier: MIT
// The window program of the Kelvor Binary Clock, started by the program users run (Launcher.cpp).

#include "CommandLine.h"
#include "Icon.h"
#include "Main.h"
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

} // namespace

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");
    const kelvor::TCommandLine command = kelvor::ParseCommandLine(argc, argv);
    switch (command.What) {
    case kelvor::TMode::Help:
        std::fputs(kelvor::UsageText(), stdout);
        return 0;
    case kelvor::TMode::Version:
        std::fputs("kelvor-binary-clock " KELVOR_VERSION "\n", stdout);
        return 0;
    case kelvor::TMode::Usage:
        std::fprintf(stderr, "kelvor-binary-clock: %s\n", command.Error.c_str());
        return 2;
    case kelvor::TMode::Terminal:
        return kelvor::RunTerminalClock({.Zoom = command.Zoom});
    case kelvor::TMode::Window:
        break;
    }
    if (!Set("DISPLAY") && !Set("WAYLAND_DISPLAY") && !Set("QT_QPA_PLATFORM")) {
        std::fputs(
            "kelvor-binary-clock: no display to show the clock on (DISPLAY and WAYLAND_DISPLAY are not "
            "set).\n",
            stderr);
        return 1;
    }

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
