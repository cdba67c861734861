#pragma once

#include <QIcon>
#include <QString>

namespace vm::app {

// The program's own drawing of a standard icon: "icons/<name>.svg" in the data folder (a copy
// of the user's own in the user data folder takes its place).
QString ownIconPath(const QString &standardName);

// The picture the desktop's icon theme has for the standard icon name `standardName`, or for
// its symbolic variant when that is all the theme has; without either (no theme, or a theme
// that lacks it) the program's own drawing of it.
QIcon themedIcon(const QString &standardName);

} // namespace vm::app
