#include "core/workspace/documents/DocumentFile.h"

#include "core/common/AtomicWrite.h"
#include "core/common/LineBreaks.h"

#include <QFile>
#include <QFileInfo>

#include <cstring>

namespace vm::workspace {

using common::TextEncoding;

namespace {

constexpr qint64 Megabyte = qint64(1024) * 1024;

// The first unpaired surrogate of `text`: the one thing UTF-8 cannot write.
std::optional<QChar> firstUnpairedSurrogate(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            return c;
    }
    return std::nullopt;
}

Error tooLarge(qint64 size, const QString &path)
{
    return Error{QStringLiteral("The file is too large to open (%1 MB; the largest is %2 MB).")
                     .arg((size + Megabyte - 1) / Megabyte)
                     .arg(MaxDocumentFileBytes / Megabyte),
                 path};
}

} // namespace

LoadedText decodeDocument(const QByteArray &bytes)
{
    common::DecodedText decoded = common::decodeText(bytes);
    LoadedText loaded;
    loaded.format.encoding = decoded.encoding;
    QString &text = decoded.text;

    unsigned kinds = 0; // one bit per LineEnding seen
    const auto note = [&](LineEnding kind) {
        if (kinds == 0)
            loaded.format.lineEnding = kind;
        kinds |= 1u << int(kind);
    };
    const auto noteLfIn = [&](QStringView segment) {
        if (!(kinds & (1u << int(LineEnding::Lf))) && segment.contains(u'\n'))
            note(LineEnding::Lf);
    };

    // The text between two CRs is found and moved a segment at a time (the searches are
    // vectorised); everything before the first CR stays in place, and the text only shrinks.
    qsizetype cr = text.indexOf(u'\r');
    noteLfIn(QStringView(text).first(cr < 0 ? text.size() : cr));
    if (cr >= 0) {
        char16_t *d = reinterpret_cast<char16_t *>(text.data());
        const qsizetype n = text.size();
        qsizetype w = cr;
        while (cr < n) {
            const bool crLf = cr + 1 < n && d[cr + 1] == u'\n';
            note(crLf ? LineEnding::CrLf : LineEnding::Cr);
            d[w++] = u'\n';
            const qsizetype from = cr + (crLf ? 2 : 1);
            const QStringView rest(d + from, n - from);
            const qsizetype next = rest.indexOf(u'\r');
            const QStringView segment = next < 0 ? rest : rest.first(next);
            noteLfIn(segment);
            std::memmove(d + w, segment.data(), size_t(segment.size()) * sizeof(char16_t));
            w += segment.size();
            cr = from + segment.size();
        }
        text.truncate(w);
    }
    loaded.text = std::move(text);
    loaded.mixedLineEnds = (kinds & (kinds - 1)) != 0;
    if (loaded.mixedLineEnds)
        loaded.originalBytes = bytes;
    return loaded;
}

namespace {

Error binaryFile(const QString &path)
{
    return Error{QStringLiteral("The file holds NUL bytes: it looks like a binary file, not text."),
                 path};
}

Error unreadable(const QFile &file, const QString &path)
{
    return Error{QStringLiteral("The file cannot be read: %1.").arg(file.errorString()), path};
}

// Opens a document file for reading, with the checks made before any byte is read: not a
// folder, can be opened, not too large.
Status openDocumentFile(QFile &file, const QString &path)
{
    if (QFileInfo(path).isDir())
        return Error{QStringLiteral("This is a folder, not a file."), path};
    file.setFileName(path);
    if (!file.open(QIODevice::ReadOnly))
        return Error{QStringLiteral("The file cannot be opened: %1.").arg(file.errorString()),
                     path};
    if (file.size() > MaxDocumentFileBytes)
        return tooLarge(file.size(), path);
    return {};
}

// The bytes of a document file, with the checks every reader makes: those of opening, and no
// NUL bytes.
Result<QByteArray> readDocumentBytes(const QString &path)
{
    QFile file;
    if (const Status opened = openDocumentFile(file, path); !opened)
        return opened.error();
    // Read at the size the file has (readAll grows its buffer past it on the way), then
    // whatever it may have gained since.
    QByteArray bytes(file.size(), Qt::Uninitialized);
    const qint64 got = bytes.isEmpty() ? 0 : file.read(bytes.data(), bytes.size());
    if (got < 0 || file.error() != QFileDevice::NoError)
        return unreadable(file, path);
    bytes.truncate(got);
    if (const QByteArray more = file.readAll(); !more.isEmpty())
        bytes += more;
    if (file.error() != QFileDevice::NoError)
        return unreadable(file, path);
    // The file may have grown between the size check and the reading.
    if (bytes.size() > MaxDocumentFileBytes)
        return tooLarge(bytes.size(), path);
    if (std::memchr(bytes.constData(), 0, size_t(bytes.size())) != nullptr)
        return binaryFile(path);
    return bytes;
}

} // namespace

Result<LoadedText> readDocumentFile(const QString &path)
{
    const Result<QByteArray> bytes = readDocumentBytes(path);
    if (!bytes)
        return bytes.error();
    return decodeDocument(*bytes);
}

Result<QString> readEngineText(const QString &path)
{
    Result<common::DecodedText> decoded = readEngineDocument(path);
    if (!decoded)
        return decoded.error();
    return std::move(decoded.value().text);
}

Result<common::DecodedText> readEngineDocument(const QString &path)
{
    // The bytes are read whole and then decoded and given CR LF breaks in one pass, in pieces
    // side by side for a big page; they are let go as soon as the text is made.
    const Result<QByteArray> bytes = readDocumentBytes(path);
    if (!bytes)
        return bytes.error();
    return common::decodeWithCrLfBreaks(*bytes);
}

EditorDocument editorDocument(QByteArray bytes)
{
    EditorDocument document;
    const bool hasBom = bytes.startsWith("\xEF\xBB\xBF");
    const qsizetype skip = hasBom ? 3 : 0;
    const QByteArrayView afterBom = QByteArrayView(bytes).sliced(skip);
    const bool utf8 = common::isWellFormedUtf8(afterBom);
    // CR and LF are bytes of their own in both encodings, so the breaks are told from the
    // bytes; a Windows-1252 text is decoded whole, the BOM's bytes being characters of it.
    common::LineBreakKinds kinds;
    std::optional<QByteArray> crLf =
        common::bytesWithCrLfBreaks(utf8 ? afterBom : QByteArrayView(bytes), kinds);
    document.format.encoding = !utf8    ? TextEncoding::Windows1252
                               : hasBom ? TextEncoding::Utf8WithBom
                                        : TextEncoding::Utf8;
    switch (kinds.first) {
    case common::LoneLfBreak:
        document.format.lineEnding = LineEnding::Lf;
        break;
    case common::LoneCrBreak:
        document.format.lineEnding = LineEnding::Cr;
        break;
    default:
        document.format.lineEnding = LineEnding::CrLf;
        break;
    }
    document.mixedLineEnds = (kinds.seen & (kinds.seen - 1)) != 0;
    if (document.mixedLineEnds)
        document.originalBytes = bytes;
    if (!utf8) {
        document.bytes = common::decodeText(crLf ? *crLf : bytes).text.toUtf8();
    } else if (crLf) {
        document.bytes = std::move(*crLf);
    } else {
        document.bytes = std::move(bytes);
        document.from = skip;
    }
    return document;
}

Result<EditorDocument> readEditorDocument(const QString &path)
{
    Result<QByteArray> bytes = readDocumentBytes(path);
    if (!bytes)
        return bytes.error();
    return editorDocument(std::move(bytes.value()));
}

std::optional<QByteArray> encodeDocument(QStringView text, const FileFormat &format)
{
    // UTF-8 would write an unpaired surrogate as a replacement character: refuse it instead.
    if (format.encoding != TextEncoding::Windows1252 && firstUnpairedSurrogate(text))
        return std::nullopt;
    QString withBreaks;
    switch (format.lineEnding) {
    case LineEnding::Lf:
        withBreaks = text.toString();
        break;
    case LineEnding::Cr:
        withBreaks = text.toString();
        withBreaks.replace(u'\n', u'\r');
        break;
    case LineEnding::CrLf:
        withBreaks = common::withCrLfBreaks(text);
        break;
    }
    return common::encodeText(withBreaks, format.encoding);
}

std::optional<QChar> firstUnencodableCharacter(QStringView text, TextEncoding encoding)
{
    if (encoding != TextEncoding::Windows1252)
        return firstUnpairedSurrogate(text);
    const QString whole = text.toString();
    if (common::encodeText(whole, encoding))
        return std::nullopt;
    // Only a character outside ASCII can fail; ask the codec about each of those.
    for (const QChar c : whole) {
        if (c.unicode() >= 0x80 && !common::encodeText(QString(c), encoding))
            return c;
    }
    return std::nullopt;
}

Status writeFileAtomically(const QString &path, const QByteArray &bytes)
{
    return common::writeFileAtomically(path, bytes);
}

std::optional<QByteArray> readFileHead(const QString &path, qint64 maxBytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // read() takes as much memory as it is asked for: ask no more than the file holds.
    const qint64 wanted = file.isSequential() ? maxBytes : qMin(maxBytes, file.size());
    return file.read(qMax<qint64>(wanted, 0));
}

} // namespace vm::workspace
