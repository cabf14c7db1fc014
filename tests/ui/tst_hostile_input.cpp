// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Input a user would not normally give, through the real window: huge pastes, markup, bytes
// that are not text. Each must fail or succeed exactly as its text says, be shown as it came
// in, and leave the window and its error box working.

#include "controls/label.h"
#include "support/calculator_model.h"
#include "support/form_driver.h"

#include <QAccessible>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QTextLayout>

#include <cstddef>
#include <memory>

using namespace calc;
using calc::test::FormDriver;
using calc::test::notAnInteger;
using calc::test::visibleText;

namespace {

// A valid sum after whatever went before: the window still computes.
bool stillComputes(FormDriver &driver)
{
    // The caller's driver is used as it stands, whatever text the earlier steps left in the
    // fields, because typing replaces a field's contents.
    TForm1 &form = *driver.form;
    // The list of boxes may already hold entries from the test so far. Only its growth counts, so
    // one expected error before this point does not make the answer false.
    const qsizetype boxesBefore = driver.boxes().seen().size();
    driver.type(form.Edit1, QStringLiteral("20"));
    driver.type(form.edit2, QStringLiteral("22"));
    driver.click(form.SpeedButton3);
    return form.Edit3->text() == QStringLiteral("42")
        && form.Label5->caption() == QStringLiteral("+")
        && driver.boxes().seen().size() == boxesBefore && form.isEnabled();
}

// Whether a text laid out on one line, in the direction given, reads "'", then the user's text,
// then the message's own words from left to right: the opening quote at the left, every
// position of the user's text after it, and each character of the words after those.
bool readsInOrder(
    const QString &text, const QFont &font, Qt::LayoutDirection direction, qsizetype wordsFrom)
{
    // The layout is built directly from the text and font, without a widget, so the same string
    // can be measured under each paragraph direction.
    QTextLayout layout(text, font);
    QTextOption option;
    option.setTextDirection(direction);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    // A line this wide leaves no reason to wrap, so all the horizontal positions below come from
    // one line and can be compared.
    line.setLineWidth(1e6);
    layout.endLayout();
    if (layout.lineCount() != 1)
        return false;
    // Position 0 is the left edge of the opening quote in a message that reads left to right, and
    // wordsFrom is the left edge of the closing quote. These two bound the user's text.
    const qreal open = line.cursorToX(0);
    const qreal close = line.cursorToX(int(wordsFrom));
    // Positions between the quotes need not increase, since Hebrew runs right to left; each one
    // only has to lie within the bounds. Equality with the closing edge is allowed because the
    // last position of the user's text may touch the quote, while equality with the opening edge
    // would put text at or before the first quote.
    for (qsizetype i = 1; i < wordsFrom; ++i) {
        const qreal x = line.cursorToX(int(i));
        if (x <= open || x > close)
            return false;
    }
    // Here the order is strict: each character must end to the right of where it starts. A full
    // stop or word pulled to the left by right-to-left text would break this. The last step asks
    // for position text.size(), the valid cursor place after the final character.
    for (qsizetype i = wordsFrom; i < text.size(); ++i) {
        if (line.cursorToX(int(i + 1)) <= line.cursorToX(int(i)))
            return false;
    }
    return true;
}

// The bytes of a literal, embedded NULs included.
template<std::size_t size> QByteArray raw(const char (&literal)[size])
{
    // The array size includes the terminating NUL, so one is taken off, and the explicit length
    // keeps QByteArray from stopping at an earlier NUL. "12\0" joined with "34" is an array of 6
    // and gives 5 bytes; "\0" alone is an array of 2 and gives 1.
    return QByteArray(literal, size - 1);
}

} // namespace

// Runs each row against a window of its own, because Qt Test calls init and cleanup around every
// data row. Most tests follow one path: fill the fields, press an operation, look at the recorded
// error box and the fields, then do a valid sum to show the window survived.
class TestHostileInput : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void longestPasteFailsAndTheBoxStaysUsable_data();
    void longestPasteFailsAndTheBoxStaysUsable();
    void pastePastTheBoundIsRefusedWhole_data();
    void pastePastTheBoundIsRefusedWhole();
    void textUpToTheBoundIsReadWhole_data();
    void textUpToTheBoundIsReadWhole();
    void markupIsShownLiterally_data();
    void markupIsShownLiterally();
    void rawClipboardBytesAreShownAsPasted_data();
    void rawClipboardBytesAreShownAsPasted();
    void userTextStaysInsideItsQuotes_data();
    void userTextStaysInsideItsQuotes();

private:
    // Owns the driver, and the window goes away with it; cleanup checks this.
    std::unique_ptr<FormDriver> m_driver;
    // Borrowed from the driver, so it is valid only between init and cleanup.
    TForm1 *m_form = nullptr;
};

void TestHostileInput::init()
{
    // A failed check here keeps Qt Test from running the test function, so the tests can use
    // m_form without testing it for null.
    m_driver = std::make_unique<FormDriver>();
    QVERIFY(m_driver->isReady());
    m_form = m_driver->form;
}

void TestHostileInput::cleanup()
{
    // The borrowed pointer is cleared before its driver goes, and the check comes last: a window
    // or message box still alive after the driver is destroyed fails the row that left it.
    m_form = nullptr;
    m_driver.reset();
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void TestHostileInput::longestPasteFailsAndTheBoxStaysUsable_data()
{
    QTest::addColumn<bool>("intoFirst");
    QTest::addColumn<QString>("text");

    // Exactly the bound, the longest text a field still takes. The repeated phrase has 15
    // characters, so with a bound of 4096 it is repeated 273 times and gives 4095, just inside.
    const qsizetype longest = Edit::maxTextLength;
    QTest::newRow("digits into the first field") << true << QString(longest, u'9');
    QTest::newRow("letters into the first field") << true << QString(longest, u'x');
    QTest::newRow("digits into the second field") << false << QString(longest, u'1');
    QTest::newRow("blanks and words into the second field")
        << false << QStringLiteral("no number here ").repeated(longest / 15);
}

void TestHostileInput::longestPasteFailsAndTheBoxStaysUsable()
{
    QFETCH(bool, intoFirst);
    QFETCH(QString, text);

    // Only one operand is bad. The other gets a valid 3, so the single box expected below can only
    // concern the long text.
    Edit *field = intoFirst ? m_form->Edit1 : m_form->edit2;
    m_driver->type(intoFirst ? m_form->edit2 : m_form->Edit1, QStringLiteral("3"));
    // A marker in the result field, which would be lost if the failed calculation wrote or cleared
    // the result.
    m_driver->type(m_form->Edit3, QStringLiteral("kept"));
    m_driver->paste(field, text);
    QCOMPARE(field->text().size(), text.size());

    QRect boxFrame;
    QRect screen;
    // The frame and screen are read while the box is open, since the recorded boxes are inspected
    // only after the click has returned.
    m_driver->boxes().onEachBox([&](QMessageBox &box) {
        boxFrame = box.frameGeometry();
        screen = box.screen()->availableGeometry();
    });
    m_driver->click(m_form->SpeedButton1);

    QCOMPARE(m_driver->boxes().seen().size(), 1);
    // The box shows the start and the end of the message and fits on the screen.
    const QString message = notAnInteger(text);
    const QString shown = visibleText(m_driver->boxes().seen().front().text);
    QVERIFY2(shown.size() < 10'000, qPrintable(QString::number(shown.size())));
    // Only the two ends are compared, because the box may leave out the middle of a long message.
    QVERIFY(shown.startsWith(message.left(100)));
    QVERIFY(shown.endsWith(message.right(100)));
    QVERIFY2(screen.contains(boxFrame),
        qPrintable(QStringLiteral("box %1x%2 on a screen of %3x%4")
                       .arg(boxFrame.width())
                       .arg(boxFrame.height())
                       .arg(screen.width())
                       .arg(screen.height())));
    // Failure changes neither the result nor the operand, and the operator label stays hidden.
    QCOMPARE(m_form->Edit3->text(), QStringLiteral("kept"));
    QCOMPARE(field->text().size(), text.size());
    QVERIFY(!m_form->Label5->isVisible());

    // Replaces the callback that writes to this function's local variables, as the remaining step
    // needs no measurements.
    m_driver->boxes().onEachBox({});
    QVERIFY(stillComputes(*m_driver));
}

void TestHostileInput::pastePastTheBoundIsRefusedWhole_data()
{
    QTest::addColumn<bool>("intoFirst");
    QTest::addColumn<QString>("text");

    QTest::newRow("one character past it, into the first field")
        << true << QString(Edit::maxTextLength + 1, u'9');
    // Far beyond the bound as well as just past it, so the refusal does not depend on how much is
    // too much.
    QTest::newRow("a million digits into the first field") << true << QString(1'000'000, u'9');
    QTest::newRow("ten million letters into the second field")
        << false << QString(10'000'000, u'x');
}

void TestHostileInput::pastePastTheBoundIsRefusedWhole()
{
    QFETCH(bool, intoFirst);
    QFETCH(QString, text);

    Edit *field = intoFirst ? m_form->Edit1 : m_form->edit2;
    // The earlier text tells a refusal from a cut: a shortened paste would change the field, while
    // a refused one leaves 12.
    m_driver->type(field, QStringLiteral("12"));
    m_driver->paste(field, text);

    QCOMPARE(field->text(), QStringLiteral("12"));
    // No button has been pressed yet, so this one box comes from the paste itself and not from
    // reading a number.
    QCOMPARE(m_driver->boxes().seen().size(), 1);
    QCOMPARE(m_driver->boxes().seen().front().text,
        QStringLiteral("Testo troppo lungo: un campo contiene al massimo 4096 caratteri."));
    QVERIFY(stillComputes(*m_driver));
}

void TestHostileInput::textUpToTheBoundIsReadWhole_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("result");
    QTest::addColumn<bool>("fails");

    // Cut anywhere each of these would read as another number or fail.
    const qsizetype longer = Edit::maxTextLength - 3;
    QTest::newRow("zeros before 12")
        << QString(longer, u'0') + QStringLiteral("12") << QStringLiteral("13") << false;
    QTest::newRow("blanks before 7")
        << QString(longer, u' ') + QStringLiteral("7") << QStringLiteral("8") << false;
    // The fullest row: 2 + (bound - 3) + 1 characters is the bound exactly. The value is 15, and
    // the test adds 1, hence 16.
    QTest::newRow("zeros after hexadecimal prefix")
        << QStringLiteral("0x") + QString(longer, u'0') + QStringLiteral("F")
        << QStringLiteral("16") << false;
    QTest::newRow("zeros before a letter")
        << QString(longer, u'0') + QStringLiteral("a") << QString() << true;
}

void TestHostileInput::textUpToTheBoundIsReadWhole()
{
    QFETCH(QString, text);
    QFETCH(QString, result);
    QFETCH(bool, fails);

    m_driver->paste(m_form->Edit1, text);
    m_driver->type(m_form->edit2, QStringLiteral("1"));
    QCOMPARE(m_form->Edit1->text(), text);

    // Adds the 1 in the second field, so a pasted 12 gives 13 and a pasted 7 gives 8.
    m_driver->click(m_form->SpeedButton3);

    QCOMPARE(m_form->Edit3->text(), result);
    QCOMPARE(m_driver->boxes().seen().size(), fails ? 1 : 0);
    if (fails) {
        const QString message = notAnInteger(text);
        const QString shown = visibleText(m_driver->boxes().seen().front().text);
        QVERIFY(shown.startsWith(message.left(100)));
        // The letter that makes the text invalid is its last character, so the end of the message
        // must still show it.
        QVERIFY(shown.endsWith(QStringLiteral("000a' is not a valid integer value.")));
    }
    // Reading the number must not tidy the field: leading zeros and blanks remain after success as
    // well as failure.
    QCOMPARE(m_form->Edit1->text(), text);
}

void TestHostileInput::markupIsShownLiterally_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("bold") << QStringLiteral("<b>1</b>");
    QTest::newRow("image") << QStringLiteral("<img src=\"file:///etc/passwd\" width=9999>");
    QTest::newRow("link") << QStringLiteral("<a href=\"http://example.com/\">12</a>");
    QTest::newRow("entity") << QStringLiteral("&amp;");
    // Decoded as HTML this would be the digit 7, a valid number, so an error proves the entity was
    // not decoded.
    QTest::newRow("numeric entity of a digit") << QStringLiteral("&#55;");
    QTest::newRow("escaped script") << QStringLiteral("&lt;script&gt;alert(1)&lt;/script&gt;");
    QTest::newRow("unclosed tag") << QStringLiteral("<table><tr><td>");
    QTest::newRow("comment") << QStringLiteral("<!-- 7 -->");
}

void TestHostileInput::markupIsShownLiterally()
{
    QFETCH(QString, text);

    // Typed, so it also goes through the keyboard path; and in either field.
    for (Edit *field : { m_form->Edit1, m_form->edit2 }) {
        // The loop uses one window twice, so the first pass's box must be forgotten for the count
        // of one to hold again.
        m_driver->boxes().clear();
        // Both fields are reset to a valid number first. Without this the second pass would still
        // have markup in Edit1, and the error could come from the wrong field.
        m_driver->type(m_form->Edit1, QStringLiteral("1"));
        m_driver->type(m_form->edit2, QStringLiteral("1"));
        m_driver->type(field, text);
        QCOMPARE(field->text(), text);

        m_driver->click(m_form->SpeedButton4);

        QCOMPARE(m_driver->boxes().seen().size(), 1);
        const test::SeenBox &box = m_driver->boxes().seen().front();
        // A message box left to detect the format itself could render such text as rich text, so
        // the format is checked as well as the words.
        QCOMPARE(box.textFormat, Qt::PlainText);
        QCOMPARE(visibleText(box.text), notAnInteger(text));
        QCOMPARE(m_form->Edit3->text(), QString());
    }
    QVERIFY(stillComputes(*m_driver));
}

void TestHostileInput::rawClipboardBytesAreShownAsPasted_data()
{
    QTest::addColumn<QByteArray>("bytes");

    // The literal is split because "\034" would be read as one octal escape instead of a NUL
    // followed by 34.
    QTest::newRow("embedded NUL") << raw("12\0"
                                         "34");
    QTest::newRow("NUL alone") << raw("\0");
    QTest::newRow("NUL after a number") << raw("7\0");
    // Split for a similar reason: a hexadecimal escape takes in every hexadecimal digit that
    // follows, so the 2 would join \xfe.
    QTest::newRow("bytes that are never UTF-8") << raw("1\xff\xfe"
                                                       "2");
    QTest::newRow("cut UTF-8 sequence") << raw("7\xe2\x82");
    // A lenient decoder would turn these two bytes into the digit 1, which would then be accepted
    // as a number.
    QTest::newRow("overlong encoding of a digit") << raw("\xc0\xb1");
    QTest::newRow("encoded surrogate") << raw("\xed\xa0\x80"
                                              "5");
    QTest::newRow("Latin-1 text") << raw("caf\xe9");
    QTest::newRow("control characters") << raw("\x01\x02\x7f"
                                               "5");
    QTest::newRow("terminal escape") << raw("\x1b[31m5\x1b[0m");
    QTest::newRow("line breaks") << raw("1\r\n2");
    // A tab is not treated like the leading blanks of the earlier test, which are skipped: this
    // row expects an error.
    QTest::newRow("tab before digits") << raw("\t7");
    // These are digits in Unicode, with the values 1 and 2, yet this row and the next expect them
    // to be refused.
    QTest::newRow("Arabic-Indic digits") << raw("\xd9\xa1\xd9\xa2");
    QTest::newRow("fullwidth digits") << raw("\xef\xbc\x91\xef\xbc\x92");
}

void TestHostileInput::rawClipboardBytesAreShownAsPasted()
{
    QFETCH(QByteArray, bytes);

    auto data = std::make_unique<QMimeData>();
    data->setData(QStringLiteral("text/plain"), bytes);
    // The expected text is whatever Qt decodes from the bytes, so the test relies on no particular
    // replacement for malformed ones. It must be taken before the data is moved into the paste
    // below.
    const QString pasted = data->text();
    QVERIFY(!pasted.isEmpty());
    m_driver->type(m_form->edit2, QStringLiteral("1"));

    m_driver->paste(m_form->Edit1, std::move(data));
    QCOMPARE(m_form->Edit1->text(), pasted);

    m_driver->click(m_form->SpeedButton3);

    // Not a number, whatever it looks like; the box names what the field holds.
    QCOMPARE(m_driver->boxes().seen().size(), 1);
    QCOMPARE(visibleText(m_driver->boxes().seen().front().text), notAnInteger(pasted));
    QCOMPARE(m_form->Edit1->text(), pasted);
    QCOMPARE(m_form->Edit3->text(), QString());
    QVERIFY(stillComputes(*m_driver));
}

void TestHostileInput::userTextStaysInsideItsQuotes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");

    // Direction controls and Hebrew are expected unchanged, while characters that would break or
    // disturb the line are expected as visible symbols, one for each: "\r\n" becomes two.
    QTest::newRow("right-to-left override")
        << QStringLiteral("\u202E12") << QStringLiteral("\u202E12");
    QTest::newRow("Hebrew") << QStringLiteral("שלום") << QStringLiteral("שלום");
    QTest::newRow("Hebrew and digits") << QStringLiteral("12 שלום") << QStringLiteral("12 שלום");
    QTest::newRow("newline") << QStringLiteral("1\n2") << QStringLiteral("1␊2");
    QTest::newRow("tab") << QStringLiteral("\t7") << QStringLiteral("␉7");
    QTest::newRow("carriage return") << QStringLiteral("1\r\n2") << QStringLiteral("1␍␊2");
    // The explicit length of 3 keeps the final NUL, at which the conversion would otherwise stop.
    QTest::newRow("NUL") << QString::fromUtf16(u"12\0", 3) << QStringLiteral("12␀");
    // A paragraph separator ends every open isolate in the bidirectional algorithm, so it has to
    // be replaced for the override after it to stay enclosed.
    QTest::newRow("paragraph separator and override")
        << QStringLiteral("\u20291\u202E2") << QStringLiteral("␤1\u202E2");
}

void TestHostileInput::userTextStaysInsideItsQuotes()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);

    QString labelText;
    QString accessibleText;
    QFont font;
    Qt::LayoutDirection direction = Qt::LeftToRight;
    // The values are copied out while the box is open. Its label is found by its text, since a
    // message box can hold other labels, such as the one for its icon.
    m_driver->boxes().onEachBox([&](QMessageBox &box) {
        for (QLabel *label : box.findChildren<QLabel *>()) {
            if (label->text() != box.text())
                continue;
            labelText = label->text();
            font = label->font();
            direction = label->layoutDirection();
            // The interface can be null; accessibleText then stays empty and the comparison below
            // fails.
            if (QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(label))
                accessibleText = accessible->text(QAccessible::Name);
        }
    });
    m_driver->type(m_form->edit2, QStringLiteral("1"));
    m_driver->paste(m_form->Edit1, text);
    QCOMPARE(m_form->Edit1->text(), text);
    m_driver->click(m_form->SpeedButton3);

    QCOMPARE(m_driver->boxes().seen().size(), 1);
    // The text between the quotes is isolated, shown, and nothing in it breaks a line.
    const QString words = QStringLiteral("' is not a valid integer value.");
    // U+2068 opens an isolate that takes its direction from its own first strong character, and
    // U+2069 closes it, so the user's text cannot reorder the words around it.
    QCOMPARE(labelText, u'\'' + QChar(0x2068) + shown + QChar(0x2069) + words);
    QCOMPARE(accessibleText, labelText);
    // Laid out as the box's paragraph or as a reader that finds the paragraph's direction
    // itself, the user's text lies between the quotes and the message reads left to right.
    const qsizetype wordsFrom = labelText.size() - words.size();
    QVERIFY(readsInOrder(labelText, font, direction, wordsFrom));
    QVERIFY(readsInOrder(labelText, font, Qt::LayoutDirectionAuto, wordsFrom));
    QVERIFY(stillComputes(*m_driver));
}

QTEST_MAIN(TestHostileInput)
#include "tst_hostile_input.moc"
