// SPDX-License-Identifier: MIT
#pragma once

// Where the settings file lives: in the start folder (the clock started from a shell), in the user's
// configuration folder (started from the desktop, which runs programs in the home folder), or wherever the
// command line names it. Nothing here needs Qt, so the window and the terminal clock share one rule.

#include <optional>
#include <string>

namespace kelvor {

// The clock's own folder in the user's configuration home: $XDG_CONFIG_HOME/kelvor-binary-clock, or
// HOME/.config/kelvor-binary-clock when XDG_CONFIG_HOME is unset, empty or not absolute. None when no
// absolute home is known either.
std::optional<std::string> ConfigSettingsDir(const char* xdgConfigHome, const char* home);
// The same from the environment, with the account's home folder when HOME is unset.
std::optional<std::string> ConfigSettingsDir();

// Creates the folder and its missing parents, each readable by its owner alone (0700); folders that exist
// keep their modes. A folder that cannot be made is left to the first write, which reports the file.
void MakePrivateDirectories(const std::string& directory);

// How the command line chose the file.
struct TSettingsChoice {
    bool ConfigHome = false; // --xdg-settings
    std::string File;        // --settings FILE: names the file outright, whatever ConfigHome says
};

// The settings file for a choice: the named file, options.ini in the configuration folder (made first), or
// options.ini in the start folder. None when the configuration folder is asked for and no home is known.
std::optional<std::string> ChooseSettingsFile(const TSettingsChoice& choice);

} // namespace kelvor
