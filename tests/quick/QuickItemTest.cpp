// SPDX-License-Identifier: MIT
// The QML item LCDScreen of Kelvor.LCD as a QML program meets it: found on QML_IMPORT_PATH, drawn into the
// window as lcdscreen draws the same settings (at whole device pixel ratios too), its script running on
// Qt's timers with the animator's events as QML signals. This program links none of our libraries.

#include "Forms.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMetaEnum>
#include <QMetaProperty>
#include <QPainter>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSGRendererInterface>
#include <QVariant>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace kelvor::test {
namespace {

// Runs Qt's event loop until `done` holds or five seconds pass.
bool WaitFor(const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

class QuickItem : public ::testing::Test {
protected:
    void SetUp() override {
        // CTest gives these; set here too, so that the program also runs by hand from the build tree.
        if (qEnvironmentVariableIsEmpty("QML_IMPORT_PATH"))
            qputenv("QML_IMPORT_PATH", KELVOR_BINARY_DIR "/qml");
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    }

    // The window of a QML file of tests/quick; null when it did not load (the engine's warnings say why).
    QQuickWindow* Load(const char* name) {
        engine_ = std::make_unique<QQmlApplicationEngine>();
        engine_->load(QStringLiteral(KELVOR_SOURCE_DIR "/tests/quick/") + name);
        if (engine_->rootObjects().isEmpty())
            return nullptr;
        return qobject_cast<QQuickWindow*>(engine_->rootObjects().first());
    }

    std::unique_ptr<QQmlApplicationEngine> engine_;
};

TEST_F(QuickItem, DrawsWhatLcdscreenDrawsForTheSameSettingsInWholeDevicePixels) {
    QQuickWindow* window = Load("panel.qml");
    ASSERT_NE(window, nullptr);
    auto* panel = window->findChild<QQuickItem*>("panel");
    ASSERT_NE(panel, nullptr);

    QString error;
    const QImage expected = ToolPicture(QStringLiteral(KELVOR_LCDSCREEN), Forms().front().arguments, error);
    ASSERT_FALSE(expected.isNull()) << error.toStdString();
    EXPECT_EQ(QSizeF(panel->width(), panel->height()), QSizeF(expected.size())) << "the control's size";

    // Every picture pixel is a square of whole device pixels: as many as the largest whole number under the
    // ratio; a ratio that is not whole leaves a band of the window's white around the centred picture. The
    // picture is where the pixels are not white (it has none), within the window's whole device pixels.
    const qreal ratio = window->devicePixelRatio();
    const int scale = static_cast<int>(std::floor(ratio + 1e-6));
    const QImage shown = window->grabWindow().convertToFormat(QImage::Format_RGB32);
    const QRect whole(0, 0, static_cast<int>(std::floor(window->width() * ratio + 1e-6)),
                      static_cast<int>(std::floor(window->height() * ratio + 1e-6)));
    QRect box;
    for (int y = 0; y < whole.height(); ++y)
        for (int x = 0; x < whole.width(); ++x)
            if (shown.pixel(x, y) != qRgb(255, 255, 255))
                box |= QRect(x, y, 1, 1);
    const QSize picture = expected.size() * scale;
    ASSERT_EQ(box.size(), picture) << "at ratio " << ratio;
    EXPECT_LE(std::abs(box.left() - (whole.width() - box.right() - 1)), 1) << "centred across";
    EXPECT_LE(std::abs(box.top() - (whole.height() - box.bottom() - 1)), 1) << "centred down";
    EXPECT_TRUE(
        SameImage(shown.copy(box), expected.scaled(picture, Qt::IgnoreAspectRatio, Qt::FastTransformation)))
        << "at ratio " << ratio;
    QImage image;
    ASSERT_TRUE(QMetaObject::invokeMethod(panel, "image", Q_RETURN_ARG(QImage, image)));
    EXPECT_TRUE(SameImage(image, expected)) << "image() is the control's own picture";
}

TEST_F(QuickItem, RunsItsScriptAndRaisesTheAnimatorsEventsAndRefusalsAsSignals) {
    QQuickWindow* window = Load("script.qml");
    ASSERT_NE(window, nullptr);
    auto* panel = window->findChild<QQuickItem*>("panel");
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(WaitFor([&] { return window->property("ends").toInt() > 0; }));
    EXPECT_EQ(window->property("ends").toInt(), 1);
    EXPECT_EQ(window->property("executed").toList(), (QVariantList{0, 1}));
    EXPECT_FALSE(panel->property("animationEnabled").toBool()) << "not repeating: stopped at the end";
    EXPECT_EQ(window->property("refusal").toString(), "Display needs at least one character!");
    EXPECT_EQ(panel->property("noOfChars").toInt(), 10);

    // The window shows the scrolled text: the item's own picture, "C       AB".
    QImage image;
    ASSERT_TRUE(QMetaObject::invokeMethod(panel, "image", Q_RETURN_ARG(QImage, image)));
    QString error;
    const QImage expected = ToolPicture(QStringLiteral(KELVOR_LCDSCREEN), {"--line", "C       AB"}, error);
    EXPECT_TRUE(SameImage(image, expected));
    EXPECT_TRUE(SameImage(window->grabWindow(), expected));
}

// The control's published properties as lcdscreen lists them: name, kind and, for enumerations and sets,
// the value names.
struct Published {
    QString name;
    QString kind;
    QStringList values;
};

std::vector<Published> ToolProperties() {
    QProcess tool;
    tool.start(QStringLiteral(KELVOR_LCDSCREEN), {"properties"});
    tool.waitForFinished(30000);
    std::vector<Published> properties;
    static const QRegularExpression line(QStringLiteral("^(\\w+): ([^,;]+)(?:, (.*))?; default"));
    for (const QString& text : QString::fromUtf8(tool.readAllStandardOutput()).split('\n')) {
        const QRegularExpressionMatch m = line.match(text);
        if (!m.hasMatch())
            continue;
        QString values = m.captured(3);
        values.remove('[').remove(']');
        properties.push_back({m.captured(1), m.captured(2), values.split(QStringLiteral(", "))});
    }
    return properties;
}

TEST_F(QuickItem, OffersEveryPublishedPropertyOfTheControlUnderItsQtNameWithAChangeSignal) {
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import Kelvor.LCD\nLCDScreen {}", QUrl());
    const std::unique_ptr<QObject> item(component.create());
    ASSERT_NE(item, nullptr) << component.errorString().toStdString();
    const QMetaObject& meta = *item->metaObject();

    const QStringList base = {"Left", "Top", "Width", "Height", "Enabled", "Visible", "ShowHint", "Hint"};
    const std::vector<Published> published = ToolProperties();
    ASSERT_FALSE(published.empty());
    // lcdscreen takes the text and the script as --line and --script: they are not in its list.
    QStringList expected = {"lines", "script"};
    for (const Published& p : published) {
        if (base.contains(p.name))
            continue;
        const QString qtName = p.name.left(1).toLower() + p.name.mid(1);
        expected.append(qtName);
        const QMetaProperty property = meta.property(meta.indexOfProperty(qtName.toLatin1()));
        ASSERT_TRUE(property.isValid() && property.isWritable()) << qtName.toStdString();
        EXPECT_EQ(QString::fromLatin1(property.notifySignal().name()), qtName + "Changed");
        // QML's enumeration values begin with a capital: the control's name with its first letter raised.
        const auto qmlName = [](const QString& value) {
            return (value.left(1).toUpper() + value.mid(1)).toLatin1();
        };
        if (p.kind == "enumeration") {
            ASSERT_TRUE(property.isEnumType()) << qtName.toStdString();
            for (int i = 0; i < p.values.size(); ++i)
                EXPECT_EQ(property.enumerator().keyToValue(qmlName(p.values[i])), i)
                    << p.values[i].toStdString();
            EXPECT_EQ(property.enumerator().keyCount(), p.values.size());
        }
        if (p.kind == "set") {
            ASSERT_TRUE(property.isFlagType()) << qtName.toStdString();
            for (int bit = 0; bit < p.values.size(); ++bit)
                EXPECT_EQ(property.enumerator().keyToValue(qmlName(p.values[bit])), 1 << bit)
                    << p.values[bit].toStdString();
        }
    }
    QStringList own;
    for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i)
        own.append(QString::fromLatin1(meta.property(i).name()));
    expected.sort();
    own.sort();
    EXPECT_EQ(own.join(' ').toStdString(), expected.join(' ').toStdString()) << "and no property of its own";
}

} // namespace
} // namespace kelvor::test
