// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The colour schemes the window is tried under besides the default: a dark one and the two
// high-contrast ones, each as a desktop gives its palette.

#include <QColor>
#include <QPalette>

namespace calc::test {

inline QPalette scheme(const QColor &face, const QColor &text, const QColor &base,
    const QColor &highlight, const QColor &highlightedText)
{
    QPalette palette(face, face);
    for (const QPalette::ColorRole role :
        { QPalette::WindowText, QPalette::ButtonText, QPalette::Text })
        palette.setColor(role, text);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::Highlight, highlight);
    palette.setColor(QPalette::HighlightedText, highlightedText);
    return palette;
}

// Breeze Dark's colours, as Qt's KDE theme reads them.
inline QPalette darkScheme()
{
    return scheme(
        QColor(0x31363b), QColor(0xeff0f1), QColor(0x232629), QColor(0x3daee9), QColor(0xeff0f1));
}

inline QPalette highContrastBlackScheme()
{
    return scheme(Qt::black, Qt::white, Qt::black, QColor(0x1aebff), Qt::black);
}

inline QPalette highContrastWhiteScheme()
{
    return scheme(Qt::white, Qt::black, Qt::white, QColor(0x37006e), Qt::white);
}

} // namespace calc::test
