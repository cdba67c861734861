#pragma once

#include "core/common/Result.h"
#include "core/common/TextCodec.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <optional>

namespace vm::workspace {

// How a file writes its line breaks. A file keeps the kind its first line break has; a new
// document gets CR LF.
enum class LineEnding { CrLf, Lf, Cr };

// What a document file is written back as: the encoding it was read with and its line ends.
struct FileFormat {
    common::TextEncoding encoding = common::TextEncoding::Utf8;
    LineEnding lineEnding = LineEnding::CrLf;
};

// A document file as the editor takes it.
struct LoadedText {
    // The text with every line break (CR LF, lone LF, lone CR) as one '\n'.
    QString text;
    FileFormat format;
    // The file mixed kinds of line break. Then `originalBytes` holds the file's bytes, so that
    // saving the document unchanged writes the same file; otherwise it is empty.
    bool mixedLineEnds = false;
    QByteArray originalBytes;
};

// Files above this size are refused with a message instead of being opened.
inline constexpr qint64 MaxDocumentFileBytes = qint64(512) * 1024 * 1024;

// Decodes file bytes (UTF-8 when valid, a byte-order mark noted; else Windows-1252) and turns
// every line break into '\n'. Never fails: any bytes give some text.
LoadedText decodeDocument(const QByteArray &bytes);

// Reads and decodes a document file. Fails, naming the file and the reason, when the file
// cannot be opened or read, is larger than MaxDocumentFileBytes, or holds NUL bytes (a binary
// file, which the editor could not show or save back).
Result<LoadedText> readDocumentFile(const QString &path);

// A document file's text in the engine's form, every line break (CR LF, lone CR, lone LF) as
// CR LF, with the checks and the decoding of readDocumentFile. A file that has CR LF breaks
// only is decoded and not copied again.
Result<QString> readEngineText(const QString &path);
// The same with the encoding the file was read in.
Result<common::DecodedText> readEngineDocument(const QString &path);

// A document file in the editor's form: UTF-8 with every line break as CR LF.
struct EditorDocument {
    // The editor's bytes are `bytes` from `from` on (past a byte-order mark the file's bytes
    // are taken as they are when they are already in the editor's form).
    QByteArray bytes;
    qsizetype from = 0;
    // As in LoadedText.
    FileFormat format;
    bool mixedLineEnds = false;
    QByteArray originalBytes;

    QByteArrayView editorBytes() const { return QByteArrayView(bytes).sliced(from); }
};

// File bytes in the editor's form, with the format and the kinds of line break decodeDocument
// finds in them. UTF-8 bytes are not decoded: when they have CR LF breaks only they are kept
// as they are, otherwise their breaks are made CR LF in one pass over the bytes; only
// Windows-1252 bytes are decoded (and encoded as UTF-8).
EditorDocument editorDocument(QByteArray bytes);

// Reads a document file into the editor's form, with the checks and the messages of
// readDocumentFile.
Result<EditorDocument> readEditorDocument(const QString &path);

// The bytes of an editor text ('\n' line breaks) in `format`: each '\n' becomes the format's
// line break and the text is encoded. Nothing when a character cannot be written in the
// format's encoding (no character is ever dropped).
std::optional<QByteArray> encodeDocument(QStringView text, const FileFormat &format);

// The first character of `text` that `encoding` cannot hold, if any.
std::optional<QChar> firstUnencodableCharacter(QStringView text, common::TextEncoding encoding);

// Writes `bytes` as the whole file `path`, atomically: the old file stays untouched unless the
// new one was written completely. The error names the file and the system's reason.
Status writeFileAtomically(const QString &path, const QByteArray &bytes);

// At most the first `maxBytes` bytes of a file; nothing when it cannot be opened.
std::optional<QByteArray> readFileHead(const QString &path, qint64 maxBytes);

} // namespace vm::workspace
