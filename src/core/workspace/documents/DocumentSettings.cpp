/*
 * Turns stored settings into the values documents start with, reading through the backend the
 * caller passes and keeping no state between calls. Single values are read key by key, while the
 * text file types and recent files go through the numbered-list functions.
 */
#include "core/workspace/documents/DocumentSettings.h"

#include "core/shell/Registry.h"
#include "core/workspace/documents/DocumentRules.h"
#include "core/workspace/documents/NumberedList.h"

#include <QDir>

#include <limits>

namespace vm::workspace {

EditorSettings readEditorSettings(settings::SettingsBackend &backend)
{
    using settings::read;
    EditorSettings s;
    // A longer stored name is cut here, so callers can rely on the length limit.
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
    // The stored number is not handed on raw: typingLimit turns it into an optional, where an
    // empty one means no limit.
    s.typingLimit = typingLimit(read(keys::MaxEditSize, backend));
    return s;
}

QStringList readTextFileTypes(settings::SettingsBackend &backend)
{
    QStringList types = readNumberedList(keys::TextFilesKey, keys::TextFilesFirstNumber,
                                         std::numeric_limits<int>::max(), backend);
    // A missing key and an empty list look the same here, so saving an empty list brings the
    // defaults back on the next read.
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
    // The constructor has already set the key and the maximum that readItems depends on.
    RecentFiles recent;
    recent.readItems(backend);
    return recent;
}

} // namespace vm::workspace
