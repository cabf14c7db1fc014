// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "controls/edit.h"

#include "base/address_space.h"
#include "base/exception.h"
#include "controls/event_guard.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>
#include <cstdlib>
#ifdef __GLIBC__
#    include <malloc.h>
#endif
#include <new>
#include <optional>
#include <utility>

namespace calc {

namespace {

constexpr const char *pasteRefused
    = "Testo troppo lungo: non c'\u00e8 memoria sufficiente per incollarlo.";
constexpr const char *typingRefused = "Non c'\u00e8 memoria sufficiente per scrivere nel campo.";

std::string tooLongMessage()
{
    // The number without a group separator: Qt's Italian data groups a four-digit number in
    // some releases ("4.096") and not in others ("4096"), and the message reads the same on
    // every system.
    return QStringLiteral("Testo troppo lungo: un campo contiene al massimo %1 caratteri.")
        .arg(Edit::maxTextLength)
        .toStdString();
}

// What a field takes per character once Qt has laid its text out (the text, the copy it
// displays, the glyphs and their positions: about 37 bytes) and its undo entries (about 20
// bytes each, in a vector that may double), with room for the shaping.
constexpr size_t bytesPerCharacter = 96;
// Left over after a paste for the window to go on: laying out, painting, an error box. Qt's
// windowing code does not survive an allocation that fails, so the paste must not take the
// last of the memory. Fetching the clipboard's text is Qt's too, and needs as much to start.
constexpr size_t pastingRoom = size_t(16) << 20;
// A key or an input method's few characters need only the room a window's own work needs.
constexpr size_t typingRoom = windowWorkRoom;

// Throws std::bad_alloc unless a field of `characters` would fit in memory now, with `room`
// to spare.
void ensureRoomFor(qsizetype characters, size_t room)
{
    if (!hasRoomFor(size_t(characters) * bytesPerCharacter + room))
        throw std::bad_alloc();
}

// Freed blocks of a long text stay with the allocator unless it is told to give them back.
void giveBackFreedMemory()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

// Enough for every key a user presses in a field; past it, the field asks QLineEdit each time.
constexpr std::size_t keyClaimsKept = 64;

bool isModifierAlone(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
        return true;
    default:
        return false;
    }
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
    // Qt's own cut at 32767 characters would take a part of a paste; ours refuses it whole
    // first, and this only backs that up.
    setMaxLength(int(maxTextLength));
    setFrame(true);
    setFocusPolicy(Qt::StrongFocus);
}

Edit::~Edit() = default;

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

bool Edit::admits(qsizetype inserted, qsizetype replaced, Entry entry)
{
    bool admitted = false;
    guarded([&] {
        const qsizetype after = text().size() - replaced + inserted;
        if (after > maxTextLength)
            throw StandardError(tooLongMessage());
        try {
            ensureRoomFor(after, entry == Entry::Typed ? typingRoom : pastingRoom);
        } catch (const std::bad_alloc &) {
            throw StandardError(entry == Entry::Typed ? typingRefused : pasteRefused);
        }
        admitted = true;
    });
    return admitted;
}

template<typename Fetch> std::optional<qsizetype> Edit::fetchedLength(Fetch &&fetch)
{
    std::optional<qsizetype> length;
    guarded([&] {
        try {
            // Qt's fetch allocates as the text comes, unchecked: it starts only with room to
            // spare.
            ensureRoomFor(0, pastingRoom);
            length = fetch().size();
        } catch (const std::bad_alloc &) {
            // What the fetch took is given back before the box opens.
            giveBackFreedMemory();
            throw StandardError(pasteRefused);
        }
    });
    // The fetched copy is gone: a refused megabyte leaves nothing behind.
    if (length && *length > maxTextLength)
        giveBackFreedMemory();
    return length;
}

bool Edit::admitsSelectionOf(QClipboard::Mode mode)
{
    const std::optional<qsizetype> pasted
        = fetchedLength([mode] { return QGuiApplication::clipboard()->text(mode); });
    // Qt pastes the X selection at the caret, the clipboard in place of the selection.
    return pasted
        && admits(*pasted, mode == QClipboard::Clipboard ? selectionLength() : 0, Entry::Pasted);
}

void Edit::pasteFrom(QClipboard::Mode mode)
{
    if (isReadOnly() || !admitsSelectionOf(mode))
        return;
    if (mode == QClipboard::Clipboard) {
        paste();
        return;
    }
    // Qt's own paste of the X selection, as its middle button does: at the caret.
    QMouseEvent middle(QEvent::MouseButtonRelease, QPointF(rect().center()),
        mapToGlobal(QPointF(rect().center())), Qt::MiddleButton, Qt::NoButton, Qt::NoModifier);
    QLineEdit::mouseReleaseEvent(&middle);
}

void Edit::replaceSelectedText(const QString &text)
{
    if (isReadOnly() || !admits(text.size(), selectionLength(), Entry::Pasted))
        return;
    insert(text);
}

qreal Edit::layoutX(int position) const
{
    const QString shown = displayText();
    if (!m_layout || shown != m_laidOut) {
        m_laidOut = shown;
        // The characters QLineEdit shows as blanks.
        QString part = shown;
        for (QChar &c : part) {
            if ((c.unicode() < 0x20 && c != u'\t') || c == QChar::LineSeparator
                || c == QChar::ParagraphSeparator || c == QChar::ObjectReplacementCharacter)
                c = u' ';
        }
        m_layout = std::make_unique<QTextLayout>(part, font());
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        option.setFlags(QTextOption::IncludeTrailingSpaces);
        m_layout->setTextOption(option);
        m_layout->beginLayout();
        m_layout->createLine();
        m_layout->endLayout();
    }
    return m_layout->lineAt(0).cursorToX(position);
}

QRect Edit::textLine() const
{
    // As QLineEdit lays its line out: inside its contents, two pixels in from each side,
    // centred in the height.
    constexpr int horizontalMargin = 2;
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    const QRect contents = style()
                               ->subElementRect(QStyle::SE_LineEditContents, &panel, this)
                               .marginsRemoved(textMargins())
                               .adjusted(horizontalMargin, 0, -horizontalMargin, 0);
    const int height = fontMetrics().height();
    return { contents.left(), contents.top() + (contents.height() - height + 1) / 2,
        contents.width(), height };
}

QRect Edit::characterRect(int offset) const
{
    if (offset < 0 || offset >= text().size())
        return {};
    // QLineEdit keeps to itself how far it has scrolled a text wider than the field; its
    // caret rectangle, centred on the caret, tells where the text stands.
    const qreal origin = cursorRect().center().x() - layoutX(cursorPosition());
    const qreal left = origin + layoutX(offset);
    const qreal right = origin + layoutX(offset + 1);
    const QRect line = textLine();
    // A right-to-left character runs the other way.
    const QRect drawn(QPoint(qRound(std::min(left, right)), line.top()),
        QPoint(qRound(std::max(left, right)) - 1, line.bottom()));
    return drawn.intersected(line);
}

int Edit::characterAt(const QPoint &point)
{
    if (!rect().contains(point))
        return -1;
    // The nearest caret position stands at the character's start or at its end.
    const int at = cursorPositionAt(point);
    for (const int candidate : { at, at - 1 }) {
        if (characterRect(candidate).contains(point))
            return candidate;
    }
    return -1;
}

bool Edit::event(QEvent *event)
{
    if (event->type() != QEvent::ShortcutOverride)
        return QLineEdit::event(event);
    // QLineEdit tells whether a key is one of its own by comparing it with each of the
    // platform's editing keys, looked up afresh each time: a good part of the work between a
    // command key (Alt+C) and its answer. Its answer depends on the key and on whether the
    // field is read-only, so it is asked once for each.
    const int key = static_cast<QKeyEvent *>(event)->keyCombination().toCombined();
    const bool readOnly = isReadOnly();
    for (const KeyClaim &claim : m_keyClaims) {
        if (claim.key == key && claim.readOnly == readOnly) {
            event->setAccepted(claim.claimed);
            return true;
        }
    }
    const bool handled = QLineEdit::event(event);
    if (m_keyClaims.size() < keyClaimsKept)
        m_keyClaims.push_back({ key, readOnly, event->isAccepted() });
    return handled;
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
    // A modifier pressed alone edits nothing, and QLineEdit would compare it with each of its
    // editing keys before passing it on; pressed for a command key, it comes first in the
    // command's way.
    if (isModifierAlone(event->key())) {
        event->ignore();
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        pasteFrom(QClipboard::Clipboard);
        event->accept();
        return;
    }
    if (!isReadOnly() && typesText(*event)
        && !admits(event->text().size(), selectionLength(), Entry::Typed)) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void Edit::inputMethodEvent(QInputMethodEvent *event)
{
    const qsizetype replaced
        = event->replacementLength() > 0 ? event->replacementLength() : selectionLength();
    if (!isReadOnly() && !event->commitString().isEmpty()
        && !admits(event->commitString().size(), replaced, Entry::Typed)) {
        event->accept();
        return;
    }
    QLineEdit::inputMethodEvent(event);
}

void Edit::mouseReleaseEvent(QMouseEvent *event)
{
    // The X selection, pasted with the middle button.
    if (event->button() == Qt::MiddleButton && !isReadOnly()
        && QGuiApplication::clipboard()->supportsSelection()
        && !admitsSelectionOf(QClipboard::Selection)) {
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
    for (QAction *action : menu->actions()) {
        if (action->objectName() == u"edit-paste") {
            disconnect(action, &QAction::triggered, nullptr, nullptr);
            connect(action, &QAction::triggered, this, [this] { pasteFrom(); });
        }
    }
    menu->popup(event->globalPos());
}

void Edit::dropEvent(QDropEvent *event)
{
    // A move within the field takes nothing in; anything else is a paste where it falls.
    const bool moves = event->source() == this && event->dropAction() == Qt::MoveAction;
    if (!isReadOnly() && !moves && event->mimeData()->hasText()) {
        const std::optional<qsizetype> dropped
            = fetchedLength([event] { return event->mimeData()->text(); });
        if (!dropped || !admits(*dropped, 0, Entry::Pasted)) {
            event->ignore();
            return;
        }
    }
    QLineEdit::dropEvent(event);
}

} // namespace calc
