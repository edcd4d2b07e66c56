// SPDX-License-Identifier: MIT
// What the session's window system keeps of the requests a form makes of it.

#include "tkqt/WindowSystem.h"

#include <QGuiApplication>
#include <QString>
#include <QtGlobal>

#ifdef KELVOR_HAVE_WAYLAND
#include <cstdint>
#include <cstring>
#include <wayland-client.h>
#endif

#ifdef KELVOR_HAVE_XCB
#include <QtGui/qguiapplication_platform.h>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>
#include <xcb/xcb.h>
#endif

namespace tkqt {

#ifdef KELVOR_HAVE_XCB
namespace {

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeReply>;

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// The atoms a property of the root window lists; empty when it has none.
std::vector<xcb_atom_t> RootAtoms(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t property,
                                  xcb_atom_t type) {
    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, property, type, 0, 4096), nullptr));
    if (!reply || reply->format != 32)
        return {};
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    return {atoms, atoms + xcb_get_property_value_length(reply.get()) / 4};
}

// A window manager that says what it supports and does not list the above state will not keep a window on
// top (the compositor's X window manager under some Wayland sessions). Without any window manager there is
// nothing to ask, and nothing is said.
bool KeepsAbove(xcb_connection_t* connection) {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (screen == nullptr)
        return true;
    const xcb_atom_t supported = Atom(connection, "_NET_SUPPORTED");
    const xcb_atom_t above = Atom(connection, "_NET_WM_STATE_ABOVE");
    if (supported == XCB_ATOM_NONE)
        return true;
    const std::vector<xcb_atom_t> atoms = RootAtoms(connection, screen->root, supported, XCB_ATOM_ATOM);
    if (atoms.empty())
        return true;
    return above != XCB_ATOM_NONE && std::find(atoms.begin(), atoms.end(), above) != atoms.end();
}

bool X11KeepsAbove() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr)
        return true;
    return KeepsAbove(x11->connection());
}

} // namespace
#endif

bool X11DisplayKeepsAbove(const char* display) {
#ifdef KELVOR_HAVE_XCB
    xcb_connection_t* connection = xcb_connect(display, nullptr);
    const bool keeps = xcb_connection_has_error(connection) == 0 && KeepsAbove(connection);
    xcb_disconnect(connection);
    return keeps;
#else
    (void)display;
    return false;
#endif
}

namespace {

bool OnWayland() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

} // namespace

bool PlacementKept() {
    return !OnWayland();
}

bool WaylandCompositorDecorates(const char* display) {
#ifdef KELVOR_HAVE_WAYLAND
    wl_display* connection = wl_display_connect(display);
    if (connection == nullptr)
        return true;
    bool offered = false;
    static constexpr wl_registry_listener listener = {
        .global =
            [](void* data, wl_registry*, std::uint32_t, const char* interface, std::uint32_t) {
                if (std::strcmp(interface, "zxdg_decoration_manager_v1") == 0)
                    *static_cast<bool*>(data) = true;
            },
        .global_remove = [](void*, wl_registry*, std::uint32_t) {},
    };
    wl_registry* registry = wl_display_get_registry(connection);
    wl_registry_add_listener(registry, &listener, &offered);
    const bool answered = wl_display_roundtrip(connection) >= 0;
    wl_registry_destroy(registry);
    wl_display_disconnect(connection);
    return !answered || offered;
#else
    (void)display;
    return true;
#endif
}

bool FormsDrawTitleBars() {
    if (!OnWayland() || qEnvironmentVariableIsSet("QT_WAYLAND_DISABLE_WINDOWDECORATION") ||
        qEnvironmentVariableIsSet("QT_WAYLAND_DECORATION"))
        return false;
    // The compositor's globals do not change with the windows: one question per program. Qt 6.4 has no
    // public way to its own connection; a connection of our own to the same display asks the same compositor.
    static const bool draws = !WaylandCompositorDecorates(nullptr);
    return draws;
}

bool StayOnTopKept() {
    const QString platform = QGuiApplication::platformName();
    // Wayland has no request for a window above the others that Qt could make.
    if (OnWayland())
        return false;
#ifdef KELVOR_HAVE_XCB
    if (platform == QLatin1String("xcb"))
        return X11KeepsAbove();
#endif
    return true;
}

} // namespace tkqt
