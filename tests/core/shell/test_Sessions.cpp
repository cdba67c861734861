/*
 * Checks that each recorded session start raises a total in an ini file and stores its time under
 * a numbered entry, which can be read back as a date.
 */
#include "core/shell/Sessions.h"

#include "core/common/IniFile.h"

#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

TEST(Sessions, eachStart_countsAndRecordsItsTimeAsASerial)
{
    QTemporaryDir dir;
    const QString ini = dir.path() + QStringLiteral("/sessions.ini");
    const QDateTime start(QDate(2026, 12, 20), QTime(18, 0), QTimeZone::systemTimeZone());
    EXPECT_EQ(vm::shell::recordSessionStart(ini, start).value(), 1);
    EXPECT_EQ(vm::shell::recordSessionStart(ini, start.addDays(1)).value(), 2);
    const vm::common::IniFile file(ini);
    EXPECT_EQ(file.readString(QStringLiteral("Sessions"), QStringLiteral("Total")), u"2");
    // The serial counts days from 30 December 1899, with the time as a fraction: 18:00 local time
    // is 18/24, or .75.
    EXPECT_EQ(file.readString(QStringLiteral("Sessions"), QStringLiteral("S1")), u"46376.750000");
    EXPECT_EQ(file.readString(QStringLiteral("Sessions"), QStringLiteral("S2")), u"46377.750000");
    EXPECT_EQ(vm::shell::sessionStart(ini, 2), start.addDays(1));
    // Only two starts were recorded, so number 3 yields no value.
    EXPECT_FALSE(vm::shell::sessionStart(ini, 3).has_value());
}
