// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The tooltip a widget shows when the pointer rests on it, as the toolkit asks for it.

#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>
#include <QWidget>

namespace calc::test {

inline QString shownToolTip(QWidget &widget)
{
    const QPoint inside = widget.rect().center();
    QHelpEvent help(QEvent::ToolTip, inside, widget.mapToGlobal(inside));
    QApplication::sendEvent(&widget, &help);
    const QString text = QToolTip::isVisible() ? QToolTip::text() : QString();
    QToolTip::hideText();
    return text;
}

} // namespace calc::test
