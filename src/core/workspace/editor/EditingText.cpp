#include "core/workspace/editor/EditingText.h"

#include "core/workspace/documents/DocumentRules.h"

#include <QStringMatcher>

#include <algorithm>

namespace vm::workspace {

namespace {

bool isBreak(QChar c)
{
    return c == u'\r' || c == u'\n';
}

qsizetype clampPosition(QStringView text, qint64 position)
{
    return qsizetype(std::clamp<qint64>(position, 0, text.size()));
}

// A position between the CR and the LF of one line break stands for the position before the
// CR: the break is one unit, and a position inside it belongs to the line it ends.
qsizetype outsideBreak(QStringView text, qsizetype position)
{
    if (position > 0 && position < text.size() && text[position] == u'\n' &&
        text[position - 1] == u'\r')
        return position - 1;
    return position;
}

qsizetype lineStartAt(QStringView text, qsizetype position)
{
    while (position > 0 && !isBreak(text[position - 1]))
        --position;
    return position;
}

qsizetype lineEndAt(QStringView text, qsizetype position)
{
    while (position < text.size() && !isBreak(text[position]))
        ++position;
    return position;
}

// The length of the line break at `position` (at a line's end): 2 for CR LF, 1 for a lone CR
// or LF, 0 at the end of the text.
qsizetype breakLengthAt(QStringView text, qsizetype position)
{
    if (position >= text.size())
        return 0;
    if (text[position] == u'\r' && position + 1 < text.size() && text[position + 1] == u'\n')
        return 2;
    return 1;
}

// The whole lines an indent or unindent with a selection works on: from the start of the line
// the selection starts on to the end of the line of its last character that is not a line
// break (only the start's line when every selected character is a break), and the break
// after the last line.
struct LineBlock {
    qsizetype start = 0;
    qsizetype end = 0; // before the final line break
    qsizetype breakLength = 0;
};

LineBlock selectedLines(QStringView text, qsizetype selectionStart, qsizetype selectionEnd)
{
    const qsizetype start = outsideBreak(text, selectionStart);
    qsizetype end = selectionEnd;
    while (end > start && isBreak(text[end - 1]))
        --end;
    LineBlock block;
    block.start = lineStartAt(text, start);
    block.end = lineEndAt(text, end > start ? end - 1 : start);
    block.breakLength = breakLengthAt(text, block.end);
    return block;
}

enum class LineChange { AddTab, RemoveTab };

// Replaces the block's lines, their final break with them, by the changed lines. The block is
// selected again from the start of its first line over its whole new length, final break
// included: the selection then ends just after that break, so indenting or unindenting it
// once more works on the same lines.
TextEdit changeLines(QStringView text, qsizetype selectionStart, qsizetype selectionEnd,
                     LineChange change)
{
    const LineBlock block = selectedLines(text, selectionStart, selectionEnd);
    QString lines;
    lines.reserve(block.end - block.start + block.breakLength +
                  (change == LineChange::AddTab ? (block.end - block.start) / 2 + 1 : 0));
    qsizetype lineStart = block.start;
    while (true) {
        const qsizetype lineEnd = lineEndAt(text, lineStart);
        const qsizetype end = std::min(lineEnd, block.end);
        QStringView line = text.sliced(lineStart, end - lineStart);
        if (!line.isEmpty()) {
            if (change == LineChange::AddTab)
                lines += u'\t';
            else if (line.front() == u'\t')
                line = line.sliced(1);
        }
        lines += line;
        if (end >= block.end)
            break;
        const qsizetype breakLength = breakLengthAt(text, end);
        lines += text.sliced(end, breakLength);
        lineStart = end + breakLength;
    }
    lines += text.sliced(block.end, block.breakLength);

    TextEdit edit;
    edit.start = int(block.start);
    edit.removed = int(block.end + block.breakLength - block.start);
    edit.selectionStart = int(block.start);
    edit.selectionLength = int(lines.size());
    edit.inserted = std::move(lines);
    return edit;
}

// The selection as a range of the text: [start, end), end not before start.
struct Span {
    qsizetype start = 0;
    qsizetype end = 0;
};

Span selectionSpan(QStringView text, int selectionStart, int selectionLength)
{
    const qsizetype start = clampPosition(text, selectionStart);
    const qsizetype end =
        clampPosition(text, qint64(selectionStart) + std::max(selectionLength, 0));
    return {start, std::max(start, end)};
}

// ---- Tags -----------------------------------------------------------------------------------

// A tag name ends at one of these.
bool endsTagName(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'>';
}

qsizetype tagNameEnd(QStringView text, qsizetype from)
{
    while (from < text.size() && !endsTagName(text[from]))
        ++from;
    return from;
}

enum class TagKind { Other, Opening, Closing };

// What the '<' at `open` begins, given `nameEnd`, the first character at or after `open` + 1
// that ends a tag name (or the end of the text): an opening tag of `name` ("<NAME" and then
// a blank, Tab, line break, '>' or the end of the text), its closing tag ("</NAME>"), or
// something else. Names are compared ignoring case. A name never holds a character that ends
// names, so only the '<' whose name run has exactly the right length can match: each name run
// is compared at most twice, whatever the nesting.
TagKind tagKind(QStringView text, qsizetype open, qsizetype nameEnd, QStringView name)
{
    const qsizetype run = nameEnd - open - 1;
    if (run == name.size()) {
        if (text.sliced(open + 1, run).compare(name, Qt::CaseInsensitive) == 0)
            return TagKind::Opening;
    } else if (run == name.size() + 1 && text[open + 1] == u'/' && nameEnd < text.size() &&
               text[nameEnd] == u'>') {
        if (text.sliced(open + 2, name.size()).compare(name, Qt::CaseInsensitive) == 0)
            return TagKind::Closing;
    }
    return TagKind::Other;
}

// The '>' of the closing tag that matches an opening tag of `name`, searching from `from`
// with nested elements of the same name counted; -1 when there is none.
qsizetype matchingClosingTag(QStringView text, qsizetype from, QStringView name)
{
    int depth = 0;
    qsizetype nameEnd = from; // the name end of the last '<' looked at (no '<' before `from`)
    for (qsizetype open = text.indexOf(u'<', from); open >= 0;
         open = text.indexOf(u'<', open + 1)) {
        // Every '<' between the last one and its name end shares that name end.
        if (nameEnd <= open)
            nameEnd = tagNameEnd(text, open + 1);
        switch (tagKind(text, open, nameEnd, name)) {
        case TagKind::Opening:
            ++depth;
            break;
        case TagKind::Closing:
            if (depth == 0)
                return nameEnd;
            --depth;
            break;
        case TagKind::Other:
            break;
        }
    }
    return -1;
}

// The '<' of the opening tag that matches a closing tag of `name`, searching back from before
// `before`, whose name run ends at `beforeNameEnd`, with nested elements of the same name
// counted; -1 when there is none.
qsizetype matchingOpeningTag(QStringView text, qsizetype before, qsizetype beforeNameEnd,
                             QStringView name)
{
    int depth = 0;
    // [runStart, nameEnd) holds no character that ends a name; nameEnd is one, or the end.
    qsizetype runStart = before;
    qsizetype nameEnd = beforeNameEnd;
    for (qsizetype open = before - 1; open >= 0; --open) {
        if (text[open] != u'<')
            continue;
        if (open + 1 < runStart) {
            // Only the characters not yet looked at, each once over the whole search.
            const qsizetype end = tagNameEnd(text.first(runStart), open + 1);
            if (end < runStart)
                nameEnd = end;
            runStart = open + 1;
        }
        switch (tagKind(text, open, nameEnd, name)) {
        case TagKind::Opening:
            if (depth == 0)
                return open;
            --depth;
            break;
        case TagKind::Closing:
            ++depth;
            break;
        case TagKind::Other:
            break;
        }
    }
    return -1;
}

Error tagError(const char *message)
{
    return Error{QString::fromLatin1(message), {}};
}

// ---- Find -----------------------------------------------------------------------------------

Qt::CaseSensitivity caseOf(FindOptions options)
{
    return options.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
}

bool isWholeWordAt(QStringView text, qsizetype at, qsizetype length)
{
    if (at > 0 && isWordCharacter(text[at - 1]))
        return false;
    const qsizetype after = at + length;
    return after >= text.size() || !isWordCharacter(text[after]);
}

// Replace All: a whole word starts the text or follows one of these...
bool isSpaceOrBreak(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

// ... and ends the text or is followed by one of those or by punctuation. '<', '>', '+' and
// a few more ASCII signs are symbols, not punctuation, to Unicode: they count all the same.
bool isPunctuation(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x21 && u <= 0x2f) || (u >= 0x3a && u <= 0x40) || (u >= 0x5b && u <= 0x60) ||
           (u >= 0x7b && u <= 0x7e) || c.isPunct();
}

bool countsForReplaceAll(QStringView text, qsizetype at, qsizetype length)
{
    if (at > 0 && !isSpaceOrBreak(text[at - 1]))
        return false;
    const qsizetype after = at + length;
    return after >= text.size() || isSpaceOrBreak(text[after]) || isPunctuation(text[after]);
}

} // namespace

// ---- Indent and unindent --------------------------------------------------------------------

TextEdit indentLines(QStringView text, int selectionStart, int selectionLength)
{
    const Span span = selectionSpan(text, selectionStart, selectionLength);
    if (span.start == span.end) {
        const int caret = int(span.start);
        return TextEdit{caret, 0, QStringLiteral("\t"), caret + 1, 0};
    }
    return changeLines(text, span.start, span.end, LineChange::AddTab);
}

std::optional<TextEdit> unindentLines(QStringView text, int selectionStart, int selectionLength)
{
    const Span span = selectionSpan(text, selectionStart, selectionLength);
    if (span.start != span.end)
        return changeLines(text, span.start, span.end, LineChange::RemoveTab);
    const qsizetype caret = span.start;
    qsizetype candidate = -1;
    if (caret >= 2 && text[caret - 2] == u'\t')
        candidate = caret - 2;
    else if (caret >= 1)
        candidate = caret - 1;
    if (candidate < 0 || text[candidate] != u'\t')
        return std::nullopt;
    const int at = int(candidate);
    return TextEdit{at, 1, QString(), at, 0};
}

// ---- Smart tabs -----------------------------------------------------------------------------

QString smartTabPrefix(QStringView previousLine, int previousLineIndex)
{
    if (previousLineIndex <= 0)
        return {};
    qsizetype tabs = 0;
    while (tabs < previousLine.size() && previousLine[tabs] == u'\t')
        ++tabs;
    return QString(tabs, u'\t');
}

// ---- Moving between tags --------------------------------------------------------------------

int tagRightPosition(QStringView text, int caret)
{
    const qsizetype found = text.indexOf(u'>', clampPosition(text, caret));
    return int(found < 0 ? text.size() : found + 1);
}

int tagLeftPosition(QStringView text, int caret)
{
    for (qsizetype i = clampPosition(text, caret) - 1; i >= 0; --i) {
        if (text[i] == u'<')
            return int(i);
    }
    return 0;
}

// ---- Extend selection -----------------------------------------------------------------------

Result<TextRange> elementAround(QStringView text, int caret)
{
    const qsizetype at = clampPosition(text, caret);
    qsizetype open = -1;
    if (at < text.size() && text[at] == u'<') {
        open = at;
    } else {
        for (qsizetype i = at - 1; i >= 0 && open < 0; --i) {
            if (text[i] == u'<')
                open = i;
        }
    }
    if (open < 0)
        return tagError(NoMatchingEndTagMessage);

    const qsizetype nameEnd = tagNameEnd(text, open + 1);
    const bool closing = open + 1 < text.size() && text[open + 1] == u'/';
    qsizetype start = open;
    qsizetype end = -1; // the last character of the element
    if (closing) {
        const QStringView name = text.sliced(open + 2, nameEnd - open - 2);
        start = matchingOpeningTag(text, open, nameEnd, name);
        if (start < 0)
            return tagError(NoMatchingStartTagMessage);
        end = text.indexOf(u'>', open);
        // No '>' after the closing tag: its name ends the element, and one more character
        // is taken, as when any element is selected up to a '>' it does not end with.
        if (end < 0)
            end = nameEnd;
    } else {
        const QStringView name = text.sliced(open + 1, nameEnd - open - 1);
        end = matchingClosingTag(text, nameEnd, name);
        if (end < 0)
            return tagError(NoMatchingEndTagMessage);
    }
    const qsizetype length = std::min(end + 1, text.size()) - start;
    return TextRange{int(start), int(length)};
}

// ---- Find and replace -----------------------------------------------------------------------

bool isWordCharacter(QChar c)
{
    return c.isLetterOrNumber();
}

int findForward(QStringView text, QStringView needle, int from, FindOptions options)
{
    if (needle.isEmpty())
        return -1;
    const Qt::CaseSensitivity cs = caseOf(options);
    for (qsizetype found = text.indexOf(needle, clampPosition(text, from), cs); found >= 0;
         found = text.indexOf(needle, found + 1, cs)) {
        if (!options.wholeWord || isWholeWordAt(text, found, needle.size()))
            return int(found);
    }
    return -1;
}

int findBackward(QStringView text, QStringView needle, int from, FindOptions options)
{
    if (needle.isEmpty() || from < 0)
        return -1;
    const Qt::CaseSensitivity cs = caseOf(options);
    qsizetype start = std::min<qsizetype>(from, text.size() - needle.size());
    while (start >= 0) {
        const qsizetype found = text.lastIndexOf(needle, start, cs);
        if (found < 0)
            return -1;
        if (!options.wholeWord || isWholeWordAt(text, found, needle.size()))
            return int(found);
        start = found - 1;
    }
    return -1;
}

int findNextStart(int selectionStart, int selectionLength)
{
    return selectionLength > 0 ? selectionStart + 1 : selectionStart;
}

int findPreviousStart(int selectionStart)
{
    return selectionStart - 1;
}

QString notFoundText(const QString &needle)
{
    return QStringLiteral("Cannot find \"") + needle + QStringLiteral("\".");
}

QString restartQuestion(const QString &needle, bool up)
{
    return notFoundText(needle) + (up ? QStringLiteral("\n\rRestart from bottom?")
                                      : QStringLiteral("\n\rRestart from top?"));
}

bool selectionMatches(QStringView selected, QStringView needle, bool matchCase)
{
    return selected.compare(needle, matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive) == 0;
}

ReplaceAllResult replaceAllOccurrences(QStringView text, QStringView needle,
                                       QStringView replacement, FindOptions options)
{
    ReplaceAllResult result;
    if (needle.isEmpty()) {
        result.text = text.toString();
        return result;
    }
    const QStringMatcher matcher(needle, caseOf(options));
    QString &out = result.text;
    out.reserve(text.size());
    qsizetype copied = 0; // the text before this is in `out`
    for (qsizetype found = matcher.indexIn(text, 0); found >= 0;) {
        if (options.wholeWord && !countsForReplaceAll(text, found, needle.size())) {
            found = matcher.indexIn(text, found + 1);
            continue;
        }
        out += text.sliced(copied, found - copied);
        out += replacement;
        ++result.count;
        result.starts.append(found);
        copied = found + needle.size();
        found = matcher.indexIn(text, copied);
    }
    out += text.sliced(copied);
    return result;
}

QString replaceAllMessage(const QString &needle, int count)
{
    if (count == 0)
        return QStringLiteral("Cannot find any occurrences of '") + needle + u'\'';
    return QStringLiteral("Vellumark has replaced ") + QString::number(count) +
           (count > 1 ? QStringLiteral(" occurrences of '") : QStringLiteral(" occurrence of '")) +
           needle + u'\'';
}

// ---- Go to line -----------------------------------------------------------------------------

int goToLineOffset(QStringView text, const QString &typed)
{
    // leadingNumber gives 0 for a text that is not a number: line index -1, the end.
    const int number = leadingNumber(typed);
    if (number <= 0)
        return int(text.size());
    return lineStartOffset(text, number - 1);
}

int lineStartOffset(QStringView text, int lineIndex)
{
    if (lineIndex < 0)
        return int(text.size());
    qsizetype position = 0;
    for (int line = 0; line < lineIndex; ++line) {
        position = lineEndAt(text, position);
        if (position >= text.size())
            return int(text.size());
        position += breakLengthAt(text, position);
    }
    return int(position);
}

std::optional<int> typedLineNumber(const QString &typed)
{
    qsizetype i = 0;
    while (i < typed.size() && typed[i] == u' ')
        ++i;
    if (i < typed.size() && typed[i] == u'-')
        ++i;
    if (i >= typed.size() || !(typed[i] >= u'0' && typed[i] <= u'9'))
        return std::nullopt;
    return leadingNumber(typed);
}

QString invalidLineNumberMessage(const QString &typed)
{
    return u'\'' + typed + QStringLiteral("' is not a valid line number.");
}

} // namespace vm::workspace
