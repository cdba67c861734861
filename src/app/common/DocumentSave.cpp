/*
 * Takes editor text to a file in two steps. encodeForSaving turns it into bytes, possibly in
 * another encoding than the one asked for, and writeSavedFile stores them. Either step can end the
 * save, with an empty or a false answer.
 */
#include "app/common/DocumentSave.h"

#include "app/common/UserInteraction.h"
#include "core/workspace/documents/DocumentRules.h"

#include <QDir>

namespace vm::app {

using namespace workspace;

QString errorText(const Error &error)
{
    // Both values go into one arg call, so a "%2" inside a path is not taken for a placeholder.
    return QStringLiteral("%1\n\n%2").arg(QDir::toNativeSeparators(error.file), error.message);
}

std::optional<SaveBytes> encodeForSaving(const QString &text, const QString &path,
                                         const FileFormat &format)
{
    if (std::optional<QByteArray> bytes = encodeDocument(text, format))
        return SaveBytes{std::move(*bytes), format};
    const std::optional<QChar> c = firstUnencodableCharacter(text, format.encoding);
    // The character's code is padded to four hex digits: 322 is shown as U+0142.
    const MessageButton answer = ask(
        QStringLiteral("%1 is a Windows-1252 file, which cannot hold the character "
                       "\"%2\" (U+%3) of this document.\nSave it as UTF-8 instead?")
            .arg(fileNameOf(path), c ? QString(*c) : QString(),
                 QStringLiteral("%1").arg(c ? c->unicode() : 0, 4, 16, QLatin1Char('0')).toUpper()),
        MessageButton::Yes | MessageButton::No);
    if (answer != MessageButton::Yes)
        return std::nullopt;
    // Only the encoding changes; the rest of the format is kept.
    FileFormat utf8 = format;
    utf8.encoding = common::TextEncoding::Utf8;
    std::optional<QByteArray> bytes = encodeDocument(text, utf8);
    // A failure here ends like a No, with nothing to write.
    if (!bytes)
        return std::nullopt;
    return SaveBytes{std::move(*bytes), utf8};
}

bool writeSavedFile(const QString &path, const QByteArray &bytes, const QString &note)
{
    const Status written = writeFileAtomically(path, bytes);
    if (written)
        return true;
    showMessage(QStringLiteral("Vellumark could not save this file:\n") +
                    errorText(written.error()) + note,
                MessageIcon::Error);
    return false;
}

} // namespace vm::app
