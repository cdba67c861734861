/*
 * Marks the table tags of a page for preview. markTables finds each tag, copies the text between
 * tags as it is and hands the tag without its '>' to markTag, which takes out blanks around '=',
 * sets the border, adds a colour and puts the names in upper case. The blanks go first because
 * findAttribute looks for a name with '=' directly after it. The colour index belongs to one
 * markTables call and is passed by reference, so the colours run on from table to table.
 */
#include "core/preview/TableMarks.h"

#include <iterator>

namespace vm::preview {

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'-' || c == u'_' || c == u':' || c == u'.';
}

// The tag without the blank directly before each '=' and the blanks directly after it.
QString withoutBlanksAroundEquals(QStringView tag)
{
    QString out;
    out.reserve(tag.size());
    for (qsizetype i = 0; i < tag.size(); ++i) {
        const QChar c = tag[i];
        if (c == u'=') {
            if (!out.isEmpty() && isBlank(out.back()))
                out.chop(1);
            out += c;
            while (i + 1 < tag.size() && isBlank(tag[i + 1]))
                ++i;
        } else {
            out += c;
        }
    }
    return out;
}

// Where the attribute `name` followed by '=' starts in `tag`, as a whole name; -1 if none.
qsizetype findAttribute(const QString &tag, QLatin1StringView name)
{
    // The '=' in the search keeps BORDER from matching BORDERCOLOR=, and the check of the
    // character before it keeps BGCOLOR from matching DATA-BGCOLOR=.
    const QString wanted = name + u'=';
    for (qsizetype at = tag.indexOf(wanted, 0, Qt::CaseInsensitive); at >= 0;
         at = tag.indexOf(wanted, at + 1, Qt::CaseInsensitive)) {
        if (at > 0 && !isNameChar(tag[at - 1]))
            return at;
    }
    return -1;
}

// The tag name and attribute names in upper case, quoted and unquoted values kept.
QString upperCaseNames(const QString &tag)
{
    QString out = tag;
    // A null quote means "outside quotes". Inside quotes only the same quote character ends the
    // value, so a blank or '=' there changes nothing.
    QChar quote;
    bool inValue = false;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const QChar c = out[i];
        if (!quote.isNull()) {
            if (c == quote) {
                quote = QChar();
                inValue = false;
            }
            continue;
        }
        if (inValue) {
            if (c == u'"' || c == u'\'') {
                quote = c;
            } else if (isBlank(c) || c == u'\r' || c == u'\n') {
                inValue = false;
            }
            continue;
        }
        if (c == u'=') {
            inValue = true;
            if (i + 1 < out.size() && (out[i + 1] == u'"' || out[i + 1] == u'\'')) {
                quote = out[i + 1];
                ++i;
            }
            continue;
        }
        out[i] = c.toUpper();
    }
    return out;
}

QString markTag(QStringView original, TableViewOptions options, int &colour)
{
    constexpr qsizetype nameLength = 6; // "<TABLE"
    QString tag = withoutBlanksAroundEquals(original);
    if (options.borders) {
        const qsizetype at = findAttribute(tag, QLatin1StringView("BORDER"));
        if (at < 0) {
            tag.insert(nameLength, QStringLiteral(" BORDER=1"));
        } else {
            // The 7 is the length of "BORDER=". An opening quote is part of what gets replaced, so
            // BORDER="0" and BORDER=0 both become BORDER=1, while BORDER=2 or a value without
            // leading digits stays.
            const qsizetype valueStart = at + 7;
            qsizetype digits = valueStart;
            const bool quoted = digits < tag.size() && tag[digits] == u'"';
            if (quoted)
                ++digits;
            qsizetype end = digits;
            while (end < tag.size() && tag[end] >= u'0' && tag[end] <= u'9')
                ++end;
            bool number = false;
            const long long value = tag.mid(digits, end - digits).toLongLong(&number);
            if (number && value == 0) {
                if (quoted && end < tag.size() && tag[end] == u'"')
                    ++end;
                tag.replace(valueStart, end - valueStart, QStringLiteral("1"));
            }
        }
    }
    // Both marks go in at the same place, so the later one stands first: "<TABLE" with both
    // options becomes <TABLE BGCOLOR="#&FF80FF" BORDER=1. A table with its own colour uses none
    // up, and the seventh that needs one gets the first again.
    if (options.background && findAttribute(tag, QLatin1StringView("BGCOLOR")) < 0) {
        const QString value = QString::fromLatin1(TableColours[colour]);
        colour = (colour + 1) % int(std::size(TableColours));
        tag.insert(nameLength, QStringLiteral(" BGCOLOR=\"") + value + u'"');
    }
    return tag == original ? original.toString() : upperCaseNames(tag);
}

} // namespace

QString markTables(const QString &text, TableViewOptions options)
{
    if (!options.any())
        return text;
    QString out;
    out.reserve(text.size() + text.size() / 8);
    int colour = 0;
    qsizetype done = 0;
    for (qsizetype at = text.indexOf(u"<TABLE", 0, Qt::CaseInsensitive); at >= 0;
         at = text.indexOf(u"<TABLE", done, Qt::CaseInsensitive)) {
        const qsizetype close = text.indexOf(u'>', at);
        if (close < 0)
            break;
        out += QStringView(text).mid(done, at - done);
        out += markTag(QStringView(text).mid(at, close - at), options, colour);
        // The '>' is not consumed here; it is copied with the text before the next tag or with the
        // rest at the end.
        done = close;
    }
    out += QStringView(text).mid(done);
    return out;
}

} // namespace vm::preview
