// SPDX-License-Identifier: MIT
#pragma once

// A scratch directory per test, the small file helpers that go with it, and forked children for what a
// test must see from another process or another user.

#include "tk/FileWrite.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <gtest/gtest.h>
#include <optional>
#include <pwd.h>
#include <set>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

namespace fs = std::filesystem;

inline std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline void Spit(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

inline std::set<std::string> Entries(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.insert(entry.path().filename().string());
    return names;
}

inline ino_t InodeOf(const fs::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

// Runs `body` in a forked child and returns its exit code (128 + signal when it died).
template <typename Body> int RunInChild(Body&& body) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        int code = 97;
        try {
            code = body();
        } catch (...) {
            code = 98;
        }
        ::_exit(code);
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The user a child drops to where root's disregard of permissions would hide a refusal.
struct OtherUser {
    uid_t Uid;
    gid_t Gid;
    bool Become() const { return ::setgroups(0, nullptr) == 0 && ::setgid(Gid) == 0 && ::setuid(Uid) == 0; }
};

// nobody, when the tests run as root and the user exists.
inline std::optional<OtherUser> Nobody() {
    if (::geteuid() != 0)
        return std::nullopt;
    const passwd* nobody = ::getpwnam("nobody");
    if (nobody == nullptr)
        return std::nullopt;
    return OtherUser{nobody->pw_uid, nobody->pw_gid};
}

// A writer of `path` in a child process that stops in the middle of its write and waits there, holding its
// temporary file, until it is killed: a running writer, and after Kill() one that died mid-write.
class ChildWriter {
public:
    explicit ChildWriter(const std::string& path) {
        int ready[2];
        if (::pipe(ready) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            tk::TFileWriter writer(path);
            writer.Write(std::string_view("half of a change"));
            (void)!::write(ready[1], "x", 1);
            for (;;)
                ::pause();
        }
        ::close(ready[1]);
        char byte = 0;
        started_ = pid_ > 0 && ::read(ready[0], &byte, 1) == 1;
        ::close(ready[0]);
    }
    ChildWriter(const ChildWriter&) = delete;
    ChildWriter& operator=(const ChildWriter&) = delete;
    ~ChildWriter() { Kill(); }

    // Whether the child is in the middle of its write.
    bool Started() const { return started_; }
    pid_t Pid() const { return pid_; }
    void Kill() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
    }

private:
    pid_t pid_ = -1;
    bool started_ = false;
};

// A fresh directory for each test, reachable by the other user, removed afterwards.
class ScratchDirTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "kelvor-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        fs::permissions(dir_, fs::perms(0755));
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    fs::path dir_;
};

} // namespace testsupport
