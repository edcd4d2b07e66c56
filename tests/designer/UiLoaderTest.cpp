// SPDX-License-Identifier: MIT
// The Designer plugin as Designer and QUiLoader use it: found on Qt's plugin path, in the "Kelvor" group,
// and a saved form loads into the same picture that lcdscreen draws for the same settings.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMetaProperty>
#include <QPluginLoader>
#include <QProcess>
#include <QTemporaryDir>
#include <QUiLoader>
#include <QWidget>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>
#include <gtest/gtest.h>
#include <memory>

namespace kelvor::test {
namespace {

// Qt's plugin root holding designer/: the build's, or an installed one given by KELVOR_PLUGIN_ROOT.
QString PluginRoot() {
    const QString given = qEnvironmentVariable("KELVOR_PLUGIN_ROOT");
    return given.isEmpty() ? QStringLiteral(KELVOR_BINARY_DIR "/plugins") : given;
}

class DesignerPlugin : public ::testing::Test {
protected:
    void SetUp() override { QCoreApplication::addLibraryPath(PluginRoot()); }
    void TearDown() override { QCoreApplication::removeLibraryPath(PluginRoot()); }
};

TEST_F(DesignerPlugin, OffersTheWidgetInTheKelvorGroupWithEditableProperties) {
    QPluginLoader plugin(PluginRoot() + "/designer/libkelvor-lcd-designer.so");
    auto* widgets = qobject_cast<QDesignerCustomWidgetInterface*>(plugin.instance());
    ASSERT_NE(widgets, nullptr) << plugin.errorString().toStdString();
    EXPECT_EQ(widgets->name(), "lcd::LCDScreenWidget");
    EXPECT_EQ(widgets->group(), "Kelvor");
    EXPECT_EQ(widgets->includeFile(), "lcd/LCDScreenWidget.h");
    EXPECT_FALSE(widgets->isContainer());
    EXPECT_TRUE(widgets->domXml().contains("class=\"lcd::LCDScreenWidget\""));

    const std::unique_ptr<QWidget> widget(widgets->createWidget(nullptr));
    ASSERT_NE(widget, nullptr);
    const QMetaObject& meta = *widget->metaObject();
    for (const char* name : {"NoOfChars", "Lines", "DotMatrix", "DotMatrixBorders", "PixelOn", "Script"}) {
        const QMetaProperty property = meta.property(meta.indexOfProperty(name));
        ASSERT_TRUE(property.isValid()) << name;
        EXPECT_TRUE(property.isWritable() && property.isDesignable() && property.isStored()) << name;
    }
    EXPECT_TRUE(meta.property(meta.indexOfProperty("DotMatrix")).isEnumType());
    EXPECT_TRUE(meta.property(meta.indexOfProperty("DotMatrixBorders")).isFlagType());
}

TEST_F(DesignerPlugin, ASavedFormLoadsThroughQUiLoaderIntoLcdscreensPicture) {
    QUiLoader loader;
    ASSERT_TRUE(loader.availableWidgets().contains("lcd::LCDScreenWidget"));
    QFile form(QStringLiteral(KELVOR_SOURCE_DIR "/tests/designer/panel.ui"));
    ASSERT_TRUE(form.open(QIODevice::ReadOnly));
    const std::unique_ptr<QWidget> window(loader.load(&form));
    ASSERT_NE(window, nullptr) << loader.errorString().toStdString();
    auto* panel = window->findChild<QWidget*>("lcdScreen");
    ASSERT_NE(panel, nullptr);
    ASSERT_STREQ(panel->metaObject()->className(), "lcd::LCDScreenWidget");
    EXPECT_EQ(panel->property("AnimationDelay").toUInt(), 500u);

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString expectedFile = dir.filePath("expected.png");
    QProcess tool;
    tool.start(QStringLiteral(KELVOR_LCDSCREEN), {"render",
                                                  "--set",
                                                  "AnimationDelay=500",
                                                  "--set",
                                                  "BorderColor=clRed",
                                                  "--set",
                                                  "BorderStyle=bsSingle",
                                                  "--set",
                                                  "Color=clBlack",
                                                  "--set",
                                                  "DotMatrixBorders=[mbLeft,mbTop]",
                                                  "--line",
                                                  "Kelvor",
                                                  "--line",
                                                  "\\xc9t\\xc9 \\x80",
                                                  "--set",
                                                  "NoOfLines=2",
                                                  "--set",
                                                  "NoOfChars=12",
                                                  "--set",
                                                  "PixelOff=$00003000",
                                                  "--set",
                                                  "PixelOn=clLime",
                                                  "--set",
                                                  "PixelShape=psRound",
                                                  "--set",
                                                  "PixelSize=pix2x2",
                                                  "--output",
                                                  expectedFile});
    ASSERT_TRUE(tool.waitForFinished(30000));
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();

    const QImage expected = QImage(expectedFile).convertToFormat(QImage::Format_RGB32);
    const QImage shown = panel->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), expected.size());
    EXPECT_EQ(panel->size(), expected.size()) << "the widget takes the control's size";
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            ASSERT_EQ(shown.pixel(x, y), expected.pixel(x, y))
                << "first wrong pixel (" << x << ", " << y << ")";
}

} // namespace
} // namespace kelvor::test
