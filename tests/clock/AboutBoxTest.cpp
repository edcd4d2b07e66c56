// SPDX-License-Identifier: MIT
#include "AboutInfo.h"
#include "ClockFixture.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <chrono>
#include <thread>

namespace kelvor::test {
namespace {

// Both events go through sendEvent, which returns only after they are handled, so a test can check
// the effect of the click right away. The release carries NoButton because Qt's button state there
// is the one after the event.
void ClickWidget(QWidget& widget) {
    const QPointF at(widget.width() / 2.0, widget.height() / 2.0);
    const QPointF global = widget.mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &release);
}

using AboutBoxTest = ClockTest;

TEST_F(AboutBoxTest, LayoutAsStored) {
    TForm2& about = CreateAbout();
    EXPECT_FALSE(about.Showing());
    EXPECT_EQ(about.Window().windowTitle(), "About");
    // The mask leaves only the window type, so extra hint flags do not matter to the comparison.
    EXPECT_EQ(about.Window().windowFlags() & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_EQ(about.ClientWidget()->size(), QSize(285, 132));
    // The panel is larger than the client area, 297 by 161 against 285 by 132, so 12 pixels at the
    // right and 29 at the bottom lie outside it.
    EXPECT_EQ(about.About_Panel.Widget()->geometry(), QRect(0, 0, 297, 161));
    EXPECT_EQ(about.About_Panel.Color(), tk::clBlack);
    EXPECT_EQ(about.About_Panel.BevelOuter(), tkqt::TPanelBevel::bvRaised);
    EXPECT_EQ(about.About_Panel.Caption(), "");

    // `Color` is the colour of the letters; the background is black for each row and is checked
    // apart. `Link` stands for three things at once: bold, underlined, and with a click handler.
    const struct {
        tkqt::TStaticText& Text;
        QRect Bounds;
        std::string Caption;
        tkqt::TAlignment Alignment;
        tk::TColor Color;
        bool Link;
    } texts[] = {
        {about.StaticText1,
         {9, 7, 163, 20},
         "Kelvor Binary Clock v1.0",
         tkqt::TAlignment::taCenter,
         tk::clRed,
         false},
        {about.StaticText2,
         {8, 24, 226, 20},
         about::CreditLine,
         tkqt::TAlignment::taCenter,
         tk::clRed,
         false},
        {about.StaticText3,
         {16, 56, 87, 20},
         "Home Page :",
         tkqt::TAlignment::taLeftJustify,
         tk::clRed,
         false},
        {about.StaticText4,
         {104, 56, 143, 20},
         about::HomePage,
         tkqt::TAlignment::taLeftJustify,
         tk::clBlue,
         true},
        {about.StaticText5, {16, 80, 53, 20}, "E-Mail :", tkqt::TAlignment::taLeftJustify, tk::clRed, false},
        {about.StaticText6,
         {104, 80, 176, 20},
         about::MailAddress,
         tkqt::TAlignment::taLeftJustify,
         tk::clBlue,
         true},
    };
    for (const auto& t : texts) {
        QLabel& label = t.Text.Label();
        // The caption is added to the message so that a failure tells which row of the table it
        // came from.
        EXPECT_EQ(t.Text.Parent(), &about.About_Panel) << t.Caption;
        EXPECT_EQ(label.geometry(), t.Bounds) << t.Caption;
        EXPECT_EQ(t.Text.Caption(), t.Caption);
        EXPECT_EQ(label.text().toStdString(), t.Caption);
        EXPECT_EQ(t.Text.Alignment(), t.Alignment) << t.Caption;
        EXPECT_EQ(t.Text.Color(), tk::clBlack) << t.Caption;
        EXPECT_TRUE(label.autoFillBackground()) << t.Caption;
        EXPECT_EQ(t.Text.Font().Color, t.Color) << t.Caption;
        EXPECT_EQ(label.font().pixelSize(), 13) << t.Caption;
        EXPECT_EQ(label.font().bold(), t.Link) << t.Caption;
        EXPECT_EQ(label.font().underline(), t.Link) << t.Caption;
        EXPECT_FALSE(t.Text.TabStop()) << t.Caption;
        EXPECT_EQ(static_cast<bool>(t.Text.OnClick), t.Link) << t.Caption;
    }
    // The table compares the label with this same constant, so an empty credit line would pass
    // there unnoticed.
    EXPECT_FALSE(about::CreditLine[0] == '\0');

    EXPECT_EQ(about.Bevel1.Widget()->geometry(), QRect(16, 48, 249, 1));
    EXPECT_EQ(about.Bevel1.Style(), tkqt::TBevelStyle::bsRaised);
    EXPECT_EQ(about.Image1.Widget()->geometry(), QRect(240, 8, 41, 41));
    // An assertion that ends the test, since the size below means nothing without a pixmap. The
    // picture holds two sizes, and the label shows the 32 by 32 one inside its 41 by 41 frame.
    ASSERT_FALSE(about.Image1.Label().pixmap().isNull());
    EXPECT_EQ(about.Image1.Label().pixmap().size(), QSize(32, 32));
    EXPECT_EQ(about.Image1.Picture().availableSizes().size(), 2);

    QPushButton& button = about.Button1.Button();
    EXPECT_EQ(button.geometry(), QRect(232, 104, 49, 25));
    EXPECT_EQ(button.text(), "Ok !");
    EXPECT_FALSE(button.isDefault());
    EXPECT_FALSE(button.autoDefault());
    // The button takes its font from its parent, hence 11 pixels where the texts above have 13.
    EXPECT_TRUE(about.Button1.ParentFont());
    EXPECT_EQ(button.font().pixelSize(), 11);
}

TEST_F(AboutBoxTest, ShownOnceNonModalAndBroughtToFront) {
    Tfrm_main& form = CreateMain();
    TForm2& about = CreateAbout();

    form.About2.Action().trigger();
    ASSERT_TRUE(about.Showing());
    EXPECT_EQ(about.Window().pos(), QPoint(279, 373));
    EXPECT_FALSE(about.Window().isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // Activation arrives through the event queue, so the active window is looked at only after the
    // events have run.
    ProcessEvents();
    EXPECT_EQ(QApplication::activeWindow(), &about.Window());

    // The user moves it; showing it again only brings it to the front, where it stands.
    about.Window().move(40, 50);
    // The main window is made active first, and that is asserted; otherwise the box could still be
    // active from before and the last check would prove nothing about the second trigger.
    form.Window().activateWindow();
    ProcessEvents();
    ASSERT_EQ(QApplication::activeWindow(), &form.Window());
    form.About2.Action().trigger();
    EXPECT_TRUE(about.Showing());
    EXPECT_EQ(about.Window().pos(), QPoint(40, 50));
    ProcessEvents();
    EXPECT_EQ(QApplication::activeWindow(), &about.Window());
    // A second trigger that built another box would make this 2, even if the old one had been
    // moved to the front as well.
    int boxes = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        boxes += w->windowTitle() == "About" ? 1 : 0;
    EXPECT_EQ(boxes, 1);

    // Ok ! hides it and keeps its place; the clock goes on.
    ClickWidget(about.Button1.Button());
    EXPECT_FALSE(about.Showing());
    EXPECT_FALSE(app.Terminated());
    EXPECT_TRUE(form.Showing());
    form.About2.Action().trigger();
    EXPECT_EQ(about.Window().pos(), QPoint(40, 50));

    // So does its close button.
    about.Window().close();
    EXPECT_FALSE(about.Showing());
    EXPECT_FALSE(app.Terminated());
    EXPECT_TRUE(form.Showing());
    // One timer firing in a second of test time shows that the clock still runs after the box was
    // closed.
    EXPECT_EQ(timers.Advance(1000), 1);
}

TEST_F(AboutBoxTest, OnlyTheBlueTextsOpenTheirLinks) {
    std::vector<std::string> opened;
    TForm2& about = CreateAbout([&](const std::string& url) {
        opened.push_back(url);
        return false; // no handler: the box says nothing and stays open
    });
    about.Show();
    // The plain texts are clicked first, while the list is still empty, so any entry in it could
    // only come from one of them.
    for (tkqt::TStaticText* text :
         {&about.StaticText1, &about.StaticText2, &about.StaticText3, &about.StaticText5})
        ClickWidget(text->Label());
    EXPECT_TRUE(opened.empty());

    ClickWidget(about.StaticText4.Label());
    ClickWidget(about.StaticText6.Label());
    // The expected links are built from the captions on show, so the address a user reads and the
    // one that opens cannot drift apart. The next checks tie both to the shared URL functions.
    const std::vector<std::string> expected = {"https://" + about.StaticText4.Caption(),
                                               "mailto:" + about.StaticText6.Caption() +
                                                   "?subject=About%20Binary%20Clock%20v1.0"};
    EXPECT_EQ(opened, expected);
    EXPECT_EQ(expected[0], HomePageUrl());
    EXPECT_EQ(expected[1], MailUrl());
    EXPECT_TRUE(about.Showing());
    EXPECT_TRUE(messages.Boxes.empty());
}

// A stand-in for the desktop's handler that writes down how it was called.
class FakeXdgOpen {
public:
    explicit FakeXdgOpen(const TempDir& dir) : log_(dir.Path() / "xdg-open.log") {
        const auto script = dir.Path() / "xdg-open";
        // The script writes the argument count and then one argument per line into a `.part` file,
        // and renames it when complete. Wait takes the log's existence as the sign that it is
        // finished, so writing to it directly could yield half a text.
        WriteFile(script, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" + log_.string() + ".part'\nmv '" +
                              log_.string() + ".part' '" + log_.string() + "'\n");
        // Without the execute permission the search through PATH would pass this script over.
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        const char* path = std::getenv("PATH");
        saved_ = path != nullptr ? path : "";
        // The directory goes in front, so this script is found before a real `xdg-open`; the old
        // PATH stays behind it because the script itself needs `mv`.
        setenv("PATH", (dir.Str() + ":" + saved_).c_str(), 1);
    }
    ~FakeXdgOpen() { setenv("PATH", saved_.c_str(), 1); }

    // What the handler received: the argument count, then each argument.
    std::optional<std::string> Wait() const {
        // The handler runs as a process of its own, so its log is polled: 500 tries of 10 ms,
        // about five seconds, before giving up with no value.
        for (int i = 0; i < 500; ++i) {
            if (auto text = ReadFile(log_))
                return text;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return std::nullopt;
    }

private:
    std::filesystem::path log_;
    std::string saved_;
};

TEST_F(AboutBoxTest, TheDesktopHandlerGetsTheLinkAsItsOneArgument) {
    FakeXdgOpen handler(dir);
    TForm2& about = CreateAbout(tkqt::OpenLink);
    about.Show();
    ClickWidget(about.StaticText6.Label());
    // The leading 1 is the argument count: the link arrived whole, with its `?` and `%20`
    // unchanged.
    EXPECT_EQ(handler.Wait(), "1\n" + MailUrl() + "\n");
}

TEST_F(AboutBoxTest, NoShellSeesTheLink) {
    FakeXdgOpen handler(dir);
    // A shell would split this at the space, end the command at the semicolon, run `touch`, and
    // replace `$(id)` and the backquoted part. Passed on directly, it arrives as one argument,
    // character for character.
    const std::string odd = "https://example.org/a b;touch \"" + dir.Str() + "/pwned\" $(id) `id`";
    EXPECT_TRUE(tkqt::OpenLink(odd));
    EXPECT_EQ(handler.Wait(), "1\n" + odd + "\n");
    // Looked for only after Wait, when the handler has already run; checked earlier, the file
    // could be absent merely because nothing had happened yet.
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "pwned"));
}

} // namespace
} // namespace kelvor::test
