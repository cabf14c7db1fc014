// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Reading UTF-8 strictly: the regional texts come from outside the program.

#include <cstddef>
#include <optional>
#include <string_view>

namespace calc {

// The code point that starts at `pos`, which is moved past it; none when the bytes there are
// not well-formed UTF-8 (a stray continuation, a cut sequence, an overlong form, a surrogate,
// a value past U+10FFFF), and `pos` is then left alone.
std::optional<char32_t> decodeUtf8(std::string_view text, std::size_t &pos);

bool isValidUtf8(std::string_view text);

} // namespace calc
