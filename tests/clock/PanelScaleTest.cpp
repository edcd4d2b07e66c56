// SPDX-License-Identifier: MIT
// The clock's panel at every device pixel ratio: the same face, each dot a whole square of device pixels,
// evenly spaced, and the window's layout in logical pixels as ever.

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
                         ::testing::Values(std::pair{1.0, 1}, std::pair{1.25, 1}, std::pair{1.5, 1},
                                           std::pair{1.75, 1}, std::pair{2.0, 2}, std::pair{3.0, 3}),
                         [](const auto& info) {
                             return "x" + std::to_string(static_cast<int>(info.param.first * 100));
                         });

} // namespace
} // namespace kelvor::test
