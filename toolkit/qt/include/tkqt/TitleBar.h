// SPDX-License-Identifier: MIT
#pragma once

#include <QAbstractButton>
#include <QFont>
#include <QRect>
#include <QString>
#include <QWidget>

namespace tkqt {

// The buttons a title bar carries for a window with these flags, read as a window manager reads them.
struct TTitleButtons {
    bool Minimize = false;
    bool Maximize = false;
    bool Close = false;
    friend bool operator==(const TTitleButtons&, const TTitleButtons&) = default;
};
TTitleButtons TitleButtonsFor(Qt::WindowFlags flags);

enum class TTitleButton { Minimize, Maximize, Close };

class TitleBar;

// One of the bar's buttons: a glyph of lines, so it needs no icon theme, and a name for assistive technology.
class TitleBarButton final : public QAbstractButton {
public:
    TitleBarButton(TitleBar& bar, TTitleButton kind);
    TTitleButton Kind() const { return kind_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    TTitleButton kind_;
    bool hovered_ = false;
};

// A title bar a window draws above its contents where the window system draws none: the window's icon, its
// whole caption, and the buttons it is given. Dragging the bar moves the window; its close button closes the
// window as the window manager's would. It follows the window's title, icon and activation by itself.
class TitleBar final : public QWidget {
public:
    explicit TitleBar(QWidget& window);

    void SetButtons(TTitleButtons buttons);
    TTitleButtons Buttons() const { return buttons_; }

    // The bar's height for the caption's font.
    int BarHeight() const;
    // The caption as drawn: the window's title, elided only where the bar cannot hold it whole.
    QString ShownCaption() const;
    // Where the parts are drawn, in the bar's coordinates; empty for a part the bar does not show.
    QRect CaptionRect() const;
    QRect IconRect() const;
    QRect ButtonRect(TTitleButton kind) const;
    // Whether it is drawn as the active window's bar.
    bool ShownActive() const;

    // The font of window titles on this desktop.
    static QFont CaptionFont();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    friend class TitleBarButton;
    TitleBarButton& ButtonOf(TTitleButton kind);
    const TitleBarButton& ButtonOf(TTitleButton kind) const;
    void PlaceButtons();
    void Pressed(TTitleButton kind);
    // The bar's colours for its state: background, caption and glyphs.
    QColor Background() const;
    QColor Foreground() const;

    QWidget& window_;
    TTitleButtons buttons_;
    TitleBarButton minimize_;
    TitleBarButton maximize_;
    TitleBarButton close_;
};

} // namespace tkqt
