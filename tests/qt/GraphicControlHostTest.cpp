// SPDX-License-Identifier: MIT
// The host shows a control's surface crisp at any device pixel ratio and tells assistive technology what the
// control shows.

#include "tkqt/GraphicControlHost.h"

#include "tkqt/Application.h"
#include "tkqt/Forms.h"

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace kelvor::test {
namespace {

constexpr tk::TColor kDot = tk::clLime;
constexpr tk::TColor kGap = tk::clNavy;
const QColor kMargin(200, 0, 200);

// One dot per pixel in a checkerboard: a pixel drawn wider or narrower than its neighbours shows at once.
class Checkerboard final : public tk::TGraphicControl {
public:
    using tk::TGraphicControl::TGraphicControl;
    void Paint() override {
        for (int y = 0; y < Height(); ++y)
            for (int x = 0; x < Width(); ++x)
                Canvas().SetPixel(x, y, (x + y) % 2 == 0 ? kDot : kGap);
    }
};

QRgb Rgb(tk::TColor color) {
    const tk::TColor rgb = tk::ColorToRGB(color);
    return qRgb(tk::GetRValue(rgb), tk::GetGValue(rgb), tk::GetBValue(rgb));
}

struct Shown {
    QImage image;  // device pixels
    QRect picture; // where the surface landed, in device pixels
};

// The host painted into device pixels at `ratio`, as a high-dpi backing store would show it.
Shown ShowAt(QWidget& host, qreal ratio) {
    QPixmap target(QSize(std::ceil(host.width() * ratio), std::ceil(host.height() * ratio)));
    target.setDevicePixelRatio(ratio);
    target.fill(Qt::black);
    host.render(&target);
    Shown shown{target.toImage().convertToFormat(QImage::Format_RGB32), {}};
    for (int y = 0; y < shown.image.height(); ++y)
        for (int x = 0; x < shown.image.width(); ++x)
            if (shown.image.pixel(x, y) == Rgb(kDot) || shown.image.pixel(x, y) == Rgb(kGap))
                shown.picture |= QRect(x, y, 1, 1);
    return shown;
}

class HostAtRatio : public ::testing::TestWithParam<std::pair<qreal, int>> {};

TEST_P(HostAtRatio, ShowsEveryDotAsAnEqualSquareOfWholeDevicePixels) {
    const auto [ratio, scale] = GetParam();
    tkqt::TApplication app;
    tkqt::TForm& form = app.CreateForm<tkqt::TForm>();
    form.SetClientSize(40, 30);
    auto& control = form.Make<Checkerboard>();
    control.SetBounds(3, 5, 13, 7); // odd sizes and position: fractional device edges at 1.25 and 1.5
    form.InsertGraphicControl(control);
    tkqt::GraphicControlHost* host = form.GraphicControlWidget(control);
    ASSERT_NE(host, nullptr);
    QPalette palette = host->palette();
    palette.setColor(QPalette::Window, kMargin);
    host->setPalette(palette);
    EXPECT_EQ(host->size(), QSize(13, 7)) << "the layout stays in logical pixels";

    const Shown shown = ShowAt(*host, ratio);
    ASSERT_EQ(shown.picture.size(), QSize(13 * scale, 7 * scale)) << "largest whole scale that fits";
    for (int y = 0; y < shown.picture.height(); ++y)
        for (int x = 0; x < shown.picture.width(); ++x) {
            const bool dot = (x / scale + y / scale) % 2 == 0;
            ASSERT_EQ(shown.image.pixel(shown.picture.left() + x, shown.picture.top() + y),
                      Rgb(dot ? kDot : kGap))
                << "device pixel " << x << "," << y << " of the picture at ratio " << ratio;
        }
    // The band around the picture is the background's, up to the last device pixel the widget covers whole.
    for (int y = 0; y < static_cast<int>(7 * ratio); ++y)
        for (int x = 0; x < static_cast<int>(13 * ratio); ++x)
            if (!shown.picture.contains(x, y)) {
                ASSERT_EQ(shown.image.pixel(x, y), kMargin.rgb()) << x << "," << y << " at ratio " << ratio;
            }
    // Centred: the margins on opposite sides differ by at most one device pixel.
    const int right = shown.image.width() - 1 - shown.picture.right();
    const int bottom = shown.image.height() - 1 - shown.picture.bottom();
    EXPECT_LE(std::abs(shown.picture.left() - right), 1);
    EXPECT_LE(std::abs(shown.picture.top() - bottom), 1);
}

INSTANTIATE_TEST_SUITE_P(Ratios, HostAtRatio,
                         ::testing::Values(std::pair{1.0, 1}, std::pair{1.25, 1}, std::pair{1.5, 1},
                                           std::pair{1.75, 1}, std::pair{2.0, 2}, std::pair{3.0, 3}),
                         [](const auto& info) {
                             return "x" + std::to_string(static_cast<int>(info.param.first * 100));
                         });

// The screen's own ratio (QT_SCALE_FACTOR when CTest sets it): a grab shows what the window shows.
TEST(GraphicControlHost, AGrabAtTheScreensRatioShowsSquareEvenDots) {
    tkqt::TApplication app;
    tkqt::TForm& form = app.CreateForm<tkqt::TForm>();
    form.SetClientSize(40, 30);
    auto& control = form.Make<Checkerboard>();
    control.SetBounds(1, 1, 9, 5);
    form.InsertGraphicControl(control);
    tkqt::GraphicControlHost* host = form.GraphicControlWidget(control);
    ASSERT_NE(host, nullptr);
    form.Window().show();
    if (const QByteArray factor = qgetenv("QT_SCALE_FACTOR"); !factor.isEmpty()) {
        ASSERT_DOUBLE_EQ(host->devicePixelRatioF(), factor.toDouble()) << "the ratio under test is in force";
    }
    const QImage image = host->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const int scale = std::max(1, static_cast<int>(std::floor(host->devicePixelRatioF() + 1e-6)));
    // Runs of one colour along a row of the picture: every run is exactly `scale` long.
    QRect picture;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == Rgb(kDot) || image.pixel(x, y) == Rgb(kGap))
                picture |= QRect(x, y, 1, 1);
    ASSERT_EQ(picture.size(), QSize(9 * scale, 5 * scale)) << "ratio " << host->devicePixelRatioF();
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            ASSERT_EQ(image.pixel(picture.left() + x, picture.top() + y),
                      Rgb((x / scale + y / scale) % 2 == 0 ? kDot : kGap))
                << x << "," << y << " at ratio " << host->devicePixelRatioF();
}

class Recorder final : public tk::TGraphicControl {
public:
    using tk::TGraphicControl::TGraphicControl;
    void Paint() override {}
};

TEST(GraphicControlHost, PassesTheMouseOnInTheSurfacesPixelsWhereThePictureSitsInAMargin) {
    tkqt::TApplication app;
    tkqt::TForm& form = app.CreateForm<tkqt::TForm>();
    auto& control = form.Make<Checkerboard>();
    control.SetBounds(0, 0, 13, 7);
    form.InsertGraphicControl(control);
    tkqt::GraphicControlHost* host = form.GraphicControlWidget(control);
    ASSERT_NE(host, nullptr);
    std::vector<std::pair<int, int>> downs;
    control.OnMouseDown = [&](tk::TComponent&, tk::TMouseButton, tk::TShiftState, int x, int y) {
        downs.emplace_back(x, y);
    };
    constexpr qreal kRatio = 1.5;
    const QRect picture = ShowAt(*host, kRatio).picture;
    ASSERT_EQ(picture.width(), 13);
    for (const QPointF logical : {QPointF(2.5, 1.5), QPointF(10.4, 5.9)}) {
        QMouseEvent press(QEvent::MouseButtonPress, logical, host->mapToGlobal(logical), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(host, &press);
        const QPointF device = logical * kRatio - QPointF(picture.topLeft());
        ASSERT_FALSE(downs.empty());
        EXPECT_EQ(downs.back(), std::pair(static_cast<int>(std::floor(device.x())),
                                          static_cast<int>(std::floor(device.y()))));
    }
}

// Qt's own setters announce each change (name and description changed events); the offscreen platform has no
// assistive technology to hear them, so what is checked here is what such a reader asks the host for.
TEST(GraphicControlHost, GivesAssistiveTechnologyTheTextsSetFromTheToolkit) {
    tkqt::TApplication app;
    tkqt::TForm& form = app.CreateForm<tkqt::TForm>();
    auto& control = form.Make<Recorder>();
    control.SetBounds(0, 0, 10, 10);
    form.InsertGraphicControl(control);
    tkqt::GraphicControlHost* host = form.GraphicControlWidget(control);
    ASSERT_NE(host, nullptr);

    host->SetAccessibleText("Binary clock", "12:34:56");
    host->SetAccessibleText("Binary clock", "12:34:57");
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(host);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->text(QAccessible::Name), "Binary clock");
    EXPECT_EQ(reader->text(QAccessible::Description), "12:34:57");
}

} // namespace
} // namespace kelvor::test
