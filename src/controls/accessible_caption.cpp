// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "controls/accessible_caption.h"

#include "controls/accessible_plain_text.h"
#include "controls/label.h"
#include "controls/panel.h"

#include <QFontMetrics>

#include <algorithm>

namespace calc {

namespace {

// Presents the caption of a Label or a Panel to assistive technology as a line of read-only text.
// The two helpers here find out which control they were given, so that the class itself works on a
// plain widget, and they answer with an empty value for any other object. The caption is read from
// the control at each question and not kept, so text, length and character positions follow a
// change at once. Whoever changes a caption has to report it through notifyCaptionChanged.
QString captionOf(const QObject *control)
{
    if (const auto *label = qobject_cast<const Label *>(control))
        return label->caption();
    if (const auto *panel = qobject_cast<const Panel *>(control))
        return panel->caption();
    return {};
}

// Where the caption's line is drawn, in the control's own coordinates.
QRect captionRectOf(const QObject *control)
{
    if (const auto *label = qobject_cast<const Label *>(control))
        return label->captionRect();
    if (const auto *panel = qobject_cast<const Panel *>(control))
        return panel->captionRect();
    return {};
}

} // namespace

AccessibleCaption::AccessibleCaption(QWidget *widget, QAccessible::Role role)
    : QAccessibleWidget(widget, role)
{
}

QAccessibleInterface *AccessibleCaption::create(const QString &className, QObject *object)
{
    // The toolkit owns the interfaces a factory returns and deletes them with their widget.
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget)
        return nullptr;
    // The name asked for decides, not the object's type; for any other name null leaves the object
    // to other factories.
    if (className == QLatin1String(Label::staticMetaObject.className()))
        return new AccessibleCaption(widget, QAccessible::StaticText);
    if (className == QLatin1String(Panel::staticMetaObject.className()))
        return new AccessibleCaption(widget, QAccessible::Pane);
    return nullptr;
}

QAccessible::Role AccessibleCaption::role() const
{
    // Asked on each call, so a panel's role follows isStatusBar() after the interface has been
    // built.
    if (const auto *panel = qobject_cast<const Panel *>(object()); panel && panel->isStatusBar())
        return QAccessible::StatusBar;
    return QAccessibleWidget::role();
}

// To be called once the control holds the new caption: only the old one is passed in, and the new
// one is read back from the control.
void AccessibleCaption::notifyCaptionChanged(QWidget *control, const QString &before)
{
    if (!QAccessible::isActive())
        return;
    // With an accessible name of its own, the control's name does not depend on the caption and
    // has not changed.
    if (control->accessibleName().isEmpty()) {
        QAccessibleEvent nameChanged(control, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&nameChanged);
    }
    QAccessibleTextUpdateEvent textChanged(control, 0, before, captionOf(control));
    QAccessible::updateAccessibility(&textChanged);
}

QString AccessibleCaption::caption() const
{
    return captionOf(object());
}

QString AccessibleCaption::text(QAccessible::Text t) const
{
    QString result = QAccessibleWidget::text(t);
    if (t == QAccessible::Name && result.isEmpty())
        result = caption();
    return result;
}

void *AccessibleCaption::interface_cast(QAccessible::InterfaceType t)
{
    // The cast comes before the conversion to void *, because the text interface is a second base
    // and its address differs from that of the object.
    if (t == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    return QAccessibleWidget::interface_cast(t);
}

QString AccessibleCaption::text(int startOffset, int endOffset) const
{
    const QString all = caption();
    startOffset = qBound(0, startOffset, int(all.size()));
    // A negative end means the end of the text, and an end before the start gives an empty string.
    // For "12:30", 1 to 3 gives "2:" and 3 to 1 gives nothing.
    endOffset = endOffset < 0 ? int(all.size()) : qBound(startOffset, endOffset, int(all.size()));
    return all.mid(startOffset, endOffset - startOffset);
}

int AccessibleCaption::characterCount() const
{
    return int(caption().size());
}

void AccessibleCaption::selection(int, int *startOffset, int *endOffset) const
{
    *startOffset = 0;
    *endOffset = 0;
}

QRect AccessibleCaption::characterRect(int offset) const
{
    const QString all = caption();
    if (offset < 0 || offset >= all.size() || !widget()->isVisible())
        return {};
    // Each character from where the text before it ends to where it ends itself, so that
    // the characters of a line tile it without gaps or overlaps.
    const QFontMetrics metrics(widget()->font());
    const QRect line = captionRectOf(object());
    const int left = metrics.horizontalAdvance(all.left(offset));
    const int right = metrics.horizontalAdvance(all.left(offset + 1));
    // With advances of 10 before the character and 18 after it, it starts 10 pixels into the line
    // and is 8 wide. The minimum of 1 keeps a character without an advance from having an empty
    // rectangle, which no point could hit.
    const QRect drawn(line.left() + left, line.top(), std::max(right - left, 1), line.height());
    return { widget()->mapToGlobal(drawn.topLeft()), drawn.size() };
}

int AccessibleCaption::offsetAtPoint(const QPoint &point) const
{
    // Both sides are in screen coordinates. A hidden control has only empty rectangles, so it ends
    // in -1 as a miss does.
    for (int offset = 0; offset < characterCount(); ++offset) {
        if (characterRect(offset).contains(point))
            return offset;
    }
    return -1;
}

QString AccessibleCaption::attributes(int, int *startOffset, int *endOffset) const
{
    return plainTextAttributes(characterCount(), startOffset, endOffset);
}

} // namespace calc
