#pragma once

#include <QChar>
#include <QString>

namespace vm::common {

// True when `path` names an existing folder.
bool DirectoryExists(const QString &path);
// The last character of `text`, or a null character when it is empty.
QChar LastChar(const QString &text);
// `path` with a folder separator appended unless it already ends in one (an empty path stays
// empty). Inside the program the separator is "/"; a path ending in a backslash also counts.
QString AddDirSlash(const QString &path);

} // namespace vm::common
