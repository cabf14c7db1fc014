// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "clock/format_settings.h"
#include "clock/time_locale.h"
#include "clock/time_of_day.h"
#include "clock/time_to_str.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <langinfo.h>
#include <locale.h>
#include <memory>
#include <type_traits>

using calc::FormatSettings;
using calc::TimeLocale;
using calc::TimeOfDay;
using namespace Qt::StringLiterals;

// Tests the way a time of day gets the look of a locale: readTimeLocale fetches the raw strings,
// buildFormatSettings turns them into a separator, designators and a pattern, and TimeToStr
// applies those to a TimeOfDay. Hand-written tables check the last two steps by themselves, while
// tests on installed locales run the chain and hold it against what strftime_l shows, with
// LibraryTime and Fields making the two comparable. Other tests check which locale the program
// picks up and how an instant becomes local time. Several change environment variables or the
// locale of the whole process, so initTestCase saves the variables and cleanup restores them after
// each test.
Q_DECLARE_METATYPE(calc::FormatSettings)
Q_DECLARE_METATYPE(calc::TimeLocale)
Q_DECLARE_METATYPE(calc::TimeOfDay)

namespace calc {

// Readable values in failure messages; found by QCOMPARE through argument-dependent lookup.
char *toString(const FormatSettings &s)
{
    // QTest::toString allocates the text, and QCOMPARE, which calls this function, releases it.
    return QTest::toString(
        QStringLiteral("{sep \"%1\", am \"%2\", pm \"%3\", \"%4\"}")
            .arg(QString::fromStdString(s.TimeSeparator), QString::fromStdString(s.TimeAMString),
                QString::fromStdString(s.TimePMString), QString::fromStdString(s.LongTimeFormat)));
}

char *toString(const TimeLocale &l)
{
    // The four values go into one arg call, which replaces the markers in a single pass. Chained
    // calls would take a "%2" inside a time format such as "%2H:%M" for a marker still to be
    // filled.
    return QTest::toString(
        QStringLiteral("{\"%1\", \"%2\", \"%3\", \"%4\"}")
            .arg(QString::fromStdString(l.timeFormat), QString::fromStdString(l.timeFormatAmPm),
                QString::fromStdString(l.amString), QString::fromStdString(l.pmString)));
}

char *toString(const TimeOfDay &t)
{
    // Chaining is harmless here, as numbers bring no percent signs. Nothing is padded, so 9:05:07
    // prints as 9:5:7.0.
    return QTest::toString(
        QStringLiteral("%1:%2:%3.%4").arg(t.hour).arg(t.minute).arg(t.second).arg(t.millisecond));
}

} // namespace calc

namespace {

// The arguments follow the order of the aggregate's fields: separator, am, pm, pattern.
FormatSettings settings(std::string separator, std::string am, std::string pm, std::string pattern)
{
    return { std::move(separator), std::move(am), std::move(pm), std::move(pattern) };
}

// Asks the C library by loading the time category alone. newlocale creates a separate object, so
// the locale of the program stays as it was; the object has to be freed on the way out.
bool isInstalled(const char *localeName)
{
    locale_t locale = newlocale(LC_TIME_MASK, localeName, static_cast<locale_t>(0));
    if (locale == static_cast<locale_t>(0))
        return false;
    freelocale(locale);
    return true;
}

// A locale as the C library itself reads and shows it: its designators, and a time through
// strftime_l and the locale's own time format.
struct LibraryTime {
    bool valid = false; // installed, with UTF-8 (or plain ASCII) strings
    QString am;
    QString pm;
    std::string format;
    // Shared ownership lets a LibraryTime be returned and copied while the handle is freed once,
    // after the last copy. locale_t is a pointer type, hence the remove_pointer.
    std::shared_ptr<std::remove_pointer_t<locale_t>> locale;

    static LibraryTime read(const char *name)
    {
        LibraryTime time;
        // The character type category is loaded along with time, because the CODESET query below
        // is answered from it.
        const locale_t loaded
            = newlocale(LC_TIME_MASK | LC_CTYPE_MASK, name, static_cast<locale_t>(0));
        // The result still has valid set to false, which is how the caller learns that the locale
        // is missing.
        if (loaded == static_cast<locale_t>(0))
            return time;
        // From here on freelocale runs through the pointer, whichever way the function is left.
        time.locale.reset(loaded, freelocale);
        // QByteArray copies the string, so nothing here depends on how long the C library keeps
        // its own.
        const QByteArray am = nl_langinfo_l(AM_STR, loaded);
        const QByteArray pm = nl_langinfo_l(PM_STR, loaded);
        time.format = nl_langinfo_l(T_FMT, loaded);
        const bool utf8 = qstrcmp(nl_langinfo_l(CODESET, loaded), "UTF-8") == 0;
        // The cast matters where char is signed: a byte such as 0xE5 would be negative there and
        // would pass as less than 0x80.
        const auto ascii = [](const QByteArray &text) {
            return std::all_of(text.cbegin(), text.cend(),
                [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        };
        // Plain ASCII reads the same as UTF-8, so a locale such as C qualifies although its
        // codeset has another name.
        time.valid = utf8 || (ascii(am) && ascii(pm) && ascii(QByteArray(time.format.c_str())));
        time.am = QString::fromUtf8(am);
        time.pm = QString::fromUtf8(pm);
        return time;
    }

    // Formats with the library's own time format and the loaded handle, so that %p yields this
    // locale's designators whatever locale the program runs under.
    QString shown(const TimeOfDay &t) const
    {
        std::tm moment {};
        moment.tm_hour = t.hour;
        moment.tm_min = t.minute;
        moment.tm_sec = t.second;
        // Days of the month count from 1, so the zero left by the initializer would not be a valid
        // date. The remaining date fields may stay zero.
        moment.tm_mday = 1;
        char text[256];
        const std::size_t length
            = strftime_l(text, sizeof text, format.c_str(), &moment, locale.get());
        // The length returned by strftime_l bounds the text, so the buffer is not searched for a
        // terminator.
        return QString::fromUtf8(text, static_cast<qsizetype>(length));
    }
};

// What a shown time is made of: its runs of digits in any script (the C library may use the
// locale's own), written with ASCII digits; where the hour and the designator stand; the text
// between the hour and the minutes; and whether any letter or mark is left once the
// designator is taken out.
struct Fields {
    QStringList numbers;
    // Both positions are indexes into the full text, designator included, so they can be compared
    // to tell which comes first. -1 means not found.
    qsizetype hourAt = -1;
    qsizetype designatorAt = -1;
    QString afterHour;
    bool wordy = false;

    // For "PM 3:04:05" with the designator "PM", the designator is at 0 and the hour at 3. The
    // rest, " 3:04:05", gives the numbers 3, 04 and 05 and ":" after the hour.
    static Fields of(const QString &text, const QString &designator)
    {
        Fields fields;
        QString rest = text;
        // An empty designator has to be skipped: indexOf would find it at 0 and report a
        // designator where there is none.
        if (!designator.isEmpty()) {
            fields.designatorAt = text.indexOf(designator);
            rest.remove(designator);
        }
        // The first digit of the text is taken as the hour, so text that precedes it may not
        // contain digits.
        for (qsizetype i = 0; i < text.size(); ++i) {
            // digitValue is -1 for anything but a decimal digit and knows the digits of other
            // scripts, which is what lets Arabic-Indic or Tibetan numbers be compared with ours.
            if (text[i].digitValue() >= 0) {
                fields.hourAt = i;
                break;
            }
        }
        bool inNumber = false;
        for (const QChar c : rest) {
            if (c.digitValue() >= 0) {
                // A digit after a non-digit starts a new number; further digits are appended to
                // it, so "04" keeps its leading zero.
                if (!inNumber)
                    fields.numbers.append(QString());
                fields.numbers.last() += QString::number(c.digitValue());
                inNumber = true;
                continue;
            }
            inNumber = false;
            // The count is 1 only between the end of the first run of digits and the start of the
            // second, so blanks before the hour are not collected.
            if (fields.numbers.size() == 1)
                fields.afterHour += c;
            fields.wordy = fields.wordy || c.isLetterOrNumber() || c.isMark();
        }
        return fields;
    }
};

// The variables the tests below change. One that is not listed would keep its changed value after
// cleanup and reach the tests that follow.
const char *const environmentNames[]
    = { "LC_ALL", "LC_TIME", "LC_MESSAGES", "LANG", "LOCPATH", "TZ" };

} // namespace

// Slots run in the order declared. Qt Test calls initTestCase once before the first and cleanup
// after each test, row by row for the table-driven ones, including those that failed.
class TestClock : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void buildsPatternFromLocaleValues_data();
    void buildsPatternFromLocaleValues();

    void formatsTimeWithPattern_data();
    void formatsTimeWithPattern();

    void readsRawValuesOfC();
    void buildsSettingsOfInstalledLocales_data();
    void buildsSettingsOfInstalledLocales();
    void everyInstalledLocaleReadsInOrder();
    void hostileLocalesShowASensibleTime_data();
    void hostileLocalesShowASensibleTime();
    void longValuesStayBounded();
    void unknownLocaleGivesDefaults();

    void programLocaleIsTheOneSetlocaleSet_data();
    void programLocaleIsTheOneSetlocaleSet();
    void programLocaleIsReadAfresh();

    void timeOfDayInLocalZone_data();
    void timeOfDayInLocalZone();
    void timeIsTheCurrentLocalTime();

private:
    // An empty optional means that the variable was not set, which is kept apart from one set to
    // the empty string.
    QHash<QByteArray, std::optional<QByteArray>> m_savedEnvironment;
};

void TestClock::initTestCase()
{
    for (const char *name : environmentNames) {
        m_savedEnvironment.insert(name,
            qEnvironmentVariableIsSet(name) ? std::optional<QByteArray>(qgetenv(name))
                                            : std::nullopt);
    }
}

void TestClock::cleanup()
{
    // Variables that were unset at the start are removed again, not set to empty.
    for (auto it = m_savedEnvironment.cbegin(); it != m_savedEnvironment.cend(); ++it) {
        if (it.value())
            qputenv(it.key().constData(), *it.value());
        else
            qunsetenv(it.key().constData());
    }
    // The empty name makes the C library choose from the environment, so this must come after the
    // variables are restored.
    setlocale(LC_ALL, "");
}

// The four strings of a TimeLocale are the time format, the 12-hour format, am and pm, still in
// strftime notation. An empty string means that the locale gives nothing for it.
void TestClock::buildsPatternFromLocaleValues_data()
{
    QTest::addColumn<TimeLocale>("locale");
    QTest::addColumn<FormatSettings>("expected");

    // Defaults: a 12-hour clock without leading zero, ":" and "am"/"pm".
    QTest::newRow("nothing given") << TimeLocale {} << settings(":", "am", "pm", "h:mm:ss AMPM");
    QTest::newRow("designators only")
        << TimeLocale { "", "", "AM", "PM" } << settings(":", "AM", "PM", "h:mm:ss AMPM");
    // Each designator falls back by itself: am is missing and becomes "am", while the given "PM"
    // is kept.
    QTest::newRow("one designator only")
        << TimeLocale { "%I:%M %p", "", "", "PM" } << settings(":", "am", "PM", "hh:mm:ss AMPM");
    // With no main time format, the 12-hour one supplies everything: the dot, the leading zero and
    // the designator in front.
    QTest::newRow("only a 12-hour format")
        << TimeLocale { "", "%p %I.%M.%S", "", "" } << settings(".", "am", "pm", "AMPM hh:mm:ss");

    // 24-hour clocks, with and without leading zero.
    QTest::newRow("%H") << TimeLocale { "%H:%M:%S", "", "AM", "PM" }
                        << settings(":", "AM", "PM", "hh:mm:ss");
    // %k pads with a space and not with a zero, so it maps to the bare h.
    QTest::newRow("%k") << TimeLocale { "%k:%M:%S", "", "", "" }
                        << settings(":", "am", "pm", "h:mm:ss");
    QTest::newRow("%-H") << TimeLocale { "%-H:%M", "", "", "" }
                         << settings(":", "am", "pm", "h:mm:ss");
    QTest::newRow("%_H") << TimeLocale { "%_H:%M", "", "", "" }
                         << settings(":", "am", "pm", "h:mm:ss");
    // The flag outranks the conversion's own padding: %k alone gives h, and with 0 it gives hh.
    QTest::newRow("%0k") << TimeLocale { "%0k:%M", "", "", "" }
                         << settings(":", "am", "pm", "hh:mm:ss");
    QTest::newRow("%^#H ignores case flags")
        << TimeLocale { "%^#H:%M", "", "", "" } << settings(":", "am", "pm", "hh:mm:ss");
    QTest::newRow("%2H ignores width")
        << TimeLocale { "%2H:%M", "", "", "" } << settings(":", "am", "pm", "hh:mm:ss");

    // 12-hour clocks: from the hour conversion or from the designator alone.
    QTest::newRow("%I %p") << TimeLocale { "%I:%M:%S %p", "", "AM", "PM" }
                           << settings(":", "AM", "PM", "hh:mm:ss AMPM");
    QTest::newRow("%l %p") << TimeLocale { "%l:%M:%S %p", "", "", "" }
                           << settings(":", "am", "pm", "h:mm:ss AMPM");
    QTest::newRow("%-I") << TimeLocale { "%-I:%M %p", "", "", "" }
                         << settings(":", "am", "pm", "h:mm:ss AMPM");
    // A 12-hour conversion without %p still gets a designator, since 1:05 would otherwise be
    // ambiguous.
    QTest::newRow("%I without %p")
        << TimeLocale { "%I:%M", "", "", "" } << settings(":", "am", "pm", "hh:mm:ss AMPM");
    // The designator decides for the 12-hour clock, although %H by itself stands for 24 hours.
    QTest::newRow("%H with %p") << TimeLocale { "%H:%M %p", "", "", "" }
                                << settings(":", "am", "pm", "hh:mm:ss AMPM");
    // Without an hour there is no side for the designator to be on, so the default pattern with
    // AMPM at the end results.
    QTest::newRow("%p only") << TimeLocale { "%p", "", "", "" }
                             << settings(":", "am", "pm", "h:mm:ss AMPM");

    // Where the designator goes.
    QTest::newRow("%p first") << TimeLocale { "%p %I:%M:%S", "", "", "" }
                              << settings(":", "am", "pm", "AMPM hh:mm:ss");
    // The pattern has a space between designator and hour even where the locale's format has none.
    QTest::newRow("%P first, no space")
        << TimeLocale { "%P%l:%M", "", "", "" } << settings(":", "am", "pm", "AMPM h:mm:ss");
    QTest::newRow("zone first, %p last") << TimeLocale { "%Z %I:%M:%S %p", "", "", "" }
                                         << settings(":", "am", "pm", "hh:mm:ss AMPM");

    // Composite conversions.
    QTest::newRow("%T") << TimeLocale { "%T", "", "", "" } << settings(":", "am", "pm", "hh:mm:ss");
    // %R stands for hours and minutes only, yet the pattern has seconds: they are added whatever
    // the locale's format leaves out.
    QTest::newRow("%R") << TimeLocale { "%R", "", "", "" } << settings(":", "am", "pm", "hh:mm:ss");
    // %r is replaced by the locale's 12-hour format, from which the separator, the bare hour and
    // the leading designator come.
    QTest::newRow("%r") << TimeLocale { "%r", "%p %l.%M.%S", "", "" }
                        << settings(".", "am", "pm", "AMPM h:mm:ss");
    QTest::newRow("%r without 12-hour format")
        << TimeLocale { "%r", "", "", "" } << settings(":", "am", "pm", "hh:mm:ss AMPM");
    // Inside the 12-hour format %r is not replaced again, which would go on without end. It then
    // counts as no hour, and the defaults apply.
    QTest::newRow("%r in its own format")
        << TimeLocale { "%r", "%r", "", "" } << settings(":", "am", "pm", "h:mm:ss AMPM");
    QTest::newRow("%T in 12-hour format")
        << TimeLocale { "%r", "%T %p", "", "" } << settings(":", "am", "pm", "hh:mm:ss AMPM");

    // The separator: the literal text between hour and minute when it is one punctuation,
    // symbol or space character, else ":".
    QTest::newRow("sep .") << TimeLocale { "%H.%M.%S", "", "", "" }
                           << settings(".", "am", "pm", "hh:mm:ss");
    // Neither the text before the hour nor the zone after the minutes counts. The separator is
    // looked for strictly between hour and minute.
    QTest::newRow("sep with prefix text")
        << TimeLocale { "kl. %H.%M %z", "", "", "" } << settings(".", "am", "pm", "hh:mm:ss");
    // %% is a literal percent sign, so the text between the two conversions is the single
    // character "%".
    QTest::newRow("sep %%") << TimeLocale { "%H%%%M", "", "", "" }
                            << settings("%", "am", "pm", "hh:mm:ss");
    QTest::newRow("sep empty") << TimeLocale { "%H%M%S", "", "", "" }
                               << settings(":", "am", "pm", "hh:mm:ss");
    QTest::newRow("sep conversion between")
        << TimeLocale { "%H %Z %M", "", "", "" } << settings(":", "am", "pm", "hh:mm:ss");
    QTest::newRow("sep no minute")
        << TimeLocale { "%H.%S", "", "", "" } << settings(":", "am", "pm", "hh:mm:ss");
    // Punctuation, symbols and spaces of one character each, up to three bytes long in UTF-8, so
    // the length that counts is in characters and not in bytes.
    for (const char *separator :
        { "-", " ", "/", "\u00B7", "\u2236", "\uFF1A", "\u00A0", "\u20AC" }) {
        // The row is named by code point, because several of these characters look alike or cannot
        // be seen in the test output.
        QTest::addRow("sep kept U+%04X", QString::fromUtf8(separator).front().unicode())
            << TimeLocale { std::string("%H") + separator + "%M", "", "", "" }
            << settings(separator, "am", "pm", "hh:mm:ss");
    }
    QTest::newRow("sep ideograph")
        << TimeLocale { "%H時%M分%S秒", "", "", "" } << settings(":", "am", "pm", "hh:mm:ss");
    QTest::newRow("sep word and space")
        << TimeLocale { "%H시 %M분 %S초", "", "", "" } << settings(":", "am", "pm", "hh:mm:ss");
    QTest::newRow("sep Tibetan word")
        << TimeLocale { "%Hཀསར་མ%M", "", "", "" } << settings(":", "am", "pm", "hh:mm:ss");
    QTest::newRow("sep letter") << TimeLocale { "%Hh%M", "", "", "" }
                                << settings(":", "am", "pm", "hh:mm:ss");
    QTest::newRow("sep digit") << TimeLocale { "%H0%M", "", "", "" }
                               << settings(":", "am", "pm", "hh:mm:ss");
    QTest::newRow("sep Arabic-Indic digit")
        << TimeLocale { "%H\u0660%M", "", "", "" } << settings(":", "am", "pm", "hh:mm:ss");
    // Two characters are one too many, even though each would do alone; the result is a single
    // ":".
    QTest::newRow("sep two characters")
        << TimeLocale { "%H::%M", "", "", "" } << settings(":", "am", "pm", "hh:mm:ss");
    QTest::newRow("sep combining mark")
        << TimeLocale { "%H\u0301%M", "", "", "" } << settings(":", "am", "pm", "hh:mm:ss");
    // U+2028 belongs to the line separators and not to the spaces in Unicode, so it is refused
    // like the tab below, which is a control character.
    QTest::newRow("sep line separator")
        << TimeLocale { "%H\u2028%M", "", "", "" } << settings(":", "am", "pm", "hh:mm:ss");
    QTest::newRow("sep tab") << TimeLocale { "%H\t%M", "", "", "" }
                             << settings(":", "am", "pm", "hh:mm:ss");
    QTest::newRow("sep invalid byte")
        << TimeLocale { "%H\xff%M", "", "", "" } << settings(":", "am", "pm", "hh:mm:ss");
    // The two bytes are a colon encoded in a longer form than UTF-8 permits. They must not be
    // carried into the settings as they stand.
    QTest::newRow("sep overlong colon")
        << TimeLocale { "%H\xc0\xba%M", "", "", "" } << settings(":", "am", "pm", "hh:mm:ss");

    // Modifiers and malformed formats.
    QTest::newRow("%O digits") << TimeLocale { "%OH.%OM.%OS", "", "", "" }
                               << settings(".", "am", "pm", "hh:mm:ss");
    QTest::newRow("%OI %p") << TimeLocale { "%OI:%OM %p", "", "", "" }
                            << settings(":", "am", "pm", "hh:mm:ss AMPM");
    // The E modifier does not go with H, so this conversion is no hour. The dot is then not
    // between an hour and a minute and is dropped too.
    QTest::newRow("%EH is no hour")
        << TimeLocale { "%EH.%M", "", "", "" } << settings(":", "am", "pm", "h:mm:ss AMPM");
    QTest::newRow("%%H is text") << TimeLocale { "%%H.%M", "", "", "" }
                                 << settings(":", "am", "pm", "h:mm:ss AMPM");
    QTest::newRow("no hour, no designator")
        << TimeLocale { "%M:%S", "", "", "" } << settings(":", "am", "pm", "h:mm:ss AMPM");
    QTest::newRow("trailing %") << TimeLocale { "%H.%M%", "", "", "" }
                                << settings(".", "am", "pm", "hh:mm:ss");
    // A format that ends inside a conversion keeps what was read before it: the bare hour and the
    // dot.
    QTest::newRow("cut short after flag")
        << TimeLocale { "%k.%M %-", "", "", "" } << settings(".", "am", "pm", "h:mm:ss");
    QTest::newRow("lone %") << TimeLocale { "%", "", "", "" }
                            << settings(":", "am", "pm", "h:mm:ss AMPM");
}

void TestClock::buildsPatternFromLocaleValues()
{
    QFETCH(TimeLocale, locale);
    QFETCH(FormatSettings, expected);
    QCOMPARE(calc::buildFormatSettings(locale), expected);
}

// The settings are given directly here, so these rows depend on no locale.
void TestClock::formatsTimeWithPattern_data()
{
    QTest::addColumn<FormatSettings>("format");
    QTest::addColumn<TimeOfDay>("time");
    QTest::addColumn<QString>("expected");

    const FormatSettings twentyFour = settings(":", "am", "pm", "hh:mm:ss");
    const FormatSettings twentyFourBare = settings(":", "am", "pm", "h:mm:ss");
    const FormatSettings twelve = settings(":", "am", "pm", "h:mm:ss AMPM");

    QTest::newRow("24 midnight") << twentyFour << TimeOfDay { 0, 0, 0, 0 } << u"00:00:00"_s;
    QTest::newRow("24 last second") << twentyFour << TimeOfDay { 23, 59, 59, 0 } << u"23:59:59"_s;
    QTest::newRow("24 noon") << twentyFour << TimeOfDay { 12, 0, 0, 0 } << u"12:00:00"_s;
    QTest::newRow("24 bare midnight") << twentyFourBare << TimeOfDay { 0, 0, 0, 0 } << u"0:00:00"_s;
    QTest::newRow("24 bare morning") << twentyFourBare << TimeOfDay { 9, 5, 7, 0 } << u"9:05:07"_s;
    QTest::newRow("24 bare evening")
        << twentyFourBare << TimeOfDay { 21, 5, 7, 0 } << u"21:05:07"_s;

    // On the 12-hour clock, hour 0 is shown as 12 am and hour 12 as 12 pm; from 13 on, 12 is
    // subtracted.
    QTest::newRow("12 midnight") << twelve << TimeOfDay { 0, 0, 0, 0 } << u"12:00:00 am"_s;
    QTest::newRow("12 last morning hour")
        << twelve << TimeOfDay { 11, 59, 59, 0 } << u"11:59:59 am"_s;
    QTest::newRow("12 noon") << twelve << TimeOfDay { 12, 0, 0, 0 } << u"12:00:00 pm"_s;
    QTest::newRow("12 one pm") << twelve << TimeOfDay { 13, 0, 0, 0 } << u"1:00:00 pm"_s;
    QTest::newRow("12 last second") << twelve << TimeOfDay { 23, 59, 59, 0 } << u"11:59:59 pm"_s;
    QTest::newRow("12 leading zero") << settings(":", "AM", "PM", "hh:mm:ss AMPM")
                                     << TimeOfDay { 1, 2, 3, 0 } << u"01:02:03 AM"_s;
    // Each colon gives way to the separator string, which may be several bytes long. 15 becomes 03
    // through 15 - 12 and the two-digit hh, and it selects the second designator.
    QTest::newRow("12 designator first") << settings("時", "上午", "下午", "AMPM hh:mm:ss")
                                         << TimeOfDay { 15, 4, 5, 0 } << u"下午 03時04時05"_s;

    QTest::newRow("milliseconds dropped, not rounded")
        << twentyFour << TimeOfDay { 23, 59, 59, 999 } << u"23:59:59"_s;
    QTest::newRow("every colon is the separator")
        << settings(".", "am", "pm", "hh:mm:ss") << TimeOfDay { 8, 30, 0, 0 } << u"08.30.00"_s;
    // Single letters m and s, capitals and brackets are no part of the pattern language and are
    // copied. Just hh and the colons are replaced.
    QTest::newRow("other characters copied") << settings("-", "am", "pm", "H:M:S m s [hh] ore")
                                             << TimeOfDay { 7, 8, 9, 0 } << u"H-M-S m s [07] ore"_s;
    // The designator follows the hour of the time even though the pattern shows no hour.
    QTest::newRow("designator alone")
        << settings(":", "am", "pm", "AMPM") << TimeOfDay { 12, 0, 0, 0 } << u"pm"_s;
    QTest::newRow("empty pattern")
        << settings(":", "am", "pm", "") << TimeOfDay { 12, 0, 0, 0 } << QString();
}

void TestClock::formatsTimeWithPattern()
{
    QFETCH(FormatSettings, format);
    QFETCH(TimeOfDay, time);
    QFETCH(QString, expected);
    QCOMPARE(QString::fromStdString(calc::TimeToStr(time, format)), expected);
}

// The values must arrive as the C library writes them, conversions and all; making a pattern of
// them is left to buildFormatSettings.
void TestClock::readsRawValuesOfC()
{
    const TimeLocale expected { "%H:%M:%S", "%I:%M:%S %p", "AM", "PM" };
    QCOMPARE(calc::readTimeLocale("C"), expected);
}

void TestClock::buildsSettingsOfInstalledLocales_data()
{
    // Each row is there for what its locale's data has; what the settings must be is read
    // from the C library at run time, since each release of it writes these strings a little
    // differently. A locale whose strings are not UTF-8 is read against its UTF-8 twin.
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("twin");

    // Without a twin, a locale is compared with itself; the twin column is thus filled in each
    // row.
    const auto row = [](const char *label, const char *name, const char *twin = nullptr) {
        QTest::newRow(label) << QByteArray(name) << QByteArray(twin ? twin : name);
    };
    row("C", "C");
    row("en_US", "en_US.UTF-8");
    row("it_IT", "it_IT.UTF-8");
    // A unit word between hour and minute, and designators of their own.
    row("ja_JP", "ja_JP.UTF-8");
    row("zh_CN", "zh_CN.UTF-8");
    row("zh_TW", "zh_TW.UTF-8");
    row("cmn_TW", "cmn_TW.UTF-8");
    row("yue_HK", "yue_HK.UTF-8");
    // The designator before the hour.
    row("zh_HK", "zh_HK.UTF-8");
    // Designators that appear only in the 12-hour format, which %r would use.
    row("ko_KR", "ko_KR.UTF-8");
    // The same locale data in another encoding. Compared with the UTF-8 twin, it shows whether the
    // designators were converted.
    row("ko_KR EUC-KR", "ko_KR.EUC-KR", "ko_KR.UTF-8");
    // Tibetan words between the fields, and designators in Tibetan script.
    row("bo_CN", "bo_CN.UTF-8");
    row("dz_BT", "dz_BT.UTF-8");
    row("bg_BG %k", "bg_BG.UTF-8");
    row("so_SO %l", "so_SO.UTF-8");
    row("fi_FI dots", "fi_FI.UTF-8");
    row("nb_NO text first", "nb_NO.UTF-8");
    row("fa_IR %O", "fa_IR.UTF-8");
}

void TestClock::buildsSettingsOfInstalledLocales()
{
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, twin);

    // A missing locale fails the test instead of skipping it, so an incomplete machine cannot pass
    // unnoticed.
    QVERIFY2(isInstalled(name.constData()), "locale not installed (package locales-all)");
    const LibraryTime library = LibraryTime::read(twin.constData());
    QVERIFY2(library.valid, "the twin is not installed, or its strings are not UTF-8");
    // Read under the locale's own name, while the expected strings come from the twin.
    const TimeLocale read = calc::readTimeLocale(name.constData());
    const FormatSettings built = calc::buildFormatSettings(read);

    // The designators are the C library's own, converted to UTF-8.
    QCOMPARE(QString::fromStdString(read.amString), library.am);
    QCOMPARE(QString::fromStdString(read.pmString), library.pm);

    // 9 shows whether the hour has a leading zero and which designator belongs to the morning; 15
    // tells a 24-hour clock from a 12-hour one, where it becomes 3.
    for (const TimeOfDay time : { TimeOfDay { 9, 4, 5, 0 }, TimeOfDay { 15, 4, 5, 0 } }) {
        const QString shown = QString::fromStdString(calc::TimeToStr(time, built));
        const QString fromLibrary = library.shown(time);
        const QString designator
            = QString::fromStdString(time.hour < 12 ? built.TimeAMString : built.TimePMString);
        // Kept in a variable because the checks below pass it on as the failure text, to show both
        // times side by side.
        const QByteArray context
            = (u"ours \""_s + shown + u"\", the C library's \""_s + fromLibrary + u'"').toUtf8();
        const Fields ours = Fields::of(shown, designator);
        // If the locale has no designators, ours are the built-in defaults, which the library's
        // text does not contain, so there is nothing to take out of it.
        const Fields theirs
            = Fields::of(fromLibrary, library.pm.isEmpty() ? QString() : designator);

        // Hour, minutes and seconds, in that order, and nothing of a unit's name between.
        QVERIFY2(
            ours.numbers.size() == 3 && ours.numbers[1] == u"04"_s && ours.numbers[2] == u"05"_s,
            context);
        QVERIFY2(!ours.wordy, context);
        // The same hour as the C library shows, 12 or 24, with or without its leading zero
        // (which %k and %l pad with a space); it may leave the seconds out, the clock never.
        QVERIFY2(theirs.numbers.size() >= 2 && theirs.numbers[0] == ours.numbers[0]
                && theirs.numbers[1] == u"04"_s,
            context);
        // A 12-hour clock shows the locale's designator, on the side of the hour it has it.
        if (built.LongTimeFormat.find("AMPM") != std::string::npos && !library.pm.isEmpty()) {
            // Both must be found first: a position of -1 is less than any index and would pass for
            // a designator before the hour.
            QVERIFY2(ours.designatorAt >= 0 && theirs.designatorAt >= 0, context);
            QVERIFY2((ours.designatorAt < ours.hourAt) == (theirs.designatorAt < theirs.hourAt),
                context);
        }
        // The separator is what the C library shows between hour and minutes when that is
        // one mark of punctuation or space; a unit's name there gives way to ":".
        const QString between = theirs.afterHour;
        // The same rule as for the hand-written rows, worked out here independently from the text
        // that strftime_l produced.
        const bool oneMark = between.size() == 1
            && (between[0].isPunct() || between[0].isSymbol()
                || between[0].category() == QChar::Separator_Space);
        QVERIFY2(
            QString::fromStdString(built.TimeSeparator) == (oneMark ? between : u":"_s), context);
    }
}

void TestClock::everyInstalledLocaleReadsInOrder()
{
    QProcess lister;
    lister.start(u"locale"_s, { u"-a"_s });
    QVERIFY(lister.waitForFinished(30'000));
    // The list ends with a newline, so the split leaves an empty last element, which the loop
    // skips.
    const QList<QByteArray> names = lister.readAllStandardOutput().split('\n');
    // locales-all brings about five hundred.
    QVERIFY2(names.size() > 400, "locales-all not installed");

    // Problems are gathered over the whole list, so that one run names each locale concerned and
    // not just the first.
    QStringList faults;
    for (const QByteArray &name : names) {
        if (name.isEmpty())
            continue;
        const FormatSettings built = calc::buildFormatSettings(calc::readTimeLocale(name));
        const QString shown = QString::fromStdString(calc::TimeToStr({ 13, 5, 9, 0 }, built));
        // What is left once the designators are gone: digits and the separator, never a
        // unit's name between them.
        QString rest = shown;
        // Both designators are removed, so that their letters do not count as words left between
        // the numbers.
        rest.remove(QString::fromStdString(built.TimeAMString));
        rest.remove(QString::fromStdString(built.TimePMString));
        QString digits;
        bool wordy = false;
        for (const QChar c : rest) {
            // ASCII digits alone are accepted. A digit of another script falls to the other branch
            // and makes the text wordy, because isLetterOrNumber holds for it.
            if (c >= u'0' && c <= u'9')
                digits += c;
            else
                wordy = wordy || c.isLetterOrNumber() || c.isMark();
        }
        // 13:05:09 can read 13, 1 or 01 for the hour, followed by 05 and 09. Fields that are
        // swapped, missing or doubled give another string.
        const bool inOrder = digits == u"130509" || digits == u"10509" || digits == u"010509";
        if (wordy || !inOrder)
            faults << QString::fromLatin1(name) + u": "_s + shown;
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u"; "_s)));
}

void TestClock::hostileLocalesShowASensibleTime_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("afternoon"); // 13:05:09 on its clock

    // What each holds is in hostile_locales.py.
    QTest::newRow("many %p") << "xx_MANYP.UTF-8"_ba << u"sera 01:05:09"_s;
    QTest::newRow("trailing %") << "xx_TRAILING.UTF-8"_ba << u"13.05.09"_s;
    QTest::newRow("unknown conversions") << "xx_UNKNOWN.UTF-8"_ba << u"13:05:09"_s;
    // With nothing to go by, all of the defaults show: a bare 12-hour clock, colons and a
    // lower-case pm.
    QTest::newRow("empty strings") << "xx_EMPTY.UTF-8"_ba << u"1:05:09 pm"_s;
    // The hour comes from the default pattern, while the designator is still the locale's own.
    QTest::newRow("no hour") << "xx_NOHOUR.UTF-8"_ba << u"1:05:09 PM"_s;
    QTest::newRow("bytes invalid in its codeset") << "xx_INVALID.UTF-8"_ba << u"1:05:09 pm"_s;
}

void TestClock::hostileLocalesShowASensibleTime()
{
    QFETCH(QByteArray, name);
    QFETCH(QString, afternoon);

    // Static, so that the locales are built for the first row and serve the later ones; the
    // directory is removed when the program ends.
    static QTemporaryDir localePath;
    static bool built = false;
    if (!built) {
        QVERIFY(localePath.isValid());
        QProcess builder;
        builder.start(
            u"/usr/bin/python3"_s, { QStringLiteral(HOSTILE_LOCALES_SCRIPT), localePath.path() });
        QVERIFY(builder.waitForFinished(60'000));
        // The script's error output becomes the failure text. Since built is set only after this
        // check, a failed build is tried again in the next row.
        QVERIFY2(builder.exitCode() == 0, builder.readAllStandardError().constData());
        built = true;
    }
    // Has to be set in each row and not just when building, because cleanup takes it back after
    // the row before.
    qputenv("LOCPATH", localePath.path().toLocal8Bit());
    QVERIFY2(isInstalled(name.constData()), "localedef built no such locale");
    const FormatSettings settings = calc::buildFormatSettings(calc::readTimeLocale(name));
    QCOMPARE(QString::fromStdString(calc::TimeToStr({ 13, 5, 9, 0 }, settings)), afternoon);
}

void TestClock::longValuesStayBounded()
{
    // Longer than localedef takes: a megabyte of %p and of %r around the hour, a 12-hour
    // format of 100 kB, designators of 100 kB.
    std::string format;
    // Ten characters a hundred thousand times make a million. Were each %r replaced by the 12-hour
    // format of 100,002 bytes, the expansion would come to about 10 GB.
    for (int i = 0; i < 100'000; ++i)
        format += "%p%r%R%T%%";
    format += "%I:%M:%S";
    // A hundred thousand percent signs are 50,000 literal ones, followed by the single %p that
    // means something.
    std::string amPm(100'000, '%');
    amPm += "%p";
    const std::string am(100'000, 'a');
    const FormatSettings settings
        = calc::buildFormatSettings({ format, amPm, am, std::string(100'000, 'p') });
    // The first %p stands before the first hour, which comes from the %R, so the designator leads
    // and the hour has its zero.
    QCOMPARE(QString::fromStdString(settings.LongTimeFormat), u"AMPM hh:mm:ss"_s);
    // The designator of 100,000 characters must come through uncut; hour 1 selects am.
    QCOMPARE(calc::TimeToStr({ 1, 2, 3, 0 }, settings), am + " 01:02:03");
}

void TestClock::unknownLocaleGivesDefaults()
{
    // The name has to be unknown for the check below to mean anything.
    QVERIFY(!isInstalled("xx_XX.UTF-8"));
    // All strings are empty then, which buildFormatSettings turns into the default clock, as in
    // the row "nothing given".
    QCOMPARE(calc::readTimeLocale("xx_XX.UTF-8"), TimeLocale {});
}

void TestClock::programLocaleIsTheOneSetlocaleSet_data()
{
    QTest::addColumn<QByteArray>("lcAll"); // empty: unset
    QTest::addColumn<QByteArray>("lcTime");
    QTest::addColumn<QByteArray>("lcMessages");
    QTest::addColumn<QByteArray>("lang");
    QTest::addColumn<QByteArray>("expected"); // the locale the program runs under

    // An empty value stands for an unset variable, which the test's set helper turns into an
    // actual removal.
    const QByteArray unset;
    QTest::newRow("LC_ALL first") << "it_IT.UTF-8"_ba
                                  << "en_US.UTF-8"_ba << unset << "zh_HK.UTF-8"_ba
                                  << "it_IT.UTF-8"_ba;
    QTest::newRow("then LC_TIME") << unset << "en_US.UTF-8"_ba << unset << "zh_HK.UTF-8"_ba
                                  << "en_US.UTF-8"_ba;
    QTest::newRow("then LANG") << unset << unset << unset << "zh_HK.UTF-8"_ba
                               << "zh_HK.UTF-8"_ba;
    QTest::newRow("none is C") << unset << unset << unset << unset << "C"_ba;
    // The C library then stays in C, as `date +%X` shows: 24 hours, not the 12-hour default.
    QTest::newRow("LC_ALL not installed") << "xx_YY.UTF-8"_ba << unset << unset << unset << "C"_ba;
    QTest::newRow("LANG not installed") << unset << unset << unset << "xx_YY.UTF-8"_ba
                                        << "C"_ba;
    // LANG names an installed locale, but setlocale for all categories succeeds or fails as a
    // whole, so the one bad category leaves the time in C too.
    QTest::newRow("another category not installed") << unset << unset << "xx_YY.UTF-8"_ba
                                                    << "en_US.UTF-8"_ba
                                                    << "C"_ba;
}

void TestClock::programLocaleIsTheOneSetlocaleSet()
{
    QFETCH(QByteArray, lcAll);
    QFETCH(QByteArray, lcTime);
    QFETCH(QByteArray, lcMessages);
    QFETCH(QByteArray, lang);
    QFETCH(QByteArray, expected);

    // The row tells the locales apart only while their time values differ.
    const TimeLocale wanted = calc::readTimeLocale(expected.constData());
    // If a losing candidate had the same time strings as the expected one, the row would pass
    // whichever was chosen. LC_MESSAGES is left out because it does not select the time category.
    for (const QByteArray &other : { lcAll, lcTime, lang }) {
        if (!other.isEmpty() && other != expected)
            QVERIFY2(calc::readTimeLocale(other.constData()) != wanted, other.constData());
    }

    // Unsetting the empty ones matters as much as setting the others, or a variable inherited from
    // the shell could decide the row.
    const auto set = [](const char *name, const QByteArray &value) {
        if (value.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, value);
    };
    set("LC_ALL", lcAll);
    set("LC_TIME", lcTime);
    set("LC_MESSAGES", lcMessages);
    set("LANG", lang);
    // What every program does first (Qt does it when the application object is made).
    setlocale(LC_ALL, "C");
    // When this fails, the locale stays what it was. The reset to C just above makes that C, and
    // not what an earlier row had set.
    setlocale(LC_ALL, "");

    // Called without a name, the function must follow the locale now in force in the process, not
    // read the variables for itself.
    QCOMPARE(calc::readTimeLocale(), wanted);
}

// Two changes of locale with a read after each: a result kept from the first read would show
// Italian values at the second.
void TestClock::programLocaleIsReadAfresh()
{
    const TimeLocale italian = calc::readTimeLocale("it_IT.UTF-8");
    const TimeLocale english = calc::readTimeLocale("en_US.UTF-8");
    QVERIFY(italian != english);
    setlocale(LC_TIME, "it_IT.UTF-8");
    QCOMPARE(calc::readTimeLocale(), italian);
    setlocale(LC_TIME, "en_US.UTF-8");
    QCOMPARE(calc::readTimeLocale(), english);
}

void TestClock::timeOfDayInLocalZone_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<long>("nanoseconds");
    QTest::addColumn<TimeOfDay>("expected");

    QTest::newRow("UTC epoch") << "UTC"_ba << qint64(0) << 0L << TimeOfDay { 0, 0, 0, 0 };
    // 86399 is the last second of the first day. The nanoseconds are cut to 999 milliseconds;
    // rounding would reach 1000 and spill into the next second.
    QTest::newRow("UTC last instant of a day")
        << "UTC"_ba << qint64(86399) << 999'999'999L << TimeOfDay { 23, 59, 59, 999 };
    // 1,700,000,000 modulo 86400 is 80,000 seconds, or 22:13:20. Half a millisecond is cut to 0.
    QTest::newRow("UTC afternoon")
        << "UTC"_ba << qint64(1'700'000'000) << 500'000L << TimeOfDay { 22, 13, 20, 0 };
    // POSIX zone rules, so that no zone database is needed.
    QTest::newRow("east of UTC, next day")
        << "XYZ-1"_ba << qint64(86399) << 0L << TimeOfDay { 0, 59, 59, 0 };
    // In POSIX rules the sign counts westward, so +5 is five hours behind UTC and midnight becomes
    // 19:00; the -1 above is an hour ahead.
    QTest::newRow("west of UTC, day before")
        << "XYZ+5"_ba << qint64(0) << 0L << TimeOfDay { 19, 0, 0, 0 };
    // The instant is 12:00 UTC, two hours behind summer time. The next row is also 12:00 UTC and
    // shows 13:00, so the pair checks that the rule's change dates are applied.
    QTest::newRow("summer time") << "CET-1CEST,M3.5.0,M10.5.0/3"_ba << qint64(1'719'835'200) << 0L
                                 << TimeOfDay { 14, 0, 0, 0 };
    QTest::newRow("winter time") << "CET-1CEST,M3.5.0,M10.5.0/3"_ba << qint64(1'704'110'400) << 0L
                                 << TimeOfDay { 13, 0, 0, 0 };
}

void TestClock::timeOfDayInLocalZone()
{
    QFETCH(QByteArray, zone);
    QFETCH(qint64, seconds);
    QFETCH(long, nanoseconds);
    QFETCH(TimeOfDay, expected);

    // The zone changes from row to row within one process, so timeOfDayAt has to notice a new TZ
    // and not keep the first zone it saw.
    qputenv("TZ", zone);
    std::timespec instant {};
    instant.tv_sec = static_cast<std::time_t>(seconds);
    instant.tv_nsec = nanoseconds;
    QCOMPARE(calc::timeOfDayAt(instant), expected);
}

void TestClock::timeIsTheCurrentLocalTime()
{
    // In UTC the second of the day is the system time modulo 86400, which lets the result be
    // checked by arithmetic alone.
    qputenv("TZ", "UTC");
    // The precise clock, as the program reads: time() comes from the kernel's coarse clock,
    // which may still show the last second for a few milliseconds after it has turned.
    const auto wallSecond
        = [] { return std::chrono::system_clock::to_time_t(std::chrono::system_clock::now()); };
    // One reading on either side of the call: the returned time must lie between them, however
    // long the call takes.
    const std::time_t before = wallSecond();
    const TimeOfDay now = calc::Time();
    const std::time_t after = wallSecond();

    QVERIFY(now.millisecond >= 0 && now.millisecond < 1000);
    const std::time_t secondOfDay = now.hour * 3600 + now.minute * 60 + now.second;
    const std::time_t first = before % 86400;
    // If midnight falls between the readings, first is 86399 and last is 0. The test below then
    // accepts a time at or after the first or at or before the last.
    const std::time_t last = after % 86400;
    // The two readings bracket it, also across midnight.
    const bool bracketed = first <= last ? secondOfDay >= first && secondOfDay <= last
                                         : secondOfDay >= first || secondOfDay <= last;
    // toString returns an array made with new[], and since no QCOMPARE takes it over here, the
    // unique_ptr has to release it.
    const std::unique_ptr<char[]> shown(calc::toString(now));
    QVERIFY2(bracketed, shown.get());
}

// The guiless main makes a QCoreApplication, which is enough for QProcess and needs no display.
QTEST_GUILESS_MAIN(TestClock)
#include "tst_clock.moc"
