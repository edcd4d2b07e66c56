// SPDX-License-Identifier: MIT
#pragma once

#include "tkqt/Controls.h"

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <string>

namespace tkqt {

class TMainMenu;
class TPopupMenu;
class FormWidget;
class TitleBar;

enum class TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum class TFormStyle { fsNormal, fsStayOnTop };
enum class TPosition { poDesigned, poScreenCenter };

// Where a window whose frame (decoration included) has this size stands centred in the area.
QPoint CentredPosition(const QRect& area, const QSize& frameSize);

struct TBorderIcons {
    bool biSystemMenu = true;
    bool biMinimize = true;
    bool biMaximize = true;
    friend bool operator==(const TBorderIcons&, const TBorderIcons&) = default;
};

// The window flags a form with this border, these icons and this style asks the window system for.
Qt::WindowFlags FormWindowFlags(TFormBorderStyle borderStyle, TBorderIcons borderIcons, TFormStyle formStyle);

// A top-level window. Its client area (the widget its controls live in) has a fixed size; the window's own
// decoration comes from the window system, or from the form itself where the window system draws none (see
// SetDrawsTitleBar). A right-click anywhere in it opens its context menu. Closing the application's main
// form ends the application; closing any other form hides it.
class TForm : public TWinControl {
public:
    explicit TForm(tk::TComponent* owner);
    ~TForm() override;

    QWidget* ClientWidget() const override;
    // The top-level window.
    QWidget& Window() const;

    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string value);
    TFormBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TFormBorderStyle value);
    TBorderIcons BorderIcons() const { return borderIcons_; }
    void SetBorderIcons(TBorderIcons value);
    // Switching at run time keeps the window where it is and as visible as it was.
    TFormStyle FormStyle() const { return formStyle_; }
    void SetFormStyle(TFormStyle value);
    // Applied when the window is first shown.
    TPosition Position() const { return position_; }
    void SetPosition(TPosition value) { position_ = value; }
    // The window's place on the screen (as first shown with poDesigned).
    void SetLeft(int value);
    void SetTop(int value);

    void SetClientSize(int width, int height);

    // Whether the form draws its own title bar above its client area, for a bordered style: its icon, its
    // caption and the buttons its border style and icons allow, with no decoration from the window system.
    // On from the start where the window system draws none that would serve (see FormsDrawTitleBars).
    bool DrawsTitleBar() const { return drawsTitleBar_; }
    void SetDrawsTitleBar(bool value);
    // The bar the form draws; null when it draws none.
    const TitleBar* DrawnTitleBar() const;

    TMainMenu* Menu() const { return menu_; }
    void SetMenu(TMainMenu* menu);
    bool HasMenuBar() const;
    TPopupMenu* PopupMenu() const { return popupMenu_; }
    void SetPopupMenu(TPopupMenu* menu);

    // Visible, raised and activated.
    void Show();
    void Hide();
    void Close();
    void BringToFront();
    void SetVisible(bool value) override;
    bool Showing() const;

    // A right-click (or the menu key) at a point on the screen.
    void ContextPopup(int screenX, int screenY);

    tk::TNotifyEvent OnCreate;

    void Notification(tk::TComponent& component, tk::TOperation operation) override;

protected:
    // Ends the construction of a form: runs the creation event (an error it raises goes to the error box and
    // skips the rest of it), then shows the window when it is Visible.
    void FinishCreate();

private:
    friend class FormWidget;
    void Closed();
    void UpdateWindowFlags();
    void PlaceFirstTime();
    void Centre();
    // The window manager may have framed the window, or framed it anew: centre it again, frame included,
    // until it stands centred with the frame it was centred for.
    void FrameKnown();

    FormWidget* window_ = nullptr; // the control's widget, owned through it
    std::string caption_;
    TFormBorderStyle borderStyle_ = TFormBorderStyle::bsSizeable;
    TBorderIcons borderIcons_;
    TFormStyle formStyle_ = TFormStyle::fsNormal;
    TPosition position_ = TPosition::poDesigned;
    TMainMenu* menu_ = nullptr;
    TPopupMenu* popupMenu_ = nullptr;
    bool drawsTitleBar_ = false;
    bool created_ = false;
    bool placed_ = false;
    bool centrePending_ = false;
    QMargins centredFrame_; // the frame the window was last centred with
    bool centring_ = false;
};

} // namespace tkqt
