// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "clock/time_locale.h"

#include "clock/utf8.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#include <memory>
#include <string_view>
#include <type_traits>

namespace calc {

namespace {

bool isAscii(std::string_view text)
{
    return std::ranges::all_of(text, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The strings of a locale are in its own character set (EUC-KR, Big5, ...); callers want
// UTF-8. A string that is not valid in that set counts as absent, so its setting takes the
// default.
class Utf8Converter final {
public:
    explicit Utf8Converter(const char *fromCodeset)
        : m_identity(std::strcmp(fromCodeset, "UTF-8") == 0)
    {
        if (!m_identity)
            m_cd = iconv_open("UTF-8", fromCodeset);
    }
    ~Utf8Converter()
    {
        if (m_cd != noConversion())
            iconv_close(m_cd);
    }
    Utf8Converter(const Utf8Converter &) = delete;
    Utf8Converter &operator=(const Utf8Converter &) = delete;

    std::string operator()(std::string_view text) const
    {
        if (m_identity)
            return isValidUtf8(text) ? std::string(text) : std::string();
        if (isAscii(text))
            return std::string(text);
        if (m_cd == noConversion())
            return {};

        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        // iconv's interface is not const-correct; it only reads the input.
        char *in = const_cast<char *>(text.data()); // NOLINT(cppcoreguidelines-pro-type-const-cast)
        std::size_t inLeft = text.size();
        std::string out(text.size() * 4, '\0');
        std::size_t done = 0;
        for (;;) {
            char *outPtr = out.data() + done;
            std::size_t outLeft = out.size() - done;
            const bool flushing = inLeft == 0;
            const std::size_t result = flushing ? iconv(m_cd, nullptr, nullptr, &outPtr, &outLeft)
                                                : iconv(m_cd, &in, &inLeft, &outPtr, &outLeft);
            done = out.size() - outLeft;
            if (result != static_cast<std::size_t>(-1)) {
                if (flushing)
                    break;
                continue;
            }
            if (errno != E2BIG)
                return {};
            out.resize(out.size() * 2);
        }
        out.resize(done);
        return out;
    }

private:
    // The value iconv_open fails with, as its interface defines it.
    static iconv_t noConversion()
    {
        // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast,performance-no-int-to-ptr)
        return reinterpret_cast<iconv_t>(std::intptr_t { -1 });
    }

    bool m_identity = false;
    iconv_t m_cd = noConversion();
};

struct LocaleDeleter {
    void operator()(std::remove_pointer_t<locale_t> *locale) const { freelocale(locale); }
};

} // namespace

TimeLocale readTimeLocale(const char *localeName)
{
    // When setlocale() could not load what the environment names, the C library runs the
    // program in C: that, not the environment, is what a clock of this program must show.
    const std::unique_ptr<std::remove_pointer_t<locale_t>, LocaleDeleter> locale(
        localeName ? newlocale(LC_TIME_MASK, localeName, nullptr) : duplocale(LC_GLOBAL_LOCALE));
    if (!locale)
        return {};

    const Utf8Converter toUtf8(nl_langinfo_l(_NL_TIME_CODESET, locale.get()));
    TimeLocale values;
    values.timeFormat = toUtf8(nl_langinfo_l(T_FMT, locale.get()));
    values.timeFormatAmPm = toUtf8(nl_langinfo_l(T_FMT_AMPM, locale.get()));
    values.amString = toUtf8(nl_langinfo_l(AM_STR, locale.get()));
    values.pmString = toUtf8(nl_langinfo_l(PM_STR, locale.get()));
    return values;
}

} // namespace calc
