#include "core/tagcheck/TagChecker.h"

#include "core/common/CharSearch.h"
#include "core/common/Concurrently.h"

#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <limits>
#include <type_traits>
#include <vector>

namespace vm::tagcheck {

using namespace Qt::StringLiterals;

namespace {

constexpr QStringView PairedTagsText =
    u"A ACRONYM ADDRESS APPLET B BDO BIG BLOCKQUOTE BODY BUTTON CAPTION CENTER CITE CODE DEL DFN "
    u"DIR DIV DL EM FONT FORM FRAMESET H1 H2 H3 H4 H5 H6 HEAD HTML I IFRAME INS KBD LABEL LEGEND "
    u"MAP MENU NOBR NOFRAMES NOSCRIPT OBJECT OL PRE Q S SAMP SCRIPT SELECT SMALL SPAN STRIKE "
    u"STRONG STYLE SUB SUP TABLE TBODY TD TEXTAREA TFOOT TH THEAD TITLE TR TT U UL VAR P "
    // The elements of current HTML that take content and a closing tag.
    u"ABBR ARTICLE ASIDE AUDIO BDI CANVAS DATA DATALIST DETAILS DIALOG FIGCAPTION FIGURE FOOTER "
    u"HEADER HGROUP MAIN MARK MATH METER NAV OUTPUT PICTURE PROGRESS RUBY SEARCH SECTION "
    u"SELECTEDCONTENT SLOT SUMMARY SVG TEMPLATE TIME VIDEO";
constexpr QStringView OptionalEndTagsText =
    u"!DOCTYPE P BR BASEFONT BASE BGSOUND COL COLGROUP DD DT FIELDSET META EMBED FRAME HR IMG "
    u"INPUT ISINDEX LI LINK NEXTID OPTION PARAM AREA SOUND TAB "
    // Those of current HTML that are void (SOURCE, TRACK, WBR) or, like OPTION and LI, end where
    // the next one begins (OPTGROUP, RP, RT).
    u"OPTGROUP RP RT SOURCE TRACK WBR";

// `name` is `literal`, compared inline.
template <std::size_t N> bool same(QStringView name, const char16_t (&literal)[N])
{
    return name.size() == qsizetype(N - 1) && std::equal(literal, literal + N - 1, name.utf16());
}

// What the check knows of an upper-cased tag name.
struct NameInfo {
    int paired = -1;          // its index in PairedTags
    bool optionalEnd = false; // in OptionalEndTags
    bool headAllowed = false; // "&" NAME "&" occurs in HeadAllowedTags
    bool headOnly = false;    // "&" NAME "&" occurs in HeadOnlyTags
};

// The names of the four lists with what the check knows of each, looked up by views of the
// page without copying them. A small open-addressed table: a few hundred names, short ones,
// looked up once for every tag of a page, where a general hash table's hashing costs more than
// the look-up itself.
class NameTable {
public:
    // The entry of `name`, made (with nothing known) when there is none; `name` must outlive
    // the table.
    NameInfo &entry(QStringView name)
    {
        std::size_t at = slotOf(name);
        while (m_slots[at].used && !equal(m_slots[at].name, name))
            at = (at + 1) & (Slots - 1);
        Slot &slot = m_slots[at];
        if (!slot.used) {
            ++m_count;
            Q_ASSERT(m_count < Slots / 2);
            slot.used = true;
            slot.name = name;
        }
        return slot.info;
    }

    NameInfo value(QStringView name) const
    {
        for (std::size_t at = slotOf(name); m_slots[at].used; at = (at + 1) & (Slots - 1)) {
            if (equal(m_slots[at].name, name))
                return m_slots[at].info;
        }
        return {};
    }

private:
    static constexpr std::size_t Slots = 1024;

    static bool equal(QStringView a, QStringView b)
    {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
    }

    static std::size_t slotOf(QStringView name)
    {
        // FNV-1a over the characters and the length.
        quint32 hash = 2166136261u ^ quint32(name.size());
        for (const QChar c : name) {
            hash ^= c.unicode();
            hash *= 16777619u;
        }
        return (hash ^ (hash >> 15)) & (Slots - 1);
    }

    struct Slot {
        QStringView name;
        NameInfo info;
        bool used = false;
    };
    std::array<Slot, Slots> m_slots{};
    std::size_t m_count = 0;
};

// The four lists, with every name they hold, and the indexes of the names the rules speak of.
struct TagLists {
    QStringList paired;
    QStringList optional;
    QStringList headAllowed;
    QStringList headOnly;
    NameTable names;
    int body, frameset, script, head, table, tr, td, th, caption, tbody, thead, p;

    TagLists()
        : paired(PairedTagsText.toString().split(u' ')),
          optional(OptionalEndTagsText.toString().split(u' ')),
          headAllowed(QString::fromLatin1(HeadAllowedTags).split(u'&', Qt::SkipEmptyParts)),
          headOnly(QString::fromLatin1(HeadOnlyTags).split(u'&', Qt::SkipEmptyParts))
    {
        for (int i = 0; i < paired.size(); ++i)
            names.entry(paired[i]).paired = i;
        for (const QString &name : optional)
            names.entry(name).optionalEnd = true;
        for (const QString &name : headAllowed)
            names.entry(name).headAllowed = true;
        for (const QString &name : headOnly)
            names.entry(name).headOnly = true;
        body = index(u"BODY");
        frameset = index(u"FRAMESET");
        script = index(u"SCRIPT");
        head = index(u"HEAD");
        table = index(u"TABLE");
        tr = index(u"TR");
        td = index(u"TD");
        th = index(u"TH");
        caption = index(u"CAPTION");
        tbody = index(u"TBODY");
        thead = index(u"THEAD");
        p = index(u"P");
    }
    TagLists(const TagLists &) = delete;
    TagLists &operator=(const TagLists &) = delete;

    int index(QStringView name) const { return names.value(name).paired; }
    NameInfo lookUp(QStringView name) const;
};

constexpr QLatin1StringView HeadAllowed(HeadAllowedTags, sizeof(HeadAllowedTags) - 1);
constexpr QLatin1StringView HeadOnly(HeadOnlyTags, sizeof(HeadOnlyTags) - 1);

// "&" NAME "&" occurs in `list` (a plain text search, so a name holding "&" can match across
// two of the list's names).
bool listedIn(QLatin1StringView list, QStringView name)
{
    for (qsizetype at = list.indexOf(u'&'); at >= 0 && at + name.size() + 1 < list.size();
         at = list.indexOf(u'&', at + 1)) {
        if (list.sliced(at + 1, name.size()) == name && list[at + name.size() + 1] == u'&')
            return true;
    }
    return false;
}

// The lists are searched as plain text: a name holding "&" can match across two of their
// names, and no name of theirs holds one.
NameInfo TagLists::lookUp(QStringView name) const
{
    // Names are short: a plain loop, not a general search.
    if (std::find(name.begin(), name.end(), QChar(u'&')) == name.end())
        return names.value(name);
    NameInfo info;
    info.headAllowed = listedIn(HeadAllowed, name);
    info.headOnly = listedIn(HeadOnly, name);
    return info;
}

const TagLists &tagLists()
{
    static const TagLists lists;
    return lists;
}

// Tag names are compared upper-cased. Only ASCII letters change: a tag name the check knows is
// ASCII, and an upper-cased name keeps the length it was written with.
constexpr char16_t upperAscii(char16_t c)
{
    return c >= u'a' && c <= u'z' ? char16_t(c - (u'a' - u'A')) : c;
}
constexpr char16_t lowerAscii(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
}

// The index in PairedTags of a name in any case, -1 when it is not there.
int pairedIndex(const TagLists &lists, QStringView name)
{
    constexpr qsizetype Longest = 16; // longer than every listed name
    if (name.size() > Longest)
        return -1;
    char16_t upper[Longest];
    for (qsizetype i = 0; i < name.size(); ++i)
        upper[i] = upperAscii(name[i].unicode());
    return lists.index(QStringView(upper, name.size()));
}

// A piece of a report line: a text or a decimal number.
class Piece {
public:
    template <typename T>
    requires std::is_convertible_v<const T &, QStringView> Piece(const T &text) : m_text(text) {}
    Piece(qsizetype number) : m_number(number) {}

    qsizetype size() const
    {
        if (m_number < 0)
            return m_text.size();
        qsizetype digits = 1;
        for (qsizetype rest = m_number; rest >= 10; rest /= 10)
            ++digits;
        return digits;
    }
    // Writes the piece at `to` (room for size() characters) and returns the end of it.
    char16_t *writeTo(char16_t *to) const
    {
        if (m_number < 0)
            return std::copy(m_text.utf16(), m_text.utf16() + m_text.size(), to);
        const qsizetype digits = size();
        qsizetype rest = m_number;
        for (qsizetype i = digits - 1; i >= 0; --i, rest /= 10)
            to[i] = char16_t(u'0' + rest % 10);
        return to + digits;
    }

private:
    QStringView m_text;
    qsizetype m_number = -1;
};

// The pieces of both lists joined, in one allocation written in place.
QString joined(std::initializer_list<Piece> first, std::initializer_list<Piece> second = {})
{
    qsizetype size = 0;
    for (const Piece &piece : first)
        size += piece.size();
    for (const Piece &piece : second)
        size += piece.size();
    QString out(size, Qt::Uninitialized);
    char16_t *to = reinterpret_cast<char16_t *>(out.data());
    for (const Piece &piece : first)
        to = piece.writeTo(to);
    for (const Piece &piece : second)
        to = piece.writeTo(to);
    return out;
}

// The pieces joined, in one allocation.
QString cat(std::initializer_list<Piece> pieces)
{
    return joined(pieces);
}

bool isLineBreak(char16_t c)
{
    return c == u'\r' || c == u'\n';
}

// Spaces, Tabs, CR and LF: what the image attribute lookup skips around "=".
bool isAttributeBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

// The C-style decimal conversion: leading blanks skipped, digits up to the first other
// character, 0 when there are none. `text` is short (five characters at most) where the value
// is used; a longer one only tells whether it is 0.
int cDecimal(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    int value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        value = std::min(value * 10 + (text[i].unicode() - u'0'), 100000000);
    return value;
}

// True when the C-style decimal conversion of the text from `from` gives 0.
bool convertsToZero(QStringView text, qsizetype from)
{
    qsizetype i = from;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t' || text[i] == u'\r' ||
                               text[i] == u'\n' || text[i] == u'\v' || text[i] == u'\f'))
        ++i;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        if (text[i] != u'0')
            return false;
    }
    return true;
}

// A line and a column, both 1-based.
struct Position {
    qsizetype line = 1;
    qsizetype column = 1;
};

// "Line L char C" followed by the rest of a finding, in one allocation.
QString finding(Position at, std::initializer_list<Piece> tail)
{
    return joined({u"Line ", at.line, u" char ", at.column}, tail);
}

// The lines of a page: where each begins and where its line break (CR LF, lone CR or lone LF)
// begins, so that a position can be told as a line and a column.
class LineIndex {
public:
    // Big pages are indexed a piece at a time on several threads (`pieces` of them, or one).
    LineIndex(QStringView text, int pieces)
    {
        const char16_t *s = text.utf16();
        const qsizetype n = text.size();
        Q_ASSERT(n < qsizetype(std::numeric_limits<Offset>::max()));
        // Piece boundaries never fall inside a CR LF.
        std::vector<qsizetype> bounds{0};
        for (int k = 1; k < pieces; ++k) {
            qsizetype at = std::max(bounds.back(), n * k / pieces);
            if (at > 0 && at < n && s[at - 1] == u'\r' && s[at] == u'\n')
                ++at;
            bounds.push_back(at);
        }
        bounds.push_back(n);
        std::vector<Breaks> parts(bounds.size() - 1);
        common::forEachPiece(parts.size(), [&](std::size_t k) {
            parts[k] = breaksIn(s, bounds[k], bounds[k + 1], n);
        });
        std::size_t total = 1;
        for (const Breaks &part : parts)
            total += part.ends.size();
        m_starts.reserve(total);
        m_ends.reserve(total);
        m_starts.push_back(0);
        for (const Breaks &part : parts) {
            m_starts.insert(m_starts.end(), part.starts.begin(), part.starts.end());
            m_ends.insert(m_ends.end(), part.ends.begin(), part.ends.end());
        }
        m_ends.push_back(Offset(n));
    }

    qsizetype count() const { return qsizetype(m_starts.size()); }
    qsizetype start(qsizetype line) const { return m_starts[std::size_t(line)]; }
    qsizetype end(qsizetype line) const { return m_ends[std::size_t(line)]; }

    // The 0-based line of the character at `position`.
    qsizetype lineOf(qsizetype position) const
    {
        const auto after = std::upper_bound(m_starts.begin(), m_starts.end(), Offset(position));
        return qsizetype(after - m_starts.begin()) - 1;
    }
    // The 1-based line and column of the character at `position`.
    Position locate(qsizetype position) const
    {
        const qsizetype line = lineOf(position);
        return {line + 1, position - qsizetype(m_starts[std::size_t(line)]) + 1};
    }

private:
    // A page is at most MaxDocumentFileBytes long, so its offsets fit 32 bits: half the memory
    // of two entries a line.
    using Offset = quint32;

    // The line breaks that begin in [from, to) of a text `n` long: where each begins, and where
    // the line after it starts.
    struct Breaks {
        std::vector<Offset> ends;
        std::vector<Offset> starts;
    };
    static Breaks breaksIn(const char16_t *s, qsizetype from, qsizetype to, qsizetype n)
    {
        Breaks found;
        found.ends.reserve(std::size_t((to - from) / 48 + 1));
        found.starts.reserve(std::size_t((to - from) / 48 + 1));
        for (qsizetype i = from; (i = common::findFirstAtOrBelow(s, i, to, u'\r')) < to; ++i) {
            const char16_t c = s[i];
            if (!isLineBreak(c))
                continue;
            found.ends.push_back(Offset(i));
            if (c == u'\r' && i + 1 < n && s[i + 1] == u'\n')
                ++i;
            found.starts.push_back(Offset(i + 1));
        }
        return found;
    }

    std::vector<Offset> m_starts;
    std::vector<Offset> m_ends;
};

bool startsWithAt(QStringView text, qsizetype at, QStringView what)
{
    return at + what.size() <= text.size() && text.sliced(at, what.size()) == what;
}

// `name` upper-cased is `upper`.
bool sameUpper(QStringView name, QStringView upper)
{
    if (name.size() != upper.size())
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (upperAscii(name[i].unicode()) != upper[i].unicode())
            return false;
    }
    return true;
}

// ---- Section 1: presence and single occurrence ------------------------------------------------

// The names of the single-occurrence tests, in the order the report gives them, with FRAMESET
// (only ever tested for presence) among them so that one pass finds them all.
enum Occurrence { Html, Head, Title, Body, Frameset, EndTitle, EndHead, EndBody, EndHtml, Names };
constexpr std::array<QStringView, Names> OccurrenceNames{
    u"HTML", u"HEAD", u"TITLE", u"BODY", u"FRAMESET", u"/TITLE", u"/HEAD", u"/BODY", u"/HTML"};

struct Occurrences {
    // The first two positions of "<" NAME (-1 for none) where NAME is whole: a blank, a Tab,
    // a line break or '>' follows it (FRAMESET: wherever a tag starts with it).
    std::array<qsizetype, Names> first;
    std::array<qsizetype, Names> second;

    Occurrences()
    {
        first.fill(-1);
        second.fill(-1);
    }
};

// The name of Section 1 that the tag at `at` starts with, if any (no two begin alike).
int occurrenceAt(const char16_t *s, qsizetype at, qsizetype n)
{
    const auto is = [s, at, n](qsizetype from, const char16_t *name, qsizetype size) {
        if (at + from + size > n)
            return false;
        for (qsizetype i = 0; i < size; ++i) {
            if (upperAscii(s[at + from + i]) != name[i])
                return false;
        }
        return true;
    };
    switch (at + 1 < n ? upperAscii(s[at + 1]) : 0) {
    case u'H':
        return is(1, u"HTML", 4) ? Html : is(1, u"HEAD", 4) ? Head : -1;
    case u'T':
        return is(1, u"TITLE", 5) ? Title : -1;
    case u'B':
        return is(1, u"BODY", 4) ? Body : -1;
    case u'F':
        return is(1, u"FRAMESET", 8) ? Frameset : -1;
    case u'/':
        return is(2, u"TITLE", 5)  ? EndTitle
               : is(2, u"HEAD", 4) ? EndHead
               : is(2, u"BODY", 4) ? EndBody
               : is(2, u"HTML", 4) ? EndHtml
                                   : -1;
    default:
        return -1;
    }
}

// A blank, a Tab, a line break or '>' stands at `at`: a name before it is whole, so that
// '<HTML LANG="EN">' opens the page, '<HEADER>' is no second "<HEAD" and '<HTMLX>' is no tag
// of Section 1 at all.
bool endsName(const char16_t *s, qsizetype at, qsizetype n)
{
    if (at >= n)
        return false;
    const char16_t c = s[at];
    return c == u' ' || c == u'\t' || isLineBreak(c) || c == u'>';
}

constexpr std::array<char16_t, 1> TagStart{u'<'};

Occurrences findOccurrences(QStringView text)
{
    Occurrences found;
    const char16_t *s = text.utf16();
    const qsizetype n = text.size();
    for (qsizetype at = 0; (at = common::findFirstOf(s, at, n, TagStart)) < n; ++at) {
        const int name = occurrenceAt(s, at, n);
        if (name < 0)
            continue;
        // FRAMESET is only looked for as the start of a tag, as before.
        const qsizetype end = at + 1 + OccurrenceNames[std::size_t(name)].size();
        if (name != Frameset && !endsName(s, end, n))
            continue;
        if (found.first[std::size_t(name)] < 0)
            found.first[std::size_t(name)] = at;
        else if (found.second[std::size_t(name)] < 0)
            found.second[std::size_t(name)] = at;
    }
    return found;
}

void singleOccurrence(const Occurrences &found, Occurrence name, const LineIndex &lines,
                      QStringList &report)
{
    const qsizetype first = found.first[std::size_t(name)];
    const qsizetype second = found.second[std::size_t(name)];
    if (first < 0 || second < 0)
        return;
    const QStringView tagName = OccurrenceNames[std::size_t(name)];
    report.append(finding(lines.locate(first), {u" - Only one <", tagName, u"> tag allowed."}));
    // Another match in the first match's line says no more than the line above.
    if (lines.lineOf(second) != lines.lineOf(first))
        report.append(u"     "_s + finding(lines.locate(second),
                                           {u" - Location of second <", tagName, u"> tag."}));
}

void presenceSection(const Occurrences &found, const LineIndex &lines, QStringList &report)
{
    if (found.first[Html] < 0)
        report.append(QStringLiteral("Line 1 Char 1 - No opening <HTML> tag."));
    else
        singleOccurrence(found, Html, lines, report);
    if (found.first[Head] < 0)
        report.append(QStringLiteral("Line 1 Char 1 - No opening <HEAD> tag."));
    else
        singleOccurrence(found, Head, lines, report);
    singleOccurrence(found, Title, lines, report);
    if (found.first[Body] < 0) {
        if (found.first[Frameset] < 0)
            report.append(QStringLiteral("Line 1 Char 1 - No opening <BODY> or <FRAMESET> tag."));
    } else {
        singleOccurrence(found, Body, lines, report);
    }
    for (const Occurrence name : {EndTitle, EndHead, EndBody, EndHtml})
        singleOccurrence(found, name, lines, report);
}

// ---- Section 2: tag structure -------------------------------------------------------------

// The characters the structure check looks at; everything between them is passed over.
constexpr std::array<char16_t, 2> TagOrDash{u'<', u'-'};

class StructureCheck {
public:
    // `hasFrameset` tells whether the page has a tag that starts with FRAMESET anywhere; when
    // it is not known yet, the findings that depend on it wait for `settleFrameset`.
    StructureCheck(QStringView text, const LineIndex &lines, std::optional<bool> hasFrameset,
                   QStringList &report)
        : m_text(text), m_lines(lines), m_hasFrameset(hasFrameset), m_report(report),
          m_lists(tagLists()), m_openCount(std::size_t(m_lists.paired.size()), 0)
    {}

    // Puts in the findings of BODY beside FRAMESET where they belong, when the page has one.
    void settleFrameset(bool hasFrameset)
    {
        if (hasFrameset) {
            for (auto at = m_bodyWithFrameset.rbegin(); at != m_bodyWithFrameset.rend(); ++at)
                m_report.insert(at->first, finding(at->second, {BodyWithFrameset}));
        }
        m_bodyWithFrameset.clear();
    }

    void run()
    {
        const char16_t *s = m_text.utf16();
        for (qsizetype line = 0; line < m_lines.count(); ++line) {
            const qsizetype start = m_lines.start(line);
            const qsizetype end = m_lines.end(line);
            qsizetype at = start;
            while (at < end) {
                const char16_t c = s[at];
                if (c == u'-') {
                    if (at + 2 < end && s[at + 1] == u'-' && s[at + 2] == u'>')
                        m_commentDepth = std::max(0, m_commentDepth - 1);
                    ++at;
                } else if (c == u'<') {
                    qsizetype stop = at + 1;
                    while (stop < end && s[stop] > u' ' && s[stop] < 127 && s[stop] != u'>')
                        ++stop;
                    m_at = {line + 1, at - start + 1};
                    const bool closing = stop - at >= 2 && s[at + 1] == u'/';
                    const qsizetype from = closing ? at + 2 : at + 1;
                    // The token's characters are ASCII, so upper-casing them is exact.
                    m_name.resize(stop - from);
                    for (qsizetype i = from; i < stop; ++i)
                        m_name[i - from] = upperAscii(s[i]);
                    const QStringView name(m_name.constData(), stop - from);
                    if (closing)
                        closingTag(name);
                    else
                        openingTag(name);
                    at = stop + 1;
                } else {
                    at = common::findFirstOf(s, at + 1, end, TagOrDash);
                }
            }
        }
        while (!m_stack.empty()) {
            reportUnclosed(nullptr, m_stack.back());
            m_stack.pop_back();
        }
    }

private:
    struct OpenTag {
        int name; // its index in PairedTags
        Position at;
    };

    void report(std::initializer_list<Piece> tail) { m_report.append(finding(m_at, tail)); }

    QStringView nameOf(const OpenTag &tag) const { return m_lists.paired[tag.name]; }

    void openingTag(QStringView name)
    {
        const TagLists &l = m_lists;
        const NameInfo info = l.lookUp(name);
        const int index = info.paired;
        const bool bodyOrFrameset = index >= 0 && (index == l.body || index == l.frameset);
        if (bodyOrFrameset)
            m_inBody = true;
        if (name.size() >= 3 && name[0] == u'!' && name[1] == u'-' && name[2] == u'-')
            ++m_commentDepth;
        if (index >= 0 && index == l.script)
            ++m_commentDepth;
        if (m_commentDepth == 0) {
            if (!m_inBody && !info.headAllowed)
                report({u" - <", name, u"> tag cannot be placed in <HEAD> section."});
            if (m_inBody && info.headOnly)
                report({u" - <", name, u"> tag can only be placed in <HEAD> section."});
        }
        if (name.isEmpty() || name[0] == u'!' || info.optionalEnd)
            return;
        if (m_commentDepth != 0)
            return;
        if (index < 0) {
            report({u" - Unrecognised opening tag <", name, u">."});
            return;
        }
        if (m_lastClosed == l.head && !bodyOrFrameset && !m_bodyAfterHead) {
            report({u" - <BODY> or <FRAMESET> tag should follow </HEAD> tag."});
            m_bodyAfterHead = true;
        }
        if (index == l.body) {
            if (!m_hasFrameset)
                m_bodyWithFrameset.emplace_back(m_report.size(), m_at);
            else if (*m_hasFrameset)
                report({BodyWithFrameset});
        }
        if (index == l.body && m_lastClosed != l.head)
            report({u" - </HEAD> should precede <BODY> tag."});
        if (!m_stack.empty()) {
            // COLGROUP, allowed after TABLE too, is never pushed and never gets here.
            const int top = m_stack.back().name;
            if (top == l.table && index != l.tr && index != l.caption && index != l.tbody &&
                index != l.thead)
                report({u" - <TR>, <THEAD>, <TBODY>, <COLGROUP> or <CAPTION> should follow "
                        u"<TABLE>."});
            if (top == l.tr && index != l.td && index != l.th)
                report({u" - <TD> or <TH> should follow <TR>."});
        }
        m_stack.push_back({index, m_at});
        ++m_openCount[std::size_t(index)];
        if (bodyOrFrameset)
            m_bodyAfterHead = true;
    }

    void closingTag(QStringView name)
    {
        const TagLists &l = m_lists;
        int index = -1;
        if (m_commentDepth == 0) {
            index = l.lookUp(name).paired;
            if (index < 0) {
                if (same(name, u"DT") || same(name, u"DD") || same(name, u"LI") ||
                    same(name, u"OPTION") || same(name, u"OPTGROUP") || same(name, u"RP") ||
                    same(name, u"RT"))
                    report({u" - Unnecessary closing tag </", name, u">."});
                else
                    report({u" - Unrecognised closing tag </", name, u">."});
                return;
            }
            if (index == l.table && m_lastClosed != l.tr)
                report({u" - </TR> should precede </TABLE>."});
            if (index == l.tr && m_lastClosed != l.td && m_lastClosed != l.th)
                report({u" - </TD> or </TH> should precede </TR>."});
            m_lastClosed = index;
        }
        if (same(name, u"P") || same(name, u"LI"))
            return;
        if (m_commentDepth == 0)
            matchOpenTag(index, name);
        if (same(name, u"SCRIPT"))
            m_commentDepth = std::max(0, m_commentDepth - 1);
    }

    // The stack is searched from the entry below the top down; the count of each name on it only
    // tells at once when it would find nothing, so that closing tags that match nothing cost
    // no walk down a deep stack.
    void matchOpenTag(int index, QStringView name)
    {
        if (!m_stack.empty() && m_stack.back().name == index) {
            pop();
            return;
        }
        if (m_openCount[std::size_t(index)] == 0) {
            report({u" - <", name, u"> closed but not opened."});
            return;
        }
        while (m_stack.back().name != index) {
            reportUnclosed(&m_at, m_stack.back());
            pop();
        }
        pop();
    }

    void pop()
    {
        --m_openCount[std::size_t(m_stack.back().name)];
        m_stack.pop_back();
    }

    // The two lines for an open tag that is not closed, found at `where` (nullptr: at the end
    // of the file).
    void reportUnclosed(const Position *where, const OpenTag &tag)
    {
        const QStringView name = nameOf(tag);
        const std::initializer_list<Piece> tail{u" - <",        name,      u"> opened in line ",
                                                tag.at.line,    u" char ", tag.at.column,
                                                u" not closed."};
        if (where)
            m_report.append(finding(*where, tail));
        else
            m_report.append(u"End of file"_s + cat(tail));
        m_report.append(u"     "_s +
                        finding(tag.at, {u" - Location of opening <", name, u"> tag"}));
    }

    static constexpr QStringView BodyWithFrameset =
        u" - Cannot have <BODY> and <FRAMESET> tags in same document.";

    QStringView m_text;
    const LineIndex &m_lines;
    const std::optional<bool> m_hasFrameset;
    // Where each finding of BODY beside FRAMESET goes, while that is not known.
    std::vector<std::pair<qsizetype, Position>> m_bodyWithFrameset;
    QStringList &m_report;
    const TagLists &m_lists;

    QVarLengthArray<char16_t, 64> m_name; // the current tag's name, upper-cased
    std::vector<OpenTag> m_stack;
    std::vector<int> m_openCount;
    int m_commentDepth = 0;
    bool m_inBody = false;
    bool m_bodyAfterHead = false;
    int m_lastClosed = -1; // the PairedTags index of the last closing tag outside comments
    Position m_at;
};

// ---- Section 3: tag closure and quotes -----------------------------------------------------

constexpr std::array<char16_t, 3> BracketsAndQuote{u'<', u'"', u'>'};

bool closureSection(QStringView text, const LineIndex &lines, QStringList &report)
{
    const char16_t *s = text.utf16();
    const qsizetype n = text.size();
    bool inTag = false;
    bool inQuote = false;
    bool anyFinding = false;
    // Before the first '<' a quote in the text still counts; its finding then names the start.
    qsizetype tagStart = 0;
    const auto take = [&](char16_t c, qsizetype at) {
        if (c == u'<') {
            if (inTag) {
                report.append(finding(lines.locate(tagStart),
                                      {u" - tag not properly closed (missing '>' at end)"}));
                anyFinding = true;
            }
            inTag = true;
            inQuote = false;
            tagStart = at;
        } else if (c == u'"') {
            inQuote = !inQuote;
        } else if (c == u'>') {
            inTag = false;
            if (inQuote) {
                report.append(
                    finding(lines.locate(tagStart), {u" - tag contains unterminated quote"}));
                inQuote = false;
                anyFinding = true;
            }
        }
    };
    common::forEachOf(s, 0, n, BracketsAndQuote, [&](qsizetype at) -> qsizetype {
        char16_t c = s[at];
        if (c == u'<' && at < n - 5 && s[at + 1] == u'!' && s[at + 2] == u'-' &&
            s[at + 3] == u'-') {
            // A comment is passed over; the character after it is taken as it is, whatever
            // it is (a '<' there is a tag start, not another comment).
            const qsizetype close = text.indexOf(u"-->", at + 4);
            at = (close < 0 ? n - 3 : close) + 3;
            if (at >= n)
                return n;
            c = s[at];
        }
        take(c, at);
        return at + 1;
    });
    if (anyFinding)
        report.append(QString());
    return anyFinding;
}

// ---- Section 4: image comments -------------------------------------------------------------

// The first occurrence at or after `from` of an upper-case ASCII name in any case, or -1.
qsizetype indexOfName(QStringView text, QStringView name, qsizetype from)
{
    const char16_t *s = text.utf16();
    const qsizetype last = text.size() - name.size();
    const char16_t first = name[0].unicode();
    const char16_t firstLower = lowerAscii(first);
    for (qsizetype at = std::max<qsizetype>(from, 0); at <= last; ++at) {
        if (s[at] != first && s[at] != firstLower)
            continue;
        qsizetype i = 1;
        while (i < name.size() && upperAscii(s[at + i]) == name[i].unicode())
            ++i;
        if (i == name.size())
            return at;
    }
    return -1;
}

// The first position at or after `from` of a character, or of a name in any case, for
// searches whose starting points only move forward: each part of the text is searched once.
class ForwardSearch {
public:
    ForwardSearch(QStringView text, QStringView needle) : m_text(text), m_needle(needle) {}

    qsizetype from(qsizetype position)
    {
        if (!m_searched || position < m_from || (m_found >= 0 && position > m_found)) {
            m_found = m_needle.size() == 1 ? m_text.indexOf(m_needle[0], position)
                                           : indexOfName(m_text, m_needle, position);
            m_from = position;
            m_searched = true;
        }
        return m_found;
    }

private:
    QStringView m_text;
    QStringView m_needle; // a character, or an upper-case name
    bool m_searched = false;
    qsizetype m_from = 0;
    qsizetype m_found = -1; // the first match at or after m_from, -1 for none
};

// One attribute of the image tags: where its value begins, worked out once for each place the
// name is found (tags that share their end share the places).
class ImageAttribute {
public:
    ImageAttribute(QStringView text, QStringView name)
        : m_text(text), m_name(name), m_search(text, name)
    {}

    // The position of the value's first character in the tag [tagStart, tagEnd] (tagEnd its
    // '>'), or -1.
    qsizetype value(qsizetype tagStart, qsizetype tagEnd)
    {
        const qsizetype found = m_search.from(tagStart);
        if (found < 0 || found >= tagEnd)
            return -1;
        if (found != m_lastFound) {
            m_lastFound = found;
            m_lastValue = lookUp(found + m_name.size(), tagEnd);
        }
        return m_lastValue;
    }

private:
    qsizetype lookUp(qsizetype at, qsizetype tagEnd) const
    {
        while (at < tagEnd && isAttributeBlank(m_text[at].unicode()))
            ++at;
        if (m_text[at] != u'=')
            return -1;
        ++at;
        while (at < tagEnd && isAttributeBlank(m_text[at].unicode()))
            ++at;
        return m_text[at] == u'>' ? -1 : at;
    }

    QStringView m_text;
    QStringView m_name;
    ForwardSearch m_search;
    qsizetype m_lastFound = -1;
    qsizetype m_lastValue = -1;
};

void imageSection(QStringView text, const LineIndex &lines, QStringList &report)
{
    ForwardSearch tagEnds(text, u">");
    ForwardSearch quotes(text, u"\"");
    ImageAttribute src(text, u"SRC");
    ImageAttribute alt(text, u"ALT");
    ImageAttribute width(text, u"WIDTH");
    ImageAttribute height(text, u"HEIGHT");
    bool heading = false;
    const char16_t *s = text.utf16();
    const qsizetype n = text.size();
    // Only the tags that begin "<I" are looked at.
    constexpr std::array<char16_t, 2> ImageInitial{u'I', u'i'};
    for (qsizetype at = 0; (at = common::findPair(s, at, n, u'<', ImageInitial)) < n; ++at) {
        if (at + 3 >= n || upperAscii(s[at + 2]) != u'M' || upperAscii(s[at + 3]) != u'G')
            continue;
        const qsizetype end = tagEnds.from(at + 4);
        qsizetype srcValue = -1;
        qsizetype altValue = -1;
        qsizetype widthValue = -1;
        qsizetype heightValue = -1;
        if (end >= 0) {
            srcValue = src.value(at, end);
            altValue = alt.value(at, end);
            widthValue = width.value(at, end);
            heightValue = height.value(at, end);
        }
        QString srcText;
        if (srcValue >= 0) {
            const qsizetype from = text[srcValue] == u'"' ? srcValue + 1 : srcValue;
            const qsizetype quote = quotes.from(from);
            if (quote >= 0 && quote < end)
                srcText = text.sliced(from, quote - from).toString();
        }
        const bool noAlt = altValue < 0 || (text[altValue] == u'"' && text[altValue + 1] == u'"');
        const auto missing = [&text](qsizetype value) {
            return value < 0 || convertsToZero(text, text[value] == u'"' ? value + 1 : value);
        };
        const bool noWidth = missing(widthValue);
        const bool noHeight = missing(heightValue);
        if (!noAlt && !noWidth && !noHeight)
            continue;
        if (!heading) {
            report.append(QStringLiteral("COMMENTS:"));
            heading = true;
        }
        const Position where = lines.locate(at);
        if (noAlt)
            report.append(
                finding(where, {u" - <IMG> tag (", srcText, u") has no text alternative"}));
        if (noWidth || noHeight)
            report.append(
                finding(where, {u" - <IMG> tag (", srcText, u") has no ", noWidth ? u"WIDTH " : u"",
                                noWidth && noHeight ? u"or " : u"", noHeight ? u"HEIGHT " : u"",
                                u" attribute"}));
    }
}

// ---- The tag map ---------------------------------------------------------------------------

constexpr int MapDepthLimit = 100;

QString mapIndent(int depth)
{
    QString indent(6 * depth, u' ');
    for (int level = 1; level < depth; ++level)
        indent[6 * level - 1] = u':';
    return indent;
}

// The map line of a tag: its indent, "<", the name in upper or lower case (`upper`) and ">";
// for an opening tag (`from` >= 0) then ten spaces and the text from `from` up to the next '<',
// CR or LF, at most 79 characters and never the page's last character, with "..." when it was
// cut short there.
QString mapLine(const QString &indent, QStringView opening, QStringView name, bool upper,
                QStringView text, qsizetype from)
{
    const qsizetype n = text.size();
    const auto ends = [&text](qsizetype at) {
        return text[at] == u'<' || isLineBreak(text[at].unicode());
    };
    qsizetype stop = from;
    if (from >= 0 && from < n) {
        while (stop < n - 1 && stop - from < 79 && !ends(stop))
            ++stop;
    }
    const bool following = from >= 0;
    const bool cut = following && from < n && !ends(stop);
    QString line;
    line.reserve(indent.size() + opening.size() + name.size() + 1 +
                 (following ? 10 + std::max<qsizetype>(0, stop - from) + 3 : 0));
    line += indent;
    line += opening;
    const qsizetype nameAt = line.size();
    line += name;
    char16_t *chars = reinterpret_cast<char16_t *>(line.data()) + nameAt;
    for (qsizetype i = 0; i < name.size(); ++i)
        chars[i] = upper ? upperAscii(chars[i]) : lowerAscii(chars[i]);
    line += u'>';
    if (following) {
        line += QLatin1StringView("          ");
        if (from < n)
            line += text.sliced(from, stop - from);
        if (cut)
            line += QLatin1StringView("...");
    }
    return line;
}

} // namespace

QStringList pairedTags()
{
    return tagLists().paired;
}

QStringList optionalEndTags()
{
    return tagLists().optional;
}

CheckReport checkTags(QStringView text, const CheckOptions &options)
{
    const bool parallel = text.size() >= options.parallelFromCharacters;
    const LineIndex lines(text, !parallel            ? 1
                                : options.pieces > 0 ? options.pieces
                                                     : common::pieceCount());

    CheckReport result;
    QStringList &report = result.lines;
    QStringList presence;
    QStringList closure;
    QStringList images;
    bool closureFindings = false;
    bool hasFrameset = false;
    const std::function<void()> sections[] = {
        [&] {
            const Occurrences found = findOccurrences(text);
            presenceSection(found, lines, presence);
            hasFrameset = found.first[Frameset] >= 0;
        },
        [&] { closureFindings = closureSection(text, lines, closure); },
        [&] { imageSection(text, lines, images); },
    };
    if (parallel) {
        // The structure check, the longest, runs here while the other sections run beside it.
        // Each section writes its own lines; they are joined in the report's order.
        common::Concurrently others(sections);
        StructureCheck structure(text, lines, std::nullopt, report);
        structure.run();
        others.wait();
        structure.settleFrameset(hasFrameset);
    } else {
        for (const auto &section : sections)
            section();
        StructureCheck(text, lines, hasFrameset, report).run();
    }
    report = presence + report;
    result.hasFindings = !report.isEmpty();
    if (report.isEmpty())
        report.append(QStringLiteral("NO ERRORS FOUND"));
    report.append(QString());
    report += closure;
    result.hasFindings = result.hasFindings || closureFindings;
    report += images;
    return result;
}

void forEachMapLine(QStringView text, int level, const std::function<void(MapLine &&)> &take)
{
    const int limit = level <= 0 ? MapDepthLimit : std::min(level - 1, MapDepthLimit);
    std::array<QString, MapDepthLimit + 1> indents;
    const auto indent = [&indents](int depth) -> const QString & {
        QString &cached = indents[std::size_t(depth)];
        if (cached.isNull())
            cached = mapIndent(depth);
        return cached;
    };
    const TagLists &lists = tagLists();
    const qsizetype n = text.size();
    int depth = 0;
    qsizetype at = 0;
    while ((at = text.indexOf(u'<', at)) >= 0) {
        if (startsWithAt(text, at, u"<!--")) {
            if (depth <= limit)
                take({cat({indent(depth), u"<!-- ... -->"}), int(at)});
            const qsizetype close = text.indexOf(u"-->", at + 4);
            if (close < 0)
                break;
            at = close + 3;
            continue;
        }
        qsizetype stop = at + 1;
        while (stop < n && text[stop] != u' ' && text[stop] != u'>')
            ++stop;
        // "<NAME" or "</NAME", as written.
        const QStringView written = text.sliced(at, stop - at);
        if (written.size() >= 2 && written[1] == u'/') {
            const QStringView name = written.sliced(2);
            const bool listItem =
                sameUpper(name, u"LI") || sameUpper(name, u"DD") || sameUpper(name, u"DT");
            if (!listItem)
                depth = std::max(0, depth - 1);
            if (depth <= limit)
                take({mapLine(indent(depth), u"</", name, !listItem, text, -1), int(at)});
        } else {
            const QStringView name = written.sliced(1);
            const bool nests =
                !sameUpper(name, u"P") && !sameUpper(name, u"LI") && pairedIndex(lists, name) >= 0;
            if (depth <= limit)
                take({mapLine(indent(depth), u"<", name, nests, text, stop + 1), int(at)});
            if (nests)
                ++depth;
        }
        at = stop;
    }
}

QList<MapLine> mapTags(QStringView text, int level)
{
    QList<MapLine> map;
    // At every depth nearly every tag has its line: room for them all at once.
    if (level <= 0)
        map.reserve(std::count(text.begin(), text.end(), u'<'));
    forEachMapLine(text, level, [&map](MapLine &&line) { map.append(std::move(line)); });
    return map;
}

std::optional<workspace::TextRange> reportLineTarget(QStringView text, const QString &line)
{
    const int n = int(text.size());
    if (line.isEmpty() || line.startsWith(u"NO ERRORS FOUND"))
        return std::nullopt;
    if (line.startsWith(u"End of file"))
        return workspace::TextRange{n, 0};
    qsizetype first = 0;
    while (first < line.size() && line[first] == u' ')
        ++first;
    const QStringView entry = QStringView(line).sliced(first);
    const int lineNumber = cDecimal(entry.mid(4, 5));
    if (lineNumber < 1)
        return std::nullopt;
    qsizetype space = -1;
    for (int spaces = 0; spaces < 3; ++spaces) {
        space = entry.indexOf(u' ', space + 1);
        if (space < 0)
            break;
    }
    const int column = space < 0 ? 0 : cDecimal(entry.mid(space + 1, 5));

    // The start of line `lineNumber`, the end of the text when there are fewer lines.
    const char16_t *s = text.utf16();
    qsizetype start = 0;
    for (int breaks = 0; breaks < lineNumber - 1;) {
        if (start >= n) {
            start = n;
            break;
        }
        const char16_t c = s[start++];
        if (c == u'\r') {
            if (start < n && s[start] == u'\n')
                ++start;
            ++breaks;
        } else if (c == u'\n') {
            ++breaks;
        }
    }
    // A column of 0 (no digits where it stands) is the line's start.
    const qsizetype at = std::min<qsizetype>(start + std::max(column, 1) - 1, n);
    if (at >= n)
        return workspace::TextRange{n, 0};
    const qsizetype close = text.indexOf(u'>', at);
    return workspace::TextRange{int(at), int((close < 0 ? n : close + 1) - at)};
}

workspace::TextRange mapLineTarget(QStringView text, int position)
{
    const int n = int(text.size());
    const int at = std::clamp(position, 0, n);
    if (startsWithAt(text, at, u"<!--")) {
        const qsizetype close = text.indexOf(u"-->", at + 4);
        return {at, int(close < 0 ? n - at : close + 3 - at)};
    }
    if (at >= n)
        return {n, 0};
    qsizetype stop = at + 1;
    while (stop < n && text[stop] != u' ' && text[stop] != u'>')
        ++stop;
    return {at, int(stop - at)};
}

} // namespace vm::tagcheck
