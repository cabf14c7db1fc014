// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Formats a time of day with the settings' LongTimeFormat.

#include "clock/format_settings.h"
#include "clock/time_of_day.h"

#include <string>

namespace calc {

// Pattern tokens, matched left to right, the longest first:
//   "hh" / "h"  the hour with two digits / without a leading zero
//   "mm", "ss"  minutes, seconds with two digits
//   ":"         the settings' TimeSeparator
//   "AMPM"      TimeAMString before noon, TimePMString from noon on; anywhere in the pattern
//               it makes the hour run 12, 1, ..., 11
// Every other byte is copied as it is. Milliseconds are not shown.
std::string TimeToStr(const TimeOfDay &time, const FormatSettings &settings);

} // namespace calc
