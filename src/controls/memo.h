// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A multi-line, editable text area with a sunken edge that wraps long lines and shows no
// scroll bars. The tab key moves the focus on, as in the other fields.
//
// Until it is first used the area draws its text itself, pixel for pixel as the editor
// draws it: the editor, its document and their code cost more memory than the rest of the
// window's start ("memory: proportional set"), and most starts never touch the area. The
// editor is made, as a child filling the area and taking its focus, the first time the user
// reaches it (focus, a key, the mouse, a context menu, a drop), a screen reader asks for its
// text or parts, its text is changed once it is shown, or editor() is called. The event that
// makes it is passed on to it; after that, events go to the editor as to any child (the
// editor holds the focus for the area), and what reaches the area is what the editor left.

#include <QFrame>

class QPlainTextEdit;

namespace calc {

class Memo final : public QFrame {
    Q_OBJECT

public:
    // The palette roles it paints its background and its text with.
    static constexpr QPalette::ColorRole backgroundPaletteRole = QPalette::Base;
    static constexpr QPalette::ColorRole textPaletteRole = QPalette::Text;

    explicit Memo(QWidget *parent);

    void setCaption(const QString &text);
    // The text as the editor gives it, whether or not the editor is made yet.
    QString toPlainText() const;

    // The editor, made now if it was not yet.
    QPlainTextEdit *editor();
    // The editor if it is made, or null.
    QPlainTextEdit *madeEditor() const { return m_editor; }
    // While the editor is being made: what it tells of itself then is not news.
    bool isMakingEditor() const { return m_making; }

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    Q_DISABLE_COPY_MOVE(Memo)

    // Passes an event the area received to the editor's part under it; true if it did.
    bool forwardToEditor(QEvent *event);

    QString m_caption;
    QPlainTextEdit *m_editor = nullptr;
    bool m_making = false;
    bool m_forwarding = false;
    bool m_mouseHeld = false;
};

} // namespace calc
