// SPDX-License-Identifier: MIT
// The clock's icon at every size the desktop gets, and its scalable form, from the same face.

#include "Icon.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace kelvor::test {
namespace {

// Compares the drawn icon pixel by pixel with its layout, and the SVG form with the 32-pixel
// drawing. Dot positions and the lit pattern are taken from IconLayout and IconDotLit, so the
// first test ties the drawing to them rather than to fixed numbers. The second turns the SVG into
// an image with a small rasterizer of its own and expects equality.
const QColor kLit(0, 255, 0);
const QColor kUnlit(0, 128, 0);

TEST(IconTest, EverySizeHasClearCornersAndSquareEvenlySpacedDots) {
    for (const int side : IconSizes()) {
        SCOPED_TRACE(side);
        const QImage image = DrawIconImage(side);
        ASSERT_EQ(image.size(), QSize(side, side));
        ASSERT_TRUE(image.hasAlphaChannel());
        for (const QPoint corner :
             {QPoint(0, 0), QPoint(side - 1, 0), QPoint(0, side - 1), QPoint(side - 1, side - 1)})
            EXPECT_EQ(qAlpha(image.pixel(corner)), 0);
        EXPECT_EQ(image.pixelColor(side / 2, side / 2).alpha(), 255);

        const TIconLayout l = IconLayout(side);
        EXPECT_GE(l.Dot, 2);
        // A pitch larger than the dot leaves at least one pixel between neighbours, which the
        // check for black around each dot relies on.
        EXPECT_GT(l.Pitch, l.Dot);
        for (int column = 0; column < 4; ++column) {
            for (int row = 0; row < 4; ++row) {
                const QColor want = IconDotLit(column, row) ? kLit : kUnlit;
                // Dots start at equal steps from Origin: with a pitch of 6, column 3 would begin
                // 18 pixels to its right.
                const int x = l.Origin + column * l.Pitch;
                const int y = l.Origin + row * l.Pitch;
                // The whole dot in its colour, and black right outside it on every side.
                for (int dy = 0; dy < l.Dot; ++dy)
                    for (int dx = 0; dx < l.Dot; ++dx)
                        ASSERT_EQ(image.pixelColor(x + dx, y + dy), want) << column << "," << row;
                for (const QPoint outside :
                     {QPoint(x - 1, y), QPoint(x + l.Dot, y), QPoint(x, y - 1), QPoint(x, y + l.Dot)})
                    EXPECT_EQ(image.pixelColor(outside), QColor(Qt::black)) << column << "," << row;
            }
        }
    }
}

// Draws the SVG's rectangles (all it is made of) on a transparent square.
QImage RasterizeRects(const std::string& svg) {
    QXmlStreamReader xml(QByteArray::fromStdString(svg));
    QImage image;
    // The reader also reports its end after a syntax error, so the loop stops on broken input and
    // hasError tells the two apart afterwards.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto a = xml.attributes();
        if (xml.name() == QLatin1String("svg")) {
            // The svg element must come first, as it creates the canvas that the rectangles are
            // painted on. The format matters too, because QImage equality compares it along with
            // the pixels.
            image = QImage(a.value("width").toInt(), a.value("height").toInt(), QImage::Format_ARGB32);
            image.fill(Qt::transparent);
        } else if (xml.name() == QLatin1String("rect")) {
            QPainter painter(&image);
            // Rectangles are painted in document order, so a later one covers an earlier one.
            painter.fillRect(a.value("x").toInt(), a.value("y").toInt(), a.value("width").toInt(),
                             a.value("height").toInt(), QColor(a.value("fill").toString()));
        } else {
            // An element that was skipped silently would leave the picture incomplete without
            // saying why.
            ADD_FAILURE() << "unexpected element " << xml.name().toString().toStdString();
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return image;
}

TEST(IconTest, TheScalableIconIsThe32PixelPicture) {
    EXPECT_EQ(RasterizeRects(IconSvg()), DrawIconImage(32));
}

} // namespace
} // namespace kelvor::test
