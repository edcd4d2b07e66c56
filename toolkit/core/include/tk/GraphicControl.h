#pragma once

#include "tk/Bitmap.h"
#include "tk/Component.h"

#include <functional>
#include <string>

namespace tk {

class TGraphicControl;

// What shows a graphic control: the Qt host in the program, nothing at all in the command-line tool.
class ControlHost {
public:
    virtual ~ControlHost() = default;
    // The control wants to be painted again (size changed, Invalidate).
    virtual void InvalidateControl(TGraphicControl& control) = 0;
    // The control moved or changed its size.
    virtual void ControlBoundsChanged(TGraphicControl& control) = 0;
    // The control was shown or hidden.
    virtual void ControlVisibilityChanged(TGraphicControl& control) = 0;
    // The control drew a new picture on its surface by itself (not in a paint the host asked for): show the
    // surface as it stands.
    virtual void ControlSurfaceChanged(TGraphicControl&) {}
};

enum class TMouseButton { mbLeft, mbRight, mbMiddle };

struct TShiftState {
    bool Shift = false;
    bool Alt = false;
    bool Ctrl = false;
    bool Left = false;
    bool Right = false;
    bool Middle = false;
    bool Double = false;
};

using TMouseEvent =
    std::function<void(TComponent& Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TComponent& Sender, TShiftState Shift, int X, int Y)>;

// A control without a window of its own. It draws on its Canvas, whose bitmap is the surface its host shows.
class TGraphicControl : public TComponent {
public:
    explicit TGraphicControl(TComponent* owner = nullptr);
    ~TGraphicControl() override;

    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetLeft(int value) { SetBounds(value, top_, width_, height_); }
    void SetTop(int value) { SetBounds(left_, value, width_, height_); }
    void SetWidth(int value) { SetBounds(left_, top_, value, height_); }
    void SetHeight(int value) { SetBounds(left_, top_, width_, value); }
    // Does nothing when nothing changes; a change of size asks for a repaint. The size is a number: the
    // surface takes it when it is next drawn on.
    void SetBounds(int left, int top, int width, int height);

    bool Visible() const { return visible_; }
    void SetVisible(bool value);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool ShowHint() const { return showHint_; }
    void SetShowHint(bool value) { showHint_ = value; }
    const std::string& Hint() const { return hint_; }
    void SetHint(std::string value) { hint_ = std::move(value); }

    // The surface, brought to Width by Height pixels first. A size no bitmap can hold throws EOutOfResources
    // and leaves the surface as it was.
    TCanvas& Canvas();
    // The surface as it was last drawn on, shown by the host as it stands.
    const TBitmap& Surface() const { return surface_; }

    virtual void Paint() {}

    // Asks the host for a repaint. Without a host the request is only recorded.
    void Invalidate();
    // Tells the host that the surface holds a new picture, drawn by a direct call of Paint.
    void SurfaceChanged();
    bool RepaintRequested() const { return repaintRequested_; }
    void ClearRepaintRequest() { repaintRequested_ = false; }

    void SetHost(ControlHost* host) { host_ = host; }
    ControlHost* Host() const { return host_; }

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;

    // Called by the host; each calls the event when it is set.
    void Click();
    void DblClick();
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
    void MouseMove(TShiftState shift, int x, int y);

private:
    int left_ = 0;
    int top_ = 0;
    int width_ = 0;
    int height_ = 0;
    bool visible_ = true;
    bool enabled_ = true;
    bool showHint_ = false;
    bool repaintRequested_ = false;
    std::string hint_;
    TBitmap surface_;
    ControlHost* host_ = nullptr;
};

} // namespace tk
