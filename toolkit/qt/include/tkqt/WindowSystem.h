// SPDX-License-Identifier: MIT
#pragma once

// What the session's window system keeps of the requests a form makes of it.

namespace tkqt {

// Whether the session keeps a window asked to stay on top above the others: not on Wayland, nor under an X
// window manager that lacks the above state. Asks the window system; call it once the application exists.
bool StayOnTopKept();

// Whether the X server of `display` (an X display name) keeps a window on top: its window manager lists
// the above state, or there is no window manager to ask. False when the display cannot be reached or the
// program was built without X support. Needs no application; opens a connection of its own for the question.
bool X11DisplayKeepsAbove(const char* display);

// Whether the session lets a program place its window where it asks (centred, or at a stored place): not on
// Wayland, where the compositor alone places windows.
bool PlacementKept();

// Whether the Wayland compositor at `display` (a socket name or path; null for $WAYLAND_DISPLAY) offers
// server-side decorations: its registry lists the xdg decoration manager, which Qt's Wayland platform asks
// for its windows' title bars. True when the compositor cannot be asked (then its decorations are not
// replaced on a guess), or when the program was built without Wayland support. Opens a connection of its own.
bool WaylandCompositorDecorates(const char* display);

// Whether forms draw their own title bar: on Wayland when the compositor offers no server-side decorations
// and so Qt would draw its own, which cuts long captions and gives every window every button. Left to Qt
// when the user chose Qt's decorations, or none, through Qt's own variables. Asks the compositor once, on a
// connection of its own; where it cannot be asked, the window system's decorations stay.
bool FormsDrawTitleBars();

} // namespace tkqt
