/*
 * Walks the bar-separated parts in pairs, tidying each pair's patterns before joining them to its
 * name.
 */
#include "core/common/FileFilters.h"

namespace vm::common {

QStringList qtFileFilters(const QString &filter)
{
    const QStringList parts = filter.split(u'|');
    QStringList result;
    // A last name without a pattern is dropped: "A|*.a|B" gives only "A (*.a)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(u';', Qt::SkipEmptyParts);
        for (QString &p : patterns) {
            p = p.trimmed();
            if (p == QLatin1String("*.*"))
                p = QStringLiteral("*");
        }
        QString name = parts[i];
        // A name that already shows its patterns ("Text files (*.txt)") keeps them once.
        const qsizetype bracket = name.indexOf(QLatin1String(" ("));
        // A bracket at position 0 is kept, since cutting there would leave no name.
        if (bracket > 0 && name.endsWith(u')'))
            name.truncate(bracket);
        result.append(name + QStringLiteral(" (") + patterns.join(u' ') + u')');
    }
    return result;
}

} // namespace vm::common
