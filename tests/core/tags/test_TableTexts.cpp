/*
 * Checks the markup that the cell and column options turn into, mainly which options are written,
 * which are left out, and in what order; cellTags gives a start and an end tag, columnTag a start
 * tag alone.
 */
#include "core/tags/TableTexts.h"

#include <gtest/gtest.h>

using namespace vm::tags;
using namespace Qt::StringLiterals;

TEST(TableTexts, theCellDialog)
{
    struct Case {
        const char *what;
        CellTagOptions options;
        const char *start;
        const char *end;
    };
    CellTagOptions charCell;
    charCell.align = u"CHAR"_s;
    charCell.character = u"."_s;
    charCell.charOff = 2;
    CellTagOptions full;
    full.name = u"TH"_s;
    full.align = u"CENTER"_s;
    full.character = u"."_s; // only with CHAR
    full.valign = u"TOP"_s;
    // An index into the table colours; 8 is written as Silver.
    full.colour = 8;
    full.axis = u"a \"b\""_s;
    full.colspan = 2;
    full.rowspan = 3;
    full.noWrap = true;
    // The row has the same options as the full cell, but AXIS, the spans and NOWRAP are not
    // written for a TR.
    CellTagOptions row = full;
    row.name = u"TR"_s;
    CellTagOptions zeroes;
    // With CHAR chosen and nothing else set, CHAR and CHAROFF are left out. The column dialog
    // differs: it writes CHAROFF=0 below.
    zeroes.align = u"CHAR"_s;
    const Case cases[] = {
        {"plain", CellTagOptions{}, "<TD>", "</TD>"},
        {"char", charCell, "<TD ALIGN=CHAR CHAR=\".\" CHAROFF=2>", "</TD>"},
        {"char without character or offset", zeroes, "<TD ALIGN=CHAR>", "</TD>"},
        {"everything", full,
         "<TH ALIGN=CENTER VALIGN=TOP BGCOLOR=Silver AXIS=\"a &quot;b&quot;\" COLSPAN=2 "
         "ROWSPAN=3 NOWRAP>",
         "</TH>"},
        {"row", row, "<TR ALIGN=CENTER VALIGN=TOP BGCOLOR=Silver>", "</TR>"},
    };
    for (const Case &c : cases) {
        const TagPair pair = cellTags(c.options);
        EXPECT_EQ(pair.start.toStdString(), c.start) << c.what;
        EXPECT_EQ(pair.end.toStdString(), c.end) << c.what;
    }
}

TEST(TableTexts, theColumnDialog)
{
    EXPECT_EQ(columnTag(ColumnTagOptions{}), u"<COLGROUP>"_s);
    ColumnTagOptions col;
    col.colgroup = false;
    col.align = ColumnAlign::Char;
    // A double quote as the alignment character has to become an entity, or it would end the
    // quoted value.
    col.character = u"\""_s;
    col.valign = ColumnVAlign::Middle;
    col.span = 3;
    col.width = u"20"_s;
    // The percent sign goes inside the quotes, giving "20%"; without the flag the width is still
    // quoted, as the last case shows.
    col.percent = true;
    EXPECT_EQ(columnTag(col),
              u"<COL ALIGN=CHAR CHAR=\"&quot;\" CHAROFF=0 VALIGN=MIDDLE SPAN=3 WIDTH=\"20%\">"_s);
    ColumnTagOptions right;
    right.align = ColumnAlign::Justify;
    right.width = u"5"_s;
    EXPECT_EQ(columnTag(right), u"<COLGROUP ALIGN=JUSTIFY WIDTH=\"5\">"_s);
}
