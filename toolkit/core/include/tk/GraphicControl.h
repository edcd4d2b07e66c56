// SPDX-License-Identifier: MIT
#pragma once

#include "tk/Bitmap.h"
#include "tk/Component.h"
#include "tk/Export.h"

#include <functional>
#include <string>

namespace tk {

class TGraphicControl;

/// What shows a graphic control: the Qt host in the program, nothing at all in the command-line tool.
class KELVOR_LCD_EXPORT ControlHost {
public:
    virtual ~ControlHost() = default;

    /// The control wants to be painted again (size changed, Invalidate).
    virtual void InvalidateControl(TGraphicControl& control) = 0;
    /// The control moved or changed its size.
    virtual void ControlBoundsChanged(TGraphicControl& control) = 0;
    /// The control was shown or hidden.
    virtual void ControlVisibilityChanged(TGraphicControl& control) = 0;
    /// The control drew a new picture on its surface by itself (not in a paint the host asked for): show the
    /// surface as it stands.
    virtual void ControlSurfaceChanged(TGraphicControl&) {}
};

/// The mouse button of a mouse event.
enum class TMouseButton { mbLeft, mbRight, mbMiddle };

/// The keys and mouse buttons held during a mouse event.
struct KELVOR_LCD_EXPORT TShiftState {
    bool Shift = false;  ///< a Shift key
    bool Alt = false;    ///< an Alt key
    bool Ctrl = false;   ///< a Control key
    bool Left = false;   ///< the left button
    bool Right = false;  ///< the right button
    bool Middle = false; ///< the middle button
    bool Double = false; ///< the event is the second click of a double click
};

/// A mouse button event: the sender, the button, the state and the position in control pixels.
using TMouseEvent =
    std::function<void(TComponent& Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
/// A mouse move event: the sender, the state and the position in control pixels.
using TMouseMoveEvent = std::function<void(TComponent& Sender, TShiftState Shift, int X, int Y)>;

/// A control without a window of its own. It draws on its Canvas, whose bitmap is the surface its host shows.
class KELVOR_LCD_EXPORT TGraphicControl : public TComponent {
public:
    /// A control of no size at (0, 0), visible and enabled, owned by `owner`.
    explicit TGraphicControl(TComponent* owner = nullptr);
    ~TGraphicControl() override;

    /// The left edge in the parent's pixels.
    int Left() const { return left_; }
    /// The top edge in the parent's pixels.
    int Top() const { return top_; }
    /// The width in pixels.
    int Width() const { return width_; }
    /// The height in pixels.
    int Height() const { return height_; }
    /// SetBounds with a new left edge.
    void SetLeft(int value) { SetBounds(value, top_, width_, height_); }
    /// SetBounds with a new top edge.
    void SetTop(int value) { SetBounds(left_, value, width_, height_); }
    /// SetBounds with a new width.
    void SetWidth(int value) { SetBounds(left_, top_, value, height_); }
    /// SetBounds with a new height.
    void SetHeight(int value) { SetBounds(left_, top_, width_, value); }
    /// Moves and sizes the control and tells the host. Does nothing when nothing changes; a change of size
    /// asks for a repaint. The size is a number: the surface takes it when it is next drawn on.
    void SetBounds(int left, int top, int width, int height);

    /// Whether the host shows the control.
    bool Visible() const { return visible_; }
    /// Shows or hides the control: tells the host and asks for a repaint.
    void SetVisible(bool value);
    /// The enabled flag.
    bool Enabled() const { return enabled_; }
    /// Enables or disables the control and asks for a repaint.
    void SetEnabled(bool value);
    /// Whether the host shows Hint as a tool tip.
    bool ShowHint() const { return showHint_; }
    /// Sets ShowHint; no repaint.
    void SetShowHint(bool value) { showHint_ = value; }
    /// The tool tip text.
    const std::string& Hint() const { return hint_; }
    /// Sets the tool tip text; no repaint.
    void SetHint(std::string value) { hint_ = std::move(value); }

    /// The canvas that draws on the surface, with the surface brought to Width by Height pixels first. A size
    /// no bitmap can hold throws EOutOfResources and leaves the surface as it was.
    TCanvas& Canvas();
    /// The surface as it was last drawn on, shown by the host as it stands.
    const TBitmap& Surface() const { return surface_; }

    /// Draws the control's picture on its surface. The host calls it when it asks for a repaint; the base
    /// draws nothing.
    virtual void Paint() {}

    /// Asks the host for a repaint; without a host nothing happens.
    void Invalidate();
    /// Tells the host that the surface holds a new picture, drawn by a direct call of Paint.
    void SurfaceChanged();

    /// Sets the host that shows the control (nullptr for none); the host is not owned.
    void SetHost(ControlHost* host) { host_ = host; }
    /// The host, or nullptr.
    ControlHost* Host() const { return host_; }

    TNotifyEvent OnClick;        ///< a click on the control
    TNotifyEvent OnDblClick;     ///< a double click on the control
    TMouseEvent OnMouseDown;     ///< a mouse button pressed over the control
    TMouseEvent OnMouseUp;       ///< a mouse button released over the control
    TMouseMoveEvent OnMouseMove; ///< the mouse moved over the control

    /// Raises OnClick when it is set; called by the host.
    void Click();
    /// Raises OnDblClick when it is set; called by the host.
    void DblClick();
    /// Raises OnMouseDown when it is set; called by the host.
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    /// Raises OnMouseUp when it is set; called by the host.
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
    /// Raises OnMouseMove when it is set; called by the host.
    void MouseMove(TShiftState shift, int x, int y);

private:
    int left_ = 0;
    int top_ = 0;
    int width_ = 0;
    int height_ = 0;
    bool visible_ = true;
    bool enabled_ = true;
    bool showHint_ = false;
    std::string hint_;
    TBitmap surface_;
    ControlHost* host_ = nullptr;
};

} // namespace tk
