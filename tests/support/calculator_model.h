// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What the calculator must show, worked out on its own: a plain reading of the rules for a
// field's text and for the four operations, in 64-bit arithmetic, and the few things the
// window keeps between commands. It shares no code with the program, so a fault in the
// program's conversion or arithmetic cannot hide in the model as well.

#include <QString>

#include <cstdint>
#include <optional>

namespace calc::test {

inline constexpr std::int64_t kTwoTo31 = std::int64_t(1) << 31;
inline constexpr std::int64_t kTwoTo32 = std::int64_t(1) << 32;

// The value of an ASCII digit in the base, or -1. Only ASCII counts: other scripts' digits
// and fullwidth forms are not digits here.
inline int digitValue(QChar c, int base)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (base == 16 && u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (base == 16 && u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// The number a field's text stands for, or nothing. Leading spaces (only U+0020), then a sign
// for decimal or a prefix ("$", "x", "X", "0x", "0X") for hexadecimal, then at least one digit
// and nothing else. Decimal must lie in the 32-bit range; hexadecimal may use all 32 bits,
// which are then read as two's complement.
inline std::optional<std::int64_t> readField(const QString &text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text.at(i) == u' ')
        ++i;
    if (i == n)
        return std::nullopt;

    bool negative = false;
    int base = 10;
    const QChar first = text.at(i);
    if (first == u'-') {
        negative = true;
        ++i;
    } else if (first == u'+') {
        ++i;
    } else if (first == u'$' || first == u'x' || first == u'X') {
        base = 16;
        ++i;
    } else if (first == u'0' && i + 1 < n && (text.at(i + 1) == u'x' || text.at(i + 1) == u'X')) {
        base = 16;
        i += 2;
    }
    if (i == n)
        return std::nullopt;

    // The value only grows digit by digit, so once past the limit it stays past it.
    const std::int64_t limit = base == 16 ? kTwoTo32 - 1 : (negative ? kTwoTo31 : kTwoTo31 - 1);
    std::int64_t value = 0;
    for (; i < n; ++i) {
        const int digit = digitValue(text.at(i), base);
        if (digit < 0)
            return std::nullopt;
        value = value * base + digit;
        if (value > limit)
            return std::nullopt;
    }
    if (base == 16)
        return value >= kTwoTo31 ? value - kTwoTo32 : value;
    return negative ? -value : value;
}

// The 32-bit two's-complement reading of a value.
inline std::int64_t wrap32(std::int64_t value)
{
    std::int64_t low = value % kTwoTo32;
    if (low < 0)
        low += kTwoTo32;
    return low >= kTwoTo31 ? low - kTwoTo32 : low;
}

class CalculatorModel {
public:
    // The window's texts and sign as the user sees them.
    QString first;
    QString second;
    QString result;
    bool signVisible = false;
    QString sign;
    // The values the commands keep.
    std::int64_t firstNumber = 0;
    std::int64_t secondNumber = 0;
    QString operatorSign;

    // Runs the command of the operator '+', '-', 'X' or ':'; gives the error box's text, or an
    // empty text when the command completes.
    QString runOperator(QChar op)
    {
        const std::optional<std::int64_t> a = readField(first);
        if (!a)
            return notANumber(first);
        firstNumber = *a;
        const std::optional<std::int64_t> b = readField(second);
        if (!b)
            return notANumber(second);
        secondNumber = *b;

        std::int64_t value = 0;
        if (op == u'+') {
            value = wrap32(*a + *b);
        } else if (op == u'-') {
            value = wrap32(*a - *b);
        } else if (op == u'X') {
            value = wrap32(*a * *b);
        } else {
            if (*b == 0)
                return QStringLiteral("Division by zero.");
            if (*a == -kTwoTo31 && *b == -1)
                return QStringLiteral("Integer overflow.");
            value = *a / *b; // C++ truncates toward zero, as the rules ask
        }
        result = QString::number(value);
        operatorSign = QString(op);
        sign = operatorSign;
        signVisible = true;
        return {};
    }

    void clear()
    {
        first.clear();
        second.clear();
        result.clear();
    }

private:
    static QString notANumber(const QString &text)
    {
        return u'\'' + text + QStringLiteral("' is not a valid integer value.");
    }
};

} // namespace calc::test
