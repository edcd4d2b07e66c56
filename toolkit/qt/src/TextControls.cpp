// SPDX-License-Identifier: MIT
#include "Widgets.h"
#include "tkqt/Application.h"
#include "tkqt/Controls.h"
#include "tkqt/Text.h"

#include <QLabel>
#include <QMouseEvent>

namespace tkqt {

namespace {

// AlignAbsolute keeps Qt from swapping left and right again in a right-to-left widget, because the
// swap is already made here through mirrored. With taLeftJustify and mirrored true the result is
// AlignRight, and it stays right whatever the label's layout direction. Centred text needs no such
// care.
Qt::Alignment HorizontalAlignment(TAlignment alignment, bool mirrored) {
    switch (alignment) {
    case TAlignment::taCenter:
        return Qt::AlignHCenter;
    case TAlignment::taRightJustify:
        return Qt::AlignAbsolute | (mirrored ? Qt::AlignLeft : Qt::AlignRight);
    case TAlignment::taLeftJustify:
        break;
    }
    return Qt::AlignAbsolute | (mirrored ? Qt::AlignRight : Qt::AlignLeft);
}

Qt::Alignment VerticalAlignment(TTextLayout layout) {
    switch (layout) {
    case TTextLayout::tlCenter:
        return Qt::AlignVCenter;
    case TTextLayout::tlBottom:
        return Qt::AlignBottom;
    case TTextLayout::tlTop:
        break;
    }
    return Qt::AlignTop;
}

} // namespace

// Only the left button arms a click; the release handler decides whether it becomes one.
void ClickLabel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        leftDown_ = true;
    QLabel::mousePressEvent(event);
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
    // Worked out before leftDown_ is cleared below. A press inside followed by a release outside
    // gives no click, and neither does a release whose press went elsewhere.
    const bool click =
        event->button() == Qt::LeftButton && leftDown_ && rect().contains(event->position().toPoint());
    if (event->button() == Qt::LeftButton)
        leftDown_ = false;
    QLabel::mouseReleaseEvent(event);
    // The handler runs last, when the flag is reset and QLabel has finished with the event, so an
    // event loop started by the handler finds no half-done click.
    if (click && Clicked)
        Dispatch(Clicked);
}

// --- TLabel
// -------------------------------------------------------------------------------------------------

TLabel::TLabel(tk::TComponent* owner) : TControl(owner, std::make_unique<ClickLabel>()) {
    auto& label = static_cast<ClickLabel&>(Label());
    label.Clicked = [this] {
        Click();
    };
    label.setTextFormat(Qt::PlainText);
    label.setWordWrap(false);
    // Not transparent: the label fills its own place in its colour (the parent's unless it has one), so a
    // new caption repaints the label alone and not the parent beneath it as well.
    label.setAutoFillBackground(true);
    // Puts the fields' initial values into the widget, which would otherwise keep Qt's own
    // alignment until the first setter call.
    Update();
}

QLabel& TLabel::Label() const {
    return static_cast<QLabel&>(*Widget());
}

// An equal caption returns early and costs no new layout or repaint.
void TLabel::SetCaption(std::string value) {
    if (value == caption_)
        return;
    caption_ = std::move(value);
    Update();
}

void TLabel::SetAlignment(TAlignment value) {
    alignment_ = value;
    Update();
}

void TLabel::SetLayout(TTextLayout value) {
    layout_ = value;
    Update();
}

void TLabel::SetBiDiMode(TBiDiMode value) {
    bidi_ = value;
    Update();
}

// The mode alone is not enough: reading turns right to left only when RightToLeftLocale() agrees.
bool TLabel::RightToLeftReading() const {
    return bidi_ != TBiDiMode::bdLeftToRight && RightToLeftLocale();
}

QString TLabel::DisplayText() const {
    // A plain-text label lays its text out by the text's own first strong character, whatever the widget's
    // direction: a right-to-left mark makes the paragraph read right to left.
    if (RightToLeftReading())
        return QChar(0x200F) + ToQString(caption_);
    return ToQString(caption_);
}

// The setters end here, and the whole state is applied again because the mode affects direction,
// alignment and text together. With right-to-left reading and taLeftJustify, bdRightToLeft puts
// the text at the right edge, while another right-to-left mode leaves it at the left.
void TLabel::Update() {
    QLabel& label = Label();
    const bool rtl = RightToLeftReading();
    // Reading order only, unless the mode also mirrors the alignment.
    const bool mirrored = rtl && bidi_ == TBiDiMode::bdRightToLeft;
    label.setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
    label.setAlignment(HorizontalAlignment(alignment_, mirrored) | VerticalAlignment(layout_));
    label.setText(DisplayText());
}

// --- TStaticText
// --------------------------------------------------------------------------------------------

TStaticText::TStaticText(tk::TComponent* owner) : TControl(owner, std::make_unique<ClickLabel>()) {
    auto& label = static_cast<ClickLabel&>(Label());
    label.Clicked = [this] {
        Click();
    };
    label.setTextFormat(Qt::PlainText);
    label.setWordWrap(false);
    label.setFocusPolicy(Qt::NoFocus);
    // This control has no reading mode, so its alignment is never mirrored, and the text stays at
    // the top.
    label.setAlignment(HorizontalAlignment(alignment_, false) | Qt::AlignTop);
}

QLabel& TStaticText::Label() const {
    return static_cast<QLabel&>(*Widget());
}

void TStaticText::SetCaption(std::string value) {
    caption_ = std::move(value);
    Label().setText(ToQString(caption_));
}

void TStaticText::SetAlignment(TAlignment value) {
    alignment_ = value;
    Label().setAlignment(HorizontalAlignment(alignment_, false) | Qt::AlignTop);
}

// The label's focus policy is the only record of this setting; no separate field has to be kept in
// step.
bool TStaticText::TabStop() const {
    return Label().focusPolicy() != Qt::NoFocus;
}

void TStaticText::SetTabStop(bool value) {
    // TabFocus lets the Tab key reach the label, but a mouse click does not move the focus to it.
    Label().setFocusPolicy(value ? Qt::TabFocus : Qt::NoFocus);
}

} // namespace tkqt
