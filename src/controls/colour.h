// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A colour of the design: a fixed RGB value, one of the system's colours (which follow the
// user's colour scheme), or "the parent's", which paints nothing of its own.

#include <QPalette>
#include <QRgb>

class QWidget;

namespace calc {

class Colour {
public:
    static constexpr Colour rgb(int red, int green, int blue)
    {
        return { Kind::Fixed, qRgb(red, green, blue), QPalette::NoRole };
    }
    static constexpr Colour system(QPalette::ColorRole role) { return { Kind::System, 0, role }; }
    static constexpr Colour parents() { return { Kind::Parent, 0, QPalette::NoRole }; }

    constexpr bool isParents() const { return m_kind == Kind::Parent; }

    // Makes `role` of the widget show this colour. A system colour is kept as a reference to
    // the palette's role where the widget paints that role as its background or foreground,
    // so a change of colour scheme reaches it without any code of ours.
    void applyTo(QWidget &widget, QPalette::ColorRole role) const;

    // Applies a control's text and background colours as applyTo does, then makes its text
    // read at minimumContrast on what it is drawn on (its own background, or its parent's), in
    // every colour group of the user's scheme: of the two, the one that needs the smaller
    // change of lightness gives way (readablePair), a system colour too, but only in this
    // control and its children. Run again whenever the scheme changes: it starts from the
    // design and the scheme each time.
    static void applyReadable(QWidget &widget, QPalette::ColorRole textRole, const Colour &text,
        QPalette::ColorRole backgroundRole, const Colour &background);

private:
    enum class Kind { Fixed, System, Parent };

    // The colour as painted with the given palette.
    QColor resolved(const QPalette &palette) const;
    // Where the widget paints `role` as its background or foreground and this is a system
    // colour, points that role at the system's and returns true.
    bool referTo(QWidget &widget, QPalette::ColorRole role) const;

    constexpr Colour(Kind kind, QRgb rgb, QPalette::ColorRole role)
        : m_kind(kind)
        , m_rgb(rgb)
        , m_role(role)
    {
    }

    Kind m_kind;
    QRgb m_rgb;
    QPalette::ColorRole m_role;
};

inline constexpr Colour clPurple = Colour::rgb(128, 0, 128);
inline constexpr Colour clYellow = Colour::rgb(255, 255, 0);
inline constexpr Colour clLime = Colour::rgb(0, 255, 0);
inline constexpr Colour clAqua = Colour::rgb(0, 255, 255);
inline constexpr Colour clBlue = Colour::rgb(0, 0, 255);
inline constexpr Colour clBtnFace = Colour::system(QPalette::Button);
inline constexpr Colour clHighlight = Colour::system(QPalette::Highlight);

} // namespace calc
