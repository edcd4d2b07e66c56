// SPDX-License-Identifier: MIT
#include "LCDScreenWidgetPlugin.h"

#include "lcd/LCDScreenWidget.h"

#include <QColor>
#include <QIcon>
#include <QPixmap>

// Describes the LCD panel to Qt Designer: its entry in the widget box, the header that generated
// code includes, the XML of a newly dropped panel and the making of an instance. The answers are
// constants, apart from the icon, which is drawn on request, and the flag that initialize sets and
// isInitialized reports.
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

// The widget box shows a small panel of the widget's own drawing: two lit digits of the binary clock.
QIcon LCDScreenWidgetPlugin::icon() const {
    // Lives only for this call and is never shown; its image becomes a pixmap before the panel is
    // destroyed.
    lcd::LCDScreenWidget panel;
    panel.setNoOfChars(2);
    panel.setBorderStyle(lcd::LCDScreenWidget::bsNone);
    panel.setBorderSpace(1);
    panel.setCharSpacing(1);
    panel.setColor(Qt::black);
    panel.setPixelOn(QColor(0, 255, 0));
    panel.setPixelOff(QColor(0, 64, 0));
    panel.setLines({QStringLiteral("10")});
    return QIcon(QPixmap::fromImage(panel.image()));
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

// The form editor is not used, and a repeated call changes nothing.
void LCDScreenWidgetPlugin::initialize(QDesignerFormEditorInterface*) {
    initialized_ = true;
}

// The class attribute has to equal what name() returns, because Designer matches the two. The
// lines property gives a new panel some text to show.
QString LCDScreenWidgetPlugin::domXml() const {
    return QStringLiteral(R"(<ui language="c++" displayname="LCDScreenWidget">
 <widget class="lcd::LCDScreenWidget" name="lcdScreen">
  <property name="lines">
   <stringlist>
    <string>LCD</string>
   </stringlist>
  </property>
 </widget>
</ui>
)");
}
