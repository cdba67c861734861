#pragma once

// Room core/glossary: the glossary's index and item files (GlossaryStore). It may include
// core/shell and core/common (the table: cmake/Rooms.txt).

#include "core/common/Result.h"
#include "core/common/TextCodec.h"
#include "core/shell/SettingsBackend.h"

#include <QString>
#include <QStringList>

#include <optional>

// The glossary: named pieces of text. The index "glossary.ini" (section "Custom Phrases", the
// title as key and the item file's path as value) lives in the user data folder; each item's
// text is a file of its own in the template folder.
namespace vm::glossary {

inline constexpr char IndexFileName[] = "glossary.ini";
inline constexpr char SectionName[] = "Custom Phrases";
inline constexpr char CorruptIndexMessage[] =
    "The glossary file \"%1\" could not be read (%2). It has been kept as \"%3\", and the "
    "glossary starts empty.";
inline constexpr char BadTitleMessage[] =
    "A title cannot contain \"=\" or a line break, or begin with \";\" or \"[\".";
inline constexpr char NoTitleMessage[] = "You must give the new item a title";
inline constexpr char NewFileMessage[] = "Cannot create new file -\r\n%1";
inline constexpr char MissingFileMessage[] = "Can't find file ";
inline constexpr char MissingItemMessage[] = "Can't find glossary file for ";
inline constexpr char ModifiedQuestion[] =
    "The current glossary item has been modified.\r\nSave it?";

// Whether a (trimmed) title can be an index key: no "=", no line break, no leading ";" or "[".
bool isValidTitle(const QString &title);

// An item file's text: CR LF breaks (any break read as one) and one final CR LF, both as '\n'
// in the text and the last one dropped, so a text round-trips. UTF-8, else Windows-1252.
struct ItemText {
    QString text;
    common::TextEncoding encoding = common::TextEncoding::Utf8;
};
// The bytes of an item file for `text` ('\n' breaks) in `encoding`, or UTF-8 when that
// encoding cannot hold it.
QByteArray itemFileBytes(const QString &text, common::TextEncoding encoding);
// An item file's bytes as text; nothing for binary bytes (a NUL byte).
std::optional<ItemText> itemFileText(const QByteArray &bytes);

class GlossaryStore {
public:
    // The index at `indexPath`; new item files go into `templateFolder`. The legacy key is
    // read through `backend`.
    GlossaryStore(QString indexPath, QString templateFolder,
                  settings::SettingsBackend &backend = settings::defaultBackend());

    // Reads the index afresh: migrates the legacy key when there is no index yet, and puts an
    // index that cannot be read (or holds a NUL byte) aside. Returns the message to show once
    // when it did, else nothing.
    std::optional<QString> load();

    // The titles in file order, those with an empty value included.
    const QStringList &titles() const { return m_titles; }
    // The titles that have a value (offered in the title box), in file order.
    QStringList offeredTitles() const;
    // The title as stored for `title` (letter case aside), if any.
    std::optional<QString> storedTitle(const QString &title) const;
    // The item file's path for `title`, letter case aside; empty when unknown.
    QString pathOf(const QString &title) const;

    // The text of an item file, or why it cannot be had (missing, unreadable, binary).
    static Result<ItemText> readItem(const QString &path);

    // Writes `text` as the item `title` (trimmed, valid): into its file when that exists and
    // can be read, else into a new file made exclusively in the template folder; then the
    // index. A failure leaves the index as it was and removes a new file it made.
    Status save(const QString &title, const QString &text);
    // Removes the entry of `title`; its file stays.
    Status remove(const QString &title);

    const QString &indexPath() const { return m_indexPath; }

private:
    Status migrate();

    QString m_indexPath;
    QString m_templateFolder;
    settings::SettingsBackend &m_backend;
    QStringList m_titles;
    QStringList m_values;
    // The index could not be read and could not be put aside: nothing writes to it.
    QString m_lockedReason;
};

} // namespace vm::glossary
