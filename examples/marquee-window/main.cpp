// SPDX-License-Identifier: MIT
// A window with a scrolling text on the display control, run by its own script on Qt's timers.

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>
#include <lcd/LCDScreenWidget.h>

int main(int argc, char** argv) {
    QApplication app(argc, argv);

    QWidget window;
    window.setWindowTitle(QStringLiteral("Marquee"));
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("Today's news:")));

    // The widget takes the size its control's properties give it; the layout keeps to it.
    auto* panel = new lcd::LCDScreenWidget;
    panel->setNoOfChars(20);
    panel->setPixelSize(lcd::LCDScreenWidget::pix2x2);
    panel->setPixelShape(lcd::LCDScreenWidget::psRound);
    panel->setColor(Qt::black);
    panel->setPixelOn(QColor(0, 255, 0));
    panel->setPixelOff(QColor(0, 48, 0));
    panel->setLines({QStringLiteral("Kelvor LCD in a Qt window \u2022 ")});
    // One script line per timer event: a 150 ms delay, then one cell to the left on every event, for ever.
    panel->setScript(
        {QStringLiteral("[animationdelay(150);]"), QStringLiteral("[horzscroll(-1); gotoline(0);]")});
    panel->start();
    layout->addWidget(panel);

    window.show();
    return QApplication::exec();
}
