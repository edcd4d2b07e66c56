// SPDX-License-Identifier: MIT
// What the numeric time label draws under a right-to-left locale: the reading order must show in the pixels,
// not only in a property.

#include "tkqt/Controls.h"

#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QTextOption>
#include <gtest/gtest.h>

namespace kelvor::test {
namespace {

class DefaultLocaleScope {
public:
    explicit DefaultLocaleScope(const QLocale& locale) { QLocale::setDefault(locale); }
    ~DefaultLocaleScope() { QLocale::setDefault(saved_); }
    DefaultLocaleScope(const DefaultLocaleScope&) = delete;
    DefaultLocaleScope& operator=(const DefaultLocaleScope&) = delete;

private:
    QLocale saved_;
};

constexpr QSize kLabelSize(303, 13);

QImage Drawn(tkqt::TLabel& label) {
    QLabel& widget = label.Label();
    widget.resize(kLabelSize);
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The text as a painter draws it in one reading direction, in the label's font and colours.
QImage Reference(const QLabel& widget, const QString& text, Qt::LayoutDirection direction) {
    QImage image(kLabelSize, QImage::Format_RGB32);
    image.fill(widget.palette().color(widget.backgroundRole()));
    QPainter painter(&image);
    painter.setFont(widget.font());
    painter.setPen(widget.palette().color(widget.foregroundRole()));
    QTextOption option(Qt::AlignHCenter | Qt::AlignVCenter);
    option.setTextDirection(direction);
    painter.drawText(QRectF(QPointF(0, 0), QSizeF(kLabelSize)), text, option);
    return image;
}

TEST(LabelReadingTest, RightToLeftReadingShowsInTheDrawnText) {
    const QString text = QStringLiteral("01:05:09 PM");
    const struct {
        QLocale::Language Language;
        tkqt::TBiDiMode Mode;
        Qt::LayoutDirection Expected;
    } cases[] = {
        {QLocale::Arabic, tkqt::TBiDiMode::bdRightToLeftReadingOnly, Qt::RightToLeft},
        {QLocale::Hebrew, tkqt::TBiDiMode::bdRightToLeftReadingOnly, Qt::RightToLeft},
        {QLocale::English, tkqt::TBiDiMode::bdRightToLeftReadingOnly, Qt::LeftToRight},
        {QLocale::Arabic, tkqt::TBiDiMode::bdLeftToRight, Qt::LeftToRight},
    };
    for (const auto& c : cases) {
        const DefaultLocaleScope locale{QLocale(c.Language)};
        tkqt::TLabel label(nullptr);
        label.SetAlignment(tkqt::TAlignment::taCenter);
        label.SetLayout(tkqt::TTextLayout::tlCenter);
        label.SetBiDiMode(c.Mode);
        label.SetCaption(text.toStdString());
        const QString name = QLocale(c.Language).name();

        const QImage drawn = Drawn(label);
        const QImage expected = Reference(label.Label(), text, c.Expected);
        const QImage other =
            Reference(label.Label(), text, c.Expected == Qt::RightToLeft ? Qt::LeftToRight : Qt::RightToLeft);
        // The two readings must look different, or the comparison says nothing.
        ASSERT_FALSE(expected == other) << name.toStdString();
        EXPECT_TRUE(drawn == expected) << name.toStdString() << ": not drawn in the expected reading order";
        // The caption itself stays as composed.
        EXPECT_EQ(label.Caption(), text.toStdString());
    }
}

} // namespace
} // namespace kelvor::test
