/*
 * Checks the conversion between a date-time and a serial number, whose whole part counts days from
 * 30 December 1899 and whose fraction is the time of day. A table is converted both ways in UTC,
 * then separate tests look at midnight and at the two daylight saving changes in Berlin. The
 * serial holds a wall-clock reading and no zone, so the way back has to be given one.
 */
#include "core/common/DateTimeSerial.h"

#include <gtest/gtest.h>

using namespace vm::common;

namespace {

struct SerialCase {
    QDate date;
    QTime time;
    double serial;
};

class DateTimeSerialCases : public ::testing::TestWithParam<SerialCase> {};

} // namespace

TEST_P(DateTimeSerialCases, convertsBothWays)
{
    const auto &c = GetParam();
    const QTimeZone utc = QTimeZone::utc();
    EXPECT_DOUBLE_EQ(toDateTimeSerial(QDateTime(c.date, c.time, utc)), c.serial);
    const QDateTime back = fromDateTimeSerial(c.serial, utc);
    EXPECT_EQ(back.date(), c.date);
    EXPECT_EQ(back.time(), c.time);
}

// Before day 0 the fraction still counts forward from midnight but is written with the minus sign:
// 29 December 06:00 is day -1 and a quarter, so -1.25 and not -0.75. In the later rows 18:00 gives
// 18 / 24 = 0.75, and the last millisecond of a day must not round up into the next.
INSTANTIATE_TEST_SUITE_P(Cases, DateTimeSerialCases,
                         ::testing::Values(SerialCase{QDate(1899, 12, 30), QTime(0, 0), 0.0},
                                           SerialCase{QDate(1899, 12, 31), QTime(12, 0), 1.5},
                                           SerialCase{QDate(1899, 12, 29), QTime(6, 0), -1.25},
                                           SerialCase{QDate(2000, 1, 1), QTime(0, 0), 36526.0},
                                           SerialCase{QDate(2026, 12, 20), QTime(18, 0), 46376.75},
                                           SerialCase{QDate(2026, 12, 20), QTime(23, 59, 59, 999),
                                                      46376.0 + 86399999.0 / 86400000.0},
                                           SerialCase{QDate(2026, 12, 21), QTime(0, 0), 46377.0}));

TEST(DateTimeSerial, acrossMidnight_theWholePartStepsByOne)
{
    const QTimeZone utc = QTimeZone::utc();
    const QDateTime beforeMidnight(QDate(2026, 12, 20), QTime(23, 59, 59), utc);
    const double a = toDateTimeSerial(beforeMidnight);
    const double b = toDateTimeSerial(beforeMidnight.addSecs(2));
    // The cast cuts off the time of day, leaving 46376 for a and 46377 for b.
    EXPECT_EQ(int(a) + 1, int(b));
    EXPECT_NEAR(b - a, 2.0 / 86400.0, 1e-9);
    // One second past midnight is 1 / 86400, which a double cannot hold exactly, so this equality
    // needs the way back to round to the right millisecond.
    EXPECT_EQ(fromDateTimeSerial(b, utc), beforeMidnight.addSecs(2));
}

TEST(DateTimeSerial, acrossADaylightSavingChange_followsTheWallClock)
{
    const QTimeZone berlin("Europe/Berlin");
    ASSERT_TRUE(berlin.isValid());
    // 29 March 2026: clocks go from 02:00 to 03:00. One real hour passes between these two,
    // but the serial (a wall-clock reading) advances by two hours.
    const QDateTime before(QDate(2026, 3, 29), QTime(1, 30), berlin);
    const QDateTime after = before.addSecs(3600);
    EXPECT_EQ(after.time(), QTime(3, 30));
    EXPECT_NEAR(toDateTimeSerial(after) - toDateTimeSerial(before), 2.0 / 24.0, 1e-9);
    // 03:30 occurs only once on this day, so the full date-time comes back, not just the reading.
    EXPECT_EQ(fromDateTimeSerial(toDateTimeSerial(after), berlin), after);
    // 25 October 2026: clocks go back from 03:00 to 02:00, so one real hour can pass with
    // the wall clock, and the serial, standing at the same reading.
    const QDateTime earlier(QDate(2026, 10, 25), QTime(1, 30), berlin);
    const QDateTime passes[] = {earlier.addSecs(3600), earlier.addSecs(7200)};
    EXPECT_EQ(passes[0].time(), QTime(2, 30));
    EXPECT_EQ(passes[1].time(), QTime(2, 30));
    EXPECT_DOUBLE_EQ(toDateTimeSerial(passes[0]), toDateTimeSerial(passes[1]));
    // Only the clock time is compared: both passes share one serial, so it cannot tell which of
    // them was meant.
    EXPECT_EQ(fromDateTimeSerial(toDateTimeSerial(passes[1]), berlin).time(), QTime(2, 30));
}
