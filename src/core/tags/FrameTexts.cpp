/*
 * Writes the tags of a frameset page and prepares the edit that puts a frameset into a document.
 * framesetTags gives the start and end tag, with frameList filling in the sizes, and frameTag
 * gives one frame line to stand between them. framesetEdit passes the pair on to removeAndInsert,
 * together with the BODY tags to take out if asked.
 */
#include "core/tags/FrameTexts.h"

#include "core/tags/StartTag.h"
#include "core/tags/TagDialogTexts.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vm::tags {

QString frameList(int n)
{
    // Counts below 1 are treated as 1, which also keeps the division below from dividing by zero.
    n = std::max(1, n);
    if (n == 1)
        return u"100%\""_s;
    QString list;
    // Whole-number division loses a remainder, which the closing "*" takes up: 3 gives 33%,33%,*
    // and not three shares adding up to 99. The closing quote is part of the result; framesetTags
    // writes the opening one.
    for (int i = 1; i < n; ++i)
        list += QString::number(100 / n) + u"%,"_s;
    return list + u"*\""_s;
}

TagPair framesetTags(std::optional<int> rows, std::optional<int> columns)
{
    TagPair pair;
    pair.start = u"<FRAMESET"_s;
    if (rows)
        pair.start += u" ROWS=\""_s + frameList(*rows);
    if (columns)
        pair.start += u" COLS=\""_s + frameList(*columns);
    pair.start += u">\r\n"_s;
    pair.end = u"</FRAMESET>"_s;
    return pair;
}

QString frameTag(const FrameOptions &o)
{
    QString s = u"\t<FRAME"_s;
    if (!o.name.isEmpty())
        s += u" NAME="_s + quotedValue(o.name);
    s += u" SRC="_s + quotedValue(o.url) + u" SCROLLING="_s + quotedValue(o.scrolling);
    if (o.marginHeight)
        s += u" MARGINHEIGHT="_s + QString::number(*o.marginHeight);
    if (o.marginWidth)
        s += u" MARGINWIDTH="_s + QString::number(*o.marginWidth);
    if (o.noResize)
        s += u" NORESIZE"_s;
    s += o.frameBorder ? u" FRAMEBORDER=1"_s : u" FRAMEBORDER=0"_s;
    return s + u">\r\n"_s;
}

namespace {

// The BODY tags that go: the first closed start tag and the first end tag, ascending.
QList<std::pair<int, int>> bodyTags(QStringView text)
{
    QList<std::pair<int, int>> tags;
    const qsizetype start = findStartTag(text, u"body");
    if (start >= 0) {
        const auto tag = readStartTag(text, start);
        if (tag && tag->closed)
            tags.append({int(start), int(tag->end - start)});
    }
    qsizetype length = 0;
    const qsizetype end = findEndTag(text, u"body", 0, &length);
    // An end tag that begins before the start tag's end is left out, so the two ranges never
    // overlap and stay in ascending order.
    if (end >= 0 && (tags.isEmpty() || end >= tags.front().first + tags.front().second))
        tags.append({int(end), int(length)});
    std::sort(tags.begin(), tags.end());
    return tags;
}

} // namespace

bool hasBodyTags(QStringView text)
{
    // Uses the same search as framesetEdit, so the answer is true exactly when that edit would
    // have BODY tags to remove.
    return !bodyTags(text).isEmpty();
}

workspace::DocumentEdit framesetEdit(QStringView text, int selectionStart, int selectionLength,
                                     const TagPair &frameset, bool removeBody,
                                     ClickModifiers modifiers)
{
    return removeAndInsert(text, removeBody ? bodyTags(text) : QList<std::pair<int, int>>{},
                           selectionStart, selectionLength, frameset.start, frameset.end,
                           modifiers);
}

} // namespace vm::tags
