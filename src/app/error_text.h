// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The texts the shell shows: the application's title, an error's message as the error box
// shows it, and the report of a failed start-up. Pure functions of their inputs.

#include <QString>

#include <cstdint>

namespace calc {

// The executable's file name without its folder, cut at its first full stop, with every
// character after the first in lower case: "CALC.EXE" gives "Calc".
QString applicationTitleFor(const QString &executablePath);

// The message with a full stop added, unless it is empty or its last character already
// sorts at or before the full stop (".", "-", a blank and the like).
QString withFullStop(const QString &message);

// The text as the error box lays it out. A text longer than a box can show keeps its start and
// its end around an ellipsis, and a long run without blanks gets invisible break points, so it
// wraps inside the box instead of running off its edge. The error's own message is unchanged.
QString boxText(const QString &text);

// "Exception <kind> in module <module> at <offset>.\n<message>", with a full stop after a
// message that does not already end in one.
QString startupFailureText(const QString &kindName, const QString &moduleName,
    std::uintptr_t offset, const QString &message);

} // namespace calc
