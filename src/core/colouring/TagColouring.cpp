#include "core/colouring/TagColouring.h"

#include "core/colouring/EnclosingTag.h"

#include <QtEndian>

#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#define VM_TAG_SCAN_SSE2 1
#include <emmintrin.h>
#else
#define VM_TAG_SCAN_SSE2 0
#endif

#include <algorithm>
#include <bit>

namespace vm::colouring {

namespace {

// The runs of a text as its characters are classified from left to right: a character of the
// class of the run being built lengthens it, any other class closes it and starts a new one.
class RunBuilder {
public:
    RunBuilder(qsizetype size, ColourClass first) : m_class(first)
    {
        // Markup changes class every few characters; a first guess that the list can outgrow.
        m_runs.reserve(size / 16 + 1);
    }

    // The character at `at` (and those after it up to the next call) is of class `cls`.
    Q_ALWAYS_INLINE void take(qsizetype at, ColourClass cls)
    {
        if (cls == m_class)
            return;
        if (at > m_start)
            m_runs.append({int(m_start), int(at - m_start), m_class});
        m_start = at;
        m_class = cls;
    }

    QList<ClassRun> finish(qsizetype size)
    {
        if (size > m_start)
            m_runs.append({int(m_start), int(size - m_start), m_class});
        return std::move(m_runs);
    }

private:
    QList<ClassRun> m_runs;
    qsizetype m_start = 0;
    ColourClass m_class;
};

// Whether `c` ends a tag name: a blank, a Tab or a line break.
constexpr bool endsTagName(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

// The first position from `from` whose character is '<' or '>', or `size` when there is none.
// With `nameEndsToo` the search also stops at every character up to U+0020, among them the
// blank, the Tab and the line breaks that end a tag name (the caller passes over the other
// control characters). These are the only characters that change the whole-document scan's
// state; everything between them simply takes the class in force, so the scan skips them
// several at a time: eight characters at a time with SSE2, then four in a 64-bit word, then
// one by one.
Q_ALWAYS_INLINE qsizetype nextBracketOrBlank(const char16_t *chars, qsizetype from, qsizetype size,
                                             bool nameEndsToo)
{
    // Without the name ends, nothing is below the lowest unit looked for.
    const char16_t lowest = nameEndsToo ? u' ' : u'\0';
    qsizetype i = from;
#if VM_TAG_SCAN_SSE2
    const __m128i less = _mm_set1_epi16(short(u'<'));
    const __m128i greater = _mm_set1_epi16(short(u'>'));
    const __m128i low = _mm_set1_epi16(short(lowest));
    const __m128i zero = _mm_setzero_si128();
    for (; i + 8 <= size; i += 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i *>(chars + i));
        // A unit at or below `lowest` saturates to zero; without the name ends only a NUL does,
        // and a NUL is then taken for an ordinary character by the caller.
        const __m128i atOrBelow = _mm_cmpeq_epi16(_mm_subs_epu16(units, low), zero);
        const __m128i found = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi16(units, less), _mm_cmpeq_epi16(units, greater)),
            nameEndsToo ? atOrBelow : zero);
        // Two mask bits per character.
        if (const unsigned mask = unsigned(_mm_movemask_epi8(found)); mask != 0)
            return i + std::countr_zero(mask) / 2;
    }
#endif
    // A unit equal to the character looked for is zero after an XOR, and (x - 1) & ~x has the
    // top bit of the lowest zero unit set (units above it may be marked too, never ones below).
    constexpr quint64 Ones = 0x0001000100010001ULL;
    constexpr quint64 Tops = 0x8000800080008000ULL;
    const auto zeroUnits = [](quint64 x) { return (x - Ones) & ~x & Tops; };
    if (!nameEndsToo) {
        for (; i + 4 <= size; i += 4) {
            const quint64 word = qFromLittleEndian<quint64>(chars + i);
            const quint64 found = zeroUnits(word ^ (Ones * u'<')) | zeroUnits(word ^ (Ones * u'>'));
            if (found != 0)
                return i + std::countr_zero(found) / 16;
        }
    }
    for (; i < size; ++i) {
        const char16_t c = chars[i];
        if (c == u'<' || c == u'>' || (nameEndsToo && c <= lowest))
            return i;
    }
    return size;
}

bool opensComment(QStringView text, qsizetype at)
{
    return at + 3 < text.size() && text[at + 1] == u'!' && text[at + 2] == u'-' &&
           text[at + 3] == u'-';
}

bool closesComment(QStringView text, qsizetype at)
{
    return at >= 2 && text[at - 1] == u'-' && text[at - 2] == u'-';
}

constexpr int ClassMask = 0x3;
constexpr int InTagBit = 0x4;
constexpr int InCommentBit = 0x8;

} // namespace

int ScanState::toInt() const
{
    return int(current) | (inTag ? InTagBit : 0) | (inComment ? InCommentBit : 0);
}

ScanState ScanState::fromInt(int value)
{
    // A negative value is what a text block holds before it was ever scanned: the state at the
    // start of a document.
    if (value < 0)
        return {};
    ScanState state;
    state.current = ColourClass(value & ClassMask); // two bits: each value is a class
    state.inTag = (value & InTagBit) != 0;
    state.inComment = (value & InCommentBit) != 0;
    return state;
}

QList<ClassRun> scanClasses(QStringView text, ScanState &state)
{
    const qsizetype size = text.size();
    const char16_t *const chars = text.utf16();
    // The state in locals: the compiler need not reload it after every run written.
    ColourClass current = state.current;
    bool inTag = state.inTag;
    bool inComment = state.inComment;
    RunBuilder runs(size, current);
    qsizetype i = 0;
    while (i < size) {
        // Ordinary characters take the class in force.
        const qsizetype next = nextBracketOrBlank(chars, i, size, inTag);
        if (next > i) {
            runs.take(i, current);
            i = next;
            if (i == size)
                break;
        }
        switch (chars[i]) {
        case u'<':
            if (opensComment(text, i)) {
                current = ColourClass::Comment;
                inComment = true;
            } else if (!inComment) {
                current = ColourClass::Tag;
            }
            runs.take(i, current);
            inTag = true;
            break;
        case u'>':
            if (!inTag && !inComment)
                current = ColourClass::Tag;
            runs.take(i, current);
            if (closesComment(text, i))
                inComment = false;
            current = inComment ? ColourClass::Comment : ColourClass::Text;
            inTag = false;
            break;
        default:
            // Only reached inside a tag: a blank, a Tab or a line break ends the tag name and
            // starts the attributes; another control character is an ordinary one.
            if (endsTagName(chars[i])) {
                inTag = false;
                current = inComment ? ColourClass::Comment : ColourClass::Attribute;
            }
            runs.take(i, current);
            break;
        }
        ++i;
    }
    state = {current, inTag, inComment};
    return runs.finish(size);
}

ScanState afterLineBreak(ScanState state)
{
    if (state.inTag) {
        state.inTag = false;
        state.current = state.inComment ? ColourClass::Comment : ColourClass::Attribute;
    }
    return state;
}

QList<ClassRun> documentClasses(QStringView text)
{
    ScanState state;
    return scanClasses(text, state);
}

namespace {

// The byte scan, telling line ends to `lineEnd` when `Lines`. The bytes that change the scan's
// state are '<' and '>' and, inside a tag name, every byte up to 0x20 (among them the blank,
// the Tab and the line breaks that end the name; the other control characters pass as ordinary
// ones); with `Lines` the line breaks stop it too. All others take the class in force, sixteen
// at a time with SSE2: the block's classes are built in a register, the class in force laid
// over the rest of the block at each stop, and stored once.
template <bool Lines>
void scanBytes(QByteArrayView utf8, qsizetype from, qsizetype to, ScanState &state, quint8 *classes,
               LineEndFunction lineEnd, void *context)
{
    const auto *const s = reinterpret_cast<const uchar *>(utf8.data());
    const qsizetype size = utf8.size();
    Q_ASSERT(0 <= from && from <= to && to <= size);
    from = std::clamp<qsizetype>(from, 0, size);
    to = std::clamp<qsizetype>(to, from, size);
    ColourClass current = state.current;
    bool inTag = state.inTag;
    bool inComment = state.inComment;

    // The byte at `at`, one that may change the state: its class, the state updated past it.
    // The look-ahead and look-back read the whole of `utf8`, as scanClasses reads its text.
    const auto stop = [&](qsizetype at) -> ColourClass {
        const uchar c = s[at];
        if (c == '<') {
            if (at + 3 < size && s[at + 1] == '!' && s[at + 2] == '-' && s[at + 3] == '-') {
                current = ColourClass::Comment;
                inComment = true;
            } else if (!inComment) {
                current = ColourClass::Tag;
            }
            inTag = true;
            return current;
        }
        if (c == '>') {
            if (!inTag && !inComment)
                current = ColourClass::Tag;
            const ColourClass cls = current;
            if (at >= 2 && s[at - 1] == '-' && s[at - 2] == '-')
                inComment = false;
            current = inComment ? ColourClass::Comment : ColourClass::Text;
            inTag = false;
            return cls;
        }
        if (inTag && endsTagName(c)) {
            inTag = false;
            current = inComment ? ColourClass::Comment : ColourClass::Attribute;
        }
        if constexpr (Lines) {
            if (c == '\n' || (c == '\r' && (at + 1 == size || s[at + 1] != '\n')))
                lineEnd(context, at + 1, ScanState{current, inTag, inComment});
        }
        return current;
    };

    qsizetype i = from;
#if VM_TAG_SCAN_SSE2
    // prefix(k): the first k bytes set, for k in [0, 16].
    alignas(16) static constexpr uchar Prefix[32] = {0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
                                                     0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
                                                     0xff, 0xff, 0xff, 0xff};
    const auto prefix = [](int k) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i *>(Prefix + 16 - k));
    };
    const auto layOver = [](__m128i block, __m128i keep, ColourClass cls) {
        return _mm_or_si128(_mm_and_si128(keep, block),
                            _mm_andnot_si128(keep, _mm_set1_epi8(char(cls))));
    };
    const __m128i less = _mm_set1_epi8('<');
    const __m128i greater = _mm_set1_epi8('>');
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i blank = _mm_set1_epi8(' ');
    const __m128i zero = _mm_setzero_si128();
    for (; to - i >= 16; i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + i));
        __m128i always = _mm_or_si128(_mm_cmpeq_epi8(bytes, less), _mm_cmpeq_epi8(bytes, greater));
        if constexpr (Lines)
            always = _mm_or_si128(
                always, _mm_or_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(bytes, lf)));
        const unsigned alwaysStops = unsigned(_mm_movemask_epi8(always));
        // A byte at or below the blank saturates to zero.
        const unsigned nameStops =
            alwaysStops |
            unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_subs_epu8(bytes, blank), zero)));
        __m128i block = _mm_set1_epi8(char(current));
        for (int next = 0;;) {
            const unsigned stops = (inTag ? nameStops : alwaysStops) & (~0u << next);
            if (stops == 0)
                break;
            const int k = std::countr_zero(stops);
            const ColourClass cls = stop(i + k);
            block = layOver(block, prefix(k), cls);
            if (current != cls)
                block = layOver(block, prefix(k + 1), current);
            next = k + 1;
        }
        _mm_storeu_si128(reinterpret_cast<__m128i *>(classes + (i - from)), block);
    }
#endif
    for (; i < to; ++i) {
        const uchar c = s[i];
        const bool stops =
            c == '<' || c == '>' || (inTag && c <= ' ') || (Lines && (c == '\r' || c == '\n'));
        classes[i - from] = quint8(stops ? stop(i) : current);
    }
    state = {current, inTag, inComment};
}

} // namespace

void scanClassBytes(QByteArrayView utf8, qsizetype from, qsizetype to, ScanState &state,
                    quint8 *classes)
{
    scanBytes<false>(utf8, from, to, state, classes, nullptr, nullptr);
}

void scanClassBytes(QByteArrayView utf8, ScanState &state, quint8 *classes)
{
    scanBytes<false>(utf8, 0, utf8.size(), state, classes, nullptr, nullptr);
}

void scanClassByteLines(QByteArrayView utf8, qsizetype from, qsizetype to, ScanState &state,
                        quint8 *classes, LineEndFunction lineEnd, void *context)
{
    scanBytes<true>(utf8, from, to, state, classes, lineEnd, context);
}

QList<ClassRun> rangeClasses(QStringView text)
{
    enum class Place { Text, TagName, Attributes, Comment };
    const qsizetype size = text.size();
    RunBuilder runs(size, ColourClass::Text);
    Place place = Place::Text;
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text[i];
        ColourClass cls = ColourClass::Text;
        switch (place) {
        case Place::Text:
            if (c == u'<') {
                const bool comment = i + 2 < size && text[i + 1] == u'!' && text[i + 2] == u'-';
                place = comment ? Place::Comment : Place::TagName;
                cls = comment ? ColourClass::Comment : ColourClass::Tag;
            } else if (c == u'>') {
                // A stray '>' keeps the tag class the whole range is painted in first.
                cls = ColourClass::Tag;
            }
            break;
        case Place::TagName:
        case Place::Attributes:
            if (c == u'>') {
                place = Place::Text;
                cls = ColourClass::Tag;
            } else if (c == u'<') {
                place = Place::TagName;
                cls = ColourClass::Tag;
            } else if (place == Place::TagName && !endsTagName(c.unicode())) {
                cls = ColourClass::Tag;
            } else {
                place = Place::Attributes;
                cls = ColourClass::Attribute;
            }
            break;
        case Place::Comment:
            cls = ColourClass::Comment;
            if (c == u'>')
                place = Place::Text;
            break;
        }
        runs.take(i, cls);
    }
    return runs.finish(size);
}

TypingDecision typingDecision(QStringView text, int caret, QChar key, TypingState &state)
{
    const qsizetype size = text.size();
    const qsizetype c = std::clamp<qsizetype>(caret, 0, size);
    const EnclosingTag tag = findEnclosingTag(text, int(c));
    bool inComment = tag.inComment;
    // The text before the caret ends "<!" and one more character: a '-' there opens a comment.
    if (c > 2 && key == u'-' && text[c - 2] == u'!' && text[c - 3] == u'<')
        inComment = true;

    TypingDecision decision;
    if (key == u'-' && inComment) {
        // Repaint from the nearest '!' before the caret (the first character of the text is
        // not looked at) up to the character at the caret.
        qsizetype bang = c - 1;
        while (bang >= 1 && text[bang] != u'!')
            --bang;
        if (bang >= 1) {
            const qsizetype last = std::min(c, size - 1);
            decision.repaintStart = int(bang);
            decision.repaintLength = int(last - bang + 1);
        }
    }

    if (inComment) {
        decision.insertion = ColourClass::Comment;
        state.tagNameOpen = false;
    } else if (key == u'<') {
        decision.insertion = ColourClass::Tag;
        state.tagNameOpen = true;
    } else if (key == u'>') {
        decision.insertion = ColourClass::Tag;
        state.tagNameOpen = false;
    } else if (key == u' ' && state.tagNameOpen) {
        state.tagNameOpen = false;
        decision.insertion = ColourClass::Attribute;
    } else if (tag.inside && tag.afterBlank) {
        decision.insertion = ColourClass::Attribute;
    } else if (!tag.inside) {
        decision.insertion = ColourClass::Text;
        decision.onlyIfDifferent = true;
    }
    return decision;
}

} // namespace vm::colouring
