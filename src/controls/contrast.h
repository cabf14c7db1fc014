// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// How readable one colour is on another (WCAG 2.x contrast ratio), and the one rule that keeps
// every text of the window readable whatever colour scheme the user has chosen: a designed
// colour that already reads well is used as designed; otherwise only its lightness changes,
// by as little as reaches the ratio.

#include <QRgb>

namespace calc {

// WCAG 2.x level AA for normal text.
inline constexpr double minimumContrast = 4.5;

// (L1 + 0.05) / (L2 + 0.05) of the two relative luminances, the lighter one on top: from 1 (the
// same colour) to 21 (black and white).
double contrastRatio(QRgb first, QRgb second);

// `designed` when it reaches minimumContrast against `other`, else the colour of the same hue
// and saturation whose HSL lightness is the nearest to the designed one that reaches it. Black
// or white always reaches 4.5:1, so there is always an answer.
QRgb readableAgainst(QRgb designed, QRgb other);

} // namespace calc
