// SPDX-License-Identifier: MIT
#include "tk/FileWrite.h"

#include "FileSystemFixture.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/resource.h>
#include <vector>

// The writer's fsync and renameat calls, seen through the linker's --wrap (tests/CMakeLists.txt): the
// order of the two is what keeps a power loss from leaving an empty file in the target's place.
extern "C" int __real_fsync(int fd);
// Under --wrap this name reaches the C library's renameat, while the writer's own calls go to
// __wrap_renameat below. The wrapper has to pass each call on, or no file would be replaced.
extern "C" int __real_renameat(int fromDir, const char* from, int toDir, const char* to);

namespace {

// Calls are kept only while Recording is set, so the syncs and renames of the other tests do not
// mix with those under examination.
struct SyncLog {
    bool Recording = false;
    std::vector<std::string> Calls;
};

// A local static is built on first use, so the log exists even if a wrapped call comes before this
// file's globals are set up.
SyncLog& Log() {
    static SyncLog log;
    return log;
}

std::string FdPath(int fd) {
    std::error_code error;
    // The link under /proc names the file that a descriptor has open. On failure the error
    // overload gives an empty path instead of throwing, so logging cannot upset the call being
    // logged.
    return std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), error).string();
}

} // namespace

extern "C" int __wrap_fsync(int fd) {
    // Logged before the real call, so the log keeps the order of the attempts, whether or not they
    // succeed.
    if (Log().Recording)
        Log().Calls.push_back("fsync " + FdPath(fd));
    return __real_fsync(fd);
}

extern "C" int __wrap_renameat(int fromDir, const char* from, int toDir, const char* to) {
    // Logs the names exactly as passed, which may be relative to the two directory descriptors;
    // the descriptors themselves are not logged.
    if (Log().Recording)
        Log().Calls.push_back(std::string("rename ") + from + " " + to);
    return __real_renameat(fromDir, from, toDir, to);
}

namespace {

using namespace testsupport;
using tk::WriteFileWhole;

class FileWriteTest : public ScratchDirTest {
protected:
    std::string Path(const char* name) const { return (dir_ / name).string(); }

    // The temporary files of target `name` in the scratch directory.
    std::set<std::string> TempFiles(const std::string& name) const {
        std::set<std::string> temps;
        // The dot after the name keeps the files of a longer target out: for "out.png",
        // ".out.png.7-..." matches and ".out.png2.7-..." does not.
        for (const auto& entry : Entries(dir_))
            if (entry.starts_with("." + name + "."))
                temps.insert(entry);
        return temps;
    }
};

TEST_F(FileWriteTest, ReplacesWholeAndLeavesNothingBeside) {
    const std::string target = Path("out.png");
    WriteFileWhole(target, "first");
    EXPECT_EQ(Slurp(target), "first");

    tk::TFileWriter writer(target);
    writer.Write(std::string_view("sec"));
    // Sends the rest through the byte overload, to show that both kinds of Write add to the same
    // content in order.
    const std::uint8_t tail[] = {'o', 'n', 'd'};
    writer.Write(std::span<const std::uint8_t>(tail));
    EXPECT_EQ(Slurp(target), "first") << "nothing shows before the commit";
    EXPECT_EQ(TempFiles("out.png").size(), 1u);
    EXPECT_FALSE(writer.InPlace());
    writer.Commit();
    EXPECT_EQ(Slurp(target), "second");
    EXPECT_EQ(Entries(dir_), std::set<std::string>{"out.png"});
    // A committed writer is finished: a further Write throws instead of starting a new file.
    EXPECT_THROW(writer.Write(std::string_view("more")), tk::EFileWriteError);
}

TEST_F(FileWriteTest, AbandonedWriteLeavesTheTargetAsItWas) {
    const std::string target = Path("out.ppm");
    Spit(target, "old");
    {
        // Goes out of scope without a Commit, so the destructor alone has to drop the temporary
        // file.
        tk::TFileWriter writer(target);
        writer.Write(std::string_view("half a pic"));
    }
    {
        tk::TFileWriter writer(target);
        writer.Write(std::string_view("other half"));
        // Discard gives the write up at once, and a later Commit must throw, or the caller would
        // believe the file had been saved.
        writer.Discard();
        EXPECT_THROW(writer.Commit(), tk::EFileWriteError);
    }
    EXPECT_EQ(Slurp(target), "old");
    EXPECT_EQ(Entries(dir_), std::set<std::string>{"out.ppm"});
}

TEST_F(FileWriteTest, FailedWriteSaysWhyAndLeavesTheTargetAsItWas) {
    const std::string target = Path("out.ppm");
    Spit(target, "old");
    // Runs in a child because the signal setting and the size limit hold for the whole process and
    // would spoil later tests. The results tell the failures apart: 2 for no limit set, 3 for
    // wrong error details, 4 for no exception at all.
    const int code = RunInChild([&] {
        std::signal(SIGXFSZ, SIG_IGN); // the write then fails with EFBIG, as on a full disk
        const rlimit limit{4096, 4096};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return 2;
        tk::TFileWriter writer(target);
        try {
            // 10000 bytes against a limit of 4096, so the write cannot be completed.
            writer.Write(std::string(10000, 'x'));
        } catch (const tk::EFileWriteError& e) {
            const bool told = e.ErrorCode() == EFBIG && e.Reason() == std::strerror(EFBIG) &&
                              e.Path() == target && std::string(e.what()) == target + ": " + e.Reason();
            return told ? 0 : 3;
        }
        return 4;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(Slurp(target), "old");
    EXPECT_EQ(Entries(dir_), std::set<std::string>{"out.ppm"});
}

TEST_F(FileWriteTest, RefusalsCarryTheSystemsReason) {
    Spit(dir_ / "plain", "x");
    fs::create_directory(dir_ / "dir.png");
    ASSERT_EQ(::mkfifo((dir_ / "fifo.png").c_str(), 0644), 0);
    // The link's target lies in a directory that does not exist, so there is no place to create
    // the file and the reason is ENOENT.
    fs::create_symlink("nowhere/x.png", dir_ / "dangling.png");
    const struct {
        const char* path;
        std::string reason;
    } cases[] = {
        {"missing-dir/x.png", std::strerror(ENOENT)}, {"plain/x.png", std::strerror(ENOTDIR)},
        {"dir.png", std::strerror(EISDIR)},           {"x.png/", std::strerror(EISDIR)},
        {"fifo.png", "not a regular file"},           {"dangling.png", std::strerror(ENOENT)},
    };
    for (const auto& c : cases) {
        const std::string path = Path(c.path);
        try {
            WriteFileWhole(path, "data");
            ADD_FAILURE() << c.path << " was written";
        } catch (const tk::EFileWriteError& e) {
            EXPECT_EQ(e.Reason(), c.reason) << c.path;
            EXPECT_EQ(e.Path(), path);
        }
    }
    // Compares the whole directory, so a refusal that left a temporary file or created a target
    // would show.
    EXPECT_EQ(Entries(dir_), (std::set<std::string>{"plain", "dir.png", "fifo.png", "dangling.png"}));
}

TEST_F(FileWriteTest, KeepsModeLinksAndTheUmaskOfNewFiles) {
    const std::string target = Path("secret.png");
    Spit(target, "old");
    fs::permissions(target, fs::perms(0600));
    WriteFileWhole(target, "new");
    // The replacement is a new file, so the old mode has to be carried over; otherwise a private
    // file would become readable to others after a save.
    EXPECT_EQ(fs::status(target).permissions(), fs::perms(0600));

    // A new file gets 0666 without the umask bits: 0666 & ~027 = 0640. The umask belongs to the
    // whole process and is put back right after the write.
    const mode_t old = ::umask(027);
    WriteFileWhole(Path("fresh.png"), "new");
    ::umask(old);
    EXPECT_EQ(fs::status(dir_ / "fresh.png").permissions(), fs::perms(0640));

    // A chain of relative links: the file at its end is replaced, every link stays.
    fs::create_directories(dir_ / "real" / "deeper");
    Spit(dir_ / "real" / "deeper" / "pic.png", "old");
    fs::create_symlink("deeper/pic.png", dir_ / "real" / "hop.png");
    fs::create_symlink("real/hop.png", dir_ / "link.png");
    tk::TFileWriter writer(Path("link.png"));
    // Each link is resolved from the directory it lies in: link.png leads to real/hop.png, and
    // from real the next step is deeper/pic.png.
    EXPECT_EQ(fs::path(writer.Target()), fs::canonical(dir_ / "real" / "deeper" / "pic.png"));
    writer.Write(std::string_view("through"));
    writer.Commit();
    EXPECT_TRUE(fs::is_symlink(dir_ / "link.png"));
    EXPECT_TRUE(fs::is_symlink(dir_ / "real" / "hop.png"));
    EXPECT_EQ(Slurp(dir_ / "real" / "deeper" / "pic.png"), "through");
    // No temporary file is left next to the real file either.
    EXPECT_EQ(Entries(dir_ / "real" / "deeper"), std::set<std::string>{"pic.png"});
}

// Renaming a new file over a.png would part the two names and leave b.png with the old content.
// The writer therefore puts the bytes into the existing file, which the unchanged inode and the
// link count of 2 confirm.
TEST_F(FileWriteTest, HardLinkedFileIsWrittenInPlace) {
    const std::string target = Path("a.png");
    Spit(target, "a much longer old content");
    fs::create_hard_link(target, dir_ / "b.png");
    const ino_t inode = InodeOf(target);
    tk::TFileWriter writer(target);
    EXPECT_TRUE(writer.InPlace());
    writer.Write(std::string_view("short"));
    EXPECT_EQ(Slurp(target), "a much longer old content") << "nothing shows before the commit";
    writer.Commit();
    // The old content was longer, so this also shows that the file is cut to the new length and
    // keeps no tail of the old one.
    EXPECT_EQ(Slurp(dir_ / "b.png"), "short");
    const std::string longer(100000, 'L'); // grows the file in place
    tk::WriteFileWhole(target, longer);
    EXPECT_EQ(Slurp(dir_ / "b.png"), longer);
    EXPECT_EQ(InodeOf(target), inode);
    EXPECT_EQ(fs::hard_link_count(target), 2u);
    EXPECT_EQ(Entries(dir_), (std::set<std::string>{"a.png", "b.png"}));
}

TEST_F(FileWriteTest, DirectoryThatRefusesNewFilesGetsTheWriteInPlace) {
    const auto nobody = Nobody();
    // Root passes over the permission bits, so the refusal can only be seen from a process that
    // runs as another user.
    if (!nobody)
        GTEST_SKIP() << "needs root and the user nobody to run a child as another user";
    const fs::path sub = dir_ / "locked";
    fs::create_directory(sub);
    const std::string writable = (sub / "open.png").string();
    const std::string readOnly = (sub / "closed.png").string();
    Spit(writable, "old and long");
    Spit(readOnly, "old");
    // The file may be written by anyone although its directory accepts no new entries. That leaves
    // writing in place as the only way.
    fs::permissions(writable, fs::perms(0666));
    fs::permissions(readOnly, fs::perms(0644));
    fs::permissions(sub, fs::perms(0755)); // root's: nobody may not add files
    const ino_t inode = InodeOf(writable);

    const int code = RunInChild([&] {
        // Done in the child, so that the test process stays root and can still check and clean up
        // the directory.
        if (!nobody->Become())
            return 2;
        tk::TFileWriter writer(writable);
        if (!writer.InPlace())
            return 3;
        writer.Write(std::string_view("new"));
        writer.Commit();
        // Two refusals with the same reason: closed.png exists but is not writable, and new.png
        // would need a new directory entry. Result 4 means that one was written, 5 that the error
        // was not EACCES.
        for (const std::string& refused : {readOnly, (sub / "new.png").string()}) {
            try {
                WriteFileWhole(refused, "new");
                return 4;
            } catch (const tk::EFileWriteError& e) {
                if (e.ErrorCode() != EACCES || e.Reason() != std::strerror(EACCES))
                    return 5;
            }
        }
        return 0;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(Slurp(writable), "new");
    // The same inode shows that the child wrote into the file and did not replace it.
    EXPECT_EQ(InodeOf(writable), inode);
    EXPECT_EQ(Slurp(readOnly), "old");
    EXPECT_EQ(Entries(sub), (std::set<std::string>{"open.png", "closed.png"}));
}

// A writer killed in the middle of its write leaves its temporary file; the next write removes it, but
// not while that writer still runs.
TEST_F(FileWriteTest, StaleTemporaryFilesGoOnlyWhenTheirWriterIsGone) {
    const std::string target = Path("options.ini");
    Spit(target, "old");
    // A second process that is in the middle of writing the same target and holds its temporary
    // file.
    ChildWriter writer(target);
    ASSERT_TRUE(writer.Started());
    const auto held = TempFiles("options.ini");
    ASSERT_EQ(held.size(), 1u);
    // The name carries the writer's process id, which lets a later write find out whether that
    // writer still runs.
    EXPECT_TRUE(held.begin()->starts_with(".options.ini." + std::to_string(writer.Pid()) + "-"));

    WriteFileWhole(target, "while it runs");
    EXPECT_EQ(TempFiles("options.ini"), held) << "a running writer's file is spared";

    writer.Kill();
    EXPECT_EQ(TempFiles("options.ini"), held) << "the killed writer left its file";
    WriteFileWhole(target, "after");
    EXPECT_TRUE(TempFiles("options.ini").empty());
    EXPECT_EQ(Slurp(target), "after");
}

// The new content is on the disk before its name replaces the old file's, and the rename is made durable
// after it.
TEST_F(FileWriteTest, SyncsTheNewFileBeforeTheRenameAndTheDirectoryAfter) {
    const std::string target = Path("options.ini");
    Spit(target, "old");
    // Clears the log and starts recording in one step, after Spit, so that only the calls of the
    // write below are kept.
    Log() = {true, {}};
    WriteFileWhole(target, "new");
    Log().Recording = false;
    // The links under /proc show resolved paths, so the expected directory must be resolved too,
    // in case the scratch path contains a link.
    const std::string dir = fs::canonical(dir_).string();
    // An ASSERT, because the lines below index the three entries.
    ASSERT_EQ(Log().Calls.size(), 3u) << testing::PrintToString(Log().Calls);
    const std::string synced = Log().Calls[0];
    ASSERT_TRUE(synced.starts_with("fsync " + dir + "/.options.ini.")) << synced;
    // substr(6) drops the leading "fsync ". The rename is logged with bare file names, so the path
    // of the synced file is cut to its last part, which proves that the file synced is the one
    // renamed.
    EXPECT_EQ(Log().Calls[1], "rename " + fs::path(synced.substr(6)).filename().string() + " options.ini");
    EXPECT_EQ(Log().Calls[2], "fsync " + dir);
    EXPECT_EQ(Slurp(target), "new");
}

// Process ids reach 4194303 where pid_max is raised: the stale file of any writer is seen, whatever the
// width of its number.
TEST_F(FileWriteTest, StaleFilesOfLongProcessIdsAreSeen) {
    for (pid_t pid : {pid_t{99999}, pid_t{999999}, pid_t{4194303}, pid_t{123456789}}) {
        // Signal 0 sends nothing and only asks whether the process exists. Success or EPERM means
        // that it does, so the number is lowered until the call fails for another reason.
        while (::kill(pid, 0) == 0 || errno == EPERM)
            --pid; // a number no process has now
        const std::string name = ".pic.png." + std::to_string(pid) + "-abcd1234.tmp";
        Spit(dir_ / name, "x");
        // The return value is the number of files removed.
        EXPECT_EQ(tk::RemoveStaleTemporaryFiles(Path("pic.png")), 1u) << name;
        EXPECT_FALSE(fs::exists(dir_ / name)) << name;
    }
}

TEST_F(FileWriteTest, StaleFilesAreJudgedByTheirLockAndTheirName) {
    // The number of a process that is gone.
    const pid_t gone = ::fork();
    // _exit leaves the child without running exit handlers or flushing output buffers copied from
    // the test process.
    if (gone == 0)
        ::_exit(0);
    ASSERT_GT(gone, 0);
    // The child must be reaped first: until then it is a zombie, and its number still counts as an
    // existing process.
    ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
    const std::string dead = std::to_string(gone);

    // Well formed and from a dead process, just like the stale file below, so the lock alone can
    // be what spares it.
    const std::string locked = ".pic.png." + dead + "-lockedby.tmp";
    const std::string stale = ".pic.png." + dead + "-abcd1234.tmp";
    // Names that must survive both sweeps. Each departs from the pattern in one respect, such as a
    // suffix of three characters instead of eight, capital letters, or a missing leading dot.
    const std::set<std::string> foreign = {
        ".pic.png." + dead + "-abc.tmp",      // not our pattern
        ".pic.png." + dead + "-ABCD1234.tmp", // not our pattern
        ".pic.png.x" + dead + "-abcd1234.tmp",
        ".other.png." + dead + "-abcd1234.tmp", // another target's
        ".pic.png.abcd1234",                    // the pattern of no writer of ours
        "pic.png." + dead + "-abcd1234.tmp",
    };
    for (const auto& name : foreign)
        Spit(dir_ / name, "x");
    Spit(dir_ / locked, "x");
    Spit(dir_ / stale, "x");
    const int holder = ::open((dir_ / locked).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    // The lock belongs to this open descriptor, so the sweep's own open of the file meets it even
    // within the same process.
    ASSERT_EQ(::flock(holder, LOCK_EX), 0); // as a writer in another PID namespace would hold it

    EXPECT_EQ(tk::RemoveStaleTemporaryFiles(Path("pic.png")), 1u);
    EXPECT_FALSE(fs::exists(dir_ / stale));
    EXPECT_TRUE(fs::exists(dir_ / locked));
    ::close(holder);
    // Closing the descriptor released the lock, so the file now counts as stale and goes.
    EXPECT_EQ(tk::RemoveStaleTemporaryFiles(Path("pic.png")), 1u);
    EXPECT_EQ(Entries(dir_), foreign);
    // A directory that does not exist has nothing to remove; the answer is 0 and not an error.
    EXPECT_EQ(tk::RemoveStaleTemporaryFiles(Path("missing-dir/pic.png")), 0u);
}

} // namespace
