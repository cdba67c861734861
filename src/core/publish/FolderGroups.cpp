/*
 * Reads and writes the folder groups and their tab names through a settings backend passed in by
 * the caller. Groups count from 1 while names and the outer list count from 0, so each method
 * shifts by one where the two meet. Reading stops at the first missing position, which works
 * because finishFolderGroups numbers the folders of a group without gaps.
 */
#include "core/publish/FolderGroups.h"

#include "core/shell/Registry.h"
#include "core/shell/SettingsKeys.h"

namespace vm::publish {

namespace {

QString positionName(int group, int position)
{
    return QString::number(group) + QLatin1String(keys::FolderGroupSeparator) +
           QString::number(position);
}

} // namespace

QStringList readFolderGroup(int group, settings::SettingsBackend &backend)
{
    QStringList folders;
    // The last group, and any number out of range, gives an empty list before the store is
    // touched.
    if (group < 1 || group > keys::StoredFolderGroups)
        return folders;
    settings::Registry registry(backend);
    if (!registry.openKey(settings::keyText(keys::MultiPublishKey), false))
        return folders;
    // The loop has no upper bound and ends at the first gap: with "1-1", "1-2" and "1-4" stored,
    // the fourth is never reached.
    for (int position = 1;; ++position) {
        const QString name = positionName(group, position);
        if (!registry.valueExists(name))
            break;
        folders.append(registry.readString(name));
    }
    registry.closeKey();
    return folders;
}

QList<QStringList> readFolderGroups(settings::SettingsBackend &backend)
{
    QList<QStringList> groups;
    for (int group = 1; group <= keys::FolderGroupCount; ++group)
        groups.append(readFolderGroup(group, backend));
    return groups;
}

QStringList folderGroupNames(settings::SettingsBackend &backend)
{
    QStringList names;
    settings::Registry registry(backend);
    const bool open = registry.openKey(settings::keyText(keys::MultiFoldersKey), false);
    // A key that cannot be opened gives the default caption for every group, so the list keeps its
    // full length. Index 0 falls back to the prefix and 1.
    for (int i = 0; i < keys::StoredFolderGroups; ++i) {
        const QString name = QString::number(keys::FolderGroupNameFirstNumber + i);
        names.append(open && registry.valueExists(name)
                         ? registry.readString(name)
                         : QLatin1String(keys::FolderGroupNamePrefix) + QString::number(i + 1));
    }
    names.append(QString::fromLatin1(TempGroupName));
    return names;
}

bool writeFolderGroupName(int index, const QString &name, settings::SettingsBackend &backend)
{
    if (index < 0 || index >= keys::StoredFolderGroups)
        return false;
    settings::Registry registry(backend);
    if (!registry.openKey(settings::keyText(keys::MultiFoldersKey), true))
        return false;
    const bool written =
        registry.writeString(QString::number(keys::FolderGroupNameFirstNumber + index), name);
    registry.closeKey();
    return written;
}

bool finishFolderGroups(const QString &lastFolder, int lastTab, const QList<QStringList> &groups,
                        settings::SettingsBackend &backend)
{
    using settings::Value;
    QList<std::pair<QString, Value>> values;
    values.append({QString::fromLatin1(keys::LastMultiDir.name), Value::string(lastFolder)});
    values.append({QString::fromLatin1(keys::LastTab.name), Value::integer(lastTab)});
    // Both bounds matter: a full list from readFolderGroups has the unstored group at its end, and
    // a shorter list must not be read past its size.
    for (int group = 1; group <= keys::StoredFolderGroups && group <= groups.size(); ++group) {
        // Positions restart at 1 for each group and rise by one per folder, as the reader expects.
        int position = 1;
        for (const QString &folder : groups[group - 1])
            values.append({positionName(group, position++), Value::string(folder)});
    }
    return backend.replaceKey(settings::keyText(keys::MultiPublishKey), values);
}

} // namespace vm::publish
