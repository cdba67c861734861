/*
 * Finds the picture for a standard icon name: the desktop theme's icon comes first, then the
 * theme's "-symbolic" variant, and last the SVG file findDataFile locates.
 */
#include "app/common/ThemeIcons.h"

#include "core/common/AppPaths.h"

namespace vm::app {

QString ownIconPath(const QString &standardName)
{
    return common::findDataFile(QStringLiteral("icons/%1.svg").arg(standardName));
}

QIcon themedIcon(const QString &standardName)
{
    if (QIcon::hasThemeIcon(standardName))
        return QIcon::fromTheme(standardName);
    const QString symbolic = standardName + QStringLiteral("-symbolic");
    if (QIcon::hasThemeIcon(symbolic))
        return QIcon::fromTheme(symbolic);
    return QIcon(ownIconPath(standardName));
}

} // namespace vm::app
