// SPDX-License-Identifier: MIT
#pragma once

#include "tk/Color.h"
#include "tk/Component.h"
#include "tk/GraphicControl.h"
#include "tkqt/GraphicControlHost.h"

#include <QIcon>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QPushButton;

namespace tkqt {

enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
enum class TAlignment { taLeftJustify, taRightJustify, taCenter };
enum class TTextLayout { tlTop, tlCenter, tlBottom };
enum class TBiDiMode { bdLeftToRight, bdRightToLeft, bdRightToLeftNoAlign, bdRightToLeftReadingOnly };
enum class TBevelStyle { bsLowered, bsRaised };
enum class TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };
enum class TPanelBevel { bvNone, bvLowered, bvRaised };

struct TFontStyles {
    bool fsBold = false;
    bool fsItalic = false;
    bool fsUnderline = false;
    bool fsStrikeOut = false;
    friend bool operator==(const TFontStyles&, const TFontStyles&) = default;
};

struct TFont {
    std::string Name = "DejaVu Sans";
    int Height = -11; // negative: the characters' height in pixels; positive: the cell height
    tk::TColor Color = tk::clWindowText;
    TFontStyles Style;
    friend bool operator==(const TFont&, const TFont&) = default;
};

// Whether the user's locale reads right to left (Arabic, Hebrew, Persian, ...). The right-to-left settings of
// controls take effect only then; elsewhere text reads left to right.
bool RightToLeftLocale();

// A widget that we own but that Qt may have deleted already with its parent.
template <class W> class OwnedWidget {
public:
    OwnedWidget() = default;
    explicit OwnedWidget(std::unique_ptr<W> widget) : widget_(widget.release()) {}
    ~OwnedWidget() { delete widget_.data(); }
    OwnedWidget(const OwnedWidget&) = delete;
    OwnedWidget& operator=(const OwnedWidget&) = delete;
    W* get() const { return widget_.data(); }
    W* operator->() const { return widget_.data(); }
    explicit operator bool() const { return !widget_.isNull(); }

private:
    QPointer<W> widget_;
};

class TWinControl;

// A control over one Qt widget: bounds in its parent, visibility, alignment, font and colour (taken from the
// parent until set), and a click event.
class TControl : public tk::TComponent {
public:
    ~TControl() override;

    QWidget* Widget() const { return widget_.get(); }

    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void SetBounds(int left, int top, int width, int height);

    bool Visible() const { return visible_; }
    virtual void SetVisible(bool value);

    TAlign Align() const { return align_; }
    void SetAlign(TAlign value);

    TWinControl* Parent() const { return parent_; }
    void SetParent(TWinControl* parent);

    // The font in force: the control's own, else the parent's.
    TFont Font() const;
    void SetFont(const TFont& font);
    bool ParentFont() const { return !font_.has_value(); }

    tk::TColor Color() const;
    void SetColor(tk::TColor color);
    bool ParentColor() const { return !color_.has_value(); }

    tk::TNotifyEvent OnClick;
    virtual void Click();

protected:
    TControl(tk::TComponent* owner, std::unique_ptr<QWidget> widget);
    void StoreVisible(bool value) { visible_ = value; }
    virtual void ApplyFont();
    virtual void ApplyColor();

private:
    friend class TWinControl;
    OwnedWidget<QWidget> widget_;
    TWinControl* parent_ = nullptr;
    bool visible_ = true;
    TAlign align_ = TAlign::alNone;
    std::optional<TFont> font_;
    std::optional<tk::TColor> color_;
};

// A control that holds others: their widgets are children of its client widget, and aligned controls are laid
// out along its edges. It also shows graphic controls, which have no widget of their own.
class TWinControl : public TControl {
public:
    ~TWinControl() override;

    virtual QWidget* ClientWidget() const { return Widget(); }
    int ClientWidth() const;
    int ClientHeight() const;

    const std::vector<TControl*>& Controls() const { return children_; }

    // Shows the control on this one, at its bounds, from now until it or this one goes.
    void InsertGraphicControl(tk::TGraphicControl& control);
    // The widget that shows the control, if this one shows it.
    GraphicControlHost* GraphicControlWidget(const tk::TGraphicControl& control) const;

    // Lays the aligned controls out again.
    void Realign();

    void Notification(tk::TComponent& component, tk::TOperation operation) override;

protected:
    TWinControl(tk::TComponent* owner, std::unique_ptr<QWidget> widget);

private:
    friend class TControl;
    void AddChild(TControl& child);
    void RemoveChild(TControl& child);
    std::vector<TControl*> children_;
    std::vector<std::unique_ptr<OwnedWidget<GraphicControlHost>>> hosts_;
};

// Text on its parent's background.
class TLabel : public TControl {
public:
    explicit TLabel(tk::TComponent* owner);

    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string value);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment value);
    TTextLayout Layout() const { return layout_; }
    void SetLayout(TTextLayout value);
    TBiDiMode BiDiMode() const { return bidi_; }
    void SetBiDiMode(TBiDiMode value);

    // Whether the text reads right to left: by its setting, and only under a right-to-left locale.
    bool RightToLeftReading() const;
    // The text as the widget shows it.
    QString DisplayText() const;
    QLabel& Label() const;

private:
    void Update();
    std::string caption_;
    TAlignment alignment_ = TAlignment::taLeftJustify;
    TTextLayout layout_ = TTextLayout::tlTop;
    TBiDiMode bidi_ = TBiDiMode::bdLeftToRight;
};

// Text with its own background; clickable.
class TStaticText : public TControl {
public:
    explicit TStaticText(tk::TComponent* owner);

    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string value);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment value);
    bool TabStop() const;
    void SetTabStop(bool value);
    QLabel& Label() const;

private:
    std::string caption_;
    TAlignment alignment_ = TAlignment::taLeftJustify;
};

class TButton : public TControl {
public:
    explicit TButton(tk::TComponent* owner);

    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string value);
    bool Default() const { return default_; }
    void SetDefault(bool value);
    bool Cancel() const { return cancel_; }
    void SetCancel(bool value) { cancel_ = value; }
    QPushButton& Button() const;

private:
    std::string caption_;
    bool default_ = false;
    bool cancel_ = false;
};

// A picture drawn at its natural size from the top-left corner.
class TImage : public TControl {
public:
    explicit TImage(tk::TComponent* owner);

    const QIcon& Picture() const { return picture_; }
    // The icon's largest image is shown.
    void SetPicture(const QIcon& icon);
    QLabel& Label() const;

private:
    QIcon picture_;
};

// A sunken or raised line or box drawn in the button shadow and highlight colours.
class TBevel : public TControl {
public:
    explicit TBevel(tk::TComponent* owner);

    TBevelShape Shape() const { return shape_; }
    void SetShape(TBevelShape value);
    TBevelStyle Style() const { return style_; }
    void SetStyle(TBevelStyle value);

private:
    TBevelShape shape_ = TBevelShape::bsBox;
    TBevelStyle style_ = TBevelStyle::bsLowered;
};

// A coloured area with a bevelled edge that holds other controls.
class TPanel : public TWinControl {
public:
    explicit TPanel(tk::TComponent* owner);

    TPanelBevel BevelOuter() const { return bevelOuter_; }
    void SetBevelOuter(TPanelBevel value);
    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string value);

private:
    TPanelBevel bevelOuter_ = TPanelBevel::bvRaised;
    std::string caption_;
};

} // namespace tkqt
