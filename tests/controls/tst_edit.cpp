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
    void longTextsKeepNoUndoEntries_data();
    void longTextsKeepNoUndoEntries();
    void shortEditsStayUndoable();
    void clickInLongTextPlacesCaretWhereShown();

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

void TestEdit::longTextsKeepNoUndoEntries_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("expected");

    const QString kept = QStringLiteral("12");
    const QString pasted(Edit::longText + 1, u'7');
    QTest::newRow("pasted with Ctrl+V") << QStringLiteral("paste") << kept + pasted;
    QTest::newRow("emptied by Cancella") << QStringLiteral("clear") << QString();
    QTest::newRow("selected and deleted") << QStringLiteral("delete") << QString();
    QTest::newRow("selected and typed over") << QStringLiteral("type") << QStringLiteral("5");
    QTest::newRow("selected and cut") << QStringLiteral("cut") << QString();
}

void TestEdit::longTextsKeepNoUndoEntries()
{
    QFETCH(QString, how);
    QFETCH(QString, expected);

    const QString longText(Edit::longText + 1, u'7');
    m_first->setFocus();
    QTest::keyClicks(m_first, QStringLiteral("12"));
    QVERIFY(m_first->isUndoAvailable());
    if (how == u"paste") {
        QGuiApplication::clipboard()->setText(longText);
        QTest::keySequence(m_first, QKeySequence::Paste);
    } else {
        QGuiApplication::clipboard()->setText(longText);
        QTest::keySequence(m_first, QKeySequence::Paste);
        if (how == u"clear") {
            m_first->clearText();
        } else {
            m_first->selectAll();
            if (how == u"delete")
                QTest::keyClick(m_first, Qt::Key_Delete);
            else if (how == u"type")
                QTest::keyClick(m_first, Qt::Key_5);
            else
                QTest::keySequence(m_first, QKeySequence::Cut);
        }
    }
    QCOMPARE(m_first->text(), expected);
    // Undo would bring back a long text from entries of 16 bytes a character.
    QVERIFY(!m_first->isUndoAvailable());
    if (how == u"cut")
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("12") + longText);
}

void TestEdit::shortEditsStayUndoable()
{
    m_first->setFocus();
    QTest::keyClicks(m_first, QStringLiteral("12"));
    QGuiApplication::clipboard()->setText(QStringLiteral("34"));
    QTest::keySequence(m_first, QKeySequence::Paste);
    QCOMPARE(m_first->text(), QStringLiteral("1234"));
    QTest::keySequence(m_first, QKeySequence::Undo);
    QCOMPARE(m_first->text(), QStringLiteral("12"));
}

void TestEdit::clickInLongTextPlacesCaretWhereShown()
{
    // The field shows the end of a long text; a click at its left edge lands among the last
    // characters, not at the start where QLineEdit's own reckoning would put it.
    const QString longText = QString(Edit::longText * 2, u'1') + QStringLiteral("2345");
    m_first->setText(longText);
    m_first->setFocus();
    m_first->end(false);
    m_first->repaint();
    QTest::mouseClick(m_first, Qt::LeftButton, {}, QPoint(6, m_first->height() / 2));
    QVERIFY2(m_first->cursorPosition() > longText.size() - 100,
        qPrintable(QString::number(m_first->cursorPosition())));
    QVERIFY(m_first->cursorPosition() < longText.size());

    m_first->setCursorPosition(0);
    m_first->repaint();
    QTest::mouseClick(
        m_first, Qt::LeftButton, {}, QPoint(m_first->width() - 6, m_first->height() / 2));
    QVERIFY2(m_first->cursorPosition() > 0 && m_first->cursorPosition() < 100,
        qPrintable(QString::number(m_first->cursorPosition())));
}

QTEST_MAIN(TestEdit)
#include "tst_edit.moc"
