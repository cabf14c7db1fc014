// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Whether there is room to go on before calling into Qt's code that allocates: under a limit
// of address space (ulimit -v) much of Qt's windowing code does not survive an allocation that
// fails, so the room is looked for first.

#include <cstddef>

#include <sys/mman.h>

namespace calc {

// What a window's own work needs to go on: a key, an error box laid out and drawn, the icon's
// large sizes sent to the window system. Less than a start leaves (StartGuard's margin), less
// what the first key takes (it loads the compose table), so that a window that started can be
// typed in.
inline constexpr std::size_t windowWorkRoom = std::size_t(4) << 20;

// Whether a block of `bytes` could be had now. Asked of the kernel as the allocator asks it for
// a large block, and given back at once, never touched: a malloc and free of a block nobody
// uses may be left out by the compiler, and one that is not raises the allocator's threshold
// for mapping blocks of their own, so that it keeps that much address space in its heap.
inline bool hasRoomFor(std::size_t bytes) noexcept
{
    void *block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED)
        return false;
    munmap(block, bytes);
    return true;
}

} // namespace calc
