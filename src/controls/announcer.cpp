// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "controls/announcer.h"

#include "controls/accessible_factory.h"

#include <QWidget>

namespace calc {

Announcer::Announcer(QWidget *parent)
    : QObject(parent)
{
}

void Announcer::announce(const QString &message)
{
    m_message = message;
    if (!QAccessible::isActive())
        return;
    // Screen readers keep the names they have read: the new one is told first, or the showing
    // would speak the last message again (Orca 48 does).
    QAccessibleEvent renamed(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&renamed);
    // Screen readers take a notification's showing as the moment to speak it.
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

AccessibleAnnouncer::AccessibleAnnouncer(Announcer *announcer)
    : QAccessibleObject(announcer)
{
}

QAccessibleInterface *AccessibleAnnouncer::create(const QString &className, QObject *object)
{
    return accessibleFor<Announcer, AccessibleAnnouncer>(className, object);
}

QAccessibleInterface *AccessibleAnnouncer::parent() const
{
    return QAccessible::queryAccessibleInterface(object()->parent());
}

QString AccessibleAnnouncer::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name)
        return static_cast<const Announcer *>(object())->message();
    return {};
}

} // namespace calc
