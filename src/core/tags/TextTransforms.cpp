/*
 * Computes text changes for HTML and Perl sources without touching the text itself. The changing
 * functions return one TextEdit, with the selection to set afterwards, or nullopt when nothing
 * would change. Most of them rebuild the whole text and let editBetween cut it down to the part
 * that differs; the two case commands build their edit directly. The tag helpers at the top are
 * shared, so that elements with raw content are found in the same way throughout. textOnly stands
 * apart: it passes a copy through a chain of steps whose order matters and returns plain text.
 */
#include "core/tags/TextTransforms.h"

#include <QList>

#include <algorithm>
#include <utility>

namespace vm::tags {

using workspace::TextEdit;

namespace {

bool isAsciiUpper(QChar c)
{
    return c >= u'A' && c <= u'Z';
}
bool isAsciiLower(QChar c)
{
    return c >= u'a' && c <= u'z';
}
// The two cases lie 32 codes apart in ASCII; a letter outside A to Z and a to z passes unchanged.
QChar asciiUpper(QChar c)
{
    return isAsciiLower(c) ? QChar(c.unicode() - 32) : c;
}
QChar asciiLower(QChar c)
{
    return isAsciiUpper(c) ? QChar(c.unicode() + 32) : c;
}

// Whether `word` stands at `pos` of `text`, letter case aside.
bool at(QStringView text, qsizetype pos, QStringView word)
{
    // The bounds are tested first because sliced() needs a range inside the text. Callers may
    // therefore ask at or past the text's end and get false.
    return pos >= 0 && pos + word.size() <= text.size() &&
           text.sliced(pos, word.size()).compare(word, Qt::CaseInsensitive) == 0;
}

// Whether a tag name that started before `pos` ends there.
bool nameEndsAt(QStringView text, qsizetype pos)
{
    // Keeps "<pre" from matching "<preview>", while "<pre>", "<pre class" and a name cut off by
    // the text's end do match.
    return pos >= text.size() || !text[pos].isLetterOrNumber();
}

// Whether the tag `name` (with its '<', or "</") starts at `pos`.
bool tagAt(QStringView text, qsizetype pos, QStringView name)
{
    return at(text, pos, name) && nameEndsAt(text, pos + name.size());
}

// Where the end tag "</`name`" (any case, blanks allowed before '>') that closes an element of
// that name starts, from `from` on; -1 when there is none.
qsizetype endTagFrom(QStringView text, qsizetype from, QStringView endName)
{
    // A longer name with the same beginning is passed over, so a search for "</pre" goes on after
    // "</prefix>".
    for (qsizetype pos = text.indexOf(endName, from, Qt::CaseInsensitive); pos >= 0;
         pos = text.indexOf(endName, pos + 1, Qt::CaseInsensitive)) {
        if (nameEndsAt(text, pos + endName.size()))
            return pos;
    }
    return -1;
}

// Just after the '>' that ends the tag starting at `pos`, skipping quoted values; the text's
// end when there is none.
qsizetype tagEnd(QStringView text, qsizetype pos)
{
    QChar quote;
    for (qsizetype i = pos + 1; i < text.size(); ++i) {
        const QChar c = text[i];
        // Inside quotes only the same quote character counts, so the '>' in alt="a > b" does not
        // end the tag. A quote left open runs to the text's end.
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'>') {
            return i + 1;
        }
    }
    return text.size();
}

// The spans of the PRE and TEXTAREA elements, from their start tag to the end of their end tag
// (to the text's end without one).
QList<std::pair<qsizetype, qsizetype>> preformattedSpans(QStringView text)
{
    QList<std::pair<qsizetype, qsizetype>> spans;
    qsizetype pos = text.indexOf(u'<');
    while (pos >= 0) {
        QStringView endName;
        if (tagAt(text, pos, u"<pre"))
            endName = u"</pre";
        else if (tagAt(text, pos, u"<textarea"))
            endName = u"</textarea";
        if (endName.isEmpty()) {
            pos = text.indexOf(u'<', pos + 1);
            continue;
        }
        // What lies inside the element is not examined, so a TEXTAREA within a PRE gives no span
        // of its own. The spans come out in text order without overlapping, which
        // Lines::preformatted relies on.
        const qsizetype end = endTagFrom(text, pos + 1, endName);
        if (end < 0) {
            spans.append({pos, text.size()});
            break;
        }
        const qsizetype after = tagEnd(text, end);
        spans.append({pos, after});
        pos = text.indexOf(u'<', after);
    }
    return spans;
}

// Walks the lines of a text (a final "\r\n" ends the last line), telling for each whether a
// PRE or TEXTAREA element covers any of it.
class Lines {
public:
    // Without spans, preformatted answers false for each line.
    explicit Lines(QStringView text, bool withSpans)
        : m_text(text), m_spans(withSpans ? preformattedSpans(text) : decltype(m_spans)())
    {}
    // The next line as start and length (without its break); false after the last one.
    bool next(qsizetype &start, qsizetype &length, bool &hasBreak)
    {
        // An empty text has no lines at all, and after a final "\r\n" the position equals the
        // size, so no empty last line is reported.
        if (m_pos >= m_text.size())
            return false;
        start = m_pos;
        const qsizetype brk = m_text.indexOf(u"\r\n", m_pos);
        hasBreak = brk >= 0;
        length = (hasBreak ? brk : m_text.size()) - m_pos;
        m_pos = hasBreak ? brk + 2 : m_text.size();
        return true;
    }
    // Ask in ascending line order: m_span moves only forward, which keeps a whole walk linear.
    // Spans that end at or before the line's start are done with. One that merely touches the line
    // makes the whole line count as preformatted.
    bool preformatted(qsizetype start, qsizetype length)
    {
        while (m_span < m_spans.size() && m_spans[m_span].second <= start)
            ++m_span;
        return m_span < m_spans.size() && m_spans[m_span].first <= start + length;
    }

private:
    QStringView m_text;
    QList<std::pair<qsizetype, qsizetype>> m_spans;
    // The first span that may still reach the current line.
    qsizetype m_span = 0;
    qsizetype m_pos = 0;
};

// Carries a position in the old text over to the new one. With 3 characters at position 4 replaced
// by 1, position 9 becomes 7, while position 6, inside the replaced part, becomes 5, the end of
// the insertion. A position at the very start of the edit stays in front of it.
int mapPosition(int p, const TextEdit &edit)
{
    if (p <= edit.start)
        return p;
    if (p >= edit.start + edit.removed)
        return p + int(edit.inserted.size()) - edit.removed;
    return edit.start + std::min(p - edit.start, int(edit.inserted.size()));
}

// Brings a selection into the text: the start first, then the length against what is left after
// it. A negative length becomes 0.
std::pair<int, int> clampedSelection(QStringView text, int start, int length)
{
    const int size = int(text.size());
    start = std::clamp(start, 0, size);
    length = std::clamp(length, 0, size - start);
    return {start, length};
}

// The line that holds `pos`, 0-based; a position between a CR and its LF belongs to the line
// the break ends.
int lineOf(QStringView text, qsizetype pos)
{
    pos = std::clamp<qsizetype>(pos, 0, text.size());
    return int(text.first(pos).count(u"\r\n"));
}

} // namespace

// Finds the smallest single stretch that turns one text into the other by skipping the common
// beginning and the common end. Changes far apart therefore become one edit that also covers the
// unchanged text between them.
std::optional<TextEdit> editBetween(QStringView before, const QString &after, int selectionStart,
                                    int selectionLength)
{
    const qsizetype common = std::min(before.size(), after.size());
    qsizetype head = 0;
    while (head < common && before[head] == after[head])
        ++head;
    if (head == before.size() && head == after.size())
        return std::nullopt;
    qsizetype tail = 0;
    // The end may not reach back into the part already matched as the beginning. For "aaa" and
    // "aa" the head takes 2 characters and leaves the tail none, so one character is removed;
    // counting both in full would make the removed length negative.
    while (tail < common - head &&
           before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    TextEdit edit;
    edit.start = int(head);
    edit.removed = int(before.size() - head - tail);
    edit.inserted = after.sliced(head, after.size() - head - tail);
    const auto [start, length] = clampedSelection(before, selectionStart, selectionLength);
    edit.selectionStart = mapPosition(start, edit);
    // Both ends are mapped on their own, so the selection grows or shrinks with changes inside it.
    edit.selectionLength = mapPosition(start + length, edit) - edit.selectionStart;
    return edit;
}

namespace {

// The whole text in upper or lower case by the full case rules, one character at a time and
// appended as it goes ('\u00df' becomes "SS"): the same result as QString's own conversion,
// which makes room inside the text for every character that grows and so takes time with the
// square of a big text's length.
QString fullCase(QStringView text, bool upper)
{
    const qsizetype size = text.size();
    QString result(size, Qt::Uninitialized);
    QChar *out = result.data();
    // The room from w to the end of the result is at least as large as the text still to read.
    // That is why the ASCII branch can write without a check.
    qsizetype w = 0;
    const QChar *data = text.data();
    for (qsizetype i = 0; i < size;) {
        const char16_t c = data[i].unicode();
        if (c < 0x80) {
            out[w++] = QChar(upper ? (c >= u'a' && c <= u'z' ? char16_t(c - 32) : c)
                                   : (c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c));
            ++i;
            continue;
        }
        // A surrogate pair is converted as one character; its halves alone have no case.
        const qsizetype n =
            QChar::isHighSurrogate(c) && i + 1 < size && data[i + 1].isLowSurrogate() ? 2 : 1;
        const QString one =
            upper ? text.sliced(i, n).toString().toUpper() : text.sliced(i, n).toString().toLower();
        i += n;
        // For "ßa" in upper case the result starts with 2 characters. After the first character is
        // read, "SS" and the remaining letter need 3, so it grows to 3 and ends as "SSA".
        if (w + one.size() + (size - i) > result.size()) {
            // A character that grows: room for it and the rest, with some to spare.
            result.resize(std::max(result.size() * 5 / 4, w + one.size() + (size - i)));
            // resize may move the buffer, so the write pointer is fetched again.
            out = result.data();
        }
        for (const QChar m : one)
            out[w++] = m;
    }
    // Cuts off the spare room, whose content was never set.
    result.resize(w);
    return result;
}

} // namespace

QString changeCase(QStringView text, CaseMode mode)
{
    // Only these two modes use the full case rules and may change the length. The others below
    // change ASCII letters alone, one for one, so text and result share their positions.
    if (mode == CaseMode::Upper || mode == CaseMode::Lower)
        return fullCase(text, mode == CaseMode::Upper);
    QString result = text.toString();
    QChar *data = result.data();
    for (qsizetype i = 0; i < result.size(); ++i) {
        const QChar c = data[i];
        if (!isAsciiUpper(c) && !isAsciiLower(c))
            continue;
        switch (mode) {
        case CaseMode::Toggle:
            data[i] = isAsciiLower(c) ? asciiUpper(c) : asciiLower(c);
            break;
        case CaseMode::Sentence:
            // Only the first character of the whole text can become a capital, not the start of
            // each sentence: "one. TWO" becomes "One. two".
            data[i] = i == 0 ? asciiUpper(c) : asciiLower(c);
            break;
        case CaseMode::Initial:
            // A word starts at the beginning or after a space; a hyphen, Tab or line break does
            // not start one. "new york-city" becomes "New York-city".
            data[i] = i == 0 || text[i - 1] == u' ' ? asciiUpper(c) : asciiLower(c);
            break;
        case CaseMode::Upper:
        case CaseMode::Lower:
            break;
        }
    }
    return result;
}

std::optional<TextEdit> changeSelectionCase(QStringView text, int selectionStart,
                                            int selectionLength, CaseMode mode)
{
    const auto [start, length] = clampedSelection(text, selectionStart, selectionLength);
    const QString converted = changeCase(text.sliced(start, length), mode);
    // An empty selection ends here too, since it converts to itself.
    if (converted == text.sliced(start, length))
        return std::nullopt;
    // Replaces the whole selection and selects the converted text, which can be longer than
    // before.
    TextEdit edit{start, length, converted, start, int(converted.size())};
    return edit;
}

std::optional<TextEdit> setTagCase(QStringView text, bool upper, int selectionStart,
                                   int selectionLength)
{
    QString result;
    // The first and last changed positions bound the edit. Upper case on <a href="X.htm"> changes
    // positions 1 to 6, so the edit replaces "a href" by "A HREF" and leaves the rest alone.
    qsizetype first = -1;
    qsizetype last = -1;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const qsizetype open = text.indexOf(u'<', i);
        if (open < 0)
            break;
        if (at(text, open, u"<!--")) {
            const qsizetype close = text.indexOf(u"-->", open + 4);
            if (close < 0)
                break;
            // Comments, and the "<?" and "<%" blocks below, are jumped over whole. If one is never
            // closed the scan ends there, but the changes found before it still count.
            i = close + 3;
            continue;
        }
        if (at(text, open, u"<?") || at(text, open, u"<%")) {
            const qsizetype close = text.indexOf(text[open + 1] == u'?' ? u"?>" : u"%>", open + 2);
            if (close < 0)
                break;
            i = close + 2;
            continue;
        }
        // Remembered before the tag is converted, because the content of SCRIPT and STYLE must
        // keep its case.
        QStringView rawEnd;
        if (tagAt(text, open, u"<script"))
            rawEnd = u"</script";
        else if (tagAt(text, open, u"<style"))
            rawEnd = u"</style";
        // Inside the tag.
        QChar quote;
        qsizetype j = open + 1;
        bool comment = false;
        for (; j < n; ++j) {
            const QChar c = text[j];
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
                continue;
            }
            if (c == u'>')
                break;
            if (c == u'"' || c == u'\'') {
                quote = c;
                continue;
            }
            // A comment that opens inside an unfinished tag ends the tag here. The outer loop then
            // resumes at this position and skips the comment.
            if (c == u'<' && at(text, j, u"<!--")) {
                comment = true;
                break;
            }
            // Converts character by character, so the length stays the same and j is valid in both
            // texts. Names and unquoted values change; quoted values never get here.
            const QChar converted = upper ? c.toUpper() : c.toLower();
            if (converted != c) {
                // The copy is made at the first real change, so a text already in the wanted case
                // is not copied.
                if (result.isNull())
                    result = text.toString();
                result[j] = converted;
                if (first < 0)
                    first = j;
                last = j;
            }
        }
        if (comment || j >= n) {
            i = j;
            continue;
        }
        i = j + 1;
        if (!rawEnd.isEmpty()) {
            const qsizetype end = endTagFrom(text, i, rawEnd);
            if (end < 0)
                break;
            // Resumes at the end tag itself so that its name is converted as well.
            i = end;
        }
    }
    if (first < 0)
        return std::nullopt;
    const auto [start, length] = clampedSelection(text, selectionStart, selectionLength);
    // The length has not changed, so the selection only needs to be brought within the text.
    return TextEdit{int(first), int(last - first + 1), result.sliced(first, last - first + 1),
                    start, length};
}

std::optional<TextEdit> removeLinespaces(QStringView text, int selectionStart, int selectionLength)
{
    if (text.isEmpty())
        return std::nullopt;
    struct Line {
        qsizetype start, length;
        bool hasBreak, keep;
    };
    // Collected first because whether a line stays depends on the length of the one after it.
    QList<Line> lines;
    Lines walk(text, true);
    qsizetype start = 0, length = 0;
    bool hasBreak = false;
    while (walk.next(start, length, hasBreak))
        lines.append({start, length, hasBreak, walk.preformatted(start, length)});
    QString result;
    result.reserve(text.size());
    for (qsizetype k = 0; k < lines.size(); ++k) {
        const Line &line = lines[k];
        // Only an empty line directly before a line with text goes, so each run of empty lines
        // loses one: "a\r\n\r\n\r\nb" becomes "a\r\n\r\nb". Empty lines at the text's end and
        // those in PRE or TEXTAREA stay. A line holding only blanks is not empty here.
        const bool keep =
            line.keep || line.length > 0 || k + 1 == lines.size() || lines[k + 1].length == 0;
        if (!keep)
            continue;
        result.append(text.sliced(line.start, line.length));
        if (line.hasBreak)
            result.append(u"\r\n");
    }
    // The last kept line keeps the break the text ended with, and no other.
    if (!lines.isEmpty() && !lines.last().hasBreak && result.endsWith(u"\r\n"))
        result.chop(2);
    return editBetween(text, result, selectionStart, selectionLength);
}

// True also for conditional and unclosed comments, which removeComments leaves in place, so a true
// result does not promise an edit.
bool hasCommentOpening(QStringView text)
{
    return text.contains(u"<!--");
}

std::optional<TextEdit> removeComments(QStringView text, int selectionStart, int selectionLength)
{
    QString result;
    qsizetype copied = 0; // text before this is in `result`
    bool removed = false;
    const qsizetype n = text.size();
    qsizetype pos = text.indexOf(u'<');
    while (pos >= 0) {
        if (at(text, pos, u"<!--")) {
            const qsizetype close = text.indexOf(u"-->", pos + 4);
            if (close < 0)
                break;
            // Conditional comments are kept, recognised by what directly follows the "<!--": the
            // opening "[if" or the closing form "<!--<![endif]-->".
            const bool conditional = at(text, pos + 4, u"[if") || at(text, pos + 4, u"<![endif]");
            if (!conditional) {
                // Nothing takes the comment's place, so "a<!-- x -->b" becomes "ab".
                result.append(text.sliced(copied, pos - copied));
                copied = close + 3;
                removed = true;
            }
            pos = text.indexOf(u'<', close + 3);
            continue;
        }
        QStringView rawEnd;
        if (tagAt(text, pos, u"<script"))
            rawEnd = u"</script";
        else if (tagAt(text, pos, u"<style"))
            rawEnd = u"</style";
        // A '<' before anything else is plain text. Without this test the one in "a < b" would
        // count as a tag, and the search for its '>' could run over a following comment.
        const bool tag = pos + 1 < n && (text[pos + 1].isLetter() || text[pos + 1] == u'/' ||
                                         text[pos + 1] == u'!' || text[pos + 1] == u'?');
        if (!tag) {
            pos = text.indexOf(u'<', pos + 1);
            continue;
        }
        // Skipping the whole tag protects a "<!--" inside a quoted value, and skipping the element
        // below protects one inside SCRIPT or STYLE. Without an end tag the scan stops, and the
        // rest of the text stays as it is.
        qsizetype after = tagEnd(text, pos);
        if (!rawEnd.isEmpty()) {
            const qsizetype end = endTagFrom(text, after, rawEnd);
            if (end < 0)
                break;
            after = tagEnd(text, end);
        }
        pos = after < n ? text.indexOf(u'<', after) : -1;
    }
    // Tested by the flag, not by the result: a text that is one single comment leaves an empty
    // result, yet has changed.
    if (!removed)
        return std::nullopt;
    result.append(text.sliced(copied));
    return editBetween(text, result, selectionStart, selectionLength);
}

std::optional<TextEdit> removeIndents(QStringView text, int selectionStart, int selectionLength)
{
    QString result;
    result.reserve(text.size());
    Lines walk(text, true);
    qsizetype start = 0, length = 0;
    bool hasBreak = false;
    while (walk.next(start, length, hasBreak)) {
        const QStringView line = text.sliced(start, length);
        // Asked for each line in order, as Lines::preformatted requires.
        if (walk.preformatted(start, length)) {
            result.append(line);
        } else {
            qsizetype k = 0;
            while (k < line.size() && (line[k] == u' ' || line[k] == u'\t'))
                ++k;
            // The first character reached is no Tab, because the loop above has passed the leading
            // ones, so line[k - 1] exists whenever a Tab turns up. A Tab becomes a space, or
            // nothing after a space: "\ta\tb" and "a \tb" both become "a b".
            for (; k < line.size(); ++k) {
                const QChar c = line[k];
                if (c != u'\t')
                    result.append(c);
                else if (line[k - 1] != u' ')
                    result.append(u' ');
            }
        }
        if (hasBreak)
            result.append(u"\r\n");
    }
    return editBetween(text, result, selectionStart, selectionLength);
}

int lineCount(QStringView text)
{
    if (text.isEmpty())
        return 0;
    // A final break ends the last line and does not begin another: "a\r\nb" and "a\r\nb\r\n" both
    // have 2 lines, "\r\n" has 1.
    const int breaks = int(text.count(u"\r\n"));
    return text.endsWith(u"\r\n") ? breaks : breaks + 1;
}

namespace {

std::optional<TextEdit> perlLines(QStringView text, int firstLine, int lastLine, int selectionStart,
                                  int selectionLength, bool add)
{
    // An empty range is normal: perlComment passes one when no line break lies within the
    // selection.
    if (firstLine > lastLine)
        return std::nullopt;
    QString result;
    result.reserve(text.size() + (add ? lastLine - firstLine + 1 : 0));
    int line = 0;
    qsizetype pos = 0;
    while (true) {
        // The position is at the start of a line on each round. Both line numbers are 0-based and
        // inclusive, and lines past the text's end are simply not reached. Unlike in lineCount,
        // the empty rest after a final break counts as a line.
        const bool inRange = line >= firstLine && line <= lastLine;
        if (inRange) {
            if (add)
                result.append(u'#');
            else if (pos < text.size() && text[pos] == u'#')
                ++pos;
        }
        const qsizetype brk = text.indexOf(u"\r\n", pos);
        if (brk < 0) {
            result.append(text.sliced(pos));
            break;
        }
        result.append(text.sliced(pos, brk + 2 - pos));
        pos = brk + 2;
        ++line;
        if (line > lastLine) {
            // Past the range the rest is copied in one piece, without looking for further breaks.
            result.append(text.sliced(pos));
            break;
        }
    }
    return editBetween(text, result, selectionStart, selectionLength);
}

} // namespace

std::optional<TextEdit> perlCommentLines(QStringView text, int firstLine, int lastLine,
                                         int selectionStart, int selectionLength)
{
    return perlLines(text, firstLine, lastLine, selectionStart, selectionLength, true);
}

std::optional<TextEdit> perlUncommentLines(QStringView text, int firstLine, int lastLine,
                                           int selectionStart, int selectionLength)
{
    return perlLines(text, firstLine, lastLine, selectionStart, selectionLength, false);
}

std::optional<TextEdit> perlComment(QStringView text, int selectionStart, int selectionLength)
{
    const auto [start, length] = clampedSelection(text, selectionStart, selectionLength);
    // The last line is the last one whose break lies wholly before the selection's end. Selecting
    // "a\r\nb\r\n" marks both lines, while "a\r\nb" marks only the first.
    return perlCommentLines(text, lineOf(text, start), lineOf(text, start + length) - 1, start,
                            length);
}

std::optional<TextEdit> perlUncomment(QStringView text, int selectionStart, int selectionLength)
{
    const auto [start, length] = clampedSelection(text, selectionStart, selectionLength);
    qsizetype end = start + length;
    // Reaches over a break that starts right at the selection's end, or over the LF when the end
    // lies between CR and LF. A line selected without its break is thus included, which
    // perlComment does not do. lineOf brings an end past the text back into it.
    end += at(text, end, u"\r\n") ? 2 : 1;
    return perlUncommentLines(text, lineOf(text, start), lineOf(text, end) - 1, start, length);
}

namespace {

// Every `from` replaced by `to`, in one pass.
QString replaced(QString text, QStringView from, QStringView to)
{
    if (!text.contains(from))
        return text;
    return text.replace(from.toString(), to.toString());
}

// Comments become a space; the insides of SCRIPT and STYLE elements go with their tags.
QString withoutCommentsAndScripts(QStringView text)
{
    QString out;
    out.reserve(text.size());
    qsizetype copied = 0;
    qsizetype pos = text.indexOf(u'<');
    while (pos >= 0) {
        if (at(text, pos, u"<!--")) {
            out.append(text.sliced(copied, pos - copied));
            const qsizetype close = text.indexOf(u"-->", pos + 4);
            if (close < 0) {
                // An unclosed comment loses only its "<!--"; the text after it is kept.
                copied = pos + 4;
                break;
            }
            out.append(u' ');
            copied = close + 3;
            pos = text.indexOf(u'<', copied);
            continue;
        }
        QStringView rawEnd;
        if (tagAt(text, pos, u"<script"))
            rawEnd = u"</script";
        else if (tagAt(text, pos, u"<style"))
            rawEnd = u"</style";
        if (rawEnd.isEmpty()) {
            pos = text.indexOf(u'<', pos + 1);
            continue;
        }
        const qsizetype open = tagEnd(text, pos);
        const qsizetype end = endTagFrom(text, open, rawEnd);
        if (end < 0) {
            // Without an end tag only the start tag is dropped. The content stays as text, and the
            // scan goes on inside it.
            out.append(text.sliced(copied, pos - copied));
            copied = open;
            pos = text.indexOf(u'<', open);
            continue;
        }
        out.append(text.sliced(copied, pos - copied));
        copied = tagEnd(text, end);
        pos = text.indexOf(u'<', copied);
    }
    out.append(text.sliced(std::min(copied, text.size())));
    return out;
}

QString collapsedWhitespace(QStringView text)
{
    QString out;
    out.reserve(text.size());
    // The last two characters are left out, so the text must end with the "\r\n" that textOnly
    // puts there; otherwise real text would be lost. It also makes text[i + 1] valid throughout
    // the loop.
    const qsizetype end = text.size() - 2;
    for (qsizetype i = 0; i < end; ++i) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            const bool pair = c == u'\r' && text[i + 1] == u'\n';
            const qsizetype next = pair ? i + 2 : i + 1;
            const bool blankAfter =
                next < text.size() && (text[next] == u' ' || text[next] == u'\t');
            const bool blankBefore = !out.isEmpty() && (out.back() == u' ' || out.back() == u'\t');
            // A break becomes a space only where no blank stands on either side, so "a\r\nb" and
            // "a \r\n b" both become "a b", and several breaks in a row give one space.
            if (!blankAfter && !blankBefore)
                out.append(u' ');
            if (pair)
                ++i;
        } else if (c == u' ') {
            if (out.isEmpty() || out.back() != u' ')
                out.append(c);
        } else {
            out.append(c);
        }
    }
    return out;
}

QString withoutTags(QStringView text)
{
    QString out;
    out.reserve(text.size());
    qsizetype copied = 0;
    qsizetype pos = text.indexOf(u'<');
    while (pos >= 0) {
        // Quotes are not considered here, unlike in tagEnd: the tag ends at the first '>'.
        const qsizetype close = text.indexOf(u'>', pos + 1);
        if (close < 0)
            break; // a '<' without '>' stays with the text after it
        out.append(text.sliced(copied, pos - copied));
        if (at(text, pos, u"<P ") || at(text, pos, u"<P>"))
            out.append(u"\r\n\n");
        else if (at(text, pos, u"<A "))
            out.append(u"[link]");
        else if (at(text, pos, u"</H") && pos + 3 < text.size() && text[pos + 3] >= u'1' &&
                 text[pos + 3] <= u'9')
            out.append(u"\r\n");
        else if (at(text, pos, u"<BR>") || at(text, pos, u"<LI>"))
            out.append(u"\r\n");
        else if (at(text, pos, u"<IMG"))
            out.append(u"[image]");
        else if (at(text, pos, u"</TR") || at(text, pos, u"</DIV"))
            out.append(u"\r\n");
        copied = close + 1;
        // Keeps words apart that only a tag separated: "a<B>b</B>c" becomes "a b c". Between
        // adjoining tags no space is added, so a group of tags gives just one.
        if (copied < text.size() && text[copied] != u'<')
            out.append(u' ');
        pos = text.indexOf(u'<', copied);
    }
    out.append(text.sliced(copied));
    return out;
}

QString withoutReplaceCodes(QStringView text)
{
    QString out;
    out.reserve(text.size());
    qsizetype copied = 0;
    for (qsizetype pos = text.indexOf(u"{{"); pos >= 0; pos = text.indexOf(u"{{", copied)) {
        const qsizetype close = text.indexOf(u"}}", pos + 2);
        // A "{{" that is never closed stays in the text as it is.
        if (close < 0)
            break;
        out.append(text.sliced(copied, pos - copied));
        out.append(u"[publisher function]");
        copied = close + 2;
    }
    out.append(text.sliced(copied));
    return out;
}

} // namespace

QString textOnly(QStringView text)
{
    QString t = text.toString();
    // collapsedWhitespace cuts the last two characters, so the text needs this ending. An empty
    // text becomes "\r\n" and ends up empty again.
    if (!t.endsWith(u"\r\n"))
        t.append(u"\r\n");
    t = withoutCommentsAndScripts(t);
    // The ending can be lost in the step above, for instance when an unfinished "</script" at the
    // text's end takes it along.
    if (!t.endsWith(u"\r\n"))
        t.append(u"\r\n");
    // Converted before the white space is collapsed, so that "a&nbsp;&nbsp;b" becomes "a b".
    t = replaced(std::move(t), u"&nbsp;", u" ");
    t = replaced(std::move(t), u"&quot;", u"\"");
    t = replaced(std::move(t), u"&copy;", u"\u00a9");
    // Has to come before withoutTags, which adds line breaks for paragraphs and headings that
    // would otherwise be collapsed as well.
    t = collapsedWhitespace(t);
    t = withoutTags(t);
    // Only after the tags are gone: decoded earlier, "&lt;b&gt;" would be taken for a tag and
    // vanish.
    t = replaced(std::move(t), u"&gt;", u">");
    t = replaced(std::move(t), u"&lt;", u"<");
    t = replaced(std::move(t), u"&pound;", u"\u00a3");
    t = replaced(std::move(t), u"&frac14;", u"\u00bc");
    t = replaced(std::move(t), u"&frac12;", u"\u00bd");
    t = replaced(std::move(t), u"&frac34;", u"\u00be");
    t = withoutReplaceCodes(t);
    // Last, so that the '&' it produces does not form a new entity: "&amp;lt;" becomes "&lt;" and
    // not "<".
    return replaced(std::move(t), u"&amp;", u"&");
}

} // namespace vm::tags
