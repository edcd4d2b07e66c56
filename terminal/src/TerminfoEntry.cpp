// SPDX-License-Identifier: MIT
#include "TerminfoEntry.h"

#include <curses.h>
#include <term.h>

namespace terminfo {

bool Load(const char* name) {
    int error = 0;
    // With an error pointer setupterm returns on failure; with a null one it would print a message
    // and end the program.
    return setupterm(name, -1, &error) == OK && cur_term != nullptr;
}

void Unload() {
    if (cur_term != nullptr)
        del_curterm(cur_term);
    cur_term = nullptr;
}

int Number(const char* name) {
    return tigetnum(const_cast<char*>(name));
}

std::string String(const char* name) {
    const char* value = tigetstr(const_cast<char*>(name));
    // terminfo answers null for an absent capability and -1 for a name that is no string
    // capability; both become empty.
    if (value == nullptr || value == reinterpret_cast<const char*>(-1))
        return {};
    return value;
}

std::string WithParameters(const std::string& capability, int first, int second) {
    const char* text = tiparm(capability.c_str(), first, second);
    return text != nullptr ? std::string(text) : std::string();
}

} // namespace terminfo
