// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "clock/format_settings.h"

#include "clock/utf8.h"

#include <algorithm>
#include <locale.h>
#include <string_view>
#include <vector>
#include <wchar.h>
#include <wctype.h>

namespace calc {

namespace {

// One piece of a strftime format: literal text, or one conversion.
struct FormatItem {
    std::string text; // the literal text; empty for a conversion
    char conversion = 0; // the conversion character; 0 for literal text
    char padding = 0; // the last of the flags '-', '_', '0'; 0 for none
};

// A conversion that none of the settings depends on, such as an E-modified one.
constexpr char otherConversion = '?';

bool isHour(const FormatItem &item)
{
    return item.conversion != 0
        && std::string_view("HIkl").find(item.conversion) != std::string_view::npos;
}

bool isDesignator(const FormatItem &item)
{
    return item.conversion == 'p' || item.conversion == 'P';
}

bool isTwelveHour(const FormatItem &item)
{
    return item.conversion != 0
        && std::string_view("IlpPr").find(item.conversion) != std::string_view::npos;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Reads the flags of a conversion from `j` on; gives the padding they ask for (0: none).
char readFlags(std::string_view format, std::size_t &j)
{
    char padding = 0;
    for (; j < format.size() && std::string_view("_-0^#").find(format[j]) != std::string_view::npos;
         ++j) {
        if (format[j] != '^' && format[j] != '#')
            padding = format[j];
    }
    return padding;
}

// Splits a format the way glibc's strftime reads it: '%', flags, a width, an E or O modifier,
// the conversion character. "%%" is the literal '%'; a '%' cut short by the end is literal.
std::vector<FormatItem> parseFormat(std::string_view format)
{
    std::vector<FormatItem> items;
    const auto appendText = [&items](std::string_view text) {
        if (items.empty() || items.back().conversion != 0)
            items.emplace_back();
        items.back().text += text;
    };

    std::size_t i = 0;
    while (i < format.size()) {
        if (format[i] != '%') {
            appendText(format.substr(i, 1));
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        const char padding = readFlags(format, j);
        while (j < format.size() && isDigit(format[j]))
            ++j;
        char modifier = 0;
        if (j < format.size() && (format[j] == 'E' || format[j] == 'O'))
            modifier = format[j++];
        if (j == format.size()) {
            appendText(format.substr(i));
            break;
        }
        const char conversion = format[j++];
        if (conversion == '%')
            appendText("%");
        else if (modifier == 'E') // E only applies to dates and years, never to the fields we read
            items.push_back({ {}, otherConversion, padding });
        else // O asks for the locale's digits, which does not change the field
            items.push_back({ {}, conversion, padding });
        i = j;
    }
    return items;
}

// Appends the items of a format with the composite conversions replaced by what they stand
// for, as strftime does. Only the first %r is expanded: a later one cannot come before the
// first hour or designator and still counts as 12 hours, and so a locale can neither make
// this loop (%r in the 12-hour format itself) nor multiply a long 12-hour format.
void appendExpanded(std::vector<FormatItem> &out, std::string_view format,
    std::string_view amPmFormat, bool &amPmExpanded)
{
    for (FormatItem &item : parseFormat(format)) {
        switch (item.conversion) {
        case 'T':
            appendExpanded(out, "%H:%M:%S", amPmFormat, amPmExpanded);
            break;
        case 'R':
            appendExpanded(out, "%H:%M", amPmFormat, amPmExpanded);
            break;
        case 'r':
            if (!amPmExpanded) {
                amPmExpanded = true;
                // glibc's own fallback when a locale has no 12-hour format.
                appendExpanded(
                    out, amPmFormat.empty() ? "%I:%M:%S %p" : amPmFormat, amPmFormat, amPmExpanded);
                break;
            }
            [[fallthrough]];
        default:
            out.push_back(std::move(item));
        }
    }
}

// The literal text between the hour conversion and a minute conversion right after it.
std::string separatorAfter(
    std::vector<FormatItem>::const_iterator hour, std::vector<FormatItem>::const_iterator end)
{
    std::string between;
    for (auto it = hour + 1; it != end; ++it) {
        if (it->conversion == 0) {
            between += it->text;
            continue;
        }
        if (it->conversion == 'M')
            return between;
        break;
    }
    return {};
}

// The C library's Unicode character classes; loaded once, never freed.
locale_t unicodeClasses()
{
    static const locale_t classes = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
    return classes;
}

// Punctuation, a symbol or a space that takes room on the line: what can stand between the
// hour and the minutes. A letter, a digit or an ideograph there is the name of a unit ("時",
// "시"), and a combining mark or a line break is no separator either.
bool isSeparatorCharacter(char32_t c)
{
    if (c < 0x80) {
        const bool alphanumeric
            = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        return c >= ' ' && c < 0x7F && !alphanumeric;
    }
    const locale_t classes = unicodeClasses();
    if (classes == nullptr)
        return false;
    const auto wide = static_cast<wint_t>(c);
    if (!iswpunct_l(wide, classes) && !iswspace_l(wide, classes))
        return false;
    // glibc counts combining marks as punctuation; their width tells them apart.
    const locale_t previous = uselocale(classes);
    const int width = wcwidth(static_cast<wchar_t>(c));
    uselocale(previous);
    return width > 0;
}

bool isSeparator(std::string_view text)
{
    std::size_t end = 0;
    const std::optional<char32_t> c = decodeUtf8(text, end);
    return c && end == text.size() && isSeparatorCharacter(*c);
}

} // namespace

FormatSettings buildFormatSettings(const TimeLocale &locale)
{
    FormatSettings settings;

    // A locale without a general time format may still give its 12-hour one.
    const std::string_view format
        = locale.timeFormat.empty() ? locale.timeFormatAmPm : locale.timeFormat;
    std::vector<FormatItem> items;
    bool amPmExpanded = false;
    appendExpanded(items, format, locale.timeFormatAmPm, amPmExpanded);
    const auto hour = std::find_if(items.cbegin(), items.cend(), isHour);
    const auto designator = std::find_if(items.cbegin(), items.cend(), isDesignator);

    // 1. Time separator.
    if (hour != items.cend()) {
        if (std::string separator = separatorAfter(hour, items.cend()); isSeparator(separator))
            settings.TimeSeparator = std::move(separator);
    }

    // 2. Designators.
    if (!locale.amString.empty())
        settings.TimeAMString = locale.amString;
    if (!locale.pmString.empty())
        settings.TimePMString = locale.pmString;

    // 3. Hour part: %H and %I pad with zeros unless a flag says otherwise, %k and %l only
    // when told to.
    bool leadingZero = false;
    if (hour != items.cend()) {
        leadingZero = hour->conversion == 'H' || hour->conversion == 'I'
            ? hour->padding != '-' && hour->padding != '_'
            : hour->padding == '0';
    }

    // 4. Designator slot. A format naming neither hour nor designator tells nothing of the
    // clock, which then takes the default 12 hours.
    const bool twelveHour = (hour == items.cend() && designator == items.cend())
        || std::any_of(items.cbegin(), items.cend(), isTwelveHour);
    const bool designatorFirst
        = hour != items.cend() && designator != items.cend() && designator < hour;

    // 5. The pattern.
    std::string pattern;
    if (twelveHour && designatorFirst)
        pattern += "AMPM ";
    pattern += leadingZero ? "hh" : "h";
    pattern += ":mm:ss";
    if (twelveHour && !designatorFirst)
        pattern += " AMPM";
    settings.LongTimeFormat = std::move(pattern);
    return settings;
}

} // namespace calc
