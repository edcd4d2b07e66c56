// SPDX-License-Identifier: MIT
#include "Frames.h"

#include "Errors.h"
#include "Output.h"
#include "Picture.h"
#include "Text.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace lcdscreen {

namespace {

// Pictures waiting for a thread hold at most this many pixels (one picture may always wait), so a large
// face cannot pile up copies.
constexpr std::size_t kMaxQueuedPixels = std::size_t{16} << 20;

// Threads that sync the frames at the end: they only wait for the disk, and the file system commits the
// syncs that wait together at once.
constexpr std::size_t kSyncThreads = 16;

std::size_t ThreadCount() {
    const unsigned cores = std::thread::hardware_concurrency();
    return std::clamp<std::size_t>(cores > 1 ? cores - 1 : 1, 1, 8);
}

struct MemorySink : ByteSink {
    std::vector<std::uint8_t> Bytes;
    void Write(std::span<const std::uint8_t> bytes) override {
        Bytes.insert(Bytes.end(), bytes.begin(), bytes.end());
    }
    using ByteSink::Write;
};

std::string FrameName(std::uint64_t index) {
    char name[32];
    std::snprintf(name, sizeof name, "frame-%04llu.png", static_cast<unsigned long long>(index));
    return name;
}

} // namespace

// The frames folder, open for the whole run: each frame is made under a temporary name and renamed into
// place, so that no reader ever finds half a frame under a frame's name. No frame waits for the disk: its
// writing out is only started, and at the end every frame is synced and then the folder. (The whole-file
// writer would sync every frame and the folder and list the folder for leftovers each time, which made a long
// run quadratic and mostly waiting.)
class FrameWriter::Folder {
public:
    explicit Folder(std::string dir) : dir_(std::move(dir)) {
        fd_ = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd_ < 0)
            Fail(dir_, errno);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    ~Folder() { ::close(fd_); }

    void Write(std::uint64_t index, const std::vector<std::uint8_t>& bytes) const {
        const std::string name = FrameName(index);
        const std::string temporary = "." + name + "." + std::to_string(::getpid()) + ".tmp";
        const int fd =
            ::openat(fd_, temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0)
            Fail(name, errno);
        int error = WriteAll(fd, bytes.data(), bytes.size());
        // Start writing the bytes to disk now, without waiting, so that the sync at the end finds them there.
        if (error == 0)
            ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
        if (::close(fd) != 0 && error == 0 && errno != EINTR)
            error = errno;
        if (error == 0 && ::renameat(fd_, temporary.c_str(), fd_, name.c_str()) != 0)
            error = errno;
        if (error != 0) {
            ::unlinkat(fd_, temporary.c_str(), 0);
            Fail(name, error);
        }
    }

    // The frames' bytes and then their names onto the disk.
    void Sync(const std::vector<std::uint64_t>& frames, std::size_t threads) const {
        std::atomic<std::size_t> next{0};
        std::atomic<int> failed{0};
        std::atomic<std::uint64_t> failedFrame{0};
        const auto work = [&] {
            for (std::size_t i; (i = next++) < frames.size() && failed == 0;) {
                const int fd = ::openat(fd_, FrameName(frames[i]).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
                const int error = fd < 0 || ::fdatasync(fd) != 0 ? errno : 0;
                if (fd >= 0)
                    ::close(fd);
                int none = 0;
                if (error != 0 && failed.compare_exchange_strong(none, error))
                    failedFrame = frames[i];
            }
        };
        std::vector<std::thread> pool;
        for (std::size_t t = 1; t < threads; ++t)
            pool.emplace_back(work);
        work();
        for (auto& t : pool)
            t.join();
        if (failed != 0)
            Fail(FrameName(failedFrame), failed);
        if (::fsync(fd_) != 0)
            Fail(dir_, errno);
    }

private:
    [[noreturn]] void Fail(const std::string& name, int error) const {
        const std::string shown = name == dir_ ? dir_ : (std::filesystem::path(dir_) / name).string();
        throw OutputError("cannot write " + Shown(shown) + ": " + std::strerror(error));
    }

    std::string dir_;
    int fd_ = -1;
};

std::string FrameWriter::FramePath(const std::string& dir, std::uint64_t index) {
    return (std::filesystem::path(dir) / FrameName(index)).string();
}

FrameWriter::FrameWriter(std::string dir) : dir_(std::move(dir)), folder_(std::make_unique<Folder>(dir_)) {
    const std::size_t count = ThreadCount();
    for (std::size_t i = 0; i < count; ++i)
        threads_.emplace_back([this] { Work(); });
}

FrameWriter::~FrameWriter() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    for (auto& t : threads_)
        t.join();
}

void FrameWriter::Rethrow() {
    if (error_)
        std::rethrow_exception(error_);
}

void FrameWriter::Add(std::uint64_t index, const Picture& picture) {
    Job job;
    job.Index = index;
    job.Width = picture.Width();
    job.Height = picture.Height();
    job.Background = picture.Background();
    const auto width = static_cast<std::size_t>(std::max(job.Width, 0));
    job.Pixels.resize(width * static_cast<std::size_t>(std::max(job.Height, 0)));
    for (int y = 0; y < job.Height; ++y)
        std::memcpy(job.Pixels.data() + static_cast<std::size_t>(y) * width, picture.Row(y),
                    width * sizeof(tk::Pixel));
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] {
        return error_ || jobs_.empty() || queuedPixels_ + job.Pixels.size() <= kMaxQueuedPixels;
    });
    Rethrow();
    queuedPixels_ += job.Pixels.size();
    jobs_.push_back(std::move(job));
    lock.unlock();
    changed_.notify_all();
}

void FrameWriter::Finish() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return error_ || (jobs_.empty() && busy_ == 0); });
    Rethrow();
    folder_->Sync(written_, kSyncThreads);
}

void FrameWriter::Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] { return stopping_ || (!jobs_.empty() && !error_); });
        if (stopping_)
            return;
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        queuedPixels_ -= job.Pixels.size();
        ++busy_;
        lock.unlock();
        changed_.notify_all();
        std::exception_ptr failure;
        try {
            const Picture picture(job.Width, job.Height, job.Pixels.data(), job.Background);
            if (picture.Width() <= 0 || picture.Height() <= 0)
                throw OutputError("cannot write " + Shown(FramePath(dir_, job.Index)) +
                                  ": the picture has no pixels (" + std::to_string(picture.Width()) + " by " +
                                  std::to_string(picture.Height()) + ")");
            MemorySink png;
            Encode(picture, PictureFormat::Png, png);
            folder_->Write(job.Index, png.Bytes);
        } catch (...) {
            failure = std::current_exception();
        }
        lock.lock();
        if (!failure)
            written_.push_back(job.Index);
        --busy_;
        if (failure && !error_)
            error_ = failure;
        changed_.notify_all();
    }
}

} // namespace lcdscreen
