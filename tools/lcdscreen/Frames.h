// SPDX-License-Identifier: MIT
#pragma once

#include "tk/Color.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace lcdscreen {

class Picture;

// Writes numbered PNG frames into a directory, each encoded once and written whole (under a temporary name,
// then renamed), on a few threads of its own so that encoding overlaps with the run that makes the pictures.
// Nothing is synced per frame: Finish syncs every frame and then the directory, once. The first failure is
// thrown from the next Add or from Finish; no frame is started after it.
class FrameWriter {
public:
    explicit FrameWriter(std::string dir);
    FrameWriter(const FrameWriter&) = delete;
    FrameWriter& operator=(const FrameWriter&) = delete;
    ~FrameWriter();

    // Copies the picture and writes it as frame `index` (frame-NNNN.png).
    void Add(std::uint64_t index, const Picture& picture);
    // Waits until every frame is written, then syncs them and the directory.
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
    class Folder;

    std::string dir_;
    std::unique_ptr<Folder> folder_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Job> jobs_;
    std::size_t queuedPixels_ = 0;
    std::size_t busy_ = 0;
    bool stopping_ = false;
    std::exception_ptr error_;
    std::vector<std::uint64_t> written_; // the frames in place, to be synced at the end
    std::vector<std::thread> threads_;
};

} // namespace lcdscreen
