// SPDX-License-Identifier: MIT
#pragma once

#include "Output.h"
#include "Picture.h"

#include <cstdint>
#include <exception>
#include <string>
#include <vector>

struct GifFileType;

namespace lcdscreen {

// An animated GIF (GIF89a, looping forever) built from a run of pictures with the time each one shows. Every
// pixel keeps its exact colour: each frame takes the colours it uses into a colour table (the first frame's
// as the global one), so a picture with more than 256 colours cannot be written (OutputError). A picture
// equal to the one before it lengthens that frame; every other frame holds only the rectangle that differs
// from what the frames before it left. Delays are in hundredths of a second, at least 2.
class GifAnimation {
public:
    // Writes to `path` ("-" for standard output), whole or not at all.
    explicit GifAnimation(std::string path);
    GifAnimation(const GifAnimation&) = delete;
    GifAnimation& operator=(const GifAnimation&) = delete;
    ~GifAnimation();

    // The next picture, shown for `milliseconds`.
    void Add(const Picture& picture, std::uint64_t milliseconds);
    // Writes the last frame and the trailer and puts the file in place.
    void Finish();

    // Frames written or pending so far (merged pictures count once).
    std::size_t Frames() const { return frames_; }

    // Hundredths of a second for a frame shown `milliseconds`: rounded, at least 2, at most 65535.
    static std::uint16_t Delay(std::uint64_t milliseconds);

private:
    void Open(int width, int height);
    void WriteFrame(bool first);
    void Check(int result);
    static int Output(GifFileType* gif, const unsigned char* bytes, int size);

    OutputFile out_;
    GifFileType* gif_ = nullptr;
    std::exception_ptr outputError_;
    int width_ = 0;
    int height_ = 0;
    std::vector<tk::Pixel> shown_;   // what the frames written so far leave on the canvas
    std::vector<tk::Pixel> pending_; // the latest picture, written when a different one follows
    std::uint64_t pendingMs_ = 0;
    bool havePending_ = false;
    std::size_t frames_ = 0;
    std::vector<tk::Pixel> global_; // the global colour table
    std::vector<std::uint8_t> indexes_;
};

} // namespace lcdscreen
