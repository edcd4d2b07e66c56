// SPDX-License-Identifier: MIT
#include "tk/FileWrite.h"

#include "UniqueFd.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace tk {

EFileWriteError::EFileWriteError(std::string path, int error)
    : EFileWriteError(std::move(path), std::string(std::strerror(error))) {
    error_ = error;
}

EFileWriteError::EFileWriteError(std::string path, std::string reason)
    : Exception(path + ": " + reason), path_(std::make_shared<const std::string>(std::move(path))),
      reason_(std::make_shared<const std::string>(std::move(reason))), error_(0) {}

namespace {

// Keeps the temporary name within NAME_MAX whatever the target's name.
constexpr std::size_t kMaxStemLength = 200;
constexpr std::string_view kTempSuffix = ".tmp";
constexpr std::string_view kRandomChars = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kRandomLength = 8;

std::string TempPrefix(std::string_view baseName) {
    return "." + std::string(baseName.substr(0, kMaxStemLength)) + ".";
}

// The writer's process id when `name` is one of our temporary files for a target with this prefix.
std::optional<pid_t> TempFileOwner(std::string_view name, std::string_view prefix) {
    if (!name.starts_with(prefix) || !name.ends_with(kTempSuffix))
        return std::nullopt;
    std::string_view middle = name.substr(prefix.size(), name.size() - prefix.size() - kTempSuffix.size());
    const std::size_t dash = middle.find('-');
    if (dash == 0 || dash == std::string_view::npos || dash > 9 || middle.size() != dash + 1 + kRandomLength)
        return std::nullopt;
    pid_t pid = 0;
    for (const char c : middle.substr(0, dash)) {
        if (c < '0' || c > '9')
            return std::nullopt;
        pid = pid * 10 + (c - '0');
    }
    for (const char c : middle.substr(dash + 1))
        if (kRandomChars.find(c) == std::string_view::npos)
            return std::nullopt;
    return pid;
}

bool ProcessRuns(pid_t pid) {
    return pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM);
}

// Removes `name` from `dir` when it is a regular file that no process holds locked. The lock, not the
// name, decides: the descriptor we lock must still be the file of that name when we remove it.
bool RemoveIfUnlocked(int dir, const char* name) {
    const UniqueFd fd(::openat(dir, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!fd.Valid() || ::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0)
        return false;
    struct stat held {};
    struct stat named {};
    if (::fstat(fd.Get(), &held) != 0 || !S_ISREG(held.st_mode) ||
        ::fstatat(dir, name, &named, AT_SYMLINK_NOFOLLOW) != 0 || held.st_dev != named.st_dev ||
        held.st_ino != named.st_ino)
        return false;
    return ::unlinkat(dir, name, 0) == 0;
}

std::size_t RemoveStale(int dir, std::string_view baseName) noexcept {
    const int listFd = ::openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listFd < 0)
        return 0;
    DIR* listing = ::fdopendir(listFd);
    if (listing == nullptr) {
        ::close(listFd);
        return 0;
    }
    const std::string prefix = TempPrefix(baseName);
    std::size_t removed = 0;
    while (const dirent* entry = ::readdir(listing)) {
        const auto owner = TempFileOwner(entry->d_name, prefix);
        // A live process of that number may be another writer than the one that made the file, or the
        // writer itself between creating and locking its file: either way the file is spared.
        if (owner && *owner != ::getpid() && !ProcessRuns(*owner) && RemoveIfUnlocked(dir, entry->d_name))
            ++removed;
    }
    ::closedir(listing);
    return removed;
}

bool WriteAll(int fd, const char* data, std::size_t size, int& error) {
    while (size > 0) {
        const ssize_t put = ::write(fd, data, size);
        if (put < 0) {
            if (errno == EINTR)
                continue;
            error = errno;
            return false;
        }
        data += put;
        size -= static_cast<std::size_t>(put);
    }
    return true;
}

struct Place {
    std::string target;   // the resolved path
    std::string dirName;  // its directory
    std::string baseName; // its name in that directory
};

Place PlaceOf(const std::string& path) {
    namespace fs = std::filesystem;
    Place place;
    place.target = ResolveWriteTarget(path);
    const fs::path target(place.target);
    place.baseName = target.filename().string();
    if (place.baseName.empty() || place.baseName == "." || place.baseName == "..")
        throw EFileWriteError(path, EISDIR);
    const fs::path parent = target.parent_path();
    place.dirName = parent.empty() ? std::string(".") : parent.string();
    return place;
}

} // namespace

std::string ResolveWriteTarget(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(path, error)))
        return path;
    const fs::path target = fs::canonical(path, error);
    if (error)
        throw EFileWriteError(path, error.value());
    return target.string();
}

std::size_t RemoveStaleTemporaryFiles(const std::string& path) noexcept {
    try {
        const Place place = PlaceOf(path);
        const UniqueFd dir(::open(place.dirName.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        return dir.Valid() ? RemoveStale(dir.Get(), place.baseName) : 0;
    } catch (...) {
        return 0;
    }
}

// -------------------------------------------------------------------------------------------------------------
// TFileWriter

struct TFileWriter::State {
    std::string path;
    Place place;
    UniqueFd dir;
    UniqueFd file;        // the temporary file, or the target itself in place
    std::string tempName; // empty in place, and once the temporary file is gone
    bool inPlace = false;
    std::string pending; // in place: the new content until Commit
    bool failed = false;
    bool done = false;

    [[noreturn]] void Fail(int error) {
        failed = true;
        throw EFileWriteError(path, error);
    }
    [[noreturn]] void Fail(std::string reason) {
        failed = true;
        throw EFileWriteError(path, std::move(reason));
    }

    void RemoveTemp() noexcept {
        file.Close();
        if (!tempName.empty()) {
            ::unlinkat(dir.Get(), tempName.c_str(), 0);
            tempName.clear();
        }
    }

    // O_EXCL makes the name ours; errno tells why none could be made.
    bool CreateTemp() {
        std::random_device random;
        std::uniform_int_distribution<std::size_t> pick(0, kRandomChars.size() - 1);
        const std::string stem = TempPrefix(place.baseName) + std::to_string(::getpid()) + "-";
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::string name = stem;
            for (std::size_t i = 0; i < kRandomLength; ++i)
                name += kRandomChars[pick(random)];
            name += kTempSuffix;
            // 0666 lets the umask decide the mode of a new file, as for any file the user creates.
            const int fd =
                ::openat(dir.Get(), name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
            if (fd >= 0) {
                file.Reset(fd);
                tempName = std::move(name);
                // The lock tells later writers that this file is in use. A file system without locks
                // still has the process id in the name to spare it.
                ::flock(file.Get(), LOCK_EX | LOCK_NB);
                return true;
            }
            if (errno != EEXIST)
                return false;
        }
        errno = EEXIST;
        return false;
    }

    void OpenInPlace() {
        const int fd = ::openat(dir.Get(), place.baseName.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            Fail(errno);
        file.Reset(fd);
        inPlace = true;
    }

    void CommitInPlace() {
        const int fd = file.Get();
        const auto size = static_cast<off_t>(pending.size());
        struct stat info {};
        if (::fstat(fd, &info) != 0)
            Fail(errno);
        // Reserving the room first turns a full disk into a refusal before any old byte is overwritten.
        if (size > info.st_size && ::fallocate(fd, 0, 0, size) != 0 && errno != EOPNOTSUPP && errno != ENOSYS)
            Fail(errno);
        std::size_t done = 0;
        while (done < pending.size()) {
            const ssize_t put =
                ::pwrite(fd, pending.data() + done, pending.size() - done, static_cast<off_t>(done));
            if (put < 0) {
                if (errno == EINTR)
                    continue;
                Fail(errno);
            }
            done += static_cast<std::size_t>(put);
        }
        if (::ftruncate(fd, size) != 0 || ::fsync(fd) != 0 || !file.Close())
            Fail(errno);
        pending.clear();
        pending.shrink_to_fit();
    }

    void CommitReplace() {
        const int fd = file.Get();
        struct stat existing {};
        if (::fstatat(dir.Get(), place.baseName.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0) {
            if (::fchmod(fd, existing.st_mode & 07777) != 0)
                Fail(errno);
            // Keep a foreign owner where we may (only a privileged writer can); failing that is no refusal.
            if (existing.st_uid != ::geteuid() || existing.st_gid != ::getegid())
                (void)::fchown(fd, existing.st_uid, existing.st_gid);
        }
        if (::fsync(fd) != 0 || !file.Close())
            Fail(errno);
        if (::renameat(dir.Get(), tempName.c_str(), dir.Get(), place.baseName.c_str()) != 0)
            Fail(errno);
        tempName.clear();
        // Make the rename itself durable; the new file is already in place, so a failure changes nothing.
        ::fsync(dir.Get());
    }
};

TFileWriter::TFileWriter(std::string path) : state_(std::make_unique<State>()) {
    State& s = *state_;
    s.path = std::move(path);
    s.place = PlaceOf(s.path);
    s.dir.Reset(::open(s.place.dirName.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!s.dir.Valid())
        s.Fail(errno); // a missing directory is not created

    struct stat existing {};
    bool exists = false;
    if (::fstatat(s.dir.Get(), s.place.baseName.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISDIR(existing.st_mode))
            s.Fail(EISDIR);
        if (!S_ISREG(existing.st_mode))
            s.Fail("not a regular file");
        // Replacing by rename needs only the directory's permission; a file the user made read-only stays
        // as it is, as an in-place write would.
        if (::faccessat(s.dir.Get(), s.place.baseName.c_str(), W_OK, AT_EACCESS) != 0)
            s.Fail(errno);
        exists = true;
    } else if (errno != ENOENT) {
        s.Fail(errno);
    }

    RemoveStale(s.dir.Get(), s.place.baseName);

    if (exists && existing.st_nlink > 1) {
        s.OpenInPlace(); // a rename would cut the other links
        return;
    }
    if (!s.CreateTemp()) {
        const int error = errno;
        if (exists && (error == EACCES || error == EPERM)) {
            s.OpenInPlace(); // the directory takes no new file, but the file itself may be written
            return;
        }
        s.Fail(error);
    }
}

TFileWriter::TFileWriter(TFileWriter&&) noexcept = default;
TFileWriter& TFileWriter::operator=(TFileWriter&& other) noexcept {
    if (this != &other) {
        Discard();
        state_ = std::move(other.state_);
    }
    return *this;
}

TFileWriter::~TFileWriter() {
    Discard();
}

void TFileWriter::Write(std::string_view bytes) {
    State& s = *state_;
    if (s.failed || s.done)
        throw EFileWriteError(s.path, s.done ? "the write is finished" : "an earlier write failed");
    if (s.inPlace) {
        if (bytes.size() > kMaxInPlaceSize - s.pending.size())
            s.Fail(EFBIG);
        s.pending.append(bytes);
        return;
    }
    int error = 0;
    if (!WriteAll(s.file.Get(), bytes.data(), bytes.size(), error))
        s.Fail(error);
}

void TFileWriter::Write(std::span<const std::uint8_t> bytes) {
    Write(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void TFileWriter::Commit() {
    State& s = *state_;
    if (s.failed || s.done)
        throw EFileWriteError(s.path, s.done ? "the write is finished" : "an earlier write failed");
    if (s.inPlace)
        s.CommitInPlace();
    else
        s.CommitReplace();
    s.done = true;
}

void TFileWriter::Discard() noexcept {
    if (state_) {
        state_->RemoveTemp();
        state_->pending.clear();
        state_->done = true;
    }
}

const std::string& TFileWriter::Path() const noexcept {
    return state_->path;
}

const std::string& TFileWriter::Target() const noexcept {
    return state_->place.target;
}

bool TFileWriter::InPlace() const noexcept {
    return state_->inPlace;
}

void WriteFileWhole(const std::string& path, std::string_view content) {
    TFileWriter writer(path);
    writer.Write(content);
    writer.Commit();
}

} // namespace tk
