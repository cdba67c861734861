/*
 * Keeps session start times as decimal text in an INI file: one function adds a start under the
 * next number, the other parses the text back by that number.
 */
#include "core/shell/Sessions.h"

#include "core/common/DateTimeSerial.h"
#include "core/common/IniFile.h"

namespace vm::shell {

namespace {
const QString section = QStringLiteral("Sessions");
}

Result<int> recordSessionStart(const QString &iniPath, const QDateTime &start)
{
    common::IniFile ini(iniPath);
    const int total = ini.readInteger(section, QStringLiteral("Total"), 0) + 1;
    if (auto s = ini.writeInteger(section, QStringLiteral("Total"), total); !s)
        return s.error();
    const QString stamp = QString::asprintf("%f", common::toDateTimeSerial(start));
    if (auto s = ini.writeString(section, u'S' + QString::number(total), stamp); !s)
        return s.error();
    return total;
}

std::optional<QDateTime> sessionStart(const QString &iniPath, int n)
{
    const common::IniFile ini(iniPath);
    bool ok = false;
    const double serial = ini.readString(section, u'S' + QString::number(n)).toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return common::fromDateTimeSerial(serial);
}

} // namespace vm::shell
