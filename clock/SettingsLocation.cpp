// SPDX-License-Identifier: MIT
#include "SettingsLocation.h"

#include "ClockFace.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace kelvor {

namespace {

bool Absolute(const char* path) {
    return path != nullptr && path[0] == '/';
}

// The account's home folder from the user database, for a session that did not set HOME.
std::optional<std::string> AccountHome() {
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(static_cast<std::size_t>(size > 0 ? size : 16384));
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr ||
        !Absolute(found->pw_dir))
        return std::nullopt;
    return std::string(found->pw_dir);
}

} // namespace

std::optional<std::string> ConfigSettingsDir(const char* xdgConfigHome, const char* home) {
    // Relative values are to be ignored: they would name a different folder from every start folder.
    if (Absolute(xdgConfigHome))
        return std::string(xdgConfigHome) + "/kelvor-binary-clock";
    if (Absolute(home))
        return std::string(home) + "/.config/kelvor-binary-clock";
    return std::nullopt;
}

std::optional<std::string> ConfigSettingsDir() {
    const char* home = std::getenv("HOME");
    if (Absolute(home))
        return ConfigSettingsDir(std::getenv("XDG_CONFIG_HOME"), home);
    const std::optional<std::string> account = AccountHome();
    return ConfigSettingsDir(std::getenv("XDG_CONFIG_HOME"), account ? account->c_str() : nullptr);
}

void MakePrivateDirectories(const std::string& directory) {
    std::filesystem::path partial;
    for (const std::filesystem::path& part : std::filesystem::path(directory)) {
        partial /= part;
        if (part.empty() || part == "/")
            continue;
        // mkdir itself sets the mode: no moment in which the folder is open to others.
        if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST)
            return;
    }
}

std::optional<std::string> ChooseSettingsFile(const TSettingsChoice& choice) {
    if (!choice.File.empty())
        return choice.File;
    if (!choice.ConfigHome)
        return SettingsPath(StartupDir);
    const std::optional<std::string> dir = ConfigSettingsDir();
    if (!dir)
        return std::nullopt;
    MakePrivateDirectories(*dir);
    return SettingsPath(*dir);
}

} // namespace kelvor
