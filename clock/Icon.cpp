#include "Icon.h"

#include "tk/Bitmap.h"
#include "tk/Color.h"

#include <array>
#include <cstring>

namespace kelvor {

namespace {

// Four columns of four dots, the binary-coded digits 2, 3, 5 and 9 read downwards from the eights.
constexpr std::array<int, 4> kDigits = {2, 3, 5, 9};

QImage ToQImage(const tk::TBitmap& bitmap) {
    QImage image(bitmap.Width(), bitmap.Height(), QImage::Format_RGB32);
    for (int y = 0; y < bitmap.Height(); ++y)
        std::memcpy(image.scanLine(y), bitmap.Row(y),
                    static_cast<std::size_t>(bitmap.Width()) * sizeof(tk::Pixel));
    return image;
}

} // namespace

QImage DrawIconImage(int size) {
    const bool large = size >= 32;
    const int side = large ? 32 : 16;
    const int dot = large ? 5 : 2;
    const int pitch = large ? 7 : 3;
    const int origin = large ? 3 : 2;

    tk::TBitmap bitmap(side, side);
    tk::TCanvas& canvas = bitmap.Canvas();
    canvas.Pen.Color = tk::clGray;
    canvas.Brush.Color = tk::clBlack;
    canvas.Rectangle(0, 0, side, side);
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            const bool lit = (kDigits[static_cast<std::size_t>(column)] >> (3 - row) & 1) != 0;
            canvas.Brush.Color = lit ? tk::clLime : tk::clGreen;
            const int x = origin + column * pitch;
            const int y = origin + row * pitch;
            canvas.FillRect(tk::Rect(x, y, x + dot, y + dot));
        }
    }
    return ToQImage(bitmap);
}

QIcon ApplicationIcon() {
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(DrawIconImage(32)));
    icon.addPixmap(QPixmap::fromImage(DrawIconImage(16)));
    return icon;
}

} // namespace kelvor
