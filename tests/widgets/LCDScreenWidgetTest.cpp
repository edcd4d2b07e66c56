// SPDX-License-Identifier: MIT
// lcd::LCDScreenWidget: the control's size, picture, properties, messages and animation through Qt.

#include "lcd/LCDScreenWidget.h"

#include "LcdPicture.h"
#include "lcd/LCDAnimator.h"
#include "lcd/LCDScreen.h"
#include "tk/Color.h"
#include "tk/Properties.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMetaEnum>
#include <QMetaProperty>
#include <QPixmap>
#include <QVariant>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace kelvor::test {
namespace {

using lcd::LCDScreenWidget;

// The widget's picture at `ratio` in device pixels, as a high-dpi window shows it.
QImage Shown(QWidget& widget, qreal ratio = 1.0) {
    QPixmap target(widget.size() * ratio);
    target.setDevicePixelRatio(ratio);
    target.fill(Qt::black);
    widget.render(&target);
    return target.toImage().convertToFormat(QImage::Format_RGB32);
}

// Every device pixel against the control's surface scaled by `scale`; names the first wrong one.
::testing::AssertionResult ShowsSurface(const QImage& image, const tk::TBitmap& surface, int scale = 1) {
    if (image.size() != QSize(surface.Width() * scale, surface.Height() * scale))
        return ::testing::AssertionFailure()
               << "picture is " << image.width() << "x" << image.height() << ", surface " << surface.Width()
               << "x" << surface.Height() << " at scale " << scale;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb want = surface.At(x / scale, y / scale) | 0xFF000000u;
            if (image.pixel(x, y) != want)
                return ::testing::AssertionFailure()
                       << "first wrong device pixel (" << x << ", " << y << "): expected " << std::hex << want
                       << ", got " << image.pixel(x, y);
        }
    return ::testing::AssertionSuccess();
}

// Runs Qt's event loop until `done` holds or two seconds pass.
bool WaitFor(const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

TEST(LCDScreenWidget, TakesTheControlsSizeAndFollowsEveryChangeOfIt) {
    LCDScreenWidget widget;
    EXPECT_EQ(widget.size(), QSize(157, 28)) << "a control as its constructor makes it";
    EXPECT_EQ(widget.sizeHint(), widget.size());
    EXPECT_EQ(widget.minimumSize(), widget.maximumSize()) << "fixed";

    widget.setProperty("NoOfChars", 20);
    widget.setProperty("NoOfLines", 2);
    widget.Screen().SetPixelSize(lcd::TPixelSize::pix3x3); // behind the widget's back
    const QSize control(widget.Screen().Width(), widget.Screen().Height());
    EXPECT_GT(control.width(), 157 * 2);
    EXPECT_EQ(widget.size(), control);
    EXPECT_EQ(widget.sizeHint(), control);
    EXPECT_EQ(widget.maximumSize(), control);
}

TEST(LCDScreenWidget, ShowsTheControlsSurfaceAndItIsTheTextItWasGiven) {
    LCDScreenWidget widget;
    widget.setProperty("NoOfChars", 2);
    widget.setProperty("PixelSize", "pix1x1");
    widget.setProperty("PixelSpacing", 0);
    widget.setProperty("Lines", QStringList{QStringLiteral("\x0A"
                                                           "A\x0B"
                                                           "B")}); // inverse A
    widget.setProperty("SpecialEffects", "spInverse");
    const QImage shown = Shown(widget);
    EXPECT_TRUE(FaceMatches(widget.Screen(), R"(
        #...# ####.
        .###. #...#
        .###. #...#
        .###. ####.
        ..... #...#
        .###. #...#
        .###. ####.)"));
    EXPECT_TRUE(ShowsSurface(shown, widget.Screen().Surface()));
    EXPECT_TRUE(ShowsSurface(Shown(widget, 2.0), widget.Screen().Surface(), 2)) << "crisp at ratio 2";
}

TEST(LCDScreenWidget, OffersEveryPublishedPropertyOfTheControlAsAQtPropertyOfTheSameName) {
    // The base control's are the widget's own: enabled, visible, toolTip and its geometry.
    const std::set<std::string> base = {"Left",    "Top",     "Width",    "Height",
                                        "Enabled", "Visible", "ShowHint", "Hint"};
    const QMetaObject& meta = LCDScreenWidget::staticMetaObject;
    for (const tk::TPropertyInfo& info : lcd::TLCDScreen::PropertyTable().Properties) {
        if (base.count(info.Name) != 0)
            continue;
        const QMetaProperty property = meta.property(meta.indexOfProperty(info.Name.c_str()));
        EXPECT_TRUE(property.isValid() && property.isWritable()) << info.Name;
        if (info.Kind == tk::TPropertyKind::Enumeration) {
            ASSERT_TRUE(property.isEnumType()) << info.Name;
            const QMetaEnum values = property.enumerator();
            ASSERT_EQ(static_cast<std::size_t>(values.keyCount()), info.Names.size()) << info.Name;
            for (int i = 0; i < values.keyCount(); ++i)
                EXPECT_EQ(values.key(i), info.Names[static_cast<std::size_t>(i)]) << info.Name;
        }
        if (info.Kind == tk::TPropertyKind::Set) {
            ASSERT_TRUE(property.isFlagType()) << info.Name;
            for (std::size_t bit = 0; bit < info.Names.size(); ++bit)
                EXPECT_EQ(property.enumerator().keyToValue(info.Names[bit].c_str()), 1 << bit)
                    << info.Names[bit];
        }
    }
}

// Each property through Qt's own machinery, with what the control holds afterwards.
struct PropertyCase {
    const char* name;
    QVariant value;
    std::function<bool(const lcd::TLCDScreen&)> holds;
    QVariant readBack; // what property() gives afterwards, when it differs from `value`
};

TEST(LCDScreenWidget, SetsTheControlsPropertiesThroughQtsPropertySystem) {
    using lcd::TLCDScreen;
    const std::vector<PropertyCase> cases = {
        {"AnimationDelay", 100u, [](const TLCDScreen& s) { return s.AnimationDelay() == 100; }, {}},
        {"AnimationRepeating", true, [](const TLCDScreen& s) { return s.AnimationRepeating(); }, {}},
        {"BorderColor",
         QColor(255, 0, 0),
         [](const TLCDScreen& s) { return s.BorderColor() == tk::clRed; },
         {}},
        {"BorderSpace", 5, [](const TLCDScreen& s) { return s.BorderSpace() == 5; }, {}},
        {"BorderStyle", "bsSingle",
         [](const TLCDScreen& s) { return s.BorderStyle() == lcd::TLCDBorder::bsSingle; },
         QVariant::fromValue(LCDScreenWidget::bsSingle)},
        {"CharSpacing", 3, [](const TLCDScreen& s) { return s.CharSpacing() == 3; }, {}},
        {"Color", QColor(0, 0, 0), [](const TLCDScreen& s) { return s.Color() == tk::clBlack; }, {}},
        {"DotMatrix", "mat9x12",
         [](const TLCDScreen& s) { return s.DotMatrix() == lcd::TDotMatrix::mat9x12; },
         QVariant::fromValue(LCDScreenWidget::mat9x12)},
        {"DotMatrixBorders", "mbLeft|mbTop",
         [](const TLCDScreen& s) {
             return s.DotMatrixBorders() ==
                    lcd::TDotMatrixBorders{lcd::TDotMatrixBorder::mbLeft, lcd::TDotMatrixBorder::mbTop};
         },
         QVariant::fromValue(
             LCDScreenWidget::TDotMatrixBorders(LCDScreenWidget::mbLeft | LCDScreenWidget::mbTop))},
        {"HorzScrollMode", "smDependant",
         [](const TLCDScreen& s) { return s.HorzScrollMode() == lcd::THorzScrollMode::smDependant; },
         QVariant::fromValue(LCDScreenWidget::smDependant)},
        {"Intensity", -128, [](const TLCDScreen& s) { return s.Intensity() == -128; }, {}},
        {"Lines",
         QStringList{"one", QString::fromUtf8("caf\u00e9 \u20ac")},
         [](const TLCDScreen& s) {
             return s.Lines().Strings() == std::vector<std::string>{"one", "caf\xE9 \x80"};
         },
         {}},
        {"LineSpacing", 4, [](const TLCDScreen& s) { return s.LineSpacing() == 4; }, {}},
        {"NoOfLines", 3, [](const TLCDScreen& s) { return s.NoOfLines() == 3; }, {}},
        {"NoOfChars", 255, [](const TLCDScreen& s) { return s.NoOfChars() == 255; }, {}},
        {"PixelWidth", 4, [](const TLCDScreen& s) { return s.PixelWidth() == 4; }, {}},
        {"PixelHeight", 5, [](const TLCDScreen& s) { return s.PixelHeight() == 5; }, {}},
        {"PixelOff", QColor(0, 128, 0), [](const TLCDScreen& s) { return s.PixelOff() == tk::clGreen; }, {}},
        {"PixelOn", QColor(0, 255, 0), [](const TLCDScreen& s) { return s.PixelOn() == tk::clLime; }, {}},
        {"PixelShape", "psRound",
         [](const TLCDScreen& s) { return s.PixelShape() == lcd::TPixelShape::psRound; },
         QVariant::fromValue(LCDScreenWidget::psRound)},
        {"PixelSize", "pix16x16",
         [](const TLCDScreen& s) {
             return s.PixelSize() == lcd::TPixelSize::pix16x16 && s.PixelWidth() == 16;
         },
         QVariant::fromValue(LCDScreenWidget::pix16x16)},
        {"PixelSpacing", 0, [](const TLCDScreen& s) { return s.PixelSpacing() == 0; }, {}},
        {"SpecialEffects", "spBlinking|spInverse",
         [](const TLCDScreen& s) {
             return s.SpecialEffects() ==
                    lcd::TSpecialEffects{lcd::TSpecialEffect::spBlinking, lcd::TSpecialEffect::spInverse};
         },
         QVariant::fromValue(
             LCDScreenWidget::TSpecialEffects(LCDScreenWidget::spBlinking | LCDScreenWidget::spInverse))},
    };
    for (const PropertyCase& c : cases) {
        LCDScreenWidget widget;
        ASSERT_TRUE(widget.setProperty(c.name, c.value)) << c.name;
        EXPECT_TRUE(c.holds(widget.Screen())) << c.name;
        EXPECT_EQ(widget.property(c.name), c.readBack.isValid() ? c.readBack : c.value) << c.name;
    }
}

TEST(LCDScreenWidget, TakesItsPropertiesFromAStyleSheet) {
    LCDScreenWidget widget;
    widget.setStyleSheet("lcd--LCDScreenWidget { qproperty-NoOfChars: 20; qproperty-DotMatrix: mat7x9; "
                         "qproperty-PixelOn: #ff0000; qproperty-DotMatrixBorders: 'mbLeft|mbTop'; }");
    widget.ensurePolished();
    EXPECT_EQ(widget.Screen().NoOfChars(), 20);
    EXPECT_EQ(widget.Screen().DotMatrix(), lcd::TDotMatrix::mat7x9);
    EXPECT_EQ(widget.Screen().PixelOn(), tk::clRed);
    EXPECT_EQ(widget.Screen().DotMatrixBorders(),
              (lcd::TDotMatrixBorders{lcd::TDotMatrixBorder::mbLeft, lcd::TDotMatrixBorder::mbTop}));
    EXPECT_EQ(widget.size(), QSize(widget.Screen().Width(), widget.Screen().Height()));
}

TEST(LCDScreenWidget, ReadsSystemColoursAsTheirColourAndIgnoresValuesBeyondAPropertysType) {
    LCDScreenWidget widget;
    widget.Screen().SetColor(tk::clBtnFace);
    const tk::TColor face = tk::ColorToRGB(tk::clBtnFace);
    EXPECT_EQ(widget.property("Color").value<QColor>(),
              QColor(tk::GetRValue(face), tk::GetGValue(face), tk::GetBValue(face)));

    widget.setProperty("NoOfChars", 256);
    widget.setProperty("Intensity", 128);
    widget.setProperty("PixelSpacing", -1);
    EXPECT_EQ(widget.Screen().NoOfChars(), 10);
    EXPECT_EQ(widget.Screen().Intensity(), 127);
    EXPECT_EQ(widget.Screen().PixelSpacing(), 1);
}

TEST(LCDScreenWidget, ShowsTheControlsRefusalsThroughTheProgramsHandler) {
    LCDScreenWidget widget;
    std::vector<QString> messages;
    widget.SetMessageHandler([&](const QString& text) { messages.push_back(text); });
    widget.setProperty("NoOfChars", 0);
    widget.setProperty("NoOfLines", 0);
    EXPECT_EQ(messages, (std::vector<QString>{"Display needs at least one character!",
                                              "Display needs at least one line!"}));
    EXPECT_EQ(widget.Screen().NoOfChars(), 10);
}

TEST(LCDScreenWidget, RunsItsScriptOnQtTimersAndShowsTheScriptsErrorsThroughTheHandler) {
    LCDScreenWidget widget;
    std::vector<QString> messages;
    widget.SetMessageHandler([&](const QString& text) { messages.push_back(text); });
    widget.setProperty("Lines", QStringList{"ABC"});
    widget.setProperty("Script", QStringList{"[horzscroll(-1);]", "[horzscroll(x);]"});
    ASSERT_NE(widget.Animator(), nullptr);
    EXPECT_EQ(widget.Screen().LCDAnimator(), widget.Animator());
    widget.setProperty("AnimationDelay", 5u);
    widget.setProperty("AnimationEnabled", true);

    const lcd::TLCDScreen& screen = widget.Screen();
    ASSERT_TRUE(WaitFor([&] { return !messages.empty(); }));
    EXPECT_EQ(screen.DisplayLines()[0].substr(0, 3), "BC ") << "the first line scrolled once";
    EXPECT_EQ(messages.front(), "'x' is not a valid integer value");
    EXPECT_EQ(widget.property("Script").toStringList(),
              (QStringList{"[horzscroll(-1);]", "[horzscroll(x);]"}));

    widget.setProperty("Script", QStringList{});
    EXPECT_EQ(widget.Animator(), nullptr);
    EXPECT_EQ(screen.LCDAnimator(), nullptr);
}

TEST(LCDScreenWidget, GivesTheControlTheWidgetsEnabledState) {
    LCDScreenWidget widget;
    widget.setEnabled(false);
    EXPECT_FALSE(widget.Screen().Enabled());
    widget.setEnabled(true);
    EXPECT_TRUE(widget.Screen().Enabled());
}

TEST(LCDScreenWidget, MapsTextToTheControlsCodesThroughWindows1252) {
    struct Case {
        QString text;
        std::string codes;
        bool roundTrip;
    };
    const std::vector<Case> cases = {
        {"AZ az 09", "AZ az 09", true},
        {QString(QChar(10)) + "inv" + QChar(11) + QChar(12) + "blink" + QChar(13),
         "\x0Ainv\x0B\x0C"
         "blink\x0D",
         true},
        {QString::fromUtf8("\u20ac\u201a\u0178\u00a0\u00e9\u00ff"), "\x80\x82\x9F\xA0\xE9\xFF", true},
        {QString(QChar(0x81)) + QChar(0x9D), "\x81\x9D", true},      // codes the code page leaves free
        {QString::fromUtf8("\u4e2d\U0001F600\u0085"), "???", false}, // no code: one '?' per character
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LCDScreenWidget::ToControlText(c.text), c.codes) << c.text.toStdString();
        if (c.roundTrip) {
            EXPECT_EQ(LCDScreenWidget::FromControlText(c.codes), c.text) << c.text.toStdString();
        }
    }
}

} // namespace
} // namespace kelvor::test
