// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The command keys, pressed as the window system delivers them: each runs what its button's
// click runs, from whichever control has the focus, which stays there; a failing one shows the
// same error box; while a box is open they do nothing to the window.

#include "controls/label.h"
#include "controls/memo.h"
#include "support/form_driver.h"
#include "support/tool_tip.h"

#include <QShortcut>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include <functional>
#include <memory>
#include <utility>

using namespace calc;
using calc::test::FormDriver;

namespace {

// Stands for a control in the data table. The _data function runs before init() has made a window,
// so a row can't hold a widget pointer; control() looks the widget up once the form exists.
enum class From { Edit1, Edit2, Edit3, Memo1 };

// Maps a row's From to the widget of the form under test. The switch has no default, so a compiler
// can warn when an enumerator is added without a case. The caller uses the result unchecked, so
// each enumerator needs its own return.
QWidget *control(const TForm1 &form, From from)
{
    switch (from) {
    case From::Edit1:
        return form.Edit1;
    case From::Edit2:
        return form.edit2;
    case From::Edit3:
        return form.Edit3;
    case From::Memo1:
        return form.Memo1;
    }
    return nullptr;
}

// Calls back on each paint event of one widget.
class PaintSpy final : public QObject {
public:
    // Watches this one widget, not its children. The callback runs inside event delivery, so
    // whatever it captures by reference must outlive the spy.
    PaintSpy(QWidget &widget, std::function<void()> onPaint)
        : m_onPaint(std::move(onPaint))
    {
        widget.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject * /*watched*/, QEvent *event) override
    {
        // A filter sees the event before the widget does, so the callback reads the state that is
        // about to be drawn.
        if (event->type() == QEvent::Paint)
            m_onPaint();
        // Returning false passes the event on; returning true would stop the widget from painting
        // itself.
        return false;
    }

private:
    std::function<void()> m_onPaint;
};

} // namespace

// Lets a pointer to member travel through addColumn() and QFETCH. The rows name a button this way
// because no form exists yet when they are built.
Q_DECLARE_METATYPE(SpeedButton *TForm1::*)

class TestCommandKeys final : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void buttonsTellTheirKeysAndWhatTheyDo_data();
    void buttonsTellTheirKeysAndWhatTheyDo();
    void keyRunsItsCommandAndFocusStays_data();
    void keyRunsItsCommandAndFocusStays();
    void answerIsDrawnBeforeTheKeyIsReleased_data();
    void answerIsDrawnBeforeTheKeyIsReleased();
    void failingKeyShowsTheBoxAndFocusComesBack();
    void keysDoNothingWhileABoxIsOpen();
    void exitKeysCloseTheWindow_data();
    void exitKeysCloseTheWindow();

private:
    // Sends press and release to the native window rather than to a chosen widget, so Qt does the
    // routing: shortcuts get the key first, then the widget with the focus. It needs the window
    // handle, hence the isReady() check in init().
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        QTest::keyClick(m_form->windowHandle(), key, modifiers);
    }

    std::unique_ptr<FormDriver> m_driver;
    // Borrowed from m_driver and valid only between init() and cleanup().
    TForm1 *m_form = nullptr;
};

void TestCommandKeys::init()
{
    m_driver = std::make_unique<FormDriver>();
    QVERIFY(m_driver->isReady());
    m_form = m_driver->form;
}

void TestCommandKeys::cleanup()
{
    m_form = nullptr;
    m_driver.reset();
    // A window or box left over here would carry its focus and shortcuts into the next row.
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void TestCommandKeys::buttonsTellTheirKeysAndWhatTheyDo_data()
{
    QTest::addColumn<SpeedButton * TForm1::*>("button");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<QString>("description");

    QTest::newRow("SpeedButton3") << &TForm1::SpeedButton3 << "Addiz"
                                  << "Addizione (Alt+A)"
                                  << "Somma il primo e il secondo numero";
    QTest::newRow("SpeedButton4") << &TForm1::SpeedButton4 << "Sottr"
                                  << "Sottrazione (Alt+S)"
                                  << "Sottrae il secondo numero dal primo";
    QTest::newRow("SpeedButton1") << &TForm1::SpeedButton1 << "Moltiplic"
                                  << "Moltiplicazione (Alt+M)"
                                  << "Moltiplica il primo numero per il secondo";
    QTest::newRow("SpeedButton2") << &TForm1::SpeedButton2 << "Divis"
                                  << "Divisione (Alt+D)"
                                  << "Divide il primo numero per il secondo, senza resto";
    QTest::newRow("SpeedButton6") << &TForm1::SpeedButton6 << "Cancella"
                                  << "Cancella (Alt+C)"
                                  << "Svuota i due numeri e il risultato";
    QTest::newRow("SpeedButton5") << &TForm1::SpeedButton5 << "Esci"
                                  << "Esci (Alt+E, Ctrl+Q)"
                                  << "Chiude la calcolatrice";
}

void TestCommandKeys::buttonsTellTheirKeysAndWhatTheyDo()
{
    QFETCH(SpeedButton * TForm1::*, button);
    QFETCH(QString, caption);
    QFETCH(QString, toolTip);
    QFETCH(QString, description);

    SpeedButton *shown = m_form->*button;
    // The caption as designed: no letter underlined for the key.
    QCOMPARE(shown->text(), caption);
    QCOMPARE(calc::test::shownToolTip(*shown), toolTip);
    QCOMPARE(shown->accessibleDescription(), description);
    // A button that took the focus on a click would pull it out of the field being typed in.
    QCOMPARE(shown->focusPolicy(), Qt::NoFocus);
}

void TestCommandKeys::keyRunsItsCommandAndFocusStays_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<From>("from");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("sign");

    // The operands are always 20 and 22, so the sum is 42, the difference -2 and the product 440.
    // An empty sign also means that Label5 must be hidden.
    QTest::newRow("Alt+A from Edit1") << Qt::Key_A << From::Edit1 << "42"
                                      << "+";
    QTest::newRow("Alt+S from edit2") << Qt::Key_S << From::Edit2 << "-2"
                                      << "-";
    QTest::newRow("Alt+M from Edit3") << Qt::Key_M << From::Edit3 << "440"
                                      << "X";
    // 20 divided by 22 gives 0, as the remainder is dropped.
    QTest::newRow("Alt+D from Memo1") << Qt::Key_D << From::Memo1 << "0"
                                      << ":";
    QTest::newRow("Alt+C from edit2") << Qt::Key_C << From::Edit2 << ""
                                      << "";
}

void TestCommandKeys::keyRunsItsCommandAndFocusStays()
{
    QFETCH(Qt::Key, key);
    QFETCH(From, from);
    QFETCH(QString, result);
    QFETCH(QString, sign);

    m_driver->type(m_form->Edit1, QStringLiteral("20"));
    m_driver->type(m_form->edit2, QStringLiteral("22"));
    QWidget *focus = control(*m_form, from);
    focus->setFocus(Qt::MouseFocusReason);
    // The text area's focus is its editor's.
    QTRY_VERIFY(focus->hasFocus());
    // Taken before the key press, so the check holds whatever text the memo starts with, and a
    // letter leaking into it shows up.
    const QString notes = m_form->Memo1->toPlainText();

    press(key, Qt::AltModifier);

    QCOMPARE(m_driver->boxes().seen().size(), 0);
    QCOMPARE(m_form->Edit3->text(), result);
    QCOMPARE(m_form->Label5->isVisible(), !sign.isEmpty());
    QCOMPARE(m_form->Label5->caption(), sign);
    const bool cleared = key == Qt::Key_C;
    // Nothing typed: the key is the command's, not a letter for the field.
    QCOMPARE(m_form->Edit1->text(), cleared ? QString() : QStringLiteral("20"));
    QCOMPARE(m_form->edit2->text(), cleared ? QString() : QStringLiteral("22"));
    QCOMPARE(m_form->Memo1->toPlainText(), notes);
    QVERIFY(focus->hasFocus());
}

void TestCommandKeys::answerIsDrawnBeforeTheKeyIsReleased_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<QString>("result");
    QTest::newRow("Alt+A") << Qt::Key_A << "42";
    QTest::newRow("Alt+C") << Qt::Key_C << "";
}

// The result field is painted with its new text while the key press is handled, not once the
// event loop comes round to it after the key's release.
void TestCommandKeys::answerIsDrawnBeforeTheKeyIsReleased()
{
    QFETCH(Qt::Key, key);
    QFETCH(QString, result);

    m_driver->type(m_form->Edit1, QStringLiteral("20"));
    m_driver->type(m_form->edit2, QStringLiteral("22"));
    // Both rows must change this text, to "42" or to nothing; a result equal to the old text might
    // need no repaint.
    m_form->Edit3->setText(QStringLiteral("0"));
    m_form->Edit1->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(m_form->Edit1->hasFocus());
    // Paints still pending from the typing and the focus change are flushed before the spy is
    // installed, or they could be counted as the command's.
    QCoreApplication::sendPostedEvents();
    QStringList painted;
    PaintSpy spy(*m_form->Edit3, [&] { painted << m_form->Edit3->text(); });

    // The key's shortcut, activated as the key press does; QTest's own key presses would run
    // the event loop after it.
    const QKeySequence sequence(Qt::AltModifier | key);
    QShortcut *shortcut = nullptr;
    // The shortcut is looked up by its key sequence, so the test depends on the key being bound
    // through a QShortcut that is a descendant of the form.
    for (QShortcut *candidate : m_form->findChildren<QShortcut *>()) {
        if (candidate->key() == sequence)
            shortcut = candidate;
    }
    QVERIFY(shortcut);

    // Directly connected slots run inside this emit and control doesn't return to the test's event
    // loop, so a paint recorded by the next line was made by the command itself.
    emit shortcut->activated();

    // Comparing the whole list checks the count too: for Alt+A it must be exactly "42" once. No
    // paint, a second one, or one still showing "0" fails.
    QCOMPARE(painted, QStringList { result });
}

void TestCommandKeys::failingKeyShowsTheBoxAndFocusComesBack()
{
    m_driver->type(m_form->Edit1, QStringLiteral("5"));
    m_driver->type(m_form->edit2, QStringLiteral("0"));
    // A marker in the result field: a failed division must leave it alone, neither clearing it nor
    // writing a number.
    m_driver->type(m_form->Edit3, QStringLiteral("before"));
    m_form->Edit3->setFocus(Qt::MouseFocusReason);

    press(Qt::Key_D, Qt::AltModifier);

    const QList<test::SeenBox> &boxes = m_driver->boxes().seen();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.front().text, QStringLiteral("Division by zero."));
    QCOMPARE(boxes.front().title, m_driver->app().title());
    QCOMPARE(boxes.front().icon, QMessageBox::Critical);
    // The focus may return only after the window has become active again, so this check waits
    // while the ones on the box don't.
    QTRY_COMPARE(QApplication::focusWidget(), m_form->Edit3);
    QCOMPARE(m_form->Edit3->text(), QStringLiteral("before"));
    QVERIFY(!m_form->Label5->isVisible());
}

void TestCommandKeys::keysDoNothingWhileABoxIsOpen()
{
    // "x" is not a number, so Alt+A opens the box. It also keeps every arithmetic key failing, so
    // one that got through would show up as a second box.
    m_driver->type(m_form->Edit1, QStringLiteral("x"));
    m_driver->type(m_form->edit2, QStringLiteral("2"));
    m_form->edit2->setFocus(Qt::MouseFocusReason);
    // Every command key, sent to the box and to the window behind it, while the box is open.
    m_driver->boxes().onEachBox([this](QMessageBox &box) {
        for (QWindow *window : { box.windowHandle(), m_form->windowHandle() }) {
            for (const Qt::Key key :
                { Qt::Key_A, Qt::Key_S, Qt::Key_M, Qt::Key_D, Qt::Key_C, Qt::Key_E })
                QTest::keyClick(window, key, Qt::AltModifier);
            QTest::keyClick(window, Qt::Key_Q, Qt::ControlModifier);
        }
    });

    press(Qt::Key_A, Qt::AltModifier);

    QTRY_COMPARE(QApplication::focusWidget(), m_form->edit2);
    QCOMPARE(m_driver->boxes().seen().size(), 1);
    QCOMPARE(m_form->Edit1->text(), QStringLiteral("x"));
    QCOMPARE(m_form->edit2->text(), QStringLiteral("2"));
    QVERIFY(m_form->isVisible());
}

void TestCommandKeys::exitKeysCloseTheWindow_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    // The explicit KeyboardModifiers matches the column's type; a bare Qt::AltModifier is a single
    // enumerator of another type, which QTest would reject for this column.
    QTest::newRow("Alt+E") << Qt::Key_E << Qt::KeyboardModifiers(Qt::AltModifier);
    QTest::newRow("Ctrl+Q") << Qt::Key_Q << Qt::KeyboardModifiers(Qt::ControlModifier);
}

void TestCommandKeys::exitKeysCloseTheWindow()
{
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    // Must exist before the key press, since a spy records only what is emitted after its
    // construction.
    QSignalSpy closed(m_form, &TForm1::closed);

    press(key, modifiers);

    // Exactly one: a key that closed the window twice would fail too. The form is still read after
    // closing, so closing may hide it but must not delete it.
    QCOMPARE(closed.size(), 1);
    QVERIFY(!m_form->isVisible());
}

QTEST_MAIN(TestCommandKeys)
#include "tst_command_keys.moc"
