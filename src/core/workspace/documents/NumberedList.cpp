/*
 * Stores a string list as consecutively numbered values of one key and reads it back by counting
 * up until a number is missing. RecentList keeps its paths in memory on top of this: add and
 * remove change only that copy, and write must be called to store it.
 */
#include "core/workspace/documents/NumberedList.h"

#include "core/workspace/documents/DocumentRules.h"

#include "core/shell/Registry.h"

namespace vm::workspace {

QStringList readNumberedList(const char *key, int first, int max,
                             settings::SettingsBackend &backend)
{
    QStringList entries;
    settings::Registry reg(backend);
    if (!reg.openKey(settings::keyText(key), false))
        return entries;
    // A gap ends the list: with first 1 and values "1", "2" and "4", two entries are returned.
    for (int number = first; entries.size() < max; ++number) {
        const QString name = QString::number(number);
        if (!reg.valueExists(name))
            break;
        entries << reg.readString(name);
    }
    return entries;
}

bool writeNumberedList(const char *key, int first, const QStringList &entries,
                       settings::SettingsBackend &backend)
{
    // The whole list in one write: a program stopped while storing it leaves the old list or
    // the new one, never a part.
    QList<std::pair<QString, QString>> values;
    values.reserve(entries.size());
    int number = first;
    for (const QString &entry : entries)
        values.append({QString::number(number++), entry});
    return settings::Registry(backend).replaceKey(settings::keyText(key), values);
}

void RecentList::add(const QString &path)
{
    // Removing first prevents duplicates: with a maximum of 3, adding B to A, B, C gives B, A, C,
    // and adding D then drops C.
    remove(path);
    m_items.prepend(path);
    while (m_items.size() > m_max)
        m_items.removeLast();
}

void RecentList::remove(const QString &path)
{
    m_items.removeIf([&path](const QString &item) { return samePath(item, path); });
}

bool RecentList::write(settings::SettingsBackend &backend) const
{
    return writeNumberedList(m_key, 1, m_items, backend);
}

void RecentList::readItems(settings::SettingsBackend &backend)
{
    // Replaces the items in memory, so unsaved changes are lost.
    m_items = readNumberedList(m_key, 1, m_max, backend);
}

} // namespace vm::workspace
