#include "app/workspace/documents/EditorStyles.h"

#include "app/workspace/documents/EditorAdapter.h"

#include <Qsci/qsciscintilla.h>

#include <QTimer>

#include <algorithm>

namespace vm::app {

using colouring::ClassRun;
using colouring::ColourClass;
using Sci = QsciScintillaBase;

namespace {

// About this many style bytes go to the editor at once when a whole document is coloured.
constexpr qsizetype chunkBytes = qsizetype(1) << 20;
// The hidden indicator that marks the text whose styles are left for later.
constexpr int unstyledIndicator = 30;

// The UTF-8 bytes of each UTF-16 code unit of `text`: a surrogate pair's four bytes all on its
// first unit.
inline int utf8Bytes(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80)
        return 1;
    if (u < 0x800)
        return 2;
    if (QChar::isHighSurrogate(u))
        return 4;
    if (QChar::isLowSurrogate(u))
        return 0;
    return 3;
}

// Appends the style bytes of `text` with `runs` (relative to the text; Text elsewhere).
void appendStyles(QStringView text, const QList<ClassRun> &runs, QByteArray &styles)
{
    qsizetype at = 0;
    const auto fill = [&](qsizetype to, ColourClass cls) {
        to = std::min(to, text.size());
        int bytes = 0;
        for (; at < to; ++at)
            bytes += utf8Bytes(text[at]);
        styles.append(bytes, char(cls));
    };
    for (const ClassRun &r : runs) {
        if (r.start > at)
            fill(r.start, ColourClass::Text);
        fill(qsizetype(r.start) + r.length, r.cls);
    }
    fill(text.size(), ColourClass::Text);
}

QColor colourFromStored(quint32 value)
{
    // Stored colours are 0x00BBGGRR.
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

} // namespace

EditorStyles::EditorStyles(QsciScintilla *editor) : QObject(editor), m_editor(editor)
{
    connect(editor, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int position, int type, const char *, int length, int, int, int, int, int, int) {
                onModified(position, type, length);
            });
    send(Sci::SCI_INDICSETSTYLE, unstyledIndicator, Sci::INDIC_HIDDEN);
}

long EditorStyles::send(unsigned int message, unsigned long wParam, long lParam) const
{
    return m_editor->SendScintilla(message, wParam, lParam);
}

void EditorStyles::documentReplaced()
{
    forgetUnstyled();
    m_coloured = false;
    m_linesScanned = false;
    m_insertion.reset();
    m_pending = {};
}

void EditorStyles::setLooks(const ClassLooks &looks)
{
    m_looks = looks;
    applyLooks();
}

void EditorStyles::applyLooks()
{
    // Each class starts from the default style (the editor's font and colour); a look gives its
    // colour and adds bold, italic and underline.
    const QFont font = m_editor->font();
    for (int i = 1; i < 4; ++i) {
        const std::optional<ClassLook> &look = m_looks[size_t(i)];
        if (!look)
            continue;
        m_editor->SendScintilla(Sci::SCI_STYLESETFORE, i, colourFromStored(look->colour));
        send(Sci::SCI_STYLESETBOLD, i, (look->bold || font.bold()) ? 1 : 0);
        send(Sci::SCI_STYLESETITALIC, i, (look->italic || font.italic()) ? 1 : 0);
        send(Sci::SCI_STYLESETUNDERLINE, i, (look->underline || font.underline()) ? 1 : 0);
    }
}

int EditorStyles::storedState(int line) const
{
    // Stored one up: 0 is a line never scanned.
    return int(send(Sci::SCI_GETLINESTATE, line)) - 1;
}

void EditorStyles::storeState(int line, int state)
{
    send(Sci::SCI_SETLINESTATE, line, state + 1);
}

void EditorStyles::setStyles(qsizetype start, const QByteArray &styles)
{
    if (styles.isEmpty())
        return;
    send(Sci::SCI_STARTSTYLING, start, 0xff);
    m_editor->SendScintilla(Sci::SCI_SETSTYLINGEX, static_cast<unsigned long>(styles.size()),
                            styles.constData());
}

void EditorStyles::setStylesShownFirst(qsizetype start, const QByteArray &styles)
{
    if (styles.size() <= chunkBytes) {
        setStyles(start, styles);
        return;
    }
    const qsizetype end = start + styles.size();
    const auto [shownFrom, shownTo] = shownBytes();
    const qsizetype from = std::clamp(shownFrom, start, end);
    const qsizetype to = std::clamp(shownTo, from, end);
    markUnstyled(start, from);
    if (to > from)
        setStyles(from, styles.sliced(from - start, to - from));
    markUnstyled(to, end);
}

void EditorStyles::appendLineStyles(int line, int &state, QByteArray &styles) const
{
    const long start = send(Sci::SCI_POSITIONFROMLINE, line);
    const long end = send(Sci::SCI_GETLINEENDPOSITION, line);
    const QString text = EditorPositions(*m_editor).text(start, end - start);
    const QList<ClassRun> runs = m_scanner ? m_scanner(text, state) : QList<ClassRun>();
    appendStyles(text, runs, styles);
}

void EditorStyles::scanAllLines()
{
    m_insertion.reset();
    if (m_byteScanner) {
        // The whole text in one piece, classified a megabyte at a time straight into the style
        // bytes; each line's end state as it passes.
        m_applying = true;
        const qsizetype length = send(Sci::SCI_GETLENGTH);
        const auto *data = static_cast<const char *>(
            m_editor->SendScintillaPtrResult(Sci::SCI_GETCHARACTERPOINTER));
        const QByteArrayView utf8(data, length);
        QByteArray styles(std::min(length, chunkBytes), Qt::Uninitialized);
        int state = -1;
        int line = 0;
        const TextStyles::LineEnd lineEnd = [this, &line](qsizetype, int at) {
            storeState(line++, at);
        };
        forgetUnstyled();
        // What the view shows is styled now, the rest of a big text in later turns of the
        // event loop.
        const auto [shownFrom, shownTo] =
            length > chunkBytes ? shownBytes() : std::pair<qsizetype, qsizetype>(0, length);
        for (qsizetype from = 0; from < length; from += chunkBytes) {
            const qsizetype to = std::min(length, from + chunkBytes);
            m_byteScanner(utf8, from, to, state, reinterpret_cast<quint8 *>(styles.data()),
                          lineEnd);
            const qsizetype shownStart = std::clamp(shownFrom, from, to);
            const qsizetype shownEnd = std::clamp(shownTo, shownStart, to);
            markUnstyled(from, shownStart);
            if (shownEnd > shownStart)
                setStyles(shownStart, styles.sliced(shownStart - from, shownEnd - shownStart));
            markUnstyled(shownEnd, to);
        }
        // The last line (without a break) ends in the state at the end of the text.
        storeState(int(send(Sci::SCI_GETLINECOUNT)) - 1, state);
        m_coloured = true;
        m_linesScanned = true;
        m_pending = {};
        m_applying = false;
        return;
    }
    m_applying = true;
    const int lines = int(send(Sci::SCI_GETLINECOUNT));
    int state = -1;
    QByteArray styles;
    styles.reserve(chunkBytes + 4096);
    qsizetype chunkStart = 0;
    for (int line = 0; line < lines; ++line) {
        appendLineStyles(line, state, styles);
        storeState(line, state);
        // The line break keeps the text style.
        const long breakBytes =
            send(Sci::SCI_POSITIONFROMLINE, line + 1) - send(Sci::SCI_GETLINEENDPOSITION, line);
        if (line + 1 < lines)
            styles.append(breakBytes, char(ColourClass::Text));
        if (styles.size() >= chunkBytes) {
            setStyles(chunkStart, styles);
            chunkStart += styles.size();
            styles.clear();
        }
    }
    setStyles(chunkStart, styles);
    m_coloured = true;
    m_linesScanned = true;
    m_pending = {};
    m_applying = false;
}

void EditorStyles::rescanLines(int first, int last)
{
    if (m_byteScanner) {
        rescanLineBytes(first, last);
        return;
    }
    const int lines = int(send(Sci::SCI_GETLINECOUNT));
    first = std::max(first, 0);
    if (first >= lines)
        return;
    int state = first > 0 ? std::max(0, storedState(first - 1)) : -1;
    for (int line = first; line < lines; ++line) {
        QByteArray styles;
        appendLineStyles(line, state, styles);
        setStyles(send(Sci::SCI_POSITIONFROMLINE, line), styles);
        const int before = storedState(line);
        storeState(line, state);
        if (line >= last && (!m_linesScanned || before == state))
            break;
    }
}

void EditorStyles::rescanLineBytes(int first, int last)
{
    const int lines = int(send(Sci::SCI_GETLINECOUNT));
    first = std::max(first, 0);
    if (first >= lines)
        return;
    int state = first > 0 ? storedState(first - 1) : -1;
    // A piece of whole lines at a time, growing while the end states keep differing.
    int line = first;
    for (int count = std::max(1, last - first + 1); line < lines; count *= 2) {
        const int end = std::min(lines, line + count);
        const qsizetype from = send(Sci::SCI_POSITIONFROMLINE, line);
        const qsizetype to = end < lines ? send(Sci::SCI_POSITIONFROMLINE, end)
                                         : qsizetype(send(Sci::SCI_GETLENGTH));
        const auto *data = reinterpret_cast<const char *>(
            m_editor->SendScintilla(Sci::SCI_GETRANGEPOINTER, from, long(to - from)));
        QByteArray styles(to - from, Qt::Uninitialized);
        bool met = false; // a line after `last` ended in the state it had
        int at = line;
        int stopLine = -1;
        m_byteScanner(QByteArrayView(data, to - from), 0, to - from, state,
                      reinterpret_cast<quint8 *>(styles.data()),
                      [&](qsizetype lineEnd, int endState) {
                          const int before = storedState(at);
                          storeState(at, endState);
                          if (!met && at >= last && before == endState) {
                              met = true;
                              stopLine = at;
                              (void)lineEnd;
                          }
                          ++at;
                      });
        if (end == lines)
            storeState(lines - 1, state);
        if (met) {
            // Only the lines up to the one where the states met take the new classes; the
            // states after it were written unchanged, the same scan from the same state.
            const qsizetype stop = send(Sci::SCI_POSITIONFROMLINE, stopLine + 1);
            styles.truncate(stop - from);
            setStylesShownFirst(from, styles);
            return;
        }
        setStylesShownFirst(from, styles);
        line = end;
    }
}

int EditorStyles::scannedEndState(int line) const
{
    int state = line > 0 ? storedState(line - 1) : -1;
    if (m_byteScanner) {
        const int lines = int(send(Sci::SCI_GETLINECOUNT));
        const qsizetype from = send(Sci::SCI_POSITIONFROMLINE, line);
        const qsizetype to = line + 1 < lines ? send(Sci::SCI_POSITIONFROMLINE, line + 1)
                                              : qsizetype(send(Sci::SCI_GETLENGTH));
        const auto *data = reinterpret_cast<const char *>(
            m_editor->SendScintilla(Sci::SCI_GETRANGEPOINTER, from, long(to - from)));
        QByteArray unused(to - from, Qt::Uninitialized);
        m_byteScanner(QByteArrayView(data, to - from), 0, to - from, state,
                      reinterpret_cast<quint8 *>(unused.data()), [](qsizetype, int) {});
        return state;
    }
    state = line > 0 ? std::max(0, state) : -1;
    QByteArray unused;
    appendLineStyles(line, state, unused);
    return state;
}

std::pair<qsizetype, qsizetype> EditorStyles::shownBytes() const
{
    const long lines = send(Sci::SCI_GETLINECOUNT);
    const long top = send(Sci::SCI_GETFIRSTVISIBLELINE);
    const long rows = send(Sci::SCI_LINESONSCREEN) + 1;
    const long first = send(Sci::SCI_DOCLINEFROMVISIBLE, top);
    const long last = send(Sci::SCI_DOCLINEFROMVISIBLE, top + rows);
    const qsizetype from = send(Sci::SCI_POSITIONFROMLINE, first);
    const qsizetype to = last + 1 < lines ? send(Sci::SCI_POSITIONFROMLINE, last + 1)
                                          : qsizetype(send(Sci::SCI_GETLENGTH));
    return {from, to};
}

void EditorStyles::markUnstyled(qsizetype from, qsizetype to)
{
    if (to <= from)
        return;
    send(Sci::SCI_SETINDICATORCURRENT, unstyledIndicator);
    send(Sci::SCI_SETINDICATORVALUE, 1);
    send(Sci::SCI_INDICATORFILLRANGE, from, long(to - from));
    m_unstyled = true;
    if (!m_nextQueued) {
        m_nextQueued = true;
        QTimer::singleShot(0, this, [this] {
            m_nextQueued = false;
            styleNextUnstyled();
        });
    }
}

void EditorStyles::forgetUnstyled()
{
    if (!m_unstyled)
        return;
    m_unstyled = false;
    send(Sci::SCI_SETINDICATORCURRENT, unstyledIndicator);
    send(Sci::SCI_INDICATORCLEARRANGE, 0, send(Sci::SCI_GETLENGTH));
}

void EditorStyles::styleUnstyled(qsizetype from, qsizetype to)
{
    if (!m_unstyled || !m_byteScanner)
        return;
    const qsizetype length = send(Sci::SCI_GETLENGTH);
    to = std::min(to, length);
    for (qsizetype at = std::max<qsizetype>(0, from); at < to;) {
        const qsizetype end = send(Sci::SCI_INDICATOREND, unstyledIndicator, at);
        if (end <= at) { // nothing is marked any more
            m_unstyled = false;
            return;
        }
        const qsizetype runEnd = std::min(to, end);
        if (send(Sci::SCI_INDICATORVALUEAT, unstyledIndicator, at) == 0) {
            at = runEnd;
            continue;
        }
        // Whole lines, scanned from the state the line before ends in; the states stay as
        // they are, the same scan from the same state.
        const long lines = send(Sci::SCI_GETLINECOUNT);
        const long firstLine = send(Sci::SCI_LINEFROMPOSITION, at);
        const long lastLine = send(Sci::SCI_LINEFROMPOSITION, std::max(at, runEnd - 1));
        const qsizetype lineFrom = send(Sci::SCI_POSITIONFROMLINE, firstLine);
        const qsizetype lineTo =
            lastLine + 1 < lines ? send(Sci::SCI_POSITIONFROMLINE, lastLine + 1) : length;
        int state = firstLine > 0 ? storedState(int(firstLine) - 1) : -1;
        const auto *data = reinterpret_cast<const char *>(
            m_editor->SendScintilla(Sci::SCI_GETRANGEPOINTER, lineFrom, long(lineTo - lineFrom)));
        QByteArray styles(lineTo - lineFrom, Qt::Uninitialized);
        m_byteScanner(QByteArrayView(data, lineTo - lineFrom), 0, lineTo - lineFrom, state,
                      reinterpret_cast<quint8 *>(styles.data()), [](qsizetype, int) {});
        const bool applying = m_applying;
        m_applying = true;
        setStyles(lineFrom, styles);
        m_applying = applying;
        send(Sci::SCI_SETINDICATORCURRENT, unstyledIndicator);
        send(Sci::SCI_INDICATORCLEARRANGE, lineFrom, long(lineTo - lineFrom));
        at = std::max(runEnd, lineTo);
    }
}

void EditorStyles::styleNextUnstyled()
{
    if (!m_unstyled)
        return;
    const qsizetype length = send(Sci::SCI_GETLENGTH);
    qsizetype at = 0;
    if (send(Sci::SCI_INDICATORVALUEAT, unstyledIndicator, 0) == 0)
        at = send(Sci::SCI_INDICATOREND, unstyledIndicator, 0);
    if (at <= 0 && send(Sci::SCI_INDICATORVALUEAT, unstyledIndicator, 0) == 0)
        at = length;
    if (at >= length) {
        m_unstyled = false;
        return;
    }
    flush();
    styleUnstyled(at, at + chunkBytes);
    if (!m_nextQueued) {
        m_nextQueued = true;
        QTimer::singleShot(0, this, [this] {
            m_nextQueued = false;
            styleNextUnstyled();
        });
    }
}

void EditorStyles::aboutToPaint()
{
    if (!m_unstyled)
        return;
    const auto [from, to] = shownBytes();
    styleUnstyled(from, to);
}

void EditorStyles::setClasses(int designStart, int designLength, const QList<ClassRun> &runs)
{
    flush();
    const EditorPositions p(*m_editor);
    const qsizetype from = p.bytePosition(designStart);
    const qsizetype to = p.bytePosition(designStart + designLength);
    if (to <= from)
        return;
    // Classes given over text left for later stay: the rest of its lines gets its classes
    // first.
    styleUnstyled(from, to);
    // Design characters and the text's UTF-16 units are one to one.
    const QString text = p.text(from, to - from);
    QByteArray styles;
    styles.reserve(to - from);
    appendStyles(text, runs, styles);
    m_applying = true;
    setStyles(from, styles);
    m_applying = false;
    m_coloured = true;
}

void EditorStyles::paint(int designStart, int designLength, ColourClass cls)
{
    flush();
    const EditorPositions p(*m_editor);
    const qsizetype from = p.bytePosition(designStart);
    const qsizetype to = p.bytePosition(designStart + designLength);
    if (to <= from)
        return;
    styleUnstyled(from, to);
    send(Sci::SCI_STARTSTYLING, from, 0xff);
    send(Sci::SCI_SETSTYLING, to - from, long(cls));
    m_coloured = true;
}

void EditorStyles::resetToPlain()
{
    forgetUnstyled();
    m_pending = {};
    m_insertion.reset();
    const bool any = m_coloured;
    m_coloured = false;
    m_linesScanned = false;
    if (!any)
        return;
    // The default style everywhere: one pass over the style bytes.
    send(Sci::SCI_STARTSTYLING, 0, 0xff);
    send(Sci::SCI_SETSTYLING, send(Sci::SCI_GETLENGTH), 0);
}

void EditorStyles::setInsertionClass(std::optional<ColourClass> cls, int position)
{
    flush();
    m_insertion = cls;
    m_insertionAt = EditorPositions(*m_editor).bytePosition(position);
}

ColourClass EditorStyles::classAt(int designPos) const
{
    const_cast<EditorStyles *>(this)->flush();
    if (!m_coloured)
        return ColourClass::Text;
    const EditorPositions p(*m_editor);
    const qsizetype at = p.bytePosition(designPos);
    if (at >= p.byteLength())
        return ColourClass::Text;
    const_cast<EditorStyles *>(this)->styleUnstyled(at, at + 1);
    const int style = int(send(Sci::SCI_GETSTYLEAT, at));
    return style > 0 && style < 4 ? ColourClass(style) : ColourClass::Text;
}

QList<ClassRun> EditorStyles::classRuns(int designStart, int designLength) const
{
    auto *self = const_cast<EditorStyles *>(this);
    self->flush();
    QList<ClassRun> runs;
    if (!m_coloured || designLength <= 0)
        return runs;
    designStart = std::max(0, designStart);
    const int designEnd = designStart + designLength;
    const EditorPositions p(*m_editor);
    const qsizetype from = p.bytePosition(designStart);
    const qsizetype to = std::max(from, p.bytePosition(designEnd));
    self->styleUnstyled(from, to);
    // A start inside a surrogate pair: its character begins one unit before.
    int design = p.designPosition(from);
    // The text and style bytes of a piece at a time, in pairs; a character's class is that of
    // its first byte, and it takes one UTF-16 unit (two for a four-byte sequence).
    QByteArray pairs(2 * std::min(to - from, chunkBytes) + 2, Qt::Uninitialized);
    for (qsizetype at = from; at < to && design < designEnd; at += chunkBytes) {
        const qsizetype end = std::min(to, at + chunkBytes);
        m_editor->SendScintilla(Sci::SCI_GETSTYLEDTEXT, long(at), long(end), pairs.data());
        const auto *bytes = reinterpret_cast<const unsigned char *>(pairs.constData());
        for (qsizetype k = 0; k < 2 * (end - at) && design < designEnd; k += 2) {
            const unsigned char c = bytes[k];
            if ((c & 0xC0) == 0x80)
                continue;
            const int units = c >= 0xF0 ? 2 : 1;
            const int style = bytes[k + 1];
            if (style > 0 && style < 4) {
                const int runFrom = std::max(design, designStart) - designStart;
                const int runTo = std::min(design + units, designEnd) - designStart;
                if (!runs.isEmpty() && runs.last().cls == ColourClass(style) &&
                    runs.last().start + runs.last().length == runFrom)
                    runs.last().length += runTo - runFrom;
                else
                    runs.append({runFrom, runTo - runFrom, ColourClass(style)});
            }
            design += units;
        }
    }
    return runs;
}

void EditorStyles::onModified(int position, int type, int length)
{
    if (!m_coloured || m_applying)
        return;
    // Told before the change, the document as it was.
    const bool insert = type & Sci::SC_MOD_BEFOREINSERT;
    const bool remove = type & Sci::SC_MOD_BEFOREDELETE;
    if (!insert && !remove)
        return;
    Pending &p = m_pending;
    const qsizetype pos = position;
    // A deletion that spans a line break changes the lines; an insertion's breaks show once it
    // is in (its range then spans lines).
    const bool linesRemoved = remove && send(Sci::SCI_LINEFROMPOSITION, pos) !=
                                            send(Sci::SCI_LINEFROMPOSITION, pos + length);
    if (p.changes == 0) {
        p.low = pos;
        p.high = insert ? pos + length : pos;
        // The class of the character before, for the new characters (within its line).
        ColourClass before = ColourClass::Text;
        if (pos > send(Sci::SCI_POSITIONFROMLINE, send(Sci::SCI_LINEFROMPOSITION, pos))) {
            const int style = int(send(Sci::SCI_GETSTYLEAT, pos - 1));
            if (style > 0 && style < 4)
                before = ColourClass(style);
        }
        p.inserted = before;
        // A typed character takes the insertion class: told when the text is in.
        if (insert && m_insertion && m_insertionAt == pos)
            p.typed = m_insertion;
    } else if (insert) {
        p.contiguous = p.contiguous && pos >= p.low && pos <= p.high;
        p.low = std::min(p.low, pos);
        if (p.high >= pos)
            p.high += length;
        p.high = std::max(p.high, pos + length);
    } else {
        p.contiguous = p.contiguous && pos >= p.low && pos <= p.high;
        const auto shifted = [pos, length](qsizetype x) {
            return x <= pos ? x : std::max(pos, x - length);
        };
        p.low = std::min(shifted(p.low), pos);
        p.high = std::max(shifted(p.high), pos);
    }
    ++p.changes;
    p.linesChanged = p.linesChanged || linesRemoved;
    m_insertion.reset();
    m_insertionAt = -1;
    if (!m_flushQueued) {
        m_flushQueued = true;
        QTimer::singleShot(0, this, [this] {
            m_flushQueued = false;
            flush();
        });
    }
}

void EditorStyles::flush()
{
    if (m_pending.changes == 0)
        return;
    Pending p = m_pending;
    m_pending = {};
    m_applying = true;
    if (p.typed && p.changes == 1 &&
        EditorPositions(*m_editor).text(p.low, p.high - p.low).toUcs4().size() == 1)
        p.inserted = *p.typed;
    const int firstLine = int(send(Sci::SCI_LINEFROMPOSITION, p.low));
    const int lastLine = int(send(Sci::SCI_LINEFROMPOSITION, p.high));
    // The lines of the change take their classes now: those left for later get theirs first,
    // so that nothing coloured later undoes the typing rules.
    styleUnstyled(send(Sci::SCI_POSITIONFROMLINE, std::max(0, firstLine - 1)),
                  send(Sci::SCI_POSITIONFROMLINE, lastLine + 1));
    if (p.contiguous && !p.linesChanged && firstLine == lastLine) {
        // Within one line: the line's colours moved with its text; the new characters take the
        // insertion class or the class before them.
        if (p.high > p.low) {
            send(Sci::SCI_STARTSTYLING, p.low, 0xff);
            send(Sci::SCI_SETSTYLING, p.high - p.low, long(p.inserted));
        }
        if (m_linesScanned) {
            // The lines after it follow when the line now ends in another scan state.
            const int state = scannedEndState(firstLine);
            if (state != storedState(firstLine)) {
                storeState(firstLine, state);
                rescanLines(firstLine + 1, firstLine + 1);
            }
        }
    } else {
        // Lines came or went: from the line before the change on.
        rescanLines(firstLine - 1, lastLine);
    }
    m_applying = false;
}

} // namespace vm::app
