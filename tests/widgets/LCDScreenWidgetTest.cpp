// SPDX-License-Identifier: MIT
// lcd::LCDScreenWidget: the control's size, picture, properties, messages and animation through Qt.

#include "lcd/LCDScreenWidget.h"

#include "LcdPicture.h"
#include "lcd/LCDAnimator.h"
#include "lcd/LCDScreen.h"
#include "tk/Color.h"
#include "tk/Properties.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMessageBox>
#include <QMetaEnum>
#include <QMetaProperty>
#include <QPixmap>
#include <QSignalSpy>
#include <QTimer>
#include <QVariant>
#include <cctype>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace kelvor::test {
namespace {

using lcd::LCDScreenWidget;

// The widget's picture at `ratio` in device pixels, as a high-dpi window shows it.
QImage Shown(QWidget& widget, qreal ratio = 1.0) {
    // The size is in device pixels: a widget of 157 by 28 at ratio 2 needs a pixmap of 314 by 56.
    QPixmap target(widget.size() * ratio);
    // Set before rendering, so that the widget paints in its own logical coordinates and Qt scales
    // them up to the pixmap.
    target.setDevicePixelRatio(ratio);
    target.fill(Qt::black);
    widget.render(&target);
    // RGB32 pixels read back with an alpha of FF, which is the form ShowsSurface compares with.
    return target.toImage().convertToFormat(QImage::Format_RGB32);
}

// Every device pixel against the control's surface scaled by `scale`; names the first wrong one.
::testing::AssertionResult ShowsSurface(const QImage& image, const tk::TBitmap& surface, int scale = 1) {
    // The sizes are compared first; after that each division below stays inside the surface.
    if (image.size() != QSize(surface.Width() * scale, surface.Height() * scale))
        return ::testing::AssertionFailure()
               << "picture is " << image.width() << "x" << image.height() << ", surface " << surface.Width()
               << "x" << surface.Height() << " at scale " << scale;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // Integer division maps a block of `scale` by `scale` device pixels to one surface
            // pixel: at scale 2, columns 6 and 7 both belong to column 3. The alpha is forced to
            // FF because the image reports its pixels as opaque.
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
    // The condition is tested before the clock, so one that already holds returns without running
    // any event. It is called repeatedly and should therefore have no side effects.
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // Asked once more, so a condition met by the last pass of events still counts after the time
    // is up.
    return done();
}

TEST(LCDScreenWidget, TakesTheControlsSizeAndFollowsEveryChangeOfIt) {
    LCDScreenWidget widget;
    EXPECT_EQ(widget.size(), QSize(157, 28)) << "a control as its constructor makes it";
    EXPECT_EQ(widget.sizeHint(), widget.size());
    EXPECT_EQ(widget.minimumSize(), widget.maximumSize()) << "fixed";

    widget.setProperty("noOfChars", 20);
    widget.setProperty("noOfLines", 2);
    // Set on the control itself, not through the widget, so the widget has to learn of the new
    // size from the control.
    widget.Screen().SetPixelSize(lcd::TPixelSize::pix3x3); // behind the widget's back
    const QSize control(widget.Screen().Width(), widget.Screen().Height());
    // Twice the default 10 characters with larger dots must be more than twice as wide. Without
    // this check, the comparisons below would also pass if nothing had grown.
    EXPECT_GT(control.width(), 157 * 2);
    EXPECT_EQ(widget.size(), control);
    EXPECT_EQ(widget.sizeHint(), control);
    EXPECT_EQ(widget.maximumSize(), control);
}

TEST(LCDScreenWidget, ShowsTheControlsSurfaceAndItIsTheTextItWasGiven) {
    LCDScreenWidget widget;
    // One pixel per dot and no gaps between dots keep the picture small enough to compare with a
    // drawing.
    widget.setProperty("noOfChars", 2);
    widget.setProperty("pixelSize", "pix1x1");
    widget.setProperty("pixelSpacing", 0);
    // Code 10 starts the inverse part and code 11 ends it. The literal is split because A and B
    // would otherwise be read as digits of the hex escapes.
    widget.setProperty("lines", QStringList{QStringLiteral("\x0A"
                                                           "A\x0B"
                                                           "B")}); // inverse A
    widget.setProperty("specialEffects", "spInverse");
    const QImage shown = Shown(widget);
    // Lit and dark dots have changed places in the A, while the B after the closing code keeps its
    // plain shape although spInverse is still set.
    EXPECT_TRUE(FaceMatches(widget.Screen(), R"(
        #...# ####.
        .###. #...#
        .###. #...#
        .###. ####.
        ..... #...#
        .###. #...#
        .###. ####.)"));
    EXPECT_TRUE(ShowsSurface(shown, widget.Screen().Surface()));
    // Each surface pixel must fill a block of two by two device pixels exactly, so any smoothing
    // while scaling fails here.
    EXPECT_TRUE(ShowsSurface(Shown(widget, 2.0), widget.Screen().Surface(), 2)) << "crisp at ratio 2";
}

TEST(LCDScreenWidget, OffersEveryPublishedPropertyOfTheControlUnderItsQtNameWithAChangeSignal) {
    // The base control's are the widget's own: enabled, visible, toolTip and its geometry.
    const std::set<std::string> base = {"Left",    "Top",     "Width",    "Height",
                                        "Enabled", "Visible", "ShowHint", "Hint"};
    const QMetaObject& meta = LCDScreenWidget::staticMetaObject;
    // The list comes from the control's own table, so a property added there without a Qt
    // counterpart makes this test fail.
    for (const tk::TPropertyInfo& info : lcd::TLCDScreen::PropertyTable().Properties) {
        if (base.count(info.Name) != 0)
            continue;
        std::string qtName = info.Name;
        // Just the first letter changes: NoOfChars becomes noOfChars. The cast to unsigned char is
        // needed because tolower is undefined for negative values.
        qtName[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(qtName[0])));
        const QMetaProperty property = meta.property(meta.indexOfProperty(qtName.c_str()));
        // An unknown name has index -1, which yields an invalid property. The assertion stops
        // there, before its signal and enumerator are used.
        ASSERT_TRUE(property.isValid() && property.isWritable()) << qtName;
        EXPECT_EQ(property.notifySignal().name().toStdString(), qtName + "Changed");
        if (info.Kind == tk::TPropertyKind::Enumeration) {
            ASSERT_TRUE(property.isEnumType()) << qtName;
            const QMetaEnum values = property.enumerator();
            // Equal counts are required first, because the loop uses one index for both lists.
            ASSERT_EQ(static_cast<std::size_t>(values.keyCount()), info.Names.size()) << qtName;
            // Position matters as well as spelling: the key at index i must be the i-th name in
            // the control's table.
            for (int i = 0; i < values.keyCount(); ++i)
                EXPECT_EQ(values.key(i), info.Names[static_cast<std::size_t>(i)]) << qtName;
        }
        if (info.Kind == tk::TPropertyKind::Set) {
            ASSERT_TRUE(property.isFlagType()) << qtName;
            // The name at position n must have the value 1 << n, so the first name is 1, the
            // second 2 and the third 4.
            for (std::size_t bit = 0; bit < info.Names.size(); ++bit)
                EXPECT_EQ(property.enumerator().keyToValue(info.Names[bit].c_str()), 1 << bit)
                    << info.Names[bit];
        }
    }
    // The script is looked up by name here, apart from the loop over the control's table.
    EXPECT_TRUE(meta.property(meta.indexOfProperty("script")).hasNotifySignal());
    // Qt matches property names by case, so the capitalised spellings must not be found.
    for (const char* name : {"NoOfChars", "DotMatrix", "Lines"})
        EXPECT_EQ(meta.indexOfProperty(name), -1) << "the control's spelling is no Qt property: " << name;
}

// Each property through Qt's own machinery, with what the control holds afterwards.
struct PropertyCase {
    const char* name;
    QVariant value;
    // Looks at the control rather than the widget, so a widget that merely stored the value would
    // not pass.
    std::function<bool(const lcd::TLCDScreen&)> holds;
    QVariant readBack; // what property() gives afterwards, when it differs from `value`
};

TEST(LCDScreenWidget, SetsTheControlsPropertiesThroughQtsPropertySystem) {
    using lcd::TLCDScreen;
    // Enumerations and sets are given as text, which Qt converts by key name, with | between the
    // members of a set. They read back as typed values, hence the separate last column for them.
    const std::vector<PropertyCase> cases = {
        {"animationDelay", 100u, [](const TLCDScreen& s) { return s.AnimationDelay() == 100; }, {}},
        {"animationRepeating", true, [](const TLCDScreen& s) { return s.AnimationRepeating(); }, {}},
        {"borderColor",
         QColor(255, 0, 0),
         [](const TLCDScreen& s) { return s.BorderColor() == tk::clRed; },
         {}},
        {"borderSpace", 5, [](const TLCDScreen& s) { return s.BorderSpace() == 5; }, {}},
        {"borderStyle", "bsSingle",
         [](const TLCDScreen& s) { return s.BorderStyle() == lcd::TLCDBorder::bsSingle; },
         QVariant::fromValue(LCDScreenWidget::bsSingle)},
        {"charSpacing", 3, [](const TLCDScreen& s) { return s.CharSpacing() == 3; }, {}},
        {"color", QColor(0, 0, 0), [](const TLCDScreen& s) { return s.Color() == tk::clBlack; }, {}},
        {"dotMatrix", "mat9x12",
         [](const TLCDScreen& s) { return s.DotMatrix() == lcd::TDotMatrix::mat9x12; },
         QVariant::fromValue(LCDScreenWidget::mat9x12)},
        {"dotMatrixBorders", "mbLeft|mbTop",
         [](const TLCDScreen& s) {
             return s.DotMatrixBorders() ==
                    lcd::TDotMatrixBorders{lcd::TDotMatrixBorder::mbLeft, lcd::TDotMatrixBorder::mbTop};
         },
         QVariant::fromValue(
             LCDScreenWidget::TDotMatrixBorders(LCDScreenWidget::mbLeft | LCDScreenWidget::mbTop))},
        {"horzScrollMode", "smDependant",
         [](const TLCDScreen& s) { return s.HorzScrollMode() == lcd::THorzScrollMode::smDependant; },
         QVariant::fromValue(LCDScreenWidget::smDependant)},
        {"intensity", -128, [](const TLCDScreen& s) { return s.Intensity() == -128; }, {}},
        {"lines",
         QStringList{"one", QString::fromUtf8("caf\u00e9 \u20ac")},
         [](const TLCDScreen& s) {
             // The control holds one byte per character in Windows-1252, where é is E9 and the
             // euro sign is 80.
             return s.Lines().Strings() == std::vector<std::string>{"one", "caf\xE9 \x80"};
         },
         {}},
        {"lineSpacing", 4, [](const TLCDScreen& s) { return s.LineSpacing() == 4; }, {}},
        {"noOfLines", 3, [](const TLCDScreen& s) { return s.NoOfLines() == 3; }, {}},
        {"noOfChars", 255, [](const TLCDScreen& s) { return s.NoOfChars() == 255; }, {}},
        {"pixelWidth", 4, [](const TLCDScreen& s) { return s.PixelWidth() == 4; }, {}},
        {"pixelHeight", 5, [](const TLCDScreen& s) { return s.PixelHeight() == 5; }, {}},
        {"pixelOff", QColor(0, 128, 0), [](const TLCDScreen& s) { return s.PixelOff() == tk::clGreen; }, {}},
        {"pixelOn", QColor(0, 255, 0), [](const TLCDScreen& s) { return s.PixelOn() == tk::clLime; }, {}},
        {"pixelShape", "psRound",
         [](const TLCDScreen& s) { return s.PixelShape() == lcd::TPixelShape::psRound; },
         QVariant::fromValue(LCDScreenWidget::psRound)},
        {"pixelSize", "pix16x16",
         [](const TLCDScreen& s) {
             // The dot size is a preset that also sets the sides, so the width is checked along
             // with it.
             return s.PixelSize() == lcd::TPixelSize::pix16x16 && s.PixelWidth() == 16;
         },
         QVariant::fromValue(LCDScreenWidget::pix16x16)},
        {"pixelSpacing", 0, [](const TLCDScreen& s) { return s.PixelSpacing() == 0; }, {}},
        {"specialEffects", "spBlinking|spInverse",
         [](const TLCDScreen& s) {
             return s.SpecialEffects() ==
                    lcd::TSpecialEffects{lcd::TSpecialEffect::spBlinking, lcd::TSpecialEffect::spInverse};
         },
         QVariant::fromValue(
             LCDScreenWidget::TSpecialEffects(LCDScreenWidget::spBlinking | LCDScreenWidget::spInverse))},
    };
    // A fresh widget for each case keeps one property's side effects, such as the sides set by
    // pixelSize, out of the next.
    for (const PropertyCase& c : cases) {
        LCDScreenWidget widget;
        // setProperty returns true just for a declared property that took the value; an unknown
        // name would become a dynamic property and return false.
        ASSERT_TRUE(widget.setProperty(c.name, c.value)) << c.name;
        EXPECT_TRUE(c.holds(widget.Screen())) << c.name;
        // An invalid readBack means that the value must come back as it was given.
        EXPECT_EQ(widget.property(c.name), c.readBack.isValid() ? c.readBack : c.value) << c.name;
    }
}

TEST(LCDScreenWidget, TakesItsPropertiesFromAStyleSheet) {
    LCDScreenWidget widget;
    // A style sheet writes the :: of a namespace as two hyphens. The set is quoted so that its |
    // reaches the property as part of one string.
    widget.setStyleSheet("lcd--LCDScreenWidget { qproperty-noOfChars: 20; qproperty-dotMatrix: mat7x9; "
                         "qproperty-pixelOn: #ff0000; qproperty-dotMatrixBorders: 'mbLeft|mbTop'; }");
    // Style sheet properties are applied when the widget is polished, which normally happens when
    // it is first shown. This forces it without a window.
    widget.ensurePolished();
    EXPECT_EQ(widget.Screen().NoOfChars(), 20);
    EXPECT_EQ(widget.Screen().DotMatrix(), lcd::TDotMatrix::mat7x9);
    EXPECT_EQ(widget.Screen().PixelOn(), tk::clRed);
    EXPECT_EQ(widget.Screen().DotMatrixBorders(),
              (lcd::TDotMatrixBorders{lcd::TDotMatrixBorder::mbLeft, lcd::TDotMatrixBorder::mbTop}));
    // The style changed the number and shape of the characters, so the widget must have taken the
    // new size as well.
    EXPECT_EQ(widget.size(), QSize(widget.Screen().Width(), widget.Screen().Height()));
}

TEST(LCDScreenWidget, ReadsSystemColoursAsTheirColour) {
    LCDScreenWidget widget;
    // A system colour names an entry in a palette instead of holding red, green and blue, so it
    // has to be resolved before it can become a QColor.
    widget.Screen().SetColor(tk::clBtnFace);
    const tk::TColor face = tk::ColorToRGB(tk::clBtnFace);
    EXPECT_EQ(widget.color(), QColor(tk::GetRValue(face), tk::GetGValue(face), tk::GetBValue(face)));
}

// The change signals that came while `act` ran: each property's name with how often its signal came.
std::map<std::string, int> ChangesDuring(QObject& object, const std::function<void()>& act) {
    // A QSignalSpy can be neither copied nor moved, so the vector holds pointers to them.
    std::vector<std::pair<std::string, std::unique_ptr<QSignalSpy>>> spies;
    const QMetaObject& meta = *object.metaObject();
    // Starts at propertyOffset, which leaves out the properties inherited from QWidget and counts
    // those the class declares itself.
    for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
        const QMetaProperty property = meta.property(i);
        // Each of these properties needs a change signal, because the spy is attached to the
        // signal that the property names.
        spies.emplace_back(property.name(), std::make_unique<QSignalSpy>(&object, property.notifySignal()));
    }
    // Runs after the last spy is attached, so changes made at the very start of `act` are counted.
    act();
    // Properties without a signal are left out, so an action that changes nothing gives an empty
    // map.
    std::map<std::string, int> changes;
    for (const auto& [name, spy] : spies)
        if (spy->count() != 0)
            changes[name] = static_cast<int>(spy->count());
    return changes;
}

using Changes = std::map<std::string, int>;

TEST(LCDScreenWidget, AnnouncesEachRealChangeOnceAlsoThoseTheControlMakesItself) {
    LCDScreenWidget widget;
    // The expected map stands in its own parentheses because the macro would otherwise split it at
    // the commas inside the braces.
    EXPECT_EQ(ChangesDuring(widget, [&] { widget.setNoOfChars(12); }), (Changes{{"noOfChars", 1}}));
    EXPECT_EQ(ChangesDuring(widget, [&] { widget.setNoOfChars(12); }), Changes{}) << "unchanged";
    EXPECT_EQ(ChangesDuring(widget, [&] { widget.setPixelSize(LCDScreenWidget::pix3x3); }),
              (Changes{{"pixelSize", 1}, {"pixelWidth", 1}, {"pixelHeight", 1}}))
        << "a dot size sets both sides";
    EXPECT_EQ(ChangesDuring(widget, [&] { widget.setLines({"A"}); }), (Changes{{"lines", 1}}));
    EXPECT_EQ(ChangesDuring(widget, [&] { widget.setLines({"A"}); }), Changes{})
        << "the control takes the same lines afresh, but they did not change";
    EXPECT_EQ(ChangesDuring(widget, [&] { widget.setPixelOn(QColor(255, 0, 0)); }),
              (Changes{{"pixelOn", 1}}));
    // Setting a script does not run it: the intensity it asks for is not among the changes yet.
    EXPECT_EQ(ChangesDuring(widget, [&] { widget.setScript({"[setintensity(-5);]"}); }),
              (Changes{{"script", 1}}));

    // The script's own change comes from the timer's step.
    EXPECT_EQ(ChangesDuring(widget,
                            [&] {
                                widget.setAnimationDelay(1);
                                widget.start();
                                // The wait is part of the watched action, so the signals sent from
                                // timer steps fall within the count. A failed assertion here
                                // leaves just the lambda, and the map comparison still runs.
                                ASSERT_TRUE(WaitFor([&] { return widget.intensity() == -5; }));
                            }),
              (Changes{{"animationDelay", 1}, {"animationEnabled", 2}, {"intensity", 1}}))
        << "the animation starts, and stops at the script's end";
    widget.stop();
    EXPECT_FALSE(widget.animationEnabled());
}

// A value outside a property's type, or one the control refuses: the property keeps its value, nothing
// else changes, and the reason comes as refused() (and a warning), without a box.
TEST(LCDScreenWidget, RefusesValuesOutsideTheTypeAndThoseTheControlRefusesKeepingTheOldValue) {
    struct Case {
        const char* name;
        QVariant value;
        // An empty text means that a refusal is expected but its wording is not compared.
        QString message;
    };
    // The cases are of two kinds. Most lie outside the property's type, and the text names the
    // property and its bounds. The last three fit the type, as 0 fits 0 to 255, but the control
    // turns them down, with its own words where a text is given. The sets use the first bit past
    // their names: four borders take 1, 2, 4 and 8, so 16 is foreign.
    const std::vector<Case> cases = {
        {"noOfChars", 256, "noOfChars = 256 is outside 0 to 255"},
        {"intensity", 128, "intensity = 128 is outside -128 to 127"},
        {"pixelSpacing", -1, "pixelSpacing = -1 is outside 0 to 255"},
        {"dotMatrix", 99, "dotMatrix = 99 is none of mat5x7, mat7x9, mat9x12"},
        {"pixelSize", 1000, ""},
        {"borderStyle", -1, ""},
        {"dotMatrixBorders", 16, "dotMatrixBorders = 16 holds more than mbBottom, mbLeft, mbRight, mbTop"},
        {"specialEffects", 4, ""},
        {"pixelOn", QColor(), "pixelOn: an invalid colour"},
        {"noOfChars", 0, "Display needs at least one character!"},
        {"noOfLines", 0, "Display needs at least one line!"},
        {"pixelWidth", 0, ""},
    };
    for (const Case& c : cases) {
        LCDScreenWidget widget;
        const QVariant before = widget.property(c.name);
        const QSize size = widget.size();
        QSignalSpy refusals(&widget, &LCDScreenWidget::refused);
        // The map must be empty: a value set and then put back would still show up as signals.
        EXPECT_EQ(ChangesDuring(widget, [&] { widget.setProperty(c.name, c.value); }), Changes{}) << c.name;
        EXPECT_EQ(widget.property(c.name), before) << c.name;
        EXPECT_EQ(widget.size(), size) << c.name;
        // Exactly one refusal is expected, and the assertion guards the access to the first signal
        // below.
        ASSERT_EQ(refusals.count(), 1) << c.name;
        if (!c.message.isEmpty()) {
            EXPECT_EQ(refusals.at(0).at(0).toString(), c.message) << c.name;
        }
    }
}

TEST(LCDScreenWidget, ShowsTheControlsBoxOnlyWhenTheProgramAsksForIt) {
    LCDScreenWidget widget;
    EXPECT_FALSE(widget.messageBoxesEnabled());
    widget.setMessageBoxesEnabled(true);
    // Filled in by the timer's callback through a reference, so it has to exist until that
    // callback has run.
    QString shown;
    // The box is modal: it is read and closed from the event loop it runs.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // Leaves just the callback when no box is open; the text then stays empty and the
        // comparison below fails.
        ASSERT_NE(box, nullptr);
        shown = box->text();
        // Closing the box ends its event loop and lets the setter that opened it return.
        box->accept();
    });
    QSignalSpy refusals(&widget, &LCDScreenWidget::refused);
    // This call does not return until the box is closed, which is why the timer had to be set up
    // beforehand.
    widget.setNoOfChars(0);
    QCoreApplication::processEvents(); // without a box, the check runs here, while `shown` lives
    EXPECT_EQ(shown, "Display needs at least one character!");
    EXPECT_EQ(refusals.count(), 1) << "the signal comes as well";
}

TEST(LCDScreenWidget, RefusesAPictureOverThePixelLimitAndKeepsItsLastGoodSizeAndSettings) {
    LCDScreenWidget widget;
    // Large characters with large dots make one line of 255 characters very wide while it still
    // fits the limit. The number of lines then decides whether the picture is too big.
    widget.setDotMatrix(LCDScreenWidget::mat9x12);
    widget.setPixelSize(LCDScreenWidget::pix16x16);
    widget.setDotMatrixBorders(LCDScreenWidget::mbBottom | LCDScreenWidget::mbLeft |
                               LCDScreenWidget::mbRight | LCDScreenWidget::mbTop);
    widget.setNoOfChars(255);
    const QSize good = widget.size();
    // The limit is 2 to the 26th, or 67108864 pixels. The product is formed in 64 bits so that it
    // cannot overflow an int, and the assertion makes sure the starting picture is within bounds.
    ASSERT_LE(std::int64_t{good.width()} * good.height(), std::int64_t{1} << 26);
    QSignalSpy refusals(&widget, &LCDScreenWidget::refused);
    // One line of dots alone is 36720 by 192 pixels. 255 lines make that 36720 by 48960, about 1.8
    // thousand million pixels and far over the limit.
    widget.setNoOfLines(255);
    ASSERT_EQ(refusals.count(), 1);
    EXPECT_EQ(refusals.at(0).at(0).toString(), "Out of system resources");
    // Back to the single line it had before, so the refused count is not left in the property.
    EXPECT_EQ(widget.noOfLines(), 1);
    EXPECT_EQ(widget.size(), good);
    EXPECT_EQ(QSize(widget.Screen().Width(), widget.Screen().Height()), good) << "the control went back too";
    // Grabbing paints the widget, which shows that a picture of the old size can still be made
    // after the refusal.
    EXPECT_EQ(widget.grab().size(), good);
}

TEST(LCDScreenWidget, RunsItsScriptOnQtTimersWithTheAnimatorsEventsAsSignals) {
    LCDScreenWidget widget;
    widget.setLines({"ABC"});
    widget.setScript({"[horzscroll(-1);]", "[horzscroll(-1);]"});
    // Setting a script is enough to give the widget an animator, and the control must point to
    // that same one.
    ASSERT_NE(widget.Animator(), nullptr);
    EXPECT_EQ(widget.Screen().LCDAnimator(), widget.Animator());
    // Both spies are attached before the start so that the first step cannot go uncounted.
    QSignalSpy lines(&widget, &LCDScreenWidget::lineExecuted);
    QSignalSpy ends(&widget, &LCDScreenWidget::codeEnded);
    widget.setAnimationDelay(5);
    widget.start();

    const lcd::TLCDScreen& screen = widget.Screen();
    // The end of the code is the last event looked for, so both lines have run once it has come.
    ASSERT_TRUE(WaitFor([&] { return ends.count() > 0; }));
    EXPECT_FALSE(widget.animationEnabled()) << "not repeating: it stops at the end";
    // The text wraps within the 10 characters of the line. ABC with seven blanks becomes "BC
    // A" after the first step and "C       AB" after the second.
    EXPECT_EQ(screen.DisplayLines()[0], "C       AB") << "scrolled twice";
    ASSERT_EQ(lines.count(), 2);
    // The signal carries the line's index, counted from 0 and in the order the lines ran.
    EXPECT_EQ(lines.at(0).at(0).toInt(), 0);
    EXPECT_EQ(lines.at(1).at(0).toInt(), 1);
    EXPECT_EQ(ends.count(), 1);
    EXPECT_EQ(widget.script(), (QStringList{"[horzscroll(-1);]", "[horzscroll(-1);]"}));

    // An empty script removes the animator. The control's link must be cleared as well, or it
    // would still point to the one that is gone.
    widget.setScript({});
    EXPECT_EQ(widget.Animator(), nullptr);
    EXPECT_EQ(screen.LCDAnimator(), nullptr);
}

TEST(LCDScreenWidget, ReportsAScriptErrorAsASignalWithoutABox) {
    LCDScreenWidget widget;
    // Setting the script reports nothing that the test looks at: the spy is attached afterwards
    // and waits for the error of the running line.
    widget.setScript({"[horzscroll(x);]"});
    QSignalSpy errors(&widget, &LCDScreenWidget::scriptError);
    widget.setAnimationDelay(5);
    widget.start();
    ASSERT_TRUE(WaitFor([&] { return errors.count() > 0; }));
    widget.stop();
    EXPECT_EQ(errors.at(0).at(0).toString(), "'x' is not a valid integer value");
}

TEST(LCDScreenWidget, LetsAHandlerReplaceTheScriptWhenItEnds) {
    LCDScreenWidget widget;
    widget.setLines({"ABC"});
    widget.setScript({"[horzscroll(-1);]"});
    int ends = 0;
    // The handler runs inside the signal's emission, so the script is replaced and restarted while
    // the widget is still reporting the end of the old one.
    QObject::connect(&widget, &LCDScreenWidget::codeEnded, [&] {
        ++ends;
        widget.setScript({"[horzscroll(1);]"});
        widget.start();
    });
    widget.setAnimationDelay(1);
    widget.start();
    // The first end comes from the original script. Two more show that the replacement runs, and
    // that it can itself be replaced from the handler.
    ASSERT_TRUE(WaitFor([&] { return ends >= 3; }));
    // The handler starts the animation again at each end, so it has to be stopped from outside.
    widget.stop();
}

TEST(LCDScreenWidget, GivesItsPictureAsAnRgb32ImageOfTheControlsSurface) {
    LCDScreenWidget widget;
    widget.setNoOfChars(3);
    // The literal is split so that the B is not read as a further digit of the hex escape.
    widget.setLines({"A\x0A"
                     "B"});
    widget.setPixelOn(QColor(255, 0, 0));
    const QImage image = widget.image();
    EXPECT_EQ(image.format(), QImage::Format_RGB32);
    EXPECT_TRUE(ShowsSurface(image, widget.Screen().Surface()));
    // The picture from image() and the one painted by the widget at ratio 1 must agree pixel for
    // pixel.
    EXPECT_EQ(image, Shown(widget));
}

TEST(LCDScreenWidget, GivesTheControlTheWidgetsEnabledState) {
    LCDScreenWidget widget;
    // Goes through QWidget's own setter, so the widget has to pass the state on to the control.
    // The second half checks the way back.
    widget.setEnabled(false);
    EXPECT_FALSE(widget.Screen().Enabled());
    widget.setEnabled(true);
    EXPECT_TRUE(widget.Screen().Enabled());
}

TEST(LCDScreenWidget, MapsTextToTheControlsCodesThroughWindows1252) {
    struct Case {
        QString text;
        std::string codes;
        // False where characters were replaced: a '?' cannot tell which character it stood for.
        bool roundTrip;
    };
    // The euro sign and its neighbours sit at 80 to 9F in Windows-1252, while A0 to FF have the
    // same numbers as in Unicode. U+0085 has no code because position 85 holds the ellipsis. The
    // emoji takes two QChars but must give a single '?', so three characters give three.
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
