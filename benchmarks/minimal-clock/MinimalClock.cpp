// SPDX-License-Identifier: MIT
// The least a Qt clock does: one window with a label whose text a one-second timer sets. benchmarks/idle
// measures it beside the real clock, as the yardstick for what idling costs.
#include <QApplication>
#include <QLabel>
#include <QTime>
#include <QTimer>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLabel label;
    label.setWindowTitle("Minimal Qt Clock");
    label.setAlignment(Qt::AlignCenter);
    label.resize(303, 53);
    const auto show = [&label] {
        label.setText(QTime::currentTime().toString("HH:mm:ss"));
    };
    show();
    QTimer timer;
    timer.setInterval(1000);
    QObject::connect(&timer, &QTimer::timeout, &label, show);
    timer.start();
    label.show();
    return app.exec();
}
