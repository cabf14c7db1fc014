// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The text area: editable, wraps long lines, never shows a scroll bar, and the tab key moves
// the focus on instead of typing a tab.

#include "controls/memo.h"

#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include <memory>

using calc::Memo;

class TestMemo final : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void wrapsWithoutScrollBars();
    void isEditable();
    void tabKeysMoveTheFocus_data();
    void tabKeysMoveTheFocus();

private:
    std::unique_ptr<QWidget> m_window;
    QLineEdit *m_before = nullptr;
    Memo *m_memo = nullptr;
    QLineEdit *m_after = nullptr;
};

void TestMemo::init()
{
    m_window = std::make_unique<QWidget>();
    m_window->resize(300, 200);
    m_before = new QLineEdit(m_window.get());
    m_before->setGeometry(10, 10, 100, 25);
    m_memo = new Memo(m_window.get());
    m_memo->setGeometry(10, 40, 160, 70);
    m_after = new QLineEdit(m_window.get());
    m_after->setGeometry(10, 120, 100, 25);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

void TestMemo::cleanup()
{
    m_window.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY2(QApplication::topLevelWidgets().isEmpty(), "a top-level window leaked");
}

void TestMemo::wrapsWithoutScrollBars()
{
    // One long line and more lines than fit: the line wraps and still no scroll bar appears.
    const QString longLine
        = QStringLiteral("scrivi il Primo numero e poi il Secondo numero ").repeated(4);
    m_memo->setCaption(longLine + QStringLiteral("\n1\n2\n3\n4\n5\n6\n7\n8\n9"));
    QCoreApplication::processEvents();

    const QTextBlock first = m_memo->document()->firstBlock();
    QCOMPARE(first.text(), longLine);
    QVERIFY2(first.layout()->lineCount() > 1, "the long line was not wrapped");
    QCOMPARE(m_memo->horizontalScrollBar()->maximum(), 0);
    QVERIFY(!m_memo->horizontalScrollBar()->isVisible());
    QVERIFY(!m_memo->verticalScrollBar()->isVisible());
}

void TestMemo::isEditable()
{
    m_memo->setCaption(QStringLiteral("-  scrivi il Primo numero;"));
    m_memo->setFocus();
    m_memo->moveCursor(QTextCursor::End);
    QTest::keyClick(m_memo, Qt::Key_Return);
    QTest::keyClicks(m_memo, QStringLiteral("nota"));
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
    QTest::keyClick(m_memo, key);
    QCOMPARE(QApplication::focusWidget(), forward ? m_after : m_before);
    QCOMPARE(m_memo->toPlainText(), QStringLiteral("testo"));
}

QTEST_MAIN(TestMemo)
#include "tst_memo.moc"
