// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A single-line entry field with a sunken edge, which selects all of its text when it gets
// the focus other than by a mouse click (or by its window coming back to the front, where the
// caret stays where the user left it).
//
// QLineEdit lays its whole text out again on every key and paints every glyph of it on every
// paint, so a key's cost grows with the text: past a point the window freezes while a key is
// held. The field therefore holds at most `maxTextLength` characters, the most at which a key
// answers within a frame in any script, mixed right-to-left text too (bench/run's "keys"
// rows). A paste, a drop or typing that would pass it is refused whole, as is one that does
// not fit in memory: the field keeps what it had and the event guard reports why. Everything
// the field accepts is Qt's own editing, so every edit can be undone.

#include <QClipboard>
#include <QLineEdit>
#include <QTextLayout>

#include <memory>
#include <optional>
#include <vector>

namespace calc {

class EventGuard;

class Edit final : public QLineEdit {
    Q_OBJECT

public:
    // The palette roles it paints its background and its text with.
    static constexpr QPalette::ColorRole backgroundPaletteRole = QPalette::Base;
    static constexpr QPalette::ColorRole textPaletteRole = QPalette::Text;

    // The longest text a field holds.
    static constexpr qsizetype maxTextLength = 4'096;

    explicit Edit(QWidget *parent);
    ~Edit() override;

    // The design uses "caption" for every kind of control; for a field it is its text.
    void setCaption(const QString &caption) { setText(caption); }

    // Where a refused paste is reported; without one it is refused silently.
    void setGuard(EventGuard &guard) { m_guard = &guard; }

    // Replaces the selection with the text on the clipboard, as QLineEdit::paste does, or
    // refuses it whole when the field would not hold it.
    void pasteFrom(QClipboard::Mode mode = QClipboard::Clipboard);

    // Puts `text` in place of the selection (at the caret when nothing is selected), as typing
    // does; a text the field would not hold is refused as a paste is.
    void replaceSelectedText(const QString &text);

    // Where the character at `offset` is drawn, in the field's own coordinates; empty when it
    // is out of view. What screen readers are told.
    QRect characterRect(int offset) const;
    // The character drawn at `point` (in the field's coordinates), or -1 where there is none.
    int characterAt(const QPoint &point);

protected:
    bool event(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    // What brings the text in: a key or an input method's few characters, or a paste, a drop
    // or a screen reader's text of any length.
    enum class Entry { Typed, Pasted };
    // Whether `inserted` may take the selection's place; reports through the guard why not.
    bool admits(qsizetype inserted, qsizetype replaced, Entry entry);
    bool admitsSelectionOf(QClipboard::Mode mode);
    // The length of the text `fetch` gets from Qt (the clipboard's, a drop's), or none when it
    // does not fit in memory, which is reported through the guard.
    template<typename Fetch> std::optional<qsizetype> fetchedLength(Fetch &&fetch);
    // Runs `action` as the event guard runs a handler; a refusal is reported there.
    template<typename Action> void guarded(Action &&action);
    // The x of each caret position in the displayed text laid out on one line, laid out again
    // only when the text changed: screen readers ask for every character in turn.
    qreal layoutX(int position) const;
    // Where QLineEdit's line of text stands: left, top and height, in the field's coordinates.
    QRect textLine() const;

    // Whether QLineEdit takes a key for itself before the window's shortcuts see it: its
    // answer for each key, in the field's read-only state and not.
    struct KeyClaim {
        int key = 0;
        bool readOnly = false;
        bool claimed = false;
    };
    std::vector<KeyClaim> m_keyClaims;

    EventGuard *m_guard = nullptr;
    mutable QString m_laidOut;
    mutable std::unique_ptr<QTextLayout> m_layout;

    Q_DISABLE_COPY_MOVE(Edit)
};

} // namespace calc
