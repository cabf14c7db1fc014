// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The program's start, from before the toolkit starts to the event loop's first turn with the
// window shown: should it fail, the program ends with exit status 1 and "<program>: <why>" as
// the only line on standard error, where the toolkit would abort, hang, or show a window that
// never draws. Qt's messages and what libraries write to standard error themselves are held
// meanwhile, and passed on when the start ends well.

#include <QString>

namespace calc {

class StartGuard final {
public:
    // Ends the program at once when not even the start's own files can be opened.
    explicit StartGuard(const char *programName);
    ~StartGuard();

    // Ends the program with exit status 1 and "<program>: <problem>" as the only line.
    [[noreturn]] void fail(const QString &problem);

    // The start has gone well: passes on what was held and stops watching.
    void end();

    Q_DISABLE_COPY_MOVE(StartGuard)
};

} // namespace calc
