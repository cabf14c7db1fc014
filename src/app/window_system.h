// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Whether the toolkit can open the window at all, asked before it starts: where it cannot,
// Qt aborts (a core file and no word that a user can act on) or, on an X display of fewer
// than 15 bits a pixel, crashes in its first painting.

#include <QString>

#include <optional>

namespace calc {

// Why the window cannot be opened, as one line naming the display or the platform and what
// to do; nothing when the toolkit can start. Reads QT_QPA_PLATFORM and DISPLAY as Qt does,
// connects to the X display and reads its depth; platforms other than X11 are left to Qt.
std::optional<QString> windowSystemProblem();

// Writes the problem, if there is one, to standard error as "<program>: <why>" and tells
// whether the program can go on.
bool windowSystemReady(const char *programName);

} // namespace calc
