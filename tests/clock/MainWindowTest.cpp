// SPDX-License-Identifier: MIT
#include "ClockFixture.h"
#include "tk/FormDescription.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QScreen>
#include <functional>
#include <utility>
#include <vector>

namespace kelvor::test {
namespace {

using MainWindowTest = ClockTest;

// Compares the main window with its stored description, then operates it. The first tests check
// geometry, component order, label, display properties and menu right after creation; the later
// ones advance the virtual timers or send mouse and keyboard events. A table of display properties
// serves twice, for the parsed description and for the live component. The last two tests create
// no main window: they check the label's reading direction under several locales and the
// arithmetic that centres a frame.
TEST_F(MainWindowTest, WindowAsStored) {
    Tfrm_main& form = CreateMain();
    QWidget& window = form.Window();

    EXPECT_EQ(window.windowTitle(), "Kelvor Binary Clock v1.0");
    // The window type is a value spread over several bits, so it is masked out and compared whole;
    // testing a single flag could match other types as well.
    EXPECT_EQ(window.windowFlags() & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(form.ClientWidget()->size(), QSize(303, 53));
    // An empty main menu: no menu bar, so the window is the client area.
    EXPECT_EQ(form.Menu(), &form.MainMenu1);
    EXPECT_EQ(form.MainMenu1.Count(), 0);
    EXPECT_FALSE(form.HasMenuBar());
    EXPECT_EQ(window.size(), QSize(303, 53));
    // Equal minimum and maximum sizes mean that the user cannot resize the window.
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    EXPECT_EQ(window.palette().color(QPalette::Window), QColor(Qt::black));
    EXPECT_EQ(window.palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_EQ(window.font().pixelSize(), 11);
    EXPECT_EQ(form.PopupMenu(), &form.PopupMenu1);
    EXPECT_TRUE(form.Showing());

    // The offscreen platform frames its windows with a few pixels: the frame is centred, not the client's
    // corner put where the frame's should be.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect frame = window.frameGeometry();
    // If the frame added no height, centring the client area and centring the frame would give the
    // same place, and the next check would prove nothing.
    ASSERT_GT(frame.height(), 53);
    EXPECT_EQ(frame.topLeft(), QPoint(screen.x() + (screen.width() - frame.width()) / 2,
                                      screen.y() + (screen.height() - frame.height()) / 2));
    EXPECT_EQ(window.geometry().size(), QSize(303, 53));
}

TEST_F(MainWindowTest, ComponentsInDeclarationOrder) {
    Tfrm_main& form = CreateMain();
    // Creation order, which is not the menu's order: Exit2 comes before About2 here but after it
    // in the popup menu.
    const std::vector<std::string> expected = {
        "time_tick",  "LCDScreen2",   "Label1",           "MainMenu1",
        "PopupMenu1", "AlwaysOnTop1", "ShowNumericTime1", "N24HourFormat1",
        "N1",         "BinaryForm1",  "HexadecimalForm1", "N2",
        "Exit2",      "About2"};
    std::vector<std::string> names;
    for (int i = 0; i < form.ComponentCount(); ++i)
        names.push_back(form.Components(i).Name());
    EXPECT_EQ(names, expected);
}

TEST_F(MainWindowTest, LabelAsStoredShowsTheTimeFromTheStart) {
    Tfrm_main& form = CreateMain();
    QLabel& label = form.Label1.Label();

    // The label takes the bottom 13 of the client area's 53 rows, so it starts at row 40.
    EXPECT_EQ(label.geometry(), QRect(0, 40, 303, 13));
    EXPECT_EQ(form.Label1.Align(), tkqt::TAlign::alBottom);
    EXPECT_EQ(form.Label1.Alignment(), tkqt::TAlignment::taCenter);
    EXPECT_EQ(form.Label1.Layout(), tkqt::TTextLayout::tlCenter);
    EXPECT_EQ(label.alignment(), Qt::AlignHCenter | Qt::AlignVCenter);
    EXPECT_EQ(form.Label1.BiDiMode(), tkqt::TBiDiMode::bdRightToLeftReadingOnly);
    EXPECT_TRUE(form.Label1.ParentFont());
    EXPECT_TRUE(form.Label1.ParentColor());
    EXPECT_TRUE(label.isVisible());
    // FormCreate has composed the first face: no "N/A".
    EXPECT_EQ(form.Label1.Caption(), "13:05:09");
    // The caption is held by the component and the text by the Qt label; both must carry the time.
    EXPECT_EQ(label.text(), "13:05:09");
}

// Values are kept as text because both users of the table compare text: the parser's output and
// the formatted property of the live display.
struct StoredProperty {
    const char* Name;
    const char* Value;
};

// The display's settings in the order the window applies them.
const StoredProperty kLCDScreen2[] = {
    {"Left", "6"},
    {"Top", "8"},
    {"Width", "292"},
    {"Height", "28"},
    {"AnimationDelay", "250"},
    {"AnimationEnabled", "False"},
    {"AnimationRepeating", "False"},
    {"BorderColor", "clBlack"},
    {"BorderSpace", "3"},
    {"BorderStyle", "bsLowered"},
    {"CharSpacing", "1"},
    {"Color", "clBlack"},
    {"DotMatrix", "mat5x7"},
    {"DotMatrixBorders", "[]"},
    {"HorzScrollMode", "smIndependant"},
    {"Intensity", "127"},
    {"LineSpacing", "1"},
    {"NoOfLines", "1"},
    {"NoOfChars", "19"},
    {"PixelHeight", "2"},
    {"PixelOff", "clGreen"},
    {"PixelOn", "clLime"},
    {"PixelShape", "psSquare"},
    {"PixelSize", "pixCustom"},
    {"PixelSpacing", "1"},
    {"PixelWidth", "2"},
    {"SpecialEffects", "[]"},
};

TEST_F(MainWindowTest, EmbeddedDescriptionHoldsExactlyTheStoredSettingsInOrder) {
    const tk::TFormDescription form = tk::ParseFormDescription(LCDScreen2Form, "LCDScreen2");
    EXPECT_EQ(form.ObjectName, "LCDScreen2");
    EXPECT_EQ(form.ClassName, "TLCDScreen");
    // The loop indexes both lists with one counter, so it may run only when their sizes agree.
    ASSERT_EQ(form.Items.size(), std::size(kLCDScreen2));
    for (std::size_t i = 0; i < form.Items.size(); ++i) {
        EXPECT_EQ(form.Items[i].Name, kLCDScreen2[i].Name) << "item " << i;
        EXPECT_EQ(form.Items[i].Value, kLCDScreen2[i].Value) << "item " << i;
        // An empty set such as the one of DotMatrixBorders is written with brackets, yet it is a
        // single value and not a list.
        EXPECT_FALSE(form.Items[i].IsList);
    }
}

TEST_F(MainWindowTest, DisplayAsStoredAndShownAt6And8) {
    Tfrm_main& form = CreateMain();
    const tk::TPropertyTable& table = lcd::TLCDScreen::PropertyTable();
    for (const StoredProperty& p : kLCDScreen2) {
        const tk::TPropertyInfo* info = table.Find(p.Name);
        ASSERT_NE(info, nullptr) << p.Name;
        // Formatting the live value back to text shows that the setting reached the component,
        // which the parser test alone cannot tell.
        EXPECT_EQ(tk::FormatPropertyValue(*info, form.LCDScreen2), p.Value) << p.Name;
    }
    EXPECT_EQ(form.LCDScreen2.LCDAnimator(), nullptr);
    EXPECT_EQ(form.LCDScreen2.Lines().Strings(), std::vector<std::string>{"01101:000101:001001"});

    QWidget* host = form.GraphicControlWidget(form.LCDScreen2);
    ASSERT_NE(host, nullptr);
    // The host widget has to repeat the stored Left, Top, Width and Height: 6, 8, 292 and 28.
    EXPECT_EQ(host->geometry(), QRect(6, 8, 292, 28));
    EXPECT_TRUE(host->isVisible());
}

TEST_F(MainWindowTest, WindowShowsTheDisplaySurfaceAsItStands) {
    Tfrm_main& form = CreateMain();
    // Conversion to RGB32 gives opaque pixels in one known layout, so they can be compared
    // directly with those of the display's surface.
    const QImage shot = form.Window().grab().toImage().convertToFormat(QImage::Format_RGB32);
    const tk::TBitmap& surface = form.LCDScreen2.Surface();
    ASSERT_EQ(surface.Width(), 292);
    ASSERT_EQ(surface.Height(), 28);
    // Differences are counted and reported once, since a shifted picture could otherwise print up
    // to 292 * 28 = 8176 failures.
    int wrong = 0;
    for (int y = 0; y < surface.Height(); ++y)
        for (int x = 0; x < surface.Width(); ++x)
            if (shot.pixel(6 + x, 8 + y) != surface.At(x, y))
                ++wrong;
    EXPECT_EQ(wrong, 0);
    // Around the display, the window's black.
    EXPECT_EQ(shot.pixel(2, 2), 0xFF000000u);
    // The display covers columns 6 to 297 and rows 8 to 35, and the label starts at row 40, so
    // this point lies outside both.
    EXPECT_EQ(shot.pixel(300, 38), 0xFF000000u);
}

TEST_F(MainWindowTest, ContextMenuItemsInOrderWithPlainMarks) {
    Tfrm_main& form = CreateMain();
    const struct {
        const char* Name;
        const char* Caption;
    } expected[] = {
        {"AlwaysOnTop1", "Always On &Top"},
        {"ShowNumericTime1", "Show &Numeric Time"},
        {"N24HourFormat1", "&24-Hour Format"},
        {"N1", "-"},
        {"BinaryForm1", "&Binary Form"},
        {"HexadecimalForm1", "&Hexadecimal Form"},
        {"N2", "-"},
        {"About2", "&About..."},
        {"Exit2", "E&xit"},
    };
    // The loop below indexes items, actions and expected entries up to 8, so both counts must hold
    // first.
    ASSERT_EQ(form.PopupMenu1.Count(), 9);
    const QList<QAction*> actions = form.PopupMenu1.Menu().actions();
    ASSERT_EQ(actions.size(), 9);
    for (int i = 0; i < 9; ++i) {
        const tkqt::TMenuItem& item = form.PopupMenu1.Items(i);
        EXPECT_EQ(item.Name(), expected[i].Name) << i;
        EXPECT_EQ(item.Caption(), expected[i].Caption) << i;
        // Addresses are compared, so the Qt menu must hold the items' own actions and not copies
        // with the same text.
        EXPECT_EQ(actions[i], &item.Action());
        EXPECT_EQ(actions[i]->isSeparator(), std::string(expected[i].Caption) == "-");
        if (!actions[i]->isSeparator()) {
            // The ampersand of the access key stays in the action's text, so the captions can be
            // compared unchanged.
            EXPECT_EQ(actions[i]->text().toStdString(), expected[i].Caption);
        }
        // Without a group Qt does not keep the two form items exclusive; the command handlers have
        // to set both marks.
        EXPECT_EQ(actions[i]->actionGroup(), nullptr) << "no item belongs to a group";
    }
    EXPECT_EQ(&form.PopupMenu1.Items(7), &form.About2);
    EXPECT_EQ(&form.PopupMenu1.Items(8), &form.Exit2);
    EXPECT_TRUE(form.PopupMenu1.AutoPopup());
    EXPECT_EQ(form.PopupMenu1.MenuAnimation(), tkqt::TMenuAnimation::maTopToBottom);
}

TEST_F(MainWindowTest, TickRecomposesBothTextsEverySecond) {
    Tfrm_main& form = CreateMain();
    EXPECT_EQ(form.time_tick.Interval(), 1000u);
    EXPECT_TRUE(form.time_tick.Enabled());
    // A timer that is not scheduled would make the Advance calls below pass time without any tick.
    ASSERT_TRUE(timers.Scheduled(form.time_tick));

    // Whatever Lines held, one line afterwards.
    form.LCDScreen2.Lines().Add("stray");
    form.LCDScreen2.Lines().Add("lines");
    // The time is changed before the timer fires, because the tick reads it at that moment.
    now = TimeOfDay(0, 0, 0);
    // One millisecond short of the interval nothing may fire, and the next millisecond must bring
    // exactly one tick.
    EXPECT_EQ(timers.Advance(999), 0);
    EXPECT_EQ(timers.Advance(1), 1);
    EXPECT_EQ(form.LCDScreen2.Lines().Strings(), std::vector<std::string>{"00000:000000:000000"});
    EXPECT_EQ(form.Label1.Caption(), "00:00:00");

    now = TimeOfDay(23, 59, 59);
    timers.Advance(1000);
    // Hour 23 is 16 + 4 + 2 + 1, or 10111, and 59 is 111011, the largest values that the fields
    // have to show.
    EXPECT_EQ(form.LCDScreen2.Lines().Strings(), std::vector<std::string>{"10111:111011:111011"});
    EXPECT_EQ(form.Label1.Caption(), "23:59:59");
}

TEST_F(MainWindowTest, BothTextsComeFromOneReadingOfTheClock) {
    // A clock that moves on with every reading: each composition must read it exactly once.
    int readings = 0;
    TMainOptions options;
    options.SettingsDir = dir.Str();
    // Each call returns a later second than the one before. If label and display read the clock
    // separately, they would show different seconds and the count would be too high.
    options.Now = [&] {
        return TimeOfDay(0, 0, readings++);
    };
    // The form is created directly because CreateMain supplies its own clock, which returns a
    // fixed time.
    Tfrm_main& form = app.CreateForm<Tfrm_main>(std::move(options));
    EXPECT_EQ(readings, 1);
    EXPECT_EQ(form.Label1.Caption(), "00:00:00");
    EXPECT_EQ(form.LCDScreen2.Lines()[0], "00000:000000:000000");
    timers.Advance(1000);
    // One reading at creation and one for the tick. The second returns 1 as its seconds, which
    // both texts must show.
    EXPECT_EQ(readings, 2);
    EXPECT_EQ(form.Label1.Caption(), "00:00:01");
    EXPECT_EQ(form.LCDScreen2.Lines()[0], "00000:000000:000001");
}

TEST_F(MainWindowTest, RightClickAnywhereOpensTheSameMenu) {
    Tfrm_main& form = CreateMain();
    QWidget* display = form.GraphicControlWidget(form.LCDScreen2);
    ASSERT_NE(display, nullptr);
    const struct {
        const char* Where;
        QWidget* Widget;
        // The point is in the coordinates of the widget that receives the event; the loop maps it
        // to the screen for the event's global position.
        QPoint At;
    } places[] = {
        {"display", display, {100, 14}},
        {"label", &form.Label1.Label(), {150, 6}},
        {"background", form.ClientWidget(), {2, 2}},
    };
    for (const auto& place : places) {
        QMenu& menu = form.PopupMenu1.Menu();
        ASSERT_FALSE(menu.isVisible());
        QContextMenuEvent event(QContextMenuEvent::Mouse, place.At, place.Widget->mapToGlobal(place.At));
        // The event is delivered before sendEvent returns, so the menu can be checked at once. Qt
        // passes an event that a widget ignores on to its parent, so the display and the label
        // need no menu of their own.
        QApplication::sendEvent(place.Widget, &event);
        EXPECT_TRUE(menu.isVisible()) << place.Where;
        // The next round asserts that the menu is closed, so each place has to open it anew.
        menu.hide();
    }
}

// Keyboard users open the menu at the window, wherever the pointer is, and close it with Escape.
TEST_F(MainWindowTest, ShiftF10AndTheMenuKeyOpenTheMenuAtTheWindow) {
    Tfrm_main& form = CreateMain();
    QMenu& menu = form.PopupMenu1.Menu();
    // A popup's position is in screen coordinates, so the client area is mapped there before the
    // two are compared.
    const QRect client(form.ClientWidget()->mapToGlobal(QPoint(0, 0)), form.ClientWidget()->size());
    const struct {
        const char* Keys;
        std::function<void()> Press;
    } ways[] = {
        {"Shift+F10",
         [&] {
             // The key goes to the window itself, so the result does not depend on which widget
             // has the focus.
             QKeyEvent press(QEvent::KeyPress, Qt::Key_F10, Qt::ShiftModifier);
             QApplication::sendEvent(&form.Window(), &press);
         }},
        {"Menu key",
         [&] {
             // What Qt makes of the menu key: a context-menu event from the keyboard, at the pointer.
             QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(900, 700), QPoint(900, 700));
             // The point 900, 700 lies beyond a window of 303 by 53 in its own coordinates, so the
             // event's position cannot serve as the place for the menu.
             QApplication::sendEvent(&form.Window(), &event);
         }},
    };
    for (const auto& way : ways) {
        ASSERT_FALSE(menu.isVisible());
        way.Press();
        ASSERT_TRUE(menu.isVisible()) << way.Keys;
        // Only the menu's top left corner has to be inside the client area; the menu itself is
        // free to reach beyond it.
        EXPECT_TRUE(client.contains(menu.pos())) << way.Keys;
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // Escape is sent to the open menu rather than to the window. It also closes the menu for
        // the next round.
        QApplication::sendEvent(&menu, &escape);
        EXPECT_FALSE(menu.isVisible()) << way.Keys;
    }
    // F10 alone and other shifted keys are not the menu's.
    const std::pair<Qt::Key, Qt::KeyboardModifiers> others[] = {
        {Qt::Key_F10, Qt::NoModifier},
        {Qt::Key_F10, Qt::ControlModifier | Qt::ShiftModifier},
        {Qt::Key_F9, Qt::ShiftModifier},
    };
    // Modifiers must match exactly: F10 with Control and Shift contains Shift but may not open the
    // menu.
    for (const auto& [key, modifiers] : others) {
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(&form.Window(), &press);
        EXPECT_FALSE(menu.isVisible()) << key;
    }
}

// Puts the default locale to one for a test, and back.
class DefaultLocale {
public:
    // A default-constructed QLocale takes on the current default. It is saved in the initializer,
    // before the body replaces that default.
    explicit DefaultLocale(const QLocale& locale) : saved_(QLocale()) { QLocale::setDefault(locale); }
    ~DefaultLocale() { QLocale::setDefault(saved_); }

private:
    QLocale saved_;
};

// Right-to-left needs both conditions, the mode and a locale written that way. Arabic with
// bdLeftToRight and English with bdRightToLeftReadingOnly each meet only one and stay left to
// right.
TEST(LabelReadingTest, RightToLeftOnlyUnderARightToLeftLocale) {
    const struct {
        QLocale::Language Language;
        tkqt::TBiDiMode Mode;
        bool RightToLeft;
    } cases[] = {
        {QLocale::English, tkqt::TBiDiMode::bdRightToLeftReadingOnly, false},
        {QLocale::German, tkqt::TBiDiMode::bdRightToLeftReadingOnly, false},
        {QLocale::Arabic, tkqt::TBiDiMode::bdRightToLeftReadingOnly, true},
        {QLocale::Hebrew, tkqt::TBiDiMode::bdRightToLeftReadingOnly, true},
        {QLocale::Persian, tkqt::TBiDiMode::bdRightToLeftReadingOnly, true},
        {QLocale::Arabic, tkqt::TBiDiMode::bdLeftToRight, false},
    };
    for (const auto& c : cases) {
        // The locale is set before the label is made and restored after the label is gone, as
        // locals are destroyed in reverse order.
        DefaultLocale locale{QLocale(c.Language)};
        tkqt::TLabel label(nullptr);
        // Left alignment is the telling case: Qt mirrors it in a right-to-left widget unless
        // AlignAbsolute is set, which is why that flag is expected below.
        label.SetAlignment(tkqt::TAlignment::taLeftJustify);
        label.SetBiDiMode(c.Mode);
        label.SetCaption("01:05:09 PM");
        const QString name = QLocale(c.Language).name();
        EXPECT_EQ(label.RightToLeftReading(), c.RightToLeft) << name.toStdString();
        EXPECT_EQ(label.Label().layoutDirection(), c.RightToLeft ? Qt::RightToLeft : Qt::LeftToRight)
            << name.toStdString();
        // Reading order only: the text stays where its alignment puts it.
        EXPECT_EQ(label.Label().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft | Qt::AlignAbsolute)
            << name.toStdString();
        EXPECT_EQ(label.Caption(), "01:05:09 PM");
    }
}

} // namespace
} // namespace kelvor::test

namespace kelvor::test {
namespace {

// A window manager's frame, of whatever margins, is centred together with the client area: the client then
// sits off the middle by half the difference of opposite margins only.
TEST(WindowCentringTest, TheFrameIsCentredWithTheClientArea) {
    const QRect screen(0, 0, 1024, 768);
    const QSize client(303, 53);
    // Margins are given as left, top, right and bottom. The set has no frame at all, thick title
    // bars, and a frame with a top margin only.
    const QMargins frames[] = {{0, 0, 0, 0}, {1, 20, 1, 1}, {4, 24, 4, 4}, {0, 10, 0, 0}};
    for (const QMargins& frame : frames) {
        // With margins 1, 20, 1, 1 the client area of 303 by 53 grows to 305 by 74.
        const QSize outer = client.grownBy(frame);
        // Half of the space left over goes before the frame, rounded down: for a width of 305 on
        // 800 that is 495 / 2 = 247, counted from the area's own left edge.
        const QPoint at = tkqt::CentredPosition(screen, outer);
        const QRect placed(at, outer);
        // One pixel of tolerance covers the halving of odd differences in whole numbers.
        EXPECT_LE(std::abs(placed.center().x() - screen.center().x()), 1);
        EXPECT_LE(std::abs(placed.center().y() - screen.center().y()), 1);
        const QRect clientArea = placed.marginsRemoved(frame);
        EXPECT_EQ(clientArea.size(), client);
        // Doubling the offset avoids half pixels. With 20 above and 1 below, the frame starts at
        // row 347 and the client area's centre is row 393 against the screen's 383. Twice that
        // offset is 20, against a margin difference of 19, which is within the tolerance of 2.
        EXPECT_LE(
            std::abs(2 * (clientArea.center().y() - screen.center().y()) - (frame.top() - frame.bottom())), 2)
            << frame.top();
    }
    // Off the screen's origin, in its available area.
    EXPECT_EQ(tkqt::CentredPosition(QRect(100, 30, 800, 600), QSize(305, 74)), QPoint(100 + 247, 30 + 263));
}

} // namespace
} // namespace kelvor::test
