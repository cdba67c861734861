/*
 * Reads one start tag at a given offset into its name and attributes, and offers small helpers
 * that look up an attribute, quote a value or flatten the attribute text. The reader makes a
 * single forward pass: first the name, then in each turn of the loop the closing bracket, one
 * separator or one whole attribute. Once a letter follows the opening bracket, broken input still
 * gives a result, with closed left false. No state is kept between calls.
 */
#include "core/tags/StartTag.h"

using namespace Qt::StringLiterals;

namespace vm::tags {

const TagAttribute *StartTag::find(QStringView wanted) const
{
    // List order decides, so the first of two equal names is found. The pointer leads into the
    // attributes list and lasts only as long as that list is unchanged.
    for (const TagAttribute &a : attributes) {
        if (QStringView(a.name).compare(wanted, Qt::CaseInsensitive) == 0)
            return &a;
    }
    return nullptr;
}

bool isTagSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\f';
}

std::optional<StartTag> readStartTag(QStringView text, qsizetype at)
{
    const qsizetype size = text.size();
    // The size test comes before the two reads of text, so a bracket that is the last character is
    // refused without reading past the end.
    if (at < 0 || at + 1 >= size || text[at] != u'<' || !text[at + 1].isLetter())
        return std::nullopt;
    StartTag tag;
    qsizetype i = at + 1;
    while (i < size && !isTagSpace(text[i]) && text[i] != u'>' && text[i] != u'/')
        ++i;
    tag.name = text.sliced(at + 1, i - at - 1).toString();
    while (i < size) {
        const QChar c = text[i];
        if (c == u'>') {
            tag.end = i + 1;
            tag.closed = true;
            return tag;
        }
        if (isTagSpace(c) || c == u'/') {
            ++i;
            continue;
        }
        const qsizetype nameStart = i;
        // A name runs to a blank, "=" or ">"; an "=" that starts it belongs to it.
        ++i;
        while (i < size && !isTagSpace(text[i]) && text[i] != u'=' && text[i] != u'>')
            ++i;
        TagAttribute attribute;
        attribute.name = text.sliced(nameStart, i - nameStart).toString();
        // Stays just after the name unless a "=" follows the blanks, so the raw text of a bare
        // NOWRAP has no trailing blanks; the loop scans those again.
        qsizetype end = i;
        qsizetype j = i;
        while (j < size && isTagSpace(text[j]))
            ++j;
        if (j < size && text[j] == u'=') {
            ++j;
            while (j < size && isTagSpace(text[j]))
                ++j;
            attribute.hasValue = true;
            if (j < size && (text[j] == u'"' || text[j] == u'\'')) {
                const QChar quote = text[j];
                const qsizetype close = text.indexOf(quote, j + 1);
                // With no closing quote the value takes the rest of the text, and the tag ends up
                // not closed.
                const qsizetype valueEnd = close < 0 ? size : close;
                attribute.value = text.sliced(j + 1, valueEnd - j - 1).toString();
                end = close < 0 ? size : close + 1;
            } else {
                qsizetype k = j;
                while (k < size && !isTagSpace(text[k]) && text[k] != u'>')
                    ++k;
                attribute.value = text.sliced(j, k - j).toString();
                end = k;
            }
        }
        attribute.raw = text.sliced(nameStart, end - nameStart).toString();
        tag.attributes.append(attribute);
        i = end;
    }
    tag.end = size;
    return tag;
}

QString quotedValue(QStringView value)
{
    QString out;
    out.reserve(value.size() + 2);
    out += u'"';
    for (QChar c : value) {
        if (c == u'"')
            out += u"&quot;"_s;
        else
            out += c;
    }
    out += u'"';
    return out;
}

QString tagAttributeText(QStringView startTag)
{
    // For a td tag holding "width = 5 nowrap" the result is "WIDTH=5 NOWRAP".
    const qsizetype close = startTag.indexOf(u'>');
    const QStringView tag = close < 0 ? startTag : startTag.first(close);
    const qsizetype blank = tag.indexOf(u' ');
    if (blank < 0)
        return {};
    const QStringView part = tag.sliced(blank + 1);
    QString out;
    out.reserve(part.size());
    for (qsizetype i = 0; i < part.size(); ++i) {
        const QChar c = part[i];
        if (c == u' ') {
            // A blank is dropped when only blanks stand between it and an "=", on either side.
            qsizetype next = i;
            while (next < part.size() && part[next] == u' ')
                ++next;
            const bool beforeEquals = next < part.size() && part[next] == u'=';
            const bool afterEquals = !out.isEmpty() && out.back() == u'=';
            if (beforeEquals || afterEquals) {
                // The loop's own increment then lands on the first character after the run.
                i = next - 1;
                continue;
            }
        }
        out += c;
    }
    return out.toUpper();
}

} // namespace vm::tags
