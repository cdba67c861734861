#pragma once

#include <QDateTime>
#include <QTimeZone>

namespace vm::common {

// Date-time serials as the settings files and "sessions.ini" store them: the whole part counts
// days since 30 December 1899, the fraction is the time of day (0.5 = noon). The serial is the
// wall-clock reading in the date-time's own zone, so a day with a daylight-saving change still
// runs from n to n + 1. Before the base day the fraction still counts forward from midnight:
// -1.25 is 29 December 1899, 06:00.
double toDateTimeSerial(const QDateTime &dateTime);
// The wall-clock date and time of a serial in `zone` (the local zone by default), to the
// millisecond. A wall-clock time that does not exist in the zone (skipped by a daylight-saving
// change) comes out as Qt places it, after the gap.
QDateTime fromDateTimeSerial(double serial, const QTimeZone &zone = QTimeZone::systemTimeZone());
// The serial's day and time of day without any zone.
QDate serialDate(double serial);
QTime serialTime(double serial);

} // namespace vm::common
