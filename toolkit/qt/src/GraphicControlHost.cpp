// SPDX-License-Identifier: MIT
#include "tkqt/GraphicControlHost.h"

#include "tkqt/Guard.h"
#include "tkqt/SurfaceView.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>
#include <optional>

namespace tkqt {

namespace {

// Bridges one tk::TGraphicControl to a QWidget: paint events draw the control's surface, and mouse
// events reach the control in surface coordinates. A paint first has the control repaint its
// surface, unless surfaceFresh_ says that it has just done so, and then keeps in placement_ the
// transform it drew with, which SurfacePoint inverts for later mouse events. The control's
// notifications come back as repaints and as geometry or visibility changes of the widget. Detach
// sets control_ to null, so the event handlers check it on entry, and again after control code
// that may have led to a detach.
tk::TShiftState ShiftOf(const QMouseEvent& event) {
    tk::TShiftState s;
    s.Shift = event.modifiers().testFlag(Qt::ShiftModifier);
    s.Ctrl = event.modifiers().testFlag(Qt::ControlModifier);
    s.Alt = event.modifiers().testFlag(Qt::AltModifier);
    s.Left = event.buttons().testFlag(Qt::LeftButton);
    s.Right = event.buttons().testFlag(Qt::RightButton);
    s.Middle = event.buttons().testFlag(Qt::MiddleButton);
    return s;
}

std::optional<tk::TMouseButton> ButtonOf(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton:
        return tk::TMouseButton::mbLeft;
    case Qt::RightButton:
        return tk::TMouseButton::mbRight;
    case Qt::MiddleButton:
        return tk::TMouseButton::mbMiddle;
    default:
        return std::nullopt;
    }
}

} // namespace

GraphicControlHost::GraphicControlHost(tk::TGraphicControl& control, QWidget& parent)
    : QWidget(&parent), control_(&control) {
    // Every pixel comes from the surface.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, Qt sends moves only while a button is held, and OnMouseMove would miss
    // plain hovering.
    setMouseTracking(true);
    control.SetHost(this);
    setGeometry(control.Left(), control.Top(), control.Width(), control.Height());
    setVisible(control.Visible());
}

GraphicControlHost::~GraphicControlHost() {
    // The control may have been given another host since; only a link that still points here is
    // cleared.
    if (control_ != nullptr && control_->Host() == this)
        control_->SetHost(nullptr);
}

// Forgets the control without calling it: later paint and mouse events return early, and the
// destructor leaves the control alone.
void GraphicControlHost::Detach() {
    control_ = nullptr;
}

void GraphicControlHost::SetAccessibleText(const QString& name, const QString& description) {
    // Qt announces each change to assistive technology itself; an unchanged text is not announced again.
    if (name != accessibleName())
        setAccessibleName(name);
    if (description != accessibleDescription())
        setAccessibleDescription(description);
}

void GraphicControlHost::InvalidateControl(tk::TGraphicControl&) {
    // A stale surface makes the next paintEvent run Paint. update() only schedules that event, so
    // several invalidations can share one Paint.
    surfaceFresh_ = false;
    update();
}

void GraphicControlHost::ControlSurfaceChanged(tk::TGraphicControl&) {
    // A change made by the Paint that paintEvent is running gets drawn by that same event. Calling
    // update() for it would request another paint, which would run Paint again, without end.
    if (painting_)
        return;
    surfaceFresh_ = true;
    update();
}

void GraphicControlHost::ControlBoundsChanged(tk::TGraphicControl& control) {
    // The callback replaces the default placement: once it is set, it has to move the widget
    // itself.
    if (OnBoundsChanged) {
        OnBoundsChanged(control);
        return;
    }
    setGeometry(control.Left(), control.Top(), control.Width(), control.Height());
}

void GraphicControlHost::ControlVisibilityChanged(tk::TGraphicControl& control) {
    setVisible(control.Visible());
}

void GraphicControlHost::paintEvent(QPaintEvent*) {
    if (control_ == nullptr)
        return;
    // A paint the window system asks for runs the control's Paint, unless the control has just painted
    // itself.
    if (!surfaceFresh_) {
        painting_ = true;
        Guard([this] { control_->Paint(); });
        painting_ = false;
    }
    // Freshness covers one paint only; the next one runs Paint again unless ControlSurfaceChanged
    // comes first.
    surfaceFresh_ = false;
    if (control_ == nullptr)
        return;
    QPainter painter(this);
    const QTransform device = painter.deviceTransform();
    const qreal ratio = device.m11();
    // Only fractional ratios above 1 come here: 1.5 is 0.5 away from its rounded value 2, while
    // 2.0 is 0 away and goes on to DrawSurface. The tolerance absorbs floating-point error.
    if (OnPaintScaled && ratio > 1.0 && std::abs(ratio - std::round(ratio)) > 1e-6) {
        // The host's place in device pixels, each edge rounded as the scaled layout around it is.
        const QPointF origin = device.map(QPointF(0, 0));
        const QPointF end = device.map(QPointF(width(), height()));
        const QPoint topLeft(static_cast<int>(std::round(origin.x())),
                             static_cast<int>(std::round(origin.y())));
        // The size is the difference of the rounded edges, not a rounded width: edges at 4.5 and
        // 12 become 5 and 12, so 7 pixels, where rounding the width 7.5 would give 8 and run past
        // the right edge.
        const QSize pixels(static_cast<int>(std::round(end.x())) - topLeft.x(),
                           static_cast<int>(std::round(end.y())) - topLeft.y());
        const tk::TBitmap* picture = nullptr;
        Guard([&] { picture = &OnPaintScaled(ratio, pixels); });
        if (picture != nullptr && picture->Width() > 0 && picture->Height() > 0) {
            // This QImage wraps the pixels without copying them, so the bitmap must stay alive and
            // unchanged until drawImage returns.
            const QImage image(reinterpret_cast<const uchar*>(picture->Pixels().data()), picture->Width(),
                               picture->Height(), static_cast<qsizetype>(picture->Width()) * 4,
                               QImage::Format_RGB32);
            painter.fillRect(rect(), palette().color(QPalette::Window));
            // The inverse cancels the device scale, so one picture pixel covers exactly one device
            // pixel, starting at topLeft.
            painter.setWorldTransform(QTransform::fromTranslate(topLeft.x(), topLeft.y()) *
                                      device.inverted());
            painter.drawImage(0, 0, image);
            // The picture fills the host: the control's own pixels are its logical ones.
            placement_ = QTransform();
            return;
        }
    }
    placement_ = DrawSurface(painter, control_->Surface(), size(), palette().color(QPalette::Window));
}

QPoint GraphicControlHost::SurfacePoint(QPointF logical) const {
    // Floor, not a plain cast: -0.5 becomes -1 and stays outside the surface, where a cast would
    // give 0.
    const QPointF p = placement_.inverted().map(logical);
    return {static_cast<int>(std::floor(p.x())), static_cast<int>(std::floor(p.y()))};
}

void GraphicControlHost::mousePressEvent(QMouseEvent* event) {
    const auto button = ButtonOf(event->button());
    if (control_ == nullptr || !button)
        return;
    if (*button == tk::TMouseButton::mbLeft)
        leftDown_ = true;
    const QPoint p = SurfacePoint(event->position());
    const tk::TShiftState shift = ShiftOf(*event);
    Dispatch([&] { control_->MouseDown(*button, shift, p.x(), p.y()); });
}

void GraphicControlHost::mouseReleaseEvent(QMouseEvent* event) {
    const auto button = ButtonOf(event->button());
    if (control_ == nullptr || !button)
        return;
    const QPoint p = SurfacePoint(event->position());
    const tk::TShiftState shift = ShiftOf(*event);
    // A click needs both the left press and the release on this host; a release after dragging out
    // gives MouseUp alone.
    const bool click =
        *button == tk::TMouseButton::mbLeft && leftDown_ && rect().contains(event->position().toPoint());
    if (*button == tk::TMouseButton::mbLeft)
        leftDown_ = false;
    Dispatch([&] {
        // Click runs before MouseUp and its handler may detach the control, hence the second
        // check.
        if (click)
            control_->Click();
        if (control_ != nullptr)
            control_->MouseUp(*button, shift, p.x(), p.y());
    });
}

void GraphicControlHost::mouseDoubleClickEvent(QMouseEvent* event) {
    if (control_ == nullptr || event->button() != Qt::LeftButton)
        return;
    // Qt delivers the second press of a double click as this event instead of a press, so the flag
    // is set here for the release that follows to count as a click.
    leftDown_ = true;
    Dispatch([&] { control_->DblClick(); });
}

void GraphicControlHost::mouseMoveEvent(QMouseEvent* event) {
    // Moves come often: only a control that listens gets them.
    if (control_ == nullptr || !control_->OnMouseMove)
        return;
    const QPoint p = SurfacePoint(event->position());
    const tk::TShiftState shift = ShiftOf(*event);
    Dispatch([&] { control_->MouseMove(shift, p.x(), p.y()); });
}

} // namespace tkqt
