/*
 * Writes a date and time as text after a format string of letter codes, such as "dd/mm/yyyy
 * hh:nn". tokenise cuts the format into tokens, and formatDateTime goes through them twice: first
 * to learn whether a marker asks for the twelve-hour clock, then to build the text. Day and month
 * names and both separators come from the locale, not from the format.
 */
#include "core/common/DateFormat.h"

#include <array>

namespace vm::common {

namespace {

// Minutes have the letter n because m is taken by the month: "hh:mm" prints the hour and the
// month.
enum class Part {
    Text,
    Day,
    Day2,
    DayShort,
    DayLong,
    Month,
    Month2,
    MonthShort,
    MonthLong,
    Year2,
    Year4,
    Hour,
    Hour2,
    Minute,
    Minute2,
    Second,
    Second2,
    Marker,
    DateSeparator,
    TimeSeparator
};

struct Specifier {
    QLatin1StringView text;
    Part part;
};

// Longest first, so that the first match at a place is the longest one.
constexpr std::array<Specifier, 18> specifiers{{
    {QLatin1StringView("am/pm"), Part::Marker},
    {QLatin1StringView("dddd"), Part::DayLong},
    {QLatin1StringView("mmmm"), Part::MonthLong},
    {QLatin1StringView("yyyy"), Part::Year4},
    {QLatin1StringView("ampm"), Part::Marker},
    {QLatin1StringView("ddd"), Part::DayShort},
    {QLatin1StringView("mmm"), Part::MonthShort},
    {QLatin1StringView("dd"), Part::Day2},
    {QLatin1StringView("mm"), Part::Month2},
    {QLatin1StringView("yy"), Part::Year2},
    {QLatin1StringView("hh"), Part::Hour2},
    {QLatin1StringView("nn"), Part::Minute2},
    {QLatin1StringView("ss"), Part::Second2},
    {QLatin1StringView("d"), Part::Day},
    {QLatin1StringView("m"), Part::Month},
    {QLatin1StringView("h"), Part::Hour},
    {QLatin1StringView("n"), Part::Minute},
    {QLatin1StringView("s"), Part::Second},
}};

// `text` is a view into the format string, whose characters must stay alive as long as the tokens
// do.
struct Token {
    Part part;
    QStringView text; // the literal text, or the specifier as written
};

QList<Token> tokenise(QStringView format)
{
    QList<Token> tokens;
    qsizetype i = 0;
    while (i < format.size()) {
        const QChar c = format[i];
        // Quoted text is kept without its quotes and not searched for codes: in `"of" m` the
        // closing quote is at 3, the token is `of`, and the scan goes on at 4. With no closing
        // quote, the rest of the format is literal.
        if (c == u'"') {
            const qsizetype close = format.indexOf(u'"', i + 1);
            const qsizetype end = close < 0 ? format.size() : close;
            tokens.append({Part::Text, format.mid(i + 1, end - i - 1)});
            i = close < 0 ? format.size() : close + 1;
            continue;
        }
        if (c == u'/') {
            tokens.append({Part::DateSeparator, format.mid(i, 1)});
            ++i;
            continue;
        }
        if (c == u':') {
            tokens.append({Part::TimeSeparator, format.mid(i, 1)});
            ++i;
            continue;
        }
        bool matched = false;
        for (const Specifier &s : specifiers) {
            // Near the end `mid` gives a shorter view, which cannot equal a longer code. The view
            // keeps the letters' case as typed, which the marker needs later. Five d's become the
            // long day name followed by the day number.
            const QStringView here = format.mid(i, s.text.size());
            if (here.compare(s.text, Qt::CaseInsensitive) == 0) {
                tokens.append({s.part, here});
                i += s.text.size();
                matched = true;
                break;
            }
        }
        // Other characters stand for themselves, one token each. Codes are found inside words too:
        // an unquoted "day" gives the day number and then "ay".
        if (!matched) {
            tokens.append({Part::Text, format.mid(i, 1)});
            ++i;
        }
    }
    return tokens;
}

QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

QChar firstSeparator(const QString &format, QChar fallback)
{
    // In a pattern such as "dd.MM.yy" the letters are passed over and the first dot is taken.
    for (const QChar c : format) {
        if (!c.isLetter() && !c.isSpace())
            return c;
    }
    return fallback;
}

} // namespace

QChar dateSeparator(const QLocale &locale)
{
    return firstSeparator(locale.dateFormat(QLocale::ShortFormat), u'/');
}

QChar timeSeparator(const QLocale &locale)
{
    return firstSeparator(locale.timeFormat(QLocale::ShortFormat), u':');
}

QString zoneName(const QDateTime &dateTime)
{
    return dateTime.isDaylightTime() ? QStringLiteral("BST") : QStringLiteral("GMT");
}

QString formatDateTime(QStringView format, const QDateTime &dateTime, const QLocale &locale)
{
    const QList<Token> tokens = tokenise(format);
    // The marker usually follows the hour, so the whole list is searched before any hour is
    // written.
    bool twelveHours = false;
    for (const Token &t : tokens)
        twelveHours = twelveHours || t.part == Part::Marker;

    const QDate date = dateTime.date();
    const QTime time = dateTime.time();
    int hour = time.hour();
    if (twelveHours) {
        // Hour 0 becomes 12, 12 stays 12 and 13 becomes 1.
        hour %= 12;
        if (hour == 0)
            hour = 12;
    }

    const QChar dateSep = dateSeparator(locale);
    const QChar timeSep = timeSeparator(locale);
    QString out;
    out.reserve(format.size() * 2);
    for (const Token &t : tokens) {
        switch (t.part) {
        case Part::Text:
            out += t.text;
            break;
        case Part::Day:
            out += QString::number(date.day());
            break;
        case Part::Day2:
            out += twoDigits(date.day());
            break;
        case Part::DayShort:
            out += locale.dayName(date.dayOfWeek(), QLocale::ShortFormat);
            break;
        case Part::DayLong:
            out += locale.dayName(date.dayOfWeek(), QLocale::LongFormat);
            break;
        case Part::Month:
            out += QString::number(date.month());
            break;
        case Part::Month2:
            out += twoDigits(date.month());
            break;
        case Part::MonthShort:
            out += locale.monthName(date.month(), QLocale::ShortFormat);
            break;
        case Part::MonthLong:
            out += locale.monthName(date.month(), QLocale::LongFormat);
            break;
        case Part::Year2:
            // The remainder of a negative year is negative, so 100 is added and the remainder
            // taken again: 2024 gives 24, and -5 gives 95.
            out += twoDigits(((date.year() % 100) + 100) % 100);
            break;
        case Part::Year4:
            out += QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
            break;
        case Part::Hour:
            out += QString::number(hour);
            break;
        case Part::Hour2:
            out += twoDigits(hour);
            break;
        case Part::Minute:
            out += QString::number(time.minute());
            break;
        case Part::Minute2:
            out += twoDigits(time.minute());
            break;
        case Part::Second:
            out += QString::number(time.second());
            break;
        case Part::Second2:
            out += twoDigits(time.second());
            break;
        case Part::Marker:
            // Tests the time's own hour, since `hour` has been reduced to 1 to 12 by now. The
            // first or last two characters of the code are copied as typed: "AM/PM" at 15:00 gives
            // "PM", and "ampm" gives "pm".
            out += time.hour() < 12 ? t.text.left(2) : t.text.right(2);
            break;
        case Part::DateSeparator:
            out += dateSep;
            break;
        case Part::TimeSeparator:
            out += timeSep;
            break;
        }
    }
    return out;
}

} // namespace vm::common
