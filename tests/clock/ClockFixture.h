// SPDX-License-Identifier: MIT
#pragma once

#include "Main.h"
#include "TestServices.h"
#include "Unit2.h"
#include "tk/Messages.h"
#include "tk/Timer.h"
#include "tkqt/Application.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>

namespace kelvor::test {

inline std::tm TimeOfDay(int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = 126;
    t.tm_mday = 1;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return t;
}

// A fresh directory, removed with everything in it.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "clock-test-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return path_; }
    std::string Str() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

inline std::optional<std::string> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

inline const std::string kFirstRunFile =
    "[GENERAL]\nMILITARY_FORMAT=1\nBINARY_FORMAT=1\nALWAYS_ON_TOP=0\nNUMERIC_TIME=1\n";

// The clock's windows on the offscreen platform, with timers on a virtual clock, message boxes recorded and
// the time of day fixed by the test.
class ClockTest : public ::testing::Test {
protected:
    ClockTest() {
        MilitaryFormat = true;
        BinaryFormat = true;
        app.Initialize();
        app.SetTitle("Kelvor Binary Clock");
    }
    ~ClockTest() override {
        frm_main = nullptr;
        Form2 = nullptr;
    }

    std::string Settings() const { return SettingsPath(dir.Str()); }
    std::optional<std::string> SettingsText() const { return ReadFile(Settings()); }

    Tfrm_main& CreateMain(std::optional<std::string> settingsDir = std::nullopt) {
        TMainOptions options;
        options.SettingsDir = settingsDir.value_or(dir.Str());
        options.Now = [this] {
            return now;
        };
        frm_main = &app.CreateForm<Tfrm_main>(std::move(options));
        return *frm_main;
    }

    TForm2& CreateAbout(tkqt::LinkOpener opener = [](const std::string&) { return true; }) {
        Form2 = &app.CreateForm<TForm2>(std::move(opener));
        return *Form2;
    }

    // Lets Qt deliver what is pending (posted events, deferred window work).
    static void ProcessEvents() { QApplication::processEvents(); }

    TempDir dir;
    std::tm now = TimeOfDay(13, 5, 9);
    testsupport::ServiceDoubles services; // before the application, whose windows hold timers
    tk::VirtualTimerService& timers = services.Timers;
    tk::RecordingMessageService& messages = services.Messages;
    tkqt::TApplication app;
    testsupport::ServiceScope serviceScope{services}; // after the application, which installs the Qt services
};

} // namespace kelvor::test
