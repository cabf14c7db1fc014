// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The local wall-clock time of day that the clock panel shows.

#include <ctime>

namespace calc {

struct TimeOfDay {
    int hour = 0; // 0 to 23
    int minute = 0; // 0 to 59
    int second = 0; // 0 to 59, 60 during a leap second
    int millisecond = 0; // 0 to 999

    bool operator==(const TimeOfDay &) const = default;
};

// The time of day of an instant in the local time zone; TZ is read afresh on every call.
TimeOfDay timeOfDayAt(const std::timespec &instant);

// The current local time of day.
TimeOfDay Time();

} // namespace calc
