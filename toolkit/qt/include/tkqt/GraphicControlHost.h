// SPDX-License-Identifier: MIT
#pragma once

#include "tk/GraphicControl.h"

#include <QPointF>
#include <QString>
#include <QTransform>
#include <QWidget>
#include <functional>

namespace tkqt {

/// Shows a graphic control: hands it its surface, lets it paint when Qt asks for a paint, shows the surface
/// with one image draw and passes the mouse on in the surface's own pixel coordinates.
class GraphicControlHost final : public QWidget, public tk::ControlHost {
public:
    GraphicControlHost(tk::TGraphicControl& control, QWidget& parent);
    ~GraphicControlHost() override;

    tk::TGraphicControl* Control() const { return control_; }
    /// The control is going away: forget it.
    void Detach();

    /// What assistive technology reads for the control. A change is announced to it (name and description
    /// changed events); setting the same text again announces nothing.
    void SetAccessibleText(const QString& name, const QString& description);

    /// When set, called instead of moving and resizing the host to the control's new bounds: for an owner
    /// that places the host itself.
    std::function<void(tk::TGraphicControl& control)> OnBoundsChanged;

    /// When set, draws the control for a device pixel ratio that is not a whole number: called after the
    /// control's Paint with the ratio and the host's size in device pixels, it returns the picture that the
    /// host shows there pixel for pixel. Unset, or at a whole ratio, the control's own picture is shown at
    /// the largest whole scale that fits, centred.
    std::function<const tk::TBitmap&(double ratio, QSize devicePixels)> OnPaintScaled;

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
    QPoint SurfacePoint(QPointF logical) const;

    tk::TGraphicControl* control_;
    bool leftDown_ = false;
    // The surface holds the picture of a direct paint, so the next paint event only shows it.
    bool surfaceFresh_ = false;
    bool painting_ = false;
    // Where the last paint put the surface; mouse positions go back through it.
    QTransform placement_;
};

} // namespace tkqt
