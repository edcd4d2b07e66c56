// SPDX-License-Identifier: MIT
// Controls sit where the toolkit puts them, at the size it gives them, and a new caption repaints its label
// alone: a clock sets one every second, and a layout request or a repaint of the parent beneath would be
// work of its own each time.

#include "tkqt/Application.h"
#include "tkqt/Controls.h"
#include "tkqt/Forms.h"

#include <QApplication>
#include <QColor>
#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QObject>
#include <gtest/gtest.h>

namespace kelvor::test {
namespace {

class ParentEvents final : public QObject {
public:
    int LayoutRequests = 0;
    int Paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::LayoutRequest)
            ++LayoutRequests;
        if (event->type() == QEvent::Paint)
            ++Paints;
        return false;
    }
};

TEST(ControlPlacement, ControlsKeepTheBoundsTheyAreGivenAndANewCaptionRepaintsTheLabelAlone) {
    tkqt::TApplication app;
    tkqt::TForm& form = app.CreateForm<tkqt::TForm>();
    form.SetClientSize(303, 53);
    form.SetColor(tk::clNavy);
    tkqt::TLabel& placed = form.Make<tkqt::TLabel>();
    placed.SetBounds(10, 5, 120, 13);
    placed.SetParent(&form);
    tkqt::TLabel& aligned = form.Make<tkqt::TLabel>();
    aligned.SetBounds(0, 0, 50, 13);
    aligned.SetParent(&form);
    aligned.SetAlign(tkqt::TAlign::alBottom);
    form.Window().show();
    QApplication::processEvents();

    EXPECT_EQ(placed.Widget()->geometry(), QRect(10, 5, 120, 13));
    // Aligned to the bottom: the whole width of the client area, at its own height.
    EXPECT_EQ(aligned.Widget()->geometry(), QRect(0, 40, 303, 13));
    // New bounds take, larger and smaller alike.
    placed.SetBounds(20, 8, 200, 20);
    EXPECT_EQ(placed.Widget()->geometry(), QRect(20, 8, 200, 20));
    placed.SetBounds(0, 0, 40, 10);
    EXPECT_EQ(placed.Widget()->geometry(), QRect(0, 0, 40, 10));

    ParentEvents events;
    // What the new bounds asked for is done before the captions change.
    QApplication::processEvents();
    form.ClientWidget()->installEventFilter(&events);
    for (const char* caption : {"12:00:01", "12:00:02 with a much longer text", "1"}) {
        placed.SetCaption(caption);
        aligned.SetCaption(caption);
        QApplication::processEvents();
        EXPECT_EQ(placed.Label().text().toStdString(), caption);
    }
    EXPECT_EQ(events.LayoutRequests, 0);
    EXPECT_EQ(events.Paints, 0);
    EXPECT_EQ(placed.Widget()->geometry(), QRect(0, 0, 40, 10));
    EXPECT_EQ(aligned.Widget()->geometry(), QRect(0, 40, 303, 13));
    form.ClientWidget()->removeEventFilter(&events);

    // A label fills its place in its parent's colour until it has one of its own.
    const auto corner = [](tkqt::TLabel& label) {
        return label.Widget()->grab().toImage().pixelColor(0, 0);
    };
    EXPECT_EQ(corner(aligned), QColor(0, 0, 128));
    aligned.SetColor(tk::clMaroon);
    EXPECT_EQ(corner(aligned), QColor(128, 0, 0));
}

} // namespace
} // namespace kelvor::test
