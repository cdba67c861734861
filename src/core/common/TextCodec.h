#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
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
// Whether decodeText takes `bytes` (after a byte-order mark, if any) as UTF-8: they are
// well-formed UTF-8 from start to end.
bool isWellFormedUtf8(QByteArrayView bytes);
// Why decodeTextStream stopped without a text.
enum class StreamProblem { None, ReadError, TooLarge, NulByte };

struct StreamedText {
    DecodedText decoded;
    StreamProblem problem = StreamProblem::None;
};

// The bytes of `device` from where it stands to its end, decoded as decodeText decodes them,
// read `chunkBytes` at a time so that they are never held all at once (a UTF-8 character cut
// between two chunks is carried over; bytes that are not UTF-8 are read again from the start
// as Windows-1252, so the device must be able to seek back). Stops with a problem, and no
// text, at a read error, after more than `maxBytes` bytes, or at a NUL byte.
StreamedText decodeTextStream(QIODevice &device, qint64 maxBytes, qsizetype chunkBytes = 1 << 20);

// A whole file's bytes as the engine's text: decoded as decodeText decodes them, with every
// line break (a lone CR, a lone LF) made CR LF as withCrLfBreaksFromAny makes them, in one
// pass that decodes and converts together. Texts of `parallelFromBytes` bytes or more are done
// in `pieces` pieces side by side on several threads (0: as many as pieceCount says).
DecodedText decodeWithCrLfBreaks(QByteArrayView bytes, qsizetype parallelFromBytes = 1 << 20,
                                 int pieces = 0);

// The first bytes of a file as text, as decodeText gives them, except that a UTF-8 character
// cut at the end (by reading only so many bytes) is left out instead of making the whole text
// Windows-1252.
DecodedText decodeTextPrefix(const QByteArray &bytes);
// The bytes of `text` in `encoding`; nothing when a character cannot be written in it
// (Windows-1252 holds only its own 251 characters), so no character is ever dropped silently.
std::optional<QByteArray> encodeText(const QString &text, TextEncoding encoding);

} // namespace vm::common
