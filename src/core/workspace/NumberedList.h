#pragma once

#include "core/shell/SettingsBackend.h"

#include <QStringList>

namespace vm::workspace {

// Lists kept in a settings key of their own as the values "1", "2", ... (or from `first` on).

// The values from `first` on, up to the first missing number, at most `max`; empty when the key
// does not exist (it is not created).
QStringList readNumberedList(const char *key, int first, int max,
                             settings::SettingsBackend &backend);

// Deletes the key and writes `entries` as `first`, `first` + 1, ...
bool writeNumberedList(const char *key, int first, const QStringList &entries,
                       settings::SettingsBackend &backend);

} // namespace vm::workspace
