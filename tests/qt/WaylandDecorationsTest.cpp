// SPDX-License-Identifier: MIT
// Whether a Wayland compositor draws title bars, asked of a real libwayland server that lists the globals a
// compositor would: only the xdg decoration manager, which Qt's Wayland platform asks, counts.

#include "FileSystemFixture.h"
#include "tkqt/WindowSystem.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

#ifdef KELVOR_HAVE_WAYLAND_SERVER
#include <wayland-server.h>
#endif

namespace kelvor::test {
namespace {

#ifdef KELVOR_HAVE_WAYLAND_SERVER

// A compositor that only lists its globals, on a socket of the test's own, serving from a thread.
class Registry {
public:
    Registry(const std::string& socket, const std::vector<std::string>& globals)
        : display_(wl_display_create()), names_(globals) {
        interfaces_.reserve(names_.size());
        for (const std::string& name : names_)
            interfaces_.push_back({name.c_str(), 1, 0, nullptr, 0, nullptr});
        for (const wl_interface& interface : interfaces_)
            wl_global_create(display_, &interface, 1, nullptr,
                             [](wl_client*, void*, std::uint32_t, std::uint32_t) {});
        listening_ = wl_display_add_socket(display_, socket.c_str()) == 0;
        if (listening_)
            server_ = std::thread([this] { wl_display_run(display_); });
    }
    ~Registry() {
        if (server_.joinable()) {
            wl_display_terminate(display_);
            server_.join();
        }
        wl_display_destroy(display_);
    }
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;

    bool Listening() const { return listening_; }

private:
    wl_display* display_;
    std::vector<std::string> names_;
    std::vector<wl_interface> interfaces_;
    bool listening_ = false;
    std::thread server_;
};

struct RegistryCase {
    const char* Name;
    std::vector<std::string> Globals;
    bool Decorates;
};

const RegistryCase kRegistryCases[] = {
    {"DecorationManager", {"wl_compositor", "xdg_wm_base", "zxdg_decoration_manager_v1", "wl_seat"}, true},
    // weston: a shell, and no decorations for its clients.
    {"ShellOnly", {"wl_compositor", "xdg_wm_base", "wl_seat"}, false},
    // An older protocol of one desktop's own, which Qt 6.4's xdg shell never asks.
    {"OtherDecorationProtocol",
     {"wl_compositor", "xdg_wm_base", "org_kde_kwin_server_decoration_manager"},
     false},
    {"Nothing", {}, false},
};

class RegistryTest : public testsupport::ScratchDirTest,
                     public ::testing::WithParamInterface<RegistryCase> {};

TEST_P(RegistryTest, OnlyTheXdgDecorationManagerMeansTheCompositorDecorates) {
    const std::string socket = (dir_ / "wayland-test").string();
    const Registry registry(socket, GetParam().Globals);
    ASSERT_TRUE(registry.Listening()) << socket;
    EXPECT_EQ(tkqt::WaylandCompositorDecorates(socket.c_str()), GetParam().Decorates);
}

INSTANTIATE_TEST_SUITE_P(Compositors, RegistryTest, ::testing::ValuesIn(kRegistryCases),
                         [](const auto& info) { return std::string(info.param.Name); });

#endif

// Nobody to ask: the window system's decorations are not replaced on a guess.
TEST(WaylandDecorations, ACompositorThatCannotBeReachedIsLeftToDecorate) {
    EXPECT_TRUE(tkqt::WaylandCompositorDecorates("/nonexistent/kelvor/wayland-socket"));
}

} // namespace
} // namespace kelvor::test
