// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The entry field: starts empty and editable, takes text of any length, and selects all of
// its text when the focus arrives other than by the mouse.

#include "controls/edit.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

#include <memory>

using calc::Edit;

class TestEdit final : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startsEmptyAndEditable();
    void takesTextBeyondQtsDefaultLimit_data();
    void takesTextBeyondQtsDefaultLimit();
    void selectsAllUnlessFocusedByMouse_data();
    void selectsAllUnlessFocusedByMouse();
    void tabSelectsAllClickPlacesCaret();

private:
    std::unique_ptr<QWidget> m_window;
    Edit *m_first = nullptr;
    Edit *m_second = nullptr;
};

void TestEdit::init()
{
    m_window = std::make_unique<QWidget>();
    m_window->resize(300, 100);
    m_first = new Edit(m_window.get());
    m_first->setGeometry(10, 10, 120, 30);
    m_second = new Edit(m_window.get());
    m_second->setGeometry(150, 10, 120, 30);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

void TestEdit::cleanup()
{
    m_window.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY2(QApplication::topLevelWidgets().isEmpty(), "a top-level window leaked");
}

void TestEdit::startsEmptyAndEditable()
{
    QVERIFY(m_first->text().isEmpty());
    QVERIFY(!m_first->isReadOnly());
    QVERIFY(m_first->hasFrame());
    QCOMPARE(m_first->focusPolicy(), Qt::StrongFocus);

    m_first->setFocus();
    QTest::keyClicks(m_first, QStringLiteral("-12a"));
    QCOMPARE(m_first->text(), QStringLiteral("-12a"));
}

void TestEdit::takesTextBeyondQtsDefaultLimit_data()
{
    QTest::addColumn<QString>("how");

    QTest::newRow("set") << QStringLiteral("set");
    QTest::newRow("typed after the default limit") << QStringLiteral("typed");
    QTest::newRow("pasted") << QStringLiteral("pasted");
}

void TestEdit::takesTextBeyondQtsDefaultLimit()
{
    QFETCH(QString, how);

    // QLineEdit's own default stops at 32767 characters.
    const QString beyond(40000, u'7');
    QString expected = beyond;
    m_first->setFocus();
    if (how == u"set") {
        m_first->setText(beyond);
    } else if (how == u"typed") {
        m_first->setText(beyond.left(32767));
        m_first->end(false);
        QTest::keyClicks(m_first, QStringLiteral("123"));
        expected = beyond.left(32767) + QStringLiteral("123");
    } else {
        QGuiApplication::clipboard()->setText(beyond);
        m_first->paste();
    }
    QCOMPARE(m_first->text().size(), expected.size());
    QCOMPARE(m_first->text(), expected);
}

void TestEdit::selectsAllUnlessFocusedByMouse_data()
{
    QTest::addColumn<Qt::FocusReason>("reason");
    QTest::addColumn<bool>("selectsAll");

    QTest::newRow("tab") << Qt::TabFocusReason << true;
    QTest::newRow("backtab") << Qt::BacktabFocusReason << true;
    QTest::newRow("shortcut") << Qt::ShortcutFocusReason << true;
    QTest::newRow("program") << Qt::OtherFocusReason << true;
    QTest::newRow("mouse") << Qt::MouseFocusReason << false;
    // The window coming back to the front, or a popup closing, returns the focus to where the
    // user left it: the caret stays and nothing is selected.
    QTest::newRow("window reactivated") << Qt::ActiveWindowFocusReason << false;
    QTest::newRow("popup closed") << Qt::PopupFocusReason << false;
}

void TestEdit::selectsAllUnlessFocusedByMouse()
{
    QFETCH(Qt::FocusReason, reason);
    QFETCH(bool, selectsAll);

    m_first->setText(QStringLiteral("12345"));
    m_first->setCursorPosition(2);
    m_second->setFocus();
    QVERIFY(!m_first->hasSelectedText());

    m_first->setFocus(reason);
    QVERIFY(m_first->hasFocus());
    QCOMPARE(m_first->selectedText(), selectsAll ? QStringLiteral("12345") : QString());
    if (!selectsAll)
        QCOMPARE(m_first->cursorPosition(), 2);
}

void TestEdit::tabSelectsAllClickPlacesCaret()
{
    m_first->setText(QStringLiteral("12345"));
    m_second->setText(QStringLiteral("678"));
    m_first->setFocus();
    m_first->deselect();

    QTest::keyClick(m_first, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), m_second);
    QCOMPARE(m_second->selectedText(), QStringLiteral("678"));

    QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, {}, m_first->geometry().center());
    QCOMPARE(QApplication::focusWidget(), m_first);
    QVERIFY(!m_first->hasSelectedText());
}

QTEST_MAIN(TestEdit)
#include "tst_edit.moc"
