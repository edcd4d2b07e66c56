// SPDX-License-Identifier: MIT
#include "Widgets.h"
#include "tkqt/Controls.h"
#include "tkqt/Text.h"

#include <QPainter>

namespace tkqt {

// Paints bevels and bevelled panels. TBevel and TPanel each sit on a private widget that draws
// itself from its own fields; a setter stores the value in the control, copies it to that widget
// and asks for a repaint. Both widgets draw their box edges through Frame3D, which keeps a
// one-pixel frame inside the given rectangle and draws nothing for an empty one.
void Frame3D(QPainter& painter, const QRect& rect, tk::TColor topLeft, tk::TColor bottomRight) {
    if (rect.width() <= 0 || rect.height() <= 0)
        return;
    const QColor a = ToQColor(topLeft);
    const QColor b = ToQColor(bottomRight);
    const int x = rect.x();
    const int y = rect.y();
    const int w = rect.width();
    const int h = rect.height();
    // The first colour stops one pixel short, so the top-right and bottom-left corners take the
    // second: in a 10 by 6 rectangle at the origin, (9, 0) and (0, 5) are in b.
    painter.fillRect(x, y, 1, h - 1, a);
    painter.fillRect(x, y, w - 1, 1, a);
    painter.fillRect(x + w - 1, y, 1, h, b);
    painter.fillRect(x, y + h - 1, w, 1, b);
}

namespace {

class BevelWidget final : public QWidget {
public:
    TBevelShape Shape = TBevelShape::bsBox;
    TBevelStyle Style = TBevelStyle::bsLowered;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // The light comes from the top left, so a lowered edge starts with the shadow and a raised
        // one with the highlight.
        const bool lowered = Style == TBevelStyle::bsLowered;
        const tk::TColor first = lowered ? tk::clBtnShadow : tk::clBtnHighlight;
        const tk::TColor second = lowered ? tk::clBtnHighlight : tk::clBtnShadow;
        const QRect r = rect();
        switch (Shape) {
        case TBevelShape::bsBox:
            Frame3D(painter, r, first, second);
            break;
        case TBevelShape::bsFrame:
            // Two frames, each one pixel smaller than the widget and shifted diagonally by one,
            // make a groove or ridge. At width 10 they span x 0 to 8 and 1 to 9.
            Frame3D(painter, r.adjusted(0, 0, -1, -1), first, first);
            Frame3D(painter, r.adjusted(1, 1, 0, 0), second, second);
            break;
        case TBevelShape::bsTopLine:
            painter.fillRect(r.left(), r.top(), r.width(), 1, ToQColor(first));
            painter.fillRect(r.left(), r.top() + 1, r.width(), 1, ToQColor(second));
            break;
        case TBevelShape::bsBottomLine:
            // QRect::bottom() is the last row inside the rectangle, so at height 20 the two lines
            // fill rows 18 and 19.
            painter.fillRect(r.left(), r.bottom() - 1, r.width(), 1, ToQColor(first));
            painter.fillRect(r.left(), r.bottom(), r.width(), 1, ToQColor(second));
            break;
        case TBevelShape::bsLeftLine:
            painter.fillRect(r.left(), r.top(), 1, r.height(), ToQColor(first));
            painter.fillRect(r.left() + 1, r.top(), 1, r.height(), ToQColor(second));
            break;
        case TBevelShape::bsRightLine:
            painter.fillRect(r.right() - 1, r.top(), 1, r.height(), ToQColor(first));
            painter.fillRect(r.right(), r.top(), 1, r.height(), ToQColor(second));
            break;
        case TBevelShape::bsSpacer:
            break;
        }
    }
};

class PanelWidget final : public QWidget {
public:
    TPanelBevel BevelOuter = TPanelBevel::bvRaised;
    QString Caption;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        if (BevelOuter == TPanelBevel::bvRaised)
            Frame3D(painter, rect(), tk::clBtnHighlight, tk::clBtnShadow);
        else if (BevelOuter == TPanelBevel::bvLowered)
            Frame3D(painter, rect(), tk::clBtnShadow, tk::clBtnHighlight);
        // Drawn after the edge, in the text colour that ApplyFont puts into the palette.
        if (!Caption.isEmpty()) {
            painter.setPen(palette().color(QPalette::WindowText));
            painter.drawText(rect(), Qt::AlignCenter, Caption);
        }
    }
};

} // namespace

// --- TBevel
// -------------------------------------------------------------------------------------------------

TBevel::TBevel(tk::TComponent* owner) : TControl(owner, std::make_unique<BevelWidget>()) {}

void TBevel::SetShape(TBevelShape value) {
    shape_ = value;
    // The cast relies on the constructor having made a BevelWidget.
    static_cast<BevelWidget&>(*Widget()).Shape = value;
    Widget()->update();
}

void TBevel::SetStyle(TBevelStyle value) {
    style_ = value;
    static_cast<BevelWidget&>(*Widget()).Style = value;
    Widget()->update();
}

// --- TPanel
// -------------------------------------------------------------------------------------------------

TPanel::TPanel(tk::TComponent* owner) : TWinControl(owner, std::make_unique<PanelWidget>()) {
    // Gives the panel a colour of its own, so it does not follow its parent's; ApplyColor also
    // turns on the background fill, which leaves paintEvent only the edge and caption.
    SetColor(tk::clBtnFace);
}

void TPanel::SetBevelOuter(TPanelBevel value) {
    bevelOuter_ = value;
    static_cast<PanelWidget&>(*Widget()).BevelOuter = value;
    Widget()->update();
}

void TPanel::SetCaption(std::string value) {
    caption_ = std::move(value);
    static_cast<PanelWidget&>(*Widget()).Caption = ToQString(caption_);
    Widget()->update();
}

} // namespace tkqt
