/*
 * Splits CSS text into side-by-side pieces and joins them back into text. parseStyleSheet walks
 * the text once, picks each item's kind from its first characters and hands a rule's block to
 * readDeclarations, which cuts it at top-level semicolons. Both rely on Scanner to step over
 * comments, strings, escapes and unquoted url(), so that a brace or semicolon in them is not taken
 * for structure. Pieces are kept as offsets, not copies, so a range means something only together
 * with the text it was read from.
 */
#include "core/css/StyleSheet.h"

#include <QVarLengthArray>

namespace vm::css {

namespace {

bool isCssSpace(QChar c)
{
    const char16_t u = c.unicode();
    return u == ' ' || u == '\t' || u == '\n' || u == '\r' || u == '\f';
}

bool isNewline(QChar c)
{
    const char16_t u = c.unicode();
    return u == '\n' || u == '\r' || u == '\f';
}

// Everything from 0x80 up counts as part of a name, so names in other scripts stay whole. A
// backslash does not count, so an escaped character ends the name.
bool isIdentChar(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '-' ||
           u == '_' || u >= 0x80;
}

// Reads the text a token at a time where a token can hide structure (comments, strings, escapes
// and unquoted url()), so that callers only see the characters that mean something.
class Scanner {
public:
    // Only a view is held: the text must outlive the scanner.
    explicit Scanner(QStringView text) : t(text), n(text.size()) {}

    // The offset after the comment, string, escape or url() starting at `p`, or `p` when none
    // starts there.
    qsizetype skipHidden(qsizetype p) const
    {
        // `p` must lie before the end, as it is read unchecked. Any result other than `p` is
        // larger than `p`, which the callers' loops need in order to move on.
        const char16_t c = t[p].unicode();
        if (c == '/' && p + 1 < n && t[p + 1] == u'*')
            return commentEnd(p);
        if (c == '"' || c == '\'')
            return stringEnd(p);
        // The escaped character is skipped with its backslash, but a line break is left to be
        // read, as is the end of the text.
        if (c == '\\')
            return (p + 1 < n && !isNewline(t[p + 1])) ? p + 2 : p + 1;
        // The character before must not continue a name, so "myurl(" is not taken for a url().
        if ((c == 'u' || c == 'U') && p + 3 < n && t[p + 3] == u'(' &&
            (t[p + 1] == u'r' || t[p + 1] == u'R') && (t[p + 2] == u'l' || t[p + 2] == u'L') &&
            (p == 0 ||
             (!isIdentChar(t[p - 1]) && t[p - 1] != u'@' && t[p - 1] != u'#' && t[p - 1] != u'\\')))
            return urlEnd(p + 4);
        return p;
    }

    // After "*/", or the end of the text.
    qsizetype commentEnd(qsizetype p) const
    {
        const qsizetype close = t.indexOf(u"*/", p + 2);
        return close < 0 ? n : close + 2;
    }

    // Needed beside commentEnd, which gives the end of the text both for an unclosed comment and
    // for one closed by the very last characters.
    bool commentClosed(qsizetype p) const { return t.indexOf(u"*/", p + 2) >= 0; }

    // After the closing quote; an unescaped line break ends the string before it.
    qsizetype stringEnd(qsizetype p) const
    {
        const QChar quote = t[p];
        for (++p; p < n; ++p) {
            const QChar c = t[p];
            if (c == quote)
                return p + 1;
            // The break itself is not consumed, so a forgotten quote hides no more than the rest
            // of its line.
            if (isNewline(c))
                return p;
            if (c == u'\\' && p + 1 < n) {
                ++p;
                // An escaped "\r\n" is one line break: without this step its "\n" would count as
                // unescaped and end the string.
                if (t[p] == u'\r' && p + 1 < n && t[p + 1] == u'\n')
                    ++p;
            }
        }
        return n;
    }

    // `p` is just after "url(": a quoted URL is an ordinary function; an unquoted one runs to
    // its ")" whatever it holds, escapes aside.
    qsizetype urlEnd(qsizetype p) const
    {
        qsizetype q = p;
        while (q < n && isCssSpace(t[q]))
            ++q;
        if (q < n && (t[q] == u'"' || t[q] == u'\''))
            return p;
        for (; q < n; ++q) {
            const QChar c = t[q];
            if (c == u')')
                return q + 1;
            if (c == u'\\' && q + 1 < n && !isNewline(t[q + 1]))
                ++q;
        }
        return n;
    }

    // From the opener at `p` to after its mirror; other closers inside are plain characters.
    // `closed` tells whether the mirror was found before the end.
    qsizetype blockEnd(qsizetype p, bool *closed) const
    {
        // A stack of the closers still awaited, the innermost last. In "{a[}]}" the first "}" does
        // not match the awaited "]" and is passed over; "]" and the last "}" then empty the stack,
        // giving 6. An opener that is never closed therefore carries the block to the end of the
        // text.
        QVarLengthArray<char16_t, 32> expected;
        expected.append(mirror(t[p].unicode()));
        ++p;
        while (p < n) {
            const qsizetype hidden = skipHidden(p);
            if (hidden != p) {
                p = hidden;
                continue;
            }
            const char16_t c = t[p].unicode();
            if (c == '{' || c == '[' || c == '(') {
                expected.append(mirror(c));
            } else if (c == expected.back()) {
                expected.removeLast();
                if (expected.isEmpty()) {
                    *closed = true;
                    return p + 1;
                }
            }
            ++p;
        }
        *closed = false;
        return n;
    }

    // The first of `stops` at block depth 0 from `p` on (blocks of other openers skipped whole),
    // or the end of the text.
    template <typename Stop> qsizetype findAtTop(qsizetype p, qsizetype end, Stop stop) const
    {
        // `stop` is asked before openers are skipped, so a caller can stop at "{" itself; one that
        // asks only for ";" passes whole blocks. A skip knows only the whole text and may jump
        // beyond `end`; the loop then finishes and `end` is returned.
        while (p < end) {
            const qsizetype hidden = skipHidden(p);
            if (hidden != p) {
                p = hidden;
                continue;
            }
            const char16_t c = t[p].unicode();
            if (stop(c))
                return p;
            if (c == '{' || c == '[' || c == '(') {
                bool closed = false;
                p = blockEnd(p, &closed);
                continue;
            }
            ++p;
        }
        return end;
    }

    // Whatever is not "{" or "[" gives ")", so pass only openers.
    static char16_t mirror(char16_t c) { return c == '{' ? '}' : c == '[' ? ']' : ')'; }

    QStringView t;
    qsizetype n;
};

qsizetype identEnd(QStringView text, qsizetype p, qsizetype end)
{
    while (p < end && isIdentChar(text[p]))
        ++p;
    return p;
}

TextRange trimmed(QStringView text, TextRange r)
{
    while (r.start < r.end && isCssSpace(text[r.start]))
        ++r.start;
    while (r.end > r.start && isCssSpace(text[r.end - 1]))
        --r.end;
    return r;
}

// "name: value [!important]" in `piece`, or Other.
Declaration readDeclaration(QStringView text, TextRange piece, qsizetype valueEnd)
{
    // `valueEnd` is the offset of the ";" or the end of the piece, so the value leaves out the ";"
    // that the range includes. "color: red;" at 0 has range 0 to 11, property 0 to 5 and value 7
    // to 10. The early returns leave the kind at Other, as for "*zoom: 1", which starts with no
    // name.
    Declaration d;
    d.range = piece;
    const qsizetype nameEnd = identEnd(text, piece.start, valueEnd);
    if (nameEnd == piece.start)
        return d;
    qsizetype p = nameEnd;
    while (p < valueEnd && isCssSpace(text[p]))
        ++p;
    if (p == valueEnd || text[p] != u':')
        return d;
    d.kind = Declaration::Kind::Property;
    d.property = {piece.start, nameEnd};
    d.value = trimmed(text, {p + 1, valueEnd});
    const QStringView value = d.value.in(text);
    static constexpr QStringView important = u"important";
    // The value must be longer than the word to leave room for "!", so a bare "important" stays a
    // value.
    if (value.size() > important.size() &&
        value.last(important.size()).compare(important, Qt::CaseInsensitive) == 0) {
        // Starts just before the word and goes back over blanks: in "red ! important" it moves
        // from 5 to 4, and the value is cut to "red".
        qsizetype bang = d.value.end - important.size() - 1;
        while (bang > d.value.start && isCssSpace(text[bang]))
            --bang;
        // An escaped "!" belongs to the value. A value of just "!important" becomes empty, with
        // the flag set.
        if (text[bang] == u'!' && (bang == d.value.start || text[bang - 1] != u'\\')) {
            d.important = true;
            d.value = trimmed(text, {d.value.start, bang});
        }
    }
    return d;
}

} // namespace

QList<Declaration> readDeclarations(QStringView text, TextRange block, bool closed)
{
    QList<Declaration> result;
    const Scanner s(text);
    // A closed block ends in its "}", which belongs to no declaration. The block must start at its
    // "{", which is stepped over unchecked.
    const qsizetype end = closed ? block.end - 1 : block.end;
    qsizetype p = block.start + 1;
    while (p < end) {
        if (isCssSpace(text[p])) {
            ++p;
            continue;
        }
        // Reached only where a piece may begin. A comment inside a declaration is passed over by
        // findAtTop and stays in its value.
        if (text[p] == u'/' && p + 1 < end && text[p + 1] == u'*') {
            const qsizetype after = std::min(s.commentEnd(p), end);
            result.append({Declaration::Kind::Comment, {p, after}, {}, {}, false});
            p = after;
            continue;
        }
        qsizetype stop;
        if (text[p] == u'@') {
            stop = s.findAtTop(p, end, [](char16_t c) { return c == ';' || c == '{'; });
            // An at-rule with a block ends at its "}" with no ";", so in "@x{a:b}color:red;" the
            // declaration after it is a piece of its own.
            if (stop < end && text[stop] == u'{') {
                bool inner = false;
                stop = std::min(s.blockEnd(stop, &inner), end);
                result.append({Declaration::Kind::Other, {p, stop}, {}, {}, false});
                p = stop;
                continue;
            }
        } else {
            stop = s.findAtTop(p, end, [](char16_t c) { return c == ';'; });
        }
        stop = std::min(stop, end);
        // Takes in the ";" when there is one. This also moves past a lone ";", which becomes a
        // piece of kind Other.
        const qsizetype pieceEnd = stop < end ? stop + 1 : stop;
        // Matters for a last piece without ";": the blanks before the "}" are cut from its range,
        // and its value ends there too.
        TextRange piece = trimmed(text, {p, pieceEnd});
        result.append(text[p] == u'@' ? Declaration{Declaration::Kind::Other, piece, {}, {}, false}
                                      : readDeclaration(text, piece, std::min(stop, piece.end)));
        p = pieceEnd;
    }
    return result;
}

StyleSheet parseStyleSheet(const QString &text)
{
    StyleSheet sheet;
    sheet.text = text;
    // The views point into the sheet's own text, which must not change while it is being read.
    const QStringView t(sheet.text);
    const Scanner s(t);
    const qsizetype n = t.size();
    qsizetype p = 0;
    while (p < n) {
        SheetItem item;
        const QChar c = t[p];
        if (isCssSpace(c)) {
            qsizetype q = p + 1;
            while (q < n && isCssSpace(t[q]))
                ++q;
            item.kind = SheetItem::Kind::Blank;
            item.range = {p, q};
        } else if (c == u'/' && p + 1 < n && t[p + 1] == u'*') {
            item.kind = SheetItem::Kind::Comment;
            item.closed = s.commentClosed(p);
            // Cut off as items of their own, so that in "<!--p{}" the rule's head is "p".
            item.range = {p, s.commentEnd(p)};
        } else if (t.mid(p, 4) == u"<!--" || t.mid(p, 3) == u"-->") {
            item.kind = SheetItem::Kind::Other;
            item.range = {p, p + (c == u'<' ? 4 : 3)};
        } else if (c == u'@') {
            item.kind = SheetItem::Kind::AtRule;
            // Just the name: for "@media print {" the head is "media", and "print" is covered by
            // the range alone.
            item.head = {p + 1, identEnd(t, p + 1, n)};
            const qsizetype stop =
                s.findAtTop(p + 1, n, [](char16_t ch) { return ch == ';' || ch == '{'; });
            if (stop == n) {
                item.closed = false;
                item.range = {p, n};
            } else if (t[stop] == u';') {
                item.range = {p, stop + 1};
            } else {
                // The block is taken whole: rules inside it become no items, and the declarations
                // stay empty.
                const qsizetype after = s.blockEnd(stop, &item.closed);
                item.block = {stop, after};
                item.range = {p, after};
            }
        } else {
            // Only "{" ends a selector, so a stray "}" or ";" before a rule becomes part of its
            // head: "} p{}" has the head "} p".
            const qsizetype brace = s.findAtTop(p, n, [](char16_t ch) { return ch == '{'; });
            if (brace == n) {
                item.kind = SheetItem::Kind::Other;
                item.closed = false;
                item.range = {p, n};
            } else {
                item.kind = SheetItem::Kind::Rule;
                item.head = trimmed(t, {p, brace});
                const qsizetype after = s.blockEnd(brace, &item.closed);
                item.block = {brace, after};
                item.range = {p, after};
                item.declarations = readDeclarations(t, item.block, item.closed);
            }
        }
        // Every branch sets a range that starts at `p` and is not empty, so the loop moves on and
        // the items leave no gap.
        p = item.range.end;
        sheet.items.append(std::move(item));
    }
    return sheet;
}

// Follows the item list, not the text: an item taken out of the list is missing from the result.
QString writeStyleSheet(const StyleSheet &sheet)
{
    QString out;
    out.reserve(sheet.text.size());
    const QStringView t(sheet.text);
    for (const SheetItem &item : sheet.items)
        out.append(item.range.in(t));
    return out;
}

// `index` must be valid. An empty replacement removes the item. The sheet itself is not changed
// and its offsets do not fit the result, so parse the result before replacing another item.
QString replaceItem(const StyleSheet &sheet, qsizetype index, QStringView replacement)
{
    const TextRange r = sheet.items.at(index).range;
    QString out;
    out.reserve(sheet.text.size() - (r.end - r.start) + replacement.size());
    out.append(QStringView(sheet.text).first(r.start));
    out.append(replacement);
    out.append(QStringView(sheet.text).sliced(r.end));
    return out;
}

// Stops early because the items are in text order. For "p{}" the offsets 0 to 2 give 0, and 3
// gives -1. An offset inside an at-rule's block gives -1 as well, even on a rule nested there.
qsizetype ruleAt(const StyleSheet &sheet, qsizetype offset)
{
    for (qsizetype i = 0; i < sheet.items.size(); ++i) {
        const SheetItem &item = sheet.items.at(i);
        if (offset < item.range.start)
            break;
        if (item.kind == SheetItem::Kind::Rule && offset < item.range.end)
            return i;
    }
    return -1;
}

} // namespace vm::css
