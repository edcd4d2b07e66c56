#pragma once

#include "tk/Color.h"
#include "tk/Geometry.h"

#include <cassert>
#include <cstdint>
#include <span>
#include <vector>

namespace tk {

class TBitmap;

// Draws into the bitmap it belongs to. Every primitive normalises and clips its area once and then runs plain
// row loops. Right and bottom edges are exclusive; a polyline leaves out its very last point.
class TCanvas {
public:
    explicit TCanvas(TBitmap& bitmap) : bitmap_(&bitmap) {}

    struct TPen {
        TColor Color = clBlack;
    };
    struct TBrush {
        TColor Color = clWhite;
    };
    TPen Pen;
    TBrush Brush;

    // x1..x2-1 by y1..y2-1 in the brush colour; an empty or inverted rectangle draws nothing.
    void FillRect(const TRect& r);
    // Every segment in the pen colour, each without its end point except that the next segment starts there.
    void Polyline(std::span<const TPoint> points);
    // A filled box (outline in the pen colour, inside in the brush colour), inside x1..x2-1 by y1..y2-1.
    void Rectangle(int x1, int y1, int x2, int y2);
    // The filled ellipse inscribed in the same box: the pixels whose centres lie inside it (2x2 is full, 3x3
    // a plus), the outline in the pen colour, the inside in the brush colour. Symmetric, never outside the
    // box.
    void Ellipse(int x1, int y1, int x2, int y2);
    // One pixel; outside the bitmap nothing happens.
    void SetPixel(int x, int y, TColor color);
    TColor GetPixel(int x, int y) const; // plain RGB; -1 outside
    // Source copy of `src` (its rectangle `from`) to (x, y), clipped to both bitmaps. A copy within one
    // bitmap may overlap itself.
    void CopyRect(int x, int y, const TBitmap& src, const TRect& from);
    void Draw(int x, int y, const TBitmap& src);

private:
    void HLine(int x1, int x2, int y, Pixel p); // x1..x2 inclusive, clipped
    TBitmap* bitmap_;
};

// A 32-bit pixel buffer that knows its size. Direct pixel access asserts its bounds.
class TBitmap {
public:
    TBitmap() : canvas_(*this) {}
    TBitmap(int width, int height) : canvas_(*this) { SetSize(width, height); }
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    // The largest picture a bitmap holds (256 MiB of pixels); a larger size fails as the platform does when
    // it runs out of bitmap memory.
    static constexpr std::uint64_t kMaxPixels = std::uint64_t{1} << 26;

    // Keeps the pixels that stay inside; new pixels are white, as a fresh bitmap's are. A size beyond
    // kMaxPixels throws EOutOfResources ("Out of system resources") and changes nothing.
    void SetSize(int width, int height);
    void SetWidth(int width) { SetSize(width, height_); }
    void SetHeight(int height) { SetSize(width_, height); }

    TCanvas& Canvas() { return canvas_; }

    Pixel* Row(int y) {
        assert(y >= 0 && y < height_);
        return pixels_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
    }
    const Pixel* Row(int y) const {
        assert(y >= 0 && y < height_);
        return pixels_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
    }
    Pixel At(int x, int y) const {
        assert(x >= 0 && x < width_);
        return Row(y)[x];
    }
    const std::vector<Pixel>& Pixels() const { return pixels_; }
    std::vector<Pixel>& Pixels() { return pixels_; }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Pixel> pixels_;
    TCanvas canvas_;
};

} // namespace tk
