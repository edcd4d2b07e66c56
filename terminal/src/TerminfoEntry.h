// SPDX-License-Identifier: MIT
#pragma once

// terminfo's header declares a `struct term` that clashes with the namespace of the same name, so it is
// included in one source file of its own, behind these few calls.

#include <string>

namespace terminfo {

/// Loads the entry of a terminal type; false when there is none. One entry at a time: Unload before the next.
bool Load(const char* name);
void Unload();
/// A numeric capability of the loaded entry; -1 when it lacks it.
int Number(const char* name);
/// A string capability of the loaded entry; empty when it lacks it.
std::string String(const char* name);
/// A string capability with its parameters put in; works without an entry loaded.
std::string WithParameters(const std::string& capability, int first, int second);

} // namespace terminfo
