// SPDX-License-Identifier: MIT
#include "tkqt/TitleBar.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QWindow>
#include <algorithm>
#include <utility>

namespace tkqt {

namespace {

constexpr int kMinimumHeight = 24;
constexpr int kTextPadding = 10; // above and below the caption together
constexpr int kIconSide = 16;
constexpr int kGap = 6; // between the bar's edge, the icon, the caption and the buttons

// Qt's own catalogue names these buttons (for its sub-windows) in the user's language.
QString ButtonName(TTitleButton kind) {
    switch (kind) {
    case TTitleButton::Minimize:
        return QCoreApplication::translate("QMdiSubWindow", "Minimize");
    case TTitleButton::Maximize:
        return QCoreApplication::translate("QMdiSubWindow", "Maximize");
    case TTitleButton::Close:
        break;
    }
    return QCoreApplication::translate("QMdiSubWindow", "Close");
}

} // namespace

TTitleButtons TitleButtonsFor(Qt::WindowFlags flags) {
    return {.Minimize = flags.testFlag(Qt::WindowMinimizeButtonHint),
            .Maximize = flags.testFlag(Qt::WindowMaximizeButtonHint),
            .Close = flags.testFlag(Qt::WindowCloseButtonHint)};
}

// --- TitleBarButton

TitleBarButton::TitleBarButton(TitleBar& bar, TTitleButton kind) : QAbstractButton(&bar), kind_(kind) {
    // Pressing a title button must not take the keyboard focus from the control that has it in the
    // window.
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(ButtonName(kind));
    // The bar is the connection's context object, so Qt drops the connection when the bar goes and
    // the captured reference is not used after that.
    connect(this, &QAbstractButton::clicked, &bar, [&bar, kind] { bar.Pressed(kind); });
}

void TitleBarButton::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void TitleBarButton::leaveEvent(QEvent* event) {
    hovered_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

// The cast relies on the constructor having made the bar this button's parent; the button must not
// be moved to another parent.
void TitleBarButton::paintEvent(QPaintEvent*) {
    const auto& bar = static_cast<const TitleBar&>(*parentWidget());
    QPainter painter(this);
    QColor glyph = bar.Foreground();
    if (hovered_ || isDown()) {
        // The close button warns in red, as on most desktops; the others only light up.
        if (kind_ == TTitleButton::Close) {
            painter.fillRect(rect(), isDown() ? QColor(0x9b, 0x1c, 0x12) : QColor(0xc4, 0x2b, 0x1c));
            glyph = Qt::white;
        } else {
            // The shade is the glyph's own colour laid thinly over the bar, about 16% opaque when
            // hovered (40 of 255) and 31% when pressed (80 of 255), so it suits light and dark
            // palettes alike.
            QColor shade = glyph;
            shade.setAlpha(isDown() ? 80 : 40);
            painter.fillRect(rect(), shade);
        }
    }
    // Only the diagonal strokes of the close cross need smoothing; the straight lines of the other
    // glyphs stay crisp without it.
    painter.setRenderHint(QPainter::Antialiasing, kind_ == TTitleButton::Close);
    QPen pen(glyph, 1.0);
    // Qt's default square cap would lengthen each line by half the pen's width at both ends.
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    // A third of the height, at least 6, rounded down to an even number: a height of 30 gives 10,
    // and 33 gives 11, then 10.
    const int side = std::max(6, height() / 3) & ~1;
    const QRectF box((width() - side) / 2.0, (height() - side) / 2.0, side, side);
    switch (kind_) {
    case TTitleButton::Minimize:
        // The half pixel puts the centre of the one-pixel pen in the middle of a pixel row: with
        // the box's bottom at 20 the line runs at 19.5 and fills the row from 19 to 20.
        painter.drawLine(QPointF(box.left(), box.bottom() - 0.5), QPointF(box.right(), box.bottom() - 0.5));
        break;
    case TTitleButton::Maximize:
        if (bar.window_.isMaximized()) {
            // Restore: two overlapping windows.
            const qreal step = side / 4.0;
            // The front window, at the lower left. For a box from 10 to 20 both ways, step is 2.5
            // and the frame runs from (10.5, 13) to (17, 19.5). The polyline then draws only the
            // part of the back window that shows, from (13, 13) up, round the upper right corner
            // and back to (17, 17).
            painter.drawRect(box.adjusted(0.5, step + 0.5, -step - 0.5, -0.5));
            painter.drawPolyline(QPolygonF({QPointF(box.left() + step + 0.5, box.top() + step + 0.5),
                                            QPointF(box.left() + step + 0.5, box.top() + 0.5),
                                            QPointF(box.right() - 0.5, box.top() + 0.5),
                                            QPointF(box.right() - 0.5, box.bottom() - step - 0.5),
                                            QPointF(box.right() - step - 0.5, box.bottom() - step - 0.5)}));
        } else {
            painter.drawRect(box.adjusted(0.5, 0.5, -0.5, -0.5));
        }
        break;
    case TTitleButton::Close:
        pen.setWidthF(1.4);
        // The painter holds a copy of the pen, so the new width counts only once the pen is set
        // again.
        painter.setPen(pen);
        painter.drawLine(box.topLeft(), box.bottomRight());
        painter.drawLine(box.topRight(), box.bottomLeft());
        break;
    }
}

// --- TitleBar

TitleBar::TitleBar(QWidget& window)
    : QWidget(&window), window_(window), minimize_(*this, TTitleButton::Minimize),
      maximize_(*this, TTitleButton::Maximize), close_(*this, TTitleButton::Close) {
    setObjectName(QStringLiteral("tkqt_title_bar"));
    // Qt does not clear the area beneath an opaque widget, so paintEvent must cover the whole
    // rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFont(CaptionFont());
    // Title, icon and state changes are sent to the window and not to the bar; the filter lets the
    // bar see them.
    window_.installEventFilter(this);
    SetButtons({});
}

QFont TitleBar::CaptionFont() {
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setBold(true);
    // Every property its own: a painter fills unset ones from the widget's font, which is the form's.
    font.setResolveMask(QFont::AllPropertiesResolved);
    return font;
}

// A caption font 20 pixels high gives a bar of 30; one 12 pixels high would give 22 and is raised
// to 24. The buttons are squares of this height, so they grow with the font too.
int TitleBar::BarHeight() const {
    return std::max(kMinimumHeight, QFontMetrics(CaptionFont()).height() + kTextPadding);
}

QSize TitleBar::sizeHint() const {
    return {window_.width(), BarHeight()};
}

// No minimum width, so the bar does not keep the window from being made narrow; the caption is
// shortened instead.
QSize TitleBar::minimumSizeHint() const {
    return {0, BarHeight()};
}

void TitleBar::SetButtons(TTitleButtons buttons) {
    // Stored first, since PlaceButtons reads buttons_ through ButtonRect.
    buttons_ = buttons;
    minimize_.setVisible(buttons.Minimize);
    maximize_.setVisible(buttons.Maximize);
    close_.setVisible(buttons.Close);
    PlaceButtons();
    update();
}

TitleBarButton& TitleBar::ButtonOf(TTitleButton kind) {
    // Casting const away is sound here because this overload runs on a bar that is not const.
    return const_cast<TitleBarButton&>(std::as_const(*this).ButtonOf(kind));
}

const TitleBarButton& TitleBar::ButtonOf(TTitleButton kind) const {
    switch (kind) {
    case TTitleButton::Minimize:
        return minimize_;
    case TTitleButton::Maximize:
        return maximize_;
    case TTitleButton::Close:
        break;
    }
    return close_;
}

// A hidden button takes no room, so those to its left move up. With a width of 300 and a side of
// 30, all three stand at 270, 240 and 210; without maximise, minimise stands at 240. A hidden kind
// gets an empty rectangle, which CaptionRect tests for.
QRect TitleBar::ButtonRect(TTitleButton kind) const {
    // From the right edge: close, then maximise, then minimise, each a square of the bar's height.
    const int side = BarHeight();
    int right = width();
    for (const auto& [shown, each] : {std::pair{buttons_.Close, TTitleButton::Close},
                                      std::pair{buttons_.Maximize, TTitleButton::Maximize},
                                      std::pair{buttons_.Minimize, TTitleButton::Minimize}}) {
        if (!shown)
            continue;
        right -= side;
        if (each == kind)
            return {right, 0, side, side};
    }
    return {};
}

void TitleBar::PlaceButtons() {
    for (const TTitleButton kind : {TTitleButton::Minimize, TTitleButton::Maximize, TTitleButton::Close})
        ButtonOf(kind).setGeometry(ButtonRect(kind));
}

// Empty when the window has no icon; callers test for that. In a bar 30 high the icon is 16 wide
// and starts at (6, 7).
QRect TitleBar::IconRect() const {
    if (window_.windowIcon().isNull())
        return {};
    const int side = std::min(kIconSide, BarHeight() - 4);
    return {kGap, (BarHeight() - side) / 2, side, side};
}

QRect TitleBar::CaptionRect() const {
    const QRect icon = IconRect();
    // QRect::right() is the last column inside the rectangle, hence the + 1: an icon from 6 to 21
    // puts the caption at 28.
    const int left = icon.isEmpty() ? kGap : icon.right() + 1 + kGap;
    int right = width();
    for (const TTitleButton kind : {TTitleButton::Minimize, TTitleButton::Maximize, TTitleButton::Close})
        if (const QRect button = ButtonRect(kind); !button.isEmpty())
            right = std::min(right, button.left());
    right -= kGap;
    // In a very narrow window the buttons can reach past the caption's left edge; the width then
    // stops at 0 and does not go negative.
    return {left, 0, std::max(0, right - left), BarHeight()};
}

// Measured with the font that paintEvent draws with, so the shortened text fits the caption's
// rectangle.
QString TitleBar::ShownCaption() const {
    return QFontMetrics(CaptionFont())
        .elidedText(window_.windowTitle(), Qt::ElideRight, CaptionRect().width());
}

bool TitleBar::ShownActive() const {
    return window_.isActiveWindow();
}

QColor TitleBar::Background() const {
    // The desktop's own colours, not the form's: the bar belongs to the window, not to its contents.
    const QPalette palette = QGuiApplication::palette();
    // darker(118) divides the colour's brightness by 1.18, so 236 becomes 200 and the active bar
    // stands out from an inactive one.
    return ShownActive() ? palette.color(QPalette::Active, QPalette::Window).darker(118)
                         : palette.color(QPalette::Inactive, QPalette::Window);
}

QColor TitleBar::Foreground() const {
    const QPalette palette = QGuiApplication::palette();
    const QColor text = palette.color(QPalette::Active, QPalette::WindowText);
    if (ShownActive())
        return text;
    // Inactive: half way to the background, still easy to read (the palette's disabled text is not).
    const QColor back = Background();
    // The average is taken per channel: black text on a background of 240 gives 120.
    return QColor((text.red() + back.red()) / 2, (text.green() + back.green()) / 2,
                  (text.blue() + back.blue()) / 2);
}

void TitleBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Background());
    painter.setPen(QGuiApplication::palette().color(QPalette::Mid));
    // A dividing line on the bar's last pixel row, drawn after the fill, which would otherwise
    // cover it.
    painter.drawLine(0, height() - 1, width() - 1, height() - 1);
    if (const QRect icon = IconRect(); !icon.isEmpty())
        window_.windowIcon().paint(&painter, icon, Qt::AlignCenter);
    painter.setFont(CaptionFont());
    painter.setPen(Foreground());
    painter.drawText(CaptionRect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, ShownCaption());
}

bool TitleBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &window_) {
        switch (event->type()) {
        case QEvent::WindowTitleChange:
        case QEvent::WindowIconChange:
        case QEvent::ActivationChange:
        case QEvent::WindowStateChange:
            update();
            // The maximise button chooses its glyph by the window's state, so it is asked to
            // repaint along with the bar.
            maximize_.update();
            break;
        default:
            break;
        }
    }
    // The events are only observed: the base filter returns false, and the window still handles
    // them itself.
    return QWidget::eventFilter(watched, event);
}

void TitleBar::changeEvent(QEvent* event) {
    // A changed application font may bring a new title font. Setting it here sends a FontChange
    // event, which is a different type, so this branch does not call itself again.
    if (event->type() == QEvent::ApplicationFontChange)
        setFont(CaptionFont());
    if (event->type() == QEvent::ActivationChange || event->type() == QEvent::PaletteChange ||
        event->type() == QEvent::ApplicationFontChange)
        update();
    QWidget::changeEvent(event);
}

void TitleBar::resizeEvent(QResizeEvent* event) {
    // The buttons are placed from the right edge, so each change of width moves them.
    PlaceButtons();
    QWidget::resizeEvent(event);
}

void TitleBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        // An ignored press goes on to the parent widget, so the window can still act on the other
        // buttons.
        event->ignore();
        return;
    }
    event->accept();
    // The window system moves the window: Wayland lets no program place its own window.
    if (QWindow* native = window_.windowHandle())
        native->startSystemMove();
}

void TitleBar::mouseDoubleClickEvent(QMouseEvent* event) {
    // Without a maximise button a double click must not maximise the window either.
    if (event->button() == Qt::LeftButton && buttons_.Maximize) {
        event->accept();
        Pressed(TTitleButton::Maximize);
        return;
    }
    event->ignore();
}

// Button clicks and the double click on the bar both end here, so they act on the window in the
// same way.
void TitleBar::Pressed(TTitleButton kind) {
    switch (kind) {
    case TTitleButton::Minimize:
        window_.showMinimized();
        break;
    case TTitleButton::Maximize:
        // The window's present state decides, with no flag kept here, so the toggle stays right
        // when the window was maximised by other means.
        if (window_.isMaximized())
            window_.showNormal();
        else
            window_.showMaximized();
        break;
    case TTitleButton::Close:
        // The same close request the window manager's button makes: the window's own close handling runs.
        window_.close();
        break;
    }
}

} // namespace tkqt
