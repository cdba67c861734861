/*
 * Pins down the exact output of the tag checker: the report of checkTags, the tag map of mapTags,
 * the text ranges that reportLineTarget and mapLineTarget select, and the two lists of known tag
 * names. Much of it is table-driven: a row holds a text and the strings or range expected for it,
 * and a fixture's single test body feeds the text to the function and compares the whole result.
 * The last part does the same with pages stored on disk beside their expected report and map. The
 * tests share nothing but the constant MapPage and the read-only golden folder, so they can run in
 * any order.
 */
#include "core/tagcheck/TagChecker.h"

#include "core/workspace/documents/DocumentFile.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <cctype>
#include <iterator>
#include <random>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

using namespace vm::tagcheck;
using vm::workspace::TextRange;
using namespace Qt::StringLiterals;

namespace vm::workspace {
// GoogleTest finds PrintTo by argument-dependent lookup, so this overload has to stand in the
// namespace of TextRange; in the unnamed namespace below it would not be found when a comparison
// of ranges fails. The two numbers are start and length, not start and end: {6, 5} covers the
// characters 6 to 10.
void PrintTo(const TextRange &r, std::ostream *os)
{
    *os << "{" << r.start << ", " << r.length << "}";
}
} // namespace vm::workspace

namespace {

using Lines = std::vector<std::string>;

// The comparison is made on std::string because GoogleTest prints those readably when a test
// fails. Order and empty strings are kept, which matters since the blank lines that close a report
// section are part of what the tests expect.
Lines lines(const QStringList &list)
{
    Lines out;
    for (const QString &line : list)
        out.push_back(line.toStdString());
    return out;
}

// Takes only the text of the map lines and drops their position; linesKeepThePositionOfTheirTag
// checks the positions separately.
Lines mapText(const QList<MapLine> &map)
{
    Lines out;
    for (const MapLine &line : map)
        out.push_back(line.text.toStdString());
    return out;
}

// A page whose first line holds a clean head and the body's start tag (which begins at column
// 36), the body's lines from line 2 on, and the body's and page's end tags on the last line.
QString inBody(const QString &body)
{
    return u"<HTML><HEAD><TITLE>t</TITLE></HEAD><BODY>\r\n"_s + body + u"\r\n</BODY></HTML>\r\n"_s;
}

// One page and its complete report. The report is laid out in blocks: the presence and structure
// findings, or "NO ERRORS FOUND" in their place, then a blank line; the closure and quote
// findings, if there are some, then a blank line; and last "COMMENTS:" with the image lines, which
// have no blank line after them. A row has to spell out these blank lines too.
struct ReportCase {
    // Becomes part of the GoogleTest test name, so it may hold letters, digits and underscores
    // only and must be unique within its INSTANTIATE_TEST_SUITE_P.
    const char *name;
    QString text;
    Lines expected;
    // Can't be derived from the text lines. "NO ERRORS FOUND" speaks for the first two sections
    // alone, so an unterminated quote gives that line and still true, while image comments leave
    // the flag false although they add lines.
    bool hasFindings;
};

// Prints just the name, so that a failing row is identified without a dump of its page and its
// expected lines. It stands beside the struct for argument-dependent lookup, as do the other
// PrintTo overloads here.
void PrintTo(const ReportCase &c, std::ostream *os)
{
    *os << c.name;
}

// Names the row in the test's full name, as in
// Presence/CheckReportLines.listsTheFindingsOfTheFourSectionsInOrder/emptyText_missesEveryPart,
// which lets a single row be picked with a filter instead of by its index.
std::string reportCaseName(const ::testing::TestParamInfo<ReportCase> &caseInfo)
{
    return caseInfo.param.name;
}

// Has no setup of its own; it ties the one test body below to several tables. Each table is
// instantiated under a different prefix (Presence, PageOpening, Structure and so on), and these
// prefixes must stay distinct.
class CheckReportLines : public ::testing::TestWithParam<ReportCase> {};

} // namespace

TEST_P(CheckReportLines, listsTheFindingsOfTheFourSectionsInOrder)
{
    const ReportCase &c = GetParam();
    const CheckReport report = checkTags(c.text);
    // Compares the full list, so a surplus line, a lost blank line or two findings in exchanged
    // order fail as surely as a wrong text. As EXPECT does not stop the test, the flag below is
    // still checked after a mismatch here.
    EXPECT_EQ(lines(report.lines), c.expected);
    EXPECT_EQ(report.hasFindings, c.hasFindings);
}

// ---- Section 1: presence and single occurrence -----------------------------------------------

INSTANTIATE_TEST_SUITE_P(
    Presence, CheckReportLines,
    ::testing::Values(
        ReportCase{"cleanPage_saysNoErrorsFound",
                   inBody(u"<P>Hello</P>"_s),
                   {"NO ERRORS FOUND", ""},
                   false},
        ReportCase{"emptyText_missesEveryPart",
                   u""_s,
                   {"Line 1 Char 1 - No opening <HTML> tag.",
                    "Line 1 Char 1 - No opening <HEAD> tag.",
                    "Line 1 Char 1 - No opening <BODY> or <FRAMESET> tag.", ""},
                   true},
        ReportCase{"headTagWithAttributes_opensTheHead",
                   u"<HTML><HEAD PROFILE=x><TITLE>t</TITLE></HEAD><BODY>\r\n</BODY></HTML>"_s,
                   {"NO ERRORS FOUND", ""},
                   false},
        ReportCase{"headTagAtTheEndOfTheText_opensNothing",
                   u"<HTML><TITLE>t</TITLE><BODY>\r\n</BODY></HTML><HEAD"_s,
                   {"Line 1 Char 1 - No opening <HEAD> tag.",
                    "Line 1 char 23 - </HEAD> should precede <BODY> tag.",
                    "Line 2 char 15 - <HEAD> tag can only be placed in <HEAD> section.",
                    "End of file - <HEAD> opened in line 2 char 15 not closed.",
                    "     Line 2 char 15 - Location of opening <HEAD> tag", ""},
                   true},
        ReportCase{"framesetWithoutBody_needsNoBody",
                   u"<HTML><HEAD><TITLE>t</TITLE></HEAD>\r\n<FRAMESET ROWS=\"*\">\r\n"
                   u"<FRAME SRC=\"a.htm\">\r\n</FRAMESET></HTML>\r\n"_s,
                   {"NO ERRORS FOUND", ""},
                   false},
        ReportCase{"twoTitlesOnOneLine_giveOneOnlyOneLineEach",
                   u"<HTML><HEAD><TITLE>a</TITLE><TITLE>b</TITLE></HEAD><BODY>\r\n"
                   u"</BODY></HTML>"_s,
                   {"Line 1 char 13 - Only one <TITLE> tag allowed.",
                    "Line 1 char 21 - Only one </TITLE> tag allowed.", ""},
                   true},
        ReportCase{"twoTitlesOnTwoLines_alsoLocateTheSecond",
                   u"<HTML><HEAD><TITLE>a</TITLE>\r\n<TITLE>b</TITLE></HEAD><BODY>\r\n"
                   u"</BODY></HTML>"_s,
                   {"Line 1 char 13 - Only one <TITLE> tag allowed.",
                    "     Line 2 char 1 - Location of second <TITLE> tag.",
                    "Line 1 char 21 - Only one </TITLE> tag allowed.",
                    "     Line 2 char 9 - Location of second </TITLE> tag.", ""},
                   true},
        // "<HEAD" is a prefix of "<HEADER", and "</HEAD" of "</HEADER", but no whole name.
        ReportCase{"headerTag_isNoSecondHead",
                   inBody(u"<HEADER>x</HEADER>"_s),
                   {"NO ERRORS FOUND", ""},
                   false},
        ReportCase{"secondTitleAndBodyWithAttributes_areCounted",
                   u"<HTML><HEAD><TITLE>t</TITLE></HEAD><BODY>\r\n<TITLE\tID=x></TITLE></BODY>\r\n"
                   u"<BODY\r\nCLASS=y></BODY></HTML>\r\n"_s,
                   {"Line 1 char 13 - Only one <TITLE> tag allowed.",
                    "     Line 2 char 1 - Location of second <TITLE> tag.",
                    "Line 1 char 36 - Only one <BODY> tag allowed.",
                    "     Line 3 char 1 - Location of second <BODY> tag.",
                    "Line 1 char 21 - Only one </TITLE> tag allowed.",
                    "     Line 2 char 13 - Location of second </TITLE> tag.",
                    "Line 2 char 21 - Only one </BODY> tag allowed.",
                    "     Line 4 char 9 - Location of second </BODY> tag.",
                    "Line 2 char 1 - <TITLE> tag can only be placed in <HEAD> section.",
                    "Line 3 char 1 - </HEAD> should precede <BODY> tag.", ""},
                   true},
        ReportCase{"secondBodyAndHtml_areNamedInTheSectionOrder",
                   u"<HTML><HEAD><TITLE>t</TITLE></HEAD><BODY>\r\n</BODY><BODY></BODY></HTML>\r\n"
                   u"<HTML></HTML>"_s,
                   {"Line 1 char 1 - Only one <HTML> tag allowed.",
                    "     Line 3 char 1 - Location of second <HTML> tag.",
                    "Line 1 char 36 - Only one <BODY> tag allowed.",
                    "     Line 2 char 8 - Location of second <BODY> tag.",
                    "Line 2 char 1 - Only one </BODY> tag allowed.",
                    "Line 2 char 21 - Only one </HTML> tag allowed.",
                    "     Line 3 char 7 - Location of second </HTML> tag.",
                    "Line 2 char 8 - </HEAD> should precede <BODY> tag.",
                    "Line 3 char 1 - <HTML> tag can only be placed in <HEAD> section.", ""},
                   true}),
    reportCaseName);

// "<HTML" opens the page when a blank, a Tab, a line break or '>' follows it, in any case; the
// single-occurrence test counts the same form.
INSTANTIATE_TEST_SUITE_P(
    PageOpening, CheckReportLines,
    ::testing::Values(
        ReportCase{
            "htmlTagWithAttributes_opensThePage",
            u"<html lang=\"en\"><HEAD><TITLE>t</TITLE></HEAD><BODY>\r\nx\r\n</BODY></html>"_s,
            {"NO ERRORS FOUND", ""},
            false},
        ReportCase{"htmlTagFollowedByATab_opensThePage",
                   u"<HTML\tLANG=EN><HEAD><TITLE>t</TITLE></HEAD><BODY>\r\nx\r\n</BODY></HTML>"_s,
                   {"NO ERRORS FOUND", ""},
                   false},
        ReportCase{"htmlTagFollowedByALineBreak_opensThePage",
                   u"<Html\r\nlang=en><HEAD><TITLE>t</TITLE></HEAD><BODY>\r\nx\r\n</BODY></HTML>"_s,
                   {"NO ERRORS FOUND", ""},
                   false},
        ReportCase{"htmlTagFollowedByALoneLineFeed_opensThePage",
                   u"<HTML\nLANG=EN><HEAD><TITLE>t</TITLE></HEAD><BODY>\r\nx\r\n</BODY></HTML>"_s,
                   {"NO ERRORS FOUND", ""},
                   false},
        ReportCase{"longerTagName_doesNotOpenThePage",
                   u"<HTMLX><HEAD><TITLE>t</TITLE></HEAD><BODY>\r\nx\r\n</BODY>"_s,
                   {"Line 1 Char 1 - No opening <HTML> tag.",
                    "Line 1 char 1 - <HTMLX> tag cannot be placed in <HEAD> section.",
                    "Line 1 char 1 - Unrecognised opening tag <HTMLX>.", ""},
                   true},
        ReportCase{"htmlAtTheVeryEnd_doesNotOpenThePage",
                   u"<HEAD><TITLE>t</TITLE></HEAD><BODY></BODY><HTML"_s,
                   {"Line 1 Char 1 - No opening <HTML> tag.",
                    "Line 1 char 43 - <HTML> tag can only be placed in <HEAD> section.",
                    "End of file - <HTML> opened in line 1 char 43 not closed.",
                    "     Line 1 char 43 - Location of opening <HTML> tag", ""},
                   true},
        ReportCase{"twoHtmlTagsWithAttributesOnTwoLines_countAsTwo",
                   u"<html lang=\"en\"><HEAD><TITLE>t</TITLE></HEAD><BODY></BODY></HTML>\r\n"
                   u"<html lang=\"de\">"_s,
                   {"Line 1 char 1 - Only one <HTML> tag allowed.",
                    "     Line 2 char 1 - Location of second <HTML> tag.",
                    "Line 2 char 1 - <HTML> tag can only be placed in <HEAD> section.",
                    "End of file - <HTML> opened in line 2 char 1 not closed.",
                    "     Line 2 char 1 - Location of opening <HTML> tag", ""},
                   true},
        ReportCase{"twoHtmlTagsWithAttributesOnOneLine_giveOneOnlyOneLine",
                   u"<HTML LANG=EN><HTML DIR=LTR><HEAD><TITLE>t</TITLE></HEAD><BODY>\r\n"
                   u"</BODY></HTML></HTML>"_s,
                   {"Line 1 char 1 - Only one <HTML> tag allowed.",
                    "Line 2 char 8 - Only one </HTML> tag allowed.", ""},
                   true},
        // Only the opening forms count: a "<HTMLX" beside one "<HTML>" is no second one.
        ReportCase{"longerTagNameBesideTheOpening_isNoSecondOne",
                   u"<HTML><HEAD><TITLE>t</TITLE></HEAD><BODY>\r\n<HTMLX>\r\n</BODY></HTML>"_s,
                   {"Line 2 char 1 - Unrecognised opening tag <HTMLX>.", ""},
                   true}),
    reportCaseName);

// The elements of current HTML are known, each by its content model: those that take content
// need their closing tag, void ones none, and those that end where the next one begins (as
// OPTION and LI) have no closing tag to match.
namespace {

// Selects the branch of isKnownByItsContentModel that a row goes through. A further kind needs a
// branch of its own there: the switch has no default, and a row that matches no branch would pass
// without checking a thing.
enum class ElementKind { Paired, Void, EndsAtTheNext };

struct CurrentElement {
    // The test writes this name into its pages in lower case and expects it in upper case in the
    // report, so each row also shows that names are matched in either case. A lower-case entry
    // here would break the expected strings, which are built straight from it.
    const char *name; // upper case
    ElementKind kind;
};

void PrintTo(const CurrentElement &c, std::ostream *os)
{
    *os << c.name;
}

// The plain TESTs below reuse this name but derive from ::testing::Test, not from this class. The
// prefix NewElements keeps the parameterised suite apart from theirs.
class CurrentHtmlElement : public ::testing::TestWithParam<CurrentElement> {};

} // namespace

// Puts the element into a body that is otherwise clean, so a line in the report can only come from
// the element itself and from how it is opened or closed.
TEST_P(CurrentHtmlElement, isKnownByItsContentModel)
{
    const CurrentElement &c = GetParam();
    const QString name = QString::fromLatin1(c.name);
    const QString lower = name.toLower();
    switch (c.kind) {
    case ElementKind::Paired: {
        // QString::arg replaces each occurrence of the marker, so one argument fills both the
        // start and the end tag: ABBR gives <abbr class=x>a</abbr>. The attribute shows that the
        // name is cut at the blank before it is looked up.
        EXPECT_EQ(lines(checkTags(inBody(u"<%1 class=x>a</%1>"_s.arg(lower))).lines),
                  (Lines{"NO ERRORS FOUND", ""}));
        // Left open, it is reported as the tags that were always known are.
        const QString unclosed = inBody(u"<%1>a"_s.arg(lower));
        QStringList asDiv = checkTags(inBody(u"<div>a"_s)).lines;
        // Works in place on each line of the list, the finding as well as the line that locates
        // the opening tag. It searches for the upper-case <DIV> although the page has <div>,
        // because the report prints names in upper case.
        asDiv.replaceInStrings(u"<DIV>"_s, u"<%1>"_s.arg(name));
        EXPECT_EQ(lines(checkTags(unclosed).lines), lines(asDiv));
        // Needed beside the comparison above: if neither tag were reported, both reports would say
        // "NO ERRORS FOUND" and be equal. value(0) gives an empty string for an empty list, where
        // an index would run out of range.
        EXPECT_EQ(asDiv.value(0).toStdString(), "Line 3 char 1 - <" + name.toStdString() +
                                                    "> opened in line 2 char 1 not closed.");
        // It nests in the map.
        const QList<MapLine> map = mapTags(u"<%1><b>a</b></%1>"_s.arg(lower), 0);
        // Four lines: the element, <B>, </B> and the element's end tag. It is an ASSERT because
        // the lines below index into the list.
        ASSERT_EQ(map.size(), 4);
        // Ten blanks follow an opening tag even where no text comes after it, as here, where <b>
        // follows at once.
        EXPECT_EQ(map[0].text.toStdString(), "<" + name.toStdString() + ">          ");
        // One level of depth is six columns, and <B> gets them only if the element before it
        // raised the depth.
        EXPECT_EQ(map[1].text.toStdString(), "      <B>          a");
        break;
    }
    case ElementKind::Void:
        // Opens the element twice, once with an attribute and once bare, and closes neither. The
        // clean report shows that it is not kept as an open tag: otherwise </BODY> would find it
        // unclosed, as in the Paired branch.
        EXPECT_EQ(lines(checkTags(inBody(u"<%1 src=x>a<%1>"_s.arg(lower))).lines),
                  (Lines{"NO ERRORS FOUND", ""}));
        break;
    case ElementKind::EndsAtTheNext:
        // The second opening follows the first without an end tag between them, and </BODY>
        // follows the second; neither may be reported as left open.
        EXPECT_EQ(lines(checkTags(inBody(u"<%1>a<%1>b"_s.arg(lower))).lines),
                  (Lines{"NO ERRORS FOUND", ""}));
        EXPECT_EQ(
            lines(checkTags(inBody(u"<%1>a<%1>b\r\nc</%1>"_s.arg(lower))).lines),
            (Lines{"Line 3 char 2 - Unnecessary closing tag </" + name.toStdString() + ">.", ""}));
        break;
    }
}

// The rows match the names that current HTML adds to the tag lists: 32 Paired rows, which with
// HEADER make the 33 in holdTheNamesInTheirStoredOrder, and 6 of the other two kinds, the 6 added
// to the optional list there. A new element wants a row here and a change of those sums.
INSTANTIATE_TEST_SUITE_P(
    NewElements, CurrentHtmlElement,
    ::testing::Values(
        CurrentElement{"ABBR", ElementKind::Paired}, CurrentElement{"ARTICLE", ElementKind::Paired},
        CurrentElement{"ASIDE", ElementKind::Paired}, CurrentElement{"AUDIO", ElementKind::Paired},
        CurrentElement{"BDI", ElementKind::Paired}, CurrentElement{"CANVAS", ElementKind::Paired},
        CurrentElement{"DATA", ElementKind::Paired},
        CurrentElement{"DATALIST", ElementKind::Paired},
        CurrentElement{"DETAILS", ElementKind::Paired},
        CurrentElement{"DIALOG", ElementKind::Paired},
        CurrentElement{"FIGCAPTION", ElementKind::Paired},
        CurrentElement{"FIGURE", ElementKind::Paired},
        CurrentElement{"FOOTER", ElementKind::Paired},
        CurrentElement{"HGROUP", ElementKind::Paired}, CurrentElement{"MAIN", ElementKind::Paired},
        CurrentElement{"MARK", ElementKind::Paired}, CurrentElement{"MATH", ElementKind::Paired},
        CurrentElement{"METER", ElementKind::Paired}, CurrentElement{"NAV", ElementKind::Paired},
        CurrentElement{"OUTPUT", ElementKind::Paired},
        CurrentElement{"PICTURE", ElementKind::Paired},
        CurrentElement{"PROGRESS", ElementKind::Paired},
        CurrentElement{"RUBY", ElementKind::Paired}, CurrentElement{"SEARCH", ElementKind::Paired},
        CurrentElement{"SECTION", ElementKind::Paired},
        CurrentElement{"SELECTEDCONTENT", ElementKind::Paired},
        CurrentElement{"SLOT", ElementKind::Paired}, CurrentElement{"SUMMARY", ElementKind::Paired},
        CurrentElement{"SVG", ElementKind::Paired}, CurrentElement{"TEMPLATE", ElementKind::Paired},
        CurrentElement{"TIME", ElementKind::Paired}, CurrentElement{"VIDEO", ElementKind::Paired},
        CurrentElement{"SOURCE", ElementKind::Void}, CurrentElement{"TRACK", ElementKind::Void},
        CurrentElement{"WBR", ElementKind::Void},
        CurrentElement{"OPTGROUP", ElementKind::EndsAtTheNext},
        CurrentElement{"RP", ElementKind::EndsAtTheNext},
        CurrentElement{"RT", ElementKind::EndsAtTheNext}),
    [](const ::testing::TestParamInfo<CurrentElement> &caseInfo) { return caseInfo.param.name; });

// HEADER begins with "HEAD", so a page with one also has a second "<HEAD" (see the presence
// tests); as a tag it is known like the others.
TEST(CurrentHtmlElement, headerIsKnown)
{
    // <header> takes 8 columns, "a" one and </header> 9, so the second <header> starts at char 19.
    // The first pair shows that the end tag matches, the second opening that a missing one is
    // noticed.
    const QStringList report = checkTags(inBody(u"<header>a</header><header>b"_s)).lines;
    // Looks for a word in the joined report instead of comparing all lines; the report itself is
    // printed on failure, since the condition alone would not show what was found.
    EXPECT_FALSE(report.join(u'\n').contains(u"Unrecognised"_s))
        << report.join(u'\n').toStdString();
    // QStringList::contains compares whole entries, so this exact line has to be there, while
    // other lines beside it are tolerated.
    EXPECT_TRUE(report.contains(u"Line 3 char 1 - <HEADER> opened in line 2 char 19 not closed."_s))
        << report.join(u'\n').toStdString();
}

// Every element of the living standard's list is known: none is "Unrecognised" as it opens
// or closes.
TEST(CurrentHtmlElement, noElementOfTheStandardIsUnrecognised)
{
    // Each name is put alone, as a start tag, into a body. A number of them earn other findings
    // there, such as a second <body> or a <title> outside the head, so the test asks only that the
    // word "Unrecognised" is absent and does not demand a clean report.
    const char *const names[] = {"a",        "abbr",     "address",    "area",
                                 "article",  "aside",    "audio",      "b",
                                 "base",     "bdi",      "bdo",        "blockquote",
                                 "body",     "br",       "button",     "canvas",
                                 "caption",  "cite",     "code",       "col",
                                 "colgroup", "data",     "datalist",   "dd",
                                 "del",      "details",  "dfn",        "dialog",
                                 "div",      "dl",       "dt",         "em",
                                 "embed",    "fieldset", "figcaption", "figure",
                                 "footer",   "form",     "h1",         "h2",
                                 "h3",       "h4",       "h5",         "h6",
                                 "head",     "header",   "hgroup",     "hr",
                                 "html",     "i",        "iframe",     "img",
                                 "input",    "ins",      "kbd",        "label",
                                 "legend",   "li",       "link",       "main",
                                 "map",      "mark",     "math",       "menu",
                                 "meta",     "meter",    "nav",        "noscript",
                                 "object",   "ol",       "optgroup",   "option",
                                 "output",   "p",        "picture",    "pre",
                                 "progress", "q",        "rp",         "rt",
                                 "ruby",     "s",        "samp",       "script",
                                 "search",   "section",  "select",     "selectedcontent",
                                 "slot",     "small",    "source",     "span",
                                 "strong",   "style",    "sub",        "summary",
                                 "sup",      "svg",      "table",      "tbody",
                                 "td",       "template", "textarea",   "tfoot",
                                 "th",       "thead",    "time",       "title",
                                 "tr",       "track",    "u",          "ul",
                                 "var",      "video",    "wbr"};
    for (const char *name : names) {
        const QString report =
            checkTags(inBody(u"<%1>"_s.arg(QLatin1StringView(name)))).lines.join(u'\n');
        // The loop runs as one test, so the element's name goes into the message; without it a
        // failure would not tell which of the names caused it. EXPECT lets the loop go on to the
        // remaining names.
        EXPECT_FALSE(report.contains(u"Unrecognised"_s)) << name << ":\n" << report.toStdString();
    }
}

// TEMPLATE may also stand in the head.
TEST(CurrentHtmlElement, templateMayStandInTheHead)
{
    // <html lang=en> takes 14 columns, <head> 6, the title 16 and <template> 10, so <b> starts at
    // char 47. The template draws no finding for itself, but what it holds is still measured by
    // the rules of the head.
    EXPECT_EQ(lines(checkTags(u"<html lang=en><head><title>t</title><template><b>x</b></template>"
                              u"</head><body>\r\n</body></html>"_s)
                        .lines),
              (Lines{"Line 1 char 47 - <B> tag cannot be placed in <HEAD> section.", ""}));
}

// The whole text is checked, however long: nothing is cut off at 64,000 characters.
TEST(CheckReport, findsFaultsFarIntoALongPage)
{
    const QString text = inBody(QString(70000, u'x') + u"\r\n<ZZ>"_s);
    EXPECT_EQ(lines(checkTags(text).lines),
              (Lines{"Line 3 char 1 - Unrecognised opening tag <ZZ>.", ""}));
}

// Checked on several threads, the sections side by side and the line index in pieces, a page
// gives the report it gives in one thread: the same lines in the same order, a finding of BODY
// beside a later FRAMESET in its place among the structure findings.
TEST(CheckReport, isTheSameOnSeveralThreads)
{
    // The pieces are chosen to collide when strung together at random: unclosed tags, stray ends,
    // single quotes and angle brackets, a script opening and a comment. "\r" and "\n" are there
    // singly as well as joined, so two neighbours can form one CR LF, which a boundary between two
    // pieces of the page may split.
    const char *const parts[] = {"<HTML>",     "<HEAD>",     "</HEAD>",  "<BODY>",
                                 "<FRAMESET>", "<TITLE>",    "</TITLE>", "<TABLE>",
                                 "<TR>",       "<TD>",       "</TD>",    "</TR>",
                                 "</TABLE>",   "<B>",        "</B>",     "<ZZ>",
                                 "</LI>",      "<!-- c -->", "<SCRIPT>", "</SCRIPT>",
                                 "\"",         ">",          "<",        "\r\n",
                                 "\r",         "\n",         "text ",    "<IMG SRC=\"a.gif\">",
                                 "</BODY>",    "</HTML>"};
    // The C++ standard fixes the sequence of mt19937 for a given seed. The numbers are reduced
    // with % and not with a standard distribution, whose results may differ between libraries, so
    // a failing page can be produced again on another platform.
    std::mt19937 random(5); // the same pages on every run
    for (int round = 0; round < 300; ++round) {
        QString page;
        // Gives 0 to 59 parts. A length of 0 is wanted too: the empty page is compared like the
        // others.
        const int length = int(random() % 60);
        for (int i = 0; i < length; ++i)
            page += QLatin1StringView(parts[random() % std::size(parts)]);
        // The first option is one more than the page's length here and 0 in the shared runs below.
        // It acts as the size from which the work is split: this page stays below it, and with 0
        // even the empty page reaches it.
        const CheckReport alone = checkTags(page, CheckOptions{page.size() + 1});
        // 1 takes the shared path without dividing the page; 7 can be more than a very short page
        // has characters.
        for (const int pieces : {1, 2, 3, 7}) {
            // The page exists only in this loop, so its text and the number of pieces are attached
            // to each failure in this block; without them a mismatch could not be traced to its
            // input.
            SCOPED_TRACE(page.toStdString() + " with " + std::to_string(pieces) + " pieces");
            const CheckReport shared = checkTags(page, CheckOptions{0, pieces});
            EXPECT_EQ(lines(shared.lines), lines(alone.lines));
            EXPECT_EQ(shared.hasFindings, alone.hasFindings);
        }
    }
    const QString frameset = inBody(u"<ZZ>\r\n<FRAMESET>"_s);
    EXPECT_EQ(lines(checkTags(frameset, CheckOptions{0, 2}).lines),
              lines(checkTags(frameset).lines));
}

// ---- Section 2: tag structure ----------------------------------------------------------------

INSTANTIATE_TEST_SUITE_P(
    Structure, CheckReportLines,
    ::testing::Values(
        ReportCase{"closingAnOuterTag_reportsTheInnerOneAndClosesBoth",
                   inBody(u"<B><I>x</B>"_s),
                   {"Line 2 char 8 - <I> opened in line 2 char 4 not closed.",
                    "     Line 2 char 4 - Location of opening <I> tag", ""},
                   true},
        ReportCase{"closingWithOtherTagsOpen_leavesThemForTheEndOfFile",
                   u"<HTML><HEAD><TITLE>t</TITLE></HEAD><BODY>\r\n<B>\r\n</I>"_s,
                   {"Line 3 char 1 - <I> closed but not opened.",
                    "End of file - <B> opened in line 2 char 1 not closed.",
                    "     Line 2 char 1 - Location of opening <B> tag",
                    "End of file - <BODY> opened in line 1 char 36 not closed.",
                    "     Line 1 char 36 - Location of opening <BODY> tag",
                    "End of file - <HTML> opened in line 1 char 1 not closed.",
                    "     Line 1 char 1 - Location of opening <HTML> tag", ""},
                   true},
        ReportCase{"closingWithNothingOpen_isClosedButNotOpened",
                   u"</B>"_s,
                   {"Line 1 Char 1 - No opening <HTML> tag.",
                    "Line 1 Char 1 - No opening <HEAD> tag.",
                    "Line 1 Char 1 - No opening <BODY> or <FRAMESET> tag.",
                    "Line 1 char 1 - <B> closed but not opened.", ""},
                   true},
        ReportCase{"bodyWithHeadLeftOpen_wantsTheHeadClosedFirst",
                   u"<HTML><HEAD><TITLE>t</TITLE><BODY>\r\nx\r\n</BODY></HTML>"_s,
                   {"Line 1 char 29 - </HEAD> should precede <BODY> tag.",
                    "Line 3 char 8 - <HEAD> opened in line 1 char 7 not closed.",
                    "     Line 1 char 7 - Location of opening <HEAD> tag", ""},
                   true},
        ReportCase{"tagBetweenHeadAndBody_wantsTheBodyOnce",
                   u"<HTML><HEAD><TITLE>t</TITLE></HEAD>\r\n<DIV>x</DIV><DIV></DIV>\r\n<BODY>\r\n"
                   u"</BODY></HTML>"_s,
                   {"Line 2 char 1 - <DIV> tag cannot be placed in <HEAD> section.",
                    "Line 2 char 1 - <BODY> or <FRAMESET> tag should follow </HEAD> tag.",
                    "Line 2 char 13 - <DIV> tag cannot be placed in <HEAD> section.",
                    "Line 3 char 1 - </HEAD> should precede <BODY> tag.", ""},
                   true},
        ReportCase{"headOnlyTagInBody_andBodyTagInHead",
                   u"<HTML><HEAD><TITLE>t</TITLE><B>x</B></HEAD><BODY>\r\n<META NAME=a>\r\n"
                   u"</BODY></HTML>"_s,
                   {"Line 1 char 29 - <B> tag cannot be placed in <HEAD> section.",
                    "Line 2 char 1 - <META> tag can only be placed in <HEAD> section.", ""},
                   true},
        ReportCase{
            "bodyAndFrameset_cannotBothBeThere",
            inBody(u"<FRAMESET>\r\n</FRAMESET>"_s),
            {"Line 1 char 36 - Cannot have <BODY> and <FRAMESET> tags in same document.", ""},
            true},
        ReportCase{"loneLessThanBeforeTheBody_isAnEmptyTagName",
                   u"<HTML><HEAD><TITLE>a < b</TITLE></HEAD><BODY>\r\nc < d\r\n</BODY></HTML>"_s,
                   {"Line 1 char 22 - <> tag cannot be placed in <HEAD> section.", "",
                    "Line 1 char 22 - tag not properly closed (missing '>' at end)",
                    "Line 2 char 3 - tag not properly closed (missing '>' at end)", ""},
                   true},
        ReportCase{"unknownOpeningTag_isUnrecognised",
                   inBody(u"<BLINK>x"_s),
                   {"Line 2 char 1 - Unrecognised opening tag <BLINK>.", ""},
                   true},
        ReportCase{"lowerCaseTags_areNamedUpperCased",
                   inBody(u"<b><i>x</b>"_s),
                   {"Line 2 char 8 - <I> opened in line 2 char 4 not closed.",
                    "     Line 2 char 4 - Location of opening <I> tag", ""},
                   true},
        ReportCase{"tagNames_endAtControlAndNonAsciiCharacters",
                   inBody(u"<B\tCLASS=x>a</B\u00e9><I\r\n>x</I>"_s),
                   {"NO ERRORS FOUND", ""},
                   false},
        // Lines end at CR LF, a lone CR or a lone LF.
        ReportCase{"loneCrAndLf_breakLinesToo",
                   u"<HTML><HEAD><TITLE>t</TITLE></HEAD><BODY>\n<B>\r<I>x</B>\r\n</BODY></HTML>"_s,
                   {"Line 3 char 5 - <I> opened in line 3 char 1 not closed.",
                    "     Line 3 char 1 - Location of opening <I> tag", ""},
                   true}),
    reportCaseName);

// A comment whose marks are joined to its text, <!--x-->, starts a comment but does not end it.
// <ZZ> on the next line is then skipped, and so are </BODY> and </HTML>, which is why these two
// are reported as open at the end of the file. With "-->" standing apart the comment ends, even on
// a later line, and checking resumes: in "b --> <ZZ>" the tag is found at char 7.
INSTANTIATE_TEST_SUITE_P(
    CommentsAndScripts, CheckReportLines,
    ::testing::Values(
        ReportCase{"tagsInCommentsAndScripts_areSkipped",
                   inBody(u"<!-- <FOO> </BAR> -->\r\n<SCRIPT>\r\n<!--\r\n"
                          u"if (a<b) document.write(\"<XX>\");\r\n//-->\r\n</SCRIPT>\r\n<ZZ>"_s),
                   {"Line 8 char 1 - Unrecognised opening tag <ZZ>.", ""},
                   true},
        ReportCase{"commentWrittenWithoutBlanks_leavesTheRestInsideAComment",
                   inBody(u"<!--x-->\r\n<ZZ>"_s),
                   {"End of file - <BODY> opened in line 1 char 36 not closed.",
                    "     Line 1 char 36 - Location of opening <BODY> tag",
                    "End of file - <HTML> opened in line 1 char 1 not closed.",
                    "     Line 1 char 1 - Location of opening <HTML> tag", ""},
                   true},
        ReportCase{"commentEndInRunningText_endsACommentAnyway",
                   inBody(u"<!-- a\r\nb --> <ZZ>"_s),
                   {"Line 3 char 7 - Unrecognised opening tag <ZZ>.", ""},
                   true},
        ReportCase{"unmatchedCommentEnd_doesNotGoBelowZero",
                   inBody(u"--> --> <ZZ>"_s),
                   {"Line 2 char 9 - Unrecognised opening tag <ZZ>.", ""},
                   true},
        // Inside a comment a closing tag neither counts as the last closed one nor matches.
        ReportCase{"closingTagsInComments_leaveTheStackAlone",
                   inBody(u"<TABLE><TR><TD>a</TD><!-- </TD> </B> --></TR></TABLE>"_s),
                   {"NO ERRORS FOUND", ""},
                   false}),
    reportCaseName);

// The end of a row or table is judged by the tag closed last. In <TABLE><TD>a</TD></TABLE> that is
// TD as </TABLE> comes at char 18, so a missing </TR> is reported. In the row that ends with
// <B>b</B> it is B, so </TR> at char 30 wants a cell's end first; where <B> comes before the cell,
// TD is closed last and just the <B> at char 12 is reported.
INSTANTIATE_TEST_SUITE_P(
    TablesAndClosingTags, CheckReportLines,
    ::testing::Values(
        ReportCase{"cellRightAfterTable_wantsARowFirst",
                   inBody(u"<TABLE><TD>a</TD></TABLE>"_s),
                   {"Line 2 char 8 - <TR>, <THEAD>, <TBODY>, <COLGROUP> or <CAPTION> should "
                    "follow <TABLE>.",
                    "Line 2 char 18 - </TR> should precede </TABLE>.", ""},
                   true},
        ReportCase{"wellFormedTable_isClean",
                   inBody(u"<TABLE><CAPTION>c</CAPTION><TR><TH>h</TH></TR>\r\n"
                          u"<TR><TD>a</TD></TR></TABLE>"_s),
                   {"NO ERRORS FOUND", ""},
                   false},
        ReportCase{"tagOtherThanACellInARow_wantsACell",
                   inBody(u"<TABLE><TR><B>a</B><TD>b</TD></TR></TABLE>"_s),
                   {"Line 2 char 12 - <TD> or <TH> should follow <TR>.", ""},
                   true},
        // "<P>" is never pushed (it is in OptionalEndTags), so no placement rule reaches it.
        ReportCase{"paragraphInARow_isNeverPushedOrChecked",
                   inBody(u"<TABLE><TR><P>a<TD>b</TD></TR></TABLE>"_s),
                   {"NO ERRORS FOUND", ""},
                   false},
        ReportCase{"rowEndAfterOtherThanACell_wantsTheCellClosed",
                   inBody(u"<TABLE><TR><TD>a</TD><B>b</B></TR></TABLE>"_s),
                   {"Line 2 char 22 - <TD> or <TH> should follow <TR>.",
                    "Line 2 char 30 - </TD> or </TH> should precede </TR>.", ""},
                   true},
        ReportCase{"closingParagraph_isKnownButNeverMatched",
                   inBody(u"</P></P><P>"_s),
                   {"NO ERRORS FOUND", ""},
                   false}),
    reportCaseName);

namespace {

// A single end tag with nothing to close, and the one line it should cause.
struct ClosingTagCase {
    const char *name;
    QString tag;
    // Without the blank line that ends the section; the test adds it.
    std::string finding;
};

void PrintTo(const ClosingTagCase &c, std::ostream *os)
{
    *os << c.name;
}

class NeedlessClosingTag : public ::testing::TestWithParam<ClosingTagCase> {};

} // namespace

TEST_P(NeedlessClosingTag, isNamedAndLeavesTheStackAlone)
{
    const ClosingTagCase &c = GetParam();
    // The "x" before the tag moves it to char 2, so the position in the finding is that of the tag
    // and not merely the start of the line.
    EXPECT_EQ(lines(checkTags(inBody(u"x"_s + c.tag)).lines), (Lines{c.finding, ""}));
}

// Two messages are told apart. LI, DD, DT and OPTION are names whose end tag is known but not
// needed; </BR> counts as unrecognised. In "</ B>" the name ends at the blank right after the
// slash and is therefore empty, so the finding prints </>.
INSTANTIATE_TEST_SUITE_P(
    ClosingTags, NeedlessClosingTag,
    ::testing::Values(
        ClosingTagCase{"listItem", u"</LI>"_s, "Line 2 char 2 - Unnecessary closing tag </LI>."},
        ClosingTagCase{"definition", u"</dd>"_s, "Line 2 char 2 - Unnecessary closing tag </DD>."},
        ClosingTagCase{"term", u"</DT>"_s, "Line 2 char 2 - Unnecessary closing tag </DT>."},
        ClosingTagCase{"option", u"</OPTION>"_s,
                       "Line 2 char 2 - Unnecessary closing tag </OPTION>."},
        ClosingTagCase{"lineBreak", u"</BR>"_s, "Line 2 char 2 - Unrecognised closing tag </BR>."},
        ClosingTagCase{"blankAfterSlash", u"</ B>"_s,
                       "Line 2 char 2 - Unrecognised closing tag </>."}),
    [](const ::testing::TestParamInfo<ClosingTagCase> &caseInfo) { return caseInfo.param.name; });

// ---- Section 3: tag closure and quotes -------------------------------------------------------

INSTANTIATE_TEST_SUITE_P(
    Quotes, CheckReportLines,
    ::testing::Values(
        ReportCase{"quoteInAComment_isNoFinding",
                   inBody(u"<!-- say \"hi -->"_s),
                   {"NO ERRORS FOUND", ""},
                   false},
        ReportCase{"oddQuotesInATag_areReportedAtItsEnd",
                   inBody(u"<A HREF=\"x>y</A>"_s),
                   {"NO ERRORS FOUND", "", "Line 2 char 1 - tag contains unterminated quote", ""},
                   true},
        // The quote in running text is counted from the last '<': the body tag.
        ReportCase{"quoteInRunningText_flagsTheNextGreaterThan",
                   inBody(u"x\" y> z"_s),
                   {"NO ERRORS FOUND", "", "Line 1 char 36 - tag contains unterminated quote", ""},
                   true},
        ReportCase{"quoteInRunningText_isClearedByTheNextTag",
                   inBody(u"x\" y<B>z</B>"_s),
                   {"NO ERRORS FOUND", ""},
                   false},
        ReportCase{"tagWithoutGreaterThan_isNotProperlyClosed",
                   inBody(u"<B x\r\n</B>"_s),
                   {"NO ERRORS FOUND", "",
                    "Line 2 char 1 - tag not properly closed (missing '>' at end)", ""},
                   true},
        // CR LF counts as two characters; lone breaks count as one; columns agree with them.
        ReportCase{
            "positionsAcrossMixedBreaks_countLinesAndColumns",
            u"<HTML><HEAD><TITLE>t</TITLE></HEAD><BODY>\r\n\n\r  <BR \"x>\r\n</BODY></HTML>"_s,
            {"NO ERRORS FOUND", "", "Line 4 char 3 - tag contains unterminated quote", ""},
            true},
        // A "<!--" right after a comment's "-->" is examined as a '<', not skipped.
        ReportCase{"commentRightAfterAComment_isExaminedAsATag",
                   inBody(u"<B <!-- a --><!-- \"b -->"_s),
                   {"Line 3 char 1 - <B> opened in line 2 char 1 not closed.",
                    "     Line 2 char 1 - Location of opening <B> tag", "",
                    "Line 2 char 1 - tag not properly closed (missing '>' at end)",
                    "Line 2 char 14 - tag contains unterminated quote", ""},
                   true},
        // "<!--" is a comment only when more than four characters before the end of the text.
        ReportCase{"commentStartAtTheVeryEnd_isATag",
                   u"<HTML><HEAD><TITLE>t</TITLE></HEAD><BODY></BODY></HTML><B <!--\""_s,
                   {"End of file - <B> opened in line 1 char 56 not closed.",
                    "     Line 1 char 56 - Location of opening <B> tag", "",
                    "Line 1 char 56 - tag not properly closed (missing '>' at end)", ""},
                   true},
        ReportCase{"commentStartFiveBeforeTheEnd_isAComment",
                   u"<HTML><HEAD><TITLE>t</TITLE></HEAD><BODY></BODY></HTML><B <!--\"x"_s,
                   {"End of file - <B> opened in line 1 char 56 not closed.",
                    "     Line 1 char 56 - Location of opening <B> tag", ""},
                   true},
        ReportCase{"unterminatedComment_skipsTheRest",
                   u"<HTML><HEAD><TITLE>t</TITLE></HEAD><BODY></BODY></HTML><!-- <A \"x> <B"_s,
                   {"NO ERRORS FOUND", ""},
                   false}),
    reportCaseName);

// ---- Section 4: image comments ---------------------------------------------------------------

INSTANTIATE_TEST_SUITE_P(
    Images, CheckReportLines,
    ::testing::Values(
        ReportCase{"emptyAltAndNoSize_giveBothComments",
                   inBody(u"<IMG SRC=\"a.gif\" ALT=\"\">"_s),
                   {"NO ERRORS FOUND", "",
                    "COMMENTS:", "Line 2 char 1 - <IMG> tag (a.gif) has no text alternative",
                    "Line 2 char 1 - <IMG> tag (a.gif) has no WIDTH or HEIGHT  attribute"},
                   false},
        ReportCase{"widthZero_countsAsMissing",
                   inBody(u"<IMG SRC=\"a.gif\" ALT=\"a\" WIDTH=0 HEIGHT=10>"_s),
                   {"NO ERRORS FOUND", "",
                    "COMMENTS:", "Line 2 char 1 - <IMG> tag (a.gif) has no WIDTH  attribute"},
                   false},
        ReportCase{"heightNotANumber_countsAsMissing",
                   inBody(u"<IMG SRC=\"a.gif\" ALT=\"a\" WIDTH=10 HEIGHT=\"x\">"_s),
                   {"NO ERRORS FOUND", "",
                    "COMMENTS:", "Line 2 char 1 - <IMG> tag (a.gif) has no HEIGHT  attribute"},
                   false},
        ReportCase{"percentWidth_isASize",
                   inBody(u"<IMG SRC=\"a.gif\" ALT=\"a\" WIDTH=\"50%\" HEIGHT=\" 7\">"_s),
                   {"NO ERRORS FOUND", ""},
                   false},
        ReportCase{"lowerCaseTag_keepsTheSourceAsWritten",
                   inBody(u"<p>A<img src=\"Pic.GIF\"></p>"_s),
                   {"NO ERRORS FOUND", "",
                    "COMMENTS:", "Line 2 char 5 - <IMG> tag (Pic.GIF) has no text alternative",
                    "Line 2 char 5 - <IMG> tag (Pic.GIF) has no WIDTH or HEIGHT  attribute"},
                   false},
        ReportCase{"blanksAroundTheEqualsSign_areSkipped",
                   inBody(u"<IMG SRC = \"a.gif\" ALT\r\n=\t\"\" WIDTH =1 HEIGHT= 1>"_s),
                   {"NO ERRORS FOUND", "",
                    "COMMENTS:", "Line 2 char 1 - <IMG> tag (a.gif) has no text alternative"},
                   false},
        ReportCase{"unquotedSource_runsToTheNextQuote",
                   inBody(u"<IMG SRC=a.gif ALT=\"\" WIDTH=1 HEIGHT=1><IMG SRC=b.gif WIDTH=1>"_s),
                   {"NO ERRORS FOUND", "",
                    "COMMENTS:", "Line 2 char 1 - <IMG> tag (a.gif ALT=) has no text alternative",
                    "Line 2 char 40 - <IMG> tag () has no text alternative",
                    "Line 2 char 40 - <IMG> tag () has no HEIGHT  attribute"},
                   false},
        // The first "ALT" in the tag is inside the source: no "=" follows it.
        ReportCase{"attributeNameInsideAnotherValue_isTheOneLookedUp",
                   inBody(u"<IMG SRC=\"alt.gif\" ALT=\"x\" WIDTH=1 HEIGHT=1>"_s),
                   {"NO ERRORS FOUND", "",
                    "COMMENTS:", "Line 2 char 1 - <IMG> tag (alt.gif) has no text alternative"},
                   false},
        ReportCase{"valueMissingAfterEquals_isNoValue",
                   inBody(u"<IMG SRC=\"a.gif\" ALT=\"a\" WIDTH=1 HEIGHT= >"_s),
                   {"NO ERRORS FOUND", "",
                    "COMMENTS:", "Line 2 char 1 - <IMG> tag (a.gif) has no HEIGHT  attribute"},
                   false},
        ReportCase{"imageInAComment_isStillLookedAt",
                   inBody(u"<!-- <IMG SRC=\"a.gif\" ALT=\"a\"> -->"_s),
                   {"NO ERRORS FOUND", "", "COMMENTS:",
                    "Line 2 char 6 - <IMG> tag (a.gif) has no WIDTH or HEIGHT  attribute"},
                   false},
        // The first tag runs to the second one's '>' and finds its ALT and HEIGHT there; the
        // second one sees nothing of the first.
        ReportCase{"imageTagsSharingAnEnd_eachLookFromTheirOwnStart",
                   inBody(u"<IMG SRC=\"a.gif\" WIDTH=5 <IMG ALT=x HEIGHT=3>"_s),
                   {"NO ERRORS FOUND", "",
                    "Line 2 char 1 - tag not properly closed (missing '>' at end)", "",
                    "COMMENTS:", "Line 2 char 26 - <IMG> tag () has no WIDTH  attribute"},
                   true},
        ReportCase{"imageWithoutGreaterThan_hasNoAttributes",
                   u"<HTML><HEAD><TITLE>t</TITLE></HEAD><BODY></BODY></HTML><IMG SRC=\"a.gif\""_s,
                   {"NO ERRORS FOUND", "",
                    "COMMENTS:", "Line 1 char 56 - <IMG> tag () has no text alternative",
                    "Line 1 char 56 - <IMG> tag () has no WIDTH or HEIGHT  attribute"},
                   false}),
    reportCaseName);

// ---- Navigation from a report line -----------------------------------------------------------

namespace {

// A text, one line of a report and the range that choosing this line should select. The line need
// not stem from a check of this very text; several rows use a made-up "- x" after the position.
struct TargetCase {
    const char *name;
    QString text;
    QString line;
    // nullopt and an empty range mean different things: a line without a position, such as
    // "COMMENTS:" or a blank one, has no target, whereas a position behind the text, or "End of
    // file", gives an empty range at the end of the text.
    std::optional<TextRange> expected;
};

void PrintTo(const TargetCase &c, std::ostream *os)
{
    *os << c.name;
}

class ReportLineTarget : public ::testing::TestWithParam<TargetCase> {};

// 1300 lines "a".
QString manyLines()
{
    return u"a\r\n"_s.repeated(1300);
}

} // namespace

// The range includes the '>' it runs to; if none follows, it reaches to the end of the text.
TEST_P(ReportLineTarget, selectsFromTheNamedPositionToTheNextGreaterThan)
{
    const TargetCase &c = GetParam();
    EXPECT_EQ(reportLineTarget(c.text, c.line), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Navigation, ReportLineTarget,
    ::testing::Values(
        TargetCase{"finding", u"ab\r\ncd<B x>e"_s,
                   u"Line 2 char 3 - Unrecognised opening tag <B>."_s, TextRange{6, 5}},
        TargetCase{"indentedLocationLine", u"ab\r\ncd<B x>e"_s,
                   u"     Line 2 char 3 - Location of opening <B> tag"_s, TextRange{6, 5}},
        TargetCase{"capitalCharLine", u"<HTML LANG=x>"_s,
                   u"Line 1 Char 1 - No opening <HTML> tag."_s, TextRange{0, 13}},
        TargetCase{"loneBreaks", u"a\nb\rc\r\n<I>"_s, u"Line 4 char 1 - x"_s, TextRange{7, 3}},
        TargetCase{"noGreaterThanAfter", u"ab\r\n<B x"_s, u"Line 2 char 1 - x"_s, TextRange{4, 4}},
        TargetCase{"endOfFile", u"<B>x"_s,
                   u"End of file - <B> opened in line 1 char 1 not closed."_s, TextRange{4, 0}},
        TargetCase{"lineBeyondTheText", u"<B>\r\nx"_s, u"Line 9 char 1 - x"_s, TextRange{6, 0}},
        TargetCase{"columnBeyondTheLine_goesOnInTheNextLines", u"ab\r\ncd>"_s,
                   u"Line 1 char 4 - x"_s, TextRange{3, 4}},
        // The line number is read from five characters: a fifth digit is cut off.
        TargetCase{"fiveDigitLine_isCutToFour", manyLines(), u"Line 12345 char 1 - x"_s,
                   TextRange{1233 * 3, 1300 * 3 - 1233 * 3}},
        TargetCase{"noErrors", u"<B>"_s, u"NO ERRORS FOUND"_s, std::nullopt},
        TargetCase{"blankLine", u"<B>"_s, u""_s, std::nullopt},
        TargetCase{"heading", u"<B>"_s, u"COMMENTS:"_s, std::nullopt}),
    [](const ::testing::TestParamInfo<TargetCase> &caseInfo) { return caseInfo.param.name; });

// A report line carries a line and a column, not an offset. Text added to earlier lines shifts
// offsets but not these two numbers, so an old report still leads to its tags as long as no line
// is added or removed above them and the tag's own line is unchanged.
TEST(ReportLineTarget, findsTheTagAgainAfterEditsInEarlierLines)
{
    const QString before = inBody(u"<P>one</P>\r\n<B><I>x</B>"_s);
    const QStringList report = checkTags(before).lines;
    // The finding, the line that locates the opening tag, and the closing blank line. The size is
    // asserted before the entries are used.
    ASSERT_EQ(report.size(), 3);
    const QString finding = report[0];
    const QString location = report[1];
    ASSERT_EQ(finding.toStdString(), "Line 3 char 8 - <I> opened in line 3 char 4 not closed.");

    // The user lengthens lines 1 and 2; the lines themselves stay where they were.
    QString after = before;
    after.replace(u"<P>one</P>"_s, u"<P>one, two and three</P>"_s);
    after.replace(u"<TITLE>t</TITLE>"_s, u"<TITLE>A longer title</TITLE>"_s);
    const std::optional<TextRange> atClose = reportLineTarget(after, finding);
    const std::optional<TextRange> atOpen = reportLineTarget(after, location);
    // Both optionals are dereferenced below, so the test must stop here if either is empty.
    ASSERT_TRUE(atClose && atOpen);
    // The finding leads to the end tag that showed the fault, the location line to the tag left
    // open; the same pair of places as in the report.
    EXPECT_EQ(after.mid(atClose->start, atClose->length).toStdString(), "</B>");
    EXPECT_EQ(after.mid(atOpen->start, atOpen->length).toStdString(), "<I>");
}

TEST(ReportLineTarget, everyPositionedLineOfAReportLeadsToItsTag)
{
    // The body gathers faults of several sections on purpose: a cell without a row, a tag left
    // open, an image without text or size and an odd quote. The <U> behind </HTML> stays open to
    // the end of the file.
    const QString text =
        inBody(u"<TABLE><TD>a\r\n<B><I>x</B>\r\n<IMG SRC=\"a.gif\"> <A \"x>"_s) + u"<U>"_s;
    const QStringList report = checkTags(text).lines;
    int positioned = 0;
    for (const QString &line : report) {
        const std::optional<TextRange> target = reportLineTarget(text, line);
        if (!target || line.startsWith(u"End of file") || line.contains(u"Char 1"))
            continue;
        ++positioned;
        EXPECT_EQ(text[target->start], u'<') << line.toStdString();
        // Holds also where the tag itself lacks its '>', because the range then runs on to the '>'
        // of a later tag.
        EXPECT_EQ(text[target->start + target->length - 1], u'>') << line.toStdString();
    }
    // Guards against a test that passes because the loop skipped its lines: if targets were no
    // longer found, no comparison above would take place.
    EXPECT_GE(positioned, 6);
}

// ---- The tag map -----------------------------------------------------------------------------

namespace {

// Holds the cases that make depth uneven: P, which stands in both tag lists, LI, which has an
// optional end, and a comment. A change to it alters the expected lines of three tests below.
const QString MapPage = u"<HTML>\r\n<BODY>\r\n<DIV>\r\n<P>para\r\n</P>\r\n<UL><LI>one</LI></UL>\r\n"
                        u"</DIV>\r\n<!-- note -->\r\n</BODY>\r\n</HTML>\r\n"_s;

} // namespace

TEST(TagMap, indentsByDepthWithGuideMarksAndLowersDepthAtEveryClosingTag)
{
    // <P> does not raise the depth but </P> lowers it, from 3 to 2, and therefore stands one step
    // left of <p>. From there on the page is one level short: </DIV> is at depth 1 where <DIV> was
    // at 2, and </HTML> stays at 0 because the depth goes no lower. <li> and </li> change nothing.
    // Names with an optional end are shown in lower case, with </P> as the exception.
    EXPECT_EQ(mapText(mapTags(MapPage, 0)), (Lines{
                                                "<HTML>          ",
                                                "      <BODY>          ",
                                                "     :      <DIV>          ",
                                                "     :     :      <p>          para",
                                                "     :      </P>",
                                                "     :      <UL>          ",
                                                "     :     :      <li>          one",
                                                "     :     :      </li>",
                                                "     :      </UL>",
                                                "      </DIV>",
                                                "      <!-- ... -->",
                                                "</BODY>",
                                                "</HTML>",
                                            }));
}

TEST(TagMap, levelShowsOnlyTheDepthsBelowIt)
{
    // Level 2 lets depths 0 and 1 through. </DIV> is shown although <DIV> is not, since </P> has
    // brought it down to depth 1. Level 0 in the test before sets no such limit.
    EXPECT_EQ(mapText(mapTags(MapPage, 2)), (Lines{
                                                "<HTML>          ",
                                                "      <BODY>          ",
                                                "      </DIV>",
                                                "      <!-- ... -->",
                                                "</BODY>",
                                                "</HTML>",
                                            }));
    EXPECT_EQ(mapText(mapTags(MapPage, 1)), (Lines{"<HTML>          ", "</BODY>", "</HTML>"}));
}

TEST(TagMap, linesKeepThePositionOfTheirTag)
{
    // With level 2 lines are left out, and those that remain must still carry the position of
    // their own tag and not one counted over the lines shown.
    for (const int level : {0, 2}) {
        const QList<MapLine> map = mapTags(MapPage, level);
        // An empty map would let the loop below pass without a comparison.
        ASSERT_FALSE(map.isEmpty());
        for (const MapLine &line : map) {
            // Peels the tag out of its indent: the first trimmed() takes the outer blanks,
            // remove() the guide marks, and the second trimmed() the blanks that stood behind the
            // marks. "     :      <UL>          " becomes "<UL>".
            const QString shown = line.text.trimmed().remove(u':').trimmed();
            // Cut before the '>' and put in upper case, since the map may show a name in lower
            // case where the page has capitals: "<li>          one" becomes "<LI".
            const QString tagStart = shown.left(shown.indexOf(u'>')).toUpper();
            // A comment's line shows "<!-- ... -->" in place of its text, so for it only the
            // opening "<!--" can be found again in the page.
            EXPECT_TRUE(MapPage.mid(line.position)
                            .toUpper()
                            .startsWith(tagStart.startsWith(u"<!--") ? u"<!--"_s : tagStart))
                << line.text.toStdString();
        }
    }
}

// The tags have depths 0 to 149 and those from 0 to 100 are listed, which makes 101 lines. <DIV>
// is 5 characters long, so the last one shown, at depth 100, starts at offset 500.
TEST(TagMap, depthsAboveAHundredAreNotShown)
{
    const QList<MapLine> map = mapTags(u"<DIV>"_s.repeated(150), 0);
    ASSERT_EQ(map.size(), 101);
    EXPECT_EQ(map.last().position, 500);
    // 600 columns of indent for depth 100: 99 levels with a guide mark and a last one of six plain
    // blanks.
    EXPECT_EQ(map.last().text, u"     :"_s.repeated(99) + u"      <DIV>"_s + QString(10, u' '));
    // A level above the limit does not lift it.
    EXPECT_EQ(mapTags(u"<DIV>"_s.repeated(150), 500).size(), 101);
}

TEST(TagMap, indentGuidesStandAtEverySixthColumnOfTheCompletedLevels)
{
    const QList<MapLine> map = mapTags(u"<DIV><DIV><DIV><DIV>"_s, 0);
    ASSERT_EQ(map.size(), 4);
    // At depth 3 the marks stand in columns 6 and 12; the step next to the tag, up to column 18,
    // has none. So a tag at depth 1 has no mark before it.
    EXPECT_EQ(map[3].text.toStdString(), "     :     :      <DIV>          ");
}

namespace {

// A text whose first tag is looked at, and the complete map line for that tag, ten-blank gap
// included.
struct FollowingCase {
    const char *name;
    QString text;
    std::string expected; // the first map line
};

void PrintTo(const FollowingCase &c, std::ostream *os)
{
    *os << c.name;
}

class MapFollowingText : public ::testing::TestWithParam<FollowingCase> {};

} // namespace

// Only the first map line is compared, so a row may hold further tags just to end the text under
// test.
TEST_P(MapFollowingText, showsTheTextAfterTheTagName)
{
    const FollowingCase &c = GetParam();
    const QList<MapLine> map = mapTags(c.text, 0);
    // first() must not be called on an empty list.
    ASSERT_FALSE(map.isEmpty());
    EXPECT_EQ(map.first().text.toStdString(), c.expected);
}

// The text shown ends at the next '<', at a line break or after 79 characters, and "..." marks a
// cut: 100 letters give 79 and the dots, while exactly 79 before a tag give none. The last
// character of the text is left out, so <B>abc shows "ab...". For the map a name ends at a blank
// or '>', not at a line break, so "b", CR LF and "class=x" form one unknown name, printed in lower
// case; checkTags does end a name at a line break.
INSTANTIATE_TEST_SUITE_P(
    FollowingText, MapFollowingText,
    ::testing::Values(
        FollowingCase{"upToTheNextTag", u"<B>bold</B>"_s, "<B>          bold"},
        FollowingCase{"attributesAfterTheName", u"<A HREF=\"x\">link</A>"_s,
                      "<A>          HREF=\"x\">link"},
        FollowingCase{"upToTheLineBreak", u"<B>one\r\ntwo</B>"_s, "<B>          one"},
        FollowingCase{"seventyNineCharactersThenCut", u"<B>"_s + QString(100, u'x') + u"\r\n"_s,
                      "<B>          " + std::string(79, 'x') + "..."},
        FollowingCase{"seventyNineCharactersExactly", u"<B>"_s + QString(79, u'x') + u"<I>"_s,
                      "<B>          " + std::string(79, 'x')},
        FollowingCase{"neverTheTextsLastCharacter", u"<B>abc"_s, "<B>          ab..."},
        FollowingCase{"nothingAfterTheLastTag", u"<B>"_s, "<B>          "},
        FollowingCase{"unknownTagInLowerCase", u"<FOO bar><B>"_s, "<foo>          bar>"},
        FollowingCase{"paragraphInLowerCase", u"<P>x<B>"_s, "<p>          x"},
        FollowingCase{"loneLessThan", u"< b <B>"_s, "<>          b "},
        FollowingCase{"definitionEndInLowerCase", u"</dd>"_s, "</dd>"},
        FollowingCase{"closingTagUpperCased", u"</table attr>"_s, "</TABLE>"},
        FollowingCase{"nameRunsOverLineBreaks", u"<b\r\nclass=x>y\r\n"_s,
                      "<b\r\nclass=x>          y"},
        FollowingCase{"unterminatedComment", u"<!-- a <B>"_s, "<!-- ... -->"}),
    [](const ::testing::TestParamInfo<FollowingCase> &caseInfo) { return caseInfo.param.name; });

TEST(TagMap, unterminatedCommentEndsTheMap)
{
    // The comment gets its one line, at the depth inside <B>, and <I> behind it gets none, for
    // without a "-->" the rest of the text belongs to the comment.
    EXPECT_EQ(mapText(mapTags(u"<B>\r\n<!-- open\r\n<I>"_s, 0)),
              (Lines{"<B>          ", "      <!-- ... -->"}));
}

namespace {

// A text, an offset in it and the range to select there.
struct MapTargetCase {
    const char *name;
    QString text;
    // Counted in characters from 0, as in MapLine::position, not as a line and column. It may lie
    // beyond the text, as it can when the page has become shorter since the map was made.
    int position;
    // A plain range and not an optional one: a position behind the end gives an empty range at the
    // end, such as {3, 0} for <B>.
    TextRange expected;
};

void PrintTo(const MapTargetCase &c, std::ostream *os)
{
    *os << c.name;
}

class MapLineTarget : public ::testing::TestWithParam<MapTargetCase> {};

} // namespace

TEST_P(MapLineTarget, selectsTheTagsOpeningOrTheWholeComment)
{
    const MapTargetCase &c = GetParam();
    EXPECT_EQ(mapLineTarget(c.text, c.position), c.expected);
}

// Unlike reportLineTarget, the selection of a tag stops before its attributes and its '>': <A
// HREF=y> at offset 1 gives {1, 2}, just "<A", and </TABLE> gives 7 characters. A comment is taken
// whole, its "-->" included, and a tag inside it does not end it: the 14 characters of the
// "comment" row contain a <B>. If the "-->" is missing, the range goes to the end of the text.
INSTANTIATE_TEST_SUITE_P(
    MapNavigation, MapLineTarget,
    ::testing::Values(MapTargetCase{"tagWithAttributes", u"x<A HREF=y>z"_s, 1, {1, 2}},
                      MapTargetCase{"tagWithoutAttributes", u"<B>z"_s, 0, {0, 2}},
                      MapTargetCase{"closingTag", u"a</TABLE>"_s, 1, {1, 7}},
                      MapTargetCase{"tagToTheEnd", u"a<B"_s, 1, {1, 2}},
                      MapTargetCase{"comment", u"<!-- a <B> -->x"_s, 0, {0, 14}},
                      MapTargetCase{"unterminatedComment", u"x<!-- a <B>"_s, 1, {1, 10}},
                      MapTargetCase{"positionAtTheEnd", u"<B>"_s, 3, {3, 0}},
                      MapTargetCase{"positionBeyondTheEnd", u"<B>"_s, 9, {3, 0}}),
    [](const ::testing::TestParamInfo<MapTargetCase> &caseInfo) { return caseInfo.param.name; });

// ---- The tag lists ---------------------------------------------------------------------------

TEST(TagLists, holdTheNamesInTheirStoredOrder)
{
    // The names of the first lists in their order, then those of current HTML.
    const QStringList paired = pairedTags();
    // The sum is written in two parts to mark the seam: the first 71 names end with P at index 70,
    // and the 33 names of current HTML start with ABBR at index 71.
    ASSERT_EQ(paired.size(), 71 + 33);
    EXPECT_EQ(paired.first(), u"A"_s);
    EXPECT_EQ(paired[70], u"P"_s);
    EXPECT_EQ(paired[71], u"ABBR"_s);
    EXPECT_EQ(paired.last(), u"VIDEO"_s);
    EXPECT_TRUE(paired.contains(u"BLOCKQUOTE"_s));
    const QStringList optional = optionalEndTags();
    // The same seam as above: 26 names up to TAB at index 25, then the 6 names that the Void and
    // EndsAtTheNext rows of NewElements cover.
    ASSERT_EQ(optional.size(), 26 + 6);
    EXPECT_EQ(optional.first(), u"!DOCTYPE"_s);
    EXPECT_EQ(optional[25], u"TAB"_s);
    EXPECT_EQ(optional.last(), u"WBR"_s);
    // No name stands twice in a list; only P stands in both.
    EXPECT_EQ(QSet<QString>(paired.begin(), paired.end()).size(), paired.size());
    // A QSet keeps one of each name, so a repeated name would make the set smaller than the list.
    EXPECT_EQ(QSet<QString>(optional.begin(), optional.end()).size(), optional.size());
    QStringList both;
    for (const QString &name : paired) {
        if (optional.contains(name))
            both.append(name);
    }
    // P in both lists is what makes the map treat it as it does: <P> as a tag that opens no level,
    // </P> as one that closes one. Another name in both lists would bring the same uneven indent
    // with it.
    EXPECT_EQ(both, QStringList{u"P"_s});
}

// ---- Golden pages ----------------------------------------------------------------------------

namespace {

// The lines as `vellumark-cli` prints them, one per line.
std::string printed(const QStringList &lines)
{
    // Each line gets its '\n', the last one included, so the blank line at the end of a report
    // shows up as an empty line and a stored file has to end in the same way.
    std::string out;
    for (const QString &line : lines)
        out += line.toStdString() + '\n';
    return out;
}

// An unreadable file gives a text that names its path. An empty string instead could equal an
// empty output and hide that the expected file is absent.
std::string fileText(const QString &path)
{
    QFile file(path);
    // Opened without QIODevice::Text, so no line ends are translated: a stored file with CR LF
    // would not equal the '\n' that printed() writes.
    if (!file.open(QIODevice::ReadOnly))
        return "(cannot read " + path.toStdString() + ")";
    return file.readAll().toStdString();
}

QDir goldenFolder()
{
    // The macro has to expand to a string literal, because it is joined to the literal beside it
    // at compile time.
    return QDir(QStringLiteral(VELLUMARK_SOURCE_DIR "/tests/core/tagcheck/golden"));
}

// The pages under golden/, one test row each, named after the page.
std::vector<std::string> goldenPages()
{
    // Called while GoogleTest registers its tests, so the rows are fixed before the first test
    // runs. A new .htm file becomes a row by itself and needs its .report and .map beside it.
    // Sorting by name keeps the order of the rows the same from run to run. A missing folder gives
    // no rows and no error here; thereArePages catches that.
    std::vector<std::string> pages;
    for (const QString &page :
         goldenFolder().entryList({QStringLiteral("*.htm")}, QDir::Files, QDir::Name))
        pages.push_back(page.toStdString());
    return pages;
}

// The parameter is the page's file name with its ".htm" but without the folder.
class TagCheckGolden : public ::testing::TestWithParam<std::string> {};

} // namespace

// Each page under golden/ beside its report (.report) and its map at every depth (.map), as
// `vellumark-cli check` and `map` write them. After a reviewed change of the output,
// tools/regenerate-golden.sh writes the expected files again.
TEST_P(TagCheckGolden, pageGivesItsStoredReportAndMap)
{
    const QDir folder = goldenFolder();
    const QString page = QString::fromStdString(GetParam());
    const auto text = vm::workspace::readEngineText(folder.filePath(page));
    // Stops the test before the text is dereferenced and gives the reader's own message.
    ASSERT_TRUE(text.ok()) << text.error().message.toStdString();
    // Drops the four characters ".htm", so that page.htm leads to page.report and page.map. It
    // relies on the filter in goldenPages, which lets in just names with this ending.
    const QString base = folder.filePath(page.chopped(4));

    EXPECT_EQ(printed(checkTags(*text).lines), fileText(base + u".report"_s));
    // Compares the split run, in 3 pieces and from size 0 on, with the same stored report, which
    // extends isTheSameOnSeveralThreads from random pages to these.
    EXPECT_EQ(printed(checkTags(*text, CheckOptions{0, 3}).lines), fileText(base + u".report"_s));
    QStringList map;
    for (const MapLine &line : mapTags(*text, 0))
        map.append(line.text);
    // Level 0 puts the map to the test at each depth it can show, not at a chosen one.
    EXPECT_EQ(printed(map), fileText(base + u".map"_s));
}

INSTANTIATE_TEST_SUITE_P(Pages, TagCheckGolden, ::testing::ValuesIn(goldenPages()),
                         [](const ::testing::TestParamInfo<std::string> &caseInfo) {
                             // Takes the ".htm" off, as a dot is not allowed in a test name.
                             std::string name = caseInfo.param.substr(0, caseInfo.param.size() - 4);
                             for (char &c : name) {
                                 // The cast is needed because std::isalnum is undefined for
                                 // negative values, which the bytes of non-ASCII letters have
                                 // where char is signed. What is no letter or digit becomes '_',
                                 // as GoogleTest demands; a-b.htm and a_b.htm would therefore both
                                 // give a_b, and a repeated name is refused.
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             }
                             return name;
                         });

TEST(TagCheckGoldenPages, thereArePages)
{
    // Without pages TagCheckGolden would have no rows, and so nothing in it could fail. The
    // folder's path is printed because a wrong source folder gives the same empty list.
    EXPECT_FALSE(goldenPages().empty()) << goldenFolder().path().toStdString();
}
