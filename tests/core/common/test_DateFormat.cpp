/*
 * Checks how a date and time are written from a format string, with names and separators taken
 * from a locale. A table of cases runs through one parameterised test with a fixed British locale;
 * separate tests cover German, Finnish and C locale separators, German names, and the zone name in
 * summer and winter. Most inputs come from at(), which fixes the date and the zone, so the results
 * do not depend on the machine's clock or settings.
 */
#include "core/common/DateFormat.h"

#include <gtest/gtest.h>

#include <QTimeZone>

using namespace vm::common;

namespace {

const QLocale british(QLocale::English, QLocale::UnitedKingdom);

// 5 June 2000 is a Monday. Day and month are different single digits, so a swap of the two or a
// missing leading zero shows in the result.
QDateTime at(int hour, int minute, int second = 0)
{
    return QDateTime(QDate(2000, 6, 5), QTime(hour, minute, second), QTimeZone::utc());
}

// The name becomes part of the test's name, so it must be unique and made of letters and digits.
// Format and expected text are UTF-8.
struct FormatCase {
    const char *name;
    const char *format;
    QDateTime dateTime;
    const char *expected;
};

// gtest finds this through the argument's type, so it must stay in the namespace of FormatCase.
// Without it a failing case would be shown as the raw bytes of the struct.
void PrintTo(const FormatCase &c, std::ostream *os)
{
    *os << c.name;
}

class DateFormatCases : public ::testing::TestWithParam<FormatCase> {};

} // namespace

TEST_P(DateFormatCases, writesTheDateTime)
{
    const FormatCase &c = GetParam();
    EXPECT_EQ(formatDateTime(QString::fromUtf8(c.format), c.dateTime, british).toStdString(),
              c.expected);
}

// Runs of a letter are taken longest first and the rest is read again: "ddddd" is "dddd" then "d",
// giving "Monday5", while "yyyyy" leaves a single y, which is no specifier and stays as text.
// Minutes are n, since m is the month even after hours. A marker anywhere in the format turns all
// hours to the 12-hour clock, also those before it: 13:04 gives "01 pm 01", and 0:30 gives 12:30
// am.
INSTANTIATE_TEST_SUITE_P(
    Cases, DateFormatCases,
    ::testing::Values(
        FormatCase{"namesAndNumbers", "ddd d mmmm yyyy", at(9, 7), "Mon 5 June 2000"},
        FormatCase{"longDayShortMonth", "dddd d mmm yyyy", at(9, 7), "Monday 5 Jun 2000"},
        FormatCase{"specifiersIgnoreCase", "DDD D MmMm YYYY", at(9, 7), "Mon 5 June 2000"},
        FormatCase{"leadingZeros", "dd\"/\"mm\"/\"yy", at(9, 7), "05/06/00"},
        FormatCase{"quotedDashes", "dd\"-\"mm\"-\"yy", at(9, 7), "05-06-00"},
        FormatCase{"timeWithZeros", "hh:nn:ss", at(9, 7, 3), "09:07:03"},
        FormatCase{"timeWithoutZeros", "h:n:s", at(9, 7, 3), "9:7:3"},
        FormatCase{"mIsAlwaysTheMonth", "hh:mm", at(9, 7), "09:06"},
        FormatCase{"ampmBeforeNoon", "h:nn ampm", at(9, 7), "9:07 am"},
        FormatCase{"ampmFromNoon", "h:nn ampm", at(13, 4), "1:04 pm"},
        FormatCase{"markerKeepsItsCase", "h:nn AM/PM", at(13, 4), "1:04 PM"},
        FormatCase{"markerMixedCaseBefore", "Am/pM", at(9, 7), "Am"},
        FormatCase{"markerMixedCaseFrom", "Am/pM", at(12, 0), "pM"},
        FormatCase{"midnightIsTwelveAm", "hh:nn am/pm", at(0, 30), "12:30 am"},
        FormatCase{"noonIsTwelvePm", "hh:nn am/pm", at(12, 0), "12:00 pm"},
        FormatCase{"hoursBeforeTheMarkerToo", "hh ampm hh", at(13, 4), "01 pm 01"},
        FormatCase{"withoutMarker24Hours", "hh h", at(13, 4), "13 13"},
        FormatCase{"longestDayFirst", "ddddd", at(9, 7), "Monday5"},
        FormatCase{"longestMonthFirst", "mmmmm", at(9, 7), "June6"},
        FormatCase{"threeYsAreTwoDigitsAndAY", "yyy", at(9, 7), "00y"},
        FormatCase{"fiveYs", "yyyyy", at(9, 7), "2000y"},
        FormatCase{"quotedSpecifiersAreText", "\"dd\" d", at(9, 7), "dd 5"},
        FormatCase{"unpairedQuoteQuotesTheRest", "d \"mm yy", at(9, 7), "5 mm yy"},
        FormatCase{"emptyQuotes", "d\"\"d", at(9, 7), "55"},
        FormatCase{"otherCharactersStay", "d.m.yy x, {q}!", at(9, 7), "5.6.00 x, {q}!"},
        FormatCase{"emptyFormat", "", at(9, 7), ""},
        FormatCase{"nonLatinTextStays", "d \xC3\xA9t\xC3\xA9", at(9, 7), "5 \xC3\xA9t\xC3\xA9"}),
    [](const ::testing::TestParamInfo<FormatCase> &row) { return row.param.name; });

TEST(DateFormat, separatorsComeFromTheLocale)
{
    const QLocale german(QLocale::German, QLocale::Germany);
    EXPECT_EQ(dateSeparator(german), u'.');
    // The stroke and the colon in a format stand for the locale's own separators, so each "/"
    // comes out as "." here while the colon stays.
    EXPECT_EQ(formatDateTime(u"d/m/yy hh:nn", at(9, 7), german), QStringLiteral("5.6.00 09:07"));
    EXPECT_EQ(formatDateTime(u"d/m hh:nn", at(9, 7), QLocale::c()), QStringLiteral("5/6 09:07"));
    EXPECT_EQ(formatDateTime(u"d/m hh:nn", at(9, 7), british), QStringLiteral("5/6 09:07"));
}

TEST(DateFormat, separatorIsTheFirstCharacterThatIsNeitherLetterNorBlank)
{
    // Finnish writes times as "H.mm" and dates as "d.M.yyyy".
    const QLocale finnish(QLocale::Finnish, QLocale::Finland);
    EXPECT_EQ(timeSeparator(finnish), u'.');
    // Both separators change at once: "hh:nn" gives "09.07" and "d/m" gives "5.6".
    EXPECT_EQ(formatDateTime(u"hh:nn d/m", at(9, 7), finnish), QStringLiteral("09.07 5.6"));
    // The C locale's short date "d MMM yyyy" has none: the stroke stands in.
    EXPECT_EQ(dateSeparator(QLocale::c()), u'/');
    EXPECT_EQ(timeSeparator(QLocale::c()), u':');
}

TEST(DateFormat, namesComeFromTheLocale)
{
    const QLocale german(QLocale::German, QLocale::Germany);
    // The expected names are asked of QLocale, where day 1 is Monday and month 6 is June. The next
    // check spells one name out, so that the test does not rest on QLocale alone.
    EXPECT_EQ(formatDateTime(u"dddd d mmmm", at(9, 7), german),
              german.dayName(1, QLocale::LongFormat) + QStringLiteral(" 5 ") +
                  german.monthName(6, QLocale::LongFormat));
    EXPECT_EQ(formatDateTime(u"dddd", at(9, 7), german), QStringLiteral("Montag"));
}

TEST(DateFormat, zoneNameFollowsDaylightSaving)
{
    const QTimeZone london("Europe/London");
    // An unknown zone gives an invalid QTimeZone, for instance where the system has no zone data;
    // the names below would then mean nothing.
    ASSERT_TRUE(london.isValid());
    EXPECT_EQ(zoneName(QDateTime(QDate(2000, 6, 5), QTime(12, 0), london)), QStringLiteral("BST"));
    EXPECT_EQ(zoneName(QDateTime(QDate(2000, 1, 5), QTime(12, 0), london)), QStringLiteral("GMT"));
    // A time in UTC is named GMT as well, not UTC.
    EXPECT_EQ(zoneName(at(12, 0)), QStringLiteral("GMT"));
}
