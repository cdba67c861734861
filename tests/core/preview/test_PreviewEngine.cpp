/*
 * Checks the text and geometry helpers of the preview. markTables rewrites table tags so that
 * borders and backgrounds show; picturePage and backgroundPage write the HTML that shows a
 * picture, and pageBytes encodes a page. appCommand splits a command line and fills in the
 * document, its URL or the selected files, and browserLayout places the view in its panel for a
 * chosen screen width. Tables of cases drive markTables, appCommand and browserLayout, with one
 * named test for each row.
 */
#include "core/preview/AppCommandLine.h"
#include "core/preview/BrowserSize.h"
#include "core/preview/PicturePages.h"
#include "core/preview/TableMarks.h"

#include <QUrl>

#include <gtest/gtest.h>

using namespace vm::preview;

namespace {

// ---- Table marks ----------------------------------------------------------------------------

struct TableCase {
    // Becomes the last part of the test's name, where GoogleTest accepts only letters, digits and
    // underscores, and no name twice within a suite.
    const char *name;
    const char *in;
    bool borders;
    bool background;
    const char *out;
};

// Each table takes the next of six colours, so the seventh gets the first again; one that keeps
// its own colour uses up no turn. A tag that changes has its name and attribute names put in
// capitals, with values left as they are, while an unchanged one comes back character for
// character. BGCOLOR goes in before BORDER, right after the tag's name.
const TableCase tableCases[] = {
    {"borders_noBorder_getsOne", "<p><table width=5>x</table>", true, false,
     "<p><TABLE BORDER=1 WIDTH=5>x</table>"},
    {"borders_zero_becomesOne", "<TABLE BORDER=0>", true, false, "<TABLE BORDER=1>"},
    {"borders_quotedZero_dropsItsQuotes", "<table border=\"0\" x=\"Ab\">", true, false,
     "<TABLE BORDER=1 X=\"Ab\">"},
    {"borders_blanksAroundEquals_go", "<table border =  0>", true, false, "<TABLE BORDER=1>"},
    {"borders_otherValue_isKept", "<TABLE BORDER=3>", true, false, "<TABLE BORDER=3>"},
    {"borders_nameEndingInBorder_isNotBorder", "<TABLE DATA-BORDER=0>", true, false,
     "<TABLE BORDER=1 DATA-BORDER=0>"},
    {"background_colourCycle_startsAgainAfterSix",
     "<table><table><table><table><table><table><table>", false, true,
     "<TABLE BGCOLOR=\"#&FF80FF\"><TABLE BGCOLOR=\"#&80FFFF\"><TABLE BGCOLOR=\"#&FFFF80\">"
     "<TABLE BGCOLOR=\"#&8000FF\"><TABLE BGCOLOR=\"#&80FF00\"><TABLE BGCOLOR=\"#&FF0080\">"
     "<TABLE BGCOLOR=\"#&FF80FF\">"},
    {"background_keptColour_takesNoTurn", "<table bgcolor=red><table>", false, true,
     "<table bgcolor=red><TABLE BGCOLOR=\"#&FF80FF\">"},
    {"both_insertedAfterTheName", "<table>", true, true, "<TABLE BGCOLOR=\"#&FF80FF\" BORDER=1>"},
    {"valuesKeepTheirCase", "<table background=\"Pics/Back.gif\" border=0>", true, false,
     "<TABLE BACKGROUND=\"Pics/Back.gif\" BORDER=1>"},
    {"unchangedTag_keepsItsCase", "<table border=2 bgcolor=red>", true, true,
     "<table border=2 bgcolor=red>"},
    {"textOutsideTables_isKept", "<P class=x>a = b</P><TD border=0>", true, true,
     "<P class=x>a = b</P><TD border=0>"},
    {"tagWithoutItsEnd_isLeftAlone", "a<table border=0", true, false, "a<table border=0"},
    {"noOption_changesNothing", "<table border = 0>", false, false, "<table border = 0>"},
};

class TableMarksTest : public testing::TestWithParam<TableCase> {};

TEST_P(TableMarksTest, marksAsExpected)
{
    const TableCase &c = GetParam();
    EXPECT_EQ(markTables(QString::fromUtf8(c.in), {c.borders, c.background}).toStdString(),
              std::string(c.out));
}

INSTANTIATE_TEST_SUITE_P(TableMarks, TableMarksTest, testing::ValuesIn(tableCases),
                         [](const auto &row) { return std::string(row.param.name); });

// ---- Picture pages --------------------------------------------------------------------------

TEST(PicturePages, picturePage_withSize_namesWidthAndHeight)
{
    const QString page = picturePage(QStringLiteral("/site/logo.gif"), 20, 10);
    EXPECT_EQ(page.toStdString(),
              "<HTML>\r\n<HEAD>\r\n<TITLE>/site/logo.gif</TITLE>\r\n</HEAD>\r\n\n"
              "<BODY><TABLE><TR><TD ALIGN=CENTER><IMG SRC=\"file:///site/logo.gif\" WIDTH=20 "
              "HEIGHT=10></TD></TR><TR><TD ALIGN=CENTER>logo.gif<BR><I>Click Internal Browser "
              "button<BR>to return to Editor</I></TD></TR></TABLE></BODY></HTML>");
}

TEST(PicturePages, picturePage_withoutSize_hasNeitherWidthNorHeight)
{
    // With 0 for both sides the attributes are left out; written as WIDTH=0 they would hide the
    // picture.
    const QString page = picturePage(QStringLiteral("/site/logo.gif"), 0, 0);
    EXPECT_TRUE(page.contains(u"<IMG SRC=\"file:///site/logo.gif\"></TD>"));
    EXPECT_FALSE(page.contains(u"WIDTH"));
    EXPECT_FALSE(page.contains(u"HEIGHT"));
}

TEST(PicturePages, nameWithQuoteAndAngle_cannotBreakThePage)
{
    // The file name tries to end the attribute and open a script element. As text it has to appear
    // with HTML escapes, and in the address percent-encoded, where the quote becomes %22 and
    // cannot close the attribute.
    const QString path = QStringLiteral("/site/a\"><script>x</script> b.gif");
    for (const QString &page : {picturePage(path, 3, 4), backgroundPage(path)}) {
        EXPECT_FALSE(page.contains(u"<script>")) << page.toStdString();
        EXPECT_FALSE(page.contains(u"a\">")) << page.toStdString();
        EXPECT_TRUE(page.contains(u"a&quot;&gt;&lt;script&gt;")) << page.toStdString();
        const QString url = QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
        EXPECT_TRUE(page.contains(u'"' + url + u'"')) << page.toStdString();
    }
}

TEST(PicturePages, backgroundPage_namesTheBackgroundAndEveryText)
{
    const QString page = backgroundPage(QStringLiteral("/site/back.png"));
    EXPECT_TRUE(page.startsWith(
        u"<HTML>\r\n<HEAD>\r\n<TITLE>/site/back.png</TITLE>\r\n</HEAD>\r\n\n"
        u"<BODY BACKGROUND=\"file:///site/back.png\">\r\n<P>\r\n<CENTER><H1>/site/back.png"
        u"</H1></CENTER><BR>\r\n<BR>\r\nBlack text<BR>\r\n<FONT COLOR=white>White text</FONT>"));
    // HTML's FONT element knows the sizes 1 to 7. The single arg call fills both %1 in the
    // pattern.
    for (int size = 1; size <= 7; ++size)
        EXPECT_TRUE(
            page.contains(QStringLiteral("<FONT SIZE=%1>Font size %1</FONT><BR>\r\n").arg(size)));
    EXPECT_TRUE(page.endsWith(u"<BR>\r\n<B>Bold text</B><BR>\r\n<I>Italic text</I>\r\n</BODY>"
                              u"\r\n</HTML>"));
}

TEST(PicturePages, pageBytes_areUtf8WithByteOrderMark)
{
    // The head of the pages names no encoding, so the mark EF BB BF in front is what tells a
    // browser that C3 A9 is one UTF-8 character.
    EXPECT_EQ(pageBytes(QStringLiteral("\u00e9")), QByteArray("\xEF\xBB\xBF\xC3\xA9"));
}

// ---- Application command lines --------------------------------------------------------------

struct CommandCase {
    const char *name;
    const char *line;
    const char *document;
    QStringList selected;
    std::optional<AppCommand> expected;
};

const QString tricky = QStringLiteral("/my site/a \"b\" %1.htm");

// Blanks split the line, but those of an inserted path do not, and a %1 within the path is not
// filled in again. An argument that was nothing but a placeholder goes when its value is empty,
// while "--url=%2" stays as "--url=". If this leaves no program, as for "%1" without a document,
// there is no command. A semicolon is plain text: "%1;rm" becomes the one argument "/p.htm;rm".
const CommandCase commandCases[] = {
    {"programAndPath",
     "/usr/bin/tool %1",
     "/site/page.htm",
     {},
     AppCommand{"/usr/bin/tool", {"/site/page.htm"}}},
    {"placeholderTwice_onlyTheFirstReplaced",
     "tool %1 %1",
     "/site/p.htm",
     {},
     AppCommand{"tool", {"/site/p.htm", "%1"}}},
    {"pathWithBlanksQuotesAndPlaceholder_staysOneArgument",
     "tool %1 %2",
     "/my site/a \"b\" %1.htm",
     {},
     AppCommand{
         "tool",
         {"/my site/a \"b\" %1.htm", QUrl::fromLocalFile(QStringLiteral("/my site/a \"b\" %1.htm"))
                                         .toString(QUrl::FullyEncoded)}}},
    {"shortNameIsThePath",
     "tool --in=%s1",
     "/site/p.htm",
     {},
     AppCommand{"tool", {"--in=/site/p.htm"}}},
    {"fileUrl", "tool %2", "/site/p.htm", {}, AppCommand{"tool", {"file:///site/p.htm"}}},
    {"selectedFilesJoined",
     "tool %3",
     "",
     {"/a/x.htm", "/a/y z.gif"},
     AppCommand{"tool", {"/a/x.htm;/a/y z.gif"}}},
    {"noDocument_argumentOfOnlyThePlaceholderDropped",
     "tool -v %1 --url=%2",
     "",
     {},
     AppCommand{"tool", {"-v", "--url="}}},
    {"quotedProgramWithBlanks",
     "\"/opt/my tool/run\" \"%1\"",
     "/p.htm",
     {},
     AppCommand{"/opt/my tool/run", {"/p.htm"}}},
    {"shellCharactersStayText",
     "tool %1;rm -rf x",
     "/p.htm",
     {},
     AppCommand{"tool", {"/p.htm;rm", "-rf", "x"}}},
    {"emptyLine_noCommand", "   ", "/p.htm", {}, std::nullopt},
    {"onlyAnEmptyPlaceholder_noCommand", "%1", "", {}, std::nullopt},
};

class AppCommandTest : public testing::TestWithParam<CommandCase> {};

TEST_P(AppCommandTest, buildsTheArguments)
{
    const CommandCase &c = GetParam();
    const std::optional<AppCommand> got =
        appCommand(QString::fromUtf8(c.line), {QString::fromUtf8(c.document), c.selected});
    // Stops on a mismatch, so below a value in `got` means one in `expected` too.
    ASSERT_EQ(got.has_value(), c.expected.has_value());
    if (got) {
        EXPECT_EQ(got->program.toStdString(), c.expected->program.toStdString());
        // Joining gives one readable text in a failure message; none of the cases has a "|" inside
        // an argument.
        EXPECT_EQ(got->arguments.join(u'|').toStdString(),
                  c.expected->arguments.join(u'|').toStdString());
    }
}

INSTANTIATE_TEST_SUITE_P(AppCommandLine, AppCommandTest, testing::ValuesIn(commandCases),
                         [](const auto &row) { return std::string(row.param.name); });

// ---- Browser size ---------------------------------------------------------------------------

struct SizeCase {
    const char *name;
    QSize panel;
    int screen;
    int target;
    bool fullPanel;
    QRect view;
    const char *label;
};

// What the target falls short of the screen is taken off the panel: 1024 - 800 = 224, so 1000
// becomes 776, with 112 at the left. The height is 0.6 of the width cut to a whole number, 465,
// and half of the rest is above: (700 - 465) / 2 = 117. The height stops at the panel's, and a
// margin wider than the panel, 1920 - 640 = 1280 against 200, leaves a width of 0. A target of 0
// or above the screen takes the whole width.
const SizeCase sizeCases[] = {
    {"w800_onScreen1024_224Narrower",
     {1000, 700},
     1024,
     800,
     false,
     {112, 117, 776, 465},
     "Screen size: 800 x 600"},
    {"normal_noMarginNoLabel", {1000, 700}, 1024, 0, false, {0, 50, 1000, 600}, ""},
    {"widthAboveTheScreen_countsAsNormal",
     {1000, 700},
     1024,
     1024 + 1,
     false,
     {0, 50, 1000, 600},
     ""},
    {"w800_onNarrowerScreen_noLabel", {700, 500}, 760, 800, false, {0, 40, 700, 420}, ""},
    {"heightAtMostThePanel", {1000, 300}, 1024, 0, false, {0, 0, 1000, 300}, ""},
    {"marginWiderThanPanel_viewNeverNegative",
     {200, 300},
     1920,
     640,
     false,
     {100, 150, 0, 0},
     "Screen size: 640 x 480"},
    {"webTv_label",
     {1000, 700},
     1024,
     540,
     false,
     {242, 195, 516, 309},
     "Screen size: 540 x 245 (WebTV)"},
    {"fullPanel_fillsThePanel", {900, 700}, 1024, 800, true, {0, 0, 900, 700}, ""},
};

class BrowserSizeTest : public testing::TestWithParam<SizeCase> {};

TEST_P(BrowserSizeTest, placesTheView)
{
    const SizeCase &c = GetParam();
    const BrowserLayout layout = browserLayout(c.panel, c.screen, c.target, c.fullPanel);
    EXPECT_EQ(layout.view, c.view);
    EXPECT_EQ(layout.label.toStdString(), std::string(c.label));
    // Checked for each row beside the exact values, so a new row that expects a view larger than
    // its panel fails as well.
    EXPECT_LE(layout.view.width(), c.panel.width());
    EXPECT_LE(layout.view.height(), c.panel.height());
}

INSTANTIATE_TEST_SUITE_P(BrowserSize, BrowserSizeTest, testing::ValuesIn(sizeCases),
                         [](const auto &row) { return std::string(row.param.name); });

TEST(BrowserSize, widths_availableOnScreensAtLeastAsWide)
{
    // The limit is inclusive: a screen of 1024 offers 1024 and one of 1023 does not. NormalWidth
    // is exempt, so even a screen of 100 has a choice.
    EXPECT_TRUE(targetWidthAvailable(1024, 1024));
    EXPECT_FALSE(targetWidthAvailable(1024, 1023));
    EXPECT_FALSE(targetWidthAvailable(800, 799));
    EXPECT_TRUE(targetWidthAvailable(NormalWidth, 100));
}

} // namespace
