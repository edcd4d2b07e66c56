// SPDX-License-Identifier: MIT
#include "tk/GraphicControl.h"

namespace tk {

// Holds the position, size, visibility and enabled state of a control without drawing it on screen
// itself, and reports changes to a host. Setters store the new state first and notify afterwards,
// so the host sees current values when called back. Without a host the state still changes and the
// notices are dropped. Input methods just pass the event to its handler if one is set.
TGraphicControl::TGraphicControl(TComponent* owner) : TComponent(owner) {}

TGraphicControl::~TGraphicControl() = default;

void TGraphicControl::SetBounds(int left, int top, int width, int height) {
    if (left == left_ && top == top_ && width == width_ && height == height_)
        return;
    // Must be worked out before the fields are overwritten. A pure move tells the host about the
    // bounds but asks for no repaint.
    const bool resized = width != width_ || height != height_;
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    if (host_ != nullptr)
        host_->ControlBoundsChanged(*this);
    if (resized)
        Invalidate();
}

TCanvas& TGraphicControl::Canvas() {
    // The surface gets its size here, not in SetBounds, so callers should ask for the canvas again
    // after a resize.
    surface_.SetSize(width_, height_);
    return surface_.Canvas();
}

void TGraphicControl::SetVisible(bool value) {
    // An unchanged value returns early, which spares the host needless notices and repaints.
    if (value == visible_)
        return;
    visible_ = value;
    if (host_ != nullptr)
        host_->ControlVisibilityChanged(*this);
    Invalidate();
}

void TGraphicControl::SetEnabled(bool value) {
    if (value == enabled_)
        return;
    enabled_ = value;
    Invalidate();
}

void TGraphicControl::Invalidate() {
    if (host_ != nullptr)
        host_->InvalidateControl(*this);
}

void TGraphicControl::SurfaceChanged() {
    if (host_ != nullptr)
        host_->ControlSurfaceChanged(*this);
}

void TGraphicControl::Click() {
    if (OnClick)
        OnClick(*this);
}
void TGraphicControl::DblClick() {
    if (OnDblClick)
        OnDblClick(*this);
}
void TGraphicControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (OnMouseDown)
        OnMouseDown(*this, button, shift, x, y);
}
void TGraphicControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (OnMouseUp)
        OnMouseUp(*this, button, shift, x, y);
}
void TGraphicControl::MouseMove(TShiftState shift, int x, int y) {
    if (OnMouseMove)
        OnMouseMove(*this, shift, x, y);
}

} // namespace tk
