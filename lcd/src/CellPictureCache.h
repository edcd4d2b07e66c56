// SPDX-License-Identifier: MIT
#pragma once

#include "tk/Bitmap.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace lcd {

// The layout and colours of a face, everything but the pictures of its cells: while they stay the same, a
// repaint need only copy the cells whose picture changed.
struct TFaceLayout {
    int Width = 0;
    int Height = 0;
    tk::Pixel Background = 0;
    bool Framed = false;
    tk::Pixel BottomRight = 0;
    tk::Pixel TopLeft = 0;
    bool Enabled = false;
    int Origin = 0;
    int CellWidth = 0;
    int CellHeight = 0;
    int StepX = 0;
    int StepY = 0;
    int Lines = 0;
    int Chars = 0;
    bool operator==(const TFaceLayout&) const = default;
};

// What a character cell is copied from, by code, normal and inverse: a finished glyph picture that the cache
// owns, or a base cell that it only refers to. The owned pictures are bounded in total pixels, so that large
// cells cannot make the cache grow without end; a glyph past the budget is drawn dot by dot instead.
class TCellPictureCache {
public:
    static constexpr std::size_t kDefaultBudget = std::size_t{1} << 22;

    explicit TCellPictureCache(std::size_t budget = kDefaultBudget) : budget_(budget) {}

    // What was stored for the code; null when nothing was.
    const tk::TBitmap* Find(std::uint8_t code, bool inverse) const { return pictures_[Slot(code, inverse)]; }
    // Stores a base cell for the code; the cell must outlive the entry (Clear drops it).
    const tk::TBitmap* Refer(std::uint8_t code, bool inverse, const tk::TBitmap& base) {
        return pictures_[Slot(code, inverse)] = &base;
    }
    // Whether a picture of this many pixels stays within the budget.
    bool HasRoomFor(std::size_t pixels) const { return pixels <= budget_ && owned_ <= budget_ - pixels; }
    // Takes a finished picture for the code; the caller has asked HasRoomFor.
    const tk::TBitmap* Keep(std::uint8_t code, bool inverse, std::unique_ptr<tk::TBitmap> picture) {
        const std::size_t slot = Slot(code, inverse);
        owned_ += static_cast<std::size_t>(picture->Width()) * static_cast<std::size_t>(picture->Height());
        glyphs_[slot] = std::move(picture);
        return pictures_[slot] = glyphs_[slot].get();
    }
    // Forgets every entry, owned or not, and with them what the kept face was made of.
    void Clear() {
        pictures_.fill(nullptr);
        for (auto& glyph : glyphs_)
            glyph.reset();
        owned_ = 0;
        std::fill(faceCells_.begin(), faceCells_.end(), nullptr);
    }
    // Pixels of the pictures it owns.
    std::size_t Pixels() const { return owned_; }

    // The kept face's record: the picture each cell shows, line by line (null where a cell was drawn dot by
    // dot), valid for one layout. It names pictures of this cache, so it goes with them.
    // Begins a paint of a face in `layout`: true when the face must be drawn whole, since it was drawn in
    // another layout or not finished; then every cell counts as unknown.
    bool BeginFace(const TFaceLayout& layout) {
        const bool whole = !faceLayout_ || !(*faceLayout_ == layout);
        if (whole)
            faceCells_.assign(static_cast<std::size_t>(layout.Lines) * static_cast<std::size_t>(layout.Chars),
                              nullptr);
        faceLayout_.reset(); // until the face is finished
        return whole;
    }
    // The face now stands finished in `layout`.
    void FinishFace(const TFaceLayout& layout) { faceLayout_ = layout; }
    // The face's record holds no more: the next paint draws it whole.
    void ForgetFace() { faceLayout_.reset(); }
    // The picture each cell of the face shows, for the paint under way to compare and update.
    std::vector<const tk::TBitmap*>& FaceCells() { return faceCells_; }

private:
    static std::size_t Slot(std::uint8_t code, bool inverse) {
        return std::size_t{code} * 2 + (inverse ? 1 : 0);
    }

    std::size_t budget_;
    std::size_t owned_ = 0;
    std::array<std::unique_ptr<tk::TBitmap>, 2 * 256> glyphs_;
    std::array<const tk::TBitmap*, 2 * 256> pictures_{};
    std::optional<TFaceLayout> faceLayout_;
    std::vector<const tk::TBitmap*> faceCells_;
};

} // namespace lcd
