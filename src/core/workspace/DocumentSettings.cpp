/*
 * Moves editor options, the text file types, the template folder and the recent files between a
 * settings backend and plain values. Both lists go through the same pair of helpers, which store
 * one entry per numbered value, so reader and writer must agree on the first number. Recent files
 * are changed in memory only and reach the backend when write() is called.
 */
#include "core/workspace/DocumentSettings.h"

#include "core/shell/Registry.h"
#include "core/workspace/DocumentRules.h"

#include <QDir>

#include <limits>

namespace vm::workspace {

namespace {

// The values "1", "2", ... of a list key up to the first missing number, at most `max`.
QStringList readNumberedList(const char *key, int first, int max,
                             settings::SettingsBackend &backend)
{
    QStringList entries;
    settings::Registry reg(backend);
    // Opened without creating it, so a missing key simply gives an empty list.
    if (!reg.openKey(settings::keyText(key), false))
        return entries;
    // The limit counts entries, not numbers, and a gap ends the list: with 1, 2 and 4 stored,
    // reading from 1 gives two entries.
    for (int number = first; entries.size() < max; ++number) {
        const QString name = QString::number(number);
        if (!reg.valueExists(name))
            break;
        entries << reg.readString(name);
    }
    return entries;
}

// Deletes the list key and writes `entries` as "1" to "n".
bool writeNumberedList(const char *key, int first, const QStringList &entries,
                       settings::SettingsBackend &backend)
{
    settings::Registry reg(backend);
    const QString path = settings::keyText(key);
    // Deleting first keeps old higher numbers from surviving a shorter list: after five entries,
    // writing three would otherwise leave 4 and 5 to be read back.
    if (!reg.deleteKey(path) || !reg.openKey(path, true))
        return false;
    bool ok = true;
    int number = first;
    for (const QString &entry : entries)
        ok = reg.writeString(QString::number(number++), entry) && ok;
    return ok;
}

} // namespace

EditorSettings readEditorSettings(settings::SettingsBackend &backend)
{
    using settings::read;
    EditorSettings s;
    s.fontName = read(keys::FontName, backend).left(keys::FontNameMaxLength);
    s.fontSize = read(keys::FontSize, backend);
    s.bold = read(keys::FontStyleBold, backend);
    s.italic = read(keys::FontStyleItalic, backend);
    s.underline = read(keys::FontStyleUnderline, backend);
    s.colour = read(keys::FontColour, backend);
    s.tabWidth = read(keys::TabWidth, backend);
    s.leftMargin = read(keys::LeftMargin, backend);
    s.leftIndent = read(keys::LeftIndent, backend);
    s.rightMargin = read(keys::RightMargin, backend);
    s.wordWrap = read(keys::WordWrap, backend);
    s.typingLimit = typingLimit(read(keys::MaxEditSize, backend));
    return s;
}

QStringList readTextFileTypes(settings::SettingsBackend &backend)
{
    QStringList types = readNumberedList(keys::TextFilesKey, keys::TextFilesFirstNumber,
                                         std::numeric_limits<int>::max(), backend);
    // An empty list counts as none stored, so writing an empty list brings the defaults back on
    // the next read.
    if (types.isEmpty()) {
        for (const char *type : keys::DefaultTextFileTypes)
            types << QString::fromUtf8(type);
    }
    return types;
}

bool writeTextFileTypes(const QStringList &entries, settings::SettingsBackend &backend)
{
    return writeNumberedList(keys::TextFilesKey, keys::TextFilesFirstNumber, entries, backend);
}

QString templateFolder(settings::SettingsBackend &backend)
{
    if (settings::exists(keys::TemplateFolder, backend))
        return settings::read(keys::TemplateFolder, backend);
    return QDir::homePath();
}

RecentFiles RecentFiles::read(settings::SettingsBackend &backend)
{
    RecentFiles recent;
    recent.m_items = readNumberedList(keys::MruItemsKey, 1, keys::RecentFilesMax, backend);
    return recent;
}

void RecentFiles::add(const QString &path)
{
    // Removing first moves a known path to the front instead of listing it twice.
    remove(path);
    m_items.prepend(path);
    // The oldest entries are at the end and drop out first.
    while (m_items.size() > keys::RecentFilesMax)
        m_items.removeLast();
}

void RecentFiles::remove(const QString &path)
{
    m_items.removeIf([&path](const QString &item) { return samePath(item, path); });
}

bool RecentFiles::write(settings::SettingsBackend &backend) const
{
    return writeNumberedList(keys::MruItemsKey, 1, m_items, backend);
}

} // namespace vm::workspace
