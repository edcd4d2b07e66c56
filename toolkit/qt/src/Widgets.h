#pragma once

// The widgets behind the toolkit's controls. Private to toolkit_qt.

#include "tk/GraphicControl.h"
#include "tkqt/Controls.h"

#include <QColor>
#include <QLabel>
#include <QWidget>
#include <functional>

class QPainter;

namespace tkqt {

QColor ToQColor(tk::TColor color);

// The toolkit's 3-D edge: left and top in one colour, right and bottom in the other, one pixel wide; the
// bottom-right colour wins where they meet.
void Frame3D(QPainter& painter, const QRect& rect, tk::TColor topLeft, tk::TColor bottomRight);

// Shows a graphic control: hands it its surface, lets it paint when Qt asks for a paint, shows the surface
// with one image draw and passes the mouse on.
class GraphicControlHost final : public QWidget, public tk::ControlHost {
public:
    GraphicControlHost(tk::TGraphicControl& control, QWidget& parent);
    ~GraphicControlHost() override;

    tk::TGraphicControl* Control() const { return control_; }
    // The control is going away: forget it.
    void Detach();

    void InvalidateControl(tk::TGraphicControl& control) override;
    void ControlBoundsChanged(tk::TGraphicControl& control) override;
    void ControlVisibilityChanged(tk::TGraphicControl& control) override;
    void ControlSurfaceChanged(tk::TGraphicControl& control) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    tk::TGraphicControl* control_;
    bool leftDown_ = false;
    // The surface holds the picture of a direct paint, so the next paint event only shows it.
    bool surfaceFresh_ = false;
    bool painting_ = false;
};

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
