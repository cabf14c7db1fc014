// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "controls/colour.h"

#include <QWidget>

namespace calc {

QColor Colour::resolved(const QPalette &palette) const
{
    switch (m_kind) {
    case Kind::Fixed:
        return QColor::fromRgb(m_rgb);
    case Kind::System:
        return palette.color(m_role);
    case Kind::Parent:
        break;
    }
    return palette.color(QPalette::Window);
}

void Colour::applyTo(QWidget &widget, QPalette::ColorRole role) const
{
    if (m_kind == Kind::Parent)
        return;
    if (m_kind == Kind::System && role == widget.backgroundRole()) {
        widget.setBackgroundRole(m_role);
        return;
    }
    if (m_kind == Kind::System && role == widget.foregroundRole()) {
        widget.setForegroundRole(m_role);
        return;
    }
    QPalette palette = widget.palette();
    palette.setColor(role, resolved(palette));
    widget.setPalette(palette);
}

} // namespace calc
