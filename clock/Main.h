// SPDX-License-Identifier: MIT
#pragma once

// The Main unit: the clock's main window, its clock face, its settings file and its menu commands.

#include "ClockFace.h"
#include "ScaledPanel.h"
#include "lcd/LCDScreen.h"
#include "tk/Timer.h"
#include "tkqt/Controls.h"
#include "tkqt/Forms.h"
#include "tkqt/Menus.h"

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>

namespace kelvor {

class Tfrm_main;
class TForm2;

// Hours in 24-hour form (true) or 12-hour form (false).
extern bool MilitaryFormat;
// The clock line in binary digit groups (true) or hexadecimal pairs (false).
extern bool BinaryFormat;

// The one main window and the one about box, while the program runs.
extern Tfrm_main* frm_main;
extern TForm2* Form2;

struct TMainOptions {
    std::string SettingsDir = StartupDir;
    // Names the settings file outright when set (--settings); SettingsDir is then not used.
    std::string SettingsFile;
    TimeSource Now = LocalTimeNow;
};

class Tfrm_main : public tkqt::TForm {
public:
    explicit Tfrm_main(tk::TComponent* owner, TMainOptions options = {});
    ~Tfrm_main() override;

    // Components, in declaration order.
    tk::TTimer& time_tick;
    lcd::TLCDScreen& LCDScreen2;
    tkqt::TLabel& Label1;
    tkqt::TMainMenu& MainMenu1;
    tkqt::TPopupMenu& PopupMenu1;
    tkqt::TMenuItem& AlwaysOnTop1;
    tkqt::TMenuItem& ShowNumericTime1;
    tkqt::TMenuItem& N24HourFormat1;
    tkqt::TMenuItem& N1;
    tkqt::TMenuItem& BinaryForm1;
    tkqt::TMenuItem& HexadecimalForm1;
    tkqt::TMenuItem& N2;
    tkqt::TMenuItem& Exit2;
    tkqt::TMenuItem& About2;

    void FormCreate(tk::TComponent& Sender);
    void time_tickTimer(tk::TComponent& Sender);

    void AlwaysOnTop1Click(tk::TComponent& Sender);
    void ShowNumericTime1Click(tk::TComponent& Sender);
    void N24HourFormat1Click(tk::TComponent& Sender);
    void BinaryForm1Click(tk::TComponent& Sender);
    void HexadecimalForm1Click(tk::TComponent& Sender);
    void About2Click(tk::TComponent& Sender);
    void Exit2Click(tk::TComponent& Sender);

    // Each opens the file afresh for its one access.
    bool IniReadBool(const std::string& FileName, const std::string& Section, const std::string& Key);
    std::int32_t IniReadInteger(const std::string& FileName, const std::string& Section,
                                const std::string& Key);
    std::string IniReadString(const std::string& FileName, const std::string& Section,
                              const std::string& Key);
    void IniWriteBool(const std::string& FileName, const std::string& Section, const std::string& Key,
                      bool Value);
    void IniWriteInteger(const std::string& FileName, const std::string& Section, const std::string& Key,
                         std::int32_t Value);
    void IniWriteString(const std::string& FileName, const std::string& Section, const std::string& Key,
                        const std::string& Value);

    // The settings file, built afresh for every access.
    std::string SettingsFile() const {
        return options_.SettingsFile.empty() ? SettingsPath(options_.SettingsDir) : options_.SettingsFile;
    }

private:
    // The label's text and the display's line, both from one reading of the clock.
    void ComposeClockFace();
    void ApplyStartupSettings();
    // Inverts the item's mark and returns the new state.
    static bool Toggle(tkqt::TMenuItem& item);
    void ChooseForm(tkqt::TMenuItem& chosen, tkqt::TMenuItem& other, bool binary);

    TMainOptions options_;
    // The panel as drawn where the device pixel ratio is not a whole number.
    TScaledPanel scaledPanel_;
};

} // namespace kelvor
