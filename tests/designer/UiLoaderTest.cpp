// SPDX-License-Identifier: MIT
// The Designer plugin as Designer and QUiLoader use it: found on Qt's plugin path, in the "Kelvor" group,
// and a saved form loads into the same picture that lcdscreen draws for the same settings.

#include "Forms.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMetaProperty>
#include <QPluginLoader>
#include <QUiLoader>
#include <QWidget>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>
#include <gtest/gtest.h>
#include <memory>

namespace kelvor::test {
namespace {

// Qt's plugin root holding designer/: the build's, or an installed one given by KELVOR_PLUGIN_ROOT.
QString PluginRoot() {
    // A variable that is set but empty counts as not given and selects the build's plugins.
    const QString given = qEnvironmentVariable("KELVOR_PLUGIN_ROOT");
    return given.isEmpty() ? QStringLiteral(KELVOR_BINARY_DIR "/plugins") : given;
}

class DesignerPlugin : public ::testing::Test {
protected:
    // QUiLoader looks for designer plugins on the library paths when it is constructed, so the
    // path has to be there before a test creates its loader. TearDown removes it again so that
    // later tests in the process start without it.
    void SetUp() override { QCoreApplication::addLibraryPath(PluginRoot()); }
    void TearDown() override { QCoreApplication::removeLibraryPath(PluginRoot()); }
};

TEST_F(DesignerPlugin, OffersTheWidgetInTheKelvorGroupWithEditableProperties) {
    // The library is loaded by its full path, without Qt's search, so a failure here points to the
    // plugin itself and not to the place it is looked for.
    QPluginLoader plugin(PluginRoot() + "/designer/libkelvor-lcd-designer.so");
    // instance gives null when loading fails, and qobject_cast passes null on, so the one
    // assertion below covers both a library that does not load and one with another interface.
    auto* widgets = qobject_cast<QDesignerCustomWidgetInterface*>(plugin.instance());
    ASSERT_NE(widgets, nullptr) << plugin.errorString().toStdString();
    EXPECT_EQ(widgets->name(), "lcd::LCDScreenWidget");
    EXPECT_EQ(widgets->group(), "Kelvor");
    EXPECT_EQ(widgets->includeFile(), "lcd/LCDScreenWidget.h");
    EXPECT_FALSE(widgets->isContainer());
    EXPECT_TRUE(widgets->domXml().contains("class=\"lcd::LCDScreenWidget\""));
    EXPECT_TRUE(widgets->domXml().contains("displayname=\"LCDScreenWidget\""))
        << "its name in the widget box";
    EXPECT_FALSE(widgets->icon().isNull());

    // Created without a parent, the widget belongs to the caller, hence the unique_ptr.
    const std::unique_ptr<QWidget> widget(widgets->createWidget(nullptr));
    ASSERT_NE(widget, nullptr);
    const QMetaObject& meta = *widget->metaObject();
    for (const char* name : {"noOfChars", "lines", "dotMatrix", "dotMatrixBorders", "pixelOn", "script"}) {
        // An unknown name has index -1, for which property returns an invalid object, so a renamed
        // property stops at the assertion below and is named there.
        const QMetaProperty property = meta.property(meta.indexOfProperty(name));
        ASSERT_TRUE(property.isValid()) << name;
        EXPECT_TRUE(property.isWritable() && property.isDesignable() && property.isStored()) << name;
    }
    EXPECT_TRUE(meta.property(meta.indexOfProperty("dotMatrix")).isEnumType());
    // A flag type lets Designer combine several values, where an enumeration takes one.
    EXPECT_TRUE(meta.property(meta.indexOfProperty("dotMatrixBorders")).isFlagType());
}

TEST_F(DesignerPlugin, EachFormLoadsThroughQUiLoaderIntoLcdscreensPicture) {
    QUiLoader loader;
    // Checked first so that a plugin that was not found shows up here, and not later as a form
    // without its panel.
    ASSERT_TRUE(loader.availableWidgets().contains("lcd::LCDScreenWidget"));
    for (const Form& form : Forms()) {
        QFile file(QStringLiteral(KELVOR_SOURCE_DIR "/tests/designer/") + form.file);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << form.file.toStdString();
        const std::unique_ptr<QWidget> window(loader.load(&file));
        ASSERT_NE(window, nullptr) << loader.errorString().toStdString();
        // The panel is found by its object name and handled as a plain QWidget; the class name
        // check below shows that the plugin made it. The window owns it, so it must not be deleted
        // here.
        auto* panel = window->findChild<QWidget*>("lcdScreen");
        ASSERT_NE(panel, nullptr);
        ASSERT_STREQ(panel->metaObject()->className(), "lcd::LCDScreenWidget");

        QString error;
        // The reference is drawn by running the lcdscreen tool with the arguments that belong to
        // this form, so form file and arguments have to describe the same settings.
        const QImage expected = ToolPicture(QStringLiteral(KELVOR_LCDSCREEN), form.arguments, error);
        ASSERT_FALSE(expected.isNull()) << error.toStdString();
        EXPECT_EQ(panel->size(), expected.size()) << "the widget takes the control's size";
        // grab renders the widget without showing the window.
        EXPECT_TRUE(SameImage(panel->grab().toImage(), expected)) << form.file.toStdString();
    }
}

// A value the widget refuses inside a form is refused while the form loads: no box that would wait for a
// click, and the rest of the form still applies.
TEST_F(DesignerPlugin, AFormWithRefusedValuesLoadsWithoutABox) {
    // The valid noOfChars stands after the three refused values, so it takes effect only if
    // loading goes on past them.
    QByteArray form = R"(<ui version="4.0"><class>F</class><widget class="QWidget" name="F">
      <widget class="lcd::LCDScreenWidget" name="lcdScreen">
        <property name="pixelWidth"><number>0</number></property>
        <property name="pixelSize"><enum>bogus</enum></property>
        <property name="pixelSpacing"><enum>bogus</enum></property>
        <property name="noOfChars"><number>3</number></property>
      </widget></widget></ui>)";
    // The buffer works on the byte array itself and does not copy it, so form has to stay alive
    // while the loader reads.
    QBuffer buffer(&form);
    QUiLoader loader;
    const std::unique_ptr<QWidget> window(loader.load(&buffer));
    ASSERT_NE(window, nullptr);
    auto* panel = window->findChild<QWidget*>("lcdScreen");
    ASSERT_NE(panel, nullptr);
    // The refused 0 leaves a width of 2 in place.
    EXPECT_EQ(panel->property("pixelWidth").toInt(), 2);
    EXPECT_EQ(panel->property("pixelSize").toInt(), 0) << "pixCustom";
    EXPECT_EQ(panel->property("pixelSpacing").toInt(), 1) << "no enumeration value is a number";
    EXPECT_EQ(panel->property("noOfChars").toInt(), 3);
    EXPECT_EQ(panel->height(), 28);
    // Ten characters would be 157 wide, so a smaller width shows that the count of 3 reached the
    // layout and not just the property.
    EXPECT_LT(panel->width(), 157) << "3 characters, not 10";
}

} // namespace
} // namespace kelvor::test
