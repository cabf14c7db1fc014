// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Thousands of random user actions on the real window while its clock ticks fast: clicks on
// every button but "Esci", random texts typed or pasted into the fields, error boxes closed
// from a timer. After every action the window must show what an independent model of the
// calculator says, and afterwards the window must be as it was built.

#include "controls/label.h"
#include "controls/memo.h"
#include "controls/panel.h"
#include "support/calculator_model.h"
#include "support/form_driver.h"

#include <QElapsedTimer>
#include <QMessageBox>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <array>
#include <memory>

using namespace calc;
using calc::test::CalculatorModel;
using calc::test::FakeSystem;
using calc::test::FormDriver;
using calc::test::Ticks;

namespace {

// A longer soak with other seeds: CALC_STORM_SEED and CALC_STORM_ACTIONS (the run prints its seed,
// so that a failing one can be run again).
constexpr quint32 kSeed = 20240917;
// Used when CALC_STORM_ACTIONS is unset, not a number, or not positive.
constexpr int kActions = 3000;

// An unset or unreadable variable falls back to kSeed. Zero is accepted as a seed, which is why
// the parse flag decides and not the value.
quint32 stormSeed()
{
    bool ok = false;
    const uint seed = qEnvironmentVariable("CALC_STORM_SEED").toUInt(&ok);
    return ok ? quint32(seed) : kSeed;
}

// Zero and negative counts fall back to the default, so the storm performs at least one action.
int stormActions()
{
    bool ok = false;
    const int actions = qEnvironmentVariableIntValue("CALC_STORM_ACTIONS", &ok);
    return ok && actions > 0 ? actions : kActions;
}

// Texts of every kind a user might put in a field.
class TextSource {
public:
    // Shares the caller's generator by reference. Texts and actions are thus drawn from one
    // sequence, and the seed alone fixes both.
    explicit TextSource(QRandomGenerator &random)
        : m_random(random)
    {
    }

    // The number of case labels sets the weight: 8 in 20 for whole-range decimals, 3 for small
    // values, 2 for hexadecimal, and 1 for each remaining kind. Adding or removing a draw shifts
    // what a given seed produces from there on.
    QString next()
    {
        // About two texts in three are numbers, so that both kinds of outcome are common.
        switch (m_random.bounded(20)) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 4:
        case 5:
        case 6:
        case 7:
            // The cast spreads the values over the full signed 32-bit range, so about half are
            // negative.
            return decorated(QString::number(qint32(m_random.generate())));
        case 8:
        case 9:
        case 10:
            // Small values: zero divisors and the -1 of the overflowing division.
            return QString::number(m_random.bounded(-3, 4));
        case 11:
            // Neighbours on both sides of each limit, in decimal and hexadecimal, together with
            // bare signs and bare prefixes that have no digits after them.
            return pick({ "2147483647", "2147483648", "-2147483648", "-2147483649", "0", "-0", "+0",
                "0000000000000000000000000000009", "$7FFFFFFF", "$80000000", "$FFFFFFFF",
                "$100000000", "$0FFFFFFFF", "0x", "$", "-", "+" });
        case 12:
        case 13:
            return hexadecimal();
        // The long form is zeros followed by one digit, exactly Edit::maxTextLength characters in
        // all. It is still a valid number, since leading zeros do not count.
        case 14:
            // Too many digits; now and then as many as a field takes.
            if (m_random.bounded(10) == 0)
                return QString(Edit::maxTextLength - 1, u'0')
                    + QString::number(m_random.bounded(10));
            // Gives 11 to 40 digits. Such a text is usually out of range but not by necessity:
            // with enough leading zeros it still fits.
            return digits(11 + int(m_random.bounded(30)));
        // Blanks are accepted in front of a number but not behind or inside it, and a number takes
        // a single sign. So " 7" is 7 while "7 " fails.
        case 16:
            return pick({ " ", "   ", " 7", "  -12", "7 ", "1 2", "- 1", "+-1", "--1" });
        case 17:
            // Digits of other scripts and lookalikes are not numbers here. None of these is plain
            // ASCII, so they reach the field through the clipboard.
            return pick({ "è", "١٢", "１２", "€5", "😀", "ß", "7\u00A0", "٣", "Ⅻ", "\uFEFF1" });
        case 18: {
            QString text = pick({ "\t7", "5\n", "\x01", "\x1b[31m1", "\r", "1\x7f" });
            // One text in four of this kind ends in a zero character, which has to be added
            // separately because the literals are read as zero-terminated strings.
            if (m_random.bounded(4) == 0)
                text += QChar(0);
            return text;
        }
        case 19:
            // Markup and entities have to turn up in the error box as typed, which boxShows()
            // checks by comparing the text.
            return pick({ "<b>1</b>", "&amp;", "<img src=x>", "&#49;", "<!--2-->", "1<br>2" });
        default: // 15

            // Only 15 arrives here: an empty field. Having it as the default also gives each path
            // through the switch a return value.
            return {};
        }
    }

private:
    // The list must not be empty, since an entry is read from it unconditionally. The entries are
    // decoded as UTF-8 because some are not ASCII.
    QString pick(std::initializer_list<const char *> texts)
    {
        const auto index = m_random.bounded(int(texts.size()));
        return QString::fromUtf8(*(texts.begin() + index));
    }

    // Half of the numbers stay bare. A negative one gets neither the plus nor the zeros, since
    // "+-5" and "000-5" would no longer be numbers; blanks may stand before either sign.
    QString decorated(const QString &number)
    {
        switch (m_random.bounded(6)) {
        case 0:
            return QStringLiteral("  ") + number;
        case 1:
            return number.startsWith(u'-') ? number : u'+' + number;
        case 2:
            return number.startsWith(u'-') ? number : QStringLiteral("000") + number;
        default:
            return number;
        }
    }

    // Draws one to nine digits. Eight digits from 80000000 up read as negative, and nine fit only
    // if the first is zero, so both outcomes occur.
    QString hexadecimal()
    {
        static const std::array<const char *, 5> prefixes { "$", "0x", "0X", "x", "X" };
        QString text = QString::fromLatin1(prefixes[m_random.bounded(int(prefixes.size()))]);
        const int count = 1 + int(m_random.bounded(9));
        for (int i = 0; i < count; ++i) {
            // The letter case is drawn anew for each digit, giving mixed texts such as "$aB3".
            const char *const digitsOf
                = m_random.bounded(2) ? "0123456789ABCDEF" : "0123456789abcdef";
            text += QChar::fromLatin1(digitsOf[m_random.bounded(16)]);
        }
        return text;
    }

    QString digits(int count)
    {
        QString text;
        for (int i = 0; i < count; ++i)
            text += QChar(char16_t(u'0' + m_random.bounded(10)));
        return text;
    }

    // Not owned; the generator has to outlive this object.
    QRandomGenerator &m_random;
};

// Text the keyboard can type; anything else comes in through the clipboard.
bool typeable(const QString &text)
{
    // Long texts take the clipboard even when they are plain digits, as the field-filling one from
    // TextSource is.
    if (text.size() > 200)
        return false;
    // Printable ASCII only, from the blank to the tilde. An empty text passes and counts as typed.
    return std::all_of(text.begin(), text.end(),
        [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7f; });
}

// The error box shows a very long message shortened around an ellipsis.
bool boxShows(const QString &boxText, const QString &message)
{
    const QString shown = test::visibleText(boxText);
    // Up to this length the box must show the message in full, without a shortening.
    if (message.size() <= 1000)
        return shown == message;
    // Checks just the two ends and that something was left out, so the test does not depend on
    // where exactly the message is cut.
    return shown.size() < message.size() && shown.startsWith(message.left(200))
        && shown.endsWith(message.right(200));
}

// Keeps failure messages readable when a field holds thousands of characters.
QString describe(const QString &text)
{
    if (text.size() > 60)
        return QStringLiteral("%1 characters beginning '%2'").arg(text.size()).arg(text.left(20));
    return u'\'' + text + u'\'';
}

// What the window shows of itself apart from what the commands and the clock change.
QStringList fixedLook(const TForm1 &form)
{
    // The title is filled in last, so a percent sign in it could not be taken for a place still to
    // be filled.
    QStringList look { QStringLiteral("window %1 %2x%3 '%4'")
                           .arg(form.isVisible())
                           .arg(form.width())
                           .arg(form.height())
                           .arg(form.windowTitle()) };
    for (const QWidget *widget : form.findChildren<QWidget *>()) {
        const QString name = widget->objectName();
        // Names beginning with "qt_" belong to Qt's own helper widgets. They and unnamed widgets
        // are not part of the design and may come and go with use.
        if (name.isEmpty() || name.startsWith(QStringLiteral("qt_")))
            continue;
        // Commands show this label and change its caption, so just its position counts as fixed.
        if (widget == form.Label5) {
            look << QStringLiteral("%1 at %2,%3").arg(name).arg(widget->x()).arg(widget->y());
            continue;
        }
        // Stays empty for the edit fields, whose texts the model checks after each action, and for
        // Panel2, whose caption is the running clock.
        QString caption;
        if (const auto *label = qobject_cast<const Label *>(widget))
            caption = label->caption();
        else if (const auto *button = qobject_cast<const SpeedButton *>(widget))
            caption = button->caption();
        else if (const auto *memo = qobject_cast<const Memo *>(widget))
            caption = memo->toPlainText();
        else if (const auto *panel = qobject_cast<const Panel *>(widget);
                 panel && panel != form.Panel2)
            caption = panel->caption();
        const QRect place = widget->geometry();
        look << QStringLiteral("%1 %2,%3 %4x%5 visible %6 enabled %7 '%8'")
                    .arg(name)
                    .arg(place.x())
                    .arg(place.y())
                    .arg(place.width())
                    .arg(place.height())
                    .arg(widget->isVisible())
                    .arg(widget->isEnabled())
                    .arg(caption);
    }
    return look;
}

// Must agree with the time format the storm sets in FakeSystem::locale: two digits each, so
// 9:05:03 becomes "09:05:03".
QString clockText(const TimeOfDay &time)
{
    return QString::asprintf("%02d:%02d:%02d", time.hour, time.minute, time.second);
}

} // namespace

// Qt Test runs the slots in the order declared here, so the model's reading of texts is checked
// before the storm relies on it.
class TestEventStorm : public QObject {
    Q_OBJECT

private slots:
    void modelReadsFieldsByTheRules_data();
    void modelReadsFieldsByTheRules();
    void randomActionsMatchTheModel();
};

// The model is only worth as much as its reading of the rules; a few of their own examples.
void TestEventStorm::modelReadsFieldsByTheRules_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<qint64>("value");

    const auto ok = [](const char *text, qint64 value) {
        QTest::addRow("'%s'", text) << QString::fromUtf8(text) << true << value;
    };
    // The value column still needs an entry; the zero is not compared, since the test looks at the
    // value of valid texts alone.
    const auto bad = [](const char *text) {
        QTest::addRow("'%s'", text) << QString::fromUtf8(text) << false << qint64(0);
    };
    ok(" 7", 7);
    ok("+7", 7);
    ok("-0", 0);
    ok("2147483647", 2147483647);
    // Written as a 64-bit literal because 2147483648 does not fit a 32-bit int before the minus is
    // applied.
    ok("-2147483648", -2147483648LL);
    ok("000000000000000000005", 5);
    ok("0x1A", 26);
    ok("X1a", 26);
    // Nine digits, but the leading zero does not count. The remaining eight set all 32 bits, which
    // is -1.
    ok("$0FFFFFFFF", -1);
    ok("$80000000", -2147483648LL);
    bad("");
    bad("   ");
    bad("7 ");
    bad("\t7");
    bad("--7");
    bad("2147483648");
    bad("-2147483649");
    bad("$100000000");
    // A sign is accepted before decimal digits but not before a hexadecimal prefix.
    bad("-$1");
    bad("0x");
    bad("1e3");
    bad("１");
}

void TestEventStorm::modelReadsFieldsByTheRules()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(qint64, value);

    const std::optional<std::int64_t> read = test::readField(text);
    // Validity is compared first, so that the value is read from the optional only when there is
    // one.
    QCOMPARE(read.has_value(), valid);
    if (valid)
        QCOMPARE(qint64(*read), value);
}

void TestEventStorm::randomActionsMatchTheModel()
{
    // The fake system's state is static, so it is set before the driver builds the form that reads
    // it.
    FakeSystem::locale = { "%H:%M:%S", "", "", "" };
    // One minute before midnight: the 60th action takes the clock from 23:59:59 to 00:00:00, early
    // in the run.
    FakeSystem::now = { 23, 59, 0, 0 };
    // Boxes are closed as soon as the event loop is idle, so that a storm takes seconds.
    FormDriver driver(Ticks::Fast, 1);
    QVERIFY(driver.isReady());
    TForm1 *form = driver.form;
    // Taken before the first action, as the reference for the comparison at the end.
    const QStringList lookBefore = fixedLook(*form);
    int ticks = 0;
    connect(form->Timer1, &Timer::tick, this, [&ticks] { ++ticks; });

    // Runs parallel to signs: the same index gives the button to click and the sign handed to the
    // model.
    const std::array<SpeedButton *, 4> operators { form->SpeedButton3, form->SpeedButton4,
        form->SpeedButton1, form->SpeedButton2 };
    const std::array<QChar, 4> signs { u'+', u'-', u'X', u':' };
    // The order matches the model's first, second and result, which are chosen by the same index.
    const std::array<Edit *, 3> fields { form->Edit1, form->edit2, form->Edit3 };

    const quint32 seed = stormSeed();
    const int actions = stormActions();
    // Printed before the first action, so that a run that fails halfway has already told its seed.
    qInfo("storm seed %u, %d actions", seed, actions);
    QRandomGenerator random(seed);
    TextSource texts(random);
    CalculatorModel model;
    QElapsedTimer elapsed;
    elapsed.start();
    int clicks = 0;
    int results = 0;

    for (int action = 0; action < actions; ++action) {
        // The clock moves on a second at every action, across midnight.
        FakeSystem::now.second = (FakeSystem::now.second + 1) % 60;
        if (FakeSystem::now.second == 0) {
            FakeSystem::now.minute = (FakeSystem::now.minute + 1) % 60;
            if (FakeSystem::now.minute == 0)
                FakeSystem::now.hour = (FakeSystem::now.hour + 1) % 24;
        }

        QString done;
        QString expectedBox;
        // The list of seen boxes grows through the whole storm, so an action is judged by the
        // difference.
        const qsizetype boxesBefore = driver.boxes().seen().size();
        QWidget *const focusBefore = QApplication::focusWidget();
        // Out of 100 draws, 45 run an operator, 5 clear, 38 fill a field, 5 click into one and 7
        // wait for the clock.
        const quint32 kind = random.bounded(100);
        if (kind < 45) {
            const int which = int(random.bounded(4));
            done = QStringLiteral("click %1").arg(operators[which]->text());
            // The model returns the message it expects in the error box, or an empty text when the
            // command succeeds. It works from its own texts, not from the window.
            expectedBox = model.runOperator(signs[which]);
            driver.click(operators[which]);
            ++clicks;
            // Adds one for a command that gave a result and nothing for one that failed.
            results += expectedBox.isEmpty();
        } else if (kind < 50) {
            done = QStringLiteral("click Cancella");
            model.clear();
            driver.click(form->SpeedButton6);
            ++clicks;
        } else if (kind < 88) {
            // Mostly the two entry fields, sometimes the result field.
            const quint32 roll = random.bounded(10);
            // Rolls 0 to 8 alternate between the entry fields, five for the first and four for the
            // second; roll 9 picks the result field.
            const int which = roll < 9 ? int(roll % 2) : 2;
            Edit *field = fields[which];
            // The model takes the text unchanged, so control and zero characters must also arrive
            // in the field as they are.
            const QString text = texts.next();
            (which == 0 ? model.first : which == 1 ? model.second : model.result) = text;
            if (typeable(text)) {
                done = QStringLiteral("type %1 into %2").arg(describe(text), field->objectName());
                driver.type(field, text);
            } else {
                done = QStringLiteral("paste %1 into %2").arg(describe(text), field->objectName());
                driver.paste(field, text);
            }
        } else if (kind < 93) {
            // Moves the focus without telling the model, since no text, sign or stored number may
            // change by it.
            Edit *field = fields[random.bounded(3)];
            done = QStringLiteral("click into %1").arg(field->objectName());
            QTest::mouseClick(field, Qt::LeftButton);
        } else {
            done = QStringLiteral("let the clock tick");
            // Lets the event loop run so that the fast timer can fire. The clock is compared here
            // and not after each action, because a tick may still be due then.
            QTest::qWait(3);
            QTRY_COMPARE(form->Panel2->caption(), clockText(FakeSystem::now));
        }

        const QString where = QStringLiteral("after action %1 (%2)").arg(action).arg(done);
        const QList<test::SeenBox> &seen = driver.boxes().seen();
        // One box more if the model expects a message, otherwise none.
        QVERIFY2(seen.size() == boxesBefore + (expectedBox.isEmpty() ? 0 : 1), qPrintable(where));
        if (!expectedBox.isEmpty()) {
            QVERIFY2(boxShows(seen.back().text, expectedBox),
                qPrintable(
                    where + QStringLiteral(": box shows %1").arg(describe(seen.back().text))));
            // Checked after failures alone, because a successful command moves the focus to the
            // first field. Returning it may take the event loop a moment, hence the retry.
            QTRY_VERIFY2(QApplication::focusWidget() == focusBefore, qPrintable(where));
        }
        QVERIFY2(form->Edit1->text() == model.first, qPrintable(where));
        QVERIFY2(form->edit2->text() == model.second, qPrintable(where));
        QVERIFY2(form->Edit3->text() == model.result,
            qPrintable(where
                + QStringLiteral(": Edit3 %1, model %2")
                      .arg(describe(form->Edit3->text()), model.result)));
        QVERIFY2(form->Label5->isVisible() == model.signVisible, qPrintable(where));
        QVERIFY2(form->Label5->caption() == model.sign, qPrintable(where));
        QVERIFY2(form->OperatorSign == model.operatorSign, qPrintable(where));
        // The stored numbers are compared after failures too, when the first operand may have been
        // stored without the second.
        QVERIFY2(form->FirstNumber == model.firstNumber, qPrintable(where));
        QVERIFY2(form->SecondNumber == model.secondNumber, qPrintable(where));
    }

    qInfo("storm done: %d clicks, %d results, %lld error boxes, %d ticks, %lld ms", clicks, results,
        qlonglong(driver.boxes().seen().size()), ticks, qlonglong(elapsed.elapsed()));
    // Without a tick the storm would have said nothing about the clock running between the
    // actions.
    QVERIFY(ticks > 0);

    // The window is as it was built, with nothing left over from the boxes but the one error
    // box kept, hidden, for the next error.
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    // Activation can lag behind the closing of the last box, so this waits for it.
    QTRY_COMPARE(QApplication::activeWindow(), form);
    QWidgetList others = QApplication::topLevelWidgets();
    others.removeOne(form);
    QVERIFY2(others.size() <= 1, "more than one box left over");
    for (const QWidget *other : others) {
        QVERIFY(qobject_cast<const QMessageBox *>(other));
        QVERIFY(other->isHidden());
        // With the form as its parent, the kept box is destroyed together with it.
        QCOMPARE(other->parentWidget(), form);
    }
    QVERIFY(form->isEnabled());
    QCOMPARE(fixedLook(*form), lookBefore);
    QTRY_COMPARE(form->Panel2->caption(), clockText(FakeSystem::now));

    // And "Esci" still closes it.
    const qsizetype boxes = driver.boxes().seen().size();
    // Connected before the click so that the signal is counted. This step comes last because it
    // hides the window that the checks above need.
    QSignalSpy closed(form, &TForm1::closed);
    driver.click(form->SpeedButton5);
    QCOMPARE(closed.size(), 1);
    QVERIFY(!form->isVisible());
    // Closing asks nothing and reports nothing, so the number of boxes stays the same.
    QCOMPARE(driver.boxes().seen().size(), boxes);
}

QTEST_MAIN(TestEventStorm)
#include "tst_event_storm.moc"
