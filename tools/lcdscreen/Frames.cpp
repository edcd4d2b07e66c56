// SPDX-License-Identifier: MIT
#include "Frames.h"

#include "Picture.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace lcdscreen {

namespace {

// Pictures waiting for a thread hold at most this many pixels (one picture may always wait), so a large
// face cannot pile up copies.
constexpr std::size_t kMaxQueuedPixels = std::size_t{16} << 20;

std::size_t ThreadCount() {
    const unsigned cores = std::thread::hardware_concurrency();
    return std::clamp<std::size_t>(cores > 1 ? cores - 1 : 1, 1, 8);
}

} // namespace

std::string FrameWriter::FramePath(const std::string& dir, std::uint64_t index) {
    char name[32];
    std::snprintf(name, sizeof name, "frame-%04llu.png", static_cast<unsigned long long>(index));
    return (std::filesystem::path(dir) / name).string();
}

FrameWriter::FrameWriter(std::string dir) : dir_(std::move(dir)) {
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
            WritePicture(FramePath(dir_, job.Index), PictureFormat::Png,
                         Picture(job.Width, job.Height, job.Pixels.data(), job.Background));
        } catch (...) {
            failure = std::current_exception();
        }
        lock.lock();
        --busy_;
        if (failure && !error_)
            error_ = failure;
        changed_.notify_all();
    }
}

} // namespace lcdscreen
