// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A second, deliberately plain reading of the conversion and operation rules, in 64-bit
// arithmetic, against which the fuzzer checks the real code. It shares no code with it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace reference {

// The value field text stands for, or nothing when it is not a number.
std::optional<std::int64_t> parseInteger(std::string_view text);

// The message a text that is not a number must fail with.
std::string notAnIntegerMessage(std::string_view text);

// Plain decimal text of a value.
std::string formatDecimal(std::int64_t value);

// A 64-bit value reduced modulo 2^32 and read as a signed 32-bit value.
std::int64_t wrap32(std::int64_t value);

} // namespace reference
