/*
 * Checks the conversion of plain text lines into an HTML table. textToTableMarkup returns either
 * markup or a reason to stop, and finalTable sends that markup on through the table parser and the
 * builder, so the expected tables depend on all three steps. Cells and their alignment come from
 * separator characters in the text or, with the pattern option, from a first line that describes
 * the columns.
 */
#include "core/tags/TextToTable.h"

#include "core/tags/TableModel.h"

#include <gtest/gtest.h>

using namespace vm::tags;
using namespace Qt::StringLiterals;

namespace {

// The whole command on `selected`: what goes into the document.
std::string finalTable(const QString &selected, const TextToTableOptions &options,
                       bool continueAnyway = false)
{
    // The variant holds a string on success and a TextTableStop otherwise. Each failing step
    // returns its own words, so a mismatch shows which step gave up.
    const auto markup = textToTableMarkup(selected, options, continueAnyway, u"\t");
    if (!std::holds_alternative<QString>(markup))
        return "stopped";
    const auto parse = parseTableMarkup(std::get<QString>(markup));
    if (!parse)
        return "not a table";
    QString table = buildTableMarkup(parse->model, options.compact, u"\t");
    // 8 is the length of "</TABLE>", so the text is cut just after the last closing tag. The cut
    // relies on that tag being present.
    table.truncate(table.lastIndexOf(u"</TABLE>"_s) + 8);
    return table.toStdString();
}

} // namespace

TEST(TextToTable, linesAreSplitAndEmptyOnesHandled)
{
    // CR LF, CR and LF each end a line. Empty lines at both ends are dropped, while a gap inside
    // becomes one line holding a blank and so keeps its place as a row.
    EXPECT_EQ(tableTextLines(u"\r\n\r\na\r\n\r\nb\rc\nd\r\n\n"),
              (QStringList{u"a"_s, u" "_s, u"b"_s, u"c"_s, u"d"_s}));
    EXPECT_TRUE(tableTextLines(u"\r\n\n\r").isEmpty());
    // A line is trimmed and given a leading "#" unless it already starts with a separator, as "]x"
    // does.
    EXPECT_EQ(normaliseTableLines({u"  abc \t"_s, u" "_s, u"]x"_s}, TextToTableOptions{}),
              (QStringList{u"#abc"_s, u"# "_s, u"]x"_s}));
    EXPECT_EQ(optionCharacter(u"", u'#'), u'#');
    EXPECT_EQ(optionCharacter(u"|x", u'#'), u'|');
}

TEST(TextToTable, separatorsGiveCellsAndAlignments)
{
    // "#" opens a plain cell, "]" a right-aligned one and "[" a centred one. The second row has
    // two cells and is filled up to the three of the first.
    EXPECT_EQ(finalTable(u"a#b]c\r\nd[e"_s, TextToTableOptions{}),
              "<TABLE>\r\n"
              "\t<TR><TD>a</TD><TD>b</TD><TD ALIGN=RIGHT>c</TD></TR>\r\n"
              "\t<TR><TD>d</TD><TD ALIGN=CENTER>e</TD><TD></TD></TR>\r\n"
              "</TABLE>");
    TextToTableOptions header;
    header.header = true;
    EXPECT_EQ(finalTable(u"x#y"_s, header),
              "<TABLE>\r\n\t<TR><TH>x</TH><TH>y</TH></TR>\r\n</TABLE>");
    TextToTableOptions loose;
    loose.compact = false;
    EXPECT_EQ(finalTable(u"a #  b"_s, loose),
              "<TABLE>\r\n\t<TR>\r\n\t\t<TD>a</TD>\r\n\t\t<TD>b</TD>\r\n\t</TR>\r\n</TABLE>");
}

TEST(TextToTable, topAgainstMiddle)
{
    TextToTableOptions top;
    top.header = true;
    top.valign = u"TOP"_s;
    // VALIGN goes on the data cells, including the one added to fill the last row, but not on the
    // header cells.
    EXPECT_EQ(finalTable(u"h#i\r\na#b\r\nc"_s, top),
              "<TABLE>\r\n"
              "\t<TR><TH>h</TH><TH>i</TH></TR>\r\n"
              "\t<TR><TD VALIGN=TOP>a</TD><TD VALIGN=TOP>b</TD></TR>\r\n"
              "\t<TR><TD VALIGN=TOP>c</TD><TD VALIGN=TOP></TD></TR>\r\n"
              "</TABLE>");
    TextToTableOptions middle;
    const std::string plain = finalTable(u"a#b\r\nc"_s, middle);
    EXPECT_EQ(plain.find("VALIGN"), std::string::npos) << plain;
}

TEST(TextToTable, theNonBreakingSymbolMakesANoWrapCell)
{
    // The "~" is taken out of the text and combines with the alignment of its separator.
    EXPECT_EQ(finalTable(u"~a#~b]~c"_s, TextToTableOptions{}),
              "<TABLE>\r\n\t<TR><TD NOWRAP>a</TD><TD NOWRAP>b</TD>"
              "<TD NOWRAP ALIGN=RIGHT>c</TD></TR>\r\n</TABLE>");
}

TEST(TextToTable, aPatternLineAlignsTheColumns)
{
    TextToTableOptions pattern;
    pattern.pattern = true;
    // The pattern line makes no row. Two blanks or a tab part the columns, so "New York" with its
    // single blank stays whole, and a piece beyond the last column joins that column after a tab.
    EXPECT_EQ(finalTable(u"#  ]  [\r\nName  12.50  x\r\nNew York\t3  y  fourth"_s, pattern),
              "<TABLE>\r\n"
              "\t<TR><TD>Name</TD><TD ALIGN=RIGHT>12.50</TD><TD ALIGN=CENTER>x</TD></TR>\r\n"
              "\t<TR><TD>New York</TD><TD ALIGN=RIGHT>3</TD>"
              "<TD ALIGN=CENTER>y\tfourth</TD></TR>\r\n"
              "</TABLE>");
    // With the pattern as the header's row above, the second row is the header.
    pattern.header = true;
    // An empty line and an indent before the pattern are skipped. "#~" makes its column NOWRAP in
    // header and data rows alike.
    EXPECT_EQ(finalTable(u"\r\n  #~  ]\r\nA  B\r\nc  d"_s, pattern),
              "<TABLE>\r\n"
              "\t<TR><TH NOWRAP>A</TH><TH ALIGN=RIGHT>B</TH></TR>\r\n"
              "\t<TR><TD NOWRAP>c</TD><TD ALIGN=RIGHT>d</TD></TR>\r\n"
              "</TABLE>");
}

TEST(TextToTable, thePatternsStops)
{
    TextToTableOptions pattern;
    pattern.pattern = true;
    // Returns the stop reason, or nullopt when markup was produced.
    const auto stopOf = [&](const QString &text, bool anyway) {
        const auto r = textToTableMarkup(text, pattern, anyway, u"\t");
        return std::holds_alternative<TextTableStop>(r)
                   ? std::optional<TextTableStop>(std::get<TextTableStop>(r))
                   : std::nullopt;
    };
    EXPECT_EQ(stopOf(u"\r\n"_s, false), TextTableStop::NoText);
    // A pattern without any line after it has nothing to put in a table.
    EXPECT_EQ(stopOf(u" \r\n#  ]\r\n"_s, false), TextTableStop::NoText);
    // Letters in the first line make it doubtful as a pattern, so the caller is asked; passing
    // true skips the question.
    EXPECT_EQ(stopOf(u"a  b\r\nx  y"_s, false), TextTableStop::AskTemplate);
    EXPECT_EQ(stopOf(u"a  b\r\nx  y"_s, true), std::nullopt);
    // Yes goes on with the pattern as it is: its letters stay text, each line one cell.
    EXPECT_EQ(finalTable(u"a  b\r\nx  y"_s, pattern, true),
              "<TABLE>\r\n\t<TR><TD>ax\tby</TD></TR>\r\n</TABLE>");
}
