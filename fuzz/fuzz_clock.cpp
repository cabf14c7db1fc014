// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Regional time values from hostile data: the first four bytes are a time of day, the rest is
// split at NUL bytes into the time format, the 12-hour format and the two designators, of any
// length. The pattern is built from them and the time formatted with it, and the fourth field
// is also formatted as a pattern of its own. A broken invariant aborts:
//   - the separator is one punctuation, symbol or space character, valid UTF-8;
//   - the shown time holds the hour, minutes and seconds, in order, between the separators;
//   - the output is its pieces and nothing more; from a raw pattern, no more than they allow.

#include "clock/format_settings.h"
#include "clock/time_to_str.h"
#include "clock/utf8.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

[[noreturn]] void broken(const char *what, const std::string &shown)
{
    std::fprintf(stderr, "MISMATCH: %s (shown: %zu bytes)\n", what, shown.size());
    std::abort();
}

std::string twoDigits(int value)
{
    return { char('0' + value / 10), char('0' + value % 10) };
}

void checkBuilt(const calc::TimeLocale &locale, const calc::TimeOfDay &time)
{
    const calc::FormatSettings settings = calc::buildFormatSettings(locale);
    const std::string &separator = settings.TimeSeparator;
    std::size_t end = 0;
    const std::optional<char32_t> c = calc::decodeUtf8(separator, end);
    if (!c || end != separator.size())
        broken("the separator is not one UTF-8 character", separator);
    if ((*c >= '0' && *c <= '9') || (*c >= 'A' && *c <= 'Z') || (*c >= 'a' && *c <= 'z'))
        broken("the separator is a letter or a digit", separator);

    const std::string shown = calc::TimeToStr(time, settings);
    const bool twelveHour = settings.LongTimeFormat.find("AMPM") != std::string::npos;
    int hour = time.hour;
    if (twelveHour)
        hour = hour % 12 == 0 ? 12 : hour % 12;
    const bool leadingZero = settings.LongTimeFormat.find("hh") != std::string::npos;
    const std::string hourText = leadingZero ? twoDigits(hour) : std::to_string(hour);
    const std::string core
        = hourText + separator + twoDigits(time.minute) + separator + twoDigits(time.second);
    if (shown.find(core) == std::string::npos)
        broken("hour, minutes and seconds are not all there in order", shown);
    const std::string &designator = time.hour < 12 ? settings.TimeAMString : settings.TimePMString;
    if (shown.size() != core.size() + (twelveHour ? designator.size() + 1 : 0))
        broken("the shown time is longer than its pieces", shown);
}

// A pattern straight from the data: the formatter alone, whatever the pattern holds.
void checkPattern(std::string pattern, const calc::TimeOfDay &time)
{
    calc::FormatSettings settings;
    settings.TimeSeparator = "\xE2\x88\xB6"; // three bytes for each ':'
    settings.TimeAMString = "before";
    settings.TimePMString = "after";
    const std::size_t patternSize = pattern.size();
    settings.LongTimeFormat = std::move(pattern);
    const std::string shown = calc::TimeToStr(time, settings);
    // No piece of the pattern gives more than six bytes per byte it takes ("AMPM" the most).
    if (shown.size() > patternSize * 3 + 6)
        broken("the formatted pattern is longer than its pieces allow", shown);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 4)
        return 0;
    const calc::TimeOfDay time { data[0] % 24, data[1] % 60, data[2] % 60, data[3] % 100 * 10 };
    const std::string_view rest(reinterpret_cast<const char *>(data + 4), size - 4);

    std::vector<std::string> fields;
    std::size_t start = 0;
    while (fields.size() < 3) {
        const std::size_t nul = rest.find('\0', start);
        if (nul == std::string_view::npos)
            break;
        fields.emplace_back(rest.substr(start, nul - start));
        start = nul + 1;
    }
    fields.emplace_back(rest.substr(std::min(start, rest.size())));
    fields.resize(4);

    checkBuilt({ fields[0], fields[1], fields[2], fields[3] }, time);
    checkPattern(fields[3], time);
    return 0;
}
