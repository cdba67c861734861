#pragma once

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

} // namespace vm::common
