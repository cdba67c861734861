/*
 * Formats a date-time with the system locale, which supplies the month and day names.
 */
#include "core/publish/PublishPasses.h"

#include <QLocale>

namespace vm::publish {

QString formatDateCode(QStringView format, const QDateTime &dateTime)
{
    return QLocale::system().toString(dateTime, format.toString());
}

} // namespace vm::publish
