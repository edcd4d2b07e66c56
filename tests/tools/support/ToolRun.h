// SPDX-License-Identifier: MIT
#pragma once

// Runs the built lcdscreen as a subprocess in a scratch directory of its own, and reads what it wrote.

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <png.h>
#include <pty.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace tooltest {

struct RunResult {
    int Status = -1; // exit status; -1 when the tool did not exit normally
    std::string Out;
    std::string Err;
};

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void WriteFile(const std::filesystem::path& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary);
    out << content;
}

// Splits at LF; a last part without LF is kept.
inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

struct Rgb {
    int R = 0, G = 0, B = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

inline std::ostream& operator<<(std::ostream& os, const Rgb& c) {
    return os << "rgb(" << c.R << ", " << c.G << ", " << c.B << ")";
}

struct Image {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Data; // RGB rows from the top
    Rgb At(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) + x) * 3;
        return {Data.at(i), Data.at(i + 1), Data.at(i + 2)};
    }
};

// A binary PPM as the tool writes it: "P6\nW H\n255\n" and the samples.
inline Image ReadPpm(const std::filesystem::path& path) {
    const std::string bytes = ReadFile(path);
    std::istringstream in(bytes);
    std::string magic;
    int maxValue = 0;
    Image image;
    in >> magic >> image.Width >> image.Height >> maxValue;
    in.get();
    EXPECT_EQ(magic, "P6");
    EXPECT_EQ(maxValue, 255);
    const auto offset = static_cast<std::size_t>(in.tellg());
    image.Data.assign(bytes.begin() + static_cast<std::ptrdiff_t>(offset), bytes.end());
    EXPECT_EQ(image.Data.size(), static_cast<std::size_t>(image.Width) * image.Height * 3);
    return image;
}

inline Image ReadPng(const std::filesystem::path& path) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    Image image;
    if (!png_image_begin_read_from_file(&png, path.c_str())) {
        ADD_FAILURE() << "cannot read " << path << ": " << png.message;
        return image;
    }
    png.format = PNG_FORMAT_RGB;
    image.Width = static_cast<int>(png.width);
    image.Height = static_cast<int>(png.height);
    image.Data.resize(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, image.Data.data(), 0, nullptr))
        ADD_FAILURE() << "cannot decode " << path << ": " << png.message;
    return image;
}

// Each test gets a scratch directory that is the tool's working directory.
class ToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "lcdscreen-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    std::filesystem::path Path(const std::string& name) const { return dir / name; }

    std::string Write(const std::string& name, const std::string& content) const {
        WriteFile(Path(name), content);
        return Path(name).string();
    }

    // How a run's standard streams are set up: standard input from `Stdin` (empty by default); standard
    // output into a file that the result reads back, or into `StdoutPath` (such as /dev/full), or into a pipe
    // whose reading end is already closed (with SIGPIPE blocked, so that writes fail with EPIPE).
    struct Streams {
        std::string Stdin;
        std::string StdoutPath;
        bool StdoutClosedPipe = false;
        bool StderrTerminal = false; // standard error is a pseudo-terminal; Err holds what reached it
        bool StdoutTerminal = false; // standard output is a pseudo-terminal; Out holds what reached it
    };

    RunResult Run(const std::vector<std::string>& args) const { return Run(args, Streams{}); }

    RunResult Run(const std::vector<std::string>& args, const Streams& streams) const {
        std::vector<std::string> argv = {LCDSCREEN_PATH};
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<char*> raw;
        for (auto& a : argv)
            raw.push_back(a.data());
        raw.push_back(nullptr);

        const std::string in = Path(".stdin").string();
        WriteFile(in, streams.Stdin);
        const std::string out = streams.StdoutPath.empty() ? Path(".stdout").string() : streams.StdoutPath;
        const std::string err = Path(".stderr").string();
        int pipeEnds[2] = {-1, -1};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
        int outTerminal = -1, outTerminalSide = -1;
        if (streams.StdoutTerminal) {
            EXPECT_EQ(::openpty(&outTerminal, &outTerminalSide, nullptr, nullptr, nullptr), 0);
            posix_spawn_file_actions_adddup2(&actions, outTerminalSide, 1);
            posix_spawn_file_actions_addclose(&actions, outTerminal);
        } else if (streams.StdoutClosedPipe) {
            EXPECT_EQ(::pipe(pipeEnds), 0);
            posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
            posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
        } else {
            posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        }
        int terminal = -1, terminalSide = -1;
        if (streams.StderrTerminal) {
            EXPECT_EQ(::openpty(&terminal, &terminalSide, nullptr, nullptr, nullptr), 0);
            posix_spawn_file_actions_adddup2(&actions, terminalSide, 2);
            posix_spawn_file_actions_addclose(&actions, terminal);
        } else {
            posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        }
        posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t blocked;
        sigemptyset(&blocked);
        if (streams.StdoutClosedPipe)
            sigaddset(&blocked, SIGPIPE);
        posix_spawnattr_setsigmask(&attributes, &blocked);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, raw[0], &actions, &attributes, raw.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
        if (streams.StdoutClosedPipe) {
            // The reading end goes before the tool writes anything.
            ::close(pipeEnds[0]);
            ::close(pipeEnds[1]);
        }
        if (streams.StderrTerminal)
            ::close(terminalSide);
        if (streams.StdoutTerminal)
            ::close(outTerminalSide);
        RunResult result;
        // Drain the terminal while the tool runs, so that it never blocks on a full one. (Only one of the two
        // streams is a terminal in a run.)
        std::string terminalText;
        if (streams.StdoutTerminal && spawned == 0) {
            char buffer[4096];
            for (;;) {
                const ssize_t n = ::read(outTerminal, buffer, sizeof buffer);
                if (n <= 0)
                    break; // EIO once the tool has closed its side
                terminalText.append(buffer, static_cast<std::size_t>(n));
            }
            ::close(outTerminal);
        }
        if (streams.StderrTerminal && spawned == 0) {
            char buffer[4096];
            for (;;) {
                const ssize_t n = ::read(terminal, buffer, sizeof buffer);
                if (n <= 0)
                    break; // EIO once the tool has closed its side
                terminalText.append(buffer, static_cast<std::size_t>(n));
            }
            ::close(terminal);
        }
        if (spawned != 0) {
            ADD_FAILURE() << "cannot start " << raw[0];
            return result;
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        result.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (streams.StdoutTerminal) {
            result.Out = terminalText;
        } else if (streams.StdoutPath.empty() && !streams.StdoutClosedPipe) {
            result.Out = ReadFile(out);
            std::filesystem::remove(out);
        }
        if (streams.StderrTerminal) {
            result.Err = terminalText;
        } else {
            result.Err = ReadFile(err);
            std::filesystem::remove(err);
        }
        std::filesystem::remove(in);
        return result;
    }

    std::filesystem::path dir;
};

// What every usage error ends with: the help of the verb that `args` starts with, else the main help.
inline std::string SeeHelp(const std::vector<std::string>& args) {
    const std::vector<std::string> verbs = {"render", "describe", "play", "show", "lint", "properties"};
    const bool verb = !args.empty() && std::find(verbs.begin(), verbs.end(), args[0]) != verbs.end();
    return " (see lcdscreen " + (verb ? args[0] + " " : std::string()) + "--help)";
}

// The value of one property line ("  Name = Value") of a form description, or "" when it has none.
inline std::string FormValue(const std::string& form, const std::string& name) {
    for (const auto& line : Lines(form)) {
        const std::string prefix = "  " + name + " = ";
        if (line.rfind(prefix, 0) == 0)
            return line.substr(prefix.size());
    }
    return "";
}

// The strings of the Lines.Strings list of a form description, as written.
inline std::vector<std::string> FormStrings(const std::string& form) {
    std::vector<std::string> strings;
    bool inside = false;
    for (const auto& line : Lines(form)) {
        if (line == "  Lines.Strings = (") {
            inside = true;
            continue;
        }
        if (!inside)
            continue;
        std::string s = line.substr(4);
        const bool last = !s.empty() && s.back() == ')';
        if (last)
            s.pop_back();
        strings.push_back(s);
        if (last)
            break;
    }
    return strings;
}

} // namespace tooltest
