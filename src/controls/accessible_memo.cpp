// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "controls/accessible_memo.h"

#include "controls/accessible_factory.h"
#include "controls/memo.h"

#include <QPlainTextEdit>

namespace calc {

namespace {

// The text area whose editor `object` is, or null.
Memo *memoOfEditor(const QObject *object)
{
    // An interface or an event may have no object, and the parent is asked for next.
    if (!object)
        return nullptr;
    auto *memo = qobject_cast<Memo *>(object->parent());
    // Being a child of the area is not enough, as it may have other children: the object has to be
    // the editor itself. madeEditor() is null while there is none, and then nothing matches.
    return memo && memo->madeEditor() == object ? memo : nullptr;
}

// The same event, told of `memo`.
void sendAsMemos(QAccessibleEvent *event, Memo *memo, void (*send)(QAccessibleEvent *))
{
    // The type tells which class the event really is, and so which cast is valid. Each event told
    // is a local variable, so `send` has to be done with it when it returns.
    switch (event->type()) {
    case QAccessible::TextInserted: {
        const auto *inserted = static_cast<QAccessibleTextInsertEvent *>(event);
        QAccessibleTextInsertEvent told(memo, inserted->changePosition(), inserted->textInserted());
        // The constructor is not given the caret, so it is copied separately; otherwise the event
        // would carry a position of its own choosing.
        told.setCursorPosition(inserted->cursorPosition());
        send(&told);
        return;
    }
    case QAccessible::TextRemoved: {
        const auto *removed = static_cast<QAccessibleTextRemoveEvent *>(event);
        QAccessibleTextRemoveEvent told(memo, removed->changePosition(), removed->textRemoved());
        told.setCursorPosition(removed->cursorPosition());
        send(&told);
        return;
    }
    case QAccessible::TextUpdated: {
        const auto *updated = static_cast<QAccessibleTextUpdateEvent *>(event);
        // Old and new text travel in one event, so a replacement is not split into a removal and
        // an insertion.
        QAccessibleTextUpdateEvent told(
            memo, updated->changePosition(), updated->textRemoved(), updated->textInserted());
        told.setCursorPosition(updated->cursorPosition());
        send(&told);
        return;
    }
    case QAccessible::TextSelectionChanged: {
        const auto *selected = static_cast<QAccessibleTextSelectionEvent *>(event);
        QAccessibleTextSelectionEvent told(
            memo, selected->selectionStart(), selected->selectionEnd());
        // The caret may be at either end: a selection from 2 to 5 made backwards has it at 2,
        // which the two bounds alone do not tell.
        told.setCursorPosition(selected->cursorPosition());
        send(&told);
        return;
    }
    case QAccessible::TextCaretMoved: {
        const auto *moved = static_cast<QAccessibleTextCursorEvent *>(event);
        QAccessibleTextCursorEvent told(memo, moved->cursorPosition());
        send(&told);
        return;
    }
    case QAccessible::StateChanged: {
        const auto *changed = static_cast<QAccessibleStateChangeEvent *>(event);
        QAccessibleStateChangeEvent told(memo, changed->changedStates());
        send(&told);
        return;
    }
    case QAccessible::ValueChanged: {
        const auto *changed = static_cast<QAccessibleValueChangeEvent *>(event);
        QAccessibleValueChangeEvent told(memo, changed->value());
        send(&told);
        return;
    }
    // Only the type is passed on, which is enough for Focus. A type whose class carries data needs
    // a case of its own above, or that data is lost.
    default: {
        QAccessibleEvent told(memo, event->type());
        send(&told);
        return;
    }
    }
}

} // namespace

AccessibleMemo::AccessibleMemo(Memo *memo)
    : QAccessibleWidget(memo, QAccessible::EditableText)
{
}

QAccessibleInterface *AccessibleMemo::create(const QString &className, QObject *object)
{
    return accessibleFor<Memo, AccessibleMemo>(className, object);
}

// True means the event has been dealt with, either sent on as the area's or dropped, and the
// caller must not deliver it as well; false means it is to be delivered unchanged. `send` must not
// lead back here: a Focus told of the area would meet the first test and be dropped.
bool AccessibleMemo::redirect(QAccessibleEvent *event, void (*send)(QAccessibleEvent *))
{
    if (const auto *memo = qobject_cast<const Memo *>(event->object())) {
        // The toolkit tells a focus given to the area after the one its proxy, the editor,
        // took, and that one is told as the area's already.
        return event->type() == QAccessible::Focus && memo->madeEditor() != nullptr;
    }
    // Events of objects that are neither an area nor its editor leave here untouched.
    Memo *memo = memoOfEditor(event->object());
    if (!memo)
        return false;
    // Its text as it is made, its name and its coming and going are the area's, already told.
    if (memo->isMakingEditor())
        return true;
    switch (event->type()) {
    case QAccessible::ObjectCreated:
    case QAccessible::ObjectDestroyed:
    case QAccessible::ObjectShow:
    case QAccessible::ObjectHide:
    case QAccessible::ObjectReorder:
    case QAccessible::ParentChanged:
    case QAccessible::NameChanged:
    case QAccessible::DescriptionChanged:
        return true;
    default:
        // Offsets need no conversion, because the area answers text questions through the editor's
        // interface: a caret at 7 in the editor is at 7 in the area.
        sendAsMemos(event, memo, send);
        return true;
    }
}

// Swaps the editor's interface for that of its area, so that a search for a child does not lead to
// an object whose events are told as the area's. Null and the interfaces of other objects come
// back as they are.
QAccessibleInterface *AccessibleMemo::standIn(QAccessibleInterface *interface)
{
    if (Memo *memo = interface ? memoOfEditor(interface->object()) : nullptr)
        return QAccessible::queryAccessibleInterface(memo);
    return interface;
}

// The constructor accepts only a Memo, which makes the unchecked cast valid.
Memo *AccessibleMemo::memo() const
{
    return static_cast<Memo *>(widget());
}

// The interface belongs to the toolkit and must not be deleted here. It is looked up on each call,
// so no pointer to it is kept between calls.
QAccessibleInterface *AccessibleMemo::editor() const
{
    return QAccessible::queryAccessibleInterface(memo()->editor());
}

// Nearly all text questions below go through this, so that the area and its editor cannot disagree
// about offsets, caret or selection.
QAccessibleTextInterface *AccessibleMemo::editorText() const
{
    return editor()->textInterface();
}

QAccessibleEditableTextInterface *AccessibleMemo::editorEditing() const
{
    return editor()->editableTextInterface();
}

QString AccessibleMemo::text(QAccessible::Text t) const
{
    // Read from the area itself, so the value can be had without the editor's interface.
    if (t == QAccessible::Value)
        return memo()->toPlainText();
    return QAccessibleWidget::text(t);
}

void AccessibleMemo::setText(QAccessible::Text t, const QString &text)
{
    // Name and description belong to the area, and redirect() drops the editor's own changes of
    // them. Set on the editor, they would not reach a listener.
    if (t == QAccessible::Name || t == QAccessible::Description)
        QAccessibleWidget::setText(t, text);
    else
        editor()->setText(t, text);
}

QAccessible::State AccessibleMemo::state() const
{
    // An existing editor answers for the area, so that states such as focus are those of the
    // widget that takes the input. Without one, the state is put together below.
    if (memo()->madeEditor())
        return editor()->state();
    // As the editor's: a widget's states, with multi-line text to select and edit.
    QAccessible::State state = QAccessibleWidget::state();
    state.selectableText = true;
    state.multiLine = true;
    state.editable = true;
    return state;
}

// childCount, child and indexOfChild all ask the editor's interface, so an index from one of them
// is valid in the others. Changing just one would break that.
int AccessibleMemo::childCount() const
{
    return editor()->childCount();
}

QAccessibleInterface *AccessibleMemo::child(int index) const
{
    return editor()->child(index);
}

int AccessibleMemo::indexOfChild(const QAccessibleInterface *child) const
{
    return editor()->indexOfChild(child);
}

QAccessibleInterface *AccessibleMemo::childAt(int x, int y) const
{
    // The point is in screen coordinates, which are the same for the area and the editor, so it is
    // passed on unconverted.
    return standIn(editor()->childAt(x, y));
}

QAccessibleInterface *AccessibleMemo::focusChild() const
{
    // With no editor there is nothing inside the area to ask, and the base class answers.
    if (!memo()->madeEditor())
        return QAccessibleWidget::focusChild();
    return standIn(editor()->focusChild());
}

void *AccessibleMemo::interface_cast(QAccessible::InterfaceType t)
{
    // Both interfaces are further bases at addresses of their own, so each is cast to its exact
    // type before it becomes a void *. Without these two answers the area would not be offered as
    // text, or as editable.
    if (t == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    if (t == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface *>(this);
    return QAccessibleWidget::interface_cast(t);
}

void AccessibleMemo::selection(int selectionIndex, int *startOffset, int *endOffset) const
{
    // The index is not checked here; what an unknown one gives is up to the editor's interface.
    editorText()->selection(selectionIndex, startOffset, endOffset);
}

int AccessibleMemo::selectionCount() const
{
    return editorText()->selectionCount();
}

void AccessibleMemo::addSelection(int startOffset, int endOffset)
{
    editorText()->addSelection(startOffset, endOffset);
}

void AccessibleMemo::removeSelection(int selectionIndex)
{
    editorText()->removeSelection(selectionIndex);
}

void AccessibleMemo::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    editorText()->setSelection(selectionIndex, startOffset, endOffset);
}

int AccessibleMemo::cursorPosition() const
{
    return editorText()->cursorPosition();
}

void AccessibleMemo::setCursorPosition(int position)
{
    // Moves the editor's own caret, so the CaretMoved event that may follow comes from the editor
    // and reaches listeners through redirect().
    editorText()->setCursorPosition(position);
}

QString AccessibleMemo::text(int startOffset, int endOffset) const
{
    return editorText()->text(startOffset, endOffset);
}

QString AccessibleMemo::textBeforeOffset(
    int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset, int *endOffset) const
{
    // The text interface has general versions of this and the next two searches. They are passed
    // on as well, so that words and lines are divided as the editor's interface divides them.
    return editorText()->textBeforeOffset(offset, boundaryType, startOffset, endOffset);
}

QString AccessibleMemo::textAfterOffset(
    int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset, int *endOffset) const
{
    return editorText()->textAfterOffset(offset, boundaryType, startOffset, endOffset);
}

QString AccessibleMemo::textAtOffset(
    int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset, int *endOffset) const
{
    return editorText()->textAtOffset(offset, boundaryType, startOffset, endOffset);
}

int AccessibleMemo::characterCount() const
{
    return editorText()->characterCount();
}

QRect AccessibleMemo::characterRect(int offset) const
{
    // Already in screen coordinates, as offsetAtPoint expects its point, so neither needs mapping.
    return editorText()->characterRect(offset);
}

int AccessibleMemo::offsetAtPoint(const QPoint &point) const
{
    return editorText()->offsetAtPoint(point);
}

void AccessibleMemo::scrollToSubstring(int startIndex, int endIndex)
{
    editorText()->scrollToSubstring(startIndex, endIndex);
}

QString AccessibleMemo::attributes(int offset, int *startOffset, int *endOffset) const
{
    // The offset matters here, unlike in AccessibleEdit: the runs are those the editor's interface
    // reports for that place.
    return editorText()->attributes(offset, startOffset, endOffset);
}

void AccessibleMemo::deleteText(int startOffset, int endOffset)
{
    // Limits on the offsets and the handling of a read-only text are left to the editor's
    // interface, for this and the two calls below.
    editorEditing()->deleteText(startOffset, endOffset);
}

void AccessibleMemo::insertText(int offset, const QString &text)
{
    editorEditing()->insertText(offset, text);
}

void AccessibleMemo::replaceText(int startOffset, int endOffset, const QString &text)
{
    // Passed on as one replacement, not as a deletion and an insertion, so the editor's interface
    // decides how it is carried out.
    editorEditing()->replaceText(startOffset, endOffset, text);
}

} // namespace calc
