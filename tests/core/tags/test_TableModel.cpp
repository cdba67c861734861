/*
 * Checks the round trip of an HTML table: parseTableMarkup turns text into a TableModel with the
 * offsets of the table, buildTableMarkup writes the model in one fixed form, and replaceReadTable
 * puts that form back between the offsets. Some cases look at the model's fields, others at the
 * written text. The golden tables and the last case parse the written text again and require the
 * same model and the same text, so a change in the reader usually needs a matching one in the
 * writer.
 */
#include "core/tags/TableModel.h"

#include <QFile>

#include <gtest/gtest.h>

#include <string>

using namespace vm::tags;
using namespace Qt::StringLiterals;

namespace {

// Gives std::string, which compares with plain literals and is printed as readable text when a
// comparison fails.
std::string s(const QString &text)
{
    return text.toStdString();
}

// Uses EXPECT because the ASSERT macros work only in functions returning void. After a failed
// parse the caller goes on with an empty model, so a caller that indexes rows needs a table that
// parses.
TableModel read(const QString &text)
{
    const auto parse = parseTableMarkup(text);
    EXPECT_TRUE(parse) << s(text);
    return parse ? parse->model : TableModel{};
}

// One full pass through reader and writer. The defaults are the non-compact form with a Tab as
// indent.
QString rewritten(const QString &text, bool compact = false, QStringView indent = u"\t")
{
    return buildTableMarkup(read(text), compact, indent);
}

// The file is opened without text mode, so CR LF pairs reach the comparison unchanged. A file that
// can't be opened gives the same empty array as an empty file; the golden test asserts on that for
// its input.
QByteArray readBytes(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

} // namespace

TEST(TableModel, theEmptyQuickTable)
{
    EXPECT_EQ(s(buildTableMarkup(emptyTable(), false, u"")),
              "<TABLE>\r\n<TR>\r\n<TD></TD>\r\n<TD></TD>\r\n</TR>\r\n</TABLE>\r\n");
    // percent is set although no width is: the markup above has no WIDTH, so the flag alone writes
    // nothing.
    EXPECT_TRUE(emptyTable().percent);
}

TEST(TableModel, coloursFollowTheGrid)
{
    const auto &colours = tableColours();
    EXPECT_STREQ(colours[7].name, "Gray");
    EXPECT_STREQ(colours[8].name, "Silver");
    // A colour is found by its name or its hex value, in either case of letters, and -1 means that
    // it is not in the grid.
    EXPECT_EQ(tableColourIndex(u"#808080"), 7);
    EXPECT_EQ(tableColourIndex(u"silver"), 8);
    EXPECT_EQ(tableColourIndex(u"#c0c0c0"), 8);
    EXPECT_EQ(tableColourIndex(u"#123456"), -1);
    // The three bytes of Silver are equal, so this value doesn't show in which order red, green
    // and blue are packed.
    EXPECT_EQ(tableColourRgb(8), 0xC0C0C0u);
    // Index 0 is a real colour, Black, so an unset background can't be stored as 0.
    for (const auto &[index, written] : {std::pair{7, "Gray"}, {8, "Silver"}, {0, "Black"}}) {
        TableModel m = emptyTable();
        m.background = index;
        EXPECT_TRUE(buildTableMarkup(m, true, u"")
                        .startsWith(u"<TABLE BGCOLOR="_s + QLatin1StringView(written) + u'>'))
            << written;
    }
}

TEST(TableModel, aMixedCaseTableWithBlanksAroundEqualsComesBackInTheGeneratorsForm)
{
    const QString table =
        u"<Table Border = 2 cellPadding= 3 CELLSPACING =4 width = \"80%\" bgcolor = "
        u"\"#ff0000\" align= center frame = box rules=all>\r\n"
        u"<Caption>My caption</caption>\r\n"
        u"<tr align = right valign = top>\r\n"
        u"<th width = 30 nowrap>a</th><th align = left width=\"40%\">b</th></tr>\r\n"
        u"<tr><td valign=baseline>c</td><td>d</td></tr></table>"_s;
    const TableModel m = read(table);
    EXPECT_EQ(m.border, 2);
    EXPECT_EQ(m.padding, 3);
    EXPECT_EQ(m.spacing, 4);
    // The width is split: "80%" becomes the number 80 and the percent flag, and the writer joins
    // them again in quotes.
    EXPECT_EQ(m.width, 80);
    EXPECT_TRUE(m.percent);
    // The hex value "#ff0000" is found in the grid as index 9, which is why the output has the
    // name Red.
    EXPECT_EQ(m.background, 9);
    EXPECT_TRUE(m.heading);
    // Widths belong to the columns, not to the cells, and are stored as finished attribute text
    // with the quotes of the source.
    EXPECT_EQ(m.columnWidths, (QStringList{u"WIDTH=30"_s, u"WIDTH=\"40%\""_s}));
    // Nothing is left over for the kept attributes, since each attribute of this table tag has a
    // field of its own.
    EXPECT_TRUE(m.kept.isEmpty());
    // The row's ALIGN stays on the row, but its VALIGN moves into the cells. The second row sets
    // none, so d still gets TOP from the row above, while c keeps its own BASELINE.
    EXPECT_EQ(s(buildTableMarkup(m, false, u"\t")),
              "<TABLE BGCOLOR=Red WIDTH=\"80%\" BORDER=2 CELLPADDING=3 CELLSPACING=4 "
              "ALIGN=CENTER FRAME=BOX RULES=ALL>\r\n"
              "<CAPTION>My caption</CAPTION>\r\n"
              "\t<TR ALIGN=RIGHT>\r\n"
              "\t\t<TH WIDTH=30 NOWRAP VALIGN=TOP>a</TH>\r\n"
              "\t\t<TH WIDTH=\"40%\" ALIGN=LEFT VALIGN=TOP>b</TH>\r\n"
              "\t</TR>\r\n"
              "\t<TR>\r\n"
              "\t\t<TD VALIGN=BASELINE>c</TD>\r\n"
              "\t\t<TD VALIGN=TOP>d</TD>\r\n"
              "\t</TR>\r\n"
              "</TABLE>\r\n");
    // Compact puts a row and its cells on one line. The row keeps its indent, and the table tag
    // and caption don't change.
    EXPECT_EQ(s(buildTableMarkup(m, true, u"\t")),
              "<TABLE BGCOLOR=Red WIDTH=\"80%\" BORDER=2 CELLPADDING=3 CELLSPACING=4 "
              "ALIGN=CENTER FRAME=BOX RULES=ALL>\r\n"
              "<CAPTION>My caption</CAPTION>\r\n"
              "\t<TR ALIGN=RIGHT><TH WIDTH=30 NOWRAP VALIGN=TOP>a</TH>"
              "<TH WIDTH=\"40%\" ALIGN=LEFT VALIGN=TOP>b</TH></TR>\r\n"
              "\t<TR><TD VALIGN=BASELINE>c</TD><TD VALIGN=TOP>d</TD></TR>\r\n"
              "</TABLE>\r\n");
}

TEST(TableModel, aRowVerticalAlignmentHoldsUntilAnotherRowSetsOne)
{
    const TableModel m = read(u"<table><tr valign=top><td>a</td></tr><tr><td>b</td></tr>"
                              u"<tr valign=bottom><td>c</td><td valign=middle>d</td></tr>"
                              u"<tr><td>e</td><td valign=baseline>f</td></tr></table>"_s);
    ASSERT_EQ(m.rows.size(), 4);
    // The reader resolves the row's alignment into the cells, so the writer needn't look back at
    // earlier rows. A row without valign takes over the last one set: row 1 gets top from row 0,
    // row 3 gets bottom from row 2.
    EXPECT_EQ(m.rows[0].cells[0].valign, u"valign=top"_s);
    EXPECT_EQ(m.rows[1].cells[0].valign, u"valign=top"_s);
    EXPECT_EQ(m.rows[2].cells[0].valign, u"valign=bottom"_s);
    // An empty string stands for middle here, not for "take it from the row": the row says bottom,
    // and the cell still overrides it.
    EXPECT_EQ(m.rows[2].cells[1].valign, QString()); // middle, its own
    EXPECT_EQ(m.rows[3].cells[0].valign, u"valign=bottom"_s);
    EXPECT_EQ(m.rows[3].cells[1].valign, u"valign=baseline"_s);
}

TEST(TableModel, whatIsNotATable)
{
    // The name has to match as a whole, the tag has to be closed, and only white space may come
    // before it.
    for (const char *text : {"", "<p>x</p>", "table", "<tablex>", "x<table>", "<table"})
        EXPECT_FALSE(parseTableMarkup(QString::fromUtf8(text))) << text;
    // White space before the table is no obstacle.
    const auto parse = parseTableMarkup(u" \r\n\t<TABLE><TR><TD>x</TD></TR></TABLE>"_s);
    ASSERT_TRUE(parse);
    // start is the offset of the table tag itself, after one blank, CR, LF and a Tab, which makes
    // 4.
    EXPECT_EQ(parse->start, 4);
}

// The pairs put a word such as "align=right" where a plain text search would find it wrongly, for
// instance in a quoted class. An empty optional means that the cell has no alignment of its own.
TEST(TableModel, attributesAreReadByName)
{
    // (cell tag, expected alignment of the cell)
    const std::pair<const char *, std::optional<CellAlign>> cases[] = {
        {"<td valign=top align=right>", CellAlign::Right},
        {"<td valign=right>", std::nullopt},
        {"<td\talign=center>", CellAlign::Centre},
        {"<td\r\nalign=center>", CellAlign::Centre},
        {"<td class=\"align=right\">", std::nullopt},
        {"<td align='right'>", CellAlign::Right},
    };
    for (const auto &[tag, align] : cases) {
        const TableModel m =
            read(u"<table><tr>"_s + QString::fromUtf8(tag) + u"x</td></tr></table>"_s);
        // Stops before rows[0] is read when no row was found.
        ASSERT_EQ(m.rows.size(), 1) << tag;
        EXPECT_EQ(m.rows[0].cells[0].align, align) << tag;
        EXPECT_EQ(m.rows[0].cells[0].text, u"x"_s) << tag;
    }
    // "WIDTH=" of a cell is not found in "CELLWIDTH=", nor "NOWRAP" in a class name.
    const TableModel m = read(u"<table><tr><td class=nowrap cellwidth=5>x</td></tr></table>"_s);
    EXPECT_FALSE(m.rows[0].cells[0].noWrap);
    // value(0) gives an empty string for a missing entry as well as for an empty one, so this
    // holds whether or not the list has an entry for the column.
    EXPECT_EQ(m.columnWidths.value(0), QString());
}

TEST(TableModel, attributesTheModelDoesNotInterpretAreKeptAndWrittenAfterItsOwn)
{
    const QString table =
        u"<table class=\"grid\" border=1 id=t1 style='color: red' bgcolor=#123456 summary=\"s\">"
        u"<tr class=odd align=justify><td colspan=2 align=justify width=10>a</td></tr>"
        u"<tr valign=center><td width=\"20\" align=right rowspan=1>b</td><td>c</td></tr>"
        u"</table>"_s;
    const TableModel m = read(table);
    // An attribute is kept when its name or its value has no place in the model: colour #123456 is
    // not in the grid, justify is no cell alignment, center is no vertical one. Kept attributes
    // retain their source spelling. The first row gives column 0 the width 10, so the differing
    // "20" below it stays with its own cell.
    EXPECT_EQ(s(buildTableMarkup(m, true, u"")),
              "<TABLE BORDER=1 class=\"grid\" id=t1 style='color: red' bgcolor=#123456 "
              "summary=\"s\">\r\n"
              "<TR class=odd align=justify><TD WIDTH=10 colspan=2 align=justify>a</TD></TR>\r\n"
              "<TR valign=center><TD ALIGN=RIGHT width=\"20\" rowspan=1>b</TD><TD>c</TD></TR>\r\n"
              "</TABLE>\r\n");
    // A colour set in the Table Constructor replaces the kept one.
    TableModel red = m;
    red.background = 9;
    const QString written = buildTableMarkup(red, true, u"");
    EXPECT_TRUE(written.startsWith(u"<TABLE BGCOLOR=Red BORDER=1 class=\"grid\" id=t1 "
                                   u"style='color: red' summary=\"s\">"_s))
        << s(written);
    // As in a browser, the first of a name counts: a later one is not read, nor written.
    EXPECT_EQ(s(rewritten(u"<table><tr><td align=justify align=right class=a class=b>x</td>"
                          u"</tr></table>"_s,
                          true, u"")),
              "<TABLE>\r\n<TR><TD align=justify class=a class=b>x</TD></TR>\r\n</TABLE>\r\n");
    // Zeros are kept as written: they are not what a missing attribute means.
    EXPECT_EQ(
        s(rewritten(u"<table border=0 cellpadding=0><tr><td>x</td></tr></table>"_s, true, u"")),
        "<TABLE border=0 cellpadding=0>\r\n<TR><TD>x</TD></TR>\r\n</TABLE>\r\n");
}

TEST(TableModel, cellTextsComeFromTheOriginalText)
{
    const TableModel m = read(u"<table><tr><td> a = b </td><td><b class = x>c</b></td></tr>"
                              u"<caption>x = y</caption></table>"_s);
    // Blanks around "=" are dropped only inside the tags that the model reads, so the text of a
    // cell or caption keeps them, and so does a tag within a cell.
    EXPECT_EQ(m.rows[0].cells[0].text, u" a = b "_s);
    EXPECT_EQ(m.rows[0].cells[1].text, u"<b class = x>c</b>"_s);
    // The caption is found although it follows the rows; the writer puts it in front of them.
    EXPECT_EQ(m.caption, u"x = y"_s);
}

TEST(TableModel, aRowMixingHeaderAndDataCellsKeepsEveryCellAndItsKind)
{
    const QString table = u"<table><tr><th>h</th><td>d</td></tr>"
                          u"<tr><td>x</td><th>y</th></tr></table>"_s;
    const TableModel m = read(table);
    EXPECT_TRUE(m.heading);
    // The kind is stored for each cell. If heading decided it for the whole first row, d would
    // come back as TH.
    EXPECT_EQ(s(buildTableMarkup(m, true, u"")),
              "<TABLE>\r\n<TR><TH>h</TH><TD>d</TD></TR>\r\n<TR><TD>x</TD><TH>y</TH></TR>\r\n"
              "</TABLE>\r\n");
    // Only the first row decides the heading box.
    EXPECT_FALSE(read(u"<table><tr><td>a</td></tr><tr><th>b</th></tr></table>"_s).heading);
}

TEST(TableModel, cellsCoveredBySpansAreNotPaddedOut)
{
    EXPECT_EQ(s(rewritten(u"<table><tr><td colspan=2>a</td></tr><tr><td>b</td><td>c</td></tr>"
                          u"</table>"_s,
                          true, u"")),
              "<TABLE>\r\n<TR><TD colspan=2>a</TD></TR>\r\n<TR><TD>b</TD><TD>c</TD></TR>\r\n"
              "</TABLE>\r\n");
    // The first row makes two columns. In the second row, a reaches down and covers one of them,
    // so c alone fills the row. The span is over in the third row, so d gets an empty cell beside
    // it.
    EXPECT_EQ(s(rewritten(u"<table><tr><td rowspan=2>a</td><td>b</td></tr><tr><td>c</td></tr>"
                          u"<tr><td>d</td></tr></table>"_s,
                          true, u"")),
              "<TABLE>\r\n<TR><TD rowspan=2>a</TD><TD>b</TD></TR>\r\n<TR><TD>c</TD></TR>\r\n"
              "<TR><TD>d</TD><TD></TD></TR>\r\n</TABLE>\r\n");
    // A short row without spans is filled out, and a one-column table stays one column.
    EXPECT_EQ(read(u"<table><tr><td>a</td><td>b</td></tr><tr><td>c</td></tr></table>"_s)
                  .rows[1]
                  .cells.size(),
              2);
    EXPECT_EQ(read(u"<table><tr><td>a</td></tr></table>"_s).columns, 1);
}

TEST(TableModel, aNestedTableStaysWholeInItsCell)
{
    // The reader has to count nested tables: otherwise the first inner end tag would close the
    // outer cell, and the inner caption would become that of the outer table.
    const QString inner = u"<table><caption>in</caption><tr><td>1</td><td>2</td></tr></table>"_s;
    const TableModel m =
        read(u"<table><tr><td>"_s + inner + u"</td><td>x</td></tr></table><p>after"_s);
    ASSERT_EQ(m.rows.size(), 1);
    ASSERT_EQ(m.rows[0].cells.size(), 2);
    // The inner table is plain text to the outer cell and isn't put into the writer's form.
    EXPECT_EQ(m.rows[0].cells[0].text, inner);
    EXPECT_EQ(m.rows[0].cells[1].text, u"x"_s);
    EXPECT_EQ(m.caption, QString());
}

TEST(TableModel, unclosedElementsEndWhereHtmlEndsThem)
{
    const TableModel m = read(u"<table>\r\n<tr><td>a\r\n<td>b\r\n<tr><td>c"_s);
    ASSERT_EQ(m.rows.size(), 2);
    // A new cell or row ends the open one, and the line break before it is not part of the text.
    EXPECT_EQ(m.rows[0].cells[0].text, u"a"_s);
    EXPECT_EQ(m.rows[0].cells[1].text, u"b"_s);
    EXPECT_EQ(m.rows[1].cells[0].text, u"c"_s);
    // The last row has only c and is filled up to the two columns of the first row.
    EXPECT_EQ(m.rows[1].cells.size(), 2);

    // Text after the table stays, the line break after it too.
    const QString text = u"  <table><tr><td>x</td></tr></table>\r\n<p>after"_s;
    const auto parse = parseTableMarkup(text);
    ASSERT_TRUE(parse);
    EXPECT_EQ(parse->end, text.indexOf(u"\r\n<p>"_s));
    // The written table ends with a line break and the rest of the text begins with one, yet the
    // result has just one. The two blanks in front stay, since the replaced range starts at the
    // table tag.
    EXPECT_EQ(s(replaceReadTable(text, *parse, buildTableMarkup(parse->model, true, u""))),
              "  <TABLE>\r\n<TR><TD>x</TD></TR>\r\n</TABLE>\r\n<p>after");
}

// Golden tables: "NAME.in" is read and written again, non-compact with a Tab as indent, into
// "NAME.out" (VELLUMARK_UPDATE_GOLDEN=1 writes it afresh); reading that back writes it again
// unchanged.
class GoldenTables : public testing::TestWithParam<const char *> {};

TEST_P(GoldenTables, ReadBackAndWrittenAgain)
{
    const QString golden = QStringLiteral(VELLUMARK_SOURCE_DIR "/tests/core/tags/golden/");
    const QString name = QString::fromLatin1(GetParam());
    // An unreadable or misplaced input would otherwise look like an empty text.
    const QString in = QString::fromUtf8(readBytes(golden + name + u".in"_s));
    ASSERT_FALSE(in.isEmpty());
    const auto parse = parseTableMarkup(in);
    ASSERT_TRUE(parse);
    const QString out = replaceReadTable(in, *parse, buildTableMarkup(parse->model, false, u"\t"));
    // Only the value 1 turns writing on. The comparison below then reads the file just written, so
    // it can fail only if writing or reading went wrong; the checks on the second pass still
    // count.
    if (qEnvironmentVariableIntValue("VELLUMARK_UPDATE_GOLDEN") == 1) {
        // The block limits the life of f: its destructor flushes and closes the file before it is
        // read again below.
        QFile f(golden + name + u".out"_s);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(out.toUtf8());
    }
    EXPECT_EQ(s(out), readBytes(golden + name + u".out"_s).toStdString());
    // The second pass starts from the written text, so the model and the text must both be stable
    // after one pass.
    const auto again = parseTableMarkup(out);
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->model == parse->model);
    EXPECT_EQ(s(replaceReadTable(out, *again, buildTableMarkup(again->model, false, u"\t"))),
              s(out));
}

// Each name stands for a pair of files in the golden folder, and a new name needs at least its
// ".in" file.
INSTANTIATE_TEST_SUITE_P(Tables, GoldenTables,
                         testing::Values("nested-tables", "omitted-end-tags", "thead-tbody",
                                         "spans", "unknown-attributes", "cell-markup"));

TEST(TableModel, whatTheGeneratorWritesReadsBackTheSame)
{
    // In the first table, leaving out align=right with nothing in its place would put "x" next to
    // "=y", which reads back as one attribute x with the value y.
    const char *tables[] = {
        // A repeat left out must not join its neighbours into one attribute.
        "<table><tr><td x align=left align=right =y>t</td></tr></table>",
        // A vertical tab is no blank of HTML: "<td" and one is no cell, nor becomes one.
        "<table><tr><td>a</td></tr>\r\n<<td\x0b\r\nb</table>",
        "<table><tr><td>a<td\x0b>b</tr></table>",
    };
    for (const char *table : tables) {
        const auto first = parseTableMarkup(QString::fromUtf8(table));
        ASSERT_TRUE(first) << table;
        const QString written = buildTableMarkup(first->model, false, u"\t");
        const auto again = parseTableMarkup(written);
        ASSERT_TRUE(again) << table;
        EXPECT_TRUE(again->model == first->model) << table;
        // Equal models are not enough: the text has to settle too, so that saving a table twice
        // doesn't change the document.
        EXPECT_EQ(s(buildTableMarkup(again->model, false, u"\t")), s(written)) << table;
    }
}
