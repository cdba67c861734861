/*
 * Works out where the program's data, autosave and temporary folders are, from the environment,
 * the platform's standard locations and the executable's place, afresh on each call. The lookups
 * build and test paths without changing the disk; makePrivateFolder alone creates a folder or
 * alters its mode. findDataFile asks userDataFile first and falls back on shippedDataFolder.
 */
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
    // With neither folder there, the installed path is returned all the same, so the result is not
    // proof that the folder exists.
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

QString autosaveFolder()
{
    const QString home = qEnvironmentVariable("VELLUMARK_HOME");
    if (!home.isEmpty())
        return QDir::cleanPath(home + QStringLiteral("/autosave"));
#ifdef Q_OS_WIN
    // The same base as in userDataFolder, so here the autosave folder lies inside the user data
    // folder.
    const QString state = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
#else
    // The base folder's rules: a relative path is to be ignored.
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (state.isEmpty() || QDir::isRelativePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
#endif
    return QDir::cleanPath(state + QStringLiteral("/Orlwick/Vellumark/autosave"));
}

Status makePrivateFolder(const QString &path)
{
    // QFile::permissions also reports what the current user may do. Without the User flags in this
    // mask, those bits would count as access for others in the check below.
    constexpr QFileDevice::Permissions ownerOnly =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
        QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser;
    const QFileInfo folder(path);
    // The parent is split off because mkpath gives missing folders above the usual mode; only the
    // last one is made private.
    const QString parent = folder.absolutePath();
    // Created with its final mode, so that it is never open to others, not even for a moment.
    if (!folder.exists() &&
        !(QDir().mkpath(parent) && QDir(parent).mkdir(folder.fileName(), ownerOnly)) &&
        !QFileInfo(path).isDir())
        return Error{QStringLiteral("The folder cannot be created."), path};
    if (!QFileInfo(path).isDir())
        return Error{QStringLiteral("This is not a folder."), path};
#ifdef Q_OS_UNIX
    // A folder made earlier (or by someone else's hand) may be open to others: closed.
    const QFileDevice::Permissions others = QFile::permissions(path) & ~ownerOnly;
    // A mode of 0750 leaves the group's read and enter bits in `others` and is set to 0700; a
    // folder already at 0700 is not touched.
    if (others != QFileDevice::Permissions() && !QFile::setPermissions(path, ownerOnly))
        return Error{QStringLiteral("The folder cannot be made private."), path};
#endif
    return Status::success();
}

} // namespace vm::common
