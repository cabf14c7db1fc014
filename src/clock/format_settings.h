// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The regional time settings the clock formats with, and how they are built from a locale.

#include "clock/time_locale.h"

#include <string>

namespace calc {

struct FormatSettings {
    std::string TimeSeparator = ":"; // UTF-8; one character, though it may take several bytes
    std::string TimeAMString = "am";
    std::string TimePMString = "pm";
    std::string LongTimeFormat = "h:mm:ss AMPM";

    bool operator==(const FormatSettings &) const = default;
};

// Builds the settings from a locale's time values, each falling back to its default when the
// locale does not give it. The locale's time format is read for: the text between its hour
// and minute conversions (the separator, when it is one punctuation, symbol or space
// character; a unit word such as "時" is not), whether the hour has a leading zero (%H, %I), a
// 12-hour clock (%I, %l, %p, %r), and whether the designator comes before the hour.
FormatSettings buildFormatSettings(const TimeLocale &locale);

} // namespace calc
