// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// How readable one colour is on another (WCAG 2.x contrast ratio), and the one rule that keeps
// every text of the window readable whatever colour scheme the user has chosen: a pair that
// already reads well is used as it stands; otherwise the one of its two colours that needs the
// smaller change moves, by lightness alone and by as little as reaches the ratio, so that the
// look of the design survives.

#include <QRgb>

namespace calc {

// WCAG 2.x level AA for normal text.
inline constexpr double minimumContrast = 4.5;

// (L1 + 0.05) / (L2 + 0.05) of the two relative luminances, the lighter one on top: from 1 (the
// same colour) to 21 (black and white).
double contrastRatio(QRgb first, QRgb second);

// A text colour and the colour it is drawn on, as shown.
struct ReadablePair {
    enum class Moved { Neither, Text, Background };

    QRgb text = 0;
    QRgb background = 0;
    Moved moved = Moved::Neither;
};

// The pair unchanged when it reaches minimumContrast. Otherwise, of the two colours, the one
// whose HSL lightness needs the smaller change to reach it against the other takes the colour
// of the same hue and saturation at that lightness; the text on a tie, and always when the
// background may not move (it is another control's face). Black or white always reaches
// 4.5:1, so either side always can.
ReadablePair readablePair(QRgb text, QRgb background, bool backgroundMayMove = true);

} // namespace calc
