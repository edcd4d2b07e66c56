// SPDX-License-Identifier: MIT
#include "tk/GraphicControl.h"

#include "tk/Exception.h"

#include <gtest/gtest.h>

namespace {

class CountingHost : public tk::ControlHost {
public:
    void InvalidateControl(tk::TGraphicControl&) override { ++invalidated; }
    void ControlBoundsChanged(tk::TGraphicControl&) override { ++moved; }
    void ControlVisibilityChanged(tk::TGraphicControl&) override { ++shown; }
    int invalidated = 0;
    int moved = 0;
    int shown = 0;
};

TEST(GraphicControl, AnUnchangedSizeDoesNothingAndAChangedOneAsksForAPaintOnASurfaceOfThatSize) {
    tk::TGraphicControl control;
    CountingHost host;
    control.SetHost(&host);
    control.SetBounds(0, 0, 10, 5);
    control.Canvas();
    EXPECT_EQ(control.Surface().Width(), 10);
    EXPECT_EQ(control.Surface().Height(), 5);
    EXPECT_EQ(host.invalidated, 1);
    control.SetWidth(10);
    EXPECT_EQ(host.invalidated, 1);
    EXPECT_EQ(host.moved, 1);
    control.SetLeft(3); // a move is reported but needs no new picture
    EXPECT_EQ(host.moved, 2);
    EXPECT_EQ(host.invalidated, 1);
    control.SetVisible(false);
    control.SetVisible(false);
    EXPECT_EQ(host.shown, 1);
}

// A size is a number; only drawing on a surface that no bitmap can hold fails, and leaves the surface as it
// was.
TEST(GraphicControl, ASizeNoBitmapCanHoldIsTakenButCannotBeDrawnOn) {
    tk::TGraphicControl control;
    control.SetBounds(1, 2, 30, 40);
    control.Canvas();
    control.SetBounds(0, 0, 100000, 100000);
    EXPECT_EQ(control.Left(), 0);
    EXPECT_EQ(control.Width(), 100000);
    EXPECT_THROW(control.Canvas(), tk::EOutOfResources);
    EXPECT_EQ(control.Surface().Width(), 30);
    EXPECT_EQ(control.Surface().Height(), 40);
    control.SetBounds(0, 0, 100, 100000); // back under the limit on the way down
    EXPECT_EQ(control.Canvas().GetPixel(99, 99999), tk::clWhite);
}

} // namespace
