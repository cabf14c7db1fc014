// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "controls/accessible_speed_button.h"

#include "controls/accessible_factory.h"
#include "controls/speed_button.h"

namespace calc {

AccessibleSpeedButton::AccessibleSpeedButton(SpeedButton *button)
    : QAccessibleWidget(button, QAccessible::Button)
{
}

QAccessibleInterface *AccessibleSpeedButton::create(const QString &className, QObject *object)
{
    return accessibleFor<SpeedButton, AccessibleSpeedButton>(className, object);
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
    const QList<QKeySequence> &keys = button()->commandKeys();
    if (actionName != pressAction() || keys.isEmpty())
        return {};
    // Qt's AT-SPI bridge joins these with ";", and readers take the parts as a binding's
    // mnemonic, key sequence and accelerator; Orca speaks the accelerator only. So: no
    // mnemonic (the caption underlines nothing), the first key as the sequence, as a reader
    // of one part found it before, and the last as the accelerator that is spoken.
    return { QString(), keys.front().toString(QKeySequence::PortableText),
        keys.back().toString(QKeySequence::PortableText) };
}

} // namespace calc
