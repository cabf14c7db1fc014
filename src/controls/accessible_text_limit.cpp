// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "controls/accessible_text_limit.h"

#include "controls/accessible_memo.h"

#include <QAccessible>

namespace calc {

namespace {

// Longer changes than this are told as the caret moving.
constexpr qsizetype longChange = 4096;

// Qt keeps one update handler, a plain function: ours passes on to the one it replaced.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
QAccessible::UpdateHandler previousHandler = nullptr;

void limitTextEvents(QAccessibleEvent *event);

void forward(QAccessibleEvent *event)
{
    // The toolkit passes an event to the platform only while no handler is installed.
    QAccessible::installUpdateHandler(previousHandler);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(&limitTextEvents);
}

bool isLong(const QString &text)
{
    return text.size() > longChange;
}

void limitLongChanges(QAccessibleEvent *event)
{
    int cursor = -1;
    switch (event->type()) {
    case QAccessible::TextInserted: {
        const auto *inserted = static_cast<QAccessibleTextInsertEvent *>(event);
        if (isLong(inserted->textInserted()))
            cursor = inserted->cursorPosition();
        break;
    }
    case QAccessible::TextRemoved: {
        const auto *removed = static_cast<QAccessibleTextRemoveEvent *>(event);
        if (isLong(removed->textRemoved()))
            cursor = removed->cursorPosition();
        break;
    }
    case QAccessible::TextUpdated: {
        const auto *updated = static_cast<QAccessibleTextUpdateEvent *>(event);
        if (isLong(updated->textInserted()) || isLong(updated->textRemoved()))
            cursor = updated->cursorPosition();
        break;
    }
    default:
        break;
    }
    if (cursor < 0 || !event->object()) {
        forward(event);
        return;
    }
    QAccessibleTextCursorEvent moved(event->object(), cursor);
    forward(&moved);
}

void limitTextEvents(QAccessibleEvent *event)
{
    // What a text area's editor tells is told as the area's, and limited so.
    if (!AccessibleMemo::redirect(event, &limitLongChanges))
        limitLongChanges(event);
}

} // namespace

void installAccessibleTextLimit()
{
    const QAccessible::UpdateHandler current = QAccessible::installUpdateHandler(&limitTextEvents);
    if (current != &limitTextEvents)
        previousHandler = current;
}

} // namespace calc
