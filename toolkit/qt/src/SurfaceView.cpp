// SPDX-License-Identifier: MIT
#include "tkqt/SurfaceView.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace tkqt {

// A dot-matrix picture only looks right when every surface pixel covers the same whole number of device
// pixels: at a ratio of 1.5 a plain draw would stretch every other pixel, and smoothing would blur the
// dots. So the picture is drawn at the largest whole scale that fits (1 at 1.25, 1.5 and 1.75; 2 at 2; 3 at
// 3) and centred in the widget, whose logical size, and so the window's layout, stays as it is; the band
// that a fractional ratio leaves around it takes the background colour. Centring keeps the picture balanced
// in a window sized to it, which top-left placement would not.
QTransform SurfacePlacement(const QPainter& painter, QSize surfaceSize, QSize logicalSize) {
    const QTransform device = painter.deviceTransform();
    const qreal ratio = std::max<qreal>(1.0, device.m11());
    // A ratio that comes out a hair under a whole number still counts as that number.
    const int scale = std::max(1, static_cast<int>(std::floor(ratio + 1e-6)));
    const QPointF origin = device.map(QPointF(0, 0));
    const QPointF end = device.map(QPointF(logicalSize.width(), logicalSize.height()));
    const qreal left = std::round(origin.x() + (end.x() - origin.x() - scale * surfaceSize.width()) / 2);
    const qreal top = std::round(origin.y() + (end.y() - origin.y() - scale * surfaceSize.height()) / 2);
    const QTransform toDevice = QTransform::fromScale(scale, scale) * QTransform::fromTranslate(left, top);
    return toDevice * device.inverted();
}

QTransform DrawSurface(QPainter& painter, const tk::TBitmap& surface, QSize logicalSize,
                       const QColor& margin) {
    const QSize size(surface.Width(), surface.Height());
    // The surface's words are already in RGB32 layout: shown as they stand, without a copy.
    const auto image = [&surface, size] {
        return QImage(reinterpret_cast<const uchar*>(surface.Pixels().data()), size.width(), size.height(),
                      static_cast<qsizetype>(size.width()) * 4, QImage::Format_RGB32);
    };
    const QTransform device = painter.deviceTransform();
    if (!size.isEmpty() && size == logicalSize && device.type() <= QTransform::TxTranslate &&
        device.dx() == std::round(device.dx()) && device.dy() == std::round(device.dy())) {
        // Pixel for pixel over the whole widget, as the placement below comes out at a ratio of 1: the
        // shortest way, since an idle clock shows its panel this way every second.
        painter.drawImage(QPointF(0, 0), image());
        return QTransform();
    }
    const QTransform placement = SurfacePlacement(painter, size, logicalSize);
    const QRectF picture = placement.mapRect(QRectF(QPointF(0, 0), QSizeF(size)));
    if (size.isEmpty() || !picture.contains(QRectF(QPointF(0, 0), QSizeF(logicalSize))))
        painter.fillRect(QRect(QPoint(0, 0), logicalSize), margin);
    if (size.isEmpty())
        return placement;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.setWorldTransform(placement, true);
    painter.drawImage(0, 0, image());
    painter.restore();
    return placement;
}

} // namespace tkqt
