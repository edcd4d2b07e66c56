// SPDX-License-Identifier: MIT
// The title bar a form draws where the window system draws none: the buttons its border allows, its caption
// whole, its client area untouched below it, and its close button closing the form as a window manager's
// does.

#include "tkqt/TitleBar.h"

#include "tkqt/Application.h"
#include "tkqt/Forms.h"
#include "tkqt/Menus.h"

#include <QApplication>
#include <QFontMetrics>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kelvor::test {
namespace {

using tkqt::TBorderIcons;
using tkqt::TFormBorderStyle;
using tkqt::TTitleButton;
using tkqt::TTitleButtons;

// With every icon asked for, a button missing from a row's Expected is missing because of the
// border style alone.
constexpr TBorderIcons kAllIcons{.biSystemMenu = true, .biMinimize = true, .biMaximize = true};

// Name becomes the end of the test's name, so it must be unique among the rows and hold only
// letters, digits and underscores. Expected is checked twice: against Buttons(), and button by
// button against the rectangles and visible widgets.
struct ButtonsCase {
    const char* Name;
    TFormBorderStyle Style;
    TBorderIcons Icons;
    TTitleButtons Expected;
};

// Buttons a row leaves out of Expected count as not wanted. For example, {.Close = true} also says
// that neither minimise nor maximise may appear.
const ButtonsCase kButtonsCases[] = {
    // Tool windows and dialogs: close alone, whatever icons they ask for.
    {"ToolWindow", TFormBorderStyle::bsToolWindow, kAllIcons, {.Close = true}},
    {"ToolWindowWithoutMaximize",
     TFormBorderStyle::bsToolWindow,
     {.biSystemMenu = true, .biMinimize = true, .biMaximize = false},
     {.Close = true}},
    {"SizeToolWin", TFormBorderStyle::bsSizeToolWin, kAllIcons, {.Close = true}},
    {"Dialog", TFormBorderStyle::bsDialog, kAllIcons, {.Close = true}},
    // A single border is a fixed size: nothing to maximise.
    {"Single", TFormBorderStyle::bsSingle, kAllIcons, {.Minimize = true, .Close = true}},
    {"SingleWithoutMinimize",
     TFormBorderStyle::bsSingle,
     {.biSystemMenu = true, .biMinimize = false, .biMaximize = true},
     {.Close = true}},
    {"Sizeable",
     TFormBorderStyle::bsSizeable,
     kAllIcons,
     {.Minimize = true, .Maximize = true, .Close = true}},
    {"SizeableWithoutSystemMenu",
     TFormBorderStyle::bsSizeable,
     {.biSystemMenu = false, .biMinimize = true, .biMaximize = true},
     {.Minimize = true, .Maximize = true}},
};

class ButtonsTest : public ::testing::TestWithParam<ButtonsCase> {};

TEST_P(ButtonsTest, TheBarCarriesOnlyTheButtonsTheBorderAndIconsAllow) {
    const ButtonsCase& c = GetParam();
    tkqt::TApplication app;
    tkqt::TForm& form = app.CreateForm<tkqt::TForm>();
    form.SetBorderStyle(c.Style);
    form.SetBorderIcons(c.Icons);
    form.SetClientSize(303, 53);
    // The bar has to be asked for, because offscreen a form leaves decoration to the window
    // system. It comes last here, so the bar is made for a form that already has its style, icons
    // and size.
    form.SetDrawsTitleBar(true);
    const tkqt::TitleBar* bar = form.DrawnTitleBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->Buttons(), c.Expected);

    // Each shown button is a visible square at the right, in the order close, maximise, minimise.
    std::vector<TTitleButton> shown;
    // The left edge of the last button found, starting at the bar's right end. In a bar 303 wide
    // and, say, 20 high, close starts at 283, maximise at 263 and minimise at 243.
    int right = bar->width();
    for (const auto& [kind, wanted] : {std::pair{TTitleButton::Close, c.Expected.Close},
                                       std::pair{TTitleButton::Maximize, c.Expected.Maximize},
                                       std::pair{TTitleButton::Minimize, c.Expected.Minimize}}) {
        const QRect button = bar->ButtonRect(kind);
        // A button that is not wanted has an empty rectangle and leaves `right` alone, so the next
        // one must close the gap: without maximise, minimise takes the place directly beside
        // close.
        EXPECT_EQ(button.isEmpty(), !wanted);
        if (!wanted)
            continue;
        EXPECT_EQ(button, QRect(right - bar->BarHeight(), 0, bar->BarHeight(), bar->BarHeight()));
        right = button.left();
        shown.push_back(kind);
    }
    int visible = 0;
    // The form is never shown, so isVisible() would be false for every button. isVisibleTo(bar)
    // asks whether the button would appear if the bar did. The count catches a button with an
    // empty rectangle that was not hidden.
    for (const auto* button : bar->findChildren<tkqt::TitleBarButton*>())
        visible += button->isVisibleTo(bar) ? 1 : 0;
    EXPECT_EQ(visible, static_cast<int>(shown.size()));
    // By now `right` is the left edge of the leftmost shown button.
    EXPECT_LE(bar->CaptionRect().right(), right) << "the caption runs under a button";

    // The window system is asked for no decoration of its own.
    EXPECT_TRUE(form.Window().windowFlags().testFlag(Qt::FramelessWindowHint));
    for (const Qt::WindowType hint : {Qt::WindowTitleHint, Qt::WindowCloseButtonHint,
                                      Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint})
        EXPECT_FALSE(form.Window().windowFlags().testFlag(hint)) << hint;
}

INSTANTIATE_TEST_SUITE_P(BorderStyles, ButtonsTest, ::testing::ValuesIn(kButtonsCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// Covers three ways to have no bar: never asked for, asked for on a form without a border, and
// turned off again.
TEST(FormTitleBar, ABorderlessFormOrOneThatDrawsNoBarHasNone) {
    tkqt::TApplication app;
    tkqt::TForm& form = app.CreateForm<tkqt::TForm>();
    form.SetBorderStyle(TFormBorderStyle::bsToolWindow);
    EXPECT_FALSE(form.DrawsTitleBar()) << "offscreen, the window system's decoration stays";
    EXPECT_EQ(form.DrawnTitleBar(), nullptr);
    // Taken before any bar exists and under bsToolWindow. The style is set back to that before the
    // last comparison, so a difference there comes from the bar or the style changes leaving
    // something behind.
    const Qt::WindowFlags flags = form.Window().windowFlags();
    form.SetDrawsTitleBar(true);
    // The request for a bar is still on here; the border style overrules it.
    form.SetBorderStyle(TFormBorderStyle::bsNone);
    EXPECT_EQ(form.DrawnTitleBar(), nullptr);
    form.SetBorderStyle(TFormBorderStyle::bsToolWindow);
    form.SetDrawsTitleBar(false);
    EXPECT_EQ(form.DrawnTitleBar(), nullptr);
    EXPECT_EQ(form.Window().windowFlags(), flags)
        << "without the bar, the flags are the window system's again";
}

// The client area keeps its size and every pixel, below the bar and the menu bar; the bar adds to the height.
TEST(FormTitleBar, TheClientAreaKeepsItsSizeAndPixelsBelowTheBar) {
    tkqt::TApplication app;
    tkqt::TForm& form = app.CreateForm<tkqt::TForm>();
    form.SetBorderStyle(TFormBorderStyle::bsToolWindow);
    // Against black, a strip of the bar painted over the client area would change the compared
    // picture.
    form.SetColor(tk::clBlack);
    form.SetClientSize(303, 53);
    auto& menu = form.Make<tkqt::TMainMenu>();
    auto& item = form.Make<tkqt::TMenuItem>();
    item.SetCaption("&File");
    menu.Add(item);
    form.SetMenu(&menu);
    QWidget& window = form.Window();
    QWidget* client = form.ClientWidget();
    // grab() draws the window without showing it and lays it out first, so the client's position
    // is read after this line.
    const QImage before = window.grab().toImage();
    // Without a bar only the menu bar lies above the client area, so the client's y is the menu
    // bar's height. The size check below confirms it.
    const int menuHeight = client->y();
    ASSERT_GT(menuHeight, 0);
    ASSERT_EQ(before.size(), QSize(303, menuHeight + 53));

    form.SetDrawsTitleBar(true);
    const tkqt::TitleBar* bar = form.DrawnTitleBar();
    ASSERT_NE(bar, nullptr);
    const int barHeight = bar->BarHeight();
    EXPECT_GE(barHeight, QFontMetrics(tkqt::TitleBar::CaptionFont()).height());
    EXPECT_EQ(bar->geometry(), QRect(0, 0, 303, barHeight));
    EXPECT_EQ(client->size(), QSize(303, 53));
    EXPECT_EQ(client->y(), barHeight + menuHeight) << "bar, then menu bar, then client area";
    // With a bar of 24 and a menu bar of 20, for example, the window grows from 73 to 97 high and
    // the client area stays at 53.
    EXPECT_EQ(window.size(), QSize(303, barHeight + menuHeight + 53));
    const QImage after = window.grab().toImage();
    ASSERT_EQ(after.size(), QSize(303, barHeight + before.height()));
    // Cutting the bar off the top must leave exactly the earlier picture, so a shifted, covered or
    // resized row fails.
    EXPECT_EQ(after.copy(0, barHeight, 303, before.height()), before)
        << "the menu bar and client area moved down whole";

    // Turning the bar off must give back the height it added, not leave a gap or shrink the client
    // area.
    form.SetDrawsTitleBar(false);
    EXPECT_EQ(window.size(), before.size());
    EXPECT_EQ(client->y(), menuHeight);
}

struct CaptionCase {
    const char* Name;
    const char* Caption;
    bool Fits; // in a 303-pixel bar with an icon and a close button
};

// Beyond plain ASCII, the rows bring an accented letter and Japanese characters, whose widths
// differ from Latin ones.
const CaptionCase kCaptionCases[] = {
    {"Clock", "Kelvor Binary Clock v1.0", true},
    {"German", "Kelvor Binäruhr v1.0", true},
    {"Japanese", "Kelvor バイナリ時計 v1.0", true},
    {"Short", "About", true},
    {"TooLong", "A caption far too long for any bar of three hundred pixels to hold it whole, however small",
     false},
};

class CaptionTest : public ::testing::TestWithParam<CaptionCase> {};

// Whole where it fits, with room to spare before the buttons; elided, never cut, where it cannot.
TEST_P(CaptionTest, TheCaptionIsDrawnWholeWhereItFits) {
    const CaptionCase& c = GetParam();
    // A plain widget stands in for a form, so the bar is sized by hand below. The window is
    // declared before the bar and therefore outlives it.
    QWidget window;
    window.setWindowTitle(QString::fromUtf8(c.Caption));
    window.setWindowIcon(QIcon(QPixmap(16, 16)));
    tkqt::TitleBar bar(window);
    bar.SetButtons({.Close = true});
    window.resize(303, bar.BarHeight());
    bar.setGeometry(0, 0, 303, bar.BarHeight());

    // The bar's own caption font, so that widths measured here can be compared with what it draws.
    const QFontMetrics metrics(tkqt::TitleBar::CaptionFont());
    const QRect caption = bar.CaptionRect();
    EXPECT_GT(caption.left(), bar.IconRect().right());
    EXPECT_LT(caption.right(), bar.ButtonRect(TTitleButton::Close).left());
    // The shown text equals the title only when nothing was elided, and that must agree with Fits
    // in both directions.
    EXPECT_EQ(bar.ShownCaption() == window.windowTitle(), c.Fits) << bar.ShownCaption().toStdString();
    EXPECT_LE(metrics.horizontalAdvance(bar.ShownCaption()), caption.width());
    if (!c.Fits) {
        EXPECT_TRUE(bar.ShownCaption().endsWith(QChar(0x2026))) << "a cut caption says it is cut";
    }

    // Drawn: the caption's ink ends where the font says the shown text's ink ends, before the close button.
    const QImage image = bar.grab().toImage();
    // One pixel left of the caption. The scan below counts any pixel of another colour as ink, so
    // it relies on a flat background behind the text.
    const QRgb background = image.pixel(caption.left() - 1, 1);
    // Stays at -1 if no ink is found, which fails the final check. The scan runs to the close
    // button rather than to the caption's edge, so text spilling over is seen; the bottom row is
    // left out.
    int inkRight = -1;
    for (int y = 0; y < image.height() - 1; ++y)
        for (int x = caption.left(); x < bar.ButtonRect(TTitleButton::Close).left(); ++x)
            if (image.pixel(x, y) != background)
                inkRight = std::max(inkRight, x);
    // The tight rectangle is measured from the text's origin, and its right() is the last column
    // inside it, like inkRight. With the caption at 24 and a right of 150, the ink should end at
    // column 174.
    const int expected = caption.left() + metrics.tightBoundingRect(bar.ShownCaption()).right();
    // One pixel of slack allows for smoothed glyph edges.
    EXPECT_NEAR(inkRight, expected, 1) << "the caption's last glyph is not drawn whole";
}

INSTANTIATE_TEST_SUITE_P(Captions, CaptionTest, ::testing::ValuesIn(kCaptionCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// The bar keeps the desktop's title font and colours whatever font and colour the form has.
TEST(FormTitleBar, TheBarLooksTheSameWhateverTheFormsFont) {
    tkqt::TApplication app;
    std::vector<QImage> bars;
    // The two forms differ only in font height, so any difference between the pictures comes from
    // the form's font.
    for (const int height : {-11, -30}) {
        tkqt::TForm& form = app.CreateForm<tkqt::TForm>();
        form.SetBorderStyle(TFormBorderStyle::bsToolWindow);
        form.SetCaption("Kelvor Binary Clock v1.0");
        form.SetFont({.Name = "DejaVu Serif", .Height = height, .Color = tk::clWhite, .Style = {}});
        form.SetColor(tk::clBlack);
        form.SetClientSize(303, 53);
        form.SetDrawsTitleBar(true);
        ASSERT_NE(form.DrawnTitleBar(), nullptr);
        // grab() is not const, while the form hands out its bar as const.
        bars.push_back(const_cast<tkqt::TitleBar*>(form.DrawnTitleBar())->grab().toImage());
    }
    // Images of different sizes are unequal too, so a bar that grew with the form's font would
    // also fail.
    EXPECT_EQ(bars[0], bars[1]);
}

TEST(FormTitleBar, TheBarShowsWhetherItsWindowIsActive) {
    tkqt::TApplication app;
    tkqt::TForm& form = app.CreateForm<tkqt::TForm>();
    form.SetBorderStyle(TFormBorderStyle::bsToolWindow);
    form.SetCaption("Kelvor Binary Clock v1.0");
    form.SetClientSize(303, 53);
    form.SetDrawsTitleBar(true);
    auto* bar = const_cast<tkqt::TitleBar*>(form.DrawnTitleBar());
    ASSERT_NE(bar, nullptr);
    // The form has not been shown yet, so this picture is the inactive look that the active one is
    // compared with.
    ASSERT_FALSE(bar->ShownActive());
    const QImage inactive = bar->grab().toImage();
    form.Window().show();
    form.Window().activateWindow();
    // Activation arrives as an event, so events are processed until the bar notices. The loop is
    // limited by rounds, not by time, and the assertion after it reports a bar that never became
    // active.
    for (int i = 0; i < 100 && !bar->ShownActive(); ++i)
        QApplication::processEvents();
    ASSERT_TRUE(bar->ShownActive());
    EXPECT_NE(bar->grab().toImage(), inactive);
}

// The close button takes the path a window manager's close takes: a second form hides, the main form ends
// the application.
TEST(FormTitleBar, TheCloseButtonClosesTheFormAsTheWindowManagersWould) {
    tkqt::TApplication app;
    tkqt::TForm& main = app.CreateForm<tkqt::TForm>();
    tkqt::TForm& other = app.CreateForm<tkqt::TForm>();
    for (tkqt::TForm* form : {&main, &other}) {
        form->SetBorderStyle(TFormBorderStyle::bsToolWindow);
        form->SetClientSize(100, 40);
        form->SetDrawsTitleBar(true);
        form->Show();
    }
    // Finds the button by its kind, not its position. The callers check the form straight after
    // click() without running events, so closing must take effect within the click.
    auto close = [](tkqt::TForm& form) {
        for (auto* button : form.DrawnTitleBar()->findChildren<tkqt::TitleBarButton*>())
            if (button->Kind() == TTitleButton::Close)
                button->click();
    };
    // The second form goes first, while the application is still running; after the main form has
    // closed, Terminated() could no longer show that this close left it alone.
    close(other);
    EXPECT_FALSE(other.Showing());
    EXPECT_FALSE(other.Visible());
    EXPECT_FALSE(app.Terminated());
    close(main);
    EXPECT_FALSE(main.Showing());
    EXPECT_TRUE(app.Terminated());
}

} // namespace
} // namespace kelvor::test
