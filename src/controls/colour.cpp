// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "controls/colour.h"

#include "controls/contrast.h"

#include <QWidget>

#include <utility>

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

bool Colour::referTo(QWidget &widget, QPalette::ColorRole role) const
{
    if (m_kind == Kind::System && role == widget.backgroundRole()) {
        widget.setBackgroundRole(m_role);
        return true;
    }
    if (m_kind == Kind::System && role == widget.foregroundRole()) {
        widget.setForegroundRole(m_role);
        return true;
    }
    return false;
}

void Colour::applyTo(QWidget &widget, QPalette::ColorRole role) const
{
    if (m_kind == Kind::Parent || referTo(widget, role))
        return;
    QPalette palette = widget.palette();
    palette.setColor(role, resolved(palette));
    widget.setPalette(palette);
}

void Colour::applyReadable(QWidget &widget, QPalette::ColorRole textRole, const Colour &text,
    QPalette::ColorRole backgroundRole, const Colour &background)
{
    // One new palette at most: each one set is handed on to every child of the widget.
    QPalette palette = widget.palette();
    for (const auto &[colour, role] :
        { std::pair { &text, textRole }, { &background, backgroundRole } }) {
        if (colour->m_kind != Kind::Parent && !colour->referTo(widget, role))
            palette.setColor(role, colour->resolved(palette));
    }

    const QWidget *parent = widget.parentWidget();
    const auto textIn = [&](QPalette::ColorGroup group) {
        switch (text.m_kind) {
        case Kind::Fixed:
            return text.m_rgb;
        case Kind::System:
            return palette.color(group, text.m_role).rgb();
        case Kind::Parent:
            break;
        }
        return (parent ? parent->palette() : palette).color(group, textRole).rgb();
    };
    const auto backgroundIn = [&](QPalette::ColorGroup group) {
        switch (background.m_kind) {
        case Kind::Fixed:
            return background.m_rgb;
        case Kind::System:
            return palette.color(group, background.m_role).rgb();
        case Kind::Parent:
            break;
        }
        // Painting nothing of its own, the control's text is drawn on its parent's face.
        return parent ? parent->palette().color(group, parent->backgroundRole()).rgb()
                      : palette.color(group, widget.backgroundRole()).rgb();
    };

    for (const QPalette::ColorGroup group :
        { QPalette::Active, QPalette::Inactive, QPalette::Disabled }) {
        if (text.m_kind != Kind::System)
            palette.setColor(group, textRole, readableAgainst(textIn(group), backgroundIn(group)));
        else if (background.m_kind == Kind::Fixed)
            palette.setColor(
                group, backgroundRole, readableAgainst(background.m_rgb, textIn(group)));
    }
    const QPalette &before = widget.palette();
    if (palette != before || palette.resolveMask() != before.resolveMask())
        widget.setPalette(palette);
}

} // namespace calc
