// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/scaling.h"

#include <algorithm>
#include <cmath>

namespace calc {

namespace {
// Scales font heights by the screen's density, and geometry by the ratio of measured to designed
// text height, rounding to whole pixels.
constexpr double designDotsPerInch = 96.0;

int scaled(int value, double factor)
{
    return int(std::lround(value * factor));
}
} // namespace

DesignScale::DesignScale(int measuredTextHeight, int designTextHeight)
{
    // Otherwise the factor stays 1.0, so zero heights leave lengths unscaled.
    if (measuredTextHeight > 0 && designTextHeight > 0 && measuredTextHeight != designTextHeight)
        m_factor = double(measuredTextHeight) / designTextHeight;
}

int DesignScale::fontHeight(int designHeight, double dotsPerInch)
{
    if (dotsPerInch <= 0)
        return designHeight;
    // The minimum of 1 keeps a tiny height from rounding to zero.
    return std::max(1, scaled(designHeight, dotsPerInch / designDotsPerInch));
}

int DesignScale::length(int designLength) const
{
    return scaled(designLength, m_factor);
}

QPoint DesignScale::point(QPoint designPoint) const
{
    return { length(designPoint.x()), length(designPoint.y()) };
}

QSize DesignScale::size(QSize designSize) const
{
    return { length(designSize.width()), length(designSize.height()) };
}

QRect DesignScale::rect(const QRect &designRect) const
{
    // Corner and size round separately: at factor 1.5, left 1 and width 1 both become 2, so the
    // far side lands at 4, not 3.
    return { point(designRect.topLeft()), size(designRect.size()) };
}

} // namespace calc
