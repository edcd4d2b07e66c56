// Writes the clock's icon as PNG files for installation: OUTDIR/16x16.png, 32x32.png and 64x64.png (the large
// picture with every pixel doubled).

#include "Icon.h"

#include <QString>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTDIR\n", argv[0]);
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    const QImage small = kelvor::DrawIconImage(16);
    const QImage large = kelvor::DrawIconImage(32);
    const QImage doubled = large.scaled(64, 64, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    const struct {
        const QImage& Image;
        const char* Name;
    } files[] = {{small, "16x16.png"}, {large, "32x32.png"}, {doubled, "64x64.png"}};
    for (const auto& file : files) {
        const QString path = dir + QLatin1Char('/') + QLatin1String(file.Name);
        if (!file.Image.save(path, "PNG")) {
            std::fprintf(stderr, "%s: cannot write %s\n", argv[0], qPrintable(path));
            return 1;
        }
    }
    return 0;
}
