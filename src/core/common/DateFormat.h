#pragma once

#include <QChar>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringView>

// The date format language in which dates and times are written into pages, both by the date
// and time dialog and by the replace codes of a publish run.
namespace vm::common {

// Writes `dateTime` (its wall-clock date and time) by `format`. Specifiers, matched without
// regard to case, the longest one first where several begin at the same place:
//   d, dd, ddd, dddd   day number, two-digit day, short and long day name
//   m, mm, mmm, mmmm   month number, two-digit month, short and long month name
//   yy, yyyy           two-digit and four-digit year
//   h, hh              hour without and with a leading zero
//   n, nn              minutes without and with a leading zero
//   s, ss              seconds without and with a leading zero
//   am/pm, ampm        before noon the specifier's first two characters as written ("am",
//                      "AM"), from noon its last two ("pm", "PM"); when the format holds one,
//                      all its hours are on the 12-hour clock (1 to 12)
// "/" and ":" stand for the date and time separators of `locale` (`dateSeparator`,
// `timeSeparator`). Text in double quotes is copied without the quotes; a quote without a
// partner quotes the rest of the format. Any other character is copied as it stands. Day and
// month names come from `locale`.
QString formatDateTime(QStringView format, const QDateTime &dateTime,
                       const QLocale &locale = QLocale::system());

// The first character of the locale's short date (time) format that is neither a letter nor a
// blank; "/" (":") when there is none.
QChar dateSeparator(const QLocale &locale = QLocale::system());
QChar timeSeparator(const QLocale &locale = QLocale::system());

// The zone name written for local times: "BST" while daylight saving time is in effect at
// `dateTime`, otherwise "GMT".
QString zoneName(const QDateTime &dateTime);

} // namespace vm::common
