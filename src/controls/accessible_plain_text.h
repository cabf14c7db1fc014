// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What every text of ours tells a screen reader about its formatting: there is none, so the
// whole text is one run. QLineEdit in Qt 6.4 answers each offset with an empty run of its own
// (k to k), from which Orca pieces together a text one character short.

#include <QString>

namespace calc {

// The attributes of the run that holds `offset` in a plain text of `length` characters.
inline QString plainTextAttributes(int length, int *startOffset, int *endOffset)
{
    *startOffset = 0;
    *endOffset = length;
    return {};
}

} // namespace calc
