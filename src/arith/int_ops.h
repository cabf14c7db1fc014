// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The four operations of the calculator on 32-bit integers: sums, differences and products
// wrap modulo 2^32; a quotient is truncated toward zero and fails where it has no value.

#include "arith/int_text.h"

namespace calc {

Integer wrappingAdd(Integer a, Integer b) noexcept;
Integer wrappingSub(Integer a, Integer b) noexcept;
Integer wrappingMul(Integer a, Integer b) noexcept;

// Throws DivByZeroError when b is 0 and IntOverflowError for -2147483648 / -1.
Integer truncatingDiv(Integer a, Integer b);

} // namespace calc
