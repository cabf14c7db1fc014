// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A second, deliberately plain reading of the rules for a field's text and for the four
// operations, in 64-bit arithmetic, against which the fuzzer and the event storm check the
// real code. It shares no code with the program, so a fault in the program's conversion or
// arithmetic cannot hide in the model as well. Text is what the conversion reads: the field's
// text in UTF-8. Only the standard library, so that the fuzzer can build it on its own.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace calc::test {

inline constexpr std::int64_t kTwoTo31 = std::int64_t { 1 } << 31;
inline constexpr std::int64_t kTwoTo32 = std::int64_t { 1 } << 32;

// The value of an ASCII digit in the base, or -1. Only ASCII counts: other scripts' digits,
// fullwidth forms and every byte of a multi-byte character are not digits here.
inline int digitValue(char c, int base)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (base == 16 && c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (base == 16 && c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The number a field's text stands for, or nothing. Leading spaces (only U+0020), then a sign
// for decimal or a prefix ("$", "x", "X", "0x", "0X") for hexadecimal, then at least one digit
// and nothing else. Decimal must lie in the 32-bit range; hexadecimal may use all 32 bits,
// which are then read as two's complement.
inline std::optional<std::int64_t> readField(std::string_view text)
{
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && text[i] == ' ')
        ++i;
    if (i == n)
        return std::nullopt;

    bool negative = false;
    int base = 10;
    const char first = text[i];
    if (first == '-') {
        negative = true;
        ++i;
    } else if (first == '+') {
        ++i;
    } else if (first == '$' || first == 'x' || first == 'X') {
        base = 16;
        ++i;
    } else if (first == '0' && i + 1 < n && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    if (i == n)
        return std::nullopt;

    // The value only grows digit by digit, so once past the limit it stays past it.
    const std::int64_t limit = base == 16 ? kTwoTo32 - 1 : (negative ? kTwoTo31 : kTwoTo31 - 1);
    std::int64_t value = 0;
    for (; i < n; ++i) {
        const int digit = digitValue(text[i], base);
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

// The message the conversion fails with for a text that is not a number: the whole text,
// quoted.
inline std::string notAnIntegerMessage(std::string_view text)
{
    return "'" + std::string(text) + "' is not a valid integer value";
}

// What the error box says for an error's message: the message with a full stop at its end.
inline std::string boxMessage(std::string message)
{
    if (message.empty() || message.back() != '.')
        message += '.';
    return message;
}

// The 32-bit two's-complement reading of a value.
inline std::int64_t wrap32(std::int64_t value)
{
    std::int64_t low = value % kTwoTo32;
    if (low < 0)
        low += kTwoTo32;
    return low >= kTwoTo31 ? low - kTwoTo32 : low;
}

// Plain decimal text of a value.
inline std::string formatDecimal(std::int64_t value)
{
    std::string digits;
    std::int64_t rest = value < 0 ? -value : value;
    do {
        digits.insert(digits.begin(), char('0' + rest % 10));
        rest /= 10;
    } while (rest > 0);
    return value < 0 ? '-' + digits : digits;
}

// What an operator gives: a value, or the kind and message of the error it must raise.
struct Outcome {
    std::optional<std::int64_t> value;
    std::string errorKind;
    std::string message;
};

// The operator '+', '-', 'X' or ':' on two 32-bit values: the first three wrap around, the
// division truncates toward zero and fails on a zero divisor and on the one quotient past the
// range.
inline Outcome operate(char op, std::int64_t a, std::int64_t b)
{
    switch (op) {
    case '+':
        return { wrap32(a + b), {}, {} };
    case '-':
        return { wrap32(a - b), {}, {} };
    case 'X':
        return { wrap32(a * b), {}, {} };
    default:
        if (b == 0)
            return { std::nullopt, "DivByZeroError", "Division by zero" };
        if (a / b != wrap32(a / b))
            return { std::nullopt, "IntOverflowError", "Integer overflow" };
        return { a / b, {}, {} }; // C++ truncates toward zero, as the rules ask
    }
}

} // namespace calc::test
