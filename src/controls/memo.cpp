// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "controls/memo.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QTextLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace calc {

namespace {

// A text area of the classic kind keeps its text close to its edge.
constexpr int documentMargin = 1;

// Text the area draws as the editor would, character for character: left-to-right scripts
// with nothing the editor's document treats specially (tabs, line and paragraph separators,
// carriage returns, no-break spaces, which it gives back as plain spaces). Any other text is
// handed to the editor at once.
bool drawsAsEditor(const QString &text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) {
        return c == u'\n'
            || (c.unicode() >= 0x20 && c.unicode() < 0x590 && c.unicode() != 0xa0 && c.isPrint());
    });
}

// The editor's font: the area's own, with what it leaves open taken from the font the
// toolkit gives editors of its class (a platform theme may give them a fixed-pitch one).
QFont editorFont(const QFont &areaFont)
{
    return areaFont.resolve(QApplication::font("QPlainTextEdit"));
}

} // namespace

Memo::Memo(QWidget *parent)
    : QFrame(parent)
{
    // As the editor sets itself up.
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    // An editor given colours of its own by the platform would look different from the
    // drawing, so it is made at once there.
    if (QApplication::palette("QPlainTextEdit") != QApplication::palette())
        editor();
}

void Memo::setCaption(const QString &text)
{
    // Once the area is on screen, a new text reaches screen readers as the editor tells it.
    if (m_editor || isVisible() || !drawsAsEditor(text)) {
        editor()->setPlainText(text);
        return;
    }
    m_caption = text;
    update();
}

QString Memo::toPlainText() const
{
    if (m_editor)
        return m_editor->toPlainText();
    // drawsAsEditor's text comes back from the editor unchanged.
    return m_caption;
}

QPlainTextEdit *Memo::editor()
{
    if (m_editor)
        return m_editor;
    {
        // What the editor tells of itself while it is set up is the area's already.
        const QScopedValueRollback making(m_making, true);
        auto *editor = new QPlainTextEdit(this);
        if (testAttribute(Qt::WA_SetStyle))
            editor->setStyle(style());
        editor->setFrameStyle(frameStyle());
        editor->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        editor->setTabChangesFocus(true);
        editor->setFocusPolicy(Qt::StrongFocus);
        editor->document()->setDocumentMargin(documentMargin);
        editor->setPlainText(m_caption);
        m_caption.clear();
        editor->setAccessibleName(accessibleName());
        editor->setAccessibleDescription(accessibleDescription());
        editor->setGeometry(rect());
        m_editor = editor;
    }
    QPlainTextEdit *editor = m_editor;
    if (isVisible())
        editor->show();

    // The editor takes the area's place in the tab order and the focus it has. Next to it
    // first: the proxy moves the area to just before its first child.
    const bool focused = QApplication::focusWidget() == this;
    setTabOrder(this, editor);
    setFocusProxy(editor);
    if (focused && !editor->hasFocus())
        editor->setFocus(Qt::OtherFocusReason);
    return editor;
}

bool Memo::forwardToEditor(QEvent *event)
{
    if (!m_editor || m_forwarding)
        return false;
    const QScopedValueRollback forwarding(m_forwarding, true);
    const auto partAt = [this](QPointF position) {
        QWidget *part = childAt(position.toPoint());
        return part ? part : m_editor;
    };
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        QWidget *part = m_editor->viewport();
        QMouseEvent passed(mouse->type(), part->mapFrom(this, mouse->position()),
            mouse->scenePosition(), mouse->globalPosition(), mouse->button(), mouse->buttons(),
            mouse->modifiers(), mouse->pointingDevice());
        passed.setTimestamp(mouse->timestamp());
        QCoreApplication::sendEvent(part, &passed);
        break;
    }
    case QEvent::Wheel: {
        const auto *wheel = static_cast<QWheelEvent *>(event);
        QWidget *part = partAt(wheel->position());
        QWheelEvent passed(part->mapFrom(this, wheel->position()), wheel->globalPosition(),
            wheel->pixelDelta(), wheel->angleDelta(), wheel->buttons(), wheel->modifiers(),
            wheel->phase(), wheel->inverted(), wheel->source(), wheel->pointingDevice());
        passed.setTimestamp(wheel->timestamp());
        QCoreApplication::sendEvent(part, &passed);
        break;
    }
    case QEvent::ContextMenu: {
        const auto *menu = static_cast<QContextMenuEvent *>(event);
        QWidget *part = partAt(menu->pos());
        QContextMenuEvent passed(
            menu->reason(), part->mapFrom(this, menu->pos()), menu->globalPos(), menu->modifiers());
        QCoreApplication::sendEvent(part, &passed);
        break;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        QWidget *part = partAt(drop->position());
        const QPointF at = part->mapFrom(this, drop->position());
        const auto pass = [&](QDropEvent &passed) {
            QCoreApplication::sendEvent(part, &passed);
            drop->setDropAction(passed.dropAction());
            drop->setAccepted(passed.isAccepted());
        };
        if (event->type() == QEvent::DragEnter) {
            QDragEnterEvent passed(at.toPoint(), drop->possibleActions(), drop->mimeData(),
                drop->buttons(), drop->modifiers());
            pass(passed);
        } else if (event->type() == QEvent::DragMove) {
            QDragMoveEvent passed(at.toPoint(), drop->possibleActions(), drop->mimeData(),
                drop->buttons(), drop->modifiers());
            pass(passed);
        } else {
            QDropEvent passed(
                at, drop->possibleActions(), drop->mimeData(), drop->buttons(), drop->modifiers());
            pass(passed);
        }
        return true;
    }
    case QEvent::KeyPress: {
        // Sent on as it is.
        QCoreApplication::sendEvent(m_editor, event);
        break;
    }
    default:
        return false;
    }
    // The toolkit has already offered it to the area's parents, from the part it was sent to.
    event->accept();
    return true;
}

bool Memo::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::FocusIn:
        if (!m_editor) {
            editor();
            return true;
        }
        break;
    case QEvent::Enter:
        editor();
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::KeyPress:
        // Only the event that makes the editor is the area's to pass on: once the editor
        // is there, what reaches the area comes up from it. (A shortcut's override asks
        // only whether a key is wanted, and the area is never the focus widget to be asked.)
        if (!m_editor) {
            editor();
            m_mouseHeld = event->type() == QEvent::MouseButtonPress;
            if (forwardToEditor(event))
                return true;
        }
        break;
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        // The press that made the editor holds the mouse here until it is released.
        if (m_mouseHeld && !m_forwarding) {
            m_mouseHeld = static_cast<QMouseEvent *>(event)->buttons() != Qt::NoButton;
            if (forwardToEditor(event))
                return true;
        }
        break;
    default:
        break;
    }
    return QFrame::event(event);
}

void Memo::changeEvent(QEvent *event)
{
    QFrame::changeEvent(event);
    // The toolkit does not hand a widget's own style on to its children.
    if (event->type() == QEvent::StyleChange && m_editor && testAttribute(Qt::WA_SetStyle))
        m_editor->setStyle(style());
    // The drawing knows left-to-right text only.
    if (event->type() == QEvent::LayoutDirectionChange && layoutDirection() != Qt::LeftToRight)
        editor();
}

void Memo::paintEvent(QPaintEvent *)
{
    if (m_editor)
        return;
    // As the editor paints: its frame, then its viewport's base colour, then each paragraph
    // laid out as its plain-text document lays out a block, the first one margin down.
    QPainter painter(this);
    drawFrame(&painter);
    const QRect page = contentsRect();
    painter.fillRect(page, palette().brush(QPalette::Base));
    painter.setClipRect(page);
    painter.translate(page.topLeft());
    painter.setPen(palette().color(QPalette::Text));

    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    const QFont font = editorFont(this->font());
    const qreal lineWidth
        = (page.width() > 0 ? qreal(page.width()) : qreal(INT_MAX)) - 2 * documentMargin;
    qreal top = documentMargin;
    for (const QString &paragraph : m_caption.split(u'\n')) {
        QTextLayout layout(paragraph, font);
        layout.setTextOption(option);
        layout.setCacheEnabled(true);
        layout.beginLayout();
        qreal height = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLeadingIncluded(true);
            line.setLineWidth(lineWidth);
            line.setPosition(QPointF(documentMargin, height));
            height += line.height();
            if (line.leading() < 0)
                height += std::ceil(line.leading());
        }
        layout.endLayout();
        layout.draw(&painter, QPointF(0, top));
        top += layout.boundingRect().bottom();
        if (top > page.height())
            break;
    }
}

} // namespace calc
