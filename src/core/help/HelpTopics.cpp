/*
 * Turns a caret position into a tag name, and a tag name or a context number into what the help
 * looks up or shows. An empty name means no tag: tagNameAt returns it and tagHelpCaption accepts
 * it. The lookups read the ini tables handed to them, and nothing is kept between calls.
 */
#include "core/help/HelpTopics.h"

#include <algorithm>

namespace vm::help {

namespace {

bool endsName(QChar c)
{
    return c.isSpace() || c == u'/' || c == u'>' || c == u'<';
}

} // namespace

QString tagNameAt(QStringView text, int caret)
{
    const qsizetype size = text.size();
    const qsizetype at = std::clamp<qsizetype>(caret, 0, size);
    const qsizetype low = std::max<qsizetype>(0, at - TagSearchRange);
    const qsizetype high = std::min<qsizetype>(size, at + TagSearchRange);

    qsizetype open = -1;
    if (at < size && text[at] == u'<') {
        open = at;
    } else {
        qsizetype p = at - 1;
        // In "<B>" with the caret at 3, the scan starts at "B", not at the ">" that would end it.
        if (p >= 0 && text[p] == u'>')
            --p; // just after a tag's ">" is still in the tag
        for (; p >= low; --p) {
            if (text[p] == u'<') {
                open = p;
                break;
            }
            // A ">" met before any "<" closes an earlier tag, so the caret stands in plain text.
            if (text[p] == u'>')
                return {};
        }
    }
    if (open < 0)
        return {};

    qsizetype start = open + 1;
    if (start < high && text[start] == u'/')
        ++start;
    // The length is capped because sliced must not reach past the end of the text.
    if (text.sliced(start, std::min<qsizetype>(3, high - start)) == u"!--")
        return QStringLiteral("!--");
    qsizetype end = start;
    if (end < high && text[end] == u'!')
        ++end;
    // The name must have a character after the "!", yet the result is cut from start and so keeps
    // the "!".
    const qsizetype letters = end;
    while (end < high && !endsName(text[end]))
        ++end;
    if (end == letters)
        return {};
    for (qsizetype i = letters; i < end; ++i) {
        const QChar c = text[i];
        if (!(c.isLetterOrNumber() && c.unicode() < 128))
            return {};
    }
    return text.sliced(start, end - start).toString().toUpper();
}

QString tagHelpCaption(const QString &name)
{
    QString clean = name;
    clean.remove(u'\r').remove(u'\n');
    if (clean.isEmpty())
        return QStringLiteral("Help on <TAG>");
    return QStringLiteral("Help on &<") + clean + u'>';
}

QString jumpKeyword(const common::IniFile &jumps, const QString &name)
{
    const QString notFound = QStringLiteral("not found");
    const QString keyword = jumps.readString(QStringLiteral("Jumps"), name, notFound);
    // A missing entry and an empty one both fall back to the name.
    return keyword == notFound || keyword.isEmpty() ? name : keyword;
}

Topic topicOf(const common::IniFile &contexts, int context)
{
    const QString value = contexts.readString(QStringLiteral("Contexts"), QString::number(context));
    if (isPopupContext(context))
        return {{}, value};
    return {value, {}};
}

} // namespace vm::help
