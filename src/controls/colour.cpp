// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "controls/colour.h"

#include "controls/contrast.h"

#include <QApplication>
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
    // What the widget inherits: its scheme's colours, and the parent's own where it has some.
    const QWidget *parent = widget.parentWidget();
    const QPalette inherited = parent ? parent->palette() : QApplication::palette(&widget);
    // Only the roles set below: QWidget::setPalette takes the rest from what the widget
    // inherits, so a system colour moved for an earlier scheme follows the new one again.
    QPalette own = inherited;
    own.setResolveMask(0);

    // The role the widget paints each colour with: a system colour's own where it refers to it
    // (from this run, or an earlier one).
    const bool textRefers
        = text.referTo(widget, textRole) || widget.foregroundRole() == text.m_role;
    const QPalette::ColorRole textPainted = textRefers ? text.m_role : textRole;
    const bool backgroundRefers = background.referTo(widget, backgroundRole)
        || widget.backgroundRole() == background.m_role;
    const QPalette::ColorRole backgroundPainted
        = backgroundRefers ? background.m_role : backgroundRole;

    // A fixed colour, or a system one the widget does not paint by reference, is its own.
    const auto holdsOwn = [](const Colour &colour, bool refers) {
        return colour.m_kind == Kind::Fixed || (colour.m_kind == Kind::System && !refers);
    };
    const auto colourIn
        = [&](const Colour &colour, QPalette::ColorGroup group, QPalette::ColorRole parentsRole) {
              switch (colour.m_kind) {
              case Kind::Fixed:
                  return colour.m_rgb;
              case Kind::System:
                  return inherited.color(group, colour.m_role).rgb();
              case Kind::Parent:
                  break;
              }
              return inherited.color(group, parentsRole).rgb();
          };
    // Painting nothing of its own, the control's text is drawn on its parent's face.
    const QPalette::ColorRole parentsFace = parent ? parent->backgroundRole() : backgroundRole;

    for (const QPalette::ColorGroup group :
        { QPalette::Active, QPalette::Inactive, QPalette::Disabled }) {
        // Another control's face is not this control's to move.
        const ReadablePair shown = readablePair(colourIn(text, group, textRole),
            colourIn(background, group, parentsFace), background.m_kind != Kind::Parent);
        if (holdsOwn(text, textRefers) || shown.moved == ReadablePair::Moved::Text)
            own.setColor(group, textPainted, shown.text);
        if (holdsOwn(background, backgroundRefers)
            || shown.moved == ReadablePair::Moved::Background)
            own.setColor(group, backgroundPainted, shown.background);
    }

    // A new palette only when it changes something: each one set is handed on to every child.
    const QPalette &before = widget.palette();
    if (own.resolve(inherited) != before || own.resolveMask() != before.resolveMask())
        widget.setPalette(own);
}

} // namespace calc
