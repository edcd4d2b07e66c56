// SPDX-License-Identifier: MIT
#include "Unit2.h"

#include "AboutInfo.h"
#include "Icon.h"
#include "kelvor-lcd/Version.h"
#include "tkqt/Text.h"

#include <QCoreApplication>
#include <QGuiApplication>

namespace kelvor {

// Builds the about box and the two links behind its texts. The constructor makes every control,
// places it by fixed pixel positions and connects the clicks; afterwards the form only reacts to
// them. The link texts pass an address to the opener given at construction, and the button closes
// the box. Captions are translated once, while the form is being built, so the translators have to
// be installed before that.
std::string HomePageUrl() {
    return std::string("https://") + about::HomePage;
}

// The subject is already percent-encoded, %20 for each space. The version is joined on by literal
// concatenation, so the macro has to be a string literal, and one that needs no encoding itself.
std::string MailUrl() {
    return std::string("mailto:") + about::MailAddress +
           "?subject=About%20Binary%20Clock%20v" KELVOR_LCD_VERSION_SHORT;
}

namespace {

// The about box's texts in the user's language.
std::string Translated(const char* source) {
    // The context is fixed here, so the QT_TRANSLATE_NOOP around each text passed in must name
    // TForm2 too. The macro yields just the literal and marks it for the catalogues; the lookup
    // happens in this call.
    return tkqt::FromQString(QCoreApplication::translate("TForm2", source));
}

const tkqt::TFont kTextFont{.Name = "DejaVu Sans", .Height = -13, .Color = tk::clRed, .Style = {}};
const tkqt::TFont kLinkFont{.Name = "DejaVu Sans",
                            .Height = -13,
                            .Color = tk::clBlue,
                            .Style = {.fsBold = true, .fsUnderline = true}};

} // namespace

// The control members are references, so they must be bound in the initialiser list and cannot be
// changed later. The body then only sets up controls that already exist.
TForm2::TForm2(tk::TComponent* owner, tkqt::LinkOpener opener)
    : tkqt::TForm(owner), About_Panel(Make<tkqt::TPanel>()), StaticText1(Make<tkqt::TStaticText>()),
      StaticText2(Make<tkqt::TStaticText>()), StaticText3(Make<tkqt::TStaticText>()),
      StaticText4(Make<tkqt::TStaticText>()), StaticText5(Make<tkqt::TStaticText>()),
      StaticText6(Make<tkqt::TStaticText>()), Button1(Make<tkqt::TButton>()), Image1(Make<tkqt::TImage>()),
      Bevel1(Make<tkqt::TBevel>()), opener_(std::move(opener)) {
    SetName("Form2");
    SetCaption(Translated(QT_TRANSLATE_NOOP("TForm2", "About")));
    SetBorderStyle(tkqt::TFormBorderStyle::bsToolWindow);
    SetClientSize(285, 132);
    SetPosition(tkqt::TPosition::poDesigned);
    SetLeft(279);
    SetTop(373);
    SetColor(tk::clBtnFace);
    SetFont({.Name = "DejaVu Sans", .Height = -11, .Color = tk::clWindowText, .Style = {}});
    SetVisible(false);

    About_Panel.SetName("About_Panel");
    // Larger than the client area: cut off at the right and bottom edges. Placed before it joins the box
    // (as every control here): a control shown without a size is sized to its text, which loads the fonts.
    About_Panel.SetBounds(0, 0, 297, 161);
    About_Panel.SetParent(this);
    About_Panel.SetColor(tk::clBlack);
    About_Panel.SetCaption("");
    About_Panel.SetBevelOuter(tkqt::TPanelBevel::bvRaised);

    // One row for each static text. It holds references to the control and its font, which is
    // sound because the controls outlast the constructor and the fonts live at namespace scope.
    struct Text {
        tkqt::TStaticText& Control;
        const char* Name;
        int Left, Top, Width, Height;
        std::string Caption;
        tkqt::TAlignment Alignment;
        const tkqt::TFont& Font;
    };
    const Text texts[] = {
        {StaticText1, "StaticText1", 9, 7, 163, 20,
         tkqt::FromQString(
             QCoreApplication::translate("TForm2", "Kelvor Binary Clock v%1").arg(KELVOR_LCD_VERSION_SHORT)),
         tkqt::TAlignment::taCenter, kTextFont},
        {StaticText2, "StaticText2", 8, 24, 226, 20, about::CreditLine, tkqt::TAlignment::taCenter,
         kTextFont},
        {StaticText3, "StaticText3", 16, 56, 87, 20, Translated(QT_TRANSLATE_NOOP("TForm2", "Home Page :")),
         tkqt::TAlignment::taLeftJustify, kTextFont},
        {StaticText4, "StaticText4", 104, 56, 143, 20, about::HomePage, tkqt::TAlignment::taLeftJustify,
         kLinkFont},
        {StaticText5, "StaticText5", 16, 80, 53, 20, Translated(QT_TRANSLATE_NOOP("TForm2", "E-Mail :")),
         tkqt::TAlignment::taLeftJustify, kTextFont},
        {StaticText6, "StaticText6", 104, 80, 176, 20, about::MailAddress, tkqt::TAlignment::taLeftJustify,
         kLinkFont},
    };
    for (const Text& text : texts) {
        text.Control.SetName(text.Name);
        text.Control.SetBounds(text.Left, text.Top, text.Width, text.Height);
        text.Control.SetParent(&About_Panel);
        text.Control.SetCaption(text.Caption);
        text.Control.SetAlignment(text.Alignment);
        text.Control.SetColor(tk::clBlack);
        text.Control.SetFont(text.Font);
        text.Control.SetTabStop(false);
    }
    // Only the two texts in the link font get a handler. The lambda captures this, so it must not
    // be called once the form is gone.
    StaticText4.OnClick = [this](tk::TComponent& sender) {
        StaticText4Click(sender);
    };
    StaticText6.OnClick = [this](tk::TComponent& sender) {
        StaticText6Click(sender);
    };

    Button1.SetName("Button1");
    // The right edge at 232 + 49 = 281 and the bottom at 104 + 25 = 129 stay within the client
    // area of 285 by 132. Place controls by that area and not by the panel, whose 297 by 161
    // reaches beyond the visible part.
    Button1.SetBounds(232, 104, 49, 25);
    Button1.SetParent(&About_Panel);
    Button1.SetCaption(Translated(QT_TRANSLATE_NOOP("TForm2", "Ok !")));
    Button1.SetDefault(false);
    Button1.SetCancel(false);
    Button1.OnClick = [this](tk::TComponent& sender) {
        Button1Click(sender);
    };

    Image1.SetName("Image1");
    Image1.SetBounds(240, 8, 41, 41);
    Image1.SetParent(&About_Panel);
    // The application's own icon, drawn once at start; drawn here only when the program set none.
    const QIcon appIcon = QGuiApplication::windowIcon();
    Image1.SetPicture(appIcon.isNull() ? ApplicationIcon() : appIcon);

    Bevel1.SetName("Bevel1");
    Bevel1.SetBounds(16, 48, 249, 1);
    Bevel1.SetParent(&About_Panel);
    Bevel1.SetStyle(tkqt::TBevelStyle::bsRaised);

    FinishCreate();
}

TForm2::~TForm2() = default;

// Not the main form: closing only hides it, where it stands.
void TForm2::Button1Click(tk::TComponent&) {
    Close();
}

void TForm2::StaticText4Click(tk::TComponent&) {
    // Whatever the desktop makes of it is its own business; the box stays as it is.
    if (opener_)
        opener_(HomePageUrl());
}

void TForm2::StaticText6Click(tk::TComponent&) {
    // With an empty opener the click does nothing. The constructor's default is tkqt::OpenLink,
    // and passing another opener lets a caller receive the address without a desktop being
    // involved.
    if (opener_)
        opener_(MailUrl());
}

} // namespace kelvor
