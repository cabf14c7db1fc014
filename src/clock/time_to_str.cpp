// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "clock/time_to_str.h"

#include <string>
#include <string_view>

namespace calc {

namespace {

// Turns a time of day into text by walking the settings' LongTimeFormat once, left to right, and
// appending what each token stands for. Whether the hour runs to 12 is settled before the walk, so
// an AMPM at the end also governs an hour at the start. A token has to be tried before a shorter
// one that begins it, as "hh" before "h".
void appendNumber(std::string &out, int value, bool twoDigits)
{
    if (twoDigits && value >= 0 && value < 10)
        out += '0';
    out += std::to_string(value);
}

} // namespace

std::string TimeToStr(const TimeOfDay &time, const FormatSettings &settings)
{
    const std::string_view pattern = settings.LongTimeFormat;
    const bool twelveHour = pattern.find("AMPM") != std::string_view::npos;
    int hour = time.hour;
    // Hour 0 becomes 12 and 13 becomes 1. The choice of designator below goes by time.hour, since
    // midnight and noon are both 12 here.
    if (twelveHour) {
        hour %= 12;
        if (hour == 0)
            hour = 12;
    }

    std::string out;
    for (std::size_t i = 0; i < pattern.size();) {
        const std::string_view rest = pattern.substr(i);
        if (rest.starts_with("AMPM")) {
            out += time.hour < 12 ? settings.TimeAMString : settings.TimePMString;
            i += 4;
        } else if (rest.starts_with("hh")) {
            appendNumber(out, hour, true);
            i += 2;
        } else if (rest.starts_with("h")) {
            appendNumber(out, hour, false);
            i += 1;
        } else if (rest.starts_with("mm")) {
            appendNumber(out, time.minute, true);
            i += 2;
        } else if (rest.starts_with("ss")) {
            appendNumber(out, time.second, true);
            i += 2;
        } else if (rest.starts_with(":")) {
            out += settings.TimeSeparator;
            i += 1;
        } else {
            out += rest.front();
            i += 1;
        }
    }
    return out;
}

} // namespace calc
