// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "controls/speed_button.h"

#include <QEvent>

namespace calc {

SpeedButton::SpeedButton(QWidget *parent)
    : QPushButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAutoDefault(false);
    setDefault(false);
}

void SpeedButton::setCommandKeys(const QString &command, const QList<QKeySequence> &keys)
{
    m_command = command;
    m_keys = keys;
    m_toolTipComposed = false;
}

bool SpeedButton::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip && !m_toolTipComposed)
        composeToolTip();
    return QPushButton::event(event);
}

void SpeedButton::composeToolTip()
{
    m_toolTipComposed = true;
    QStringList names;
    for (const QKeySequence &key : std::as_const(m_keys))
        names << key.toString(QKeySequence::NativeText);
    setToolTip(
        names.isEmpty() ? m_command : m_command + QStringLiteral(" (%1)").arg(names.join(u", ")));
}

} // namespace calc
