// SPDX-License-Identifier: MIT
// The title bar the toolkit draws for a caption, a width and a set of buttons, with the clock's icon, in the
// inactive state, written as a PNG: the picture the Wayland end-to-end test expects to find above the clock's
// panel in the compositor's output. Drawn without a window on the screen, on the platform the environment
// names, so that the desktop's palette and fonts are those the clock gets.
//
// Usage: kelvor-title-bar-picture CAPTION WIDTH BUTTONS OUTPUT.png
//   BUTTONS names the buttons by letter: n minimise, x maximise, c close (for example "c"), or "-" for none.

#include "Icon.h"
#include "tkqt/TitleBar.h"

#include <QApplication>
#include <QImage>
#include <QString>
#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s CAPTION WIDTH BUTTONS OUTPUT.png\n", argv[0]);
        return 2;
    }
    const QString caption = QString::fromUtf8(argv[1]);
    const int width = std::stoi(argv[2]);
    const std::string buttons = argv[3];
    const QString output = QString::fromLocal8Bit(argv[4]);
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    QApplication::setWindowIcon(kelvor::ApplicationIcon());

    QWidget window;
    window.setWindowTitle(caption);
    tkqt::TitleBar bar(window);
    bar.SetButtons({.Minimize = buttons.find('n') != std::string::npos,
                    .Maximize = buttons.find('x') != std::string::npos,
                    .Close = buttons.find('c') != std::string::npos});
    window.resize(width, bar.BarHeight());
    bar.setGeometry(0, 0, width, bar.BarHeight());
    if (!bar.grab().toImage().save(output, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", argv[4]);
        return 1;
    }
    return 0;
}
