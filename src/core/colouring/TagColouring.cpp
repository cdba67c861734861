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
#include <array>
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

// The byte scan keeps its state as the four bits of ScanState::toInt. It stops only at the
// bytes that may change the state: '<', '>' and, inside a tag name, the blank, the Tab and the
// line breaks (and the line breaks everywhere when it tells line ends). What such a byte does
// depends on the state and on its kind, a code of four bits: a '<' (bit 0) that opens a comment
// (bit 1), a '>' (bit 2) after "--" (bit 3); none for the blank, the Tab and the breaks.
enum StopKind : unsigned {
    NameEnd = 0,
    Less = 1,
    CommentOpener = 3,
    Greater = 4,
    CommentCloser = 12,
};

// One stop of the scan by the rules of scanClasses: the class of the byte and the state after
// it, as class << 4 | state.
constexpr quint8 step(unsigned state, unsigned kind)
{
    unsigned current = state & ClassMask;
    bool inTag = (state & InTagBit) != 0;
    bool inComment = (state & InCommentBit) != 0;
    const auto comment = unsigned(ColourClass::Comment);
    unsigned cls = current;
    if ((kind & Less) != 0) {
        if (kind == CommentOpener) {
            current = comment;
            inComment = true;
        } else if (!inComment) {
            current = unsigned(ColourClass::Tag);
        }
        inTag = true;
        cls = current;
    } else if ((kind & Greater) != 0) {
        if (!inTag && !inComment)
            current = unsigned(ColourClass::Tag);
        cls = current;
        if (kind == CommentCloser)
            inComment = false;
        current = inComment ? comment : unsigned(ColourClass::Text);
        inTag = false;
    } else {
        if (inTag) {
            inTag = false;
            current = inComment ? comment : unsigned(ColourClass::Attribute);
        }
        cls = current;
    }
    return quint8(cls << 4 | current | (inTag ? InTagBit : 0) | (inComment ? InCommentBit : 0));
}

// Every stop, indexed by state << 4 | kind: one look-up instead of a branch per kind.
constexpr std::array<quint8, 256> Steps = [] {
    std::array<quint8, 256> steps{};
    for (unsigned i = 0; i < steps.size(); ++i)
        steps[i] = step(i >> 4, i & 0xf);
    return steps;
}();

// After any stop the scan is in a tag name exactly when the stop was a '<'.
constexpr bool onlyLessOpensTagName()
{
    for (unsigned state = 0; state < 16; ++state) {
        for (const unsigned kind : {NameEnd, Less, CommentOpener, Greater, CommentCloser}) {
            if (((Steps[state << 4 | kind] & InTagBit) != 0) != ((kind & Less) != 0))
                return false;
        }
    }
    return true;
}
static_assert(onlyLessOpensTagName());

// The kind of the stop at `at`; the look-ahead and look-back read the whole of `utf8`, as
// scanClasses reads its text.
Q_ALWAYS_INLINE unsigned kindAt(const uchar *s, qsizetype size, qsizetype at)
{
    if (s[at] == '<')
        return at + 3 < size && s[at + 1] == '!' && s[at + 2] == '-' && s[at + 3] == '-'
                   ? CommentOpener
                   : Less;
    if (s[at] == '>')
        return at >= 2 && s[at - 1] == '-' && s[at - 2] == '-' ? CommentCloser : Greater;
    return NameEnd;
}

// Whether the break at `at` (a CR or a LF) ends its line: a LF, or a CR not followed by a LF.
Q_ALWAYS_INLINE bool endsLine(const uchar *s, qsizetype size, qsizetype at)
{
    return s[at] == '\n' || at + 1 == size || s[at + 1] != '\n';
}

// The byte scan, telling line ends to `lineEnd` when `Lines`. The bytes between two stops take
// the class in force, many at a time with SSE2: a block's stops and their kinds are found at
// once from bit masks, and each stop is one look-up in Steps. Which stop comes next depends only
// on whether this one is a '<', not on the state, so the search for the next stop and the
// state's steps go on side by side.
template <bool Lines>
void scanBytes(QByteArrayView utf8, qsizetype from, qsizetype to, ScanState &state, quint8 *classes,
               LineEndFunction lineEnd, void *context)
{
    const auto *const s = reinterpret_cast<const uchar *>(utf8.data());
    const qsizetype size = utf8.size();
    Q_ASSERT(0 <= from && from <= to && to <= size);
    from = std::clamp<qsizetype>(from, 0, size);
    to = std::clamp<qsizetype>(to, from, size);
    unsigned st = unsigned(state.toInt());

    qsizetype i = from;
#if VM_TAG_SCAN_SSE2
    // prefix(k): the first k bytes set, for k in [0, 16].
    alignas(16) static constexpr uchar Prefix[32] = {0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
                                                     0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
                                                     0xff, 0xff, 0xff, 0xff};
    const auto prefix = [](unsigned k) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i *>(Prefix + 16 - k));
    };
    // Sixteen bytes of each class, looked up rather than broadcast at each stop.
    alignas(16) static constexpr uchar Filled[4][16] = {
        {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
        {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2},
        {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3}};
    const auto filled = [](unsigned cls) {
        return _mm_load_si128(reinterpret_cast<const __m128i *>(Filled[cls & ClassMask]));
    };
    const auto layOver = [&filled](__m128i block, __m128i keep, unsigned cls) {
        return _mm_or_si128(_mm_and_si128(keep, block), _mm_andnot_si128(keep, filled(cls)));
    };
    const auto equal = [](__m128i bytes, char c) {
        return _mm_cmpeq_epi8(bytes, _mm_set1_epi8(c));
    };
    const auto at = [s](qsizetype p) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + p));
    };
    // Sixty-four bytes at a time while the range goes on far enough: their stops and kinds as
    // 64-bit masks, and at each stop the class in force written over the 64 bytes after it
    // (the next stop writes over the rest), so that a block costs one branch that is hard to
    // foresee instead of one for each sixteen bytes.
    const auto mask64 = [&equal](const __m128i(&parts)[4], char c) {
        quint64 bits = 0;
        for (int p = 0; p < 4; ++p)
            bits |= quint64(unsigned(_mm_movemask_epi8(equal(parts[p], c)))) << (16 * p);
        return bits;
    };
    const auto fill64 = [&filled](quint8 *out, unsigned cls) {
        const __m128i v = filled(cls);
        for (int p = 0; p < 4; ++p)
            _mm_storeu_si128(reinterpret_cast<__m128i *>(out + 16 * p), v);
    };
    const auto dashAt = [s, size](qsizetype p) {
        return p >= 0 && p < size && s[p] == '-' ? quint64(1) : quint64(0);
    };
    for (; to - i >= 64 + 65; i += 64) {
        const __m128i parts[4] = {at(i), at(i + 16), at(i + 32), at(i + 48)};
        const quint64 less = mask64(parts, '<');
        const quint64 greater = mask64(parts, '>');
        const quint64 breaks = mask64(parts, '\r') | mask64(parts, '\n');
        const quint64 brackets = less | greater;
        const quint64 outside = Lines ? brackets | breaks : brackets;
        const quint64 inside = brackets | breaks | mask64(parts, ' ') | mask64(parts, '\t');
        quint64 stops = (st & InTagBit) != 0 ? inside : outside;
        fill64(classes + (i - from), st);
        if (stops == 0)
            continue;
        // A '<' opens a comment when "!--" follows, a '>' closes one after "--": the bytes
        // just past the block and just before it are read one by one.
        const quint64 dashes = mask64(parts, '-');
        const quint64 bangs = mask64(parts, '!');
        const quint64 dashesAfter = dashAt(i + 64) | dashAt(i + 65) << 1 | dashAt(i + 66) << 2;
        const quint64 bangAfter = i + 64 < size && s[i + 64] == '!' ? 1 : 0;
        const quint64 dashesBefore = dashAt(i - 2) | dashAt(i - 1) << 1;
        const quint64 opens = less & (bangs >> 1 | bangAfter << 63) &
                              (dashes >> 2 | dashesAfter << 62) & (dashes >> 3 | dashesAfter << 61);
        const quint64 closes =
            greater & (dashes << 1 | dashesBefore >> 1) & (dashes << 2 | dashesBefore);
        while (stops != 0) {
            const unsigned k = unsigned(std::countr_zero(stops));
            const unsigned kind = unsigned(less >> k & 1) | unsigned(opens >> k & 1) << 1 |
                                  unsigned(greater >> k & 1) << 2 | unsigned(closes >> k & 1) << 3;
            const unsigned next = Steps[st << 4 | kind];
            st = next & 0xf;
            quint8 *const out = classes + (i + k - from);
            *out = quint8(next >> 4);
            fill64(out + 1, st);
            if constexpr (Lines) {
                if ((breaks >> k & 1) != 0 && endsLine(s, size, i + k))
                    lineEnd(context, i + k + 1, ScanState::fromInt(int(st)));
            }
            // Only a '<' leaves the scan in a tag name (see Steps).
            stops = ((less >> k & 1) != 0 ? inside : outside) & (~quint64(1) << k);
        }
    }
    // The last bytes of a range sixteen at a time, their classes built in a register (the
    // class in force laid over the rest of the block at each stop) and stored once.
    for (; to - i >= 16; i += 16) {
        const __m128i bytes = at(i);
        const __m128i less = equal(bytes, '<');
        const __m128i greater = equal(bytes, '>');
        const __m128i breaks = _mm_or_si128(equal(bytes, '\r'), equal(bytes, '\n'));
        const __m128i nameEnds =
            _mm_or_si128(_mm_or_si128(equal(bytes, ' '), equal(bytes, '\t')), breaks);
        const unsigned lessBits = unsigned(_mm_movemask_epi8(less));
        const unsigned greaterBits = unsigned(_mm_movemask_epi8(greater));
        const unsigned brackets = lessBits | greaterBits;
        const unsigned lineBreaks = Lines ? unsigned(_mm_movemask_epi8(breaks)) : 0;
        const unsigned outside = brackets | lineBreaks;
        const unsigned inside = brackets | unsigned(_mm_movemask_epi8(nameEnds));
        unsigned stops = (st & InTagBit) != 0 ? inside : outside;
        if (stops == 0) {
            _mm_storeu_si128(reinterpret_cast<__m128i *>(classes + (i - from)), filled(st));
            continue;
        }
        // Which '<' opens a comment and which '>' closes one; near the ends of the document
        // the look-ahead and look-back go byte by byte.
        unsigned opens = 0;
        unsigned closes = 0;
        if (brackets == 0) {
        } else if (i >= 2 && size - i >= 19) {
            opens = unsigned(_mm_movemask_epi8(
                _mm_and_si128(_mm_and_si128(less, equal(at(i + 1), '!')),
                              _mm_and_si128(equal(at(i + 2), '-'), equal(at(i + 3), '-')))));
            closes = unsigned(_mm_movemask_epi8(_mm_and_si128(
                greater, _mm_and_si128(equal(at(i - 1), '-'), equal(at(i - 2), '-')))));
        } else {
            for (unsigned k = 0; k < 16; ++k) {
                const unsigned kind = kindAt(s, size, i + k);
                opens |= unsigned(kind == CommentOpener) << k;
                closes |= unsigned(kind == CommentCloser) << k;
            }
        }
        __m128i block = filled(st);
        while (stops != 0) {
            const unsigned k = unsigned(std::countr_zero(stops));
            const unsigned kind = (lessBits >> k & 1) | (opens >> k & 1) << 1 |
                                  (greaterBits >> k & 1) << 2 | (closes >> k & 1) << 3;
            const unsigned next = Steps[st << 4 | kind];
            st = next & 0xf;
            block = layOver(layOver(block, prefix(k), next >> 4), prefix(k + 1), st & ClassMask);
            if constexpr (Lines) {
                if ((lineBreaks >> k & 1) != 0 && endsLine(s, size, i + k))
                    lineEnd(context, i + k + 1, ScanState::fromInt(int(st)));
            }
            // Only a '<' leaves the scan in a tag name (see Steps): which stops come next
            // follows from the byte, without waiting for the state.
            stops = ((lessBits >> k & 1) != 0 ? inside : outside) & (~1u << k);
        }
        _mm_storeu_si128(reinterpret_cast<__m128i *>(classes + (i - from)), block);
    }
#endif
    for (; i < to; ++i) {
        const uchar c = s[i];
        const bool isBreak = c == '\r' || c == '\n';
        if (c != '<' && c != '>' && !(Lines && isBreak) &&
            !((st & InTagBit) != 0 && endsTagName(c))) {
            classes[i - from] = quint8(st & ClassMask);
            continue;
        }
        const unsigned next = Steps[st << 4 | kindAt(s, size, i)];
        st = next & 0xf;
        classes[i - from] = quint8(next >> 4);
        if constexpr (Lines) {
            if (isBreak && endsLine(s, size, i))
                lineEnd(context, i + 1, ScanState::fromInt(int(st)));
        }
    }
    state = ScanState::fromInt(int(st));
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
