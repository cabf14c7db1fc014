// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "controls/accessible_caption.h"

#include "controls/label.h"
#include "controls/panel.h"

namespace calc {

namespace {

QString captionOf(const QObject *control)
{
    if (const auto *label = qobject_cast<const Label *>(control))
        return label->caption();
    if (const auto *panel = qobject_cast<const Panel *>(control))
        return panel->caption();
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
    if (className == QLatin1String(Label::staticMetaObject.className()))
        return new AccessibleCaption(widget, QAccessible::StaticText);
    if (className == QLatin1String(Panel::staticMetaObject.className()))
        return new AccessibleCaption(widget, QAccessible::Pane);
    return nullptr;
}

void AccessibleCaption::notifyCaptionChanged(QWidget *control, const QString &before)
{
    if (!QAccessible::isActive())
        return;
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
    if (t == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    return QAccessibleWidget::interface_cast(t);
}

QString AccessibleCaption::text(int startOffset, int endOffset) const
{
    const QString all = caption();
    startOffset = qBound(0, startOffset, int(all.size()));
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

QRect AccessibleCaption::characterRect(int) const
{
    return {};
}

int AccessibleCaption::offsetAtPoint(const QPoint &) const
{
    return -1;
}

QString AccessibleCaption::attributes(int, int *startOffset, int *endOffset) const
{
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

} // namespace calc
