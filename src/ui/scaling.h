// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// How the design's pixels become this screen's: font heights follow the screen's density,
// then places and sizes follow the height that the window's font really measures, so a
// stand-in font of other proportions still fills the controls as designed.

#include <QRect>

namespace calc {

class DesignScale final {
public:
    // `measuredTextHeight` of the window's font once its height has been scaled to the
    // screen; `designTextHeight` as recorded with the design.
    DesignScale(int measuredTextHeight, int designTextHeight);

    static int fontHeight(int designHeight, double dotsPerInch);

    double geometryFactor() const { return m_factor; }
    int length(int designLength) const;
    QPoint point(QPoint designPoint) const;
    QSize size(QSize designSize) const;
    QRect rect(const QRect &designRect) const;

private:
    double m_factor = 1.0;
};

} // namespace calc
