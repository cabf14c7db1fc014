// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What a screen reader sees of a control that shows one line of caption (a label or a
// panel): its role, its name, and its caption as readable text. The name is the control's
// accessible name when it has one, and otherwise the caption itself: Orca reads a label or a
// panel by its name, and in its review of the screen a text without letters or digits ("+")
// only by its name. What the caption is for ("Operatore", "Ora") is then its description.
// Each character is where it is drawn, so that a screen reader's review of the screen finds
// the caption among the other texts.

#include <QAccessibleWidget>

namespace calc {

class AccessibleCaption final : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    AccessibleCaption(QWidget *widget, QAccessible::Role role);

    // Stands in for the toolkit's own interfaces of our labels and panels: a factory for
    // QAccessible::installFactory, installed before the first of them is built.
    static QAccessibleInterface *create(const QString &className, QObject *object);

    // Tells assistive technology that a caption changed from `before`.
    static void notifyCaptionChanged(QWidget *control, const QString &before);

    QAccessible::Role role() const override;
    QString text(QAccessible::Text t) const override;
    void *interface_cast(QAccessible::InterfaceType t) override;

    // Read-only text with no caret and no selection.
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override;
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override { }
    void removeSelection(int) override { }
    void setSelection(int, int, int) override { }
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override { }
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint &point) const override;
    void scrollToSubstring(int, int) override { }
    QString attributes(int offset, int *startOffset, int *endOffset) const override;

private:
    QString caption() const;
};

} // namespace calc
