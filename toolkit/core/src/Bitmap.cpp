// SPDX-License-Identifier: MIT
#include "tk/Bitmap.h"

#include "tk/Exception.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace tk {

void BitmapIndexOutOfRange(int index, int size, const char* what) {
    std::fprintf(stderr, "bitmap %s %d outside 0..%d\n", what, index, size - 1);
    std::abort();
}

void TBitmap::SetSize(int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == width_ && height == height_)
        return;
    if (static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) > kMaxPixels)
        throw EOutOfResources("Out of system resources");
    std::vector<Pixel> next(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0xFFFFFFFFu);
    const int keepW = std::min(width, width_);
    // An empty old or new row has no pixels to keep (and possibly no buffer to read from).
    const int keepH = keepW > 0 ? std::min(height, height_) : 0;
    for (int y = 0; y < keepH; ++y)
        std::memcpy(next.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width),
                    pixels_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_),
                    static_cast<std::size_t>(keepW) * sizeof(Pixel));
    pixels_ = std::move(next);
    width_ = width;
    height_ = height;
}

void TCanvas::FillRect(const TRect& r) {
    const int x1 = std::max(r.Left, 0);
    const int y1 = std::max(r.Top, 0);
    const int x2 = std::min(r.Right, bitmap_->Width());
    const int y2 = std::min(r.Bottom, bitmap_->Height());
    if (x1 >= x2 || y1 >= y2)
        return;
    const Pixel p = ColorToPixel(Brush.Color);
    if (x1 == 0 && x2 == bitmap_->Width()) {
        // Whole rows lie end to end.
        std::fill(bitmap_->Row(y1), bitmap_->Row(y2 - 1) + x2, p);
        return;
    }
    for (int y = y1; y < y2; ++y)
        std::fill(bitmap_->Row(y) + x1, bitmap_->Row(y) + x2, p);
}

void TCanvas::HLine(int x1, int x2, int y, Pixel p) {
    if (y < 0 || y >= bitmap_->Height())
        return;
    x1 = std::max(x1, 0);
    x2 = std::min(x2, bitmap_->Width() - 1);
    if (x1 > x2)
        return;
    std::fill(bitmap_->Row(y) + x1, bitmap_->Row(y) + x2 + 1, p);
}

namespace {

// Clamps a 64-bit coordinate into int range before it reaches the clipped row routines.
int Narrow(std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min() / 2,
                                                     std::numeric_limits<int>::max() / 2));
}

} // namespace

void TCanvas::Polyline(std::span<const TPoint> points) {
    if (points.size() < 2)
        return;
    const Pixel p = ColorToPixel(Pen.Color);
    const std::int64_t w = bitmap_->Width();
    const std::int64_t h = bitmap_->Height();
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        // Each segment runs from a up to, but not including, b; the next segment starts at b.
        std::int64_t x = points[i].X;
        std::int64_t y = points[i].Y;
        const std::int64_t bx = points[i + 1].X;
        const std::int64_t by = points[i + 1].Y;
        if (std::max(x, bx) < 0 || std::min(x, bx) >= w || std::max(y, by) < 0 || std::min(y, by) >= h)
            continue; // wholly outside
        if (y == by) {
            if (x != bx)
                HLine(Narrow(x < bx ? x : bx + 1), Narrow(x < bx ? bx - 1 : x), static_cast<int>(y), p);
            continue;
        }
        if (x == bx) {
            const std::int64_t y1 = std::max<std::int64_t>(y < by ? y : by + 1, 0);
            const std::int64_t y2 = std::min<std::int64_t>(y < by ? by - 1 : y, h - 1);
            if (x >= 0 && x < w)
                for (std::int64_t r = y1; r <= y2; ++r)
                    bitmap_->Row(static_cast<int>(r))[x] = p;
            continue;
        }
        // Bresenham from a to b, leaving out b.
        const std::int64_t dx = bx > x ? bx - x : x - bx;
        const std::int64_t dy = -(by > y ? by - y : y - by);
        const int sx = x < bx ? 1 : -1;
        const int sy = y < by ? 1 : -1;
        std::int64_t err = dx + dy;
        while (x != bx || y != by) {
            if (x >= 0 && x < w && y >= 0 && y < h)
                bitmap_->Row(static_cast<int>(y))[x] = p;
            const std::int64_t e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                x += sx;
            }
            if (e2 <= dx) {
                err += dx;
                y += sy;
            }
        }
    }
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    if (x1 == x2 || y1 == y2)
        return;
    const TColor brush = Brush.Color;
    Brush.Color = Pen.Color;
    FillRect({x1, y1, x2, y2});
    Brush.Color = brush;
    if (Pen.Color != brush)
        FillRect({x1 + 1, y1 + 1, x2 - 1, y2 - 1});
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2) {
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    const std::int64_t w = std::int64_t{x2} - x1;
    const std::int64_t h = std::int64_t{y2} - y1;
    if (w < 1 || h < 1)
        return;
    // A pixel belongs to the ellipse when its centre lies inside the ellipse through the box, drawn a quarter
    // pixel in from its edge: 2x2 fills all four pixels, 3x3 is a plus, larger boxes round off their corners.
    // Rows are mirror images of each other, and so are the two halves of a row.
    const double cx = static_cast<double>(w - 1) / 2.0;
    const double cy = static_cast<double>(h - 1) / 2.0;
    const double rx = static_cast<double>(w) / 2.0 - 0.25;
    const double ry = static_cast<double>(h) / 2.0 - 0.25;
    // The first column of row r's span (the span is first .. w-1-first), or -1 for a row without one.
    auto spanStart = [&](std::int64_t r) -> std::int64_t {
        if (r < 0 || r >= h)
            return -1;
        const double dy = (static_cast<double>(r) - cy) / ry;
        const double rest = 1.0 - dy * dy;
        if (rest < 0)
            return -1;
        const double reach = rx * std::sqrt(rest);
        const auto first = std::max<std::int64_t>(static_cast<std::int64_t>(std::ceil(cx - reach - 1e-9)), 0);
        return first <= w - 1 - first ? first : -1;
    };
    const Pixel pen = ColorToPixel(Pen.Color);
    const Pixel brush = ColorToPixel(Brush.Color);
    // Only the rows that lie on the bitmap are worked out.
    const std::int64_t rFrom = std::max<std::int64_t>(0, -std::int64_t{y1});
    const std::int64_t rTo = std::min<std::int64_t>(h, std::int64_t{bitmap_->Height()} - y1);
    for (std::int64_t r = rFrom; r < rTo; ++r) {
        const std::int64_t first = spanStart(r);
        if (first < 0)
            continue;
        const int y = static_cast<int>(y1 + r);
        const std::int64_t last = w - 1 - first;
        const std::int64_t above = spanStart(r - 1);
        const std::int64_t below = spanStart(r + 1);
        if (above < 0 || below < 0 || pen == brush) {
            HLine(Narrow(x1 + first), Narrow(x1 + last), y, pen);
            continue;
        }
        // The outline: the pixels of the span that the narrower neighbouring row leaves uncovered, at least
        // the span's ends; the rest is filled with the brush.
        const std::int64_t outlineTo = std::max(first, std::max(above, below) - 1);
        HLine(Narrow(x1 + first), Narrow(x1 + outlineTo), y, pen);
        HLine(Narrow(x1 + w - 1 - outlineTo), Narrow(x1 + last), y, pen);
        HLine(Narrow(x1 + outlineTo + 1), Narrow(x1 + w - 2 - outlineTo), y, brush);
    }
}

void TCanvas::SetPixel(int x, int y, TColor color) {
    if (x < 0 || y < 0 || x >= bitmap_->Width() || y >= bitmap_->Height())
        return;
    bitmap_->Row(y)[x] = ColorToPixel(color);
}

TColor TCanvas::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= bitmap_->Width() || y >= bitmap_->Height())
        return -1;
    return PixelToRGB(bitmap_->At(x, y));
}

void TCanvas::CopyRect(int x, int y, const TBitmap& src, const TRect& from) {
    // Clip the source rectangle to the source, then the destination to this bitmap, moving both together.
    std::int64_t sx1 = std::max(from.Left, 0);
    std::int64_t sy1 = std::max(from.Top, 0);
    const std::int64_t sx2 = std::min(from.Right, src.Width());
    const std::int64_t sy2 = std::min(from.Bottom, src.Height());
    std::int64_t dx = std::int64_t{x} + (sx1 - from.Left);
    std::int64_t dy = std::int64_t{y} + (sy1 - from.Top);
    if (dx < 0) {
        sx1 -= dx;
        dx = 0;
    }
    if (dy < 0) {
        sy1 -= dy;
        dy = 0;
    }
    const std::int64_t w = std::min(sx2 - sx1, bitmap_->Width() - dx);
    const std::int64_t h = std::min(sy2 - sy1, bitmap_->Height() - dy);
    if (w <= 0 || h <= 0)
        return;
    const auto bytes = static_cast<std::size_t>(w) * sizeof(Pixel);
    const int srcX = static_cast<int>(sx1);
    const int srcY = static_cast<int>(sy1);
    const int dstX = static_cast<int>(dx);
    const int dstY = static_cast<int>(dy);
    const int rows = static_cast<int>(h);
    if (&src != bitmap_) {
        Pixel* to = bitmap_->Row(dstY) + dstX;
        const Pixel* from = src.Row(srcY) + srcX;
        const auto toStride = static_cast<std::size_t>(bitmap_->Width());
        const auto fromStride = static_cast<std::size_t>(src.Width());
        if (toStride == fromStride && bytes == toStride * sizeof(Pixel)) {
            // Whole rows of equally wide bitmaps: one block.
            std::memcpy(to, from, bytes * static_cast<std::size_t>(rows));
            return;
        }
        for (int r = 0; r < rows; ++r, to += toStride, from += fromStride)
            std::memcpy(to, from, bytes);
        return;
    }
    // Within one bitmap the rectangles may overlap: copy rows in the order that reads each before it is
    // overwritten.
    if (dstY > srcY) {
        for (int r = rows - 1; r >= 0; --r)
            std::memmove(bitmap_->Row(dstY + r) + dstX, bitmap_->Row(srcY + r) + srcX, bytes);
    } else {
        for (int r = 0; r < rows; ++r)
            std::memmove(bitmap_->Row(dstY + r) + dstX, bitmap_->Row(srcY + r) + srcX, bytes);
    }
}

void TCanvas::Draw(int x, int y, const TBitmap& src) {
    CopyRect(x, y, src, {0, 0, src.Width(), src.Height()});
}

} // namespace tk
