#include "core/publish/PublishPasses.h"

#include "core/common/CharSearch.h"
#include "core/common/DateFormat.h"
#include "core/common/DateTimeSerial.h"

#include <QLocale>
#include <QTimeZone>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

namespace vm::publish {

namespace {

using common::findFirstOf;
using common::findPair;

constexpr std::array<char16_t, 2> lineBreaks{u'\r', u'\n'};

bool isLineBreak(QChar c)
{
    return c == u'\r' || c == u'\n';
}

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

const char16_t *unitsOf(QStringView text)
{
    return text.utf16();
}

// A character as case-insensitive matching compares it.
char16_t folded(char16_t c)
{
    if (c < 128)
        return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
    return QChar::toCaseFolded(c);
}

// The first place in [from, to - count) where `first` stands followed by `count` characters
// (one to three) that may fold to the ASCII characters `rest` (given folded, each with the bit
// 0x20): each that character in either case, or any character beyond ASCII, which the caller
// compares folded. Eight places at a time where SSE2 is there.
qsizetype findFoldedRun(const char16_t *s, qsizetype from, qsizetype to, char16_t first,
                        const char16_t *rest, int count)
{
    qsizetype i = from;
#if VM_CHAR_SEARCH_SSE2
    const __m128i head = _mm_set1_epi16(short(first));
    const __m128i caseBit = _mm_set1_epi16(0x20);
    const __m128i beyondAscii = _mm_set1_epi16(short(0xFF80));
    const __m128i zero = _mm_setzero_si128();
    const __m128i ones = _mm_cmpeq_epi16(zero, zero);
    __m128i tails[3];
    for (int k = 0; k < count; ++k)
        tails[k] = _mm_set1_epi16(short(rest[k]));
    for (; i + 8 + count <= to; i += 8) {
        __m128i found =
            _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i *>(s + i)), head);
        for (int k = 0; k < count; ++k) {
            const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + i + k + 1));
            const __m128i ascii = _mm_cmpeq_epi16(_mm_and_si128(next, beyondAscii), zero);
            const __m128i same = _mm_cmpeq_epi16(_mm_or_si128(next, caseBit), tails[k]);
            found = _mm_and_si128(found, _mm_or_si128(same, _mm_andnot_si128(ascii, ones)));
        }
        if (const unsigned mask = unsigned(_mm_movemask_epi8(found)); mask != 0)
            return i + std::countr_zero(mask) / 2;
    }
#endif
    for (; i + count < to; ++i) {
        if (s[i] != first)
            continue;
        int k = 0;
        while (k < count && (char16_t(s[i + k + 1] | 0x20) == rest[k] || s[i + k + 1] >= 0x80))
            ++k;
        if (k == count)
            return i;
    }
    return to;
}

// The first `needle` at or after `from` in any case, as QStringView::indexOf matches it, for a
// needle of ASCII characters that starts with one that has no other case: candidates are found
// by that character and up to three more together (after "</" by the "/" and the next ones)
// and the rest compared folded.
qsizetype indexOfFolded(QStringView text, QStringView needle, qsizetype from)
{
    const qsizetype n = needle.size();
    if (from < 0 || n == 0 || text.size() - from < n)
        return -1;
    const char16_t *data = unitsOf(text);
    const char16_t *want = needle.utf16();
    const qsizetype lastStart = text.size() - n;
    const qsizetype k = n >= 3 && want[0] == u'<' && want[1] == u'/' ? 1 : 0;
    // The run search tells a letter's cases apart by the bit 0x20: it takes the characters
    // after the first up to one without it.
    char16_t rest[3];
    int count = 0;
    while (count < 3 && k + 1 + count < n && (folded(want[k + 1 + count]) & 0x20) != 0) {
        rest[count] = folded(want[k + 1 + count]);
        ++count;
    }
    const qsizetype runEnd = lastStart + k + count + 1;
    qsizetype at = from + k;
    while (true) {
        at = count > 0 ? findFoldedRun(data, at, runEnd, want[k], rest, count)
                       : findFirstOf(data, at, runEnd, std::array<char16_t, 1>{want[k]});
        if (at >= runEnd)
            return -1;
        const qsizetype start = at - k;
        qsizetype j = 0;
        while (j < n && folded(data[start + j]) == folded(want[j]))
            ++j;
        if (j == n)
            return start;
        ++at;
    }
}

// Whether `needle` (ASCII) stands at `at` in any case, compared as indexOfFolded compares.
bool matchesFoldedAt(QStringView text, qsizetype at, QStringView needle)
{
    if (at < 0 || text.size() - at < needle.size())
        return false;
    const char16_t *data = unitsOf(text) + at;
    const char16_t *want = needle.utf16();
    for (qsizetype j = 0; j < needle.size(); ++j) {
        if (folded(data[j]) != folded(want[j]))
            return false;
    }
    return true;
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
// character together with the next (or the one before, for the last) are found first and the
// rest compared there.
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
    const char16_t *data = unitsOf(text);
    const char16_t *want = needle.utf16();
    const qsizetype lastStart = text.size() - n;
    if (n == 1) {
        const qsizetype at = findFirstOf(data, from, text.size(), std::array<char16_t, 1>{want[0]});
        return at < text.size() ? at : -1;
    }
    // The pair begins at `anchor`, or just before it when it is the needle's last character.
    const qsizetype k = anchor + 1 < n ? anchor : anchor - 1;
    const qsizetype pairEnd = lastStart + k + 2;
    const std::array<char16_t, 1> next{want[k + 1]};
    qsizetype at = from + k;
    while (true) {
        at = findPair(data, at, pairEnd, want[k], next);
        if (at >= pairEnd)
            return -1;
        const qsizetype start = at - k;
        if (std::memcmp(data + start, want, size_t(n) * sizeof(char16_t)) == 0)
            return start;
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
        return std::move(m_text);
    }

private:
    QString m_text;
    QChar *m_at;
};

// A text rewritten forward over its own buffer, for a pass that never makes a text longer
// than the part of it already read: what is written stays behind what is still to be read,
// which the pass reads as the text it was given. A text shared with another is not copied
// first: the pass writes into a new buffer as it reads the shared one, which `text` goes on
// holding until `finish` gives it the new text, cut to what was written.
class InPlaceWriter {
public:
    explicit InPlaceWriter(QString &text) : m_text(text)
    {
        if (text.isDetached()) {
            m_data = reinterpret_cast<char16_t *>(text.data());
        } else {
            m_copy = QString(text.size(), Qt::Uninitialized);
            m_data = reinterpret_cast<char16_t *>(m_copy.data());
        }
        m_source = reinterpret_cast<const char16_t *>(text.constData());
    }
    // The text's own characters [from, to), where `from` is not before what is written.
    void copy(qsizetype from, qsizetype to)
    {
        if (to > from && m_source + from != m_data + m_at)
            std::memmove(m_data + m_at, m_source + from, size_t(to - from) * sizeof(char16_t));
        m_at += to - from;
    }
    void put(char16_t c) { m_data[m_at++] = c; }
    void put(QStringView part)
    {
        if (!part.isEmpty())
            std::memmove(m_data + m_at, part.utf16(), size_t(part.size()) * sizeof(char16_t));
        m_at += part.size();
    }
    qsizetype size() const { return m_at; }
    void finish()
    {
        if (m_copy.isNull()) {
            m_text.truncate(m_at);
        } else {
            m_copy.truncate(m_at);
            m_text = std::move(m_copy);
        }
    }

private:
    QString &m_text;
    QString m_copy; // the new buffer of a shared text
    char16_t *m_data = nullptr;
    const char16_t *m_source = nullptr;
    qsizetype m_at = 0;
};

// Makes room for `newSize` characters, taking exactly that much memory: a text that grows is
// rewritten from its end (see growInPlace).
void resizeExactly(QString &text, qsizetype newSize)
{
    if (newSize > text.capacity())
        text.reserve(newSize);
    text.resize(newSize);
}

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

void chopTrailing(QString &text, auto isTrailing)
{
    qsizetype n = text.size();
    while (n > 0 && isTrailing(text[n - 1]))
        --n;
    text.truncate(n);
}

// `text` with the `length` characters at each of `places` (in order, apart) replaced by `to`,
// over its own buffer: forward when the text does not grow, else from its end after growing
// it once.
void replaceAtInPlace(QString &text, const std::vector<qsizetype> &places, qsizetype length,
                      QStringView to)
{
    if (places.empty())
        return;
    const qsizetype size = text.size();
    if (to.size() <= length) {
        InPlaceWriter out(text);
        qsizetype copied = 0;
        for (const qsizetype at : places) {
            out.copy(copied, at);
            out.put(to);
            copied = at + length;
        }
        out.copy(copied, size);
        out.finish();
        return;
    }
    const qsizetype grown = size + qsizetype(places.size()) * (to.size() - length);
    resizeExactly(text, grown);
    char16_t *d = reinterpret_cast<char16_t *>(text.data());
    qsizetype end = size; // the part after the place at hand, of the old text
    qsizetype w = grown;
    for (auto place = places.rbegin(); place != places.rend(); ++place) {
        const qsizetype tail = end - (*place + length);
        w -= tail;
        std::memmove(d + w, d + *place + length, size_t(tail) * sizeof(char16_t));
        w -= to.size();
        std::memcpy(d + w, to.utf16(), size_t(to.size()) * sizeof(char16_t));
        end = *place;
    }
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
            constexpr QStringView from = u"\"index.html";
            std::vector<qsizetype> places;
            for (qsizetype i = indexOfExact(text, from, 0); i >= 0;
                 i = indexOfExact(text, from, i + from.size()))
                places.push_back(i);
            replaceAtInPlace(text, places, from.size(), renamed);
        } else if (action == u"*shtml" || action == u"*htm") {
            const QString ext = action.mid(1);
            if (fileName.endsWith(u".html"))
                fileName = fileName.left(fileName.size() - 4) + ext;
            // Each ".html" that no "://" stands before since the last double quote.
            const char16_t *data = unitsOf(text);
            const qsizetype size = text.size();
            const QStringView view(text);
            std::vector<qsizetype> places;
            bool schemeSinceQuote = false;
            for (qsizetype i =
                     findFirstOf(data, 0, size, std::array<char16_t, 3>{u'"', u':', u'.'});
                 i < size;
                 i = findFirstOf(data, i + 1, size, std::array<char16_t, 3>{u'"', u':', u'.'})) {
                const char16_t c = data[i];
                if (c == u'"') {
                    schemeSinceQuote = false;
                } else if (c == u':' && view.mid(i).startsWith(u"://")) {
                    schemeSinceQuote = true;
                } else if (c == u'.' && !schemeSinceQuote && view.mid(i).startsWith(u".html")) {
                    places.push_back(i);
                    i += 4;
                }
            }
            replaceAtInPlace(text, places, 5, QStringLiteral(".") + ext);
        }
    }
    return {std::move(text), std::move(fileName)};
}

void removeCommentsInPlace(QString &text)
{
    if (!containsExact(text, u"<!--"))
        return;
    InPlaceWriter out(text);
    const QStringView view(text);
    NextMatch comment(view, u"<!--", Qt::CaseSensitive);
    NextMatch commentEnd(view, u"-->", Qt::CaseSensitive);
    NextMatch scriptEnd(view, u"</SCRIPT>", Qt::CaseInsensitive);
    NextMatch styleEnd(view, u"</STYLE>", Qt::CaseInsensitive);
    const char16_t *d = unitsOf(view);
    constexpr char16_t letterS[1] = {u's'};
    qsizetype pos = 0;
    while (true) {
        const qsizetype c = comment.from(pos);
        if (c < 0)
            break;
        // A script or a style that begins before the comment: the first "<s" of one.
        qsizetype at = c;
        NextMatch *end = nullptr;
        qsizetype endLength = 0;
        for (qsizetype s = findFoldedRun(d, pos, c + 1, u'<', letterS, 1); s < c;
             s = findFoldedRun(d, s + 1, c + 1, u'<', letterS, 1)) {
            if (matchesFoldedAt(view, s, u"<SCRIPT")) {
                at = s;
                end = &scriptEnd;
                endLength = 9;
                break;
            }
            if (matchesFoldedAt(view, s, u"<STYLE")) {
                at = s;
                end = &styleEnd;
                endLength = 8;
                break;
            }
        }
        out.copy(pos, at);
        if (!end) {
            const qsizetype close = commentEnd.from(at + 4);
            pos = close < 0 ? at + 3 : close + 3;
            continue;
        }
        const qsizetype close = end->from(at + 1);
        if (close < 0) {
            out.copy(at, at + 1);
            pos = at + 1;
            continue;
        }
        out.copy(at, close + endLength);
        pos = close + endLength;
    }
    out.copy(pos, view.size());
    out.finish();
}

QString removeComments(QStringView text)
{
    QString result = text.toString();
    removeCommentsInPlace(result);
    return result;
}

namespace {

char16_t inCase(char16_t c, TagCase tagCase)
{
    if (c < 128) {
        if (tagCase == TagCase::Upper)
            return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c;
        return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
    }
    return tagCase == TagCase::Upper ? QChar(c).toUpper().unicode() : QChar(c).toLower().unicode();
}

// The characters [from, to) of a text of `size` characters in the chosen case (Upper or
// Lower), eight at a time where they are ASCII and SSE2 is there; a short part too, its eight
// characters written back with those beyond it unchanged.
void changeCase(char16_t *d, qsizetype from, qsizetype to, qsizetype size, TagCase tagCase)
{
    qsizetype i = from;
#if VM_CHAR_SEARCH_SSE2
    const bool upper = tagCase == TagCase::Upper;
    // The letters to change: between `low` and `high`, which are moved by 0x20.
    const __m128i low = _mm_set1_epi16(short(upper ? u'a' - 1 : u'A' - 1));
    const __m128i high = _mm_set1_epi16(short(upper ? u'z' + 1 : u'Z' + 1));
    const __m128i caseBit = _mm_set1_epi16(0x20);
    const __m128i beyondAscii = _mm_set1_epi16(short(0xFF80));
    const __m128i lanes = _mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7);
    for (; i < to && i + 8 <= size; i += 8) {
        __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i *>(d + i));
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(units, beyondAscii),
                                              _mm_setzero_si128())) != 0xFFFF) {
            for (qsizetype k = i; k < std::min(i + 8, to); ++k)
                d[k] = inCase(d[k], tagCase);
            continue;
        }
        const __m128i inPart =
            _mm_cmplt_epi16(lanes, _mm_set1_epi16(short(std::min<qsizetype>(to - i, 8))));
        const __m128i letters = _mm_and_si128(
            inPart, _mm_and_si128(_mm_cmpgt_epi16(units, low), _mm_cmplt_epi16(units, high)));
        units = _mm_xor_si128(units, _mm_and_si128(letters, caseBit));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(d + i), units);
    }
#endif
    for (; i < to; ++i)
        d[i] = inCase(d[i], tagCase);
}

} // namespace

void changeTagCaseInPlace(QString &text, TagCase tagCase)
{
    if (tagCase == TagCase::Keep || text.isEmpty())
        return;
    // The text keeps its length: each character of a tag is changed where it stands.
    char16_t *d = reinterpret_cast<char16_t *>(text.data());
    const QStringView view(text);
    const qsizetype size = view.size();
    NextMatch scriptEndLower(view, u"</script>", Qt::CaseSensitive);
    NextMatch scriptEndUpper(view, u"</SCRIPT>", Qt::CaseSensitive);
    NextMatch commentEnd(view, u"-->", Qt::CaseSensitive);
    qsizetype pos = 0;
    while (true) {
        const qsizetype lt = findFirstOf(d, pos, size, std::array<char16_t, 1>{u'<'});
        if (lt == size)
            break;
        const char16_t next = lt + 1 < size ? d[lt + 1] : 0;
        qsizetype through = -1; // the end of a part left unchanged
        bool unchanged = false;
        if ((char16_t(next | 0x20) == u's' || next >= 0x80) &&
            view.mid(lt + 1, 6).compare(u"script", Qt::CaseInsensitive) == 0) {
            unchanged = true;
            qsizetype close = scriptEndLower.from(lt + 7);
            if (close < 0)
                close = scriptEndUpper.from(lt + 7);
            through = close < 0 ? -1 : close + 9;
        } else if (next == u'!' && view.mid(lt).startsWith(u"<!--")) {
            unchanged = true;
            const qsizetype close = commentEnd.from(lt + 4);
            through = close < 0 ? -1 : close + 3;
        }
        if (unchanged) {
            if (through < 0)
                break; // the rest as it is
            pos = std::min(through + 1, size);
            continue;
        }
        // The tag runs to the first ">" after it; its parts outside double quotes change case.
        const qsizetype gt = findFirstOf(d, lt + 1, size, std::array<char16_t, 1>{u'>'});
        if (gt == size)
            break;
        for (qsizetype i = lt; i <= gt;) {
            const qsizetype quote = findFirstOf(d, i, gt + 1, std::array<char16_t, 1>{u'"'});
            changeCase(d, i, quote, size, tagCase);
            if (quote > gt)
                break;
            i = findFirstOf(d, quote + 1, gt + 1, std::array<char16_t, 1>{u'"'}) + 1;
        }
        pos = gt + 1;
    }
}

QString changeTagCase(QStringView text, TagCase tagCase)
{
    QString result = text.toString();
    changeTagCaseInPlace(result, tagCase);
    return result;
}

namespace {

// The first CR at or after `from` whose second predecessor is a CR, or LF whose second
// predecessor is an LF; `size` when there is none.
qsizetype nextBlankLineBreak(const char16_t *d, qsizetype from, qsizetype size)
{
    for (qsizetype i = findFirstOf(d, std::max<qsizetype>(from, 2), size, lineBreaks); i < size;
         i = findFirstOf(d, i + 1, size, lineBreaks)) {
        if (d[i - 2] == d[i])
            return i;
    }
    return size;
}

} // namespace

void removeBlankLinesInPlace(QString &text)
{
    const qsizetype size = text.size();
    qsizetype at = nextBlankLineBreak(unitsOf(text), 2, size);
    if (at == size)
        return;
    InPlaceWriter out(text);
    // Each break is tested against the characters two before it as they were: the first
    // character dropped leaves what is before it where it was, and after that what is written
    // stays at least two characters behind what is read.
    const char16_t *d = unitsOf(text);
    qsizetype copied = 0;
    while (at < size) {
        out.copy(copied, at);
        copied = at + 1;
        at = nextBlankLineBreak(d, at + 1, size);
    }
    out.copy(copied, size);
    out.finish();
}

QString removeBlankLines(QStringView text)
{
    QString result = text.toString();
    removeBlankLinesInPlace(result);
    return result;
}

namespace {

// The first place in [from, to - 2) where "<" stands followed by two characters that may begin
// "script", "pre" or "textarea" in any case: "sc", "pr" or "te" in either case, or a character
// beyond ASCII in either place, which the caller compares folded.
qsizetype findBlockOpening(const char16_t *s, qsizetype from, qsizetype to)
{
    qsizetype i = from;
    const auto pairIs = [](char16_t a, char16_t b, char16_t x, char16_t y) {
        return char16_t(a | 0x20) == x && char16_t(b | 0x20) == y;
    };
#if VM_CHAR_SEARCH_SSE2
    const __m128i lt = _mm_set1_epi16(short(u'<'));
    const __m128i caseBit = _mm_set1_epi16(0x20);
    const __m128i beyondAscii = _mm_set1_epi16(short(0xFF80));
    const __m128i zero = _mm_setzero_si128();
    const auto is = [](__m128i v, char16_t c) {
        return _mm_cmpeq_epi16(v, _mm_set1_epi16(short(c)));
    };
    for (; i + 10 <= to; i += 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + i));
        const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + i + 1));
        const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + i + 2));
        const __m128i a = _mm_or_si128(first, caseBit);
        const __m128i b = _mm_or_si128(second, caseBit);
        const __m128i pairs = _mm_or_si128(_mm_or_si128(_mm_and_si128(is(a, u's'), is(b, u'c')),
                                                        _mm_and_si128(is(a, u'p'), is(b, u'r'))),
                                           _mm_and_si128(is(a, u't'), is(b, u'e')));
        const __m128i ascii =
            _mm_cmpeq_epi16(_mm_and_si128(_mm_or_si128(first, second), beyondAscii), zero);
        const __m128i found = _mm_and_si128(
            _mm_cmpeq_epi16(units, lt), _mm_or_si128(pairs, _mm_andnot_si128(ascii, is(zero, 0))));
        if (const unsigned mask = unsigned(_mm_movemask_epi8(found)); mask != 0)
            return i + std::countr_zero(mask) / 2;
    }
#endif
    for (; i + 2 < to; ++i) {
        if (s[i] != u'<')
            continue;
        const char16_t a = s[i + 1];
        const char16_t b = s[i + 2];
        if (a >= 0x80 || b >= 0x80 || pairIs(a, b, u's', u'c') || pairIs(a, b, u'p', u'r') ||
            pairIs(a, b, u't', u'e'))
            return i;
    }
    return to;
}

} // namespace

QList<Block> compactionBlocks(QStringView text)
{
    QList<Block> blocks;
    NextMatch scriptEnd(text, u"</script", Qt::CaseInsensitive);
    NextMatch preEnd(text, u"</pre>", Qt::CaseInsensitive);
    NextMatch areaEnd(text, u"</textarea>", Qt::CaseInsensitive);
    const auto opensBlock = [&text](qsizetype at, qsizetype length) {
        if (at + length >= text.size())
            return false;
        const QChar c = text[at + length];
        return c == u'>' || c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
    };
    const char16_t *d = unitsOf(text);
    const qsizetype size = text.size();
    qsizetype pos = 0;
    while (pos < size) {
        // The first opening of any kind at or after `pos`, followed as it must be.
        NextMatch *end = nullptr;
        qsizetype openLength = 0;
        qsizetype endLength = 0;
        qsizetype at = findBlockOpening(d, pos, size);
        for (; at < size; at = findBlockOpening(d, at + 1, size)) {
            if (matchesFoldedAt(text, at, u"<script")) {
                end = &scriptEnd;
                openLength = 7;
                endLength = 9;
            } else if (matchesFoldedAt(text, at, u"<pre") && opensBlock(at, 4)) {
                end = &preEnd;
                openLength = 4;
                endLength = 6;
            } else if (matchesFoldedAt(text, at, u"<textarea") && opensBlock(at, 9)) {
                end = &areaEnd;
                openLength = 9;
                endLength = 11;
            }
            if (end)
                break;
        }
        if (!end)
            break;
        const qsizetype close = end->from(at + openLength);
        const qsizetype blockEnd = close < 0 ? size : std::min(close + endLength, size);
        blocks.append({at, blockEnd});
        pos = blockEnd;
    }
    return blocks;
}

namespace {

// The first place in [from, to) (`from` at least 1) of a double quote, a TAB or a blank after a
// blank: where the blank squeeze has something to do outside double quotes.
qsizetype findSqueezeStop(const char16_t *s, qsizetype from, qsizetype to)
{
    qsizetype i = from;
#if VM_CHAR_SEARCH_SSE2
    const __m128i quote = _mm_set1_epi16(short(u'"'));
    const __m128i tab = _mm_set1_epi16(short(u'\t'));
    const __m128i blank = _mm_set1_epi16(short(u' '));
    for (; i + 8 <= to; i += 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + i));
        const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + i - 1));
        const __m128i blanks =
            _mm_and_si128(_mm_cmpeq_epi16(units, blank), _mm_cmpeq_epi16(before, blank));
        const __m128i found = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi16(units, quote), _mm_cmpeq_epi16(units, tab)), blanks);
        if (const unsigned mask = unsigned(_mm_movemask_epi8(found)); mask != 0)
            return i + std::countr_zero(mask) / 2;
    }
#endif
    for (; i < to; ++i) {
        const char16_t c = s[i];
        if (c == u'"' || c == u'\t' || (c == u' ' && s[i - 1] == u' '))
            return i;
    }
    return to;
}

} // namespace

void squeezeBlanksInPlace(QString &text)
{
    const QList<Block> blocks = compactionBlocks(text);
    // The last double quote outside the blocks.
    qsizetype lastQuote = -1;
    {
        qsizetype stretchEnd = text.size();
        for (qsizetype b = blocks.size(); b >= 0 && lastQuote < 0; --b) {
            const qsizetype stretchBegin = b > 0 ? blocks[b - 1].end : 0;
            const qsizetype at =
                QStringView(text).sliced(stretchBegin, stretchEnd - stretchBegin).lastIndexOf(u'"');
            lastQuote = at < 0 ? -1 : stretchBegin + at;
            if (b > 0)
                stretchEnd = blocks[b - 1].begin;
        }
    }
    InPlaceWriter out(text);
    const char16_t *d = unitsOf(text);
    bool quoted = false;
    char16_t previous = 0; // the last character written
    const auto squeezeStretch = [&](qsizetype from, qsizetype to) {
        const qsizetype ruled = std::min(to, std::max(from, lastQuote));
        qsizetype i = from;
        while (i < ruled) {
            if (quoted) {
                const qsizetype q = findFirstOf(d, i, ruled, std::array<char16_t, 1>{u'"'});
                if (q > i) {
                    previous = d[q - 1];
                    out.copy(i, q);
                }
                if (q == ruled)
                    break;
                quoted = false;
                previous = u'"';
                out.put(u'"');
                i = q + 1;
                continue;
            }
            const char16_t c = d[i];
            if (c == u'"') {
                quoted = true;
                previous = c;
                out.put(c);
                ++i;
                continue;
            }
            if (c == u'\t' || (c == u' ' && previous == u' ')) {
                if (previous != u' ') {
                    previous = u' ';
                    out.put(u' ');
                }
                ++i;
                continue;
            }
            // Up to the next stop every character is written as it is.
            const qsizetype stop = findSqueezeStop(d, i + 1, ruled);
            previous = d[stop - 1];
            out.copy(i, stop);
            i = stop;
        }
        if (ruled < to) {
            previous = d[to - 1];
            out.copy(ruled, to);
        }
    };
    qsizetype pos = 0;
    for (const Block &b : blocks) {
        squeezeStretch(pos, b.begin);
        if (b.end > b.begin) {
            previous = d[b.end - 1];
            out.copy(b.begin, b.end);
        }
        pos = b.end;
    }
    squeezeStretch(pos, text.size());
    out.finish();
}

QString squeezeBlanks(QStringView text)
{
    QString result = text.toString();
    squeezeBlanksInPlace(result);
    return result;
}

void joinLinesInPlace(QString &text)
{
    const QList<Block> blocks = compactionBlocks(text);
    const qsizetype size = text.size();
    InPlaceWriter out(text);
    const char16_t *d = unitsOf(text);
    qsizetype pos = 0;
    const auto joinStretch = [&](qsizetype from, qsizetype to) {
        qsizetype i = from;
        while (i < to) {
            const qsizetype runStart = findFirstOf(d, i, to, lineBreaks);
            const bool blankBefore = runStart > 0 && isBlank(d[runStart - 1]);
            out.copy(i, runStart);
            if (runStart == to)
                break;
            i = runStart;
            while (i < to && isLineBreak(d[i]))
                ++i;
            const bool atEdge = runStart == 0 || i == size;
            const bool blankBeside = blankBefore || (i < size && isBlank(d[i]));
            if (!atEdge && !blankBeside)
                out.put(u' ');
        }
    };
    for (const Block &b : blocks) {
        joinStretch(pos, b.begin);
        qsizetype end = b.end;
        while (end < size && isLineBreak(d[end]))
            ++end;
        out.copy(b.begin, end);
        pos = end;
    }
    joinStretch(pos, size);
    out.finish();
}

QString joinLines(QStringView text)
{
    QString result = text.toString();
    joinLinesInPlace(result);
    return result;
}

void wrapLinesInPlace(QString &text, int lineLength)
{
    // Where a line may end: after a blank or ">" outside the blocks, or after a block's own
    // last character when that is one.
    const QList<Block> blocks = compactionBlocks(text);
    const char16_t *data = unitsOf(text);
    const qsizetype size = text.size();
    // Whether `i` is inside a block, with `cursor` the first block that may hold it (one that
    // ends after `i`): a cursor moves forward only as long as it is asked of later places.
    const auto inBlock = [&blocks](qsizetype i, qsizetype &cursor) {
        while (cursor < blocks.size() && blocks[cursor].end <= i)
            ++cursor;
        return cursor < blocks.size() && blocks[cursor].begin <= i;
    };
    const auto breakableAt = [&](qsizetype i, qsizetype cursor) {
        if (data[i] != u' ' && data[i] != u'>')
            return false;
        return !inBlock(i, cursor) || i + 1 >= size || !inBlock(i + 1, cursor);
    };
    const qsizetype limit = std::max(lineLength, 2);
    // The ends of the lines first: the last place a line may end within its length, else the
    // first one beyond it.
    std::vector<qsizetype> cuts;
    qsizetype start = 0;
    qsizetype lineBlock = 0; // the first block that ends after the line's start
    while (size - start > limit) {
        while (lineBlock < blocks.size() && blocks[lineBlock].end <= start)
            ++lineBlock;
        const qsizetype windowEnd = start + limit - 1;
        qsizetype cut = -1;
        for (qsizetype i = windowEnd; i > start && cut < 0; --i) {
            if (breakableAt(i, lineBlock))
                cut = i;
        }
        qsizetype cursor = lineBlock;
        for (qsizetype i = windowEnd + 1; cut < 0 && i < size;) {
            i = findFirstOf(data, i, size, std::array<char16_t, 2>{u' ', u'>'});
            if (i == size)
                break;
            if (inBlock(i, cursor) && i + 1 < blocks[cursor].end) {
                // Nothing before the block's last character ends a line.
                i = blocks[cursor].end - 1;
                continue;
            }
            if (breakableAt(i, cursor))
                cut = i;
            ++i;
        }
        if (cut < 0)
            break;
        cuts.push_back(cut);
        start = cut + 1;
    }
    const bool rest = start < size;
    const qsizetype grown = size + qsizetype(cuts.size()) * 2 + (rest ? 2 : 0);
    if (grown == size)
        return;
    // Each line moved to its new place from the last one back, over the text's own buffer.
    resizeExactly(text, grown);
    char16_t *d = reinterpret_cast<char16_t *>(text.data());
    qsizetype w = grown;
    const auto moveLine = [&](qsizetype from, qsizetype to) {
        w -= 2;
        d[w] = u'\r';
        d[w + 1] = u'\n';
        w -= to - from;
        std::memmove(d + w, d + from, size_t(to - from) * sizeof(char16_t));
    };
    if (rest)
        moveLine(start, size);
    for (auto cut = cuts.rbegin(); cut != cuts.rend(); ++cut) {
        const auto before = std::next(cut);
        moveLine(before == cuts.rend() ? 0 : *before + 1, *cut + 1);
    }
}

QString wrapLines(QStringView text, int lineLength)
{
    QString result = text.toString();
    wrapLinesInPlace(result, lineLength);
    return result;
}

void compactTextInPlace(QString &text, std::optional<int> lineLength)
{
    squeezeBlanksInPlace(text);
    joinLinesInPlace(text);
    if (lineLength)
        wrapLinesInPlace(text, *lineLength);
}

QString compactText(QStringView text, std::optional<int> lineLength)
{
    QString result = text.toString();
    compactTextInPlace(result, lineLength);
    return result;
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

void cutAfterPageEndInPlace(QString &text)
{
    text.truncate(untilPageEnd(text).size());
}

void asCrLfLinesInPlace(QString &text)
{
    // Lines that already end in CR LF stay where they are or move whole; only a lone CR or LF
    // is written anew.
    const qsizetype size = text.size();
    if (size == 0)
        return;
    const char16_t *s = unitsOf(text);
    qsizetype lone = 0;
    for (qsizetype i = findFirstOf(s, 0, size, lineBreaks); i < size;
         i = findFirstOf(s, i, size, lineBreaks)) {
        if (s[i] == u'\r' && i + 1 < size && s[i + 1] == u'\n') {
            i += 2;
        } else {
            ++lone;
            ++i;
        }
    }
    const bool endsWithBreak = isLineBreak(s[size - 1]);
    const qsizetype grown = size + lone + (endsWithBreak ? 0 : 2);
    if (grown == size)
        return;
    resizeExactly(text, grown);
    char16_t *d = reinterpret_cast<char16_t *>(text.data());
    qsizetype w = grown;
    if (!endsWithBreak) {
        w -= 2;
        d[w] = u'\r';
        d[w + 1] = u'\n';
    }
    // From the end back: the characters between two lone breaks move as one.
    qsizetype end = size; // the old text's characters from here on are moved
    for (qsizetype i = size - 1; lone > 0; --i) {
        const char16_t c = d[i];
        if (c == u'\n' && i > 0 && d[i - 1] == u'\r') {
            --i;
            continue;
        }
        if (c != u'\n' && c != u'\r')
            continue;
        w -= end - (i + 1);
        std::memmove(d + w, d + i + 1, size_t(end - (i + 1)) * sizeof(char16_t));
        w -= 2;
        d[w] = u'\r';
        d[w + 1] = u'\n';
        end = i;
        --lone;
    }
}

QString asCrLfLines(QStringView text)
{
    QString result = text.toString();
    asCrLfLinesInPlace(result);
    return result;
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

namespace {

// What one pass of code expansion makes of a text: the text's characters [copyFrom, copyTo)
// of each piece followed by its value, then the characters [tailFrom, tailTo).
struct CodePiece {
    qsizetype copyFrom;
    qsizetype copyTo;
    QString value;
};
struct CodePieces {
    std::vector<CodePiece> pieces;
    qsizetype tailFrom = 0;
    qsizetype tailTo = 0;
    qsizetype size = 0; // of the text they make
    // How much longer than the text it is read from the new text grows at most, at the end of
    // a piece: the room a rewrite over the text's own buffer needs ahead of it.
    qsizetype lead = 0;
    std::optional<QString> bringsInCodes;
    bool unclosedCode = false;
    bool unclosedCondition = false;
};

CodePieces collectCodes(QStringView text, const CodeContext &context, CodeFlags &flags)
{
    CodePieces pass;
    const auto bringsIn = [&pass](const QString &replacement, QStringView name) {
        if (!pass.bringsInCodes && replacement.contains(u"{{"))
            pass.bringsInCodes = name.toString();
    };
    qsizetype pos = 0;
    const auto add = [&](qsizetype copyTo, QString value) {
        pass.size += copyTo - pos + value.size();
        pass.lead = std::max(pass.lead, pass.size - copyTo);
        pass.pieces.push_back({pos, copyTo, std::move(value)});
    };
    while (true) {
        const qsizetype open = indexOfExact(text, u"{{", pos);
        if (open < 0)
            break;
        const qsizetype close = text.indexOf(u'}', open + 2);
        if (close < 0) {
            pass.unclosedCode = true;
            pass.tailFrom = pos;
            pass.tailTo = open;
            pass.size += open - pos;
            return pass;
        }
        const qsizetype copyTo = open;
        const QStringView name = text.mid(open + 2, close - open - 2);
        const qsizetype codeEnd = std::min(close + 2, text.size());
        // The date-time of the code, asked for only by the codes that show it.
        const auto clock = [&context] {
            return context.now.isValid() ? context.now : QDateTime::currentDateTime();
        };
        const QString lower = name.toString().toLower();
        if (lower == u"#browser") {
            add(copyTo, {});
            pos = codeEnd;
            continue;
        }
        if (lower == u"browser#") {
            add(copyTo, {});
            pos = codeEnd;
            if (context.previewMode) {
                const qsizetype marker = text.indexOf(u"{{#Browser}}", pos);
                if (marker >= 0)
                    pos = marker;
            }
            continue;
        }
        QString out;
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
            out = std::move(value);
        } else if (lower == u"filename") {
            out = context.fileName;
        } else if (lower == u"fullpath") {
            out = context.fullPath;
        } else if (lower == u"convgmt") {
            flags.convertToGmt = true;
        } else if (lower == u"gmt") {
            out = common::zoneName(clock());
        } else if (lower == u"gmtadjust") {
            flags.oneHourEarlier = true;
        } else if (lower == u"last major revision" || lower == u"last minor revision") {
            out = revisionStamp(
                text, lower == u"last major revision" ? RevisionKind::Major : RevisionKind::Minor,
                context.locale);
            bringsIn(out, name);
        } else {
            QDateTime now = clock();
            const bool daylight = flags.oneHourEarlier && now.isDaylightTime();
            if (flags.convertToGmt) {
                const QDateTime utc = now.toUTC();
                now = QDateTime(utc.date(), utc.time(), Qt::UTC);
            }
            if (flags.oneHourEarlier && daylight)
                now = now.addSecs(-3600);
            out = formatDateCode(name, now, context.locale);
            flags = CodeFlags{};
        }
        add(copyTo, std::move(out));
        pos = codeEnd;
    }
    pass.tailFrom = pos;
    pass.tailTo = text.size();
    pass.size += text.size() - pos;
    return pass;
}

// The text the pieces make of `text`, in a new buffer.
QString assembled(QStringView text, const CodePieces &pass)
{
    Writer out(pass.size);
    for (const CodePiece &piece : pass.pieces) {
        out.put(text.sliced(piece.copyFrom, piece.copyTo - piece.copyFrom));
        out.put(piece.value);
    }
    out.put(text.sliced(pass.tailFrom, pass.tailTo - pass.tailFrom));
    return out.take();
}

// The text the pieces make of `text`, over its own buffer: when the new text runs ahead of
// the old one somewhere, the old one is first moved that far towards the end of a buffer grown
// for it, so that what is written never reaches what is still to be read.
void assembleInPlace(QString &text, const CodePieces &pass)
{
    const qsizetype size = text.size();
    const qsizetype lead = pass.lead;
    if (lead > 0) {
        resizeExactly(text, std::max(size + lead, pass.size));
        char16_t *d = reinterpret_cast<char16_t *>(text.data());
        std::memmove(d + lead, d, size_t(size) * sizeof(char16_t));
    }
    char16_t *d = reinterpret_cast<char16_t *>(text.data());
    const char16_t *old = d + lead;
    qsizetype w = 0;
    const auto put = [&](const char16_t *from, qsizetype n) {
        if (n > 0 && from != d + w)
            std::memmove(d + w, from, size_t(n) * sizeof(char16_t));
        w += n;
    };
    for (const CodePiece &piece : pass.pieces) {
        put(old + piece.copyFrom, piece.copyTo - piece.copyFrom);
        put(reinterpret_cast<const char16_t *>(piece.value.utf16()), piece.value.size());
    }
    put(old + pass.tailFrom, pass.tailTo - pass.tailFrom);
    text.truncate(w);
}

} // namespace

ExpansionPass expandCodesOnce(QStringView text, const CodeContext &context, CodeFlags &flags)
{
    CodePieces pieces = collectCodes(text, context, flags);
    ExpansionPass pass;
    pass.text = assembled(text, pieces);
    pass.bringsInCodes = std::move(pieces.bringsInCodes);
    pass.unclosedCode = pieces.unclosedCode;
    pass.unclosedCondition = pieces.unclosedCondition;
    return pass;
}

ExpansionNotes expandCodesInPlace(QString &text, const CodeContext &context, CodeFlags &flags)
{
    ExpansionNotes result;
    for (int passNumber = 1;; ++passNumber) {
        CodePieces pass = collectCodes(text, context, flags);
        result.unclosedCondition = result.unclosedCondition || pass.unclosedCondition;
        if (pass.unclosedCode) {
            result.error = QString::fromLatin1(UnclosedCodeMessage);
            return result;
        }
        if (!pass.pieces.empty())
            assembleInPlace(text, pass);
        if (!pass.bringsInCodes)
            break;
        if (passNumber == MaxExpansionPasses) {
            result.error = endlessCodeMessage(*pass.bringsInCodes);
            return result;
        }
    }
    return result;
}

Expansion expandCodes(QStringView text, const CodeContext &context, CodeFlags &flags)
{
    Expansion result;
    QString current = text.toString();
    ExpansionNotes outcome = expandCodesInPlace(current, context, flags);
    result.unclosedCondition = outcome.unclosedCondition;
    if (outcome.error) {
        result.error = std::move(outcome.error);
        return result;
    }
    result.text = std::move(current);
    return result;
}

} // namespace vm::publish
