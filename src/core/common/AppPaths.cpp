#include "core/common/AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace vm::common {

QString userDataFolder()
{
    const QString home = qEnvironmentVariable("VELLUMARK_HOME");
    if (!home.isEmpty())
        return QDir::cleanPath(home);
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Orlwick/Vellumark");
}

QString shippedDataFolder()
{
    const QString exeDir = QCoreApplication::applicationDirPath();
    const QString candidates[] = {exeDir + QStringLiteral("/data"),
                                  exeDir + QStringLiteral("/../share/vellumark")};
    for (const QString &c : candidates) {
        if (QFileInfo(c).isDir())
            return QDir::cleanPath(c);
    }
    return QDir::cleanPath(candidates[1]);
}

QString findDataFile(const QString &name)
{
    const QString user = userDataFile(name);
    if (QFileInfo::exists(user))
        return user;
    return shippedDataFolder() + u'/' + name;
}

QString userDataFile(const QString &name)
{
    return userDataFolder() + u'/' + name;
}

QString temporaryFolder()
{
    return QDir::tempPath();
}

} // namespace vm::common
