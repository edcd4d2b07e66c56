// SPDX-License-Identifier: MIT
#pragma once

// The widgets behind the toolkit's controls. Private to toolkit_qt.

#include "tk/Color.h"
#include "tkqt/Controls.h"

#include <QColor>
#include <QLabel>
#include <functional>

class QPainter;

namespace tkqt {

QColor ToQColor(tk::TColor color);

// The toolkit's 3-D edge: left and top in one colour, right and bottom in the other, one pixel wide; the
// bottom-right colour wins where they meet.
void Frame3D(QPainter& painter, const QRect& rect, tk::TColor topLeft, tk::TColor bottomRight);

// A label that reports clicks to its control.
class ClickLabel final : public QLabel {
public:
    std::function<void()> Clicked;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool leftDown_ = false;
};

} // namespace tkqt
