/*
 * Builds the text of table tags by appending attributes to a growing string in a fixed order.
 * cellTags gives a start and an end tag as one pair, columnTag a start tag alone. Settings at
 * their neutral value (empty text, None, an index of -1, a span of 0) leave no trace in the tag.
 * Free text goes through quotedValue, while keywords and numbers are written bare.
 */
#include "core/tags/TableTexts.h"

#include "core/tags/StartTag.h"
#include "core/tags/TableModel.h"

#include <QLatin1StringView>

using namespace Qt::StringLiterals;

namespace vm::tags {

const QStringList &cellAlignments()
{
    static const QStringList items{QString(),  u"LEFT"_s,    u"CENTER"_s,
                                   u"RIGHT"_s, u"JUSTIFY"_s, u"CHAR"_s};
    return items;
}

const QStringList &cellVAlignments()
{
    static const QStringList items{QString(), u"TOP"_s, u"MIDDLE"_s, u"BOTTOM"_s, u"BASELINE"_s};
    return items;
}

TagPair cellTags(const CellTagOptions &o)
{
    QString start = u'<' + o.name;
    if (!o.align.isEmpty())
        start += u" ALIGN="_s + o.align;
    // The character and its offset count only with CHAR; values left over from another choice of
    // alignment are dropped.
    if (o.align == u"CHAR"_s) {
        if (!o.character.isEmpty())
            start += u" CHAR="_s + quotedValue(o.character);
        if (o.charOff > 0)
            start += u" CHAROFF="_s + QString::number(o.charOff);
    }
    if (!o.valign.isEmpty())
        start += u" VALIGN="_s + o.valign;
    // The index is checked at both ends before it reads the 16 colours, so -1 or 16 writes no
    // BGCOLOR.
    if (o.colour >= 0 && o.colour < int(tableColours().size()))
        start += u" BGCOLOR="_s + QLatin1StringView(tableColours()[o.colour].name);
    // The name is compared without case, so tr also goes without the attributes that belong to
    // cells alone.
    if (o.name.compare(u"TR"_s, Qt::CaseInsensitive) != 0) {
        if (!o.axis.isEmpty())
            start += u" AXIS="_s + quotedValue(o.axis);
        if (o.colspan > 0)
            start += u" COLSPAN="_s + QString::number(o.colspan);
        if (o.rowspan > 0)
            start += u" ROWSPAN="_s + QString::number(o.rowspan);
        if (o.noWrap)
            start += u" NOWRAP"_s;
    }
    start += u'>';
    return TagPair{"ShowCellTagDialog", start, u"</"_s + o.name + u'>', 0};
}

QString columnTag(const ColumnTagOptions &o)
{
    QString tag = o.colgroup ? u"<COLGROUP"_s : u"<COL"_s;
    switch (o.align) {
    case ColumnAlign::None:
        break;
    case ColumnAlign::Left:
        tag += u" ALIGN=LEFT"_s;
        break;
    case ColumnAlign::Centre:
        tag += u" ALIGN=CENTER"_s;
        break;
    case ColumnAlign::Right:
        tag += u" ALIGN=RIGHT"_s;
        break;
    case ColumnAlign::Justify:
        tag += u" ALIGN=JUSTIFY"_s;
        break;
    case ColumnAlign::Char:
        // Unlike in cellTags, an offset of 0 is written too.
        tag += u" ALIGN=CHAR CHAR="_s + quotedValue(o.character) + u" CHAROFF="_s +
               QString::number(o.charOff);
        break;
    }
    switch (o.valign) {
    case ColumnVAlign::None:
        break;
    case ColumnVAlign::Top:
        tag += u" VALIGN=TOP"_s;
        break;
    case ColumnVAlign::Middle:
        tag += u" VALIGN=MIDDLE"_s;
        break;
    case ColumnVAlign::Bottom:
        tag += u" VALIGN=BOTTOM"_s;
        break;
    case ColumnVAlign::Baseline:
        tag += u" VALIGN=BASELINE"_s;
        break;
    }
    if (o.span > 1)
        tag += u" SPAN="_s + QString::number(o.span);
    // A width of 50 with percent set gives WIDTH="50%".
    if (!o.width.isEmpty())
        tag += u" WIDTH="_s + quotedValue(o.percent ? o.width + u'%' : o.width);
    tag += u'>';
    return tag;
}

} // namespace vm::tags
