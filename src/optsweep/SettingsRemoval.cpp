#include "SettingsRemoval.h"

#include "core/shell/SettingsKeys.h"

#include <QtGlobal>

#ifdef Q_OS_WIN
#include <QString>

#include <string>

#include <windows.h>
#else
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QString>
#endif

namespace vm::optsweep {

#ifdef Q_OS_WIN

bool removeVellumarkSettings()
{
    const std::wstring companyKey = QString::fromLatin1(keys::CompanyKey).toStdWString();
    const std::wstring productKey = QString::fromLatin1(keys::ProductSubKey).toStdWString();

    HKEY company = nullptr;
    // Deleting a tree needs these rights on its parent; the parent is never created.
    const REGSAM access = DELETE | KEY_ENUMERATE_SUB_KEYS | KEY_QUERY_VALUE | KEY_SET_VALUE;
    const LSTATUS opened =
        RegOpenKeyExW(HKEY_CURRENT_USER, companyKey.c_str(), 0, access, &company);
    if (opened == ERROR_FILE_NOT_FOUND)
        return true;
    if (opened != ERROR_SUCCESS)
        return false;
    const LSTATUS deleted = RegDeleteTreeW(company, productKey.c_str());
    RegCloseKey(company);
    return deleted == ERROR_SUCCESS || deleted == ERROR_FILE_NOT_FOUND;
}

#else

namespace {

// The entries of `dir` of the given kind whose name equals `name` without regard to case. A
// file system that tells case apart can hold more than one.
QStringList matchingEntries(const QDir &dir, const QString &name, QDir::Filters kind)
{
    QStringList found;
    const QStringList entries = dir.entryList(kind | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            found << dir.filePath(entry);
    }
    return found;
}

} // namespace

bool removeVellumarkSettings()
{
    const QDir configFolder(
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    if (configFolder.path().isEmpty() || !configFolder.exists())
        return true;

    // "Software\Orlwick" is the folder "Orlwick"; its sub-key "Vellumark" is the tree file
    // "Vellumark.conf" inside it, which holds every key below.
    const QString companyFolder = QString::fromLatin1(keys::CompanyKey).section(u'\\', 1);
    const QString treeFile =
        QString::fromLatin1(keys::ProductSubKey) + QString::fromLatin1(keys::TreeFileSuffix);

    bool gone = true;
    for (const QString &company : matchingEntries(configFolder, companyFolder, QDir::Dirs)) {
        // QDir::System also lists a dangling link, which is removed like a file.
        for (const QString &tree :
             matchingEntries(QDir(company), treeFile, QDir::Files | QDir::System)) {
            if (!QFile::remove(tree) && QFileInfo(tree).exists())
                gone = false;
        }
    }
    return gone;
}

#endif

} // namespace vm::optsweep
