// SPDX-License-Identifier: MIT
#pragma once

#include "tk/Bitmap.h"

#include <QColor>
#include <QSize>
#include <QTransform>

class QPainter;

namespace tkqt {

/// Where a surface of `surfaceSize` pixels lands in a widget of `logicalSize` that `painter` paints on: at
/// the largest whole scale whose picture fits the widget's device pixels (at least 1), centred on whole
/// device pixels. Maps surface pixel coordinates to the widget's logical coordinates.
QTransform SurfacePlacement(const QPainter& painter, QSize surfaceSize, QSize logicalSize);

/// Draws `surface` on a widget of `logicalSize` through `painter`, crisp at any device pixel ratio: each
/// surface pixel becomes a whole square of device pixels (nearest neighbour), placed as SurfacePlacement
/// says. Where a ratio that is not whole leaves a margin around the picture, the margin is filled with
/// `margin`. Returns the placement used.
QTransform DrawSurface(QPainter& painter, const tk::TBitmap& surface, QSize logicalSize,
                       const QColor& margin);

} // namespace tkqt
