// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "controls/edit.h"

#include <QFocusEvent>

#include <limits>

namespace calc {

Edit::Edit(QWidget *parent)
    : QLineEdit(parent)
{
    // Qt cuts a field at 32767 characters; ours must take whatever is typed or pasted.
    setMaxLength(std::numeric_limits<int>::max());
    setFrame(true);
    setFocusPolicy(Qt::StrongFocus);
}

void Edit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    switch (event->reason()) {
    case Qt::MouseFocusReason:
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
        break;
    default:
        selectAll();
        break;
    }
}

} // namespace calc
