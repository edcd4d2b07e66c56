// SPDX-License-Identifier: MIT
#pragma once

// A tmux server of the test's own (its own socket), one pane running a shell command, and what the pane
// shows. The destructor ends that server and nothing else.

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace termtest {

enum class TOutput { Capture, Discard };

// Runs a program with its arguments and returns its standard output; status -1 when it could not run. A
// program that leaves a daemon behind (the first tmux command starts the server) must discard its output,
// or the daemon would hold the pipe open.
inline std::string RunProgram(const std::vector<std::string>& args, int* status = nullptr,
                              TOutput output = TOutput::Capture) {
    std::vector<char*> argv;
    std::vector<std::string> copy = args;
    for (auto& a : copy)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (output == TOutput::Capture)
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    else
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", 0, 0);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; spawned == 0 && (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    ::close(out[0]);
    int waitStatus = 0;
    if (spawned == 0)
        ::waitpid(pid, &waitStatus, 0);
    if (status)
        *status = spawned == 0 && WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : -1;
    return text;
}

inline bool HaveTmux() {
    int status = -1;
    RunProgram({"tmux", "-V"}, &status);
    return status == 0;
}

inline std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// Waits up to `seconds` for `ready`; true when it held.
template <class Ready> bool WaitFor(Ready ready, double seconds = 10) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (ready())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return ready();
}

class TmuxPane {
public:
    TmuxPane(const std::string& command, int columns, int lines,
             const std::vector<std::string>& environment = {}) {
        static int serial = 0;
        socket_ = "kelvor-term-" + std::to_string(::getpid()) + "-" + std::to_string(++serial);
        std::vector<std::string> args = {"tmux",
                                         "-L",
                                         socket_,
                                         "-f",
                                         "/dev/null",
                                         "new-session",
                                         "-d",
                                         "-x",
                                         std::to_string(columns),
                                         "-y",
                                         std::to_string(lines)};
        // A UTF-8 locale unless the test names another: what is drawn depends on it.
        for (const std::string& variable : std::vector<std::string>{"LANG=C.UTF-8"}) {
            args.push_back("-e");
            args.push_back(variable);
        }
        for (const std::string& variable : environment) {
            args.push_back("-e");
            args.push_back(variable);
        }
        args.push_back(command);
        int status = -1;
        RunProgram(args, &status, TOutput::Discard);
        started_ = status == 0;
    }
    ~TmuxPane() {
        if (started_)
            RunProgram({"tmux", "-L", socket_, "kill-server"});
    }
    TmuxPane(const TmuxPane&) = delete;
    TmuxPane& operator=(const TmuxPane&) = delete;

    bool Started() const { return started_; }
    std::string Tmux(std::vector<std::string> args) const {
        args.insert(args.begin(), {"tmux", "-L", socket_});
        return RunProgram(args);
    }
    // A tmux format of the pane, e.g. "#{alternate_on} #{cursor_flag}".
    std::string Display(const std::string& format) const {
        std::string text = Tmux({"display-message", "-p", format});
        while (!text.empty() && text.back() == '\n')
            text.pop_back();
        return text;
    }
    // The pane's screen with its colour sequences.
    std::string Capture() const { return Tmux({"capture-pane", "-p", "-e"}); }
    void SendKeys(const std::string& keys) const { Tmux({"send-keys", keys}); }

private:
    std::string socket_;
    bool started_ = false;
};

// A parameterised test that runs in tmux: skipped without tmux, with a fresh folder of its own (`dir`) that
// goes when the test ends.
template <class Param> class TmuxTest : public ::testing::TestWithParam<Param> {
protected:
    void SetUp() override {
        if (!HaveTmux())
            GTEST_SKIP() << "tmux is not installed";
        std::string pattern = (std::filesystem::temp_directory_path() / "terminal-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    std::filesystem::path dir;
};

} // namespace termtest
