// SPDX-License-Identifier: MIT
#include "Widgets.h"
#include "tkqt/Application.h"
#include "tkqt/Controls.h"
#include "tkqt/Text.h"

#include <QLabel>
#include <QLocale>
#include <algorithm>
#include <array>

namespace tkqt {

// Puts the toolkit's controls on Qt widgets: bounds, visibility, fonts, colours and docking. A
// control holds its widget, while its parent keeps a plain pointer to it in a child list;
// SetParent ties the two together, and whichever is destroyed first unties itself from the other.
// Changes to a docked control end in the parent's Realign, which shares out the client area again.
// Graphic controls stay out of that list: the parent shows each through a host widget that it
// drops on the control's removal notice.
QColor ToQColor(tk::TColor color) {
    const tk::TColor rgb = tk::ColorToRGB(color);
    return QColor(tk::GetRValue(rgb), tk::GetGValue(rgb), tk::GetBValue(rgb));
}

bool RightToLeftLocale() {
    return QLocale().textDirection() == Qt::RightToLeft;
}

namespace {

QFont ToQFont(const TFont& font) {
    QFont f(ToQString(font.Name));
    f.setStyleHint(QFont::SansSerif);
    // The sign of Height makes no difference to the size: -13 and 13 both give 13 pixels. Zero
    // keeps Qt's default size, since setPixelSize accepts only positive values.
    if (font.Height != 0)
        f.setPixelSize(font.Height < 0 ? -font.Height : font.Height);
    f.setBold(font.Style.fsBold);
    f.setItalic(font.Style.fsItalic);
    f.setUnderline(font.Style.fsUnderline);
    f.setStrikeOut(font.Style.fsStrikeOut);
    return f;
}

// The toolkit places its controls itself, so a control's size is the size it was given, fixed. That also
// keeps Qt from asking the parent for a new layout whenever the contents change: a label would post a
// layout request with every caption, once a second in a clock. A window keeps its own size rules.
void Place(QWidget& widget, const QRect& bounds) {
    if (!widget.isWindow())
        widget.setFixedSize(bounds.size().expandedTo(QSize(0, 0)));
    // Must follow the new fixed size: setGeometry clamps to the widget's minimum and maximum, so
    // the old fixed size would otherwise win.
    widget.setGeometry(bounds);
}

} // namespace

// --- TControl
// -----------------------------------------------------------------------------------------------

TControl::TControl(tk::TComponent* owner, std::unique_ptr<QWidget> widget)
    : tk::TComponent(owner), widget_(std::move(widget)) {}

// The parent's list holds plain pointers, so the entry has to go with the control. A parent
// destroyed earlier has already set parent_ to null.
TControl::~TControl() {
    if (parent_ != nullptr)
        parent_->RemoveChild(*this);
}

int TControl::Left() const {
    return widget_ ? widget_->x() : 0;
}
int TControl::Top() const {
    return widget_ ? widget_->y() : 0;
}
int TControl::Width() const {
    return widget_ ? widget_->width() : 0;
}
int TControl::Height() const {
    return widget_ ? widget_->height() : 0;
}

void TControl::SetBounds(int left, int top, int width, int height) {
    if (!widget_)
        return;
    // For a docked control these bounds are provisional: the Realign below keeps only the
    // thickness, such as the height of an alTop control, and replaces the rest. Realign calls
    // Place and not SetBounds, so this doesn't recurse.
    Place(*widget_.get(), QRect(left, top, width, height));
    if (parent_ != nullptr && align_ != TAlign::alNone)
        parent_->Realign();
}

void TControl::SetVisible(bool value) {
    visible_ = value;
    // A widget without a parent would turn into a window of its own.
    if (widget_ && parent_ != nullptr)
        widget_->setVisible(value);
    // A hidden control gives up its strip, and a shown one claims it back, so the docked siblings
    // move too.
    if (parent_ != nullptr && align_ != TAlign::alNone)
        parent_->Realign();
}

void TControl::SetAlign(TAlign value) {
    align_ = value;
    if (parent_ != nullptr)
        parent_->Realign();
}

void TControl::SetParent(TWinControl* parent) {
    if (parent == parent_)
        return;
    if (parent_ != nullptr)
        parent_->RemoveChild(*this);
    parent_ = parent;
    if (!widget_)
        return;
    if (parent_ == nullptr) {
        widget_->hide();
        widget_->setParent(nullptr);
        return;
    }
    widget_->setParent(parent_->ClientWidget());
    parent_->AddChild(*this);
    // Qt hides a widget when its parent changes, so the stored flag is applied again here. This is
    // also where a SetVisible made before there was a parent takes effect.
    widget_->setVisible(visible_);
    parent_->Realign();
}

// Walks up the parents to the nearest font that was set; with none on the way, the default TFont
// is the answer.
TFont TControl::Font() const {
    if (font_)
        return *font_;
    return parent_ != nullptr ? parent_->Font() : TFont{};
}

void TControl::SetFont(const TFont& font) {
    font_ = font;
    ApplyFont();
}

void TControl::ApplyFont() {
    if (!widget_ || !font_)
        return;
    widget_->setFont(ToQFont(*font_));
    QPalette palette = widget_->palette();
    const QColor text = ToQColor(font_->Color);
    // Kinds of widget draw their text with different palette roles, labels with WindowText and
    // buttons with ButtonText, for example, so one font colour goes into all three.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        palette.setColor(role, text);
    widget_->setPalette(palette);
}

tk::TColor TControl::Color() const {
    if (color_)
        return *color_;
    return parent_ != nullptr ? parent_->Color() : tk::clBtnFace;
}

void TControl::SetColor(tk::TColor color) {
    color_ = color;
    ApplyColor();
}

void TControl::ApplyColor() {
    if (!widget_ || !color_)
        return;
    QPalette palette = widget_->palette();
    palette.setColor(QPalette::Window, ToQColor(*color_));
    widget_->setPalette(palette);
    // Without this a child widget doesn't paint its Window colour, and the parent's background
    // would show through.
    widget_->setAutoFillBackground(true);
}

void TControl::Click() {
    if (OnClick)
        OnClick(*this);
}

// --- TWinControl
// --------------------------------------------------------------------------------------------

TWinControl::TWinControl(tk::TComponent* owner, std::unique_ptr<QWidget> widget)
    : TControl(owner, std::move(widget)) {}

TWinControl::~TWinControl() {
    // Hosts first, while the controls they show may still be told; child controls only forget us.
    hosts_.clear();
    // Keeps a child that outlives this parent from calling RemoveChild on a destroyed object.
    for (TControl* child : children_)
        child->parent_ = nullptr;
}

int TWinControl::ClientWidth() const {
    return ClientWidget() != nullptr ? ClientWidget()->width() : 0;
}
int TWinControl::ClientHeight() const {
    return ClientWidget() != nullptr ? ClientWidget()->height() : 0;
}

void TWinControl::AddChild(TControl& child) {
    children_.push_back(&child);
}

void TWinControl::RemoveChild(TControl& child) {
    children_.erase(std::remove(children_.begin(), children_.end(), &child), children_.end());
}

void TWinControl::InsertGraphicControl(tk::TGraphicControl& control) {
    // Inserting the same control twice keeps the first host.
    if (GraphicControlWidget(control) != nullptr || ClientWidget() == nullptr)
        return;
    auto host = std::make_unique<GraphicControlHost>(control, *ClientWidget());
    hosts_.push_back(std::make_unique<OwnedWidget<GraphicControlHost>>(std::move(host)));
    // Hear of the control's end also when another component owns it.
    FreeNotification(control);
}

GraphicControlHost* TWinControl::GraphicControlWidget(const tk::TGraphicControl& control) const {
    for (const auto& host : hosts_)
        if (*host && (*host)->Control() == &control)
            return host->get();
    return nullptr;
}

void TWinControl::Notification(tk::TComponent& component, tk::TOperation operation) {
    TControl::Notification(component, operation);
    if (operation != tk::TOperation::opRemove)
        return;
    for (auto it = hosts_.begin(); it != hosts_.end();) {
        // Detach comes before the erase, so that the host no longer refers to the departing
        // control when it is destroyed itself.
        if (**it && (**it)->Control() == &component) {
            (**it)->Detach();
            it = hosts_.erase(it);
        } else {
            ++it;
        }
    }
}

// Docks in passes, each taking its strip from what the earlier ones left: top and bottom get the
// full width, left and right the height between them. In a 200x100 client area, a top control 20
// high and a bottom one 10 high leave y 20 to 89; a left one 50 wide then leaves 150x70 for
// alClient. Controls with the same alignment stack in the order they were added.
void TWinControl::Realign() {
    QRect area(0, 0, ClientWidth(), ClientHeight());
    constexpr std::array kPasses = {TAlign::alTop, TAlign::alBottom, TAlign::alLeft, TAlign::alRight,
                                    TAlign::alClient};
    for (TAlign pass : kPasses) {
        for (TControl* child : children_) {
            QWidget* w = child->Widget();
            if (child->align_ != pass || w == nullptr || !child->Visible())
                continue;
            switch (pass) {
            case TAlign::alTop:
                Place(*w, QRect(area.left(), area.top(), area.width(), w->height()));
                area.setTop(area.top() + w->height());
                break;
            case TAlign::alBottom:
                // QRect's bottom() is the last row inside, top + height - 1, hence the + 1: with
                // bottom 99 and height 10 the strip starts at 90. right() works the same way
                // below.
                Place(*w, QRect(area.left(), area.bottom() + 1 - w->height(), area.width(), w->height()));
                area.setBottom(area.bottom() - w->height());
                break;
            case TAlign::alLeft:
                Place(*w, QRect(area.left(), area.top(), w->width(), area.height()));
                area.setLeft(area.left() + w->width());
                break;
            case TAlign::alRight:
                Place(*w, QRect(area.right() + 1 - w->width(), area.top(), w->width(), area.height()));
                area.setRight(area.right() - w->width());
                break;
            case TAlign::alClient:
                // The area isn't reduced here, so several alClient controls share the same
                // rectangle.
                Place(*w, area);
                break;
            case TAlign::alNone:
                break;
            }
        }
    }
}

} // namespace tkqt
