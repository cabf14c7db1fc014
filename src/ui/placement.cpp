// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/placement.h"

#include <algorithm>

namespace calc {

QRect placeOnScreen(const QRect &frame, const QRect &available)
{
    if (available.isEmpty())
        return frame;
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

} // namespace calc
