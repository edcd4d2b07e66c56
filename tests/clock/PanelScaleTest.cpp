// SPDX-License-Identifier: MIT
// The clock's panel at every device pixel ratio: the same face, each dot a whole square of device pixels,
// evenly spaced, and the window's layout in logical pixels as ever. At a whole ratio each surface pixel
// becomes a square; at any other the panel is drawn anew with larger whole-pixel dots where they fit.

#include "ClockFixture.h"
#include "tkqt/GraphicControlHost.h"

#include <QImage>
#include <QPixmap>
#include <cmath>

namespace kelvor::test {
namespace {

class PanelScaleTest : public ClockTest, public ::testing::WithParamInterface<std::pair<qreal, int>> {};

TEST_P(PanelScaleTest, DotsAreWholeEvenSquaresAndTheFaceReadsTheSame) {
    const auto [ratio, scale] = GetParam();
    Tfrm_main& form = CreateMain();
    QWidget* host = form.GraphicControlWidget(form.LCDScreen2);
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(form.ClientWidget()->size(), QSize(303, 53));
    EXPECT_EQ(host->geometry(), QRect(6, 8, 292, 28));

    QPixmap target(QSize(static_cast<int>(std::ceil(292 * ratio)), static_cast<int>(std::ceil(28 * ratio))));
    target.setDevicePixelRatio(ratio);
    target.fill(Qt::magenta);
    host->render(&target);
    const QImage shown = target.toImage().convertToFormat(QImage::Format_RGB32);

    // The surface's pixels, each as the square of device pixels it became.
    const tk::TBitmap& surface = form.LCDScreen2.Surface();
    // Where the surface's corner (its frame's shadow colour, unlike the margin around it) landed.
    const QRgb corner = surface.At(0, 0) | 0xFF000000u;
    QPoint origin(-1, -1);
    for (int y = 0; y < shown.height() && origin.x() < 0; ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (shown.pixel(x, y) == corner) {
                origin = QPoint(x, y);
                break;
            }
    ASSERT_GE(origin.x(), 0);
    for (int y = 0; y < surface.Height(); ++y)
        for (int x = 0; x < surface.Width(); ++x) {
            const QRgb want = surface.At(x, y) | 0xFF000000u;
            for (int dy = 0; dy < scale; ++dy)
                for (int dx = 0; dx < scale; ++dx)
                    ASSERT_EQ(shown.pixel(origin.x() + x * scale + dx, origin.y() + y * scale + dy), want)
                        << "surface pixel " << x << "," << y << " at ratio " << ratio;
        }
    EXPECT_EQ(form.LCDScreen2.Lines()[0], "01101:000101:001001");
}

INSTANTIATE_TEST_SUITE_P(Ratios, PanelScaleTest,
                         ::testing::Values(std::pair{1.0, 1}, std::pair{2.0, 2}, std::pair{3.0, 3}),
                         [](const auto& info) {
                             return "x" + std::to_string(static_cast<int>(info.param.first * 100));
                         });

struct FractionalCase {
    qreal Ratio;
    int Dot, Gap;
};

class PanelFractionalScaleTest : public ClockTest, public ::testing::WithParamInterface<FractionalCase> {};

TEST_P(PanelFractionalScaleTest, FillsItsPlaceWithLargerWholeDotsShowingTheSameFace) {
    const FractionalCase c = GetParam();
    Tfrm_main& form = CreateMain();
    QWidget* host = form.GraphicControlWidget(form.LCDScreen2);
    ASSERT_NE(host, nullptr);
    QPixmap target(
        QSize(static_cast<int>(std::round(292 * c.Ratio)), static_cast<int>(std::round(28 * c.Ratio))));
    target.setDevicePixelRatio(c.Ratio);
    target.fill(Qt::magenta);
    host->render(&target);
    const QImage shown = target.toImage().convertToFormat(QImage::Format_RGB32);

    const tk::TBitmap& surface = form.LCDScreen2.Surface();
    // The frame starts at the place's corner: nothing of the place is left to the margin colour.
    EXPECT_EQ(shown.pixel(0, 0), surface.At(0, 0) | 0xFF000000u);
    EXPECT_EQ(shown.pixel(shown.width() - 1, shown.height() - 1),
              surface.At(surface.Width() - 1, surface.Height() - 1) | 0xFF000000u);
    const QRgb lit = form.LCDScreen2.LitColor() | 0xFF000000u;
    const QRgb unlit = form.LCDScreen2.UnlitColor() | 0xFF000000u;
    QPoint origin(-1, -1);
    for (int y = 0; y < shown.height() && origin.x() < 0; ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (shown.pixel(x, y) == lit || shown.pixel(x, y) == unlit) {
                origin = QPoint(x, y);
                break;
            }
    ASSERT_GE(origin.x(), 0);
    const int cell = 5 * c.Dot + 4 * c.Gap + c.Gap;
    // Every dot of the 1x face, as a square of Dot pixels in its colour with a gap of Gap after it; the
    // margins left and right of the dots differ by a pixel at most.
    for (int i = 0; i < 19; ++i)
        for (int row = 0; row < 7; ++row)
            for (int column = 0; column < 5; ++column) {
                const QRgb want = surface.At(4 + i * 15 + column * 3, 4 + row * 3) | 0xFF000000u;
                const int x = origin.x() + i * cell + column * (c.Dot + c.Gap);
                const int y = origin.y() + row * (c.Dot + c.Gap);
                for (int d = 0; d < c.Dot * c.Dot; ++d)
                    ASSERT_EQ(shown.pixel(x + d % c.Dot, y + d / c.Dot), want)
                        << "cell " << i << " dot " << column << "," << row << " at ratio " << c.Ratio;
                for (int g = 0; g < c.Gap && column < 4; ++g)
                    ASSERT_EQ(shown.pixel(x + c.Dot + g, y), 0xFF000000u) << "gap after " << x << "," << y;
            }
    const int right = shown.width() - (origin.x() + 19 * cell - c.Gap);
    EXPECT_LE(std::abs(origin.x() - right), 1) << origin.x() << " and " << right;
}

INSTANTIATE_TEST_SUITE_P(Ratios, PanelFractionalScaleTest,
                         ::testing::Values(FractionalCase{1.25, 2, 1}, FractionalCase{1.5, 3, 1},
                                           FractionalCase{1.75, 3, 2}, FractionalCase{2.5, 5, 2}),
                         [](const auto& info) {
                             return "x" + std::to_string(static_cast<int>(info.param.Ratio * 100));
                         });

} // namespace
} // namespace kelvor::test
