// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "controls/accessible_speed_button.h"

#include "controls/speed_button.h"

namespace calc {

AccessibleSpeedButton::AccessibleSpeedButton(SpeedButton *button)
    : QAccessibleWidget(button, QAccessible::Button)
{
}

QAccessibleInterface *AccessibleSpeedButton::create(const QString &className, QObject *object)
{
    // The toolkit owns the interfaces a factory returns and deletes them with their widget.
    if (className != QLatin1String(SpeedButton::staticMetaObject.className()))
        return nullptr;
    if (auto *button = qobject_cast<SpeedButton *>(object))
        return new AccessibleSpeedButton(button);
    return nullptr;
}

SpeedButton *AccessibleSpeedButton::button() const
{
    return static_cast<SpeedButton *>(widget());
}

QString AccessibleSpeedButton::text(QAccessible::Text t) const
{
    QString result = QAccessibleWidget::text(t);
    if (t == QAccessible::Name && result.isEmpty())
        result = button()->caption();
    return result;
}

QAccessible::State AccessibleSpeedButton::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.pressed = button()->isDown();
    return state;
}

QStringList AccessibleSpeedButton::actionNames() const
{
    return { pressAction() };
}

void AccessibleSpeedButton::doAction(const QString &actionName)
{
    // As the toolkit's own button does: it looks pressed for a moment, then clicks.
    if (actionName == pressAction() && button()->isEnabled())
        button()->animateClick();
}

QStringList AccessibleSpeedButton::keyBindingsForAction(const QString &actionName) const
{
    QStringList bindings;
    if (actionName != pressAction())
        return bindings;
    for (const QKeySequence &key : button()->commandKeys())
        bindings << key.toString(QKeySequence::PortableText);
    return bindings;
}

} // namespace calc
