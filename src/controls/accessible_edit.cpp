// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "controls/accessible_edit.h"

#include "controls/accessible_factory.h"
#include "controls/accessible_plain_text.h"
#include "controls/edit.h"

#include <algorithm>

namespace calc {

// Lets assistive technology read and edit an Edit by passing each request on to the field, with no
// copy of its text or selection kept here. Offsets count the characters of the field's text, and
// points and rectangles are converted between the screen and the field on the way. The three
// editing calls all end in replaceText, which holds the read-only check and the limits on offsets
// for all of them.
AccessibleEdit::AccessibleEdit(Edit *edit)
    : QAccessibleWidget(edit, QAccessible::EditableText)
{
}

QAccessibleInterface *AccessibleEdit::create(const QString &className, QObject *object)
{
    return accessibleFor<Edit, AccessibleEdit>(className, object);
}

Edit *AccessibleEdit::edit() const
{
    // The constructor takes nothing but an Edit, so the widget needs no checked cast.
    return static_cast<Edit *>(widget());
}

QString AccessibleEdit::text(QAccessible::Text t) const
{
    if (t == QAccessible::Value)
        return edit()->text();
    return QAccessibleWidget::text(t);
}

void AccessibleEdit::setText(QAccessible::Text t, const QString &text)
{
    // The text of a read-only field is not set here: that request goes to the base class with the
    // other kinds of text.
    if (t == QAccessible::Value && !edit()->isReadOnly())
        edit()->setText(text);
    else
        QAccessibleWidget::setText(t, text);
}

QAccessible::State AccessibleEdit::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    // Exactly one of the two flags is set here; selecting text is possible either way.
    if (edit()->isReadOnly())
        state.readOnly = true;
    else
        state.editable = true;
    state.selectableText = true;
    return state;
}

void *AccessibleEdit::interface_cast(QAccessible::InterfaceType t)
{
    if (t == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    if (t == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface *>(this);
    return QAccessibleWidget::interface_cast(t);
}

void AccessibleEdit::selection(int selectionIndex, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = 0;
    // There is at most one selection, with index 0. Any other index, or no selection, leaves the
    // empty range 0 to 0.
    if (selectionIndex != 0 || !edit()->hasSelectedText())
        return;
    *startOffset = edit()->selectionStart();
    *endOffset = edit()->selectionEnd();
}

int AccessibleEdit::selectionCount() const
{
    return edit()->hasSelectedText() ? 1 : 0;
}

void AccessibleEdit::addSelection(int startOffset, int endOffset)
{
    // The field holds a single selection, so adding one replaces the one it has.
    setSelection(0, startOffset, endOffset);
}

void AccessibleEdit::removeSelection(int selectionIndex)
{
    if (selectionIndex == 0)
        edit()->deselect();
}

void AccessibleEdit::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    // The field takes a start and a length: 2 to 5 becomes start 2, length 3.
    if (selectionIndex == 0)
        edit()->setSelection(startOffset, endOffset - startOffset);
}

int AccessibleEdit::cursorPosition() const
{
    return edit()->cursorPosition();
}

void AccessibleEdit::setCursorPosition(int position)
{
    edit()->setCursorPosition(position);
}

QString AccessibleEdit::text(int startOffset, int endOffset) const
{
    const QString all = edit()->text();
    startOffset = std::clamp(startOffset, 0, int(all.size()));
    // The start is limited first, since it is the lower bound of the end: for a text of 5
    // characters, 4 to 2 becomes 4 to 4 and gives an empty string.
    endOffset
        = endOffset < 0 ? int(all.size()) : std::clamp(endOffset, startOffset, int(all.size()));
    return all.mid(startOffset, endOffset - startOffset);
}

int AccessibleEdit::characterCount() const
{
    return int(edit()->text().size());
}

QRect AccessibleEdit::characterRect(int offset) const
{
    const QRect drawn = edit()->characterRect(offset);
    // Without this an empty rectangle would still be given a position on the screen.
    if (drawn.isEmpty())
        return {};
    return { edit()->mapToGlobal(drawn.topLeft()), drawn.size() };
}

int AccessibleEdit::offsetAtPoint(const QPoint &point) const
{
    return edit()->characterAt(edit()->mapFromGlobal(point));
}

void AccessibleEdit::scrollToSubstring(int startIndex, int endIndex)
{
    // As the toolkit's own field does: the end comes into view, then the start.
    edit()->setCursorPosition(endIndex);
    // The order also decides where the caret stays: at startIndex.
    edit()->setCursorPosition(startIndex);
}

QString AccessibleEdit::attributes(int, int *startOffset, int *endOffset) const
{
    return plainTextAttributes(characterCount(), startOffset, endOffset);
}

void AccessibleEdit::deleteText(int startOffset, int endOffset)
{
    replaceText(startOffset, endOffset, QString());
}

void AccessibleEdit::insertText(int offset, const QString &text)
{
    // An empty range at the offset, so nothing is removed.
    replaceText(offset, offset, text);
}

void AccessibleEdit::replaceText(int startOffset, int endOffset, const QString &text)
{
    if (edit()->isReadOnly())
        return;
    const int length = characterCount();
    startOffset = std::clamp(startOffset, 0, length);
    // In a text of 5 characters, 3 to 99 becomes 3 to 5, while 4 to 2 becomes 4 to 4 and so an
    // insertion at 4.
    endOffset = std::clamp(endOffset, startOffset, length);
    // Through the field's own editing: undoable, and refused whole where typing would be.
    if (startOffset == endOffset) {
        // A selection still standing would be replaced by the text that is only to be inserted.
        edit()->deselect();
        edit()->setCursorPosition(startOffset);
    } else {
        edit()->setSelection(startOffset, endOffset - startOffset);
    }
    edit()->replaceSelectedText(text);
}

} // namespace calc
