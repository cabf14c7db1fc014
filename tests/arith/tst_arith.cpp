// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The conversion between field text and integers, and the four operations, at their edges.

#include "arith/int_ops.h"
#include "arith/int_text.h"
#include "base/exception.h"
#include "support/reference_model.h"

#include <QByteArray>
#include <QObject>
#include <QTest>

#include <limits>
#include <optional>
#include <string>
#include <string_view>

using calc::Integer;

namespace {

// Drives the text-to-integer conversions, the integer-to-text conversion, the wrapping operations
// and the truncating division through Qt Test tables. A function whose name ends in _data fills
// rows, and the function of the same name without that ending runs once per row and fetches the
// columns by name. Columns hold text as QByteArray while the conversions take a string_view, so
// view and bytes carry it across with an explicit length. Rejected texts are judged by their
// complete error message, which notAnInteger takes from the reference model. The tests share no
// state, so rows and functions can be added or moved freely.
constexpr Integer kMin = std::numeric_limits<Integer>::min();
constexpr Integer kMax = std::numeric_limits<Integer>::max();

// The view borrows the array's storage, so the array has to outlive it. The length comes from
// size(), which lets an embedded NUL through; a view built from the bare pointer would stop at the
// first one.
std::string_view view(const QByteArray &bytes)
{
    return { bytes.constData(), static_cast<std::size_t>(bytes.size()) };
}

// Copies the bytes with their length, so a NUL inside the text survives and the result does not
// depend on the string the view points into.
QByteArray bytes(std::string_view text)
{
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

// The expected side of the rejection checks: the model's message for this text, to be compared
// with what strToIntOutcome caught.
QByteArray notAnInteger(const QByteArray &text)
{
    return bytes(calc::test::notAnIntegerMessage(view(text)));
}

// What StrToInt makes of the text: the message of its ConvertError, or the value it returned.
QByteArray strToIntOutcome(const QByteArray &text)
{
    // Just ConvertError is turned into text. An exception of another type leaves the helper, so it
    // cannot pass for an ordinary rejection.
    try {
        // The prefix keeps an accepted text from ever matching an expected message: if "7 " were
        // taken as 7, the failure would show "returned 7" beside the message that was due.
        return "returned " + QByteArray::number(calc::StrToInt(view(text)));
    } catch (const calc::ConvertError &error) {
        // fromStdString copies by length, so a message that quotes a NUL arrives complete.
        return QByteArray::fromStdString(error.message());
    }
}

} // namespace

namespace QTest {
// QCOMPARE calls this to print a mismatch and releases the result with delete[], which is why the
// text is duplicated with qstrdup. The temporary QByteArray lives until the end of the return
// expression, long enough to be copied. The specialization has to stand before the first
// comparison of such optionals.
template<> char *toString(const std::optional<Integer> &value)
{
    return qstrdup(value ? QByteArray::number(*value).constData() : "(no value)");
}
} // namespace QTest

// Qt Test finds the private slots through the meta-object and runs them in the order declared
// here. The pairing with a _data slot is by name alone, so renaming one of a pair means renaming
// the other.
class TestArith final : public QObject {
    Q_OBJECT

private slots:
    void strToIntAccepts_data();
    void strToIntAccepts();
    void strToIntRejectsWithWholeText_data();
    void strToIntRejectsWithWholeText();
    void strToIntBoundaries_data();
    void strToIntBoundaries();
    void conversionMessageIsLiteral_data();
    void conversionMessageIsLiteral();
    void megabyteInputs_data();
    void megabyteInputs();
    void intToStrWritesPlainDecimal_data();
    void intToStrWritesPlainDecimal();
    void wrappingOperations_data();
    void wrappingOperations();
    void divisionTruncatesTowardZero_data();
    void divisionTruncatesTowardZero();
    void divisionFailures_data();
    void divisionFailures();
};

// The rows stream plain int literals into an Integer column. That works because the two are the
// same type; Qt Test refuses a value whose type differs from its column's.
void TestArith::strToIntAccepts_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<Integer>("expected");

    // decimal
    QTest::newRow("zero") << QByteArray("0") << 0;
    QTest::newRow("digit") << QByteArray("7") << 7;
    QTest::newRow("two digits") << QByteArray("12") << 12;
    QTest::newRow("plus") << QByteArray("+7") << 7;
    QTest::newRow("minus") << QByteArray("-7") << -7;
    // Integer has no negative zero, so the sign leaves no trace in the result.
    QTest::newRow("minus zero") << QByteArray("-0") << 0;
    QTest::newRow("plus zero") << QByteArray("+0") << 0;
    QTest::newRow("zeros only") << QByteArray("000") << 0;
    QTest::newRow("leading zeros") << QByteArray("007") << 7;
    QTest::newRow("minus leading zeros") << QByteArray("-007") << -7;
    // twenty zeros never raise the accumulator
    QTest::newRow("twenty zeros then 5") << QByteArray(20, '0') + '5' << 5;

    // blanks: only spaces, and only before the number
    QTest::newRow("blank then digit") << QByteArray(" 7") << 7;
    QTest::newRow("blanks then minus") << QByteArray("   -7") << -7;
    QTest::newRow("blank then plus") << QByteArray(" +7") << 7;
    QTest::newRow("blanks then zero") << QByteArray("   0") << 0;
    // Blanks may precede a hexadecimal prefix as well as a decimal number. The value is 1 * 16 +
    // 10 = 26.
    QTest::newRow("blank then hex") << QByteArray(" $1a") << 26;

    // hexadecimal: every prefix, either case of digit
    QTest::newRow("0x") << QByteArray("0x1A") << 26;
    QTest::newRow("0X") << QByteArray("0X1a") << 26;
    QTest::newRow("x") << QByteArray("x1A") << 26;
    QTest::newRow("X") << QByteArray("X1A") << 26;
    QTest::newRow("dollar") << QByteArray("$1a") << 26;
    QTest::newRow("hex zero") << QByteArray("$0") << 0;
    QTest::newRow("0x zero") << QByteArray("0x0") << 0;
    QTest::newRow("hex lower letters") << QByteArray("$abcdef") << 0xabcdef;
    QTest::newRow("hex upper letters") << QByteArray("0xABCDEF") << 0xabcdef;
    // Together with the two rows of letters, this covers the digits 1 to F. Seven digits stay
    // below bit 31, so the sign plays no part yet.
    QTest::newRow("hex all digits") << QByteArray("$1234567") << 0x1234567;
}

// The throwing and the optional form must agree on an accepted text, so both are asked about the
// same bytes.
void TestArith::strToIntAccepts()
{
    QFETCH(QByteArray, text);
    QFETCH(Integer, expected);

    QCOMPARE(calc::StrToInt(view(text)), expected);
    // The expected value is wrapped by hand so that both sides of the comparison have the same
    // type, which QCOMPARE needs to print them.
    QCOMPARE(calc::tryStrToInt(view(text)), std::optional<Integer>(expected));
}

// The rows need no expected column, because the message follows from the text. It has to quote the
// input entire, leading blanks and signs included, not just the part where reading stopped.
void TestArith::strToIntRejectsWithWholeText_data()
{
    QTest::addColumn<QByteArray>("text");

    // empty and blanks
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("one blank") << QByteArray(" ");
    QTest::newRow("blanks") << QByteArray("   ");

    // blanks anywhere but the start, and other white space
    QTest::newRow("trailing blank") << QByteArray("7 ");
    QTest::newRow("blanks around") << QByteArray(" 7 ");
    QTest::newRow("inner blank") << QByteArray("1 2");
    QTest::newRow("tab before") << QByteArray("\t7");
    QTest::newRow("tab after") << QByteArray("7\t");
    QTest::newRow("newline before") << QByteArray("\n7");
    QTest::newRow("carriage return after") << QByteArray("7\r");

    // signs
    QTest::newRow("minus alone") << QByteArray("-");
    QTest::newRow("plus alone") << QByteArray("+");
    // The blanks and the sign are both acceptable here; what is wrong is that no digit follows.
    QTest::newRow("blanks then minus") << QByteArray("  -");
    QTest::newRow("double minus") << QByteArray("--7");
    QTest::newRow("plus minus") << QByteArray("+-7");
    QTest::newRow("minus plus") << QByteArray("-+7");
    QTest::newRow("double plus") << QByteArray("++7");
    QTest::newRow("blank after sign") << QByteArray("- 7");
    QTest::newRow("trailing minus") << QByteArray("7-");
    QTest::newRow("inner minus") << QByteArray("1-2");

    // not decimal digits
    QTest::newRow("decimal point") << QByteArray("1.5");
    QTest::newRow("comma") << QByteArray("1,5");
    QTest::newRow("exponent") << QByteArray("1e3");
    QTest::newRow("trailing letter") << QByteArray("12a");
    QTest::newRow("letter") << QByteArray("a");
    // A leading zero opens a prefix only together with x or X, so the b is read as a bad decimal
    // digit.
    QTest::newRow("binary prefix") << QByteArray("0b1");
    QTest::newRow("octal prefix") << QByteArray("0o7");
    QTest::newRow("slash") << QByteArray("/"); // the byte just below '0'
    QTest::newRow("colon") << QByteArray(":"); // the byte just above '9'

    // hexadecimal
    QTest::newRow("dollar alone") << QByteArray("$");
    QTest::newRow("x alone") << QByteArray("x");
    QTest::newRow("X alone") << QByteArray("X");
    QTest::newRow("0x alone") << QByteArray("0x");
    QTest::newRow("0X alone") << QByteArray("0X");
    // A sign and a hexadecimal prefix exclude each other, in either order. Negative values in
    // hexadecimal are written through their top bit, as the boundary rows show.
    QTest::newRow("minus dollar") << QByteArray("-$1");
    QTest::newRow("plus dollar") << QByteArray("+$1");
    QTest::newRow("minus 0x") << QByteArray("-0x1");
    QTest::newRow("minus x") << QByteArray("-x1");
    QTest::newRow("dollar minus") << QByteArray("$-1");
    QTest::newRow("blank after dollar") << QByteArray("$ 1");
    QTest::newRow("blank after 0x") << QByteArray("0x 1");
    QTest::newRow("hex trailing blank") << QByteArray("$1 ");
    QTest::newRow("letter past F") << QByteArray("$1g");
    QTest::newRow("G") << QByteArray("$G"); // the byte just above 'F'
    QTest::newRow("at sign") << QByteArray("$@"); // the byte just below 'A'
    QTest::newRow("backtick") << QByteArray("$`"); // the byte just below 'a'
    QTest::newRow("double dollar") << QByteArray("$$1");
    QTest::newRow("0xx") << QByteArray("0xx1");
    // After the dollar the 0 counts as a digit, and the x that follows is not one, so two prefixes
    // cannot be stacked.
    QTest::newRow("dollar 0x") << QByteArray("$0x1");
    // the prefix must come straight after the first zero
    QTest::newRow("00x") << QByteArray("00x1");
    QTest::newRow("zero dollar") << QByteArray("0$1");
    QTest::newRow("zero blank") << QByteArray("0 ");

    // bytes beyond ASCII are never blanks, signs or digits
    QTest::newRow("latin-1 no-break space") << QByteArray("\xA0") + '7';
    QTest::newRow("utf-8 no-break space") << QByteArray("\xC2\xA0") + '7';
    QTest::newRow("fullwidth seven") << QByteArray("\xEF\xBC\x97");
    QTest::newRow("arabic-indic three") << QByteArray("\xD9\xA3");
    // The first byte alone would make a valid 7. The text is refused because the two bytes of the
    // accent remain after it.
    QTest::newRow("combining accent after digit") << QByteArray("7\xCC\x81");
    QTest::newRow("minus sign U+2212") << QByteArray("\xE2\x88\x92") + '7';
    QTest::newRow("byte FF") << QByteArray("\xFF");
    QTest::newRow("byte 80 in hex") << QByteArray("$1\x80");

    // an embedded NUL ends nothing: the text has a length, not a terminator
    const QByteArray nul(1, '\0');
    // The array was made from a count and a character. Built from the literal "\0" it would be
    // empty, and this row would merely repeat the one for empty text.
    QTest::newRow("NUL alone") << nul;
    QTest::newRow("NUL after digit") << '7' + nul;
    QTest::newRow("NUL between digits") << '7' + nul + '8';
    QTest::newRow("NUL before digit") << nul + '7';
    QTest::newRow("NUL after hex") << "$1" + nul;
}

void TestArith::strToIntRejectsWithWholeText()
{
    QFETCH(QByteArray, text);

    // Comparing outcomes as text checks two things at once: that an error was thrown at all, and
    // that its message names the whole input.
    QCOMPARE(strToIntOutcome(text), notAnInteger(text));
    QCOMPARE(calc::tryStrToInt(view(text)), std::nullopt);
}

// Each row holds the optional that tryStrToInt must return. The throwing form is derived from it
// in the test: a value means the same value, no value means the error.
void TestArith::strToIntBoundaries_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<std::optional<Integer>>("expected");
    // A typed empty optional, since std::nullopt has a type of its own and would not match the
    // column.
    const std::optional<Integer> fails;

    // decimal
    QTest::newRow("max") << QByteArray("2147483647") << std::optional(kMax);
    QTest::newRow("plus max") << QByteArray("+2147483647") << std::optional(kMax);
    QTest::newRow("max + 1") << QByteArray("2147483648") << fails;
    QTest::newRow("plus max + 1") << QByteArray("+2147483648") << fails;
    // The magnitude 2147483648 is one more than kMax, so the limit depends on the sign: the same
    // digits fail in the "max + 1" row and are valid here.
    QTest::newRow("min") << QByteArray("-2147483648") << std::optional(kMin);
    QTest::newRow("min - 1") << QByteArray("-2147483649") << fails;
    QTest::newRow("min + 1") << QByteArray("-2147483647") << std::optional(kMin + 1);
    QTest::newRow("ten digits") << QByteArray("1000000000") << std::optional(1000000000);
    // the accumulator reaches 2147483649 before the range check
    QTest::newRow("max + 2") << QByteArray("2147483649") << fails;
    QTest::newRow("min - 2") << QByteArray("-2147483650") << fails;
    QTest::newRow("eleven digits") << QByteArray("21474836470") << fails;
    QTest::newRow("2^32 - 1") << QByteArray("4294967295") << fails;
    // these wrap to 0 and 1 in a 32-bit accumulator
    QTest::newRow("2^32") << QByteArray("4294967296") << fails;
    QTest::newRow("minus 2^32") << QByteArray("-4294967296") << fails;
    QTest::newRow("2^32 + 1") << QByteArray("4294967297") << fails;
    // and this one to 0 in a 64-bit accumulator
    QTest::newRow("2^64") << QByteArray("18446744073709551616") << fails;
    QTest::newRow("twenty nines") << QByteArray(20, '9') << fails;
    // The limit is on the value and not on the count of characters: forty digits are fine while
    // thirty of them are leading zeros.
    QTest::newRow("zeros then max") << QByteArray(30, '0') + "2147483647" << std::optional(kMax);
    QTest::newRow("zeros then min")
        << '-' + QByteArray(30, '0') + "2147483648" << std::optional(kMin);
    QTest::newRow("zeros then max + 1") << QByteArray(30, '0') + "2147483648" << fails;

    // hexadecimal: the 32 bits are read as two's complement
    QTest::newRow("hex max") << QByteArray("$7FFFFFFF") << std::optional(kMax);
    // Bit 31 alone is set, which two's complement reads as kMin. The same quantity written in
    // decimal, 2147483648, is out of range.
    QTest::newRow("hex min") << QByteArray("$80000000") << std::optional(kMin);
    QTest::newRow("hex all ones") << QByteArray("$FFFFFFFF") << std::optional(-1);
    QTest::newRow("hex all ones lower") << QByteArray("0xffffffff") << std::optional(-1);
    QTest::newRow("hex 2^28") << QByteArray("$10000000") << std::optional(0x10000000);
    // Nine digits, but the first is zero and adds nothing, so the rest still fit in 32 bits. The
    // row "hex nine digits" starts with 1 and fails.
    QTest::newRow("hex zero then eight digits") << QByteArray("$0FFFFFFFF") << std::optional(-1);
    QTest::newRow("0x zeros then eight digits")
        << QByteArray("0x") + QByteArray(20, '0') + "FFFFFFFF" << std::optional(-1);
    QTest::newRow("hex zeros only") << '$' + QByteArray(30, '0') << std::optional(0);
    QTest::newRow("hex nine digits") << QByteArray("$100000000") << fails;
    QTest::newRow("0x nine digits") << QByteArray("0x100000000") << fails;
    // Pushing a ninth digit into 32 bits would drop the first F and leave FFFFFFF0, which is -16.
    // The row makes sure that the loss is reported instead.
    QTest::newRow("hex all ones then zero") << QByteArray("$FFFFFFFF0") << fails;
    // 2^64 wraps to 0 in a 64-bit accumulator
    QTest::newRow("hex 2^64") << QByteArray("$10000000000000000") << fails;
}

void TestArith::strToIntBoundaries()
{
    QFETCH(QByteArray, text);
    QFETCH(std::optional<Integer>, expected);

    QCOMPARE(calc::tryStrToInt(view(text)), expected);
    // With a value, the throwing form must return it; without one, it must throw the message for
    // the whole text.
    if (expected)
        QCOMPARE(calc::StrToInt(view(text)), *expected);
    else
        QCOMPARE(strToIntOutcome(text), notAnInteger(text));
}

// The other rejection tests take their expected message from the reference model. These rows spell
// it out, so that a mistake shared by the model and the conversion would still show.
void TestArith::conversionMessageIsLiteral_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("message");

    QTest::newRow("empty") << QByteArray() << QByteArray("'' is not a valid integer value");
    QTest::newRow("blanks") << QByteArray("   ")
                            << QByteArray("'   ' is not a valid integer value");
    QTest::newRow("letter") << QByteArray("5a") << QByteArray("'5a' is not a valid integer value");
    // the text is copied, never read as a format or escaped
    QTest::newRow("format directive")
        << QByteArray("%s%d") << QByteArray("'%s%d' is not a valid integer value");
    // The quote in the text is not doubled, so three quotes stand in a row.
    QTest::newRow("quote") << QByteArray("'") << QByteArray("''' is not a valid integer value");
    const QByteArray nul(1, '\0');
    QTest::newRow("NUL") << '1' + nul + '2' << "'1" + nul + "2' is not a valid integer value";
    QTest::newRow("utf-8") << QByteArray("\xC3\xA8")
                           << QByteArray("'\xC3\xA8' is not a valid integer value");
    // A lone lead byte has to come back as it went in, without a replacement character, because
    // the message works on bytes and not on decoded text.
    QTest::newRow("broken utf-8") << QByteArray("\xC3")
                                  << QByteArray("'\xC3' is not a valid integer value");
}

void TestArith::conversionMessageIsLiteral()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, message);

    QCOMPARE(strToIntOutcome(text), message);
}

// Texts of 1 << 20 = 1048576 bytes, some with a few significant characters at the far end. The run
// of ones must be refused however often an accumulator could have wrapped by then.
void TestArith::megabyteInputs_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<std::optional<Integer>>("expected");
    constexpr qsizetype megabyte = 1 << 20;

    QTest::newRow("digits") << QByteArray(megabyte, '1') << std::optional<Integer>();
    QTest::newRow("blanks") << QByteArray(megabyte, ' ') << std::optional<Integer>();
    QTest::newRow("blanks then minus seven")
        << QByteArray(megabyte, ' ') + "-7" << std::optional(-7);
    QTest::newRow("zeros then seven") << QByteArray(megabyte, '0') + '7' << std::optional(7);
    QTest::newRow("hex zeros then one")
        << '$' + QByteArray(megabyte, '0') + '1' << std::optional(1);
    QTest::newRow("zeros then letter")
        << QByteArray(megabyte, '0') + 'a' << std::optional<Integer>();
}

void TestArith::megabyteInputs()
{
    QFETCH(QByteArray, text);
    QFETCH(std::optional<Integer>, expected);

    // The rows with a value are compared as integers, so a mismatch prints two short numbers.
    if (expected) {
        QCOMPARE(calc::StrToInt(view(text)), *expected);
        return;
    }
    // compared as a whole, so that a mismatch does not print a megabyte
    QVERIFY(strToIntOutcome(text) == notAnInteger(text));
}

void TestArith::intToStrWritesPlainDecimal_data()
{
    QTest::addColumn<Integer>("value");
    QTest::addColumn<QByteArray>("text");

    QTest::newRow("zero") << 0 << QByteArray("0");
    QTest::newRow("one") << 1 << QByteArray("1");
    QTest::newRow("minus one") << -1 << QByteArray("-1");
    QTest::newRow("ten") << 10 << QByteArray("10");
    QTest::newRow("minus ten") << -10 << QByteArray("-10");
    QTest::newRow("nines") << 999999999 << QByteArray("999999999");
    QTest::newRow("ten digits") << 1000000000 << QByteArray("1000000000");
    QTest::newRow("max") << kMax << QByteArray("2147483647");
    QTest::newRow("min + 1") << kMin + 1 << QByteArray("-2147483647");
    // Negating this value to write its digits would overflow, since +2147483648 does not fit in
    // Integer.
    QTest::newRow("min") << kMin << QByteArray("-2147483648");
}

void TestArith::intToStrWritesPlainDecimal()
{
    QFETCH(Integer, value);
    QFETCH(QByteArray, text);

    const std::string written = calc::IntToStr(value);
    // Going through bytes keeps the length in the comparison, so a stray NUL at the end would
    // count as a difference.
    QCOMPARE(bytes(written), text);
    // The written text is read back, which ties the two conversions together over the whole range,
    // kMin included.
    QCOMPARE(calc::StrToInt(written), value);
}

// Expected results are the exact ones brought back into range by adding or subtracting multiples
// of 2^32. For the last row, 46341 * 46341 = 2147488281, and subtracting 4294967296 gives
// -2147479015.
void TestArith::wrappingOperations_data()
{
    QTest::addColumn<char>("op");
    QTest::addColumn<Integer>("a");
    QTest::addColumn<Integer>("b");
    QTest::addColumn<Integer>("expected");

    QTest::newRow("12 + 5") << '+' << 12 << 5 << 17;
    QTest::newRow("-1 + 1") << '+' << -1 << 1 << 0;
    QTest::newRow("max + 1") << '+' << kMax << 1 << kMin;
    QTest::newRow("min + -1") << '+' << kMin << -1 << kMax;
    // The exact sum is 4294967294; less 2^32 it is -2.
    QTest::newRow("max + max") << '+' << kMax << kMax << -2;
    QTest::newRow("min + min") << '+' << kMin << kMin << 0;

    QTest::newRow("12 - 5") << '-' << 12 << 5 << 7;
    QTest::newRow("5 - 12") << '-' << 5 << 12 << -7;
    QTest::newRow("min - 1") << '-' << kMin << 1 << kMax;
    QTest::newRow("max - -1") << '-' << kMax << -1 << kMin;
    QTest::newRow("0 - min") << '-' << 0 << kMin << kMin;
    // The exact difference is -2147483648, which fits: the edge is reached here without wrapping.
    QTest::newRow("-1 - max") << '-' << -1 << kMax << kMin;

    QTest::newRow("12 * 5") << '*' << 12 << 5 << 60;
    QTest::newRow("-3 * 4") << '*' << -3 << 4 << -12;
    QTest::newRow("65536 * 65536") << '*' << 65536 << 65536 << 0;
    QTest::newRow("min * -1") << '*' << kMin << -1 << kMin;
    QTest::newRow("max * 2") << '*' << kMax << 2 << -2;
    // (2^31 - 1)^2 = 2^62 - 2^32 + 1, and both powers vanish modulo 2^32, leaving 1.
    QTest::newRow("max * max") << '*' << kMax << kMax << 1;
    QTest::newRow("min * min") << '*' << kMin << kMin << 0;
    // the smallest square past 2^31
    QTest::newRow("46341 * 46341") << '*' << 46341 << 46341 << -2147479015;
}

void TestArith::wrappingOperations()
{
    QFETCH(char, op);
    QFETCH(Integer, a);
    QFETCH(Integer, b);
    QFETCH(Integer, expected);

    switch (op) {
    case '+':
        QCOMPARE(calc::wrappingAdd(a, b), expected);
        // Sums and products must not depend on the order of the operands, so they are tried both
        // ways round. Subtraction has no such check.
        QCOMPARE(calc::wrappingAdd(b, a), expected);
        break;
    case '-':
        QCOMPARE(calc::wrappingSub(a, b), expected);
        break;
    case '*':
        QCOMPARE(calc::wrappingMul(a, b), expected);
        QCOMPARE(calc::wrappingMul(b, a), expected);
        break;
    // A mistyped operator in a row fails here; without this branch the row would pass with nothing
    // compared.
    default:
        QFAIL("unknown operation in the table");
    }
}

void TestArith::divisionTruncatesTowardZero_data()
{
    QTest::addColumn<Integer>("a");
    QTest::addColumn<Integer>("b");
    QTest::addColumn<Integer>("expected");

    QTest::newRow("12 / 5") << 12 << 5 << 2;
    QTest::newRow("7 / 2") << 7 << 2 << 3;
    // The exact quotient is -3.5. Rounding down would give -4, so rows with one negative operand
    // tell truncation from flooring.
    QTest::newRow("-7 / 2") << -7 << 2 << -3;
    QTest::newRow("7 / -2") << 7 << -2 << -3;
    QTest::newRow("-7 / -2") << -7 << -2 << 3;
    QTest::newRow("1 / 2") << 1 << 2 << 0;
    QTest::newRow("-1 / 2") << -1 << 2 << 0;
    QTest::newRow("0 / 5") << 0 << 5 << 0;
    QTest::newRow("min / 1") << kMin << 1 << kMin;
    QTest::newRow("min / 2") << kMin << 2 << -1073741824;
    QTest::newRow("min / min") << kMin << kMin << 1;
    QTest::newRow("min / max") << kMin << kMax << -1;
    // Dividing by -1 is fine for kMax, as -2147483647 is in range. The counterpart for kMin is
    // among the failures.
    QTest::newRow("max / -1") << kMax << -1 << -kMax;
    QTest::newRow("max / min") << kMax << kMin << 0;
}

void TestArith::divisionTruncatesTowardZero()
{
    QFETCH(Integer, a);
    QFETCH(Integer, b);
    QFETCH(Integer, expected);

    QCOMPARE(calc::truncatingDiv(a, b), expected);
}

// The kind column tells the two errors apart by kindName, since the test catches them through
// their common base.
void TestArith::divisionFailures_data()
{
    QTest::addColumn<Integer>("a");
    QTest::addColumn<Integer>("b");
    QTest::addColumn<QByteArray>("kind");
    QTest::addColumn<QByteArray>("message");

    QTest::newRow("5 / 0") << 5 << 0 << QByteArray("DivByZeroError")
                           << QByteArray("Division by zero");
    QTest::newRow("0 / 0") << 0 << 0 << QByteArray("DivByZeroError")
                           << QByteArray("Division by zero");
    // With kMin as the dividend, a zero divisor must still be reported as division by zero and not
    // as overflow.
    QTest::newRow("min / 0") << kMin << 0 << QByteArray("DivByZeroError")
                             << QByteArray("Division by zero");
    // the one quotient that does not fit
    QTest::newRow("min / -1") << kMin << -1 << QByteArray("IntOverflowError")
                              << QByteArray("Integer overflow");
}

void TestArith::divisionFailures()
{
    QFETCH(Integer, a);
    QFETCH(Integer, b);
    QFETCH(QByteArray, kind);
    QFETCH(QByteArray, message);

    try {
        const Integer quotient = calc::truncatingDiv(a, b);
        // Reached only if the division returned. The quotient goes into the failure text, to show
        // what came back in place of the exception.
        QFAIL(qPrintable(QStringLiteral("returned %1").arg(quotient)));
    } catch (const calc::Exception &error) {
        QCOMPARE(bytes(error.kindName()), kind);
        QCOMPARE(QByteArray::fromStdString(error.message()), message);
    }
}

// The guiless main creates a QCoreApplication, so the test needs no display. The .moc include
// after it is required because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestArith)
#include "tst_arith.moc"
