// SPDX-License-Identifier: MIT
// png-same A.png B.png: exit 0 when both pictures have the same size and the same colour in every pixel,
// else 1 with the first difference on standard error.

#include <QImage>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: png-same A.png B.png\n");
        return 2;
    }
    const QImage a = QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_RGB32);
    const QImage b = QImage(QString::fromLocal8Bit(argv[2])).convertToFormat(QImage::Format_RGB32);
    if (a.isNull() || b.isNull()) {
        std::fprintf(stderr, "cannot read %s\n", a.isNull() ? argv[1] : argv[2]);
        return 2;
    }
    if (a.size() != b.size()) {
        std::fprintf(stderr, "sizes differ: %dx%d and %dx%d\n", a.width(), a.height(), b.width(), b.height());
        return 1;
    }
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) {
                std::fprintf(stderr, "first different pixel (%d, %d): #%06x and #%06x\n", x, y,
                             a.pixel(x, y) & 0xFFFFFFu, b.pixel(x, y) & 0xFFFFFFu);
                return 1;
            }
    return 0;
}
