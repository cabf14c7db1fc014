// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "controls/edit.h"

#include "base/exception.h"
#include "controls/event_guard.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>

#include <cstdlib>
#ifdef __GLIBC__
#    include <malloc.h>
#endif
#include <limits>
#include <new>
#include <utility>

namespace calc {

namespace {

constexpr const char *pasteRefused
    = "Testo troppo lungo: non c'\u00e8 memoria sufficiente per incollarlo.";

// What a field takes per character once Qt has laid its text out (the text, the copy it
// displays, the glyphs and their positions: about 37 bytes), with room for the shaping.
constexpr size_t bytesPerCharacter = 48;

// Throws std::bad_alloc unless a field of `characters` would fit in memory now. Only asked
// for, never touched, the block costs no resident memory.
void ensureRoomFor(qsizetype characters)
{
    const size_t bytes = size_t(characters) * bytesPerCharacter;
    void *room = std::malloc(bytes);
    if (!room)
        throw std::bad_alloc();
    std::free(room);
}

// Freed blocks of a long text stay with the allocator unless it is told to give them back.
void giveBackFreedMemory()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

bool deletesSelection(const QKeyEvent &event)
{
    return event.matches(QKeySequence::Delete) || event.matches(QKeySequence::Backspace)
        || event.matches(QKeySequence::DeleteStartOfWord)
        || event.matches(QKeySequence::DeleteEndOfWord)
        || event.matches(QKeySequence::DeleteEndOfLine)
        || event.matches(QKeySequence::DeleteCompleteLine) || event.key() == Qt::Key_Backspace
        || event.key() == Qt::Key_Delete;
}

bool typesText(const QKeyEvent &event)
{
    const QString text = event.text();
    return !text.isEmpty() && text.front().isPrint()
        && !(event.modifiers() & (Qt::ControlModifier | Qt::MetaModifier));
}

} // namespace

Edit::Edit(QWidget *parent)
    : QLineEdit(parent)
{
    // Qt cuts a field at 32767 characters; ours must take whatever is typed or pasted.
    setMaxLength(std::numeric_limits<int>::max());
    setFrame(true);
    setFocusPolicy(Qt::StrongFocus);
}

void Edit::clearText()
{
    if (text().size() > longText) {
        setText(QString());
        giveBackFreedMemory();
    } else
        clear();
}

void Edit::pasteFrom(QClipboard::Mode mode)
{
    if (isReadOnly())
        return;
    guarded([this, mode] {
        try {
            const QString pasted = QGuiApplication::clipboard()->text(mode);
            if (!pasted.isEmpty())
                replaceSelection(pasted);
        } catch (const std::bad_alloc &) {
            throw StandardError(pasteRefused);
        }
    });
}

template<typename Action> void Edit::guarded(Action &&action)
{
    if (m_guard) {
        m_guard->run(std::forward<Action>(action));
        return;
    }
    try {
        action();
    } catch (const Exception &) {
        // Nobody to tell: the field stays as it was.
    } catch (const std::exception &) {
    }
}

bool Edit::hasLongSelection() const
{
    return selectionLength() > longText;
}

void Edit::replaceSelection(const QString &inserted)
{
    if (inserted.size() <= longText && !hasLongSelection()) {
        insert(inserted);
        return;
    }
    const QString current = text();
    const qsizetype start = hasSelectedText() ? selectionStart() : cursorPosition();
    const qsizetype removed = selectionLength();
    const qsizetype kept = current.size() - removed;
    ensureRoomFor(kept + inserted.size());
    QString changed;
    if (kept == 0) {
        changed = inserted;
    } else {
        changed.reserve(kept + inserted.size());
        changed.append(QStringView(current).left(start));
        changed.append(inserted);
        changed.append(QStringView(current).mid(start + removed));
    }
    // setText starts the undo history again instead of adding an entry per character.
    setText(changed);
    setCursorPosition(int(start + inserted.size()));
    if (removed > longText)
        giveBackFreedMemory();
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

void Edit::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Paste)) {
        pasteFrom(QClipboard::Clipboard);
        event->accept();
        return;
    }
    if (!isReadOnly() && hasLongSelection()) {
        if (event->matches(QKeySequence::Cut)) {
            copy();
            guarded([this] { replaceSelection(QString()); });
            event->accept();
            return;
        }
        if (deletesSelection(*event) || typesText(*event)) {
            const QString typed = deletesSelection(*event) ? QString() : event->text();
            guarded([this, &typed] { replaceSelection(typed); });
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void Edit::mouseReleaseEvent(QMouseEvent *event)
{
    // The X selection, pasted with the middle button.
    if (event->button() == Qt::MiddleButton && !isReadOnly()
        && QGuiApplication::clipboard()->supportsSelection()
        && rect().contains(event->position().toPoint())) {
        deselect();
        pasteFrom(QClipboard::Selection);
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void Edit::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createStandardContextMenu();
    if (!menu)
        return;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const bool longSelection = hasLongSelection();
    for (QAction *action : menu->actions()) {
        const QString name = action->objectName();
        if (name == u"edit-paste") {
            disconnect(action, &QAction::triggered, nullptr, nullptr);
            connect(action, &QAction::triggered, this, [this] { pasteFrom(); });
        } else if (longSelection && (name == u"edit-cut" || name == u"edit-delete")) {
            const bool cut = name == u"edit-cut";
            disconnect(action, &QAction::triggered, nullptr, nullptr);
            connect(action, &QAction::triggered, this, [this, cut] {
                if (cut)
                    copy();
                guarded([this] { replaceSelection(QString()); });
            });
        }
    }
    menu->popup(event->globalPos());
}

void Edit::dropEvent(QDropEvent *event)
{
    // A drag from elsewhere is a paste; a move within the field is Qt's own business.
    if (event->source() == this || isReadOnly() || !event->mimeData()->hasText()) {
        QLineEdit::dropEvent(event);
        return;
    }
    event->acceptProposedAction();
    const int at = cursorPositionAt(event->position().toPoint());
    guarded([this, event, at] {
        try {
            const QString dropped = event->mimeData()->text();
            deselect();
            setCursorPosition(at);
            replaceSelection(dropped);
            setSelection(at, int(dropped.size()));
        } catch (const std::bad_alloc &) {
            throw StandardError(pasteRefused);
        }
    });
    setFocus(Qt::MouseFocusReason);
}

} // namespace calc
