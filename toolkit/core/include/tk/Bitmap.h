// SPDX-License-Identifier: MIT
#pragma once

#include "tk/Color.h"
#include "tk/Export.h"
#include "tk/Geometry.h"

#include <cstdint>
#include <span>
#include <vector>

namespace tk {

class TBitmap;

/// Stops the program with a message when a pixel index lies outside its bitmap: a programming error, never
/// odd geometry from callers (the canvas clips that). On in every build, NDEBUG or not: it costs one compare
/// per row in the drawing loops.
[[noreturn]] KELVOR_LCD_EXPORT void BitmapIndexOutOfRange(int index, int size, const char* what);

/// Draws into the bitmap it belongs to. Every primitive normalises and clips its area once and then runs
/// plain row loops. Right and bottom edges are exclusive; a polyline leaves out its very last point. Nothing
/// is shown anywhere until the bitmap is copied to a surface.
class KELVOR_LCD_EXPORT TCanvas {
public:
    /// A canvas on `bitmap`, with a black pen and a white brush.
    explicit TCanvas(TBitmap& bitmap) : bitmap_(&bitmap) {}

    /// Outline colour of the primitives.
    struct TPen {
        TColor Color = clBlack;
    };
    /// Fill colour of the primitives.
    struct TBrush {
        TColor Color = clWhite;
    };
    TPen Pen;
    TBrush Brush;

    /// x1..x2-1 by y1..y2-1 in the brush colour; an empty or inverted rectangle draws nothing.
    void FillRect(const TRect& r);
    /// Every segment in the pen colour, each without its end point except that the next segment starts there.
    void Polyline(std::span<const TPoint> points);
    /// A filled box (outline in the pen colour, inside in the brush colour), inside x1..x2-1 by y1..y2-1.
    void Rectangle(int x1, int y1, int x2, int y2);
    /// The filled ellipse inscribed in the same box: the pixels whose centres lie inside the ellipse drawn a
    /// quarter pixel in from the box (2x2 is full, 3x3 a plus), the outline in the pen colour, the inside in
    /// the brush colour. Symmetric, never outside the box.
    void Ellipse(int x1, int y1, int x2, int y2);
    /// One pixel; outside the bitmap nothing happens.
    void SetPixel(int x, int y, TColor color);
    /// The pixel as plain RGB; -1 outside the bitmap.
    TColor GetPixel(int x, int y) const;
    /// Source copy of `src` (its rectangle `from`) to (x, y), clipped to both bitmaps. A copy within one
    /// bitmap may overlap itself.
    void CopyRect(int x, int y, const TBitmap& src, const TRect& from);
    /// The whole of `src` to (x, y), as CopyRect.
    void Draw(int x, int y, const TBitmap& src);

private:
    void HLine(int x1, int x2, int y, Pixel p); // x1..x2 inclusive, clipped
    TBitmap* bitmap_;
};

/// A 32-bit pixel buffer that knows its size. Direct pixel access checks its bounds in every build.
class KELVOR_LCD_EXPORT TBitmap {
public:
    /// An empty bitmap, 0 by 0.
    TBitmap() : canvas_(*this) {}
    /// A white bitmap of the given size (negative sides count as 0); see SetSize for the limit.
    TBitmap(int width, int height) : canvas_(*this) { SetSize(width, height); }
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    int Width() const { return width_; }   ///< Pixels across.
    int Height() const { return height_; } ///< Pixels down.
    /// The largest picture a bitmap holds (256 MiB of pixels); a larger size fails as the platform does when
    /// it runs out of bitmap memory.
    static constexpr std::uint64_t kMaxPixels = std::uint64_t{1} << 26;

    /// Keeps the pixels that stay inside; new pixels are white, as a fresh bitmap's are. A size beyond
    /// kMaxPixels throws EOutOfResources ("Out of system resources") and changes nothing. Resize both sides
    /// at once: one side at a time may pass through a size beyond the limit.
    void SetSize(int width, int height);
    void SetWidth(int width) { SetSize(width, height_); }   ///< SetSize with the height kept.
    void SetHeight(int height) { SetSize(width_, height); } ///< SetSize with the width kept.

    /// The canvas that draws into this bitmap.
    TCanvas& Canvas() { return canvas_; }

    /// The pixels of row y, left to right; y must lie inside the bitmap.
    Pixel* Row(int y) {
        CheckIndex(y, height_, "row");
        return pixels_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
    }
    const Pixel* Row(int y) const {
        CheckIndex(y, height_, "row");
        return pixels_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
    }
    /// The pixel at (x, y), which must lie inside the bitmap.
    Pixel At(int x, int y) const {
        CheckIndex(x, width_, "column");
        return Row(y)[x];
    }
    /// All pixels, rows top-down, Width() pixels a row.
    const std::vector<Pixel>& Pixels() const { return pixels_; }
    std::vector<Pixel>& Pixels() { return pixels_; }

private:
    static void CheckIndex(int index, int size, const char* what) {
        if (index < 0 || index >= size) [[unlikely]]
            BitmapIndexOutOfRange(index, size, what);
    }

    int width_ = 0;
    int height_ = 0;
    std::vector<Pixel> pixels_;
    TCanvas canvas_;
};

} // namespace tk
