/*
 * Splits a date-time into whole days and a fraction of a day, and rebuilds it from the same two
 * halves.
 */
#include "core/common/DateTimeSerial.h"

#include <cmath>

namespace vm::common {

namespace {

constexpr qint64 msPerDay = 86400000;

QDate baseDate()
{
    return QDate(1899, 12, 30);
}

} // namespace

double toDateTimeSerial(const QDateTime &dateTime)
{
    const qint64 days = baseDate().daysTo(dateTime.date());
    const double fraction = double(dateTime.time().msecsSinceStartOfDay()) / double(msPerDay);
    // Before the base day the fraction is subtracted: day -1 at 06:00 gives -1 - 0.25 = -1.25.
    return days >= 0 ? double(days) + fraction : double(days) - fraction;
}

QDate serialDate(double serial)
{
    return baseDate().addDays(static_cast<qint64>(std::trunc(serial)));
}

QTime serialTime(double serial)
{
    const double fraction = std::fabs(serial - std::trunc(serial));
    qint64 ms = std::llround(fraction * double(msPerDay));
    // A fraction such as 0.999999999 rounds up to 86400000, which is past the last valid QTime.
    if (ms >= msPerDay)
        ms = msPerDay - 1;
    return QTime::fromMSecsSinceStartOfDay(int(ms));
}

QDateTime fromDateTimeSerial(double serial, const QTimeZone &zone)
{
    return QDateTime(serialDate(serial), serialTime(serial), zone);
}

} // namespace vm::common
