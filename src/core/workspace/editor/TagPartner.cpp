#include "core/workspace/editor/TagPartner.h"

#include <QByteArray>

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vm::workspace {

namespace {

// How much of the text one read takes, and how far back from the caret its tag's '<' and
// forward its '>' may be.
constexpr qint64 Piece = 64 * 1024;
constexpr qint64 TagReach = 64 * 1024;
// How far back the look for an open comment or script goes: further back, the tag is taken
// for one in the text. Comments and scripts are rarely longer, and the look runs at every
// move of the caret into a tag.
constexpr qint64 ContextReach = 256 * 1024;
// Longer names are no element's.
constexpr qsizetype LongestName = 64;

// The text's bytes through a window of one piece, moved as the search goes on.
class Bytes {
public:
    explicit Bytes(const ByteReader &reader) : m_reader(reader) {}

    qint64 size() const { return m_reader.size; }

    // The byte at `position`, -1 outside the text.
    int at(qint64 position)
    {
        if (position < 0 || position >= m_reader.size)
            return -1;
        if (!holds(position))
            return loadedAt(position);
        return static_cast<unsigned char>(m_view[position - m_start]);
    }

    // The bytes at `position` are `lowered` (ASCII, lower case), in any case.
    bool matches(qint64 position, std::string_view lowered)
    {
        for (qsizetype i = 0; i < qsizetype(lowered.size()); ++i) {
            const int c = at(position + i);
            if (c < 0 || lower(c) != lowered[i])
                return false;
        }
        return true;
    }

    static char lower(int c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : char(c); }

    // The first `c` from `from` to `last` (both included); -1 when there is none.
    qint64 findForward(qint64 from, qint64 last, char c)
    {
        last = std::min(last, m_reader.size - 1);
        while (from <= last) {
            if (!holds(from))
                load(from);
            if (!holds(from))
                return -1;
            const qint64 pieceLast = std::min(last, m_start + m_view.size() - 1);
            const char *begin = m_view.data() + (from - m_start);
            const auto *hit =
                static_cast<const char *>(std::memchr(begin, c, size_t(pieceLast - from + 1)));
            if (hit)
                return from + (hit - begin);
            from = pieceLast + 1;
        }
        return -1;
    }

    // The last `a` or `b` from `first` to `from` (both included), looking backward; -1 when
    // there is none.
    qint64 findBackward(qint64 from, qint64 first, char a, char b)
    {
        first = std::max<qint64>(first, 0);
        from = std::min(from, m_reader.size - 1);
        while (from >= first) {
            if (!holds(from))
                load(from);
            if (!holds(from))
                return -1;
            const qint64 pieceFirst = std::max(first, m_start);
            const char *base = m_view.data() - m_start;
            for (qint64 p = from; p >= pieceFirst; --p) {
                const char c = base[p];
                if (c == a || c == b)
                    return p;
            }
            from = pieceFirst - 1;
        }
        return -1;
    }

    // The last position from `first` to `from` (both included), looking backward, that may
    // begin a comment or the start or end tag of a script or a style, or end a comment: a '<'
    // followed by '!', 's' or "/s" (in any case), or a '>' after a '-'; -1 when there is none.
    // The caller tells which it is.
    qint64 findContextMarkBackward(qint64 from, qint64 first)
    {
        first = std::max<qint64>(first, 0);
        from = std::min(from, m_reader.size - 1);
        while (from >= first) {
            if (!holds(from))
                load(from);
            if (!holds(from))
                return -1;
            const qint64 pieceFirst = std::max(first, m_start);
            const qint64 pieceEnd = m_start + m_view.size();
            const char *base = m_view.data() - m_start;
            for (qint64 p = from; p >= pieceFirst; --p) {
#if defined(__SSE2__)
                // Sixteen positions at a time, while their neighbours are in the piece.
                while (p - 16 >= pieceFirst && p + 3 < pieceEnd) {
                    const int marks = contextMarks(base + p - 15);
                    if (marks != 0)
                        return p - 15 + (31 - __builtin_clz(unsigned(marks)));
                    p -= 16;
                }
#endif
                const char c = base[p];
                if (c != '<' && c != '>')
                    continue;
                // Its neighbours in another piece: the caller reads them.
                if (p == m_start || p + 2 >= pieceEnd)
                    return p;
                if (c == '>') {
                    if (base[p - 1] == '-')
                        return p;
                    continue;
                }
                const char next = base[p + 1];
                if (next == '!' || lower(next) == 's' || (next == '/' && lower(base[p + 2]) == 's'))
                    return p;
            }
            from = pieceFirst - 1;
        }
        return -1;
    }

private:
#if defined(__SSE2__)
    // Bit i set: position i of the sixteen at `at` may be one findContextMarkBackward looks for,
    // told more closely: "<sc", "<st", "</sc" and "</st" of the tags beginning with 's'. The
    // bytes from at[-1] to at[18] are read.
    static int contextMarks(const char *at)
    {
        const auto load = [](const char *p) {
            return _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        };
        const auto is = [](__m128i bytes, char c) {
            return _mm_cmpeq_epi8(bytes, _mm_set1_epi8(c));
        };
        const __m128i lowerCase = _mm_set1_epi8(0x20);
        const __m128i here = load(at);
        const __m128i before = load(at - 1);
        const __m128i next = load(at + 1);
        const __m128i second = _mm_or_si128(load(at + 2), lowerCase);
        const __m128i third = _mm_or_si128(load(at + 3), lowerCase);
        const __m128i scOrSt2 = _mm_or_si128(is(second, 'c'), is(second, 't'));
        const __m128i scOrSt3 = _mm_or_si128(is(third, 'c'), is(third, 't'));
        const __m128i opens = _mm_or_si128(
            _mm_or_si128(is(next, '!'),
                         _mm_and_si128(is(_mm_or_si128(next, lowerCase), 's'), scOrSt2)),
            _mm_and_si128(_mm_and_si128(is(next, '/'), is(second, 's')), scOrSt3));
        const __m128i marks = _mm_or_si128(_mm_and_si128(is(here, '<'), opens),
                                           _mm_and_si128(is(here, '>'), is(before, '-')));
        return _mm_movemask_epi8(marks);
    }
#endif

    [[gnu::noinline]] int loadedAt(qint64 position)
    {
        load(position);
        if (!holds(position))
            return -1;
        return static_cast<unsigned char>(m_view[position - m_start]);
    }

    bool holds(qint64 position) const
    {
        return position >= m_start && position < m_start + m_view.size();
    }

    void load(qint64 position)
    {
        // Backward searches read the piece before the position, forward ones the piece after.
        qint64 from = position;
        if (m_view.isEmpty())
            from = position - Piece / 2;
        else if (position < m_start)
            from = position - Piece + 1;
        from = std::clamp<qint64>(from, 0, std::max<qint64>(0, m_reader.size - Piece));
        const qint64 to = std::min(m_reader.size, from + Piece);
        m_view = m_reader.read(from, to);
        m_start = from;
        if (m_view.size() != to - from)
            m_view = {};
    }

    const ByteReader &m_reader;
    QByteArrayView m_view;
    qint64 m_start = 0;
};

bool isNameByte(int c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == ':' || c == '.' || c >= 0x80;
}

bool isOneOf(const QByteArray &name, std::initializer_list<std::string_view> names)
{
    return std::any_of(names.begin(), names.end(), [&name](std::string_view n) {
        return std::string_view(name.constData(), size_t(name.size())) == n;
    });
}

// Elements that have no end tag.
bool isVoid(const QByteArray &name)
{
    return isOneOf(name, {"area",  "base",  "basefont", "bgsound", "br",      "col",    "embed",
                          "frame", "hr",    "img",      "input",   "isindex", "keygen", "link",
                          "meta",  "param", "source",   "spacer",  "track",   "wbr"});
}

// Elements whose end tag a page may leave out.
bool mayOmitEnd(const QByteArray &name)
{
    return isOneOf(name,
                   {"p", "li", "dt", "dd", "tr", "td", "th", "option", "optgroup", "thead", "tbody",
                    "tfoot", "colgroup", "caption", "html", "head", "body", "rt", "rp"});
}

// Elements whose text holds no tags.
bool isRawText(const QByteArray &name)
{
    return isOneOf(name, {"script", "style"});
}

class Search {
public:
    Search(const ByteReader &reader, qint64 bound) : m_bytes(reader), m_bound(bound) {}

    TagPartner run(qint64 caret)
    {
        TagPartner result;
        const qint64 lt = tagStart(caret);
        if (lt < 0)
            return result;
        const bool end = m_bytes.at(lt + 1) == '/';
        const QByteArray name = nameAt(lt + (end ? 2 : 1));
        if (name.isEmpty())
            return result;
        const qint64 gt = tagEnd(lt, TagReach);
        if (gt < 0 || caret > gt + 1 || (!end && m_bytes.at(gt - 1) == '/'))
            return result;
        if (!end && isVoid(name))
            return result;
        if (hidden(lt, end ? name : QByteArray()))
            return result;
        result.tag = {lt, gt + 1 - lt};
        if (end && isVoid(name)) {
            result.kind = TagPartner::Kind::Unmatched;
            return result;
        }
        const qint64 partner = end ? startTagBefore(lt, name) : endTagAfter(gt + 1, lt, name);
        if (partner == TooFar) {
            result.kind = TagPartner::Kind::GaveUp;
        } else if (partner == NotFound) {
            result.kind =
                !end && mayOmitEnd(name) ? TagPartner::Kind::None : TagPartner::Kind::Unmatched;
        } else {
            const qint64 partnerEnd = tagEnd(partner, TagReach);
            if (partnerEnd < 0) {
                result.kind = TagPartner::Kind::Unmatched;
            } else {
                result.kind = TagPartner::Kind::Matched;
                result.partner = {partner, partnerEnd + 1 - partner};
            }
        }
        if (result.kind == TagPartner::Kind::None || result.kind == TagPartner::Kind::GaveUp)
            result.tag = {};
        return result;
    }

    qint64 start(qint64 caret) { return tagStart(caret); }

    QByteArray endTag(qint64 caret)
    {
        if (caret < 2 || m_bytes.at(caret - 1) != '>')
            return {};
        const qint64 lt = tagStart(caret);
        if (lt < 0 || m_bytes.at(lt + 1) == '/')
            return {};
        const QByteArray name = nameAt(lt + 1);
        if (name.isEmpty() || isVoid(name) || tagEnd(lt, TagReach) != caret - 1 ||
            m_bytes.at(caret - 2) == '/' || insideTag(lt) || hidden(lt, {}))
            return {};
        QByteArray written("</");
        for (qint64 p = lt + 1; p < lt + 1 + name.size(); ++p)
            written.append(char(m_bytes.at(p)));
        return written + '>';
    }

private:
    // A '<' before `lt` with no '>' between: `lt` is in that tag, in a quoted value.
    bool insideTag(qint64 lt)
    {
        for (qint64 p = lt - 1; p >= 0 && lt - p <= TagReach; --p) {
            const int c = m_bytes.at(p);
            if (c == '>')
                return false;
            if (c == '<')
                return true;
        }
        return false;
    }

    static constexpr qint64 NotFound = -1;
    static constexpr qint64 TooFar = -2;

    // The '<' of the tag the caret is in, or -1.
    qint64 tagStart(qint64 caret)
    {
        if (m_bytes.at(caret) == '<')
            return caret;
        for (qint64 p = caret - 1; p >= 0 && caret - p <= TagReach; --p) {
            const int c = m_bytes.at(p);
            if (c == '<')
                return p;
            // Just after a tag's '>' the caret is still in it.
            if (c == '>' && p != caret - 1)
                return -1;
        }
        return -1;
    }

    // The element name after `at` in lower case; empty when there is none.
    QByteArray nameAt(qint64 at)
    {
        QByteArray name;
        for (qint64 p = at;; ++p) {
            const int c = m_bytes.at(p);
            if (!isNameByte(c))
                break;
            if (name.size() == LongestName)
                return {};
            name.append(Bytes::lower(c));
        }
        if (name.isEmpty() || !((name[0] >= 'a' && name[0] <= 'z')))
            return {};
        return name;
    }

    // The tag's '>' after `lt`, quoted values passed over; -1 when none comes within `reach`.
    qint64 tagEnd(qint64 lt, qint64 reach)
    {
        int quote = 0;
        for (qint64 p = lt + 1; p - lt <= reach; ++p) {
            const int c = m_bytes.at(p);
            if (c < 0 || (quote == 0 && c == '<'))
                return -1;
            if (quote != 0) {
                if (c == quote)
                    quote = 0;
            } else if (c == '"' || c == '\'') {
                // A quote starts a value only after '='.
                qint64 q = p - 1;
                while (m_bytes.at(q) == ' ' || m_bytes.at(q) == '\t')
                    --q;
                if (m_bytes.at(q) == '=')
                    quote = c;
            } else if (c == '>') {
                return p;
            }
        }
        return -1;
    }

    // `name` follows the '<' or "</" at `at`, ended by a byte that is no name's.
    bool tagNamed(qint64 at, std::string_view name)
    {
        return m_bytes.matches(at, name) && !isNameByte(m_bytes.at(at + qint64(name.size())));
    }
    template <size_t N> bool tagNamed(qint64 at, const char (&name)[N])
    {
        return tagNamed(at, std::string_view(name, N - 1));
    }
    bool tagNamed(qint64 at, const QByteArray &name)
    {
        return tagNamed(at, std::string_view(name.constData(), size_t(name.size())));
    }

    bool closesItself(qint64 lt)
    {
        const qint64 gt = tagEnd(lt, TagReach);
        return gt > 0 && m_bytes.at(gt - 1) == '/';
    }

    // The first `lowered` at or after `from`; NotFound at the end, TooFar past the bound from
    // `origin`.
    // `lowered` begins with a byte that is no letter.
    qint64 findForward(qint64 from, std::string_view lowered, qint64 origin)
    {
        for (qint64 p = from;; ++p) {
            p = nextByte(p, lowered[0], origin);
            if (p < 0 || m_bytes.matches(p, lowered))
                return p;
        }
    }

    qint64 findBackward(qint64 from, std::string_view lowered, qint64 origin)
    {
        for (qint64 p = from;; --p) {
            p = previousByte(p, lowered[0], lowered[0], origin);
            if (p < 0 || m_bytes.matches(p, lowered))
                return p;
        }
    }

    // The first `c` at or after `from`; NotFound at the end of the text, TooFar past the bound
    // from `origin`, whichever comes first.
    qint64 nextByte(qint64 from, char c, qint64 origin)
    {
        const qint64 found = m_bytes.findForward(from, origin + m_bound, c);
        if (found >= 0)
            return found;
        return m_bytes.size() - origin > m_bound ? TooFar : NotFound;
    }

    // The last `a` or `b` at or before `from`; NotFound at the start of the text, TooFar past
    // the bound from `origin`, whichever comes first.
    qint64 previousByte(qint64 from, char a, char b, qint64 origin)
    {
        const qint64 found = m_bytes.findBackward(from, origin - m_bound, a, b);
        if (found >= 0)
            return found;
        return origin >= m_bound ? TooFar : NotFound;
    }

    // Whether the tag at `lt` is inside a comment or the text of a script or a style: the
    // nearest comment or raw-text tag before it tells; none within ContextReach, it is not.
    // `endOf` is the name of the end tag at `lt`, which ends a script rather than lies in it.
    bool hidden(qint64 lt, const QByteArray &endOf)
    {
        const bool endsRawText = isRawText(endOf);
        const qint64 first = lt - std::min(m_bound, ContextReach);
        for (qint64 p = lt - 1;; --p) {
            p = m_bytes.findContextMarkBackward(p, first);
            if (p < 0)
                return false;
            if (m_bytes.at(p) == '>') {
                if (m_bytes.at(p - 1) == '-' && m_bytes.at(p - 2) == '-')
                    return false;
                continue;
            }
            const int next = m_bytes.at(p + 1);
            if (next == '!') {
                if (m_bytes.matches(p, "<!--"))
                    return true;
            } else if (next == '/') {
                if (rawTextNamed(p + 2))
                    return false;
            } else if (rawTextNamed(p + 1)) {
                return !endsRawText;
            }
        }
    }

    // "script" or "style" follows the '<' or "</" at `at`.
    bool rawTextNamed(qint64 at)
    {
        const int c = m_bytes.at(at);
        return (c == 's' || c == 'S') && (tagNamed(at, "script") || tagNamed(at, "style"));
    }

    // The '<' of the end tag that matches the start tag of `name` before `from`.
    qint64 endTagAfter(qint64 from, qint64 origin, const QByteArray &name)
    {
        const bool raw = isRawText(name);
        int depth = 1;
        for (qint64 p = from;; ++p) {
            p = nextByte(p, '<', origin);
            if (p < 0)
                return p;
            if (raw) {
                if (m_bytes.at(p + 1) == '/' && tagNamed(p + 2, name))
                    return p;
                continue;
            }
            if (m_bytes.matches(p, "<!--")) {
                const qint64 close = findForward(p + 4, "-->", origin);
                if (close < 0)
                    return close;
                p = close + 2;
            } else if (m_bytes.at(p + 1) == '/') {
                if (tagNamed(p + 2, name) && --depth == 0)
                    return p;
            } else if (tagNamed(p + 1, "script") || tagNamed(p + 1, "style")) {
                const qint64 close = findForward(
                    p + 1,
                    m_bytes.at(p + 2) == 'c' || m_bytes.at(p + 2) == 'C' ? "</script" : "</style",
                    origin);
                if (close < 0)
                    return close;
                p = close + 1;
            } else if (tagNamed(p + 1, name) && !closesItself(p)) {
                ++depth;
            }
        }
    }

    // The '<' of the start tag that matches the end tag of `name` at `from`.
    qint64 startTagBefore(qint64 from, const QByteArray &name)
    {
        const bool raw = isRawText(name);
        int depth = 1;
        for (qint64 p = from - 1;; --p) {
            p = previousByte(p, '<', raw ? '<' : '>', from);
            if (p < 0)
                return p;
            if (m_bytes.at(p) == '>') {
                if (m_bytes.at(p - 1) == '-' && m_bytes.at(p - 2) == '-') {
                    const qint64 open = findBackward(p - 3, "<!--", from);
                    if (open < 0)
                        return open;
                    p = open;
                }
                continue;
            }
            if (raw) {
                if (tagNamed(p + 1, name))
                    return p;
                continue;
            }
            if (m_bytes.at(p + 1) == '/') {
                if (tagNamed(p + 2, name)) {
                    ++depth;
                } else if (tagNamed(p + 2, "script") || tagNamed(p + 2, "style")) {
                    const qint64 open = findBackward(
                        p - 1,
                        m_bytes.at(p + 3) == 'c' || m_bytes.at(p + 3) == 'C' ? "<script" : "<style",
                        from);
                    if (open < 0)
                        return open;
                    p = open;
                }
            } else if (tagNamed(p + 1, name) && !closesItself(p) && --depth == 0) {
                return p;
            }
        }
    }

    Bytes m_bytes;
    qint64 m_bound;
};

} // namespace

TagPartner findTagPartner(const ByteReader &text, qint64 caret, qint64 bound)
{
    if (caret < 0 || caret > text.size)
        return {};
    return Search(text, bound).run(caret);
}

qint64 tagStartAt(const ByteReader &text, qint64 caret)
{
    if (caret < 0 || caret > text.size)
        return -1;
    return Search(text, PartnerSearchBound).start(caret);
}

QByteArray endTagFor(const ByteReader &text, qint64 caret)
{
    if (caret < 0 || caret > text.size)
        return {};
    return Search(text, PartnerSearchBound).endTag(caret);
}

bool isVoidElement(QByteArrayView lowerCaseName)
{
    return isVoid(lowerCaseName.toByteArray());
}

bool endTagMayBeOmitted(QByteArrayView lowerCaseName)
{
    return mayOmitEnd(lowerCaseName.toByteArray());
}

ByteReader bytesReader(QByteArrayView bytes)
{
    return {bytes.size(),
            [bytes](qint64 from, qint64 to) { return bytes.sliced(from, to - from); }};
}

} // namespace vm::workspace
