#include "app/workspace/documents/EditorAdapter.h"

#include "core/common/LineBreaks.h"

#include <Qsci/qsciscintillabase.h>

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cstring>

namespace vm::app {

using Sci = QsciScintillaBase;

long EditorPositions::send(unsigned int message, unsigned long wParam, long lParam) const
{
    return m_editor.SendScintilla(message, wParam, lParam);
}

qsizetype EditorPositions::byteLength() const
{
    return send(Sci::SCI_GETLENGTH);
}

int EditorPositions::designLength() const
{
    const long lines = send(Sci::SCI_GETLINECOUNT);
    return int(send(Sci::SCI_INDEXPOSITIONFROMLINE, lines, Sci::SC_LINECHARACTERINDEX_UTF16));
}

qsizetype EditorPositions::bytePosition(int designPos) const
{
    if (designPos <= 0)
        return 0;
    const long line =
        send(Sci::SCI_LINEFROMINDEXPOSITION, designPos, Sci::SC_LINECHARACTERINDEX_UTF16);
    const long lineStart = send(Sci::SCI_POSITIONFROMLINE, line);
    const long lineEnd = send(Sci::SCI_GETLINEENDPOSITION, line);
    const long indexStart =
        send(Sci::SCI_INDEXPOSITIONFROMLINE, line, Sci::SC_LINECHARACTERINDEX_UTF16);
    // The line's characters without its break: the index of the next line less the break's
    // bytes (ASCII, one unit each).
    const long lines = send(Sci::SCI_GETLINECOUNT);
    long content;
    if (line + 1 < lines) {
        const long next =
            send(Sci::SCI_INDEXPOSITIONFROMLINE, line + 1, Sci::SC_LINECHARACTERINDEX_UTF16);
        const long breakBytes = send(Sci::SCI_POSITIONFROMLINE, line + 1) - lineEnd;
        content = next - indexStart - breakBytes;
    } else {
        content = send(Sci::SCI_INDEXPOSITIONFROMLINE, lines, Sci::SC_LINECHARACTERINDEX_UTF16) -
                  indexStart;
    }
    const long column = designPos - indexStart;
    if (column >= content)
        return lineEnd;
    // A place inside a surrogate pair has no byte of its own: the character's start.
    const long at = send(Sci::SCI_POSITIONRELATIVECODEUNITS, lineStart, column);
    if (at == 0 && column > 0)
        return send(Sci::SCI_POSITIONRELATIVECODEUNITS, lineStart, column - 1);
    return at;
}

QList<qsizetype> EditorPositions::bytePositions(const QList<int> &designPositions) const
{
    // From one position to the next a short way on, the bytes between them are counted in
    // UTF-16 units (a lead byte one, a four-byte sequence's lead two); a long way on, or
    // backwards, the line index finds it.
    constexpr int walked = 4096;
    QList<qsizetype> out;
    out.reserve(designPositions.size());
    const qsizetype length = byteLength();
    QByteArrayView bytes; // the text from `base`, fetched once it is needed
    qsizetype base = 0;
    int design = 0;
    qsizetype at = -1; // the byte position of `design`; none yet
    for (const int wanted : designPositions) {
        const int ahead = wanted - design;
        if (at < 0 || ahead < 0 || ahead > walked) {
            at = bytePosition(wanted);
            design = designPosition(at);
            out.append(at);
            continue;
        }
        if (bytes.isNull() || at < base) {
            base = at;
            bytes = range(base, length - base);
        }
        qsizetype b = at - base;
        int units = 0;
        while (units < ahead && b < bytes.size()) {
            // Eight ASCII bytes at a time while they lie within the way to go.
            if (ahead - units >= 8 && b + 8 <= bytes.size()) {
                quint64 eight;
                std::memcpy(&eight, bytes.data() + b, 8);
                if ((eight & 0x8080808080808080ULL) == 0) {
                    b += 8;
                    units += 8;
                    continue;
                }
            }
            const auto c = static_cast<unsigned char>(bytes[b]);
            if ((c & 0xC0) != 0x80)
                units += c >= 0xF0 ? 2 : 1;
            ++b;
            while (b < bytes.size() && (static_cast<unsigned char>(bytes[b]) & 0xC0) == 0x80)
                ++b;
        }
        // A place inside a surrogate pair is its character's start, and one between a CR and
        // its LF the line's end, as bytePosition has them.
        if (units > ahead) {
            b -= 4;
            units -= 2;
        } else if (b > 0 && b < bytes.size() && bytes[b - 1] == '\r' && bytes[b] == '\n') {
            --b;
            --units;
        }
        at = base + b;
        design += units; // the design position of `at` itself
        out.append(at);
    }
    return out;
}

int EditorPositions::designPosition(qsizetype bytePos) const
{
    bytePos = std::clamp<qsizetype>(bytePos, 0, byteLength());
    const long line = send(Sci::SCI_LINEFROMPOSITION, bytePos);
    const long lineStart = send(Sci::SCI_POSITIONFROMLINE, line);
    const long indexStart =
        send(Sci::SCI_INDEXPOSITIONFROMLINE, line, Sci::SC_LINECHARACTERINDEX_UTF16);
    return int(indexStart + send(Sci::SCI_COUNTCODEUNITS, lineStart, bytePos));
}

int EditorPositions::fileCharacterPosition(qsizetype bytePos,
                                           workspace::LineEnding lineEnding) const
{
    const int design = designPosition(bytePos);
    if (lineEnding == workspace::LineEnding::CrLf)
        return design;
    // Every break before the position is one character in the file.
    return design -
           int(send(Sci::SCI_LINEFROMPOSITION, std::clamp<qsizetype>(bytePos, 0, byteLength())));
}

int EditorPositions::lineOfDesign(int designPos) const
{
    designPos = std::clamp(designPos, 0, designLength());
    return int(send(Sci::SCI_LINEFROMINDEXPOSITION, designPos, Sci::SC_LINECHARACTERINDEX_UTF16));
}

int EditorPositions::designLineStart(int line) const
{
    const long lines = send(Sci::SCI_GETLINECOUNT);
    return int(send(Sci::SCI_INDEXPOSITIONFROMLINE, std::clamp<long>(line, 0, lines),
                    Sci::SC_LINECHARACTERINDEX_UTF16));
}

QByteArrayView EditorPositions::range(qsizetype start, qsizetype length) const
{
    const qsizetype total = byteLength();
    start = std::clamp<qsizetype>(start, 0, total);
    length = std::clamp<qsizetype>(length, 0, total - start);
    if (length == 0)
        return {};
    const auto *data = reinterpret_cast<const char *>(
        m_editor.SendScintilla(Sci::SCI_GETRANGEPOINTER, start, long(length)));
    return QByteArrayView(data, length);
}

QByteArray EditorPositions::bytes(qsizetype start, qsizetype length) const
{
    return range(start, length).toByteArray();
}

QString EditorPositions::text(qsizetype start, qsizetype length) const
{
    return QString::fromUtf8(range(start, length));
}

QString toEditorForm(QStringView text)
{
    // CR LF first, then the lone CRs, which keep the length and are changed in place.
    QString out = common::withLfBreaks(text);
    out.replace(u'\r', u'\n');
    return out;
}

QString toDesignForm(QStringView text)
{
    QString out = text.toString();
    out.replace(QChar::ParagraphSeparator, u'\n'); // the same length: in place
    return common::withCrLfBreaksFromAny(std::move(out));
}

QByteArray toEditorBytes(QStringView text)
{
    return common::withCrLfBreaksFromAny(text.toString()).toUtf8();
}

QByteArray toEditorBytes(const QString &text)
{
    return common::withCrLfBreaksFromAny(text).toUtf8();
}

QString editorText(const QTextDocument &document)
{
    // The raw text keeps characters such as the no-break space that plain text would change;
    // only the block separators are turned into line feeds.
    QString text = document.toRawText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    return text;
}

QString designText(const QTextDocument &document)
{
    return common::withCrLfBreaks(editorText(document));
}

namespace {

// A small text widget's position of a design position: the block that holds it, found by
// halving (every break before a block counts two).
int widgetPosition(const QTextDocument &document, int designPos)
{
    if (designPos <= 0)
        return 0;
    const auto designStart = [](const QTextBlock &b) { return b.position() + b.blockNumber(); };
    int low = 0;
    int high = document.blockCount() - 1;
    while (low < high) {
        const int mid = low + (high - low + 1) / 2;
        if (designStart(document.findBlockByNumber(mid)) <= designPos)
            low = mid;
        else
            high = mid - 1;
    }
    const QTextBlock block = document.findBlockByNumber(low);
    return block.position() + std::min(designPos - designStart(block), block.length() - 1);
}

} // namespace

DesignSelection selection(const QPlainTextEdit &widget)
{
    const QTextCursor cursor = widget.textCursor();
    const auto design = [&widget](int position) {
        return position + widget.document()->findBlock(position).blockNumber();
    };
    const int start = design(cursor.selectionStart());
    return {start, design(cursor.selectionEnd()) - start};
}

QString selectedText(const QPlainTextEdit &widget)
{
    return toDesignForm(widget.textCursor().selectedText());
}

int designLength(const QTextDocument &document)
{
    return document.characterCount() - 1 + document.blockCount() - 1;
}

void select(QPlainTextEdit &widget, int start, int length)
{
    const QTextDocument &doc = *widget.document();
    QTextCursor cursor(widget.document());
    cursor.setPosition(widgetPosition(doc, start));
    cursor.setPosition(widgetPosition(doc, start + std::max(0, length)), QTextCursor::KeepAnchor);
    widget.setTextCursor(cursor);
}

} // namespace vm::app
