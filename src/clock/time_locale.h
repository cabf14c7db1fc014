// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The raw regional time values of a locale, as the C library keeps them: what the clock's
// pattern is built from. An empty field means the locale gives no value.

#include <string>

namespace calc {

struct TimeLocale {
    std::string timeFormat; // the strftime format of a time (T_FMT)
    std::string timeFormatAmPm; // the 12-hour format that %r stands for (T_FMT_AMPM)
    std::string amString; // the morning designator (AM_STR)
    std::string pmString; // the afternoon designator (PM_STR)

    bool operator==(const TimeLocale &) const = default;
};

// Reads the time values of the named locale, converted to UTF-8; "" names the one the
// environment asks for (LC_ALL, LC_TIME, LANG). Without a name, those of the locale the
// program runs under, as setlocale() last set it: C when the environment names a locale that
// is not installed. A locale that cannot be loaded gives an empty TimeLocale, and a value not
// valid in the locale's character set an empty field, so that its setting takes the default.
TimeLocale readTimeLocale(const char *localeName = nullptr);

} // namespace calc
