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

TEST(GraphicControl, AnUnchangedSizeDoesNothingAndAChangedOneResizesTheSurfaceAndAsksForAPaint) {
    tk::TGraphicControl control;
    CountingHost host;
    control.SetHost(&host);
    control.SetBounds(0, 0, 10, 5);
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

TEST(GraphicControl, ASizeNoBitmapCanHoldFailsAndChangesNothing) {
    tk::TGraphicControl control;
    control.SetBounds(1, 2, 30, 40);
    EXPECT_THROW(control.SetBounds(0, 0, 100000, 100000), tk::EOutOfResources);
    EXPECT_EQ(control.Left(), 1);
    EXPECT_EQ(control.Width(), 30);
    EXPECT_EQ(control.Surface().Width(), 30);
    EXPECT_EQ(control.Surface().Height(), 40);
}

} // namespace
