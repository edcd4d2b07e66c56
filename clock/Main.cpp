// SPDX-License-Identifier: MIT
#include "Main.h"

#include "Unit2.h"
#include "kelvor-lcd/Version.h"
#include "tk/FormDescription.h"
#include "tkqt/GraphicControlHost.h"
#include "tkqt/Text.h"
#include "tkqt/WindowSystem.h"

#include <QCoreApplication>
#include <cstdio>

namespace kelvor {

namespace {

// The window's texts in the user's language (the translators Program installs; English without one).
std::string Translated(const char* source) {
    return tkqt::FromQString(QCoreApplication::translate("Tfrm_main", source));
}

} // namespace

bool MilitaryFormat = true;
bool BinaryFormat = true;

Tfrm_main* frm_main = nullptr;
TForm2* Form2 = nullptr;

Tfrm_main::Tfrm_main(tk::TComponent* owner, TMainOptions options)
    : tkqt::TForm(owner), time_tick(Make<tk::TTimer>()), LCDScreen2(Make<lcd::TLCDScreen>()),
      Label1(Make<tkqt::TLabel>()), MainMenu1(Make<tkqt::TMainMenu>()), PopupMenu1(Make<tkqt::TPopupMenu>()),
      AlwaysOnTop1(Make<tkqt::TMenuItem>()), ShowNumericTime1(Make<tkqt::TMenuItem>()),
      N24HourFormat1(Make<tkqt::TMenuItem>()), N1(Make<tkqt::TMenuItem>()),
      BinaryForm1(Make<tkqt::TMenuItem>()), HexadecimalForm1(Make<tkqt::TMenuItem>()),
      N2(Make<tkqt::TMenuItem>()), Exit2(Make<tkqt::TMenuItem>()), About2(Make<tkqt::TMenuItem>()),
      options_(std::move(options)) {
    SetName("frm_main");
    SetCaption(tkqt::FromQString(
        QCoreApplication::translate("Tfrm_main", "Kelvor Binary Clock v%1").arg(KELVOR_LCD_VERSION_SHORT)));
    SetBorderStyle(tkqt::TFormBorderStyle::bsToolWindow);
    SetBorderIcons({.biSystemMenu = true, .biMinimize = true, .biMaximize = false});
    SetClientSize(303, 53);
    // The stored place gives way to centring on the screen.
    SetLeft(270);
    SetTop(270);
    SetPosition(tkqt::TPosition::poScreenCenter);
    SetColor(tk::clBlack);
    SetFont({.Name = "DejaVu Sans", .Height = -11, .Color = tk::clWhite, .Style = {}});
    SetMenu(&MainMenu1);
    SetPopupMenu(&PopupMenu1);
    SetVisible(true);
    OnCreate = [this](tk::TComponent& sender) {
        FormCreate(sender);
    };

    time_tick.SetName("time_tick");
    time_tick.SetOnTimer([this](tk::TComponent& sender) { time_tickTimer(sender); });

    LCDScreen2.SetName("LCDScreen2");
    InsertGraphicControl(LCDScreen2);
    tk::ReadFormDescription(LCDScreen2Form, "LCDScreen2", lcd::TLCDScreen::PropertyTable(), LCDScreen2);
    // At 1.25 or 1.5 the panel fills its scaled place with whole-pixel dots, not a 1x picture in the middle.
    if (tkqt::GraphicControlHost* host = GraphicControlWidget(LCDScreen2))
        host->OnPaintScaled = [this](double ratio, QSize pixels) -> const tk::TBitmap& {
            return scaledPanel_.Paint(LCDScreen2, ratio, pixels.width(), pixels.height());
        };

    Label1.SetName("Label1");
    // Placed before it joins the window: a control shown without a size of its own is sized to its text,
    // which loads the fonts long before the first face needs them.
    Label1.SetBounds(0, 40, 303, 13);
    Label1.SetParent(this);
    Label1.SetAlign(tkqt::TAlign::alBottom);
    Label1.SetAlignment(tkqt::TAlignment::taCenter);
    Label1.SetLayout(tkqt::TTextLayout::tlCenter);
    Label1.SetBiDiMode(tkqt::TBiDiMode::bdRightToLeftReadingOnly);
    Label1.SetCaption(Translated(QT_TRANSLATE_NOOP("Tfrm_main", "N/A")));

    MainMenu1.SetName("MainMenu1");
    PopupMenu1.SetName("PopupMenu1");
    PopupMenu1.SetMenuAnimation(tkqt::TMenuAnimation::maTopToBottom);

    struct Item {
        tkqt::TMenuItem& MenuItem;
        const char* Name;
        const char* Caption;
        void (Tfrm_main::*Handler)(tk::TComponent&);
    };
    const Item items[] = {
        {AlwaysOnTop1, "AlwaysOnTop1", QT_TRANSLATE_NOOP("Tfrm_main", "Always On &Top"),
         &Tfrm_main::AlwaysOnTop1Click},
        {ShowNumericTime1, "ShowNumericTime1", QT_TRANSLATE_NOOP("Tfrm_main", "Show &Numeric Time"),
         &Tfrm_main::ShowNumericTime1Click},
        {N24HourFormat1, "N24HourFormat1", QT_TRANSLATE_NOOP("Tfrm_main", "&24-Hour Format"),
         &Tfrm_main::N24HourFormat1Click},
        {N1, "N1", "-", nullptr},
        {BinaryForm1, "BinaryForm1", QT_TRANSLATE_NOOP("Tfrm_main", "&Binary Form"),
         &Tfrm_main::BinaryForm1Click},
        {HexadecimalForm1, "HexadecimalForm1", QT_TRANSLATE_NOOP("Tfrm_main", "&Hexadecimal Form"),
         &Tfrm_main::HexadecimalForm1Click},
        {N2, "N2", "-", nullptr},
        {About2, "About2", QT_TRANSLATE_NOOP("Tfrm_main", "&About..."), &Tfrm_main::About2Click},
        {Exit2, "Exit2", QT_TRANSLATE_NOOP("Tfrm_main", "E&xit"), &Tfrm_main::Exit2Click},
    };
    for (const Item& item : items) {
        item.MenuItem.SetName(item.Name);
        // The separators' "-" is no text: it stays as it is in every language.
        item.MenuItem.SetCaption(item.Handler != nullptr ? Translated(item.Caption) : item.Caption);
        if (item.Handler != nullptr)
            item.MenuItem.OnClick = [this, handler = item.Handler](tk::TComponent& sender) {
                (this->*handler)(sender);
            };
        PopupMenu1.Add(item.MenuItem);
    }

    FinishCreate();

    // Where nothing keeps a window on top, the item promises nothing: unmarked and greyed, and said once.
    // The stored choice stays as the user made it. Where the window cannot be placed either (Wayland, which
    // also keeps nothing on top), the same line says that the clock is not centred.
    if (!tkqt::StayOnTopKept()) {
        AlwaysOnTop1.SetChecked(false);
        AlwaysOnTop1.SetEnabled(false);
        const QString notice =
            tkqt::PlacementKept()
                ? QCoreApplication::translate("Tfrm_main", "this desktop does not keep a window on top of "
                                                           "the others; Always On Top is unavailable.")
                : QCoreApplication::translate("Tfrm_main",
                                              "this desktop does not keep a window on top of the others, nor "
                                              "let a program place its window; Always On Top is unavailable "
                                              "and the clock is not centred.");
        std::fprintf(stderr, "kelvor-binary-clock: %s\n", notice.toUtf8().constData());
    }
}

Tfrm_main::~Tfrm_main() {
    // The scaled panel goes before the host that calls it.
    if (tkqt::GraphicControlHost* host = GraphicControlWidget(LCDScreen2))
        host->OnPaintScaled = nullptr;
}

void Tfrm_main::FormCreate(tk::TComponent&) {
    PopupMenu1.SetAutoPopup(true);
    ApplyStartupSettings();
    // Lines is still empty: the first line is only added.
    ComposeClockFace();
}

void Tfrm_main::time_tickTimer(tk::TComponent&) {
    LCDScreen2.Lines().Clear();
    ComposeClockFace();
}

void Tfrm_main::ComposeClockFace() {
    // One reading: the label and the display cannot disagree when a second passes between them.
    const std::tm now = options_.Now();
    const std::string numeric = ComposeNumericTime(now, MilitaryFormat);
    Label1.SetCaption(numeric);
    const std::string line = ComposeClockLine(now, MilitaryFormat, BinaryFormat);
    LCDScreen2.Lines().Add(line);
    // Once a tick at most, and announced only when the text changes.
    if (tkqt::GraphicControlHost* host = GraphicControlWidget(LCDScreen2))
        host->SetAccessibleText(QString::fromStdString(ClockName(BinaryFormat)),
                                QString::fromStdString(ComposeSpokenTime(numeric, line, BinaryFormat)));
}

// --- Menu commands
// -------------------------------------------------------------------------------------------

bool Tfrm_main::Toggle(tkqt::TMenuItem& item) {
    item.SetChecked(!item.Checked());
    return item.Checked();
}

void Tfrm_main::AlwaysOnTop1Click(tk::TComponent&) {
    const bool on = Toggle(AlwaysOnTop1);
    SetFormStyle(on ? tkqt::TFormStyle::fsStayOnTop : tkqt::TFormStyle::fsNormal);
    IniWriteBool(SettingsFile(), "GENERAL", "ALWAYS_ON_TOP", on);
}

void Tfrm_main::ShowNumericTime1Click(tk::TComponent&) {
    const bool on = Toggle(ShowNumericTime1);
    Label1.SetVisible(on);
    IniWriteBool(SettingsFile(), "GENERAL", "NUMERIC_TIME", on);
}

void Tfrm_main::N24HourFormat1Click(tk::TComponent&) {
    const bool on = Toggle(N24HourFormat1);
    MilitaryFormat = on;
    IniWriteBool(SettingsFile(), "GENERAL", "MILITARY_FORMAT", on);
}

void Tfrm_main::ChooseForm(tkqt::TMenuItem& chosen, tkqt::TMenuItem& other, bool binary) {
    if (chosen.Checked())
        return;
    // The whole choice first: a refused write then only fails to store it, and never leaves both items
    // marked.
    chosen.SetChecked(true);
    other.SetChecked(false);
    BinaryFormat = binary;
    IniWriteBool(SettingsFile(), "GENERAL", "BINARY_FORMAT", binary);
}

void Tfrm_main::BinaryForm1Click(tk::TComponent&) {
    ChooseForm(BinaryForm1, HexadecimalForm1, true);
}

void Tfrm_main::HexadecimalForm1Click(tk::TComponent&) {
    ChooseForm(HexadecimalForm1, BinaryForm1, false);
}

void Tfrm_main::About2Click(tk::TComponent&) {
    if (Form2 != nullptr)
        Form2->Show();
}

void Tfrm_main::Exit2Click(tk::TComponent&) {
    Close();
}

} // namespace kelvor
