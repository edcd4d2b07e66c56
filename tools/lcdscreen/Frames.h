// SPDX-License-Identifier: MIT
#pragma once

#include "tk/Color.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace lcdscreen {

class Picture;

// Writes numbered PNG frames into a directory, each encoded once and written whole, on a few threads of its
// own so that encoding overlaps with the run that makes the pictures. The first failure is thrown from the
// next Add or from Finish; no frame is started after it.
class FrameWriter {
public:
    explicit FrameWriter(std::string dir);
    FrameWriter(const FrameWriter&) = delete;
    FrameWriter& operator=(const FrameWriter&) = delete;
    ~FrameWriter();

    // Copies the picture and writes it as frame `index` (frame-NNNN.png).
    void Add(std::uint64_t index, const Picture& picture);
    // Waits until every frame is written.
    void Finish();

    static std::string FramePath(const std::string& dir, std::uint64_t index);

private:
    struct Job {
        std::uint64_t Index = 0;
        int Width = 0, Height = 0;
        tk::Pixel Background = 0;
        std::vector<tk::Pixel> Pixels;
    };
    void Work();
    void Rethrow();

    std::string dir_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Job> jobs_;
    std::size_t queuedPixels_ = 0;
    std::size_t busy_ = 0;
    bool stopping_ = false;
    std::exception_ptr error_;
    std::vector<std::thread> threads_;
};

} // namespace lcdscreen
