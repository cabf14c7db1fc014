// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The operator and clear commands, worked through the real buttons of the real window: the
// result and sign they show, the error box of each failure, and that a failure changes
// nothing the user can see.

#include "controls/label.h"
#include "support/form_driver.h"

#include <QSignalSpy>
#include <QTest>

#include <limits>
#include <memory>

using namespace calc;
using calc::test::FormDriver;

namespace {

// Searches the form's whole widget tree, so buttons nested inside panels are found too, and
// returns the first whose shown text equals the caption. The rows name their buttons this way.
// Null means that no button carries that text.
SpeedButton *buttonCaptioned(const TForm1 &form, const QString &caption)
{
    for (SpeedButton *button : form.findChildren<SpeedButton *>()) {
        if (button->text() == caption)
            return button;
    }
    return nullptr;
}

// What the user can see of the calculator, apart from the clock.
struct VisibleState {
    // The member order matters: visibleState() fills the struct by position.
    QString first;
    QString second;
    QString result;
    bool signVisible = false;
    QString sign;
    // Compared by address and not owned. Null when no widget has the focus.
    QWidget *focus = nullptr;

    // Compares member by member, so a member added here joins the before and after check without
    // further work.
    bool operator==(const VisibleState &) const = default;
};

// Takes copies of the texts, so a snapshot stays as it was when the form changes later. The focus
// is part of it, so take it once the focus has settled.
VisibleState visibleState(const TForm1 &form)
{
    return { form.Edit1->text(), form.edit2->text(), form.Edit3->text(), form.Label5->isVisible(),
        form.Label5->caption(), QApplication::focusWidget() };
}

// QCOMPARE finds this overload by the argument's type and prints both states with it when they
// differ. Qt Test frees the returned buffer with delete[], which is why it comes from qstrdup().
char *toString(const VisibleState &state)
{
    // The strings go in through one arg() call, which replaces the places in a single pass. A
    // field text that itself contains "%2" is therefore printed as it stands.
    const QString text
        = QStringLiteral("Edit1 '%1', edit2 '%2', Edit3 '%3', Label5 %4 '%5', focus %6")
              .arg(state.first, state.second, state.result,
                  state.signVisible ? QStringLiteral("shown") : QStringLiteral("hidden"),
                  state.sign, state.focus ? state.focus->objectName() : QStringLiteral("none"));
    return qstrdup(text.toUtf8().constData());
}

// Planted in FirstNumber and SecondNumber before a failing command. They differ from each other
// and from the operands in the failing rows, so finding 111 or 222 afterwards shows that the
// command did not write that number.
const Integer kUnsetFirst = 111;
const Integer kUnsetSecond = 222;

} // namespace

class TestCommands : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void operatorShowsResultAndSign_data();
    void operatorShowsResultAndSign();
    void failingCommandChangesNothingVisible_data();
    void failingCommandChangesNothingVisible();
    void clearKeepsTheSign();
    void clearBeforeAnyCommandLeavesTheSignHidden();
    void doubleClickRunsTheCommandTwice_data();
    void doubleClickRunsTheCommandTwice();

private:
    // Owns the driver for one data row. init() makes it and cleanup() destroys it.
    std::unique_ptr<FormDriver> m_driver;
    // Borrowed from the driver, so it is valid only between init() and cleanup().
    TForm1 *m_form = nullptr;
};

// Qt Test calls this before each data row, so a row starts with a new window and an empty list of
// seen boxes. If the driver is not ready, the failed check keeps the test function from running
// with a null form.
void TestCommands::init()
{
    m_driver = std::make_unique<FormDriver>();
    QVERIFY(m_driver->isReady());
    m_form = m_driver->form;
}

// Runs after a failed row as well. The driver has to go first: the check then finds a window or
// error box that outlived it, before it can disturb the next row.
void TestCommands::cleanup()
{
    m_form = nullptr;
    m_driver.reset();
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void TestCommands::operatorShowsResultAndSign_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("button");
    // The numbers that the fields must have been read as, kept apart from the texts because "$10"
    // has to be stored as 16.
    QTest::addColumn<Integer>("firstValue");
    QTest::addColumn<Integer>("secondValue");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("sign");

    // The values are streamed in the order and with the types of the columns above; Qt Test stops
    // on a mismatch, so a new column has to be added in both places.
    const auto row
        = [](const char *name, const char *first, const char *second, const char *button,
              Integer firstValue, Integer secondValue, const char *result, const char *sign) {
              QTest::newRow(name) << QString::fromUtf8(first) << QString::fromUtf8(second)
                                  << QString::fromUtf8(button) << firstValue << secondValue
                                  << QString::fromUtf8(result) << QString::fromUtf8(sign);
          };
    // The rows pair these limits with the texts -2147483648 and 2147483647, so they rely on
    // Integer having 32 bits.
    const Integer min = std::numeric_limits<Integer>::min();
    const Integer max = std::numeric_limits<Integer>::max();

    // The same operands give 17, 7, 60 and 2, so a button wired to the wrong operation cannot
    // pass.
    row("12 Addiz 5", "12", "5", "Addiz", 12, 5, "17", "+");
    row("12 Sottr 5", "12", "5", "Sottr", 12, 5, "7", "-");
    row("12 Moltiplic 5", "12", "5", "Moltiplic", 12, 5, "60", "X");
    row("12 Divis 5", "12", "5", "Divis", 12, 5, "2", ":");
    // Sums, differences and products wrap around without a message.
    row("sum wraps past the top", "2147483647", "1", "Addiz", max, 1, "-2147483648", "+");
    // The true difference is -2147483649; adding 2^32 brings it back into range as 2147483647.
    row("difference wraps past the bottom", "-2147483648", "1", "Sottr", min, 1, "2147483647", "-");
    // The product is exactly 2^32, whose low 32 bits are all zero.
    row("product wraps to zero", "65536", "65536", "Moltiplic", 65536, 65536, "0", "X");
    row("lowest times -1 wraps to itself", "-2147483648", "-1", "Moltiplic", min, -1, "-2147483648",
        "X");
    // Quotients are truncated toward zero.
    row("-7 Divis 2", "-7", "2", "Divis", -7, 2, "-3", ":");
    // The exact quotient is -3.5. Rounding down would give -4, so the rows with one negative
    // operand tell truncation from flooring.
    row("7 Divis -2", "7", "-2", "Divis", 7, -2, "-3", ":");
    row("1 Divis 2", "1", "2", "Divis", 1, 2, "0", ":");
    row("0 Divis 5", "0", "5", "Divis", 0, 5, "0", ":");
    // The lowest value is a fine dividend by itself; it is the divisor -1 that overflows, as a
    // failing case further down shows.
    row("lowest Divis 1", "-2147483648", "1", "Divis", min, 1, "-2147483648", ":");
    // Whatever the conversion accepts, the result is decimal.
    row("hexadecimal with $", "$10", "1", "Addiz", 16, 1, "17", "+");
    // Both texts are 1 * 16 + 10 = 26, whichever prefix or letter case is used.
    row("hexadecimal with 0x and X", "0x1A", "X1a", "Addiz", 26, 26, "52", "+");
    // Eight digits fill the 32 bits, sign bit included: $FFFFFFFF is -1 and $80000000 is the
    // lowest value. Then -1 + 2147483648 = 2147483647 fits without wrapping.
    row("eight hexadecimal digits are negative", "$FFFFFFFF", "$80000000", "Sottr", -1, min,
        "2147483647", "-");
    row("leading blanks and a plus sign", "  7", "+7", "Moltiplic", 7, 7, "49", "X");
    // Leading zeros do not count toward the range, however many there are, and "-0" is plain 0.
    row("leading zeros", "000000000000000000005", "-0", "Sottr", 5, 0, "5", "-");
}

void TestCommands::operatorShowsResultAndSign()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, button);
    QFETCH(Integer, firstValue);
    QFETCH(Integer, secondValue);
    QFETCH(QString, result);
    QFETCH(QString, sign);

    SpeedButton *operatorButton = buttonCaptioned(*m_form, button);
    QVERIFY(operatorButton);
    m_driver->type(m_form->Edit1, first);
    m_driver->type(m_form->edit2, second);
    // Text the user typed into the result field is replaced.
    m_driver->type(m_form->Edit3, QStringLiteral("typed"));
    // The sign has to start hidden, or the check after the click would not prove that the command
    // showed it.
    QVERIFY(!m_form->Label5->isVisible());

    m_driver->click(operatorButton);

    // Checked first, because an unexpected error box explains the mismatches that would follow.
    QCOMPARE(m_driver->boxes().seen().size(), 0);
    QCOMPARE(m_form->Edit3->text(), result);
    QVERIFY(m_form->Label5->isVisible());
    QCOMPARE(m_form->Label5->caption(), sign);
    QCOMPARE(m_form->OperatorSign, sign);
    QCOMPARE(m_form->FirstNumber, firstValue);
    QCOMPARE(m_form->SecondNumber, secondValue);
    // The operands stay as typed: "$10" is not rewritten as 16.
    QCOMPARE(m_form->Edit1->text(), first);
    QCOMPARE(m_form->edit2->text(), second);
    // A successful command leaves the focus in the first field, whereas a failing one returns it
    // to where it was.
    QCOMPARE(QApplication::focusWidget(), m_form->Edit1);
}

void TestCommands::failingCommandChangesNothingVisible_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("afterSuccess");
    QTest::addColumn<QString>("message");
    QTest::addColumn<Integer>("firstStored");
    QTest::addColumn<Integer>("secondStored");

    // One case becomes two rows, so the cases are held in a table and not streamed directly. The
    // message quotes the text of the field that failed, which tells the two fields apart.
    struct Case {
        const char *name;
        const char *first;
        const char *second;
        const char *button;
        const char *message;
        Integer firstStored;
        Integer secondStored;
    };
    // Needed for the last case: -2147483648 divided by -1 would be 2147483648, one more than an
    // Integer holds.
    const Integer min = std::numeric_limits<Integer>::min();
    const Case cases[] = {
        // The first field is read first: when it fails nothing is stored.
        { "both fields empty", "", "", "Addiz", "'' is not a valid integer value.", kUnsetFirst,
            kUnsetSecond },
        { "both fields wrong", "12a", "x", "Sottr", "'12a' is not a valid integer value.",
            kUnsetFirst, kUnsetSecond },
        { "first blanks only", "   ", "1", "Moltiplic", "'   ' is not a valid integer value.",
            kUnsetFirst, kUnsetSecond },
        { "first with a trailing blank", "7 ", "1", "Divis", "'7 ' is not a valid integer value.",
            kUnsetFirst, kUnsetSecond },
        { "first one past the top", "2147483648", "1", "Addiz",
            "'2147483648' is not a valid integer value.", kUnsetFirst, kUnsetSecond },
        { "first signed hexadecimal", "-$1", "1", "Addiz", "'-$1' is not a valid integer value.",
            kUnsetFirst, kUnsetSecond },
        // The second field fails after the first has been stored.
        { "second field empty", "12", "", "Addiz", "'' is not a valid integer value.", 12,
            kUnsetSecond },
        { "second not a number", "12", "5a", "Sottr", "'5a' is not a valid integer value.", 12,
            kUnsetSecond },
        { "second one past the bottom", "1", "-2147483649", "Moltiplic",
            "'-2147483649' is not a valid integer value.", 1, kUnsetSecond },
        { "second markup", "1", "<b>1</b>", "Divis", "'<b>1</b>' is not a valid integer value.", 1,
            kUnsetSecond },
        // A failed division has stored both operands.
        { "division by zero", "5", "0", "Divis", "Division by zero.", 5, 0 },
        { "division by hexadecimal zero", "5", "$0", "Divis", "Division by zero.", 5, 0 },
        { "overflowing division", "-2147483648", "-1", "Divis", "Integer overflow.", min, -1 },
    };
    for (const Case &c : cases) {
        // The suffix keeps the two row names of a case distinct, as in "division by zero, after a
        // sum".
        for (const bool afterSuccess : { false, true }) {
            QTest::addRow("%s, %s", c.name, afterSuccess ? "after a sum" : "as the first command")
                << QString::fromUtf8(c.first) << QString::fromUtf8(c.second)
                << QString::fromUtf8(c.button) << afterSuccess << QString::fromUtf8(c.message)
                << c.firstStored << c.secondStored;
        }
    }
}

void TestCommands::failingCommandChangesNothingVisible()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, button);
    QFETCH(bool, afterSuccess);
    QFETCH(QString, message);
    QFETCH(Integer, firstStored);
    QFETCH(Integer, secondStored);

    // Gives the failure something to spoil: either the result 3 with its sign showing, or a text
    // of the user's own with the sign still hidden.
    if (afterSuccess) {
        m_driver->type(m_form->Edit1, QStringLiteral("1"));
        m_driver->type(m_form->edit2, QStringLiteral("2"));
        m_driver->click(m_form->SpeedButton3);
        QCOMPARE(m_form->Edit3->text(), QStringLiteral("3"));
    } else {
        m_driver->type(m_form->Edit3, QStringLiteral("mine"));
    }
    // Has to follow the sum above, which stores its own operands in these two members.
    m_form->FirstNumber = kUnsetFirst;
    m_form->SecondNumber = kUnsetSecond;
    // Kept separately because OperatorSign is a member of the form and not part of what
    // visibleState() reads.
    const QString signBefore = m_form->OperatorSign;

    m_driver->type(m_form->Edit1, first);
    m_driver->type(m_form->edit2, second);
    // The focus is in the second field, put there by the mouse.
    QTest::mouseClick(m_form->edit2, Qt::LeftButton);
    // Waits, since a focus change may need the event loop. The snapshot below would otherwise
    // record the wrong widget.
    QTRY_COMPARE(QApplication::focusWidget(), m_form->edit2);
    const VisibleState before = visibleState(*m_form);

    m_driver->click(buttonCaptioned(*m_form, button));

    const QList<test::SeenBox> &boxes = m_driver->boxes().seen();
    // Exactly one box: with both fields wrong, the command stops at the first and does not report
    // the second.
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(test::visibleText(boxes.front().text), message);
    QCOMPARE(boxes.front().title, m_driver->app().title());
    QCOMPARE(boxes.front().icon, QMessageBox::Critical);
    QCOMPARE(boxes.front().buttons, QStringList { QStringLiteral("OK") });
    // Plain text keeps the "<b>1</b>" of the markup row readable as typed; automatic detection
    // could render it as bold.
    QCOMPARE(boxes.front().textFormat, Qt::PlainText);
    QCOMPARE(boxes.front().modality, Qt::ApplicationModal);

    // The focus comes back once the box has gone; everything else was never touched.
    QTRY_COMPARE(QApplication::focusWidget(), m_form->edit2);
    QCOMPARE(visibleState(*m_form), before);
    QCOMPARE(m_form->OperatorSign, signBefore);
    // The stored numbers may change although nothing visible does. With "12" and "5a" the first
    // becomes 12 and the second keeps 222.
    QCOMPARE(m_form->FirstNumber, firstStored);
    QCOMPARE(m_form->SecondNumber, secondStored);
    QVERIFY(m_form->isEnabled());
}

// Clearing empties the three texts but leaves the sign label and OperatorSign of the last command
// in place.
void TestCommands::clearKeepsTheSign()
{
    m_driver->type(m_form->Edit1, QStringLiteral("12"));
    m_driver->type(m_form->edit2, QStringLiteral("5"));
    m_driver->click(m_form->SpeedButton3);
    QCOMPARE(m_form->Edit3->text(), QStringLiteral("17"));

    m_driver->click(buttonCaptioned(*m_form, QStringLiteral("Cancella")));

    QCOMPARE(m_driver->boxes().seen().size(), 0);
    QCOMPARE(m_form->Edit1->text(), QString());
    QCOMPARE(m_form->edit2->text(), QString());
    QCOMPARE(m_form->Edit3->text(), QString());
    QVERIFY(m_form->Label5->isVisible());
    QCOMPARE(m_form->Label5->caption(), QStringLiteral("+"));
    QCOMPARE(m_form->OperatorSign, QStringLiteral("+"));
    QCOMPARE(QApplication::focusWidget(), m_form->Edit1);

    // The emptied first field is what the next command trips on.
    m_driver->click(m_form->SpeedButton3);
    // The list covers the whole test, so a count of one also confirms that the clear raised no
    // box.
    QCOMPARE(m_driver->boxes().seen().size(), 1);
    QCOMPARE(
        m_driver->boxes().seen().front().text, QStringLiteral("'' is not a valid integer value."));
    QCOMPARE(m_form->Label5->caption(), QStringLiteral("+"));
}

// The texts are not numbers on purpose: clearing does not convert them, so no error box may
// appear.
void TestCommands::clearBeforeAnyCommandLeavesTheSignHidden()
{
    m_driver->type(m_form->Edit1, QStringLiteral("abc"));
    m_driver->type(m_form->Edit3, QStringLiteral("def"));

    m_driver->click(m_form->SpeedButton6);

    QCOMPARE(m_driver->boxes().seen().size(), 0);
    QCOMPARE(m_form->Edit1->text(), QString());
    QCOMPARE(m_form->Edit3->text(), QString());
    QVERIFY(!m_form->Label5->isVisible());
    QCOMPARE(m_form->OperatorSign, QString());
}

// A valid division gives 12 : 4 = 3 both times, because the operands stay in their fields. A
// division by zero reports twice and leaves the text "before" in the result field.
void TestCommands::doubleClickRunsTheCommandTwice_data()
{
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QStringList>("messages");

    QTest::newRow("valid") << QStringLiteral("4") << QStringLiteral("3") << QStringList {};
    QTest::newRow("division by zero")
        << QStringLiteral("0") << QStringLiteral("before")
        << QStringList { QStringLiteral("Division by zero."), QStringLiteral("Division by zero.") };
}

void TestCommands::doubleClickRunsTheCommandTwice()
{
    QFETCH(QString, second);
    QFETCH(QString, result);
    QFETCH(QStringList, messages);

    m_driver->type(m_form->Edit1, QStringLiteral("12"));
    m_driver->type(m_form->edit2, second);
    m_driver->type(m_form->Edit3, QStringLiteral("before"));
    // Has to exist before the double click. In the valid row the second run shows the same 3, so
    // only the count of clicks reveals that there were two.
    QSignalSpy clicks(m_form->SpeedButton2, &QAbstractButton::clicked);

    // Through the window, as the window system delivers it: press, release, press, release,
    // with the second press turned into a double click.
    SpeedButton *divide = m_form->SpeedButton2;
    // The event goes to the native window, so the button's centre is mapped into the form's
    // coordinates first.
    QTest::mouseDClick(
        m_form->windowHandle(), Qt::LeftButton, {}, divide->mapTo(m_form, divide->rect().center()));

    QCOMPARE(clicks.size(), 2);
    QStringList shown;
    for (const test::SeenBox &box : m_driver->boxes().seen())
        shown << box.text;
    QCOMPARE(shown, messages);
    QCOMPARE(m_form->Edit3->text(), result);
    // A row without messages is a row that succeeded, and only a success shows the sign.
    QCOMPARE(m_form->Label5->isVisible(), messages.isEmpty());
}

QTEST_MAIN(TestCommands)
#include "tst_commands.moc"
