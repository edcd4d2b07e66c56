/*
 * Gives component-style controls a Qt widget each and turns Qt events back into calls on those
 * controls. Setters keep a value in the control and push it into the widget, while mouse input
 * travels from the widget through Dispatch to Click and the other handlers. A parent control keeps
 * plain pointers to its children and lays out the aligned ones whenever one changes. Controls that
 * have no widget are shown through a host widget, which copies their surface to the screen. Hosts
 * and controls can end in either order, so each side clears its link to the other.
 */
#include "tkqt/Controls.h"

#include "Widgets.h"
#include "tkqt/Application.h"
#include "tkqt/Text.h"

#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <algorithm>
#include <array>

namespace tkqt {

QColor ToQColor(tk::TColor color) {
    const tk::TColor rgb = tk::ColorToRGB(color);
    return QColor(tk::GetRValue(rgb), tk::GetGValue(rgb), tk::GetBValue(rgb));
}

// Draws a one-pixel frame inside rect. The first two strips stop one pixel short and the last two
// run full length, so the top-right and bottom-left corners take bottomRight. In a 10x6 rect at
// 0,0 the left strip covers rows 0 to 4 and the top strip columns 0 to 8; pixels (9,0) and (0,5)
// belong to the second colour.
void Frame3D(QPainter& painter, const QRect& rect, tk::TColor topLeft, tk::TColor bottomRight) {
    if (rect.width() <= 0 || rect.height() <= 0)
        return;
    const QColor a = ToQColor(topLeft);
    const QColor b = ToQColor(bottomRight);
    const int x = rect.x();
    const int y = rect.y();
    const int w = rect.width();
    const int h = rect.height();
    painter.fillRect(x, y, 1, h - 1, a);
    painter.fillRect(x, y, w - 1, 1, a);
    painter.fillRect(x + w - 1, y, 1, h, b);
    painter.fillRect(x, y + h - 1, w, 1, b);
}

bool RightToLeftLocale() {
    return QLocale().textDirection() == Qt::RightToLeft;
}

namespace {

QFont ToQFont(const TFont& font) {
    QFont f(ToQString(font.Name));
    f.setStyleHint(QFont::SansSerif);
    // The sign of Height is dropped: -11 and 11 both give 11 pixels. Zero leaves the size Qt
    // chose, since setPixelSize needs a value above zero.
    if (font.Height != 0)
        f.setPixelSize(font.Height < 0 ? -font.Height : font.Height);
    f.setBold(font.Style.fsBold);
    f.setItalic(font.Style.fsItalic);
    f.setUnderline(font.Style.fsUnderline);
    f.setStrikeOut(font.Style.fsStrikeOut);
    return f;
}

// AlignAbsolute stops Qt from swapping left and right by the widget's layout direction. The swap
// is made here through mirrored, and without the flag a right-to-left label would be swapped
// twice.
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

// --- TControl
// -----------------------------------------------------------------------------------------------

TControl::TControl(tk::TComponent* owner, std::unique_ptr<QWidget> widget)
    : tk::TComponent(owner), widget_(std::move(widget)) {}

// The parent holds a plain pointer to this control, so it must be dropped here or the next Realign
// would follow it. parent_ is already null if the parent went first.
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
    widget_->setGeometry(left, top, width, height);
    // For an aligned control the new bounds are partly a request: Realign keeps the thickness,
    // such as the height under alTop, and works out the rest again.
    if (parent_ != nullptr && align_ != TAlign::alNone)
        parent_->Realign();
}

void TControl::SetVisible(bool value) {
    // Stored even without a parent, because SetParent applies it later.
    visible_ = value;
    // A widget without a parent would turn into a window of its own.
    if (widget_ && parent_ != nullptr)
        widget_->setVisible(value);
    if (parent_ != nullptr && align_ != TAlign::alNone)
        parent_->Realign();
}

void TControl::SetAlign(TAlign value) {
    align_ = value;
    if (parent_ != nullptr)
        parent_->Realign();
}

// Moves the control to another parent, or to none with null. A control without a widget records
// its parent but is not added to the parent's child list, so it takes no part in layout.
void TControl::SetParent(TWinControl* parent) {
    if (parent == parent_)
        return;
    if (parent_ != nullptr)
        parent_->RemoveChild(*this);
    parent_ = parent;
    if (!widget_)
        return;
    if (parent_ == nullptr) {
        // Hidden before it loses its parent, as a parentless widget counts as a window.
        widget_->hide();
        widget_->setParent(nullptr);
        return;
    }
    widget_->setParent(parent_->ClientWidget());
    parent_->AddChild(*this);
    // QWidget::setParent hides the widget, so the stored visibility has to be applied again after
    // the move, and before Realign, which skips hidden children.
    widget_->setVisible(visible_);
    parent_->Realign();
}

// Looks for the nearest font set explicitly, going up through the parents, and ends with a default
// TFont. The result is computed on each call, so a change in a parent shows at once.
TFont TControl::Font() const {
    if (font_)
        return *font_;
    return parent_ != nullptr ? parent_->Font() : TFont{};
}

void TControl::SetFont(const TFont& font) {
    font_ = font;
    ApplyFont();
}

// Applies only a font set on this control. An inherited one is not copied into the widget, which
// would pin it there and cut it off from later changes above.
void TControl::ApplyFont() {
    if (!widget_ || !font_)
        return;
    widget_->setFont(ToQFont(*font_));
    QPalette palette = widget_->palette();
    const QColor text = ToQColor(font_->Color);
    // Widgets draw their text with different roles: a label uses WindowText and a push button
    // ButtonText. Setting all three lets one routine serve every kind of control.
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
    // Starts from the current palette so that the text colours set by ApplyFont survive.
    QPalette palette = widget_->palette();
    palette.setColor(QPalette::Window, ToQColor(*color_));
    widget_->setPalette(palette);
    // A child widget does not paint its own background by default; without this the Window colour
    // would have no visible effect.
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
    // The children are not owned here. Clearing parent_ keeps their destructors from calling
    // RemoveChild on a parent that is gone.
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

// Shows a control that has no widget by putting a host for it in the client widget. A second call
// for the same control does nothing, nor does a call while there is no client widget.
void TWinControl::InsertGraphicControl(tk::TGraphicControl& control) {
    if (GraphicControlWidget(control) != nullptr || ClientWidget() == nullptr)
        return;
    auto host = std::make_unique<GraphicControlHost>(control, *ClientWidget());
    hosts_.push_back(std::make_unique<OwnedWidget<GraphicControlHost>>(std::move(host)));
    // Hear of the control's end also when another component owns it.
    FreeNotification(control);
}

QWidget* TWinControl::GraphicControlWidget(const tk::TGraphicControl& control) const {
    // An entry may be empty, so it is tested before its control is compared.
    for (const auto& host : hosts_)
        if (*host && (*host)->Control() == &control)
            return host->get();
    return nullptr;
}

// Drops the host of a control that is being removed. This relies on the FreeNotification request
// made in InsertGraphicControl.
void TWinControl::Notification(tk::TComponent& component, tk::TOperation operation) {
    TControl::Notification(component, operation);
    if (operation != tk::TOperation::opRemove)
        return;
    for (auto it = hosts_.begin(); it != hosts_.end();) {
        // Detach must come before erase: with control_ null, the host's destructor no longer calls
        // SetHost on the control that is going away. erase returns the next entry, so the iterator
        // moves on only in the other branch.
        if (**it && (**it)->Control() == &component) {
            (**it)->Detach();
            it = hosts_.erase(it);
        } else {
            ++it;
        }
    }
}

// Lays out aligned children by cutting strips off the free area, pass by pass. In a 200x100
// client, an alTop child 20 high, an alBottom child 10 high and an alLeft child 50 wide leave x
// 50, y 20, 150x70 for alClient. Within a pass the child added first lies outermost. Geometry is
// set on the widget directly, since SetBounds would call Realign again.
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
                w->setGeometry(area.left(), area.top(), area.width(), w->height());
                area.setTop(area.top() + w->height());
                break;
            case TAlign::alBottom:
                // QRect::bottom() is the last row inside, not the one after it, hence the + 1:
                // with rows 0 to 99 and a height of 10 the strip starts at 90, and 89 becomes the
                // new last row. The right edge works the same way.
                w->setGeometry(area.left(), area.bottom() + 1 - w->height(), area.width(), w->height());
                area.setBottom(area.bottom() - w->height());
                break;
            case TAlign::alLeft:
                w->setGeometry(area.left(), area.top(), w->width(), area.height());
                area.setLeft(area.left() + w->width());
                break;
            case TAlign::alRight:
                w->setGeometry(area.right() + 1 - w->width(), area.top(), w->width(), area.height());
                area.setRight(area.right() - w->width());
                break;
            case TAlign::alClient:
                // The area is not reduced here, so several alClient children get the same
                // rectangle and overlap.
                w->setGeometry(area);
                break;
            case TAlign::alNone:
                break;
            }
        }
    }
}

// --- Widgets
// ------------------------------------------------------------------------------------------------

namespace {

tk::TShiftState ShiftOf(const QMouseEvent& event) {
    tk::TShiftState s;
    s.Shift = event.modifiers().testFlag(Qt::ShiftModifier);
    s.Ctrl = event.modifiers().testFlag(Qt::ControlModifier);
    s.Alt = event.modifiers().testFlag(Qt::AltModifier);
    // buttons() is the state after the event: a press includes the button just pressed, a release
    // no longer includes the one let go.
    s.Left = event.buttons().testFlag(Qt::LeftButton);
    s.Right = event.buttons().testFlag(Qt::RightButton);
    s.Middle = event.buttons().testFlag(Qt::MiddleButton);
    return s;
}

// Other buttons, such as back and forward, give nullopt, and the press and release handlers then
// ignore the event.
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
    // Without tracking, Qt reports moves only while a button is held.
    setMouseTracking(true);
    control.SetHost(this);
    setGeometry(control.Left(), control.Top(), control.Width(), control.Height());
    // A child added to a parent that is already on screen stays hidden until it is shown
    // explicitly.
    setVisible(control.Visible());
}

GraphicControlHost::~GraphicControlHost() {
    // Another host may have taken the control over since; its link must not be cleared.
    if (control_ != nullptr && control_->Host() == this)
        control_->SetHost(nullptr);
}

void GraphicControlHost::Detach() {
    control_ = nullptr;
}

// Marks the surface stale, so the next paint event runs the control's Paint before copying.
void GraphicControlHost::InvalidateControl(tk::TGraphicControl&) {
    surfaceFresh_ = false;
    update();
}

void GraphicControlHost::ControlSurfaceChanged(tk::TGraphicControl&) {
    // Paint draws on the surface itself. Asking for an update at that point would bring another
    // paint event, another Paint, and so on without end.
    if (painting_)
        return;
    surfaceFresh_ = true;
    update();
}

void GraphicControlHost::ControlBoundsChanged(tk::TGraphicControl& control) {
    setGeometry(control.Left(), control.Top(), control.Width(), control.Height());
}

void GraphicControlHost::ControlVisibilityChanged(tk::TGraphicControl& control) {
    setVisible(control.Visible());
}

// Brings the surface up to date if needed, then copies it to the widget. control_ is tested again
// after Paint, because code run there may lead to Detach.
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
    // Freshness counts for one paint event. A later one, such as after the window was covered,
    // runs Paint again unless the control has drawn in between.
    surfaceFresh_ = false;
    if (control_ == nullptr)
        return;
    const tk::TBitmap& surface = control_->Surface();
    if (surface.Width() <= 0 || surface.Height() <= 0)
        return;
    // The surface's words are already in RGB32 layout: shown as they stand, without a copy.
    const QImage image(reinterpret_cast<const uchar*>(surface.Pixels().data()), surface.Width(),
                       surface.Height(), static_cast<qsizetype>(surface.Width()) * 4, QImage::Format_RGB32);
    QPainter painter(this);
    painter.drawImage(0, 0, image);
}

void GraphicControlHost::mousePressEvent(QMouseEvent* event) {
    const auto button = ButtonOf(event->button());
    if (control_ == nullptr || !button)
        return;
    if (*button == tk::TMouseButton::mbLeft)
        leftDown_ = true;
    // The host has the control's bounds, so positions in the host are already relative to the
    // control's corner.
    const QPoint p = event->position().toPoint();
    const tk::TShiftState shift = ShiftOf(*event);
    Dispatch([&] { control_->MouseDown(*button, shift, p.x(), p.y()); });
}

void GraphicControlHost::mouseReleaseEvent(QMouseEvent* event) {
    const auto button = ButtonOf(event->button());
    if (control_ == nullptr || !button)
        return;
    const QPoint p = event->position().toPoint();
    const tk::TShiftState shift = ShiftOf(*event);
    // Qt sends the release to the widget that got the press, even when the pointer has left it.
    // Testing the position lets the user cancel a click by dragging away. It is worked out before
    // leftDown_ is reset.
    const bool click = *button == tk::TMouseButton::mbLeft && leftDown_ && rect().contains(p);
    if (*button == tk::TMouseButton::mbLeft)
        leftDown_ = false;
    Dispatch([&] {
        if (click)
            control_->Click();
        // Click comes before MouseUp, and its handler may remove the control, so the pointer is
        // tested again.
        if (control_ != nullptr)
            control_->MouseUp(*button, shift, p.x(), p.y());
    });
}

void GraphicControlHost::mouseDoubleClickEvent(QMouseEvent* event) {
    if (control_ == nullptr || event->button() != Qt::LeftButton)
        return;
    // Qt sends this event in place of the second press. Setting leftDown_ lets the second release
    // count as a click too, so a double click gives Click, DblClick, Click.
    leftDown_ = true;
    Dispatch([&] { control_->DblClick(); });
}

void GraphicControlHost::mouseMoveEvent(QMouseEvent* event) {
    // Moves come often: only a control that listens gets them.
    if (control_ == nullptr || !control_->OnMouseMove)
        return;
    const QPoint p = event->position().toPoint();
    const tk::TShiftState shift = ShiftOf(*event);
    Dispatch([&] { control_->MouseMove(shift, p.x(), p.y()); });
}

void ClickLabel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        leftDown_ = true;
    QLabel::mousePressEvent(event);
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
    const bool click =
        event->button() == Qt::LeftButton && leftDown_ && rect().contains(event->position().toPoint());
    if (event->button() == Qt::LeftButton)
        leftDown_ = false;
    QLabel::mouseReleaseEvent(event);
    // Called last, when the label has handled the release and leftDown_ is reset, so the handler
    // finds no click half done.
    if (click && Clicked)
        Dispatch(Clicked);
}

namespace {

// Draws the bevel from two colours: first for the top or left, second for the bottom or right.
// Lowered puts the shadow first, raised the highlight, and the shapes need no further cases for
// style.
class BevelWidget final : public QWidget {
public:
    TBevelShape Shape = TBevelShape::bsBox;
    TBevelStyle Style = TBevelStyle::bsLowered;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const bool lowered = Style == TBevelStyle::bsLowered;
        const tk::TColor first = lowered ? tk::clBtnShadow : tk::clBtnHighlight;
        const tk::TColor second = lowered ? tk::clBtnHighlight : tk::clBtnShadow;
        const QRect r = rect();
        switch (Shape) {
        case TBevelShape::bsBox:
            Frame3D(painter, r, first, second);
            break;
        case TBevelShape::bsFrame:
            // Two frames one pixel apart make a groove or a ridge. In a 10x10 widget the first
            // spans pixels 0 to 8 and the second 1 to 9; where they cross, the second wins.
            Frame3D(painter, r.adjusted(0, 0, -1, -1), first, first);
            Frame3D(painter, r.adjusted(1, 1, 0, 0), second, second);
            break;
        case TBevelShape::bsTopLine:
            painter.fillRect(r.left(), r.top(), r.width(), 1, ToQColor(first));
            painter.fillRect(r.left(), r.top() + 1, r.width(), 1, ToQColor(second));
            break;
        case TBevelShape::bsBottomLine:
            // bottom() is the last visible row, so the pair fills the last two: rows 8 and 9 at a
            // height of 10.
            painter.fillRect(r.left(), r.bottom() - 1, r.width(), 1, ToQColor(first));
            painter.fillRect(r.left(), r.bottom(), r.width(), 1, ToQColor(second));
            break;
        case TBevelShape::bsLeftLine:
            painter.fillRect(r.left(), r.top(), 1, r.height(), ToQColor(first));
            painter.fillRect(r.left() + 1, r.top(), 1, r.height(), ToQColor(second));
            break;
        case TBevelShape::bsRightLine:
            painter.fillRect(r.right() - 1, r.top(), 1, r.height(), ToQColor(first));
            painter.fillRect(r.right(), r.top(), 1, r.height(), ToQColor(second));
            break;
        case TBevelShape::bsSpacer:
            break;
        }
    }
};

// Paints only the bevel and the caption. The background comes from Qt's automatic fill, which
// TPanel's constructor turns on through SetColor, and the caption colour from the palette
// ApplyFont writes.
class PanelWidget final : public QWidget {
public:
    TPanelBevel BevelOuter = TPanelBevel::bvRaised;
    QString Caption;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        if (BevelOuter == TPanelBevel::bvRaised)
            Frame3D(painter, rect(), tk::clBtnHighlight, tk::clBtnShadow);
        else if (BevelOuter == TPanelBevel::bvLowered)
            Frame3D(painter, rect(), tk::clBtnShadow, tk::clBtnHighlight);
        if (!Caption.isEmpty()) {
            painter.setPen(palette().color(QPalette::WindowText));
            painter.drawText(rect(), Qt::AlignCenter, Caption);
        }
    }
};

} // namespace

// --- TLabel
// -------------------------------------------------------------------------------------------------

TLabel::TLabel(tk::TComponent* owner) : TControl(owner, std::make_unique<ClickLabel>()) {
    // The cast holds because the constructor has just passed a ClickLabel as the widget.
    auto& label = static_cast<ClickLabel&>(Label());
    label.Clicked = [this] {
        Click();
    };
    // Otherwise QLabel guesses the format, and a caption with markup in it would be rendered
    // instead of shown as typed.
    label.setTextFormat(Qt::PlainText);
    label.setWordWrap(false);
    Update();
}

QLabel& TLabel::Label() const {
    return static_cast<QLabel&>(*Widget());
}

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

// Needs both a mode other than bdLeftToRight and a right-to-left locale; under a left-to-right
// locale every mode reads left to right.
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

// Works out direction, alignment and text together, since all three depend on the mode. Under a
// right-to-left locale, taLeftJustify with bdRightToLeft ends up at the right edge; with another
// right-to-left reading mode it stays left and only the reading order changes.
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

// The widget's focus policy is the only record of this setting, so there is no field to keep in
// step.
bool TStaticText::TabStop() const {
    return Label().focusPolicy() != Qt::NoFocus;
}

void TStaticText::SetTabStop(bool value) {
    // TabFocus takes the focus from the keyboard only; a click on the text leaves it where it was.
    Label().setFocusPolicy(value ? Qt::TabFocus : Qt::NoFocus);
}

// --- TButton
// ------------------------------------------------------------------------------------------------

TButton::TButton(tk::TComponent* owner) : TControl(owner, std::make_unique<QPushButton>()) {
    QPushButton& button = Button();
    // An auto-default button can become the default by getting the focus in a dialog. With this
    // off, SetDefault alone decides.
    button.setAutoDefault(false);
    button.setDefault(false);
    // The button is also the connection's context object, so the connection ends with it and the
    // lambda's this is not used through it afterwards.
    QObject::connect(&button, &QPushButton::clicked, &button, [this] { Dispatch([this] { Click(); }); });
}

QPushButton& TButton::Button() const {
    return static_cast<QPushButton&>(*Widget());
}

void TButton::SetCaption(std::string value) {
    caption_ = std::move(value);
    Button().setText(ToQString(caption_));
}

void TButton::SetDefault(bool value) {
    default_ = value;
    Button().setDefault(value);
}

// --- TImage
// -------------------------------------------------------------------------------------------------

TImage::TImage(tk::TComponent* owner) : TControl(owner, std::make_unique<ClickLabel>()) {
    auto& label = static_cast<ClickLabel&>(Label());
    label.Clicked = [this] {
        Click();
    };
    label.setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

QLabel& TImage::Label() const {
    return static_cast<QLabel&>(*Widget());
}

// Shows the icon at its largest listed size by area: of 16x16 and 48x48 it takes the second, 2304
// pixels against 256. An icon that lists no sizes clears the label.
void TImage::SetPicture(const QIcon& icon) {
    picture_ = icon;
    const QList<QSize> sizes = icon.availableSizes();
    if (sizes.isEmpty()) {
        Label().clear();
        return;
    }
    const QSize natural = *std::max_element(sizes.begin(), sizes.end(), [](const QSize& a, const QSize& b) {
        return a.width() * a.height() < b.width() * b.height();
    });
    Label().setPixmap(icon.pixmap(natural));
}

// --- TBevel
// -------------------------------------------------------------------------------------------------

TBevel::TBevel(tk::TComponent* owner) : TControl(owner, std::make_unique<BevelWidget>()) {}

void TBevel::SetShape(TBevelShape value) {
    shape_ = value;
    static_cast<BevelWidget&>(*Widget()).Shape = value;
    // Shape is a plain field of the widget and does not trigger a repaint by itself.
    Widget()->update();
}

void TBevel::SetStyle(TBevelStyle value) {
    style_ = value;
    static_cast<BevelWidget&>(*Widget()).Style = value;
    Widget()->update();
}

// --- TPanel
// -------------------------------------------------------------------------------------------------

TPanel::TPanel(tk::TComponent* owner) : TWinControl(owner, std::make_unique<PanelWidget>()) {
    // Gives the panel a colour of its own, so Color() stops here instead of asking the parent, and
    // children without a colour report this one.
    SetColor(tk::clBtnFace);
}

void TPanel::SetBevelOuter(TPanelBevel value) {
    bevelOuter_ = value;
    static_cast<PanelWidget&>(*Widget()).BevelOuter = value;
    Widget()->update();
}

void TPanel::SetCaption(std::string value) {
    caption_ = std::move(value);
    // The widget paints from its own converted copy, so both captions must change together.
    static_cast<PanelWidget&>(*Widget()).Caption = ToQString(caption_);
    Widget()->update();
}

} // namespace tkqt
