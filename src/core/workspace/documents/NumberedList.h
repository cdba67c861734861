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

// A most-recent-first list of paths kept as the values "1" to `max` of one key: the recent files
// of "Reopen" and the recent folders of "Change To".
class RecentList {
public:
    RecentList(const char *key, int max) : m_key(key), m_max(max) {}

    // Puts `path` at the top (the same path already listed moves up; one beyond `max` drops off).
    void add(const QString &path);
    void remove(const QString &path);
    const QStringList &items() const { return m_items; }
    bool write(settings::SettingsBackend &backend = settings::defaultBackend()) const;

protected:
    void readItems(settings::SettingsBackend &backend);

private:
    const char *m_key;
    int m_max;
    QStringList m_items;
};

} // namespace vm::workspace
