// SPDX-License-Identifier: MIT
// The settings file: four choices in section GENERAL of options.ini in the start-up directory.

#include "Main.h"
#include "Texts.h"
#include "tk/Exception.h"
#include "tk/IniFile.h"
#include "tkqt/Text.h"

#include <QCoreApplication>
#include <filesystem>
#include <iostream>
#include <system_error>

namespace kelvor {

namespace {

// The box shows only "Unable to write to <path>", in the user's language; the system's reason, when it gave
// one, goes to standard error so that a refused write can be told apart (a full disk, a read-only
// directory, ...).
template <typename Write> void WriteSetting(const std::string& FileName, Write&& write) {
    try {
        write();
    } catch (const tk::EIniFileException& e) {
        // The path goes in as the bytes it is, whatever its encoding.
        const std::string message = texts::Arg(
            tkqt::FromQString(QCoreApplication::translate("Settings", "Unable to write to %1")), {FileName});
        if (!e.Reason().empty())
            std::cerr << "kelvor-binary-clock: " << message << ": " << e.Reason() << '\n';
        throw tk::EIniFileException(message, e.Reason());
    }
}

} // namespace

bool Tfrm_main::IniReadBool(const std::string& FileName, const std::string& Section, const std::string& Key) {
    return tk::TIniFile(FileName).ReadBool(Section, Key, false);
}

std::int32_t Tfrm_main::IniReadInteger(const std::string& FileName, const std::string& Section,
                                       const std::string& Key) {
    return tk::TIniFile(FileName).ReadInteger(Section, Key, 0);
}

std::string Tfrm_main::IniReadString(const std::string& FileName, const std::string& Section,
                                     const std::string& Key) {
    return tk::TIniFile(FileName).ReadString(Section, Key, "");
}

void Tfrm_main::IniWriteBool(const std::string& FileName, const std::string& Section, const std::string& Key,
                             bool Value) {
    WriteSetting(FileName, [&] { tk::TIniFile(FileName).WriteBool(Section, Key, Value); });
}

void Tfrm_main::IniWriteInteger(const std::string& FileName, const std::string& Section,
                                const std::string& Key, std::int32_t Value) {
    WriteSetting(FileName, [&] { tk::TIniFile(FileName).WriteInteger(Section, Key, Value); });
}

void Tfrm_main::IniWriteString(const std::string& FileName, const std::string& Section,
                               const std::string& Key, const std::string& Value) {
    WriteSetting(FileName, [&] { tk::TIniFile(FileName).WriteString(Section, Key, Value); });
}

namespace {

bool FileExists(const std::string& path) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    return !error && std::filesystem::exists(status) && !std::filesystem::is_directory(status);
}

} // namespace

void Tfrm_main::ApplyStartupSettings() {
    // A clock killed while writing leaves its temporary file beside the settings; clear those of writers
    // that are gone (a running clock's is spared).
    tk::TIniFile(SettingsFile()).RemoveStaleTemporaryFiles();
    if (FileExists(SettingsFile())) {
        MilitaryFormat = IniReadBool(SettingsFile(), "GENERAL", "MILITARY_FORMAT");
        if (MilitaryFormat)
            N24HourFormat1.SetChecked(true);
        BinaryFormat = IniReadBool(SettingsFile(), "GENERAL", "BINARY_FORMAT");
        if (BinaryFormat)
            BinaryForm1.SetChecked(true);
        else
            HexadecimalForm1.SetChecked(true);
        if (IniReadBool(SettingsFile(), "GENERAL", "ALWAYS_ON_TOP")) {
            SetFormStyle(tkqt::TFormStyle::fsStayOnTop);
            AlwaysOnTop1.SetChecked(true);
        }
        const bool numeric = IniReadBool(SettingsFile(), "GENERAL", "NUMERIC_TIME");
        Label1.SetVisible(numeric);
        ShowNumericTime1.SetChecked(numeric);
        return;
    }
    // First run: the defaults, which the window's state already shows.
    IniWriteBool(SettingsFile(), "GENERAL", "MILITARY_FORMAT", true);
    IniWriteBool(SettingsFile(), "GENERAL", "BINARY_FORMAT", true);
    IniWriteBool(SettingsFile(), "GENERAL", "ALWAYS_ON_TOP", false);
    IniWriteBool(SettingsFile(), "GENERAL", "NUMERIC_TIME", true);
    ShowNumericTime1.SetChecked(true);
    N24HourFormat1.SetChecked(true);
    BinaryForm1.SetChecked(true);
}

} // namespace kelvor
