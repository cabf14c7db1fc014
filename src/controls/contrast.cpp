// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "controls/contrast.h"

#include <QColor>

#include <algorithm>
#include <array>
#include <cmath>

namespace calc {

namespace {

// The sRGB channel value as linear light, computed once for all 256 values.
double linear(int channel)
{
    static const std::array<double, 256> table = [] {
        std::array<double, 256> values {};
        for (size_t i = 0; i < values.size(); ++i) {
            const double c = double(i) / 255.0;
            values[i] = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        }
        return values;
    }();
    return table[size_t(channel)];
}

double relativeLuminance(QRgb colour)
{
    return 0.2126 * linear(qRed(colour)) + 0.7152 * linear(qGreen(colour))
        + 0.0722 * linear(qBlue(colour));
}

} // namespace

double contrastRatio(QRgb first, QRgb second)
{
    const double a = relativeLuminance(first);
    const double b = relativeLuminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

namespace {

// The colour of the same hue and saturation as `moving` whose HSL lightness is the nearest to
// its own that reaches minimumContrast on `other`, and how far its lightness moved.
struct Nearest {
    QRgb colour;
    int steps;
};

Nearest nearestReadable(QRgb moving, QRgb other)
{
    const QColor hsl = QColor::fromRgb(moving).toHsl();
    const auto withLightness = [&](int lightness) {
        return QColor::fromHsl(hsl.hslHue(), hsl.hslSaturation(), lightness).rgb();
    };
    // Lightness moves the luminance one way only, so the first step in either direction that
    // reaches the ratio is the smallest change there is.
    for (int step = 1; step <= 255; ++step) {
        QRgb best = 0;
        double bestRatio = 0;
        for (const int lightness : { hsl.lightness() - step, hsl.lightness() + step }) {
            if (lightness < 0 || lightness > 255)
                continue;
            const QRgb candidate = withLightness(lightness);
            const double ratio = contrastRatio(candidate, other);
            if (ratio >= minimumContrast && ratio > bestRatio) {
                best = candidate;
                bestRatio = ratio;
            }
        }
        if (bestRatio > 0)
            return { best, step };
    }
    return { moving, 256 }; // not reached: black or white reaches the ratio on any colour
}

} // namespace

ReadablePair readablePair(QRgb text, QRgb background, bool backgroundMayMove)
{
    if (contrastRatio(text, background) >= minimumContrast)
        return { text, background };
    const Nearest movedText = nearestReadable(text, background);
    if (backgroundMayMove) {
        const Nearest movedBackground = nearestReadable(background, text);
        if (movedBackground.steps < movedText.steps)
            return { text, movedBackground.colour, ReadablePair::Moved::Background };
    }
    return { movedText.colour, background, ReadablePair::Moved::Text };
}

} // namespace calc
