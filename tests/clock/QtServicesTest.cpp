// SPDX-License-Identifier: MIT
#include "ClockFixture.h"
#include "tk/Exception.h"
#include "tkqt/Services.h"

#include <QAbstractButton>
#include <QEventLoop>
#include <QMessageBox>
#include <memory>

namespace kelvor::test {
namespace {

// Qt's timers and message boxes, with the application object installed as the program has it.
class QtServicesTest : public ::testing::Test {
protected:
    // The timer error test below expects this title as the caption of the boxes it records.
    QtServicesTest() { app.SetTitle("Kelvor Binary Clock"); }

    // Runs the message loop until `loop` is ended, or five seconds pass (then returns false).
    bool RunLoop() {
        // The exit code tells who ended the loop: handlers call exit(0), the watchdog exit(1). A
        // timer that never fires therefore fails the test instead of hanging it. The watchdog is
        // local, so it cannot cut short a later run.
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, &loop, [this] { loop.exit(1); });
        watchdog.start(5000);
        return loop.exec() == 0;
    }

    // Declared first, so it is built before the recorder and the loop and destroyed after them.
    tkqt::TApplication app;
    tk::RecordingMessageService messages;
    QEventLoop loop;
};

TEST_F(QtServicesTest, TimerDeliversThroughTheMessageLoopUntilStopped) {
    tk::TTimer timer;
    int events = 0;
    timer.SetInterval(10);
    timer.SetOnTimer([&](tk::TComponent& sender) {
        EXPECT_EQ(&sender, &timer);
        // The handler stops its own timer from inside the third event. Another event delivered
        // before the loop returned would push the count past 3 and fail the check below.
        if (++events == 3) {
            timer.SetEnabled(false);
            loop.exit(0);
        }
    });
    ASSERT_TRUE(RunLoop());
    EXPECT_EQ(events, 3);
}

TEST_F(QtServicesTest, AnErrorInATimerEventGoesToTheErrorBoxAndTheTimerGoesOn) {
    // Errors must land in the recorder, whose boxes are checked after the loop has ended.
    tk::ScopedMessageService recorded(messages);
    tk::TTimer timer;
    int events = 0;
    timer.SetInterval(10);
    timer.SetOnTimer([&](tk::TComponent&) {
        // Events 1 and 2 throw, and event 3 stops the timer and ends the loop, which makes two
        // boxes. Reaching event 3 at all shows that an error neither stops the timer nor escapes
        // through Qt's event loop, which does not support exceptions passing through it.
        if (++events < 3)
            throw tk::EConvertError("'x' is not a valid integer value");
        timer.SetEnabled(false);
        loop.exit(0);
    });
    ASSERT_TRUE(RunLoop());
    ASSERT_EQ(messages.Boxes.size(), 2u);
    for (const auto& box : messages.Boxes) {
        EXPECT_TRUE(box.IsErrorBox);
        EXPECT_EQ(box.Caption, "Kelvor Binary Clock");
        EXPECT_EQ(box.Text, "'x' is not a valid integer value");
    }
}

TEST_F(QtServicesTest, AHandlerMayDestroyItsOwnTimer) {
    auto doomed = std::make_unique<tk::TTimer>();
    int events = 0;
    doomed->SetInterval(5);
    // The reset comes last, so the handler reads none of its captures once its timer is gone.
    doomed->SetOnTimer([&](tk::TComponent&) {
        ++events;
        doomed.reset();
    });
    // A second timer has to end the loop, as the first is gone by then. In its 100 ms a surviving
    // 5 ms timer could fire about twenty times, so a count of 1 shows that the destroyed one
    // stayed silent.
    tk::TTimer end;
    end.SetInterval(100);
    end.SetOnTimer([&](tk::TComponent&) {
        end.SetEnabled(false);
        loop.exit(0);
    });
    ASSERT_TRUE(RunLoop());
    EXPECT_EQ(events, 1);
    EXPECT_EQ(doomed, nullptr);
}

// What a modal box showed, and which of its buttons to press.
struct SeenBox {
    QString Title, Text;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    Qt::TextFormat Format = Qt::AutoText;
    QMessageBox::StandardButtons Buttons;
};

// Call this before opening the box, because a modal call blocks until it is answered. The zero
// timer waits in the queue and fires inside the box's own event loop. `seen` is held by reference
// and must outlive the box.
void AnswerNextBox(SeenBox& seen, QMessageBox::StandardButton press) {
    QTimer::singleShot(0, [&seen, press] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // A failure here leaves only the lambda, and `seen` keeps its defaults.
        ASSERT_NE(box, nullptr);
        // Everything is copied before the click, since the click closes the box. `press` must be
        // one of the box's buttons, as QMessageBox::button returns null for others.
        seen = {box->windowTitle(), box->text(), box->icon(), box->textFormat(), box->standardButtons()};
        box->button(press)->click();
    });
}

TEST_F(QtServicesTest, ErrorBoxHasTheStopIconOneOkAndTheCaption) {
    tkqt::QtMessageService service;
    SeenBox seen;
    AnswerNextBox(seen, QMessageBox::Ok);
    // The tags in the path show that the text is taken literally: with automatic format detection
    // Qt could render them as bold.
    service.ShowError("Kelvor Binary Clock", "Unable to write to /tmp/<b>x</b>/options.ini");
    EXPECT_EQ(seen.Title, "Kelvor Binary Clock");
    EXPECT_EQ(seen.Text, "Unable to write to /tmp/<b>x</b>/options.ini");
    EXPECT_EQ(seen.Format, Qt::PlainText);
    EXPECT_EQ(seen.Icon, QMessageBox::Critical);
    EXPECT_EQ(seen.Buttons, QMessageBox::Ok);
}

TEST_F(QtServicesTest, MessageDlgShowsTheIconAndButtonsAskedFor) {
    tkqt::QtMessageService service;
    // Press is the button the test clicks and Result the value MessageDlg must return for it. The
    // warning offers Abort and Ignore, presses Ignore and expects mrIgnore.
    const struct {
        tk::TMsgDlgType Type;
        std::vector<tk::TMsgDlgBtn> Buttons;
        QMessageBox::StandardButton Press;
        QMessageBox::Icon Icon;
        QMessageBox::StandardButtons Shown;
        tk::TModalResult Result;
    } cases[] = {
        {tk::TMsgDlgType::mtError,
         {tk::TMsgDlgBtn::mbOK},
         QMessageBox::Ok,
         QMessageBox::Critical,
         QMessageBox::Ok,
         tk::TModalResult::mrOk},
        {tk::TMsgDlgType::mtWarning,
         {tk::TMsgDlgBtn::mbAbort, tk::TMsgDlgBtn::mbIgnore},
         QMessageBox::Ignore,
         QMessageBox::Warning,
         QMessageBox::Abort | QMessageBox::Ignore,
         tk::TModalResult::mrIgnore},
        {tk::TMsgDlgType::mtConfirmation,
         {tk::TMsgDlgBtn::mbYes, tk::TMsgDlgBtn::mbNo},
         QMessageBox::No,
         QMessageBox::Question,
         QMessageBox::Yes | QMessageBox::No,
         tk::TModalResult::mrNo},
        {tk::TMsgDlgType::mtInformation,
         {tk::TMsgDlgBtn::mbOK},
         QMessageBox::Ok,
         QMessageBox::Information,
         QMessageBox::Ok,
         tk::TModalResult::mrOk},
    };
    for (const auto& c : cases) {
        SeenBox seen;
        AnswerNextBox(seen, c.Press);
        EXPECT_EQ(service.MessageDlg("Invalid value", c.Type, c.Buttons), c.Result);
        EXPECT_EQ(seen.Icon, c.Icon);
        EXPECT_EQ(seen.Buttons, c.Shown);
        EXPECT_EQ(seen.Text, "Invalid value");
        EXPECT_EQ(seen.Format, Qt::PlainText);
    }
}

} // namespace
} // namespace kelvor::test

namespace kelvor::test {
namespace {

// A graphic control that counts the paints it is asked for.
class CountingControl : public tk::TGraphicControl {
public:
    using tk::TGraphicControl::TGraphicControl;
    void Paint() override {
        ++paints;
        Canvas().Brush.Color = tk::clLime;
        Canvas().FillRect({0, 0, Width(), Height()});
    }
    // What the display control does when a setter repaints it at once.
    void PaintNow() {
        Paint();
        SurfaceChanged();
    }
    int paints = 0;
};

// With n paints after the first grab, PaintNow gives n+1 and the next grab adds none. The grab
// after that gives n+2, and PaintNow, Invalidate and a grab together give n+4.
TEST(GraphicControlHost, APaintTheWindowAsksForRunsPaintButADirectPaintIsOnlyShown) {
    tkqt::TApplication app;
    tkqt::TForm& form = app.CreateForm<tkqt::TForm>();
    form.SetClientSize(40, 20);
    auto& control = form.Make<CountingControl>();
    control.SetBounds(2, 2, 10, 10);
    form.InsertGraphicControl(control);
    QWidget* widget = form.GraphicControlWidget(control);
    ASSERT_NE(widget, nullptr);
    form.Window().show();

    (void)widget->grab(); // paints the widget as an expose would
    // Showing the window may already have painted the control, so later counts are measured from
    // here rather than from a fixed number.
    const int afterExpose = control.paints;
    EXPECT_GE(afterExpose, 1);
    control.PaintNow();
    (void)widget->grab(); // paints the widget as an expose would
    EXPECT_EQ(control.paints, afterExpose + 1) << "the fresh surface is shown without another Paint";
    (void)widget->grab(); // paints the widget as an expose would
    EXPECT_EQ(control.paints, afterExpose + 2) << "a later expose paints again";
    control.PaintNow();
    // The invalidation cancels the skip that the direct paint would otherwise have earned the next
    // grab.
    control.Invalidate();
    (void)widget->grab(); // paints the widget as an expose would
    EXPECT_EQ(control.paints, afterExpose + 4) << "an invalidation after a direct paint still paints";
    EXPECT_EQ(widget->grab().toImage().pixelColor(1, 1), QColor(0, 255, 0));
}

} // namespace
} // namespace kelvor::test
