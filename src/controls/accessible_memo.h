// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What a screen reader sees of the text area: the editor's own interface, in the area's
// place, whether or not the editor is made yet. Its role, name, states and place are
// answered from the area; its text, parts and editing make the editor and are the
// editor's. What the editor tells of itself reaches screen readers as told by the area, so
// that the tree holds one text area, as it did when the area was the editor.

#include <QAccessibleWidget>

namespace calc {

class Memo;

class AccessibleMemo final : public QAccessibleWidget,
                             public QAccessibleTextInterface,
                             public QAccessibleEditableTextInterface {
public:
    explicit AccessibleMemo(Memo *memo);

    static QAccessibleInterface *create(const QString &className, QObject *object);

    // Takes an event about a text area's editor or a stale one about the area: drops it, or
    // passes one about the area in its place to `send`. False for every other event.
    static bool redirect(QAccessibleEvent *event, void (*send)(QAccessibleEvent *));
    // The text area's interface in place of its editor's, any other unchanged.
    static QAccessibleInterface *standIn(QAccessibleInterface *interface);

    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString &text) override;
    QAccessible::State state() const override;
    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QAccessibleInterface *focusChild() const override;
    void *interface_cast(QAccessible::InterfaceType t) override;

    // Text
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
        int *startOffset, int *endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
        int *startOffset, int *endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
        int *endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint &point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int *startOffset, int *endOffset) const override;

    // Editable text
    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString &text) override;
    void replaceText(int startOffset, int endOffset, const QString &text) override;

private:
    Memo *memo() const;
    // The editor's interfaces, made with the editor if need be.
    QAccessibleInterface *editor() const;
    QAccessibleTextInterface *editorText() const;
    QAccessibleEditableTextInterface *editorEditing() const;
};

} // namespace calc
