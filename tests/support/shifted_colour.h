// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Whether a colour shown is a designed or scheme colour moved by lightness alone: the colour
// of the same HSL hue and saturation at some lightness, as the toolkit rounds it to RGB.

#include <QColor>

namespace calc::test {

// The lightness at which `of` becomes `colour`, or -1 when no lightness does.
inline int lightnessAsShown(const QColor &colour, const QColor &of)
{
    const QColor hsl = of.toHsl();
    for (int lightness = 0; lightness <= 255; ++lightness) {
        if (QColor::fromHsl(hsl.hslHue(), hsl.hslSaturation(), lightness).rgb() == colour.rgb())
            return lightness;
    }
    return -1;
}

} // namespace calc::test
