// SPDX-License-Identifier: MIT
#pragma once

// The forms of tests/designer, each with the lcdscreen settings that draw the same picture, and the tool's
// picture for them.

#include <QImage>
#include <QProcess>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

namespace kelvor::test {

struct Form {
    QString file;          // under tests/designer
    QStringList arguments; // for `lcdscreen render`
};

inline const std::vector<Form>& Forms() {
    static const std::vector<Form> forms = {
        // As Designer saves it: geometry, every value qualified.
        {"panel.ui", {"--set",  "AnimationDelay=500",
                      "--set",  "BorderColor=clRed",
                      "--set",  "BorderStyle=bsSingle",
                      "--set",  "Color=clBlack",
                      "--set",  "DotMatrixBorders=[mbLeft,mbTop]",
                      "--line", "Kelvor",
                      "--line", "\\xc9t\\xc9 \\x80",
                      "--set",  "NoOfLines=2",
                      "--set",  "NoOfChars=12",
                      "--set",  "PixelOff=$00003000",
                      "--set",  "PixelOn=clLime",
                      "--set",  "PixelShape=psRound",
                      "--set",  "PixelSize=pix2x2"}},
        // As a programmer writes it.
        {"handwritten.ui", {"--set",  "NoOfChars=6",
                            "--set",  "DotMatrix=mat7x9",
                            "--set",  "PixelSize=pix1x1",
                            "--set",  "PixelSpacing=0",
                            "--set",  "BorderStyle=bsRaised",
                            "--set",  "SpecialEffects=[spInverse]",
                            "--set",  "Intensity=60",
                            "--set",  "PixelOn=clRed",
                            "--set",  "NoOfLines=2",
                            "--line", "Hi",
                            "--line", "there"}},
    };
    return forms;
}

// lcdscreen's picture for `arguments`, in RGB32; a null image when the tool failed (`error` says why).
inline QImage ToolPicture(const QString& tool, const QStringList& arguments, QString& error) {
    QTemporaryDir dir;
    const QString file = dir.filePath("expected.png");
    QProcess process;
    process.start(tool, QStringList{"render"} + arguments + QStringList{"--output", file});
    if (!process.waitForFinished(30000) || process.exitCode() != 0) {
        error = QString::fromLocal8Bit(process.readAllStandardError());
        return {};
    }
    return QImage(file).convertToFormat(QImage::Format_RGB32);
}

// Both pictures pixel for pixel, in RGB32; a mismatch names the first wrong pixel.
inline ::testing::AssertionResult SameImage(const QImage& actual, const QImage& expected) {
    const QImage a = actual.convertToFormat(QImage::Format_RGB32);
    const QImage e = expected.convertToFormat(QImage::Format_RGB32);
    if (a.size() != e.size())
        return ::testing::AssertionFailure() << "picture is " << a.width() << "x" << a.height()
                                             << ", expected " << e.width() << "x" << e.height();
    for (int y = 0; y < e.height(); ++y)
        for (int x = 0; x < e.width(); ++x)
            if (a.pixel(x, y) != e.pixel(x, y))
                return ::testing::AssertionFailure()
                       << "first wrong pixel (" << x << ", " << y << "): expected " << std::hex
                       << e.pixel(x, y) << ", got " << a.pixel(x, y);
    return ::testing::AssertionSuccess();
}

} // namespace kelvor::test
