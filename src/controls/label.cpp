// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "controls/label.h"

#include "controls/accessible_caption.h"

#include <QEvent>
#include <QFontMetrics>

namespace calc {

Label::Label(QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setFocusPolicy(Qt::NoFocus);
    // A child widget leaves its background unpainted by default; this fills the rectangle with the
    // background role before the text is drawn.
    setAutoFillBackground(true);
    // Own roles, so the parent's background role is not inherited in their place.
    setBackgroundRole(backgroundPaletteRole);
    setForegroundRole(textPaletteRole);
}

void Label::setCaption(const QString &caption)
{
    // Taken before setText replaces it: the notification needs the old text, and an unchanged
    // caption sends none.
    const QString before = text();
    setText(caption);
    fitToText();
    if (caption != before)
        AccessibleCaption::notifyCaptionChanged(this, before);
}

QRect Label::captionRect() const
{
    return fontMetrics().boundingRect(
        contentsRect(), int(alignment() | Qt::TextSingleLine), text());
}

void Label::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    // A font set here or inherited from the parent changes the text's measurements, so the size
    // must follow.
    if (event->type() == QEvent::FontChange)
        fitToText();
}

void Label::fitToText()
{
    const QFontMetrics metrics(font());
    // An empty caption gives zero width but still one line's height.
    resize(metrics.horizontalAdvance(text()), metrics.height());
}

} // namespace calc
