#pragma once

#include "core/shell/SettingsBackend.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace vm::publish {

// The folder groups of the batch commands: twelve ordered lists of folders. Groups 1 to 11 are
// kept below "MultiPublish" (the value "3-2" is the second folder of group 3) and named below
// "MultiFolders" ("0" to "10"); the twelfth, "Temp", is never stored.

inline constexpr char TempGroupName[] = "Temp";

// Every group, 12 lists (the last one empty), each read up to its first missing position.
QList<QStringList>
readFolderGroups(settings::SettingsBackend &backend = settings::defaultBackend());
// One stored group (1 to 11); empty for another number.
QStringList readFolderGroup(int group,
                            settings::SettingsBackend &backend = settings::defaultBackend());
// The twelve tab captions: the stored names, "Group " + number where none is stored, "Temp".
QStringList folderGroupNames(settings::SettingsBackend &backend = settings::defaultBackend());
// Stores the name of group `index` + 1 (index 0 to 10).
bool writeFolderGroupName(int index, const QString &name,
                          settings::SettingsBackend &backend = settings::defaultBackend());
// "&Finish": the whole "MultiPublish" key replaced in one store operation (a crash leaves the
// old groups or the new ones) by the tree's folder, the group last used (1 to 12) and the
// folders of groups 1 to 11. Anything else the key held ("Log") is gone afterwards.
bool finishFolderGroups(const QString &lastFolder, int lastTab, const QList<QStringList> &groups,
                        settings::SettingsBackend &backend = settings::defaultBackend());

} // namespace vm::publish
