#include "core/publish/PublishPasses.h"

#include "core/common/DateFormat.h"
#include "core/common/DateTimeSerial.h"

#include <QLocale>
#include <QTimeZone>

#include <cmath>
#include <cstring>
#include <vector>

namespace vm::publish {

namespace {

constexpr QStringView crLf = u"\r\n";

bool isLineBreak(QChar c)
{
    return c == u'\r' || c == u'\n';
}

// A character as case-insensitive matching compares it.
char16_t folded(char16_t c)
{
    if (c < 128)
        return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
    return QChar::toCaseFolded(c);
}

// The first `needle` at or after `from` in any case, as QStringView::indexOf matches it, for a
// needle of ASCII characters that starts with one that has no other case: candidates are found
// by that character alone and the rest compared folded.
qsizetype indexOfFolded(QStringView text, QStringView needle, qsizetype from)
{
    const qsizetype n = needle.size();
    if (from < 0 || n == 0 || text.size() - from < n)
        return -1;
    const QChar first = needle[0];
    const qsizetype lastStart = text.size() - n;
    const char16_t *data = text.utf16();
    const char16_t *want = needle.utf16();
    qsizetype at = from;
    while (true) {
        at = text.indexOf(first, at);
        if (at < 0 || at > lastStart)
            return -1;
        qsizetype k = 1;
        while (k < n && folded(data[at + k]) == folded(want[k]))
            ++k;
        if (k == n)
            return at;
        ++at;
    }
}

bool hasOneCase(QChar c)
{
    return c.unicode() < 128 && !c.isLetter();
}

// Whether a character is common in a page, so a poor one to look for first.
bool isCommon(QChar c)
{
    return c == u'<' || c == u'>' || c == u' ' || c == u'"' || c == u'=' || c.isLetterOrNumber();
}

// The first `needle` at or after `from`, exactly as typed: the places of its least common
// character are found first and the rest compared there.
qsizetype indexOfExact(QStringView text, QStringView needle, qsizetype from)
{
    const qsizetype n = needle.size();
    if (from < 0 || n == 0 || text.size() - from < n)
        return text.indexOf(needle, from);
    qsizetype anchor = 0;
    while (anchor < n && isCommon(needle[anchor]))
        ++anchor;
    if (anchor == n)
        anchor = 0;
    const qsizetype lastStart = text.size() - n;
    qsizetype at = from + anchor;
    while (true) {
        at = text.indexOf(needle[anchor], at);
        if (at < 0 || at - anchor > lastStart)
            return -1;
        if (text.mid(at - anchor, n) == needle)
            return at - anchor;
        ++at;
    }
}

qsizetype indexOfIn(QStringView text, QStringView needle, qsizetype from, Qt::CaseSensitivity cs)
{
    if (cs == Qt::CaseInsensitive && !needle.isEmpty() && hasOneCase(needle[0]))
        return indexOfFolded(text, needle, from);
    if (cs == Qt::CaseSensitive)
        return indexOfExact(text, needle, from);
    return text.indexOf(needle, from, cs);
}

bool containsExact(QStringView text, QStringView needle)
{
    return indexOfExact(text, needle, 0) >= 0;
}

// A text written forward into a buffer made once, at most `capacity` characters long.
class Writer {
public:
    explicit Writer(qsizetype capacity) : m_text(capacity, Qt::Uninitialized), m_at(m_text.data())
    {}
    void put(QChar c) { *m_at++ = c; }
    void put(QStringView part)
    {
        if (!part.isEmpty())
            std::memcpy(static_cast<void *>(m_at), part.data(),
                        size_t(part.size()) * sizeof(QChar));
        m_at += part.size();
    }
    qsizetype size() const { return m_at - m_text.constData(); }
    QString take()
    {
        m_text.truncate(size());
        // A buffer much larger than its text gives the rest back.
        if (m_text.capacity() - m_text.size() > m_text.size() / 16 + 64)
            m_text.squeeze();
        return std::move(m_text);
    }

private:
    QString m_text;
    QChar *m_at;
};

// The first `needle` at or after `from`, remembered so that scans which ask again and again from
// later places stay linear: a place found is reused until the scan passes it, and once nothing
// was found nothing is sought again.
class NextMatch {
public:
    NextMatch(QStringView text, QStringView needle, Qt::CaseSensitivity cs)
        : m_text(text), m_needle(needle), m_cs(cs)
    {}
    qsizetype from(qsizetype from)
    {
        if (m_at == -1 || (m_at >= 0 && m_at >= from))
            return m_at;
        if (m_at == -2 || m_at < from)
            m_at = indexOfIn(m_text, m_needle, from, m_cs);
        return m_at;
    }

private:
    QStringView m_text;
    QStringView m_needle;
    Qt::CaseSensitivity m_cs;
    qsizetype m_at = -2; // -2: not sought yet; -1: none left
};

void replaceFirstAfter(QString &text, QStringView start, QStringView end, qsizetype startOffset,
                       QChar startChar, qsizetype endOffset, QChar endChar)
{
    const qsizetype at = text.indexOf(start);
    if (at < 0)
        return;
    text[at + startOffset] = startChar;
    const qsizetype close = text.indexOf(end);
    if (close >= 0)
        text[close + endOffset] = endChar;
}

QChar inCase(QChar c, TagCase tagCase)
{
    const char16_t u = c.unicode();
    if (u < 128) {
        if (tagCase == TagCase::Upper)
            return u >= u'a' && u <= u'z' ? QChar(char16_t(u - 32)) : c;
        return u >= u'A' && u <= u'Z' ? QChar(char16_t(u + 32)) : c;
    }
    return tagCase == TagCase::Upper ? c.toUpper() : c.toLower();
}

void chopTrailing(QString &text, auto isTrailing)
{
    qsizetype n = text.size();
    while (n > 0 && isTrailing(text[n - 1]))
        --n;
    text.truncate(n);
}

// Each `from` in `text` replaced by `to`, written forward into one new text; the text itself
// when there is none.
QString replacedForward(const QString &text, QStringView from, QStringView to)
{
    qsizetype at = text.indexOf(from);
    if (at < 0)
        return text;
    qsizetype count = 0;
    for (qsizetype i = at; i >= 0; i = text.indexOf(from, i + from.size()))
        ++count;
    Writer out(text.size() + count * std::max<qsizetype>(0, to.size() - from.size()));
    qsizetype copied = 0;
    for (; at >= 0; at = text.indexOf(from, copied)) {
        out.put(QStringView(text).mid(copied, at - copied));
        out.put(to);
        copied = at + from.size();
    }
    out.put(QStringView(text).mid(copied));
    return out.take();
}

} // namespace

void protectRevisionMarkers(QString &text)
{
    // Both markers begin so: one search for a page that has neither.
    if (!containsExact(text, u"<!-- L"))
        return;
    // "<!-- LMR": the "!" at 1; "LMR -->": the first "-" after the blank at 4.
    replaceFirstAfter(text, u"<!-- LMR", u"LMR -->", 1, u'[', 4, u']');
    replaceFirstAfter(text, u"<!-- LR", u"LR -->", 1, u'[', 3, u']');
}

void restoreRevisionMarkers(QString &text)
{
    // The hidden beginnings share "<[-- L" and the hidden ends "R ]->": one search each for a
    // page that has none.
    qsizetype at = -1;
    if (containsExact(text, u"<[-- L")) {
        at = text.indexOf(u"<[-- LMR");
        if (at >= 0)
            text[at + 1] = u'!';
        at = text.indexOf(u"<[-- LR");
        if (at >= 0)
            text[at + 1] = u'!';
    }
    if (containsExact(text, u"R ]->")) {
        at = text.indexOf(u"LMR ]->");
        if (at >= 0)
            text[at + 4] = u'-';
        at = text.indexOf(u"LR ]->");
        if (at >= 0)
            text[at + 3] = u'-';
    }
}

NameChange applyNameChanges(QString text, QString fileName, const QString &rules,
                            const QString &matchFolder)
{
    const QString folder = matchFolder.toLower();
    qsizetype at = rules.indexOf(u"[[");
    while (at >= 0) {
        const qsizetype keyEnd = rules.indexOf(u"]]", at + 2);
        if (keyEnd < 0)
            break;
        const qsizetype next = rules.indexOf(u"[[", keyEnd + 2);
        const QString fragment = rules.mid(at + 2, keyEnd - at - 2).toLower();
        const qsizetype actionEnd = next < 0 ? rules.size() : std::max(keyEnd + 2, next - 2);
        const QString action = rules.mid(keyEnd + 2, actionEnd - keyEnd - 2);
        at = next;
        if (!folder.contains(fragment))
            continue;
        if (action == u"indexshtml" || action == u"indexhtm") {
            const QString ext = action.mid(5);
            if (fileName == u"index.html")
                fileName = QStringLiteral("index.") + ext;
            const QString renamed = QStringLiteral("\"index.") + ext;
            text = replacedForward(text, u"\"index.html", renamed);
        } else if (action == u"*shtml" || action == u"*htm") {
            const QString ext = action.mid(1);
            if (fileName.endsWith(u".html"))
                fileName = fileName.left(fileName.size() - 4) + ext;
            // ".htm" or ".shtml" in place of ".html": the text grows by at most one character
            // for every five.
            const QStringView view(text);
            const QChar *data = view.data();
            Writer out(view.size() + view.size() / 5 + 1);
            bool schemeSinceQuote = false;
            qsizetype copied = 0;
            for (qsizetype i = 0; i < view.size(); ++i) {
                const QChar c = data[i];
                if (c == u'"') {
                    schemeSinceQuote = false;
                } else if (c == u':' && view.mid(i).startsWith(u"://")) {
                    schemeSinceQuote = true;
                } else if (c == u'.' && !schemeSinceQuote && view.mid(i).startsWith(u".html")) {
                    out.put(view.mid(copied, i - copied));
                    out.put(u'.');
                    out.put(ext);
                    i += 4;
                    copied = i + 1;
                }
            }
            if (copied > 0) {
                out.put(view.mid(copied));
                text = out.take();
            }
        }
    }
    return {std::move(text), std::move(fileName)};
}

QString removeComments(QStringView text)
{
    if (!containsExact(text, u"<!--"))
        return text.toString();
    Writer out(text.size());
    NextMatch comment(text, u"<!--", Qt::CaseSensitive);
    NextMatch commentEnd(text, u"-->", Qt::CaseSensitive);
    NextMatch script(text, u"<SCRIPT", Qt::CaseInsensitive);
    NextMatch scriptEnd(text, u"</SCRIPT>", Qt::CaseInsensitive);
    NextMatch style(text, u"<STYLE", Qt::CaseInsensitive);
    NextMatch styleEnd(text, u"</STYLE>", Qt::CaseInsensitive);
    qsizetype pos = 0;
    while (true) {
        const qsizetype c = comment.from(pos);
        if (c < 0)
            break;
        const qsizetype sc = script.from(pos);
        const qsizetype st = style.from(pos);
        qsizetype at = c;
        NextMatch *end = nullptr;
        qsizetype endLength = 0;
        if (sc >= 0 && sc < at) {
            at = sc;
            end = &scriptEnd;
            endLength = 9;
        }
        if (st >= 0 && st < at) {
            at = st;
            end = &styleEnd;
            endLength = 8;
        }
        out.put(text.mid(pos, at - pos));
        if (!end) {
            const qsizetype close = commentEnd.from(at + 4);
            pos = close < 0 ? at + 3 : close + 3;
            continue;
        }
        const qsizetype close = end->from(at + 1);
        if (close < 0) {
            out.put(text[at]);
            pos = at + 1;
            continue;
        }
        out.put(text.mid(at, close + endLength - at));
        pos = close + endLength;
    }
    out.put(text.mid(pos));
    return out.take();
}

QString changeTagCase(QStringView text, TagCase tagCase)
{
    if (tagCase == TagCase::Keep)
        return text.toString();
    Writer out(text.size());
    NextMatch scriptEndLower(text, u"</script>", Qt::CaseSensitive);
    NextMatch scriptEndUpper(text, u"</SCRIPT>", Qt::CaseSensitive);
    NextMatch commentEnd(text, u"-->", Qt::CaseSensitive);
    qsizetype pos = 0;
    while (true) {
        const qsizetype lt = text.indexOf(u'<', pos);
        if (lt < 0)
            break;
        qsizetype through = -1; // the end of a part copied unchanged
        bool unchanged = false;
        if (text.mid(lt + 1, 6).compare(u"script", Qt::CaseInsensitive) == 0) {
            unchanged = true;
            qsizetype close = scriptEndLower.from(lt + 7);
            if (close < 0)
                close = scriptEndUpper.from(lt + 7);
            through = close < 0 ? -1 : close + 9;
        } else if (text.mid(lt).startsWith(u"<!--")) {
            unchanged = true;
            const qsizetype close = commentEnd.from(lt + 4);
            through = close < 0 ? -1 : close + 3;
        }
        if (unchanged) {
            if (through < 0)
                break; // the rest as it is
            through = std::min(through + 1, text.size());
            out.put(text.mid(pos, through - pos));
            pos = through;
            continue;
        }
        const qsizetype gt = text.indexOf(u'>', lt + 1);
        if (gt < 0)
            break;
        out.put(text.mid(pos, lt - pos));
        bool quoted = false;
        for (qsizetype i = lt; i <= gt; ++i) {
            const QChar c = text[i];
            if (c == u'"')
                quoted = !quoted;
            out.put((quoted || c == u'"') ? c : inCase(c, tagCase));
        }
        pos = gt + 1;
    }
    out.put(text.mid(pos));
    return out.take();
}

QString removeBlankLines(QStringView text)
{
    Writer out(text.size());
    const QChar *data = text.data();
    qsizetype copied = 0; // the characters before it are written or dropped
    for (qsizetype i = 2; i < text.size(); ++i) {
        const QChar c = data[i];
        if ((c == u'\r' || c == u'\n') && data[i - 2] == c) {
            out.put(text.mid(copied, i - copied));
            copied = i + 1;
        }
    }
    if (copied == 0)
        return text.toString();
    out.put(text.mid(copied));
    return out.take();
}

QList<Block> compactionBlocks(QStringView text)
{
    QList<Block> blocks;
    NextMatch script(text, u"<script", Qt::CaseInsensitive);
    NextMatch scriptEnd(text, u"</script", Qt::CaseInsensitive);
    NextMatch pre(text, u"<pre", Qt::CaseInsensitive);
    NextMatch preEnd(text, u"</pre>", Qt::CaseInsensitive);
    NextMatch area(text, u"<textarea", Qt::CaseInsensitive);
    NextMatch areaEnd(text, u"</textarea>", Qt::CaseInsensitive);
    const auto opensBlock = [&text](qsizetype at, qsizetype length) {
        if (at + length >= text.size())
            return false;
        const QChar c = text[at + length];
        return c == u'>' || c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
    };
    // The next opening of a kind, at or after `from`, that is followed as it must be.
    const auto nextOpening = [&](NextMatch &m, qsizetype from, qsizetype length, bool needsEnd) {
        qsizetype at = m.from(from);
        while (at >= 0 && needsEnd && !opensBlock(at, length))
            at = m.from(at + 1);
        return at;
    };
    qsizetype pos = 0;
    while (pos < text.size()) {
        const qsizetype s = nextOpening(script, pos, 7, false);
        const qsizetype p = nextOpening(pre, pos, 4, true);
        const qsizetype a = nextOpening(area, pos, 9, true);
        qsizetype at = -1;
        NextMatch *end = nullptr;
        qsizetype openLength = 0;
        qsizetype endLength = 0;
        for (auto [candidate, m, open, close] :
             {std::tuple{s, &scriptEnd, qsizetype(7), qsizetype(9)},
              std::tuple{p, &preEnd, qsizetype(4), qsizetype(6)},
              std::tuple{a, &areaEnd, qsizetype(9), qsizetype(11)}}) {
            if (candidate >= 0 && (at < 0 || candidate < at)) {
                at = candidate;
                end = m;
                openLength = open;
                endLength = close;
            }
        }
        if (at < 0)
            break;
        const qsizetype close = end->from(at + openLength);
        const qsizetype blockEnd =
            close < 0 ? text.size() : std::min(close + endLength, text.size());
        blocks.append({at, blockEnd});
        pos = blockEnd;
    }
    return blocks;
}

QString squeezeBlanks(QStringView text)
{
    const QList<Block> blocks = compactionBlocks(text);
    // The last double quote outside the blocks.
    qsizetype lastQuote = -1;
    {
        qsizetype stretchEnd = text.size();
        for (qsizetype b = blocks.size(); b >= 0 && lastQuote < 0; --b) {
            const qsizetype stretchBegin = b > 0 ? blocks[b - 1].end : 0;
            for (qsizetype i = stretchEnd - 1; i >= stretchBegin; --i) {
                if (text[i] == u'"') {
                    lastQuote = i;
                    break;
                }
            }
            if (b > 0)
                stretchEnd = blocks[b - 1].begin;
        }
    }
    Writer out(text.size());
    const QChar *data = text.data();
    bool quoted = false;
    QChar previous;
    const auto squeezeStretch = [&](qsizetype from, qsizetype to) {
        const qsizetype ruled = std::min(to, std::max(from, lastQuote));
        for (qsizetype i = from; i < ruled; ++i) {
            QChar c = data[i];
            if (c == u'"') {
                quoted = !quoted;
            } else if (!quoted) {
                if (c == u'\t')
                    c = u' ';
                if (c == u' ' && previous == u' ')
                    continue;
            }
            previous = c;
            out.put(c);
        }
        if (ruled < to) {
            out.put(text.mid(ruled, to - ruled));
            previous = data[to - 1];
        }
    };
    qsizetype pos = 0;
    for (const Block &b : blocks) {
        squeezeStretch(pos, b.begin);
        if (b.end > b.begin) {
            out.put(text.mid(b.begin, b.end - b.begin));
            previous = data[b.end - 1];
        }
        pos = b.end;
    }
    squeezeStretch(pos, text.size());
    return out.take();
}

QString joinLines(QStringView text)
{
    const QList<Block> blocks = compactionBlocks(text);
    Writer out(text.size());
    qsizetype pos = 0;
    const auto joinStretch = [&](qsizetype from, qsizetype to) {
        qsizetype i = from;
        while (i < to) {
            if (!isLineBreak(text[i])) {
                const qsizetype partStart = i;
                while (i < to && !isLineBreak(text[i]))
                    ++i;
                out.put(text.mid(partStart, i - partStart));
                continue;
            }
            const qsizetype runStart = i;
            while (i < to && isLineBreak(text[i]))
                ++i;
            const bool atEdge = runStart == 0 || i == text.size();
            const auto isBlank = [](QChar c) { return c == u' ' || c == u'\t'; };
            const bool blankBeside = (runStart > 0 && isBlank(text[runStart - 1])) ||
                                     (i < text.size() && isBlank(text[i]));
            if (!atEdge && !blankBeside)
                out.put(u' ');
        }
    };
    for (const Block &b : blocks) {
        joinStretch(pos, b.begin);
        qsizetype end = b.end;
        while (end < text.size() && isLineBreak(text[end]))
            ++end;
        out.put(text.mid(b.begin, end - b.begin));
        pos = end;
    }
    joinStretch(pos, text.size());
    return out.take();
}

QString wrapLines(QStringView text, int lineLength)
{
    // Where a line may end: after a blank or ">" outside the blocks, or after a block's own
    // last character when that is one.
    // Asked once for each place, in order, so the block at hand is followed by a cursor.
    const QList<Block> blocks = compactionBlocks(text);
    const QChar *data = text.data();
    qsizetype block = 0;
    const auto inBlock = [&](qsizetype i) {
        for (qsizetype b = block; b < blocks.size() && blocks[b].begin <= i; ++b)
            if (i < blocks[b].end)
                return true;
        return false;
    };
    const auto breakableAt = [&](qsizetype i) {
        while (block < blocks.size() && blocks[block].end <= i)
            ++block;
        if (data[i] != u' ' && data[i] != u'>')
            return false;
        return !inBlock(i) || i + 1 >= text.size() || !inBlock(i + 1);
    };
    const qsizetype limit = std::max(lineLength, 2);
    // The ends of the lines first, so that the text is written into a buffer of its size.
    std::vector<qsizetype> cuts;
    qsizetype start = 0;
    // Each character is looked at once: `scanned` moves forward only and `last` is the last
    // breakable place before it.
    qsizetype scanned = 0;
    qsizetype last = -1;
    while (text.size() - start > limit) {
        const qsizetype windowEnd = start + limit - 1;
        for (; scanned <= windowEnd; ++scanned)
            if (breakableAt(scanned))
                last = scanned;
        qsizetype cut = last >= start + 1 ? last : -1;
        for (; cut < 0 && scanned < text.size(); ++scanned) {
            if (breakableAt(scanned))
                cut = last = scanned;
        }
        if (cut < 0)
            break;
        cuts.push_back(cut);
        start = cut + 1;
    }
    Writer out(text.size() + qsizetype(cuts.size()) * 2 + 2);
    start = 0;
    for (const qsizetype cut : cuts) {
        out.put(text.mid(start, cut + 1 - start));
        out.put(crLf);
        start = cut + 1;
    }
    if (start < text.size()) {
        out.put(text.mid(start));
        out.put(crLf);
    }
    return out.take();
}

QString compactText(QStringView text, std::optional<int> lineLength)
{
    QString joined = joinLines(squeezeBlanks(text));
    if (!lineLength)
        return joined;
    return wrapLines(joined, *lineLength);
}

QStringView untilPageEnd(QStringView text)
{
    const qsizetype at = indexOfIn(text, u"</html>", 0, Qt::CaseInsensitive);
    if (at < 0)
        return text;
    return text.left(std::min(at + 8, text.size()));
}

QString cutAfterPageEnd(QStringView text)
{
    return untilPageEnd(text).toString();
}

QString asCrLfLines(QStringView text)
{
    // Lines that already end in CR LF are copied whole; only a lone CR or LF is written anew.
    const QChar *data = text.data();
    const qsizetype size = text.size();
    qsizetype lone = 0;
    for (qsizetype i = 0; i < size; ++i) {
        if (data[i] == u'\r') {
            if (i + 1 < size && data[i + 1] == u'\n')
                ++i;
            else
                ++lone;
        } else if (data[i] == u'\n') {
            ++lone;
        }
    }
    Writer out(size + lone + 2);
    qsizetype copied = 0;
    for (qsizetype i = 0; i < size; ++i) {
        if (data[i] == u'\r') {
            if (i + 1 < size && data[i + 1] == u'\n') {
                ++i;
                continue;
            }
            out.put(text.mid(copied, i - copied));
            out.put(crLf);
            copied = i + 1;
        } else if (data[i] == u'\n') {
            out.put(text.mid(copied, i - copied));
            out.put(crLf);
            copied = i + 1;
        }
    }
    out.put(text.mid(copied));
    if (out.size() > 0 && !text.endsWith(crLf) && !(text.endsWith(u'\r') || text.endsWith(u'\n')))
        out.put(crLf);
    return out.take();
}

QString conditionalValue(const QString &value, const QString &matchFolder, bool previewMode,
                         bool *unclosed)
{
    if (unclosed)
        *unclosed = false;
    const auto trimmed = [](QString text) {
        chopTrailing(text, [](QChar c) { return c == u'\r' || c == u'\n' || c == u' '; });
        return text;
    };
    if (previewMode) {
        const qsizetype marker = value.indexOf(u"[[Browser]]");
        if (marker >= 0) {
            const QString after = value.mid(marker + 11);
            if (after.size() <= 1)
                return {};
            if (after.startsWith(u'{')) {
                const qsizetype close = after.indexOf(u"}}");
                return close < 0 ? QString() : trimmed(after.left(close + 2));
            }
            const qsizetype bracket = after.indexOf(u'[');
            return trimmed(bracket < 0 ? after : after.left(bracket));
        }
    }
    const QString folder = matchFolder.toLower();
    qsizetype at = value.indexOf(u"[[");
    while (at >= 0) {
        const qsizetype keyEnd = value.indexOf(u"]]", at + 2);
        if (keyEnd < 0) {
            if (unclosed)
                *unclosed = true;
            return {};
        }
        const QString key = value.mid(at + 2, keyEnd - at - 2);
        const qsizetype textEnd = value.indexOf(u'[', keyEnd + 2);
        if (folder.contains(key.toLower()) || key.contains(u"default")) {
            QString text = trimmed(value.mid(keyEnd + 2, textEnd < 0 ? -1 : textEnd - keyEnd - 2));
            while (text.endsWith(u"\\n"))
                text.chop(2);
            return text;
        }
        at = value.indexOf(u"[[", keyEnd + 2);
    }
    return {};
}

namespace {

// The stamp between `open` and `close` in the lower-cased page, if it is a number.
std::optional<double> markerStamp(QStringView lower, QStringView open, QStringView close,
                                  const QLocale &locale)
{
    const qsizetype at = lower.indexOf(open);
    if (at < 0)
        return std::nullopt;
    const qsizetype end = lower.indexOf(close, at + open.size());
    if (end < 0)
        return std::nullopt;
    const QStringView stamp = lower.mid(at + open.size(), end - at - open.size());
    bool number = false;
    double serial = locale.toDouble(stamp, &number);
    if (!number)
        serial = QLocale::c().toDouble(stamp, &number);
    // A stamp outside the days of the years 100 to 9999 is no date either.
    if (!number || !std::isfinite(serial) || serial < -657434.0 || serial >= 2958466.0)
        return std::nullopt;
    return serial;
}

QString stampText(double serial, const QLocale &locale)
{
    const QDateTime when = common::fromDateTimeSerial(serial);
    return formatDateCode(u"d mmmm yyyy", when, locale) + QStringLiteral(" at ") +
           formatDateCode(u"hh:nn", when, locale) + QStringLiteral(" {{GMT}}");
}

} // namespace

QString revisionStamp(QStringView text, RevisionKind kind, const QLocale &locale)
{
    const QString lower = text.toString().toLower();
    const std::optional<double> major = markerStamp(lower, u"<!-- lmr", u"lmr -->", locale);
    const std::optional<double> minor = markerStamp(lower, u"<!-- lr", u"lr -->", locale);
    if (kind == RevisionKind::Major && !major) {
        if (lower.contains(u"{{last minor revision}}") && lower.contains(u"<!-- lr"))
            return {};
        return QStringLiteral("Last revision: {{d mmmm yyyy}} at {{hh:nn}} {{GMT}}");
    }
    if (!minor)
        return {};
    if (kind == RevisionKind::Major)
        return QStringLiteral("Last major revision: ") + stampText(*major, locale);
    if (major.value_or(0.0) == *minor)
        return {};
    return QStringLiteral("Minor revisions: ") + stampText(*minor, locale);
}

QString formatDateCode(QStringView format, const QDateTime &dateTime, const QLocale &locale)
{
    return common::formatDateTime(format, dateTime, locale);
}

QString endlessCodeMessage(const QString &name)
{
    return QStringLiteral("Syntax error: {{") + name + QStringLiteral("}} expands endlessly");
}

ExpansionPass expandCodesOnce(QStringView text, const CodeContext &context, CodeFlags &flags)
{
    ExpansionPass pass;
    QString &out = pass.text;
    out.reserve(text.size());
    const auto bringsIn = [&pass](const QString &replacement, QStringView name) {
        if (!pass.bringsInCodes && replacement.contains(u"{{"))
            pass.bringsInCodes = name.toString();
    };
    qsizetype pos = 0;
    while (true) {
        const qsizetype open = indexOfExact(text, u"{{", pos);
        if (open < 0)
            break;
        out += text.mid(pos, open - pos);
        const qsizetype close = text.indexOf(u'}', open + 2);
        if (close < 0) {
            pass.unclosedCode = true;
            return pass;
        }
        const QStringView name = text.mid(open + 2, close - open - 2);
        pos = std::min(close + 2, text.size());
        QDateTime now = context.now.isValid() ? context.now : QDateTime::currentDateTime();
        const bool daylight = now.isDaylightTime();
        const QString lower = name.toString().toLower();
        if (lower == u"#browser")
            continue;
        if (lower == u"browser#") {
            if (context.previewMode) {
                const qsizetype marker = text.indexOf(u"{{#Browser}}", pos);
                if (marker >= 0)
                    pos = marker;
            }
            continue;
        }
        const auto code = std::find_if(context.codes.begin(), context.codes.end(),
                                       [&lower](const ReplaceCode &c) {
                                           return c.name.compare(lower, Qt::CaseInsensitive) == 0;
                                       });
        if (code != context.codes.end()) {
            QString value = code->value;
            if (value.contains(u"[[")) {
                bool unclosed = false;
                value =
                    conditionalValue(value, context.matchFolder, context.previewMode, &unclosed);
                pass.unclosedCondition = pass.unclosedCondition || unclosed;
            }
            bringsIn(value, name);
            value.replace(QStringLiteral("\\n"), QStringLiteral("\r\n"));
            out += value;
        } else if (lower == u"filename") {
            out += context.fileName;
        } else if (lower == u"fullpath") {
            out += context.fullPath;
        } else if (lower == u"convgmt") {
            flags.convertToGmt = true;
        } else if (lower == u"gmt") {
            out += common::zoneName(now);
        } else if (lower == u"gmtadjust") {
            flags.oneHourEarlier = true;
        } else if (lower == u"last major revision" || lower == u"last minor revision") {
            const QString stamp = revisionStamp(
                text, lower == u"last major revision" ? RevisionKind::Major : RevisionKind::Minor,
                context.locale);
            bringsIn(stamp, name);
            out += stamp;
        } else {
            if (flags.convertToGmt) {
                const QDateTime utc = now.toUTC();
                now = QDateTime(utc.date(), utc.time(), Qt::UTC);
            }
            if (flags.oneHourEarlier && daylight)
                now = now.addSecs(-3600);
            out += formatDateCode(name, now, context.locale);
            flags = CodeFlags{};
        }
    }
    out += text.mid(pos);
    return pass;
}

Expansion expandCodes(QStringView text, const CodeContext &context, CodeFlags &flags)
{
    Expansion result;
    QString current; // the text of the last pass; the first works on `text` itself
    for (int passNumber = 1;; ++passNumber) {
        ExpansionPass pass =
            expandCodesOnce(passNumber == 1 ? text : QStringView(current), context, flags);
        result.unclosedCondition = result.unclosedCondition || pass.unclosedCondition;
        if (pass.unclosedCode) {
            result.error = QString::fromLatin1(UnclosedCodeMessage);
            return result;
        }
        current = std::move(pass.text);
        if (!pass.bringsInCodes)
            break;
        if (passNumber == MaxExpansionPasses) {
            result.error = endlessCodeMessage(*pass.bringsInCodes);
            return result;
        }
    }
    result.text = std::move(current);
    return result;
}

} // namespace vm::publish
