// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Conversion between the text of an entry field and a 32-bit signed integer.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace calc {

using Integer = std::int32_t;

// Reads a whole number from field text: leading spaces, an optional sign for decimal, or a
// hexadecimal prefix ("$", "x", "X", "0x", "0X"). Throws ConvertError naming the whole text.
Integer StrToInt(std::string_view text);

// The same scan without the error: empty when the text is not a number.
std::optional<Integer> tryStrToInt(std::string_view text) noexcept;

// Decimal text: a "-" for negative values, no leading zeros, no grouping.
std::string IntToStr(Integer value);

} // namespace calc
