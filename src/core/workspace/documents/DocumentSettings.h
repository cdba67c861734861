#pragma once

#include "core/shell/SettingsKeys.h"
#include "core/workspace/documents/NumberedList.h"

#include "core/shell/SettingsBackend.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace vm::workspace {

// The settings every document editor is set up with, read together.
struct EditorSettings {
    QString fontName = QStringLiteral("MS Sans Serif"); // at most 31 characters
    int fontSize = 10;                                  // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    quint32 colour = 0; // 0x00BBGGRR, as stored
    int tabWidth = 12;  // points; also the indents below
    int leftMargin = 2;
    int leftIndent = 12;
    int rightMargin = 5;
    bool wordWrap = true;
    std::optional<int> typingLimit; // characters; nothing = no limit
};
// Reads "Font" and the main key's editing values (without creating any key).
EditorSettings readEditorSettings(settings::SettingsBackend &backend = settings::defaultBackend());

// The "Text Files" list: values "1", "2", ... up to the first missing number; the default list
// when the key is missing or empty.
QStringList readTextFileTypes(settings::SettingsBackend &backend = settings::defaultBackend());
// Deletes the key and writes `entries` as "1" to "n".
bool writeTextFileTypes(const QStringList &entries,
                        settings::SettingsBackend &backend = settings::defaultBackend());

// The template folder: the stored "TemplateFolder", or the home folder when none is stored.
QString templateFolder(settings::SettingsBackend &backend = settings::defaultBackend());

// The recent-files list of File > "Reopen": at most 12 paths, most recent first, kept below
// "LatestFiles\MRU Items" as the values "1" to "12".
class RecentFiles : public RecentList {
public:
    RecentFiles() : RecentList(keys::MruItemsKey, keys::RecentFilesMax) {}
    static RecentFiles read(settings::SettingsBackend &backend = settings::defaultBackend());
};

} // namespace vm::workspace
