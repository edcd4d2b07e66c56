// SPDX-License-Identifier: MIT
// Loads Main.qml, whose LCDScreen item comes from the installed QML module Kelvor.LCD.

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QUrl>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    engine.load(QUrl(QStringLiteral("qrc:/KelvorQmlPanel/Main.qml")));
    // Without the module (or with a mistake in the file) there is no window: the engine said why.
    if (engine.rootObjects().isEmpty())
        return 1;
    return QGuiApplication::exec();
}
