#pragma once

#include "core/common/Result.h"

#include <QFileDevice>
#include <QString>

namespace vm::common {

// The folders the program reads and writes besides the settings store.
//
// Shipped data (read-only): "data/" beside the executable in a build tree, or
// "<prefix>/share/vellumark" when installed. Files the program writes for itself
// ("sessions.ini", the glossary, the framework document, user button pictures) live in the
// per-user data folder, which the environment variable VELLUMARK_HOME overrides.
QString userDataFolder();
QString shippedDataFolder();
// The user's copy of a data file when it exists, otherwise the shipped one (which may not
// exist either).
QString findDataFile(const QString &name);
// Where a data file the program writes is kept: always in the user's folder.
QString userDataFile(const QString &name);
// The folder for temporary files (honours TMPDIR).
QString temporaryFolder();
// The private folder of the autosave copies and their index, which outlives a crash and a
// reboot: "autosave" in the folder VELLUMARK_HOME names when it is set (as for the user data
// folder), else "$XDG_STATE_HOME/Orlwick/Vellumark/autosave", where an unset or relative
// XDG_STATE_HOME stands for "~/.local/state". Not created here: see makePrivateFolder.
QString autosaveFolder();
// Makes `path` a folder that only its owner can enter (mode 0700), creating it (and any missing
// folder above it) when it does not exist. Fails, naming the folder, when it cannot be made or
// its mode cannot be set.
Status makePrivateFolder(const QString &path);
// The mode of the files written into a private folder (0600).
inline constexpr QFileDevice::Permissions PrivateFilePermissions =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
    QFileDevice::WriteUser;

} // namespace vm::common
