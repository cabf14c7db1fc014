// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "arith/int_text.h"

#include "base/exception.h"

#include <array>
#include <cstdint>
#include <utility>

namespace calc {
namespace {

// Above these, one more digit would take the value past what 32 bits may hold.
constexpr std::uint32_t kDecimalBound = 214748364;
constexpr std::uint32_t kHexBound = 0x0FFFFFFF;

constexpr std::uint32_t kMaxPositive = 2147483647;
constexpr std::uint32_t kMaxNegativeMagnitude = 2147483648;

constexpr std::uint8_t kNotHex = 0xFF;

// The value of each byte as a hexadecimal digit, or kNotHex; a table keeps the loop branch-light.
constexpr std::array<std::uint8_t, 256> kHexDigitValue = [] {
    std::array<std::uint8_t, 256> table {};
    table.fill(kNotHex);
    for (int i = 0; i < 10; ++i)
        table['0' + i] = static_cast<std::uint8_t>(i);
    for (int i = 0; i < 6; ++i) {
        table['A' + i] = static_cast<std::uint8_t>(10 + i);
        table['a' + i] = static_cast<std::uint8_t>(10 + i);
    }
    return table;
}();

// Out of line, so that the far more common decimal path stays small enough for the compiler
// to inline the scan into StrToInt: inlined here, it makes every decimal conversion markedly
// slower (bench/run's row "conversion: StrToInt / std::from_chars, decimal").
[[gnu::noinline]] bool scanHexDigits(const char *p, const char *end, Integer &value) noexcept
{
    // Digits: at least one after the prefix, each 0-9, A-F or a-f, at most eight significant.
    if (p == end)
        return false;
    std::uint32_t accumulator = 0;
    for (; p != end; ++p) {
        const std::uint32_t digit = kHexDigitValue[static_cast<unsigned char>(*p)];
        if (digit == kNotHex || accumulator > kHexBound)
            return false;
        accumulator = accumulator * 16 + digit;
    }
    // Result: the 32 bits read as two's complement, so $FFFFFFFF is -1.
    value = static_cast<Integer>(accumulator);
    return true;
}

// Out of line and cold, so that accepting a text pays nothing for the message, which names
// the text byte for byte: without either attribute every decimal conversion is markedly
// slower, while a failing one, whose throw costs far more than a conversion, gains little
// (bench/run's rows "conversion: StrToInt / std::from_chars, decimal" and "conversion:
// StrToInt failing (message, throw) / accepted").
[[noreturn, gnu::noinline, gnu::cold]] void throwNotAnInteger(std::string_view text)
{
    constexpr std::string_view tail = "' is not a valid integer value";
    std::string message;
    message.reserve(1 + text.size() + tail.size());
    message += '\'';
    message.append(text);
    message.append(tail);
    throw ConvertError(std::move(message), { .offset = 1, .size = text.size() });
}

// The one scan, inlined into both entry points. It answers with a flag and an out-parameter:
// returning an optional instead, it is no longer inlined and every decimal conversion is
// markedly slower (bench/run's row "conversion: StrToInt / std::from_chars, decimal").
inline bool scan(std::string_view text, Integer &value) noexcept
{
    const char *p = text.data();
    const char *const end = p + text.size();

    // Blanks: only the space character; a tab or any other byte ends them.
    while (p != end && *p == ' ')
        ++p;
    if (p == end)
        return false;

    // Sign or prefix: a sign means decimal; "$", "x", "X", "0x" and "0X" mean hexadecimal.
    bool negative = false;
    switch (*p) {
    case '-':
        negative = true;
        ++p;
        break;
    case '+':
        ++p;
        break;
    case '$':
    case 'x':
    case 'X':
        return scanHexDigits(p + 1, end, value);
    case '0':
        if (end - p > 1 && (p[1] == 'x' || p[1] == 'X'))
            return scanHexDigits(p + 2, end, value);
        break; // otherwise a leading zero is simply a decimal digit worth nothing
    default:
        break;
    }

    // Digits: at least one, all of 0-9; the bound is checked before each multiply.
    if (p == end)
        return false;
    std::uint32_t accumulator = 0;
    for (; p != end; ++p) {
        const std::uint32_t digit = static_cast<unsigned char>(*p) - std::uint32_t { '0' };
        if (digit > 9 || accumulator > kDecimalBound)
            return false;
        accumulator = accumulator * 10 + digit;
    }

    // Range: the negative side reaches one further than the positive one.
    if (negative) {
        if (accumulator > kMaxNegativeMagnitude)
            return false;
        // Negating the unsigned magnitude yields -2147483648 too, whose magnitude no signed
        // 32-bit value can hold; the bits read back as two's complement.
        value = static_cast<Integer>(0U - accumulator);
        return true;
    }
    if (accumulator > kMaxPositive)
        return false;
    value = static_cast<Integer>(accumulator);
    return true;
}

} // namespace

std::optional<Integer> tryStrToInt(std::string_view text) noexcept
{
    Integer value = 0;
    if (!scan(text, value))
        return std::nullopt;
    return value;
}

Integer StrToInt(std::string_view text)
{
    Integer value = 0;
    if (scan(text, value))
        return value;
    throwNotAnInteger(text);
}

std::string IntToStr(Integer value)
{
    // The magnitude in unsigned arithmetic: negating -2147483648 as a signed value would overflow.
    const auto bits = static_cast<std::uint32_t>(value);
    std::uint32_t magnitude = value < 0 ? 0U - bits : bits;

    // Ten digits and a sign at most, written from the right; the result fits the string's
    // inline buffer, so nothing is allocated.
    std::array<char, 11> buffer {};
    char *const end = buffer.data() + buffer.size();
    char *p = end;
    do {
        *--p = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0)
        *--p = '-';
    return { p, end };
}

} // namespace calc
