// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A single-line entry field with a sunken edge and no length limit, which selects all of its
// text when it gets the focus other than by a mouse click (or by its window coming back to
// the front, where the caret stays where the user left it).
//
// Any length of text fits, and the memory it takes is given back: QLineEdit keeps one undo
// entry for every character inserted or removed (16 bytes each, for a 10 MB paste 160 MB more
// than the text itself), so a long text goes in and out of this field without them, and its
// undo history starts again. A paste that does not fit in memory is refused whole: the field
// keeps what it had and the event guard reports it. QLineEdit also shapes its whole text on
// every paint (a second for a megabyte, and the caret blinks twice a second), so a long text
// is painted here from the part in view, and the mouse is mapped through that same part.

#include <QClipboard>
#include <QLineEdit>

namespace calc {

class EventGuard;

class Edit final : public QLineEdit {
    Q_OBJECT

public:
    // The palette roles it paints its background and its text with.
    static constexpr QPalette::ColorRole backgroundPaletteRole = QPalette::Base;
    static constexpr QPalette::ColorRole textPaletteRole = QPalette::Text;

    explicit Edit(QWidget *parent);

    // Longer insertions and removals than this skip the undo history.
    static constexpr qsizetype longText = 4096;

    // The design uses "caption" for every kind of control; for a field it is its text.
    void setCaption(const QString &caption) { setText(caption); }

    // Where a refused paste is reported; without one it is refused silently.
    void setGuard(EventGuard &guard) { m_guard = &guard; }

    // Empties the field, as QLineEdit::clear does, but a long text leaves no undo entry.
    void clearText();

    // Replaces the selection with the text on the clipboard (or the X selection), or refuses
    // it when it does not fit in memory.
    void pasteFrom(QClipboard::Mode mode = QClipboard::Clipboard);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    // Puts `inserted` in place of the selection (at the cursor when nothing is selected).
    void replaceSelection(QString inserted);
    bool hasLongSelection() const;
    // Runs `action` as the event guard runs a handler; a paste refused is reported there.
    template<typename Action> void guarded(Action &&action);

    bool showsLongText() const { return text().size() > longText; }
    // Where a long text's characters are drawn: the field less its frame and margins.
    QRect textArea() const;
    // The first character in view of a long text, moved as little as keeps the caret in view.
    int firstShown(const QString &all, int width);
    int positionAt(int x) const;

    EventGuard *m_guard = nullptr;
    QObject *m_lineControl = nullptr;
    int m_firstShown = 0;
    int m_pressedAt = -1;

    Q_DISABLE_COPY_MOVE(Edit)
};

} // namespace calc
