// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "controls/speed_button.h"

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
    m_keys = keys;
    QStringList names;
    for (const QKeySequence &key : keys)
        names << key.toString(QKeySequence::NativeText);
    setToolTip(
        names.isEmpty() ? command : command + QStringLiteral(" (%1)").arg(names.join(u", ")));
}

} // namespace calc
