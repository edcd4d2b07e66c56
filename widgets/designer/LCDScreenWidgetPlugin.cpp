// SPDX-License-Identifier: MIT
#include "LCDScreenWidgetPlugin.h"

#include "lcd/LCDScreenWidget.h"

#include <QIcon>

LCDScreenWidgetPlugin::LCDScreenWidgetPlugin(QObject* parent) : QObject(parent) {}

QString LCDScreenWidgetPlugin::name() const {
    return QStringLiteral("lcd::LCDScreenWidget");
}

QString LCDScreenWidgetPlugin::group() const {
    return QStringLiteral("Kelvor");
}

QString LCDScreenWidgetPlugin::toolTip() const {
    return QStringLiteral("Dot-matrix LCD panel");
}

QString LCDScreenWidgetPlugin::whatsThis() const {
    return QStringLiteral("A dot-matrix LCD panel: lines of character cells in built-in 5x7, 7x9 and 9x12 "
                          "character sets, inverse and blinking text, and a scripted animation. It takes the "
                          "size its properties give it.");
}

QString LCDScreenWidgetPlugin::includeFile() const {
    return QStringLiteral("lcd/LCDScreenWidget.h");
}

QIcon LCDScreenWidgetPlugin::icon() const {
    return {};
}

bool LCDScreenWidgetPlugin::isContainer() const {
    return false;
}

QWidget* LCDScreenWidgetPlugin::createWidget(QWidget* parent) {
    return new lcd::LCDScreenWidget(parent);
}

bool LCDScreenWidgetPlugin::isInitialized() const {
    return initialized_;
}

void LCDScreenWidgetPlugin::initialize(QDesignerFormEditorInterface*) {
    initialized_ = true;
}

QString LCDScreenWidgetPlugin::domXml() const {
    return QStringLiteral(R"(<ui language="c++">
 <widget class="lcd::LCDScreenWidget" name="lcdScreen">
  <property name="Lines">
   <stringlist>
    <string>LCD</string>
   </stringlist>
  </property>
 </widget>
</ui>
)");
}
