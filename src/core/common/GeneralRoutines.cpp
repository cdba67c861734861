#include "core/common/GeneralRoutines.h"

#include <QFileInfo>

namespace vm::common {

bool DirectoryExists(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

QChar LastChar(const QString &text)
{
    return text.isEmpty() ? QChar() : text.back();
}

QString AddDirSlash(const QString &path)
{
    if (path.isEmpty())
        return path;
    const QChar last = LastChar(path);
    if (last == u'/' || last == u'\\')
        return path;
    return path + u'/';
}

} // namespace vm::common
