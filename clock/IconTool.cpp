// SPDX-License-Identifier: MIT
// Writes the clock's icon for installation: OUTDIR/SIZExSIZE.png for every size the desktop gets, and
// OUTDIR/scalable.svg.

#include "Icon.h"

#include <QString>
#include <cstdio>
#include <fstream>

// Draws and saves each picture in turn, then the SVG, stopping with status 1 at the first failure
// and leaving the files already written; OUTDIR must exist, since nothing here creates it.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTDIR\n", argv[0]);
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    for (const int size : kelvor::IconSizes()) {
        const QString path = dir + QStringLiteral("/%1x%1.png").arg(size);
        if (!kelvor::DrawIconImage(size).save(path, "PNG")) {
            std::fprintf(stderr, "%s: cannot write %s\n", argv[0], qPrintable(path));
            return 1;
        }
    }
    const QString svgPath = dir + QStringLiteral("/scalable.svg");
    std::ofstream svg(svgPath.toStdString(), std::ios::binary);
    svg << kelvor::IconSvg();
    // The stream stays failed after an unsuccessful open or write, so this one test covers both.
    if (!svg.flush()) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], qPrintable(svgPath));
        return 1;
    }
    return 0;
}
