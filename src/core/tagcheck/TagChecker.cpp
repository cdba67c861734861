#include "core/tagcheck/TagChecker.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <vector>

namespace vm::tagcheck {

namespace {

constexpr QStringView PairedTagsText =
    u"A ACRONYM ADDRESS APPLET B BDO BIG BLOCKQUOTE BODY BUTTON CAPTION CENTER CITE CODE DEL DFN "
    u"DIR DIV DL EM FONT FORM FRAMESET H1 H2 H3 H4 H5 H6 HEAD HTML I IFRAME INS KBD LABEL LEGEND "
    u"MAP MENU NOBR NOFRAMES NOSCRIPT OBJECT OL PRE Q S SAMP SCRIPT SELECT SMALL SPAN STRIKE "
    u"STRONG STYLE SUB SUP TABLE TBODY TD TEXTAREA TFOOT TH THEAD TITLE TR TT U UL VAR P";
constexpr QStringView OptionalEndTagsText =
    u"!DOCTYPE P BR BASEFONT BASE BGSOUND COL COLGROUP DD DT FIELDSET META EMBED FRAME HR IMG "
    u"INPUT ISINDEX LI LINK NEXTID OPTION PARAM AREA SOUND TAB";

// The two word lists, and their names for looking up views of the page without copying them.
struct TagLists {
    QStringList paired;
    QStringList optional;
    QHash<QStringView, int> pairedIndex;
    QHash<QStringView, int> optionalIndex;

    TagLists()
        : paired(PairedTagsText.toString().split(u' ')),
          optional(OptionalEndTagsText.toString().split(u' '))
    {
        for (int i = 0; i < paired.size(); ++i)
            pairedIndex.insert(QStringView(paired[i]), i);
        for (int i = 0; i < optional.size(); ++i)
            optionalIndex.insert(QStringView(optional[i]), i);
    }
    TagLists(const TagLists &) = delete;
    TagLists &operator=(const TagLists &) = delete;
};

const TagLists &tagLists()
{
    static const TagLists lists;
    return lists;
}

// Tag names are compared upper-cased. Only ASCII letters change: a tag name the check knows is
// ASCII, and the upper-cased text keeps every position of the page.
constexpr char16_t upperAscii(char16_t c)
{
    return c >= u'a' && c <= u'z' ? char16_t(c - (u'a' - u'A')) : c;
}
constexpr char16_t lowerAscii(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
}

QString upperCased(QStringView text)
{
    QString out(text.size(), Qt::Uninitialized);
    const char16_t *from = text.utf16();
    char16_t *to = reinterpret_cast<char16_t *>(out.data());
    for (qsizetype i = 0; i < text.size(); ++i)
        to[i] = upperAscii(from[i]);
    return out;
}

QString lowerCased(QStringView text)
{
    QString out(text.size(), Qt::Uninitialized);
    const char16_t *from = text.utf16();
    char16_t *to = reinterpret_cast<char16_t *>(out.data());
    for (qsizetype i = 0; i < text.size(); ++i)
        to[i] = lowerAscii(from[i]);
    return out;
}

// The pieces joined, in one allocation.
QString cat(std::initializer_list<QStringView> parts)
{
    qsizetype size = 0;
    for (const QStringView part : parts)
        size += part.size();
    QString out;
    out.reserve(size);
    for (const QStringView part : parts)
        out += part;
    return out;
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

// The lines of a page: where each begins and where its line break (CR LF, lone CR or lone LF)
// begins, so that a position can be told as a line and a column.
class LineIndex {
public:
    explicit LineIndex(QStringView text)
    {
        const char16_t *s = text.utf16();
        const qsizetype n = text.size();
        m_starts.reserve(std::size_t(n / 48 + 1));
        m_ends.reserve(std::size_t(n / 48 + 1));
        m_starts.push_back(0);
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t c = s[i];
            if (c > u'\r' || !isLineBreak(c))
                continue;
            m_ends.push_back(i);
            if (c == u'\r' && i + 1 < n && s[i + 1] == u'\n')
                ++i;
            m_starts.push_back(i + 1);
        }
        m_ends.push_back(n);
    }

    qsizetype count() const { return qsizetype(m_starts.size()); }
    qsizetype start(qsizetype line) const { return m_starts[std::size_t(line)]; }
    qsizetype end(qsizetype line) const { return m_ends[std::size_t(line)]; }

    // The 0-based line of the character at `position`.
    qsizetype lineOf(qsizetype position) const
    {
        const auto after = std::upper_bound(m_starts.begin(), m_starts.end(), position);
        return qsizetype(after - m_starts.begin()) - 1;
    }
    // "Line L char C" of the character at `position` (both 1-based).
    QString prefix(qsizetype position) const
    {
        const qsizetype line = lineOf(position);
        return prefix(line + 1, position - m_starts[std::size_t(line)] + 1);
    }
    static QString prefix(qsizetype line, qsizetype column)
    {
        return cat({u"Line ", QString::number(line), u" char ", QString::number(column)});
    }

private:
    std::vector<qsizetype> m_starts;
    std::vector<qsizetype> m_ends;
};

bool startsWithAt(QStringView text, qsizetype at, QStringView what)
{
    return at + what.size() <= text.size() && text.sliced(at, what.size()) == what;
}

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

// ---- Section 1: presence and single occurrence ------------------------------------------------

// The names of the single-occurrence tests, in the order the report gives them, with FRAMESET
// (only ever tested for presence) among them so that one pass finds them all.
enum Occurrence { Html, Head, Title, Body, Frameset, EndTitle, EndHead, EndBody, EndHtml, Names };
constexpr std::array<QStringView, Names> OccurrenceNames{
    u"HTML", u"HEAD", u"TITLE", u"BODY", u"FRAMESET", u"/TITLE", u"/HEAD", u"/BODY", u"/HTML"};

struct Occurrences {
    // The first two positions of "<" NAME (-1 for none).
    std::array<qsizetype, Names> first;
    std::array<qsizetype, Names> second;
    bool exactHtml = false; // "<HTML>"
    bool exactHead = false; // "<HEAD>"

    Occurrences()
    {
        first.fill(-1);
        second.fill(-1);
    }
};

Occurrences findOccurrences(QStringView upper)
{
    Occurrences found;
    for (qsizetype at = upper.indexOf(u'<'); at >= 0; at = upper.indexOf(u'<', at + 1)) {
        if (at + 1 >= upper.size())
            break;
        const char16_t next = upper[at + 1].unicode();
        if (next != u'H' && next != u'T' && next != u'B' && next != u'F' && next != u'/')
            continue;
        for (int name = 0; name < Names; ++name) {
            if (!startsWithAt(upper, at + 1, OccurrenceNames[std::size_t(name)]))
                continue;
            if (found.first[std::size_t(name)] < 0)
                found.first[std::size_t(name)] = at;
            else if (found.second[std::size_t(name)] < 0)
                found.second[std::size_t(name)] = at;
            if (name == Html && startsWithAt(upper, at, u"<HTML>"))
                found.exactHtml = true;
            if (name == Head && startsWithAt(upper, at, u"<HEAD>"))
                found.exactHead = true;
            break; // no two of the names begin alike
        }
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
    report.append(cat({lines.prefix(first), u" - Only one <", tagName, u"> tag allowed."}));
    // Another match in the first match's line says no more than the line above.
    if (lines.lineOf(second) != lines.lineOf(first))
        report.append(
            cat({u"     ", lines.prefix(second), u" - Location of second <", tagName, u"> tag."}));
}

void presenceSection(const Occurrences &found, const LineIndex &lines, QStringList &report)
{
    if (!found.exactHtml)
        report.append(QStringLiteral("Line 1 Char 1 - No opening <HTML> tag."));
    else
        singleOccurrence(found, Html, lines, report);
    if (!found.exactHead)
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

class StructureCheck {
public:
    StructureCheck(QStringView upper, const LineIndex &lines, bool hasFrameset, QStringList &report)
        : m_upper(upper), m_lines(lines), m_hasFrameset(hasFrameset), m_report(report),
          m_lists(tagLists()), m_openCount(std::size_t(m_lists.paired.size()), 0)
    {}

    void run()
    {
        const char16_t *s = m_upper.utf16();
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
                    m_line = line + 1;
                    m_column = at - start + 1;
                    if (stop - at >= 2 && s[at + 1] == u'/')
                        closingTag(m_upper.sliced(at + 2, stop - at - 2));
                    else
                        openingTag(m_upper.sliced(at + 1, stop - at - 1));
                    at = stop + 1;
                } else {
                    ++at;
                }
            }
        }
        while (!m_stack.empty()) {
            reportUnclosed(QStringLiteral("End of file"), m_stack.back());
            m_stack.pop_back();
        }
    }

private:
    struct OpenTag {
        int name; // its index in PairedTags
        qsizetype line;
        qsizetype column;
    };

    void finding(std::initializer_list<QStringView> tail)
    {
        QString line = LineIndex::prefix(m_line, m_column);
        for (const QStringView part : tail)
            line += part;
        m_report.append(line);
    }

    QStringView nameOf(const OpenTag &tag) const { return m_lists.paired[tag.name]; }

    void openingTag(QStringView name)
    {
        if (name == u"BODY" || name == u"FRAMESET")
            m_inBody = true;
        if (name.startsWith(u"!--"))
            ++m_commentDepth;
        if (name == u"SCRIPT")
            ++m_commentDepth;
        if (m_commentDepth == 0) {
            if (!m_inBody && !listedIn(QLatin1StringView(HeadAllowedTags), name))
                finding({u" - <", name, u"> tag cannot be placed in <HEAD> section."});
            if (m_inBody && listedIn(QLatin1StringView(HeadOnlyTags), name))
                finding({u" - <", name, u"> tag can only be placed in <HEAD> section."});
        }
        if (name.isEmpty() || name.startsWith(u'!') || m_lists.optionalIndex.contains(name))
            return;
        if (m_commentDepth != 0)
            return;
        const int index = m_lists.pairedIndex.value(name, -1);
        if (index < 0) {
            finding({u" - Unrecognised opening tag <", name, u">."});
            return;
        }
        const bool bodyOrFrameset = name == u"BODY" || name == u"FRAMESET";
        if (m_lastClosed == u"HEAD" && !bodyOrFrameset && !m_bodyAfterHead) {
            finding({u" - <BODY> or <FRAMESET> tag should follow </HEAD> tag."});
            m_bodyAfterHead = true;
        }
        if (name == u"BODY" && m_hasFrameset)
            finding({u" - Cannot have <BODY> and <FRAMESET> tags in same document."});
        if (name == u"BODY" && m_lastClosed != u"HEAD")
            finding({u" - </HEAD> should precede <BODY> tag."});
        if (!m_stack.empty()) {
            const QStringView top = nameOf(m_stack.back());
            if (top == u"TABLE" && name != u"TR" && name != u"CAPTION" && name != u"TBODY" &&
                name != u"COLGROUP" && name != u"THEAD")
                finding({u" - <TR>, <THEAD>, <TBODY>, <COLGROUP> or <CAPTION> should follow "
                         u"<TABLE>."});
            if (top == u"TR" && name != u"TD" && name != u"TH")
                finding({u" - <TD> or <TH> should follow <TR>."});
        }
        m_stack.push_back({index, m_line, m_column});
        ++m_openCount[std::size_t(index)];
        if (bodyOrFrameset)
            m_bodyAfterHead = true;
    }

    void closingTag(QStringView name)
    {
        int index = -1;
        if (m_commentDepth == 0) {
            index = m_lists.pairedIndex.value(name, -1);
            if (index < 0) {
                if (name == u"DT" || name == u"DD" || name == u"LI" || name == u"OPTION")
                    finding({u" - Unnecessary closing tag </", name, u">."});
                else
                    finding({u" - Unrecognised closing tag </", name, u">."});
                return;
            }
            if (name == u"TABLE" && m_lastClosed != u"TR")
                finding({u" - </TR> should precede </TABLE>."});
            if (name == u"TR" && m_lastClosed != u"TD" && m_lastClosed != u"TH")
                finding({u" - </TD> or </TH> should precede </TR>."});
            m_lastClosed = m_lists.paired[index];
        }
        if (name == u"P" || name == u"LI")
            return;
        if (m_commentDepth == 0)
            matchOpenTag(index, name);
        if (name == u"SCRIPT")
            m_commentDepth = std::max(0, m_commentDepth - 1);
    }

    // The search below the top is the design's; the count of each name on the stack only
    // tells at once when it would find nothing, so that closing tags that match nothing cost
    // no walk down a deep stack.
    void matchOpenTag(int index, QStringView name)
    {
        if (!m_stack.empty() && m_stack.back().name == index) {
            pop();
            return;
        }
        if (m_openCount[std::size_t(index)] == 0) {
            finding({u" - <", name, u"> closed but not opened."});
            return;
        }
        const QString here = LineIndex::prefix(m_line, m_column);
        while (m_stack.back().name != index) {
            reportUnclosed(here, m_stack.back());
            pop();
        }
        pop();
    }

    void pop()
    {
        --m_openCount[std::size_t(m_stack.back().name)];
        m_stack.pop_back();
    }

    void reportUnclosed(const QString &where, const OpenTag &tag)
    {
        const QString line = QString::number(tag.line);
        const QString column = QString::number(tag.column);
        const QStringView name = nameOf(tag);
        m_report.append(cat({where, u" - <", name, u"> opened in line ", line, u" char ", column,
                             u" not closed."}));
        m_report.append(cat(
            {u"     Line ", line, u" char ", column, u" - Location of opening <", name, u"> tag"}));
    }

    QStringView m_upper;
    const LineIndex &m_lines;
    const bool m_hasFrameset;
    QStringList &m_report;
    const TagLists &m_lists;

    std::vector<OpenTag> m_stack;
    std::vector<int> m_openCount;
    int m_commentDepth = 0;
    bool m_inBody = false;
    bool m_bodyAfterHead = false;
    QStringView m_lastClosed;
    qsizetype m_line = 0;
    qsizetype m_column = 0;
};

// ---- Section 3: tag closure and quotes -----------------------------------------------------

bool closureSection(QStringView text, const LineIndex &lines, QStringList &report)
{
    const char16_t *s = text.utf16();
    const qsizetype n = text.size();
    bool inTag = false;
    bool inQuote = false;
    bool anyFinding = false;
    // Before the first '<' a quote in the text still counts; its finding then names the start.
    qsizetype tagStart = 0;
    for (qsizetype at = 0; at < n; ++at) {
        char16_t c = s[at];
        if (c != u'<' && c != u'"' && c != u'>')
            continue;
        if (c == u'<' && at < n - 5 && s[at + 1] == u'!' && s[at + 2] == u'-' &&
            s[at + 3] == u'-') {
            const qsizetype close = text.indexOf(u"-->", at + 4);
            at = (close < 0 ? n - 3 : close) + 3;
            if (at >= n)
                break;
            c = s[at];
        }
        if (c == u'<') {
            if (inTag) {
                report.append(cat(
                    {lines.prefix(tagStart), u" - tag not properly closed (missing '>' at end)"}));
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
                report.append(cat({lines.prefix(tagStart), u" - tag contains unterminated quote"}));
                inQuote = false;
                anyFinding = true;
            }
        }
    }
    if (anyFinding)
        report.append(QString());
    return anyFinding;
}

// ---- Section 4: image comments -------------------------------------------------------------

// The first position at or after `from` of something searched for in the text, for searches
// whose starting points only move forward: each part of the text is searched once.
class ForwardSearch {
public:
    ForwardSearch(QStringView text, QStringView needle) : m_text(text), m_needle(needle) {}

    qsizetype from(qsizetype position)
    {
        if (!m_searched || position < m_from || (m_found >= 0 && position > m_found)) {
            m_found = m_text.indexOf(m_needle, position);
            m_from = position;
            m_searched = true;
        }
        return m_found;
    }

private:
    QStringView m_text;
    QStringView m_needle;
    bool m_searched = false;
    qsizetype m_from = 0;
    qsizetype m_found = -1; // the first match at or after m_from, -1 for none
};

// One attribute of the image tags: where its value begins, worked out once for each place the
// name is found (tags that share their end share the places).
class ImageAttribute {
public:
    ImageAttribute(QStringView upper, QStringView name)
        : m_upper(upper), m_name(name), m_search(upper, name)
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
        while (at < tagEnd && isAttributeBlank(m_upper[at].unicode()))
            ++at;
        if (m_upper[at] != u'=')
            return -1;
        ++at;
        while (at < tagEnd && isAttributeBlank(m_upper[at].unicode()))
            ++at;
        return m_upper[at] == u'>' ? -1 : at;
    }

    QStringView m_upper;
    QStringView m_name;
    ForwardSearch m_search;
    qsizetype m_lastFound = -1;
    qsizetype m_lastValue = -1;
};

void imageSection(QStringView text, QStringView upper, const LineIndex &lines, QStringList &report)
{
    ForwardSearch tagEnds(upper, u">");
    ForwardSearch quotes(text, u"\"");
    ImageAttribute src(upper, u"SRC");
    ImageAttribute alt(upper, u"ALT");
    ImageAttribute width(upper, u"WIDTH");
    ImageAttribute height(upper, u"HEIGHT");
    bool heading = false;
    for (qsizetype at = upper.indexOf(u"<IMG"); at >= 0; at = upper.indexOf(u"<IMG", at + 4)) {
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
        const QString prefix = cat({lines.prefix(at), u" - <IMG> tag (", srcText, u") has no "});
        if (noAlt)
            report.append(cat({prefix, u"text alternative"}));
        if (noWidth || noHeight)
            report.append(
                cat({prefix, noWidth ? u"WIDTH " : u"", noWidth && noHeight ? u"or " : u"",
                     noHeight ? u"HEIGHT " : u"", u" attribute"}));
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

// The text shown after an opening tag whose name ended just before `from`: up to the next '<',
// CR or LF, at most 79 characters and never the page's last character, "..." when it was cut
// short there.
QString followingText(QStringView text, qsizetype from)
{
    const qsizetype n = text.size();
    const auto ends = [&text](qsizetype at) {
        return text[at] == u'<' || isLineBreak(text[at].unicode());
    };
    QString out(10, u' ');
    if (from >= n)
        return out;
    qsizetype stop = from;
    while (stop < n - 1 && stop - from < 79 && !ends(stop))
        ++stop;
    out += text.sliced(from, stop - from);
    if (!ends(stop))
        out += u"...";
    return out;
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

CheckReport checkTags(QStringView text)
{
    CheckReport result;
    QStringList &report = result.lines;
    const QString upper = upperCased(text);
    const LineIndex lines(text);

    const Occurrences found = findOccurrences(upper);
    presenceSection(found, lines, report);
    StructureCheck(upper, lines, found.first[Frameset] >= 0, report).run();
    result.hasFindings = !report.isEmpty();
    if (report.isEmpty())
        report.append(QStringLiteral("NO ERRORS FOUND"));
    report.append(QString());

    if (closureSection(text, lines, report))
        result.hasFindings = true;
    imageSection(text, upper, lines, report);
    return result;
}

QList<MapLine> mapTags(QStringView text, int level)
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
    QList<MapLine> map;
    int depth = 0;
    qsizetype at = 0;
    while ((at = text.indexOf(u'<', at)) >= 0) {
        if (startsWithAt(text, at, u"<!--")) {
            if (depth <= limit)
                map.append({cat({indent(depth), u"<!-- ... -->"}), int(at)});
            const qsizetype close = text.indexOf(u"-->", at + 4);
            if (close < 0)
                break;
            at = close + 3;
            continue;
        }
        qsizetype stop = at + 1;
        while (stop < n && text[stop] != u' ' && text[stop] != u'>')
            ++stop;
        const QString tag = cat({upperCased(text.sliced(at, stop - at)), u">"});
        if (stop - at >= 2 && text[at + 1] == u'/') {
            const bool listItem = tag == u"</LI>" || tag == u"</DD>" || tag == u"</DT>";
            if (!listItem)
                depth = std::max(0, depth - 1);
            if (depth <= limit)
                map.append({indent(depth) + (listItem ? lowerCased(tag) : tag), int(at)});
        } else {
            const QStringView name = QStringView(tag).sliced(1, tag.size() - 2);
            const bool nests = name != u"P" && name != u"LI" && lists.pairedIndex.contains(name);
            if (depth <= limit)
                map.append({cat({indent(depth), u"<", nests ? name.toString() : lowerCased(name),
                                 u">", followingText(text, stop + 1)}),
                            int(at)});
            if (nests)
                ++depth;
        }
        at = stop;
    }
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
