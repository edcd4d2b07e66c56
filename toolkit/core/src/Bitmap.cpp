#include "tk/Bitmap.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace tk {

void TBitmap::SetSize(int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == width_ && height == height_)
        return;
    std::vector<Pixel> next(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0xFFFFFFFFu);
    const int keepW = std::min(width, width_);
    const int keepH = std::min(height, height_);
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

void TCanvas::Polyline(std::span<const TPoint> points) {
    if (points.size() < 2)
        return;
    const Pixel p = ColorToPixel(Pen.Color);
    const int w = bitmap_->Width();
    const int h = bitmap_->Height();
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        // Bresenham from a to b, leaving out b.
        int x = points[i].X;
        int y = points[i].Y;
        const int bx = points[i + 1].X;
        const int by = points[i + 1].Y;
        const int dx = std::abs(bx - x);
        const int dy = -std::abs(by - y);
        const int sx = x < bx ? 1 : -1;
        const int sy = y < by ? 1 : -1;
        int err = dx + dy;
        while (x != bx || y != by) {
            if (x >= 0 && x < w && y >= 0 && y < h)
                bitmap_->Row(y)[x] = p;
            const int e2 = 2 * err;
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
    if (x2 - x1 < 1 || y2 - y1 < 1)
        return;
    const TColor brush = Brush.Color;
    Brush.Color = Pen.Color;
    FillRect({x1, y1, x2, y2});
    Brush.Color = brush;
    FillRect({x1 + 1, y1 + 1, x2 - 1, y2 - 1});
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2) {
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    const int w = x2 - x1;
    const int h = y2 - y1;
    if (w < 1 || h < 1)
        return;
    // A pixel belongs to the ellipse when its centre lies inside the ellipse through the box, drawn a quarter
    // pixel in from its edge: 2x2 fills all four pixels, 3x3 is a plus, larger boxes round off their corners.
    const double cx = (w - 1) / 2.0;
    const double cy = (h - 1) / 2.0;
    const double rx = w / 2.0 - 0.25;
    const double ry = h / 2.0 - 0.25;
    const Pixel pen = ColorToPixel(Pen.Color);
    const Pixel brush = ColorToPixel(Brush.Color);
    std::vector<int> half(static_cast<std::size_t>(h)); // span half-width in pixels from the centre, per row
    for (int r = 0; r < h; ++r) {
        const double dy = (r - cy) / ry;
        const double rest = 1.0 - dy * dy;
        if (rest < 0) {
            half[static_cast<std::size_t>(r)] = -1;
            continue;
        }
        // Largest column offset whose centre is inside: |c - cx| <= rx * sqrt(rest).
        const double reach = rx * std::sqrt(rest);
        int first = static_cast<int>(std::ceil(cx - reach - 1e-9));
        first = std::max(first, 0);
        half[static_cast<std::size_t>(r)] = first <= w - 1 - first ? first : -1;
    }
    for (int r = 0; r < h; ++r) {
        const int first = half[static_cast<std::size_t>(r)];
        if (first < 0)
            continue;
        const int last = w - 1 - first;
        const bool edgeRow = r == 0 || r == h - 1 || half[static_cast<std::size_t>(r - 1)] < 0 ||
                             half[static_cast<std::size_t>(r + 1)] < 0;
        if (edgeRow || pen == brush) {
            HLine(x1 + first, x1 + last, y1 + r, pen);
            continue;
        }
        // Inner rows: the outline is the span's ends plus whatever the neighbouring rows do not cover.
        const int above = half[static_cast<std::size_t>(r - 1)];
        const int below = half[static_cast<std::size_t>(r + 1)];
        const int outlineTo = std::max({first, std::min(above, below) - 1}); // columns first..outlineTo
        HLine(x1 + first, x1 + outlineTo, y1 + r, pen);
        HLine(x1 + w - 1 - outlineTo, x1 + last, y1 + r, pen);
        HLine(x1 + outlineTo + 1, x1 + w - 2 - outlineTo, y1 + r, brush);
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
    int sx1 = std::max(from.Left, 0);
    int sy1 = std::max(from.Top, 0);
    const int sx2 = std::min(from.Right, src.Width());
    const int sy2 = std::min(from.Bottom, src.Height());
    int dx = x + (sx1 - from.Left);
    int dy = y + (sy1 - from.Top);
    if (dx < 0) {
        sx1 -= dx;
        dx = 0;
    }
    if (dy < 0) {
        sy1 -= dy;
        dy = 0;
    }
    const int w = std::min(sx2 - sx1, bitmap_->Width() - dx);
    const int h = std::min(sy2 - sy1, bitmap_->Height() - dy);
    if (w <= 0 || h <= 0)
        return;
    for (int r = 0; r < h; ++r)
        std::memmove(bitmap_->Row(dy + r) + dx, src.Row(sy1 + r) + sx1,
                     static_cast<std::size_t>(w) * sizeof(Pixel));
}

void TCanvas::Draw(int x, int y, const TBitmap& src) {
    CopyRect(x, y, src, {0, 0, src.Width(), src.Height()});
}

} // namespace tk
