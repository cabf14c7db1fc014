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
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextLayout>

#include <algorithm>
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
// Left over after a paste for the window to go on: laying out, painting, an error box. Qt's
// windowing code does not survive an allocation that fails, so the paste must not take the
// last of the memory.
constexpr size_t workingRoom = size_t(16) << 20;

// Throws std::bad_alloc unless a field of `characters` would fit in memory now, with working
// room to spare. Only asked for, never touched, the block costs no resident memory.
void ensureRoomFor(qsizetype characters)
{
    const size_t bytes = size_t(characters) * bytesPerCharacter + workingRoom;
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

// How far past the caret a long text is laid out: no character is narrower than a pixel, so
// a field's width in characters always fills it.
int shownSpan(int width)
{
    return std::max(width, 1) * 2;
}

// A part of a long text laid out on one line, with the characters QLineEdit shows as blanks.
class ShownPart final {
public:
    ShownPart(QString part, const QFont &font)
    {
        for (QChar &c : part) {
            if ((c.unicode() < 0x20 && c != u'\t') || c == QChar::LineSeparator
                || c == QChar::ParagraphSeparator || c == QChar::ObjectReplacementCharacter)
                c = u' ';
        }
        m_layout.setText(part);
        m_layout.setFont(font);
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        option.setFlags(QTextOption::IncludeTrailingSpaces);
        m_layout.setTextOption(option);
        m_layout.setCacheEnabled(true);
        m_layout.beginLayout();
        m_line = m_layout.createLine();
        m_layout.endLayout();
    }
    Q_DISABLE_COPY_MOVE(ShownPart)

    QTextLayout &layout() { return m_layout; }
    qreal x(int position) const { return m_line.cursorToX(position); }
    qreal width() const { return m_line.naturalTextWidth(); }
    int at(qreal x) const { return m_line.xToCursor(x); }

private:
    QTextLayout m_layout;
    QTextLine m_line;
};

// The first character from which the text up to `end` fits in `width`, so that `end` stands
// at the right edge.
int startForRightEdge(const QString &all, int end, int width, const QFont &font)
{
    const int base = std::max(0, end - shownSpan(width));
    const ShownPart part(all.mid(base, end - base), font);
    const qreal endX = part.x(end - base);
    int start = part.at(endX - (width - 1));
    while (start < end - base && endX - part.x(start) > width - 1)
        ++start;
    return base + start;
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
    // QLineEdit's caret blinks by a timer of its inner editing object, and every blink asks
    // where the caret stands in the whole text; a long text's caret is steady instead.
    for (QObject *child : children()) {
        if (qstrcmp(child->metaObject()->className(), "QWidgetLineControl") == 0) {
            m_lineControl = child;
            child->installEventFilter(this);
        }
    }
}

bool Edit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_lineControl && event->type() == QEvent::Timer && showsLongText())
        return true;
    return QLineEdit::eventFilter(watched, event);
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
            QString pasted = QGuiApplication::clipboard()->text(mode);
            // QLineEdit's own paste makes a short one an undo step of its own.
            if (mode == QClipboard::Clipboard && pasted.size() <= longText && !hasLongSelection())
                paste();
            else if (!pasted.isEmpty())
                replaceSelection(std::move(pasted));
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

void Edit::replaceSelection(QString inserted)
{
    if (inserted.size() <= longText && !hasLongSelection()) {
        insert(inserted);
        return;
    }
    QString current = text();
    const qsizetype start = hasSelectedText() ? selectionStart() : cursorPosition();
    const qsizetype removed = selectionLength();
    const qsizetype kept = current.size() - removed;
    const qsizetype added = inserted.size();
    ensureRoomFor(kept + added);
    QString changed;
    if (kept == 0) {
        changed = std::move(inserted);
    } else {
        changed.reserve(kept + added);
        changed.append(QStringView(current).left(start));
        changed.append(inserted);
        changed.append(QStringView(current).mid(start + removed));
    }
    // No copy more than the field's own while Qt lays the new text out.
    inserted = QString();
    current = QString();
    // setText starts the undo history again instead of adding an entry per character.
    setText(changed);
    setCursorPosition(int(start + added));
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
    m_pressedAt = -1;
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
            QString dropped = event->mimeData()->text();
            const int length = int(dropped.size());
            deselect();
            setCursorPosition(at);
            replaceSelection(std::move(dropped));
            setSelection(at, length);
        } catch (const std::bad_alloc &) {
            throw StandardError(pasteRefused);
        }
    });
    setFocus(Qt::MouseFocusReason);
}

QRect Edit::textArea() const
{
    // QLineEdit keeps two pixels between its contents and the text on each side.
    constexpr int horizontalMargin = 2;
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    return style()
        ->subElementRect(QStyle::SE_LineEditContents, &panel, this)
        .marginsRemoved(textMargins())
        .adjusted(horizontalMargin, 0, -horizontalMargin, 0);
}

int Edit::firstShown(const QString &all, int width)
{
    const int length = int(all.size());
    const int cursor = cursorPosition();
    int first = std::clamp(m_firstShown, 0, length);
    if (cursor < first)
        first = cursor;
    bool pastRight = cursor - first > shownSpan(width);
    if (!pastRight)
        pastRight = ShownPart(all.mid(first, cursor - first), font()).width() > width - 1;
    if (pastRight) {
        first = startForRightEdge(all, cursor, width, font());
    } else if (first > 0 && length - first <= shownSpan(width)
        && ShownPart(all.mid(first), font()).width() < width - 1) {
        // The end is in view: the text fills the field up to its right edge.
        first = startForRightEdge(all, length, width, font());
    }
    m_firstShown = first;
    return first;
}

int Edit::positionAt(int x) const
{
    const QRect area = textArea();
    const QString all = text();
    const int first = std::clamp(m_firstShown, 0, int(all.size()));
    const ShownPart part(all.mid(first, shownSpan(area.width())), font());
    return first + part.at(x - area.left());
}

void Edit::paintEvent(QPaintEvent *event)
{
    const QString all = text();
    if (all.size() <= longText) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
    const QRect area = textArea();
    painter.setClipRect(area);
    const int first = firstShown(all, area.width());
    const int count = std::min(int(all.size()) - first, shownSpan(area.width()));
    ShownPart part(all.mid(first, count), font());

    QList<QTextLayout::FormatRange> selections;
    if (hasSelectedText()) {
        const int start = std::max(selectionStart() - first, 0);
        const int end = std::min(selectionEnd() - first, count);
        if (start < end) {
            QTextLayout::FormatRange range;
            range.start = start;
            range.length = end - start;
            range.format.setBackground(palette().brush(QPalette::Highlight));
            range.format.setForeground(palette().brush(QPalette::HighlightedText));
            selections << range;
        }
    }
    // Centred in the height, as QLineEdit places its line.
    const QPointF origin(
        area.left(), area.top() + (area.height() - fontMetrics().height() + 1) / 2);
    painter.setPen(palette().color(QPalette::Text));
    part.layout().draw(&painter, origin, selections);
    // A steady caret: QLineEdit's blink does not know where this one stands.
    if (hasFocus() && !isReadOnly()) {
        part.layout().drawCursor(&painter, origin, cursorPosition() - first,
            style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this));
    }
}

void Edit::mousePressEvent(QMouseEvent *event)
{
    if (!showsLongText() || event->button() != Qt::LeftButton) {
        QLineEdit::mousePressEvent(event);
        return;
    }
    const int at = positionAt(event->position().toPoint().x());
    if (event->modifiers() & Qt::ShiftModifier) {
        const int anchor = !hasSelectedText()      ? cursorPosition()
            : cursorPosition() == selectionStart() ? selectionEnd()
                                                   : selectionStart();
        setSelection(anchor, at - anchor);
        m_pressedAt = anchor;
    } else {
        setCursorPosition(at);
        m_pressedAt = at;
    }
    event->accept();
}

void Edit::mouseMoveEvent(QMouseEvent *event)
{
    if (!showsLongText() || m_pressedAt < 0 || !(event->buttons() & Qt::LeftButton)) {
        QLineEdit::mouseMoveEvent(event);
        return;
    }
    const int at = positionAt(event->position().toPoint().x());
    setSelection(m_pressedAt, at - m_pressedAt);
    event->accept();
}

void Edit::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (!showsLongText() || event->button() != Qt::LeftButton) {
        QLineEdit::mouseDoubleClickEvent(event);
        return;
    }
    // The word under the pointer: the run of characters between blanks.
    const QString all = text();
    const int at = std::min(positionAt(event->position().toPoint().x()), int(all.size()));
    int start = at;
    while (start > 0 && !all.at(start - 1).isSpace())
        --start;
    int end = at;
    while (end < all.size() && !all.at(end).isSpace())
        ++end;
    setSelection(start, end - start);
    m_pressedAt = -1;
    event->accept();
}

} // namespace calc
