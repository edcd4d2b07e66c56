// SPDX-License-Identifier: MIT
#include "Icon.h"

#include "tk/Color.h"

#include <QColor>
#include <QPainter>
#include <QPixmap>
#include <array>
#include <cmath>
#include <string>
#include <utility>

namespace kelvor {

namespace {

// Four columns of four dots, the binary-coded digits 2, 3, 5 and 9 read downwards from the eights.
constexpr std::array<int, 4> kDigits = {2, 3, 5, 9};

// A TColor holds red in its lowest byte, then green, then blue, so 0x0000FF is pure red. The top
// byte is dropped and the result is opaque.
QColor ToQColor(tk::TColor color) {
    const auto rgb = static_cast<std::uint32_t>(color);
    return QColor(static_cast<int>(rgb & 0xFF), static_cast<int>(rgb >> 8 & 0xFF),
                  static_cast<int>(rgb >> 16 & 0xFF));
}

std::string Hex(tk::TColor color) {
    // QColor's name has the form #rrggbb, which SVG accepts; the TColor number printed in
    // hexadecimal would swap red and blue.
    return ToQColor(color).name().toStdString();
}

} // namespace

bool IconDotLit(int column, int row) {
    // Row 0 is the eights bit, hence 3 - row: column 2 holds 5, binary 0101, so rows 1 and 3 are
    // lit. The column is not checked and must be 0 to 3.
    return (kDigits[static_cast<std::size_t>(column)] >> (3 - row) & 1) != 0;
}

TIconLayout IconLayout(int side) {
    // Proportions of the 32-pixel picture (a pixel of clear margin and of grey edge, 7-pixel pitch, 5-pixel
    // dots), rounded to whole pixels at every size so that the dots stay square and evenly spaced, with at
    // least a pixel of black around them.
    TIconLayout layout;
    layout.Side = side;
    layout.Inset = side / 32;
    layout.Edge = std::max(1, side / 32);
    const int interior = side - 2 * (layout.Inset + layout.Edge);
    // Three pitches and a dot of 0.7 pitch span 3.7 pitches, hence 10 / 37; the 2 keeps a black
    // pixel on each side. At side 32 the interior is 28, giving 260 / 37 = 7, a dot of 5 and a
    // grid of 26.
    layout.Pitch = (interior - 2) * 10 / 37;
    layout.Dot = std::max(1, static_cast<int>(std::lround(layout.Pitch * 0.7)));
    const int grid = 3 * layout.Pitch + layout.Dot;
    // An odd remainder leaves the extra pixel at the right and bottom: at side 16 the interior is
    // 14 and the grid 11, so the origin is 1 + 1 = 2.
    layout.Origin = layout.Inset + layout.Edge + (interior - grid) / 2;
    return layout;
}

QImage DrawIconImage(int side) {
    const TIconLayout l = IconLayout(side);
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    const int panel = side - 2 * l.Inset;
    painter.fillRect(l.Inset, l.Inset, panel, panel, ToQColor(tk::clGray));
    // Painted over the grey square, leaving only its edge visible.
    painter.fillRect(l.Inset + l.Edge, l.Inset + l.Edge, panel - 2 * l.Edge, panel - 2 * l.Edge,
                     ToQColor(tk::clBlack));
    // Painting ends before setPixel changes the image directly. Filling with a clear colour would
    // blend and leave the grey corners as they are.
    painter.end();
    // Without a clear margin, clear corners still let the background show.
    if (l.Inset == 0)
        for (const auto& [x, y] : {std::pair{0, 0}, {side - 1, 0}, {0, side - 1}, {side - 1, side - 1}})
            image.setPixel(x, y, 0);
    painter.begin(&image);
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row)
            painter.fillRect(l.Origin + column * l.Pitch, l.Origin + row * l.Pitch, l.Dot, l.Dot,
                             ToQColor(IconDotLit(column, row) ? tk::clLime : tk::clGreen));
    return image;
}

std::string IconSvg() {
    // At 32 the inset is 1, so the corners are already clear and need no step like the one in
    // DrawIconImage.
    const TIconLayout l = IconLayout(32);
    const auto n = [](int v) {
        return std::to_string(v);
    };
    const int panel = l.Side - 2 * l.Inset;
    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<!-- SPDX-License-Identifier: MIT -->\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                      n(l.Side) + "\" height=\"" + n(l.Side) + "\" viewBox=\"0 0 " + n(l.Side) + " " +
                      n(l.Side) + "\" shape-rendering=\"crispEdges\">\n";
    svg += "  <rect x=\"" + n(l.Inset) + "\" y=\"" + n(l.Inset) + "\" width=\"" + n(panel) + "\" height=\"" +
           n(panel) + "\" fill=\"" + Hex(tk::clGray) + "\"/>\n";
    svg += "  <rect x=\"" + n(l.Inset + l.Edge) + "\" y=\"" + n(l.Inset + l.Edge) + "\" width=\"" +
           n(panel - 2 * l.Edge) + "\" height=\"" + n(panel - 2 * l.Edge) + "\" fill=\"" + Hex(tk::clBlack) +
           "\"/>\n";
    // Later shapes cover earlier ones in SVG, so the dots must follow both panel rectangles.
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row)
            svg += "  <rect x=\"" + n(l.Origin + column * l.Pitch) + "\" y=\"" + n(l.Origin + row * l.Pitch) +
                   "\" width=\"" + n(l.Dot) + "\" height=\"" + n(l.Dot) + "\" fill=\"" +
                   Hex(IconDotLit(column, row) ? tk::clLime : tk::clGreen) + "\"/>\n";
    svg += "</svg>\n";
    return svg;
}

const std::vector<int>& IconSizes() {
    static const std::vector<int> sizes = {16, 22, 24, 32, 48, 64, 128, 256};
    return sizes;
}

QIcon ApplicationIcon() {
    QIcon icon;
    // QPixmap needs a running QGuiApplication, unlike the QImage that DrawIconImage returns.
    icon.addPixmap(QPixmap::fromImage(DrawIconImage(32)));
    icon.addPixmap(QPixmap::fromImage(DrawIconImage(16)));
    return icon;
}

} // namespace kelvor
