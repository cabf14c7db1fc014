// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/placement.h"

#include <algorithm>
#include <cmath>

namespace calc {

// Fits a window's frame onto a screen by cutting its size and then shifting it, and turns a
// device-pixel position into logical coordinates.
QRect placeOnScreen(const QRect &frame, const QRect &available)
{
    if (available.isEmpty())
        return frame;
    // On an area spanning x 0 to 99, a frame at 50 and 200 wide is cut to 100, then moved to 0.
    QRect placed(frame.topLeft(),
        QSize(std::min(frame.width(), available.width()),
            std::min(frame.height(), available.height())));
    // Right and bottom first, so that where both cannot hold, the top-left corner wins.
    if (placed.right() > available.right())
        placed.moveRight(available.right());
    if (placed.bottom() > available.bottom())
        placed.moveBottom(available.bottom());
    if (placed.left() < available.left())
        placed.moveLeft(available.left());
    if (placed.top() < available.top())
        placed.moveTop(available.top());
    return placed;
}

QPoint logicalPlace(QPoint devicePlace, const QRect &geometry, double ratio)
{
    if (ratio <= 0)
        return devicePlace;
    const QPoint origin = geometry.topLeft();
    const QPoint inside = devicePlace - origin;
    // Only the offset is divided: with origin 1920 and ratio 2, x 2120 becomes 2020.
    return origin
        + QPoint(int(std::lround(inside.x() / ratio)), int(std::lround(inside.y() / ratio)));
}

} // namespace calc
