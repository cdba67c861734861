/*
 * Keeps the publish folders and the recent files as lists with the newest first. The with...
 * methods only compute a new list from an old one, and the read and write methods move lists to
 * and from the store. Both lists compare paths by samePath and put new entries in by storedPath,
 * so the two must go on agreeing on what the same path is. The folder history goes through the
 * shared numbered list, the recent files through the registry directly.
 */
#include "core/publish/FolderHistory.h"

#include "core/shell/Registry.h"
#include "core/shell/SettingsKeys.h"
#include "core/workspace/documents/DocumentRules.h"
#include "core/workspace/documents/NumberedList.h"

#include <algorithm>

namespace vm::publish {

QStringList readPublishFolders(int count, settings::SettingsBackend &backend)
{
    return workspace::readNumberedList(keys::PublishFoldersKey, keys::PublishFoldersFirstNumber,
                                       count, backend);
}

// An empty optional means that nothing needs to be written, which rememberPublishFolder relies on
// to leave the store alone.
std::optional<QStringList> withChosenFolder(const QStringList &history, const QString &folder,
                                            int max)
{
    if (folder.isEmpty())
        return std::nullopt;
    for (const QString &known : history) {
        if (workspace::samePath(known, folder))
            return std::nullopt;
    }
    // One place is left for the new folder: with max 24, 23 old ones stay. The clamp is needed
    // because mid() takes a length of -1 as the whole rest of the list, which a max of 0 would
    // otherwise give.
    QStringList folders = history.mid(0, std::max(0, max - 1));
    folders.prepend(workspace::storedPath(folder));
    return folders;
}

bool writePublishFolders(const QStringList &folders, settings::SettingsBackend &backend)
{
    return workspace::writeNumberedList(keys::PublishFoldersKey, keys::PublishFoldersFirstNumber,
                                        folders, backend);
}

// Only the first `count` folders take part in the comparison and the new list, so the list
// returned holds at most count + 1 folders even when max is larger.
QStringList rememberPublishFolder(const QString &folder, int count, int max,
                                  settings::SettingsBackend &backend)
{
    const QStringList history = readPublishFolders(count, backend);
    const std::optional<QStringList> changed = withChosenFolder(history, folder, max);
    if (!changed)
        return history;
    writePublishFolders(*changed, backend);
    return *changed;
}

QStringList readRecentFiles(settings::SettingsBackend &backend)
{
    // All 25 are read, also past a missing number.
    QStringList files;
    settings::Registry registry(backend);
    if (!registry.openKey(settings::keyText(keys::PublishRecentFilesKey), false))
        return files;
    // A missing number is passed over, so the list returned has no holes and its indexes can
    // differ from the stored numbers.
    for (int i = 0; i < keys::PublishRecentFilesCount; ++i) {
        const QString name = QString::number(keys::PublishRecentFilesFirstNumber + i);
        if (registry.valueExists(name))
            files.append(registry.readString(name));
    }
    registry.closeKey();
    return files;
}

QStringList withRecentFile(const QStringList &files, const QString &path)
{
    const QString stored = workspace::storedPath(path);
    QStringList moved = files;
    // Every equal entry goes before the new one is put first, so the path is listed once, in its
    // newly stored form.
    moved.removeIf([&stored](const QString &file) { return workspace::samePath(file, stored); });
    moved.prepend(stored);
    // A new path on a full list of 25 makes 26, and the oldest is dropped.
    while (moved.size() > keys::PublishRecentFilesCount)
        moved.removeLast();
    return moved;
}

bool writeRecentFiles(const QStringList &files, settings::SettingsBackend &backend)
{
    settings::Registry registry(backend);
    if (!registry.openKey(settings::keyText(keys::PublishRecentFilesKey), true))
        return false;
    bool written = true;
    const int count = std::min<int>(keys::PublishRecentFilesCount, int(files.size()));
    // The write stands before `written` in the condition, so that after a failed entry the others
    // are still written and the failure is still reported.
    for (int i = 0; i < count; ++i)
        written = registry.writeString(QString::number(keys::PublishRecentFilesFirstNumber + i),
                                       files[i]) &&
                  written;
    registry.closeKey();
    return written;
}

} // namespace vm::publish
