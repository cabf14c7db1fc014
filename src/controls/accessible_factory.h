// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The body of every accessibility factory of ours: an interface of type `Interface` for an
// object of exactly the class `Control` (not of a class derived from it, which may have its
// own), for QAccessible::installFactory.

#include <QAccessibleInterface>
#include <QLatin1String>
#include <QObject>
#include <QString>

namespace calc {

template<typename Control, typename Interface>
QAccessibleInterface *accessibleFor(const QString &className, QObject *object)
{
    // The toolkit owns the interfaces a factory returns and deletes them with their object.
    if (className != QLatin1String(Control::staticMetaObject.className()))
        return nullptr;
    if (auto *control = qobject_cast<Control *>(object))
        return new Interface(control);
    return nullptr;
}

} // namespace calc
