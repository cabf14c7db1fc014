// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Where the window opens: at its design place when it fits on the screen, otherwise moved just
// enough to be on it, its top-left corner first.

#include <QRect>

namespace calc {

// `frame` (the window with its frame) moved the least distance that brings it inside
// `available`; a frame wider or taller than `available` goes to its left or top edge and is
// cut to it, so that the title bar and the docked status strip both stay in sight.
QRect placeOnScreen(const QRect &frame, const QRect &available);

// The design's place, in the screen's device pixels, as the toolkit's logical coordinates on a
// screen of `geometry` whose device pixel ratio is `ratio`: the screen keeps its own top-left
// corner, and what lies inside it shrinks by the ratio, to the nearest logical pixel.
QPoint logicalPlace(QPoint devicePlace, const QRect &geometry, double ratio);

} // namespace calc
