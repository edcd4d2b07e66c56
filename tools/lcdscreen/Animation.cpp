// SPDX-License-Identifier: MIT
#include "Animation.h"

#include "Errors.h"
#include "Text.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <gif_lib.h>
#include <optional>

namespace lcdscreen {

namespace {

// Colour to table index, by open addressing; pixels always carry 0xFF in their top byte, so 0 marks a free
// slot.
class ColourIndex {
public:
    // Probing begins at the hashed slot and steps forward one at a time, wrapping at the end. It
    // stops at the colour or at the first free slot. Add stores at most 256 colours in 1024 slots,
    // so a free slot is there to end the loop.
    std::optional<std::uint8_t> Find(tk::Pixel p) const {
        for (std::size_t slot = Hash(p);; slot = (slot + 1) & (kSlots - 1)) {
            if (keys_[slot] == p)
                return values_[slot];
            if (keys_[slot] == 0)
                return std::nullopt;
        }
    }
    // False when the table already holds 256 colours.
    bool Add(tk::Pixel p, std::vector<tk::Pixel>& colours) {
        std::size_t slot = Hash(p);
        while (keys_[slot] != 0) {
            // A known colour is recognised before the size is checked, so a full table still
            // accepts the colours it holds.
            if (keys_[slot] == p)
                return true;
            slot = (slot + 1) & (kSlots - 1);
        }
        if (colours.size() == 256)
            return false;
        keys_[slot] = p;
        // The value is the place the colour is about to take in `colours`, 0 to 255, so it fits a
        // byte. The index and the vector have to start empty together and grow only through here,
        // or the stored values would point at the wrong entries.
        values_[slot] = static_cast<std::uint8_t>(colours.size());
        colours.push_back(p);
        return true;
    }

private:
    static constexpr std::size_t kSlots = 1024;
    // Keeps the top 10 bits of the 32-bit product, which gives 0 to 1023. The shift therefore
    // belongs to kSlots, and changing one means changing the other.
    static std::size_t Hash(tk::Pixel p) { return (p * 2654435761u) >> 22; }
    std::array<tk::Pixel, kSlots> keys_{};
    std::array<std::uint8_t, kSlots> values_{};
};

struct Rect {
    int Left = 0, Top = 0, Width = 0, Height = 0;
};

// The smallest rectangle holding every pixel where `a` and `b` differ; empty when they are equal.
Rect Difference(const std::vector<tk::Pixel>& a, const std::vector<tk::Pixel>& b, int width, int height) {
    const auto row = [&](const std::vector<tk::Pixel>& v, int y) {
        return v.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    };
    // Whole rows are compared as bytes first, from the top and then from the bottom, so the pixel
    // scan below runs only between the first and last rows that differ. Both vectors must hold
    // width times height pixels.
    const auto rowBytes = static_cast<std::size_t>(width) * sizeof(tk::Pixel);
    int top = 0;
    while (top < height && std::memcmp(row(a, top), row(b, top), rowBytes) == 0)
        ++top;
    if (top == height)
        return {};
    int bottom = height - 1;
    // Row `top` is known to differ, so stopping there is enough.
    while (bottom > top && std::memcmp(row(a, bottom), row(b, bottom), rowBytes) == 0)
        --bottom;
    // Starts as an inverted span that the first differing row replaces. Each row is scanned only
    // outside the span found so far: differences at columns 3 and 7 give left 3 and right 7, a
    // width of 5, and a later row then looks only at columns 0 to 2 and 8 onwards.
    int left = width, right = -1;
    for (int y = top; y <= bottom; ++y) {
        const tk::Pixel* pa = row(a, y);
        const tk::Pixel* pb = row(b, y);
        int x = 0;
        while (x < left && pa[x] == pb[x])
            ++x;
        left = std::min(left, x);
        x = width - 1;
        while (x > right && pa[x] == pb[x])
            --x;
        right = std::max(right, x);
    }
    return {left, top, right - left + 1, bottom - top + 1};
}

// A giflib colour map of the colours, padded to a power of two of at least 2 entries.
ColorMapObject* MakeMap(const std::vector<tk::Pixel>& colours) {
    // Five colours give a table of 8. The spare entries are black, and no pixel index refers to
    // them.
    int size = 2;
    while (size < static_cast<int>(colours.size()))
        size *= 2;
    std::vector<GifColorType> entries(static_cast<std::size_t>(size), GifColorType{0, 0, 0});
    for (std::size_t i = 0; i < colours.size(); ++i)
        entries[i] = {static_cast<GifByteType>(colours[i] >> 16), static_cast<GifByteType>(colours[i] >> 8),
                      static_cast<GifByteType>(colours[i])};
    return GifMakeMapObject(size, entries.data());
}

struct MapDeleter {
    void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};
using MapPtr = std::unique_ptr<ColorMapObject, MapDeleter>;

} // namespace

GifAnimation::GifAnimation(std::string path) : out_(std::move(path)) {}

GifAnimation::~GifAnimation() {
    // Still set when Add opened the stream and Finish did not get as far as closing it. Finish
    // clears gif_ first, so a finished animation is not closed twice.
    if (gif_ != nullptr) {
        // Abandoned: giflib still writes its trailer on close, into an output that takes nothing more.
        outputError_ = std::make_exception_ptr(OutputError("abandoned"));
        int error = 0;
        EGifCloseFile(gif_, &error);
    }
}

std::uint16_t GifAnimation::Delay(std::uint64_t milliseconds) {
    // Adding 5 before dividing rounds to the nearest hundredth: 33 ms gives 3, 35 ms gives 4, and
    // 10 ms gives 1, which the clamp raises to 2.
    const std::uint64_t hundredths = (milliseconds + 5) / 10;
    return static_cast<std::uint16_t>(std::clamp<std::uint64_t>(hundredths, 2, 65535));
}

int GifAnimation::Output(GifFileType* gif, const unsigned char* bytes, int size) {
    // UserData is the `this` that Open handed to EGifOpen. No exception may pass through giflib's
    // C code, so a failure is kept in outputError_ and reported as 0 bytes written; Check or
    // Finish throws it later. Once one is kept, nothing more is written and the first cause stays.
    auto* self = static_cast<GifAnimation*>(gif->UserData);
    if (self->outputError_)
        return 0;
    try {
        self->out_.Write(std::span(bytes, static_cast<std::size_t>(size)));
    } catch (...) {
        self->outputError_ = std::current_exception();
        return 0;
    }
    return size;
}

void GifAnimation::Check(int result) {
    if (result == GIF_OK)
        return;
    // The kept exception says why the output failed, whereas giflib knows only that a write fell
    // short, so it goes first.
    if (outputError_)
        std::rethrow_exception(outputError_);
    const char* why = GifErrorString(gif_ != nullptr ? gif_->Error : 0);
    throw OutputError("cannot write " + Shown(out_.Path()) + ": " + (why != nullptr ? why : "GIF error"));
}

void GifAnimation::Open(int width, int height) {
    int error = 0;
    gif_ = EGifOpen(this, &GifAnimation::Output, &error);
    if (gif_ == nullptr)
        throw OutputError("cannot write " + Shown(out_.Path()) + ": " + GifErrorString(error));
    // The version has to be chosen before WriteFrame puts out the screen descriptor, because the
    // file's header goes out with it.
    EGifSetGifVersion(gif_, true);
    width_ = width;
    height_ = height;
}

void GifAnimation::WriteFrame(bool first) {
    Rect rect{0, 0, width_, height_};
    if (!first) {
        // shown_ is what the viewer has on the canvas at this point, so only pixels that differ
        // from it need drawing.
        rect = Difference(shown_, pending_, width_, height_);
        if (rect.Width == 0)
            rect = {0, 0, 1, 1};
    }
    const auto pixel = [&](int x, int y) {
        return pending_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                        static_cast<std::size_t>(x)];
    };
    const auto tooMany = [&] {
        throw OutputError("cannot write " + Shown(out_.Path()) +
                          ": a picture has more than 256 colours, more than a GIF frame holds");
    };

    // The global table where it holds every colour of the frame, else a table of the frame's own.
    ColourIndex index;
    std::vector<tk::Pixel> colours;
    // The first frame covers the whole canvas, and its colours become the global table in the
    // order they are met. Later frames add the global colours in that same order, so an index
    // found here is also the position in the table already written to the file.
    if (first) {
        for (int y = 0; y < rect.Height; ++y)
            for (int x = 0; x < rect.Width; ++x)
                if (!index.Add(pixel(x, y), colours))
                    tooMany();
        global_ = colours;
    } else {
        for (const tk::Pixel p : global_)
            index.Add(p, colours);
    }
    indexes_.resize(static_cast<std::size_t>(rect.Width) * static_cast<std::size_t>(rect.Height));
    bool local = false;
    std::size_t i = 0;
    // Neighbouring pixels mostly share their colour: look a colour up only when it changes.
    tk::Pixel last = 0;
    // `last` starts at 0, which no pixel equals, so the first pixel is looked up and this start
    // value is not used for it.
    std::uint8_t lastIndex = 0;
    for (int y = rect.Top; y < rect.Top + rect.Height && !local; ++y) {
        const tk::Pixel* row =
            pending_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
        for (int x = rect.Left; x < rect.Left + rect.Width; ++x) {
            if (row[x] != last) {
                const auto found = index.Find(row[x]);
                if (!found) {
                    // One colour missing from the global table is enough to give up on it, since a
                    // frame uses a single table.
                    local = true;
                    break;
                }
                last = row[x];
                lastIndex = *found;
            }
            indexes_[i++] = lastIndex;
        }
    }
    if (local) {
        // Begins again with an empty table, because the indexes written so far refer to the global
        // one. The new table holds just the colours inside the rectangle, so the limit of 256
        // applies to the changed area and not to the whole picture.
        index = ColourIndex();
        colours.clear();
        i = 0;
        for (int y = rect.Top; y < rect.Top + rect.Height; ++y)
            for (int x = rect.Left; x < rect.Left + rect.Width; ++x) {
                const tk::Pixel p = pixel(x, y);
                if (!index.Add(p, colours))
                    tooMany();
                indexes_[i++] = *index.Find(p);
            }
    }

    if (first) {
        // The screen descriptor carries the canvas size and the global table, so it precedes
        // everything else and is written once. The loop extension must follow it and come before
        // the first image.
        const MapPtr map(MakeMap(global_));
        Check(EGifPutScreenDesc(gif_, width_, height_, 8, 0, map.get()));
        // Loop for ever.
        Check(EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE));
        Check(EGifPutExtensionBlock(gif_, 11, "NETSCAPE2.0"));
        const unsigned char loop[3] = {1, 0, 0};
        Check(EGifPutExtensionBlock(gif_, 3, loop));
        Check(EGifPutExtensionTrailer(gif_));
    }
    GraphicsControlBlock control{};
    // The frame stays on the canvas when its time is over. Difference relies on this: with another
    // disposal, the area outside the next rectangle would no longer match shown_.
    control.DisposalMode = DISPOSE_DO_NOT;
    control.UserInputFlag = false;
    control.DelayTime = Delay(pendingMs_);
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType extension[4];
    EGifGCBToExtension(&control, extension);
    // The control block applies to the image that follows it, so it goes out before the image
    // descriptor.
    Check(EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, 4, extension));
    const MapPtr localMap(local ? MakeMap(colours) : nullptr);
    // giflib keeps a copy of a frame's own colour table until the next frame, and drops it without freeing
    // when that frame has none; free it here so that it is not lost.
    if (gif_->Image.ColorMap != nullptr) {
        GifFreeMapObject(gif_->Image.ColorMap);
        gif_->Image.ColorMap = nullptr;
    }
    Check(EGifPutImageDesc(gif_, rect.Left, rect.Top, rect.Width, rect.Height, false, localMap.get()));
    // Sends all rows of the rectangle in one call; indexes_ holds exactly Width times Height
    // entries, row by row.
    Check(EGifPutLine(gif_, indexes_.data(), static_cast<int>(indexes_.size())));
}

void GifAnimation::Add(const Picture& picture, std::uint64_t milliseconds) {
    const std::size_t count =
        static_cast<std::size_t>(picture.Width()) * static_cast<std::size_t>(picture.Height());
    if (count == 0)
        throw OutputError("cannot write " + Shown(out_.Path()) + ": the picture has no pixels (" +
                          std::to_string(picture.Width()) + " by " + std::to_string(picture.Height()) + ")");
    // The first picture fixes the canvas size, and every later one must match it.
    if (gif_ == nullptr)
        Open(picture.Width(), picture.Height());
    else if (picture.Width() != width_ || picture.Height() != height_)
        throw OutputError("cannot write " + Shown(out_.Path()) + ": the picture changed its size from " +
                          std::to_string(width_) + " by " + std::to_string(height_) + " to " +
                          std::to_string(picture.Width()) + " by " + std::to_string(picture.Height()));
    const auto equalsPending = [&] {
        for (int y = 0; y < height_; ++y)
            if (std::memcmp(picture.Row(y), pending_.data() + static_cast<std::size_t>(y) * width_,
                            static_cast<std::size_t>(width_) * sizeof(tk::Pixel)) != 0)
                return false;
        return true;
    };
    if (havePending_ && equalsPending()) {
        // Times are summed in milliseconds and rounded once, when the frame is written. Three
        // equal pictures of 33 ms make 99 ms and a delay of 10, where rounding each would give 9.
        pendingMs_ += milliseconds;
        return;
    }
    // A frame's delay comes before its pixels in the file and is known only when a different
    // picture arrives, so writing runs one picture behind. frames_ already counts the pending
    // picture, so 1 means that it is the first frame.
    if (havePending_) {
        WriteFrame(frames_ == 1);
        // What was pending is now on the canvas; its buffer takes the new picture.
        std::swap(shown_, pending_);
    }
    // After the swap this is the older canvas buffer, still empty the first time, so it is sized
    // before the rows are copied.
    pending_.resize(count);
    for (int y = 0; y < height_; ++y)
        std::memcpy(pending_.data() + static_cast<std::size_t>(y) * width_, picture.Row(y),
                    static_cast<std::size_t>(width_) * sizeof(tk::Pixel));
    pendingMs_ = milliseconds;
    havePending_ = true;
    ++frames_;
}

void GifAnimation::Finish() {
    if (!havePending_)
        throw OutputError("cannot write " + Shown(out_.Path()) + ": there is no picture");
    // The last picture has no successor to push it out, so it is written here.
    WriteFrame(frames_ == 1);
    GifFileType* gif = gif_;
    gif_ = nullptr;
    int error = 0;
    if (EGifCloseFile(gif, &error) != GIF_OK) {
        if (outputError_)
            std::rethrow_exception(outputError_);
        throw OutputError("cannot write " + Shown(out_.Path()) + ": " + GifErrorString(error));
    }
    // Looks again even though closing reported success, so that a kept write error cannot reach
    // Commit. Commit comes last, after the trailer has gone out.
    if (outputError_)
        std::rethrow_exception(outputError_);
    out_.Commit();
}

} // namespace lcdscreen
