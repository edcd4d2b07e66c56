// SPDX-License-Identifier: MIT
#pragma once

#include "tk/Bitmap.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace lcd {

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
    // Forgets every entry, owned or not.
    void Clear() {
        pictures_.fill(nullptr);
        for (auto& glyph : glyphs_)
            glyph.reset();
        owned_ = 0;
    }
    // Pixels of the pictures it owns.
    std::size_t Pixels() const { return owned_; }

private:
    static std::size_t Slot(std::uint8_t code, bool inverse) {
        return std::size_t{code} * 2 + (inverse ? 1 : 0);
    }

    std::size_t budget_;
    std::size_t owned_ = 0;
    std::array<std::unique_ptr<tk::TBitmap>, 2 * 256> glyphs_;
    std::array<const tk::TBitmap*, 2 * 256> pictures_{};
};

} // namespace lcd
