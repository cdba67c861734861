#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace vm::common {

enum class TextEncoding { Utf8, Utf8WithBom, Windows1252 };

struct DecodedText {
    QString text;
    TextEncoding encoding = TextEncoding::Utf8;
};

// File bytes as text: UTF-8 when the bytes are valid UTF-8 (a byte-order mark is noted and
// not part of the text), otherwise Windows-1252. Line ends are left as they are.
DecodedText decodeText(const QByteArray &bytes);
// The first bytes of a file as text, as decodeText gives them, except that a UTF-8 character
// cut at the end (by reading only so many bytes) is left out instead of making the whole text
// Windows-1252.
DecodedText decodeTextPrefix(const QByteArray &bytes);
// The bytes of `text` in `encoding`; nothing when a character cannot be written in it
// (Windows-1252 holds only its own 251 characters), so no character is ever dropped silently.
std::optional<QByteArray> encodeText(const QString &text, TextEncoding encoding);

} // namespace vm::common
