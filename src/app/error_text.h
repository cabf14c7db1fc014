// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The texts the shell shows: the application's title, an error's message as the error box
// shows it, and the report of a failed start-up. Pure functions of their inputs.

#include "base/exception.h"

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

// The invisible break point that boxText puts into a long run.
inline constexpr QChar breakPoint(0x200B); // zero width space

// An error's message as the error box lays it out: with the full stop rule and as boxText
// does, and with the user's text it quotes kept inside its quotes. That text is isolated for
// bidirectional layout (between U+2068 and U+2069), so that no direction it sets or implies
// runs on into the message's words, and each control character or line separator in it is
// shown as a visible symbol, so that it cannot break the message into lines. A long quoted text
// is shortened in its middle. The message's own words are unchanged.
QString boxText(const Exception &error);

// "Exception <kind> in module <module> at <offset>.\n<message>", with a full stop after a
// message that does not already end in one.
QString startupFailureText(const QString &kindName, const QString &moduleName,
    std::uintptr_t offset, const QString &message);

} // namespace calc
