// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The shell's texts: the title from the executable's name, the full-stop rule, the start-up
// failure report, and how a message is laid out for the box.

#include "app/error_text.h"
#include "arith/int_text.h"
#include "support/calculator_model.h"

#include <QRegularExpression>
#include <QTest>

using namespace calc;

// Compares the shell's text functions with expected results, by table rows where many inputs share
// one rule and by properties such as length, start and end where the text is very long. Qt Test
// runs a slot ending in _data first, then the slot of the same name once per row, which fetches
// the columns by name. The quoting tests start further back: a field's text goes through StrToInt,
// and the ConvertError it throws is laid out for the box, so conversion and layout are checked
// together. The slots share no changing state and can run in any order.
class TestErrorText final : public QObject {
    Q_OBJECT

private slots:
    void titleFromExecutableName_data();
    void titleFromExecutableName();
    void fullStopRule_data();
    void fullStopRule();
    void startupFailureReport_data();
    void startupFailureReport();
    void boxKeepsShortTextsAsTheyAre();
    void boxBreaksLongRuns();
    void boxShortensHugeTexts();
    void quotedTextStaysInsideItsQuotes_data();
    void quotedTextStaysInsideItsQuotes();
    void hugeQuotedTextStaysIsolated();
    void messagesThatQuoteNothingAreUnmarked();
};

namespace {

// The error box's text for a field's text that is not a number, through the real conversion.
QString boxTextFor(const QString &fieldText)
{
    // Named so that the bytes outlive the call: the string_view below only points into them.
    const QByteArray utf8 = fieldText.toUtf8();
    try {
        // The length is passed explicitly, so a NUL inside the field does not end the text early.
        StrToInt(std::string_view(utf8.constData(), std::size_t(utf8.size())));
    } catch (const ConvertError &error) {
        return boxText(error);
    }
    // Reached only if the conversion succeeds. The empty result then fails the caller's
    // comparison, so a row whose field is a valid number cannot pass unnoticed.
    return {};
}

// Unicode's first strong isolate, and below it the mark that closes an isolate. Text between the
// two is ordered on its own and cannot reorder what surrounds it.
const QChar isolate(0x2068);
const QChar popIsolate(0x2069);

} // namespace

void TestErrorText::titleFromExecutableName_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");

    QTest::newRow("upper case with extension")
        << QStringLiteral("C:/PROGRAMMI/CALC.EXE") << QStringLiteral("Calc");
    QTest::newRow("installed name")
        << QStringLiteral("/usr/bin/calcolatrice") << QStringLiteral("calcolatrice");
    QTest::newRow("cut at the first full stop")
        << QStringLiteral("/opt/My.Calc.bin") << QStringLiteral("My");
    // The folders must go before the cut at the full stop: cutting the whole path first would end
    // it at "/opt/v1".
    QTest::newRow("full stops in folders do not count")
        << QStringLiteral("/opt/v1.2/CALC") << QStringLiteral("Calc");
    // Only what follows the first character is lowered, and that one is not raised either: "cALC"
    // gives "calc", not "Calc".
    QTest::newRow("first character kept as it is")
        << QStringLiteral("cALC") << QStringLiteral("calc");
    QTest::newRow("non-ASCII lowered too") << QStringLiteral("/x/ÉTÀ.EXE") << QStringLiteral("Étà");
    QTest::newRow("one character") << QStringLiteral("/x/Q") << QStringLiteral("Q");
    QTest::newRow("leading full stop leaves nothing") << QStringLiteral("/x/.calc") << QString();
}

void TestErrorText::titleFromExecutableName()
{
    QFETCH(QString, path);
    QFETCH(QString, title);

    QCOMPARE(applicationTitleFor(path), title);
}

// The rule goes by the last character's code: a stop is added only if it sorts after the full
// stop, 0x2E. The dash (0x2D) and the slash (0x2F) are its neighbours on either side, so these
// rows pin the boundary exactly.
void TestErrorText::fullStopRule_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");

    QTest::newRow("letter") << QStringLiteral("Division by zero")
                            << QStringLiteral("Division by zero.");
    QTest::newRow("quote sorts before the stop")
        << QStringLiteral("Bad value '5a'") << QStringLiteral("Bad value '5a'");
    QTest::newRow("full stop") << QStringLiteral("Already stopped.")
                               << QStringLiteral("Already stopped.");
    QTest::newRow("dash") << QStringLiteral("Ends in -") << QStringLiteral("Ends in -");
    QTest::newRow("comma") << QStringLiteral("Ends in ,") << QStringLiteral("Ends in ,");
    QTest::newRow("blank") << QStringLiteral("Ends in ") << QStringLiteral("Ends in ");
    QTest::newRow("line break") << QStringLiteral("Ends\n") << QStringLiteral("Ends\n");
    QTest::newRow("slash sorts after the stop") << QStringLiteral("a/") << QStringLiteral("a/.");
    QTest::newRow("digit") << QStringLiteral("Error 7") << QStringLiteral("Error 7.");
    QTest::newRow("non-ASCII") << QStringLiteral("perché") << QStringLiteral("perché.");
    QTest::newRow("empty stays empty") << QString() << QString();
}

void TestErrorText::fullStopRule()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);

    QCOMPARE(withFullStop(message), shown);
}

// The offset is printed in upper-case hexadecimal, padded with zeros to eight digits: 0x1a2b
// becomes 00001A2B.
void TestErrorText::startupFailureReport_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<quint64>("offset");
    QTest::addColumn<QString>("report");

    QTest::newRow("timer refused")
        << QStringLiteral("Not enough timers available") << quint64(0x1a2b)
        << QStringLiteral("Exception OutOfResourcesError in module calcolatrice at 00001A2B.\n"
                          "Not enough timers available.");
    QTest::newRow("message with its own full stop")
        << QStringLiteral("Stopped.") << quint64(0xdeadbeef)
        << QStringLiteral(
               "Exception OutOfResourcesError in module calcolatrice at DEADBEEF.\nStopped.");
    // Differs from the rule of fullStopRule, which leaves "Ends in -" alone; here the dash is
    // followed by a stop.
    QTest::newRow("a dash still gets a full stop")
        << QStringLiteral("Ends in -") << quint64(0)
        << QStringLiteral(
               "Exception OutOfResourcesError in module calcolatrice at 00000000.\nEnds in -.");
    // The first line keeps its line break, but no lone full stop follows it.
    QTest::newRow("empty message")
        << QString() << quint64(0x10)
        << QStringLiteral("Exception OutOfResourcesError in module calcolatrice at 00000010.\n");
    // Eight digits are a minimum width: the nine digits of this offset are all kept. The row needs
    // a 64-bit uintptr_t, as the test converts the offset to that type.
    QTest::newRow("offset past 32 bits")
        << QStringLiteral("x") << quint64(0x123456789)
        << QStringLiteral("Exception OutOfResourcesError in module calcolatrice at 123456789.\nx.");
}

void TestErrorText::startupFailureReport()
{
    QFETCH(QString, message);
    QFETCH(quint64, offset);
    QFETCH(QString, report);

    QCOMPARE(startupFailureText(QStringLiteral("OutOfResourcesError"),
                 QStringLiteral("calcolatrice"), std::uintptr_t(offset), message),
        report);
}

void TestErrorText::boxKeepsShortTextsAsTheyAre()
{
    const QString text = QStringLiteral("'12345678901234567890' is not a valid integer value.");
    QCOMPARE(boxText(text), text);
    QCOMPARE(boxText(QString()), QString());
}

void TestErrorText::boxBreaksLongRuns()
{
    const QString run(100, u'9');
    const QString shown = boxText(test::notAnInteger(run));

    // Only invisible break points are added, and no run between them is too long to wrap.
    QString visible = shown;
    // Zero-width spaces are the break points. With them removed, the original message must come
    // back unchanged.
    visible.remove(QChar(0x200B));
    QCOMPARE(visible, test::notAnInteger(run));
    // Without this check, a text with no break points added would pass the comparison above.
    QVERIFY(shown.size() > visible.size());
    // Splits wherever a line may wrap, at white space or a zero-width space, and limits each piece
    // to 41 UTF-16 units.
    for (const QString &part : shown.split(QRegularExpression(QStringLiteral("[\\s\\x{200B}]"))))
        QVERIFY2(part.size() <= 41, qPrintable(part));
}

void TestErrorText::boxShortensHugeTexts()
{
    // A pasted megabyte: the start and the end stay, around an ellipsis.
    const QString huge = test::notAnInteger(QString(1'000'000, u'x'));
    const QString shown = boxText(huge);
    // Measured with the break points still in, so they count towards the limit.
    QVERIFY(shown.size() < 2000);
    QVERIFY(shown.startsWith(u'\''));
    QVERIFY(shown.endsWith(QStringLiteral(" is not a valid integer value.")));
    QVERIFY(shown.contains(QChar(0x2026)));

    // A character outside the basic plane is never cut in half at either end.
    // The single letters put a pair across each cut.
    QString pairs = QStringLiteral("a");
    // Each of these characters takes two UTF-16 units, so after the leading letter every pair
    // starts at an odd index. Keeping an even number of units from the start, say 10, would take
    // the letter, four pairs and half of a fifth; the final letter does the same for the end.
    for (int i = 0; i < 2000; ++i)
        pairs += QString::fromUcs4(U"\U0001F600");
    pairs += u'b';
    const QString cut = boxText(pairs);
    QVERIFY(cut.startsWith(u'a'));
    // The plain string overload adds no full stop, unlike the one taking an exception, so the last
    // letter stays last.
    QVERIFY(cut.endsWith(u'b'));
    // Each half must have its partner beside it. The index is tested first, so that a half at
    // either end of the text fails the check rather than reading outside it.
    for (qsizetype i = 0; i < cut.size(); ++i) {
        if (cut.at(i).isHighSurrogate())
            QVERIFY(i + 1 < cut.size() && cut.at(i + 1).isLowSurrogate());
        else if (cut.at(i).isLowSurrogate())
            QVERIFY(i > 0 && cut.at(i - 1).isHighSurrogate());
    }
}

void TestErrorText::quotedTextStaysInsideItsQuotes_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("quoted");

    // The text between the quotes, after the isolate's opening mark and before its close.
    QTest::newRow("right-to-left override")
        << QStringLiteral("\u202E12") << QStringLiteral("\u202E12");
    QTest::newRow("Hebrew") << QStringLiteral("שלום") << QStringLiteral("שלום");
    QTest::newRow("Arabic before digits")
        << QStringLiteral("مرحبا 12") << QStringLiteral("مرحبا 12");
    // Control characters are replaced by visible symbols, so a line break in the field cannot
    // break the message's line.
    QTest::newRow("newline") << QStringLiteral("1\n2") << QStringLiteral("1␊2");
    QTest::newRow("tab") << QStringLiteral("\t7") << QStringLiteral("␉7");
    QTest::newRow("carriage return") << QStringLiteral("12\r") << QStringLiteral("12␍");
    // The octal escape takes at most three digits, so this is '1', NUL, '2'. The length of 3 is
    // needed because fromUtf16 would otherwise stop at the NUL.
    QTest::newRow("NUL") << QString::fromUtf16(u"1\0002", 3) << QStringLiteral("1␀2");
    QTest::newRow("escape and delete") << QStringLiteral("\x1b[1\x7f") << QStringLiteral("␛[1␡");
    QTest::newRow("next line") << QStringLiteral("1\u00852") << QStringLiteral("1␤2");
    QTest::newRow("line and paragraph separators")
        << QStringLiteral("1\u20282\u20293") << QStringLiteral("1␤2␤3");
    // Written out as its code point, while the harmless characters after it stay as they are.
    QTest::newRow("other C1 control") << QStringLiteral("\u009B2m") << QStringLiteral("<U+009B>2m");
    // An isolate of the user's own closed too early or never would move the close of ours.
    QTest::newRow("close of an isolate never opened")
        << QStringLiteral("\u2069\u202E12") << QStringLiteral("\u202E12");
    // One isolate opened and none closed, so one close is added. The box's own close then follows
    // it, still before the quote.
    QTest::newRow("isolate left open")
        << QStringLiteral("\u206712") << QStringLiteral("\u206712\u2069");
    QTest::newRow("isolates of its own, balanced") << QStringLiteral("\u2066a\u2069\u2068b\u2069")
                                                   << QStringLiteral("\u2066a\u2069\u2068b\u2069");
    QTest::newRow("outside the basic plane") << QStringLiteral("😀") << QStringLiteral("😀");
}

void TestErrorText::quotedTextStaysInsideItsQuotes()
{
    QFETCH(QString, field);
    QFETCH(QString, quoted);

    // The quotes stand outside the isolate, so their place does not depend on the direction of the
    // field's text.
    QCOMPARE(boxTextFor(field),
        u'\'' + isolate + quoted + popIsolate + QStringLiteral("' is not a valid integer value."));
}

void TestErrorText::hugeQuotedTextStaysIsolated()
{
    // Shortened in its middle, the text keeps its isolate whole: an isolate and an override
    // opened at its start, closed only in the part cut out, still end inside the quotes.
    const QString half(50'000, u'x');
    // The only close sits in the middle, between two runs of 50,000 letters, so shortening removes
    // it and leaves the opening marks at the start unmatched.
    const QString field = QStringLiteral("\u2067\u202E") + half + popIsolate + half;
    QString shown = boxTextFor(field);
    QVERIFY(shown.size() < 2000);
    // Break points may fall among the letters and would upset the literal comparisons below. The
    // size is checked before they go.
    shown.remove(QChar(0x200B));
    QVERIFY(shown.startsWith(u'\'' + isolate + QStringLiteral("\u2067\u202Exxx")));
    QVERIFY(shown.contains(QChar(0x2026)));
    // Two closes are expected: the first for the field's own isolate, which also ends the override
    // inside it, the second for the isolate the box adds.
    QVERIFY(shown.endsWith(QStringLiteral("xxx") + popIsolate + popIsolate
        + QStringLiteral("' is not a valid integer value.")));
}

void TestErrorText::messagesThatQuoteNothingAreUnmarked()
{
    // An empty field leaves nothing to isolate, so the two quotes stand side by side with no marks
    // between them.
    QCOMPARE(boxTextFor(QString()), QStringLiteral("'' is not a valid integer value."));
    QCOMPARE(boxText(DivByZeroError("Division by zero")), QStringLiteral("Division by zero."));
    QCOMPARE(boxText(StandardError("std::bad_alloc")), QStringLiteral("std::bad_alloc."));
}

// Runs the slots without creating an application object, so tests added here cannot rely on
// widgets or an event loop.
QTEST_APPLESS_MAIN(TestErrorText)
#include "tst_error_text.moc"
