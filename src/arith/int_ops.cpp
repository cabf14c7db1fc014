// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "arith/int_ops.h"

#include "base/exception.h"

#include <cstdint>
#include <limits>
#include <type_traits>

namespace calc {
namespace {

using Bits = std::uint32_t;

// Were Bits narrower than int it would be promoted to signed int, and a product could overflow.
static_assert(std::is_same_v<decltype(Bits {} * Bits {}), Bits>);

constexpr Bits toBits(Integer value) noexcept
{
    return static_cast<Bits>(value);
}

// Unsigned to signed conversion is modulo 2^32 (defined since C++20): the wrapped result.
constexpr Integer fromBits(Bits bits) noexcept
{
    return static_cast<Integer>(bits);
}

} // namespace

Integer wrappingAdd(Integer a, Integer b) noexcept
{
    return fromBits(toBits(a) + toBits(b));
}

Integer wrappingSub(Integer a, Integer b) noexcept
{
    return fromBits(toBits(a) - toBits(b));
}

Integer wrappingMul(Integer a, Integer b) noexcept
{
    return fromBits(toBits(a) * toBits(b));
}

Integer truncatingDiv(Integer a, Integer b)
{
    if (b == 0)
        throw DivByZeroError("Division by zero");
    // The only quotient beyond 32 bits; the processor would trap on it.
    if (a == std::numeric_limits<Integer>::min() && b == -1)
        throw IntOverflowError("Integer overflow");
    return a / b; // C++ division truncates toward zero
}

} // namespace calc
