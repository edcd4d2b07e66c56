// SPDX-License-Identifier: MIT
#pragma once

#include "tk/Bitmap.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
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
    // The largest face that has a second one kept beside it, so that a very large display does not keep
    // two copies of its face (4 MiB each at this size).
    static constexpr std::uint64_t kSpareFacePixels = std::uint64_t{1} << 20;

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
    // Forgets every entry, owned or not, and with them the kept faces, whose records name them.
    void Clear() {
        pictures_.fill(nullptr);
        for (auto& glyph : glyphs_)
            glyph.reset();
        owned_ = 0;
        ForgetFace();
    }
    // Pixels of the pictures it owns.
    std::size_t Pixels() const { return owned_; }

    // A cell of the face as the paint under way wants it: where it goes, what it shows, and the picture it
    // is copied from (null when it is drawn dot by dot, which it then is on every paint).
    struct TCell {
        int X = 0;
        int Y = 0;
        std::uint8_t Code = 0;
        bool Inverse = false;
        const tk::TBitmap* Picture = nullptr;
    };
    // The cells of the paint under way, line by line; kept so that a paint allocates nothing.
    std::vector<TCell>& Cells() { return cells_; }

    // Two faces are kept, each with a record of the picture each of its cells shows (null where a cell was
    // drawn dot by dot), valid for one layout: the face the last paint finished, and the one before it that
    // differed. A display that goes back and forth between two pictures (a blink, a line cleared and written
    // again) then copies only the cells that differ from the picture it returns to. The records name
    // pictures of this cache, so they go with them.
    //
    // Begins a paint of `face` in `layout` with the cells of Cells(): the kept face that differs from them
    // in fewer cells becomes `face`, the two trading pixels. Returns true when `face` must be drawn whole,
    // since neither face was finished in this layout; then every cell counts as unknown.
    bool BeginFace(const TFaceLayout& layout, tk::TBitmap& face) {
        const bool current = faceLayout_ && *faceLayout_ == layout;
        const bool spare = spareLayout_ && *spareLayout_ == layout;
        // Only bitmaps of one size may trade pixels; a face finished in the layout has its size.
        const bool sameSize = face.Width() == spareFace_.Width() && face.Height() == spareFace_.Height();
        const std::size_t faceDifferences = current ? Differences(faceCells_) : 0;
        const bool toSpare = spare && sameSize && (!current || Differences(spareCells_) < faceDifferences);
        if (toSpare) {
            std::swap(face.Pixels(), spareFace_.Pixels());
            std::swap(faceCells_, spareCells_);
            std::swap(faceLayout_, spareLayout_);
        } else if (current && !spare && faceDifferences > 0 &&
                   static_cast<std::uint64_t>(face.Width()) * static_cast<std::uint64_t>(face.Height()) <=
                       kSpareFacePixels) {
            // The picture about to change is kept for a later return to it.
            spareFace_.SetSize(face.Width(), face.Height());
            spareFace_.Canvas().CopyRect(0, 0, face, {0, 0, face.Width(), face.Height()});
            spareCells_ = faceCells_;
            spareLayout_ = faceLayout_;
        }
        const bool whole = !current && !toSpare;
        if (whole)
            faceCells_.assign(static_cast<std::size_t>(layout.Lines) * static_cast<std::size_t>(layout.Chars),
                              nullptr);
        faceLayout_.reset(); // until the face is finished
        return whole;
    }
    // The face now stands finished in `layout`.
    void FinishFace(const TFaceLayout& layout) { faceLayout_ = layout; }
    // Neither kept face's record holds any more: the next paint draws the face whole.
    void ForgetFace() {
        faceLayout_.reset();
        spareLayout_.reset();
    }
    // The picture each cell of the face shows, for the paint under way to compare and update.
    std::vector<const tk::TBitmap*>& FaceCells() { return faceCells_; }

private:
    static std::size_t Slot(std::uint8_t code, bool inverse) {
        return std::size_t{code} * 2 + (inverse ? 1 : 0);
    }
    // How many cells of the paint under way a face with this record would have to draw.
    std::size_t Differences(const std::vector<const tk::TBitmap*>& record) const {
        std::size_t count = 0;
        for (std::size_t i = 0; i < cells_.size(); ++i)
            if (cells_[i].Picture == nullptr || i >= record.size() || record[i] != cells_[i].Picture)
                ++count;
        return count;
    }

    std::size_t budget_;
    std::size_t owned_ = 0;
    std::array<std::unique_ptr<tk::TBitmap>, 2 * 256> glyphs_;
    std::array<const tk::TBitmap*, 2 * 256> pictures_{};
    std::optional<TFaceLayout> faceLayout_;
    std::vector<const tk::TBitmap*> faceCells_;
    tk::TBitmap spareFace_;
    std::optional<TFaceLayout> spareLayout_;
    std::vector<const tk::TBitmap*> spareCells_;
    std::vector<TCell> cells_;
};

} // namespace lcd
