// SPDX-License-Identifier: MIT
#include "tkqt/Forms.h"

#include "tkqt/Application.h"
#include "tkqt/Menus.h"
#include "tkqt/Text.h"
#include "tkqt/TitleBar.h"
#include "tkqt/WindowSystem.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>
#include <memory>

namespace tkqt {

namespace {

constexpr const char kClientName[] = "tkqt_client";

// A form's client area as assistive technology sees it: its controls, less the hidden ones, so that a hidden
// control is not read out.
class ClientAccessible final : public QAccessibleWidget {
public:
    explicit ClientAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Client) {}

    int childCount() const override { return static_cast<int>(Shown().size()); }
    QAccessibleInterface* child(int index) const override {
        const QList<QWidget*> shown = Shown();
        if (index < 0 || index >= shown.size())
            return nullptr;
        return QAccessible::queryAccessibleInterface(shown[index]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (child == nullptr || !child->object()->isWidgetType())
            return -1;
        return static_cast<int>(Shown().indexOf(static_cast<QWidget*>(child->object())));
    }

private:
    QList<QWidget*> Shown() const {
        QList<QWidget*> shown;
        for (QObject* object : widget()->children()) {
            auto* child = qobject_cast<QWidget*>(object);
            if (child != nullptr && !child->isWindow() && !child->isHidden())
                shown.append(child);
        }
        return shown;
    }
};

QAccessibleInterface* ClientAccessibleFactory(const QString& key, QObject* object) {
    if (key == QLatin1String("QWidget") && object != nullptr && object->isWidgetType() &&
        object->objectName() == QLatin1String(kClientName))
        return new ClientAccessible(static_cast<QWidget*>(object));
    return nullptr;
}

void InstallClientAccessible() {
    static const bool installed = [] {
        QAccessible::installFactory(ClientAccessibleFactory);
        return true;
    }();
    (void)installed;
}

} // namespace

// The window: an optional menu bar above the client widget, which holds the form's controls and has the fixed
// client size.
class FormWidget final : public QWidget {
public:
    explicit FormWidget(TForm& form) : form_(form), client_(this), layout_(this) {
        layout_.setContentsMargins(0, 0, 0, 0);
        layout_.setSpacing(0);
        layout_.setSizeConstraint(QLayout::SetFixedSize);
        layout_.addWidget(&client_);
        client_.setObjectName(QLatin1String(kClientName));
        // The application decides when it ends, not Qt's last-window rule.
        setAttribute(Qt::WA_QuitOnClose, false);
    }

    QWidget& Client() { return client_; }
    QVBoxLayout& Layout() { return layout_; }
    const TitleBar* Bar() const { return bar_.get(); }

    // A title bar of the window's own above the menu bar and the client area, with these buttons, or none.
    // The client area keeps its size: the bar adds to the window's height.
    void SetTitleBar(bool shown, TTitleButtons buttons) {
        // Where the window system decorates, the window stays exactly as it was.
        if (!shown && bar_ == nullptr)
            return;
        if (shown && bar_ == nullptr) {
            bar_ = std::make_unique<TitleBar>(*this);
            bar_->show();
        } else if (!shown) {
            bar_.reset();
        }
        if (bar_ != nullptr)
            bar_->SetButtons(buttons);
        FitBar();
    }

protected:
    void closeEvent(QCloseEvent* event) override {
        event->accept();
        Guard([this] { form_.Closed(); });
    }

    bool event(QEvent* event) override {
        const bool handled = QWidget::event(event);
        // A new desktop font gives the bar a new height.
        if (event->type() == QEvent::ApplicationFontChange && bar_ != nullptr)
            FitBar();
        // The window manager's frame shows only after the window is mapped: centre again, frame included,
        // as soon as its size is known.
        if (event->type() == QEvent::Move || event->type() == QEvent::Resize || event->type() == QEvent::Show)
            form_.FrameKnown();
        return handled;
    }

    void resizeEvent(QResizeEvent* event) override {
        PlaceBar();
        QWidget::resizeEvent(event);
    }

    void contextMenuEvent(QContextMenuEvent* event) override {
        event->accept();
        // From the keyboard the pointer may be anywhere: the menu opens at the window.
        const QPoint at =
            event->reason() == QContextMenuEvent::Mouse ? event->globalPos() : KeyboardMenuPoint();
        Dispatch([&] { form_.ContextPopup(at.x(), at.y()); });
    }

    void keyPressEvent(QKeyEvent* event) override {
        // Shift+F10 is the menu key's other half on most desktops; Qt only maps the menu key itself.
        if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
            event->accept();
            const QPoint at = KeyboardMenuPoint();
            Dispatch([&] { form_.ContextPopup(at.x(), at.y()); });
            return;
        }
        QWidget::keyPressEvent(event);
    }

private:
    // A little inside the client area's top-left corner, as menus opened from the keyboard go.
    QPoint KeyboardMenuPoint() const { return client_.mapToGlobal(QPoint(4, 4)); }

    void PlaceBar() {
        if (bar_ != nullptr)
            bar_->setGeometry(0, 0, width(), bar_->BarHeight());
    }

    // The menu bar and the layout start below the window's top margin, which the bar fills.
    void FitBar() {
        setContentsMargins(0, bar_ != nullptr ? bar_->BarHeight() : 0, 0, 0);
        PlaceBar();
        layout_.activate();
    }

    TForm& form_;
    QWidget client_;
    QVBoxLayout layout_;
    std::unique_ptr<TitleBar> bar_; // a child, deleted before the window
};

TForm::TForm(tk::TComponent* owner)
    : TWinControl(owner, std::make_unique<FormWidget>(*this)), drawsTitleBar_(FormsDrawTitleBars()) {
    InstallClientAccessible();
    window_ = static_cast<FormWidget*>(Widget());
    StoreVisible(false);
    UpdateWindowFlags();
}

TForm::~TForm() {
    // The controls go while the window they live in still exists.
    while (ComponentCount() > 0)
        DestroyComponent(Components(ComponentCount() - 1));
}

QWidget* TForm::ClientWidget() const {
    return &window_->Client();
}

QWidget& TForm::Window() const {
    return *window_;
}

void TForm::SetCaption(std::string value) {
    caption_ = std::move(value);
    window_->setWindowTitle(ToQString(caption_));
}

void TForm::SetBorderStyle(TFormBorderStyle value) {
    borderStyle_ = value;
    UpdateWindowFlags();
}

void TForm::SetBorderIcons(TBorderIcons value) {
    borderIcons_ = value;
    UpdateWindowFlags();
}

void TForm::SetFormStyle(TFormStyle value) {
    formStyle_ = value;
    UpdateWindowFlags();
}

void TForm::SetDrawsTitleBar(bool value) {
    drawsTitleBar_ = value;
    UpdateWindowFlags();
}

const TitleBar* TForm::DrawnTitleBar() const {
    return window_->Bar();
}

Qt::WindowFlags FormWindowFlags(TFormBorderStyle borderStyle, TBorderIcons borderIcons,
                                TFormStyle formStyle) {
    const bool tool =
        borderStyle == TFormBorderStyle::bsToolWindow || borderStyle == TFormBorderStyle::bsSizeToolWin;
    Qt::WindowFlags flags = Qt::Window;
    if (tool)
        flags = Qt::Tool;
    else if (borderStyle == TFormBorderStyle::bsDialog)
        flags = Qt::Dialog;
    if (borderStyle == TFormBorderStyle::bsNone) {
        flags |= Qt::FramelessWindowHint;
    } else {
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (borderIcons.biSystemMenu)
            flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        // Tool windows and dialogs carry only the close button.
        if (!tool && borderStyle != TFormBorderStyle::bsDialog) {
            if (borderIcons.biMinimize)
                flags |= Qt::WindowMinimizeButtonHint;
            if (borderIcons.biMaximize && borderStyle == TFormBorderStyle::bsSizeable)
                flags |= Qt::WindowMaximizeButtonHint;
        }
    }
    if (formStyle == TFormStyle::fsStayOnTop)
        flags |= Qt::WindowStaysOnTopHint;
    return flags;
}

void TForm::UpdateWindowFlags() {
    Qt::WindowFlags flags = FormWindowFlags(borderStyle_, borderIcons_, formStyle_);
    // A bar of the form's own shows the buttons the window system would; the window system then draws none.
    const bool bar = drawsTitleBar_ && borderStyle_ != TFormBorderStyle::bsNone;
    window_->SetTitleBar(bar, TitleButtonsFor(flags));
    // Qt drops the frameless hint from flags that name title bar buttons: the window type alone goes.
    if (bar)
        flags = (flags & (Qt::WindowType_Mask | Qt::WindowStaysOnTopHint)) | Qt::FramelessWindowHint;
    const Qt::WindowFlags changed = window_->windowFlags() ^ flags;
    if (!changed)
        return;
    // Stay-on-top alone is a state of the native window that can change in place: the window keeps its id,
    // place and visibility, so whoever holds it (a task bar, a window rule, a screen reader) keeps it too.
    if (QWindow* native = window_->windowHandle(); native != nullptr && changed == Qt::WindowStaysOnTopHint) {
        window_->overrideWindowFlags(flags);
        native->setFlags(flags);
        return;
    }
    // Other new flags mean a new native window, hidden: show it again where it was.
    const bool shown = window_->isVisible();
    const QPoint where = window_->pos();
    window_->setWindowFlags(flags);
    if (shown) {
        centrePending_ = false;
        window_->move(where);
        window_->show();
    }
}

void TForm::SetLeft(int value) {
    centrePending_ = false;
    window_->move(value, window_->y());
}

void TForm::SetTop(int value) {
    centrePending_ = false;
    window_->move(window_->x(), value);
}

void TForm::SetClientSize(int width, int height) {
    ClientWidget()->setFixedSize(width, height);
    window_->Layout().activate();
    Realign();
}

void TForm::SetMenu(TMainMenu* menu) {
    menu_ = menu;
    if (menu_ != nullptr && menu_->Count() > 0) {
        window_->Layout().setMenuBar(&menu_->Bar());
        window_->Layout().activate();
    }
}

bool TForm::HasMenuBar() const {
    return window_->Layout().menuBar() != nullptr;
}

void TForm::SetPopupMenu(TPopupMenu* menu) {
    popupMenu_ = menu;
}

void TForm::Show() {
    SetVisible(true);
    BringToFront();
}

void TForm::Hide() {
    SetVisible(false);
}

void TForm::Close() {
    window_->close();
}

void TForm::BringToFront() {
    if (!window_->isVisible())
        return;
    window_->raise();
    window_->activateWindow();
}

void TForm::SetVisible(bool value) {
    StoreVisible(value);
    if (!created_)
        return;
    if (value) {
        PlaceFirstTime();
        window_->show();
    } else {
        window_->hide();
    }
}

bool TForm::Showing() const {
    return window_->isVisible();
}

void TForm::PlaceFirstTime() {
    if (placed_)
        return;
    placed_ = true;
    if (position_ != TPosition::poScreenCenter)
        return;
    window_->Layout().activate();
    Centre();
    // Until the window manager has put its frame around the window, only the client area can be centred.
    centrePending_ = true;
}

QPoint CentredPosition(const QRect& area, const QSize& frameSize) {
    return {area.x() + (area.width() - frameSize.width()) / 2,
            area.y() + (area.height() - frameSize.height()) / 2};
}

namespace {

QMargins FrameMargins(const QWidget& window) {
    const QRect frame = window.frameGeometry();
    const QRect client = window.geometry();
    return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
            frame.bottom() - client.bottom()};
}

} // namespace

void TForm::Centre() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    centredFrame_ = FrameMargins(*window_);
    // A top-level widget's position is that of its frame. The move it reports at once is only the one asked
    // for: whether the window stands there is for the window system to say.
    centring_ = true;
    window_->move(CentredPosition(screen->availableGeometry(), window_->frameGeometry().size()));
    centring_ = false;
}

void TForm::FrameKnown() {
    if (!centrePending_ || centring_ || !window_->isVisible())
        return;
    // While the window manager frames the window, Qt may read the frame half-built (a 1x1 frame, or one
    // whose client still sits in its corner) and correct it with a later move or resize.
    const QMargins frame = FrameMargins(*window_);
    if (frame.isNull() || frame.left() < 0 || frame.top() < 0 || frame.right() < 0 || frame.bottom() < 0)
        return;
    if (frame != centredFrame_) {
        Centre();
        return;
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen != nullptr &&
        window_->frameGeometry().topLeft() ==
            CentredPosition(screen->availableGeometry(), window_->frameGeometry().size()))
        centrePending_ = false;
}

void TForm::ContextPopup(int screenX, int screenY) {
    if (popupMenu_ != nullptr && popupMenu_->AutoPopup())
        popupMenu_->Popup(screenX, screenY);
}

void TForm::Closed() {
    StoreVisible(false);
    TApplication* app = TApplication::Instance();
    if (app != nullptr && app->MainForm() == this)
        app->Terminate();
}

void TForm::FinishCreate() {
    if (OnCreate)
        Dispatch([this] { OnCreate(*this); });
    created_ = true;
    SetVisible(Visible());
}

void TForm::Notification(tk::TComponent& component, tk::TOperation operation) {
    TWinControl::Notification(component, operation);
    if (operation != tk::TOperation::opRemove)
        return;
    if (static_cast<tk::TComponent*>(menu_) == &component)
        menu_ = nullptr;
    if (static_cast<tk::TComponent*>(popupMenu_) == &component)
        popupMenu_ = nullptr;
}

} // namespace tkqt
