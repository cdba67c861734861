#pragma once

#include "core/shell/SettingsBackend.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace vm::publish {

// The two histories of publishing, kept below "Publish": the publish folders ("PublishFolders",
// "1" upwards, most recent first) and the publisher's files ("RecentFiles", "0" to "24").
// Paths keep their case and are compared as the file system compares them.

// The first `count` folders of the history (the chooser reads 24, the publisher window 6).
QStringList readPublishFolders(int count,
                               settings::SettingsBackend &backend = settings::defaultBackend());
// The history once `folder` is chosen: none when it is empty or already listed (a known folder
// keeps its place and the history is not rewritten), else the folder first and at most `max`
// entries (the chooser keeps 24, the publisher window 100).
std::optional<QStringList> withChosenFolder(const QStringList &history, const QString &folder,
                                            int max);
// Rewrites the history: the key deleted, then the folders from "1" on, in one store operation.
bool writePublishFolders(const QStringList &folders,
                         settings::SettingsBackend &backend = settings::defaultBackend());
// Reads `count`, adds `folder` by withChosenFolder and rewrites the history when it changed;
// returns the history as it now stands (its first `count` entries when it did not change).
QStringList rememberPublishFolder(const QString &folder, int count, int max,
                                  settings::SettingsBackend &backend = settings::defaultBackend());

// The publisher's file history, all 25 entries.
QStringList readRecentFiles(settings::SettingsBackend &backend = settings::defaultBackend());
// `path` moved (or put) first, the same path further down dropped, at most 25 entries.
QStringList withRecentFile(const QStringList &files, const QString &path);
// Writes the first min(25, size) entries over "0" upwards; stored values beyond them stay.
bool writeRecentFiles(const QStringList &files,
                      settings::SettingsBackend &backend = settings::defaultBackend());

} // namespace vm::publish
