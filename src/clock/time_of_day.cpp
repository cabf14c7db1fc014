// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "clock/time_of_day.h"

#include <time.h>

namespace calc {

TimeOfDay timeOfDayAt(const std::timespec &instant)
{
    // glibc's localtime_r keeps the zone it first loaded; tzset() makes a changed TZ or
    // /etc/localtime count from the next call on, as the clock follows regional changes.
    tzset();
    std::tm local {};
    if (localtime_r(&instant.tv_sec, &local) == nullptr)
        return {};
    return { local.tm_hour, local.tm_min, local.tm_sec,
        static_cast<int>(instant.tv_nsec / 1'000'000) };
}

TimeOfDay Time()
{
    std::timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    return timeOfDayAt(now);
}

} // namespace calc
