// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "reference_model.h"

#include <algorithm>

namespace reference {
namespace {

// Reads field text into a 32-bit range, and writes such values back, in 64-bit arithmetic. Parsing
// settles the sign or hex prefix first, then folds the digits, and tests the range last, when the
// whole value is known. No function keeps state between calls.
constexpr std::int64_t kTwoTo31 = std::int64_t { 1 } << 31;
constexpr std::int64_t kTwoTo32 = std::int64_t { 1 } << 32;

// Past this every text fails anyway; holding the value here keeps long inputs within 64 bits.
constexpr std::int64_t kSaturated = std::int64_t { 1 } << 40;

int digitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

std::optional<std::int64_t> parseInteger(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;

    bool negative = false;
    bool hex = false;
    // At most one prefix is taken. After a sign, a hex mark is left among the digits and fails
    // there: "$1A" gives 26, "-$1A" gives nothing.
    if (i < text.size()) {
        const char c = text[i];
        if (c == '-') {
            negative = true;
            ++i;
        } else if (c == '+') {
            ++i;
        } else if (c == '$' || c == 'x' || c == 'X') {
            hex = true;
            ++i;
        } else if (c == '0' && i + 1 < text.size() && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
            hex = true;
            i += 2;
        }
    }

    const std::string_view digits = text.substr(i);
    if (digits.empty())
        return std::nullopt;
    const int base = hex ? 16 : 10;
    std::int64_t value = 0;
    for (const char c : digits) {
        const int digit = digitValue(c);
        if (digit < 0 || digit >= base)
            return std::nullopt;
        // Once at 2^40 the value stays there; the next product is about 2^44 at most before it is
        // cut again.
        value = std::min(value * base + digit, kSaturated);
    }

    if (hex) {
        // Up to 32 bits, read as two's complement.
        if (value >= kTwoTo32)
            return std::nullopt;
        // "$FFFFFFFF" is 4294967295 here, less 2^32 gives -1.
        return value >= kTwoTo31 ? value - kTwoTo32 : value;
    }
    // Negated before the range test, so "-2147483648" passes while "2147483648" fails.
    if (negative)
        value = -value;
    if (value < -kTwoTo31 || value >= kTwoTo31)
        return std::nullopt;
    return value;
}

std::string notAnIntegerMessage(std::string_view text)
{
    return "'" + std::string(text) + "' is not a valid integer value";
}

std::string formatDecimal(std::int64_t value)
{
    if (value == 0)
        return "0";
    std::string text;
    std::int64_t rest = value < 0 ? -value : value;
    while (rest > 0) {
        text.push_back(static_cast<char>('0' + rest % 10));
        rest /= 10;
    }
    if (value < 0)
        text.push_back('-');
    // Digits come out lowest first: -120 is built as "021-".
    std::reverse(text.begin(), text.end());
    return text;
}

std::int64_t wrap32(std::int64_t value)
{
    // The remainder of a negative value is negative in C++. For -1 the sum brings it to
    // 4294967295, which the next line turns back into -1.
    const std::int64_t low = ((value % kTwoTo32) + kTwoTo32) % kTwoTo32;
    return low >= kTwoTo31 ? low - kTwoTo32 : low;
}

} // namespace reference
