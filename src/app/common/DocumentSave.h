#pragma once

#include "core/common/Result.h"
#include "core/workspace/documents/DocumentFile.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace vm::app {

// The text of a failed file operation: the file's path, a blank line, then the reason.
QString errorText(const Error &error);

// What a text is written as: its bytes and the format they are in.
struct SaveBytes {
    QByteArray bytes;
    workspace::FileFormat format;
};

// The bytes of editor text `text` (line breaks '\n') for the file `path` in `format`. When the
// format's encoding cannot hold a character of the text, the user is asked whether to save the
// file as UTF-8 instead: Yes gives the UTF-8 bytes with the format switched to UTF-8, No gives
// nothing (the file is not to be written).
std::optional<SaveBytes> encodeForSaving(const QString &text, const QString &path,
                                         const workspace::FileFormat &format);

// Writes `bytes` as the whole file `path`, atomically. When that fails the old file stays as it
// was, the user is told "Vellumark could not save this file:" with the error and then `note`,
// and the answer is false.
bool writeSavedFile(const QString &path, const QByteArray &bytes, const QString &note = {});

} // namespace vm::app
