// SPDX-License-Identifier: MIT
#pragma once

#include "tk/Export.h"
namespace tk {

/// A point on a canvas, in pixels.
struct KELVOR_LCD_EXPORT TPoint {
    int X = 0;
    int Y = 0;
    friend constexpr bool operator==(TPoint, TPoint) = default;
};

/// A rectangle on a canvas. Right and bottom edges are exclusive, as everywhere on the canvas.
struct KELVOR_LCD_EXPORT TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    /// Right minus left (negative for an inverted rectangle).
    constexpr int Width() const { return Right - Left; }
    /// Bottom minus top.
    constexpr int Height() const { return Bottom - Top; }
    /// Whether the rectangle covers no pixel.
    constexpr bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    friend constexpr bool operator==(TRect, TRect) = default;
};

/// The rectangle of the given edges.
constexpr TRect Rect(int left, int top, int right, int bottom) {
    return TRect{left, top, right, bottom};
}

} // namespace tk
