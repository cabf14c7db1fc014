// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The text area: editable, wraps long lines, never shows a scroll bar, and the tab key moves
// the focus on instead of typing a tab.

#include "controls/memo.h"

#include <QApplication>
#include <QEnterEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QWheelEvent>

#include <functional>
#include <memory>

using calc::Memo;

// Puts a Memo into a small window, works it with focus, key, mouse, wheel and drag events, and
// checks its text, its focus and the editor it makes. init() builds a window with the memo between
// two line edits, the neighbours that Backtab and Tab should reach, and cleanup() destroys it
// again. The first-use test replaces that memo, because it needs one that gets its text before it
// is shown; its data rows carry each kind of use as a function.
class TestMemo final : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void wrapsWithoutScrollBars();
    void isEditable();
    void tabKeysMoveTheFocus_data();
    void tabKeysMoveTheFocus();
    void firstUseMakesTheEditor_data();
    void firstUseMakesTheEditor();
    void editorColoursOfTheirOwnMakeItAtOnce();

private:
    // Owns the three widgets below as their parent, so the plain pointers dangle once it is reset.
    std::unique_ptr<QWidget> m_window;
    QLineEdit *m_before = nullptr;
    Memo *m_memo = nullptr;
    QLineEdit *m_after = nullptr;
};

// QTest runs this before each test function and each data row, so no row meets an editor made by
// an earlier one.
void TestMemo::init()
{
    m_window = std::make_unique<QWidget>();
    m_window->resize(300, 200);
    // Qt's default tab order is the order of creation: line edit, memo, line edit.
    m_before = new QLineEdit(m_window.get());
    m_before->setGeometry(10, 10, 100, 25);
    m_memo = new Memo(m_window.get());
    m_memo->setGeometry(10, 40, 160, 70);
    m_after = new QLineEdit(m_window.get());
    m_after->setGeometry(10, 120, 100, 25);
    m_window->show();
    // Active, not just exposed: QApplication::focusWidget() is null while the application has no
    // active window.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

void TestMemo::cleanup()
{
    m_window.reset();
    // Carries out deletions still queued by deleteLater(), so that they are not counted as leaks
    // below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY2(QApplication::topLevelWidgets().isEmpty(), "a top-level window leaked");
}

void TestMemo::wrapsWithoutScrollBars()
{
    // One long line and more lines than fit: the line wraps and still no scroll bar appears.
    const QString longLine
        = QStringLiteral("scrivi il Primo numero e poi il Secondo numero ").repeated(4);
    // 47 characters four times make a first line of 188 in an area 160 pixels wide, and nine more
    // lines follow in a height of 70, so the text overflows both ways.
    m_memo->setCaption(longLine + QStringLiteral("\n1\n2\n3\n4\n5\n6\n7\n8\n9"));
    QCoreApplication::processEvents();

    QPlainTextEdit *editor = m_memo->editor();
    const QTextBlock first = editor->document()->firstBlock();
    // Wrapping must be a matter of layout only: the block still holds the line without added
    // breaks.
    QCOMPARE(first.text(), longLine);
    QVERIFY2(first.layout()->lineCount() > 1, "the long line was not wrapped");
    // A hidden bar could still have somewhere to scroll; a maximum of 0 shows that nothing sticks
    // out sideways.
    QCOMPARE(editor->horizontalScrollBar()->maximum(), 0);
    QVERIFY(!editor->horizontalScrollBar()->isVisible());
    QVERIFY(!editor->verticalScrollBar()->isVisible());
}

void TestMemo::isEditable()
{
    m_memo->setCaption(QStringLiteral("-  scrivi il Primo numero;"));
    m_memo->setFocus();
    QVERIFY(m_memo->hasFocus());
    m_memo->editor()->moveCursor(QTextCursor::End);
    // Keys go to whichever widget really holds the focus, which need not be the memo itself.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("nota"));
    QCOMPARE(m_memo->toPlainText(), QStringLiteral("-  scrivi il Primo numero;\nnota"));
}

void TestMemo::tabKeysMoveTheFocus_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<bool>("forward");

    QTest::newRow("tab") << Qt::Key_Tab << true;
    QTest::newRow("backtab") << Qt::Key_Backtab << false;
}

void TestMemo::tabKeysMoveTheFocus()
{
    QFETCH(Qt::Key, key);
    QFETCH(bool, forward);

    m_memo->setCaption(QStringLiteral("testo"));
    m_memo->setFocus();
    QTest::keyClick(QApplication::focusWidget(), key);
    QCOMPARE(QApplication::focusWidget(), forward ? m_after : m_before);
    // The focus could move and a tab still be typed, so the text is compared too.
    QCOMPARE(m_memo->toPlainText(), QStringLiteral("testo"));
}

using Use = std::function<void(Memo *)>;

void TestMemo::firstUseMakesTheEditor_data()
{
    QTest::addColumn<Use>("use");
    // Whether the memo should have the focus after the use; the next column is the text it should
    // then hold.
    QTest::addColumn<bool>("focused");
    QTest::addColumn<QString>("text");

    QTest::newRow("focus") << Use([](Memo *memo) { memo->setFocus(Qt::TabFocusReason); }) << true
                           << "testo";
    QTest::newRow("click") << Use([](Memo *memo) { QTest::mouseClick(memo, Qt::LeftButton); })
                           << true << "testo";
    // The key is sent straight to the memo without focusing it, so it must arrive in the new
    // editor: x goes in before "testo", giving "xtesto", and the focus stays elsewhere.
    QTest::newRow("key") << Use([](Memo *memo) { QTest::keyClick(memo, Qt::Key_X); }) << false
                         << "xtesto";
    QTest::newRow("pointer over it") << Use([](Memo *memo) {
        QEnterEvent enter(
            QPointF(5, 5), memo->mapToGlobal(QPointF(5, 5)), memo->mapToGlobal(QPointF(5, 5)));
        QCoreApplication::sendEvent(memo, &enter);
    }) << false << "testo";
    QTest::newRow("wheel") << Use([](Memo *memo) {
        // An angle of -120 is one notch of an ordinary wheel, turned towards the user.
        QWheelEvent wheel(QPointF(5, 5), memo->mapToGlobal(QPointF(5, 5)), QPoint(),
            QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(memo, &wheel);
    }) << false << "testo";
    QTest::newRow("text dragged over it") << Use([](Memo *memo) {
        // The event only borrows this data. Both can live on the stack because sendEvent() returns
        // after the event is handled.
        QMimeData text;
        text.setText(QStringLiteral("nota"));
        QDragEnterEvent enter(
            QPoint(20, 20), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(memo, &enter);
        // Taken as the editor takes it.
        QVERIFY(enter.isAccepted());
        QCOMPARE(enter.dropAction(), Qt::CopyAction);
    }) << false << "testo";
    QTest::newRow("new text") << Use([](Memo *memo) { memo->setCaption(QStringLiteral("altro")); })
                              << false << "altro";
}

// Until it is used the area draws its text itself; the first use makes the editor, which
// fills the area, holds its text and takes the focus the area is given.
void TestMemo::firstUseMakesTheEditor()
{
    QFETCH(Use, use);
    QFETCH(bool, focused);
    QFETCH(QString, text);

    // A new area, given its text before it is shown, as the window gives it.
    m_memo->deleteLater();
    // Deletes the old memo now instead of in a later pass of the event loop. m_memo dangles from
    // here on, hence the local pointer.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto *memo = new Memo(m_window.get());
    memo->setGeometry(10, 40, 160, 70);
    memo->setCaption(QStringLiteral("testo"));
    // The new memo was created after m_after and would come last in the tab order; these two calls
    // put it between the line edits.
    QWidget::setTabOrder(m_before, memo);
    QWidget::setTabOrder(memo, m_after);
    memo->show();
    QCOMPARE(memo->toPlainText(), QStringLiteral("testo"));
    // Neither showing the memo nor reading its text counts as a use.
    QVERIFY(!memo->madeEditor());

    use(memo);
    QPlainTextEdit *editor = memo->madeEditor();
    QVERIFY(editor);
    QVERIFY(editor->isVisible());
    // The editor's geometry is relative to the memo, so filling it means starting at 0,0 with the
    // memo's size.
    QCOMPARE(editor->geometry(), memo->rect());
    QCOMPARE(editor->toPlainText(), text);
    QCOMPARE(memo->toPlainText(), text);
    QCOMPARE(memo->hasFocus(), focused);
    if (focused)
        QCOMPARE(QApplication::focusWidget(), editor);
    // The editor has the area's place in the tab order.
    m_before->setFocus();
    // Walks forwards and then backwards through all three stops. Were the area still a stop beside
    // its editor, one of these presses would end there.
    QTest::keyClick(m_before, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), editor);
    QTest::keyClick(editor, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), m_after);
    QTest::keyClick(m_after, Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), editor);
    QTest::keyClick(editor, Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), m_before);
}

// Where the platform gives editors colours of their own, the area's drawing would not show
// them: the editor is there from the start.
void TestMemo::editorColoursOfTheirOwnMakeItAtOnce()
{
    const QPalette before = QApplication::palette("QPlainTextEdit");
    QPalette own = QApplication::palette();
    own.setColor(QPalette::Base, Qt::darkGreen);
    QApplication::setPalette(own, "QPlainTextEdit");
    auto *memo = new Memo(m_window.get());
    memo->show();
    QPlainTextEdit *editor = memo->madeEditor();
    const QColor base = editor ? editor->palette().color(QPalette::Base) : QColor();
    // Put back before the first check, because a failing check leaves the function and the palette
    // would carry over into later tests.
    QApplication::setPalette(before, "QPlainTextEdit");
    QVERIFY(editor);
    QCOMPARE(base, QColor(Qt::darkGreen));
    memo->setStyle(QApplication::style());
    QCOMPARE(editor->style(), memo->style());
}

QTEST_MAIN(TestMemo)
#include "tst_memo.moc"
