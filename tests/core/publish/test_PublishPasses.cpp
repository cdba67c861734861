/*
 * Runs each text pass that turns an edited page into its published form on short literal inputs
 * and compares the whole result. Passes with many edge cases go through parameterized tables of
 * input and expected text; the others build their pages in the test. Most passes are pure
 * functions of the text, so their tests need no set order. Two share something between calls: the
 * revision markers must be protected before comments go and restored afterwards, and code
 * expansion keeps pending date conversions in a CodeFlags that the caller hands in again.
 */
#include "core/publish/PublishPasses.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace vm::publish;

namespace {

// Both members point to string literals, so a case owns nothing and can be copied freely. They
// hold UTF-8 and become UTF-16 through text() before a pass sees them.
struct TextCase {
    const char *input;
    const char *expected;
};

QString text(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// GoogleTest finds this through the namespace of TextCase and prints the input of a failing case
// instead of the raw bytes of the struct.
std::ostream &operator<<(std::ostream &os, const TextCase &c)
{
    return os << '"' << c.input << '"';
}

} // namespace

TEST(RevisionMarkers, SurviveCommentRemovalAndComeBack)
{
    QString page = text("<!-- LMR44000.5LMR --><!-- LR44001LR --><!-- x -->y");
    // The markers are themselves HTML comments, so removeComments would drop them with the rest.
    // This step has to come first and restoreRevisionMarkers last; between the two the page does
    // not hold the markers in their published form.
    protectRevisionMarkers(page);
    page = removeComments(page);
    restoreRevisionMarkers(page);
    EXPECT_EQ(page, text("<!-- LMR44000.5LMR --><!-- LR44001LR -->y"));
}

class CommentRemoval : public testing::TestWithParam<TextCase> {};
// A comment inside a script or style element belongs to the element and stays. The STYLE case
// opens in capitals and closes in small letters, so the end tag has to be found in either case for
// the comment behind it to be dropped.
TEST_P(CommentRemoval, DropsCommentsOutsideScriptsAndStyles)
{
    EXPECT_EQ(removeComments(text(GetParam().input)), text(GetParam().expected));
}
INSTANTIATE_TEST_SUITE_P(
    Cases, CommentRemoval,
    testing::Values(
        TextCase{"a<!-- x -->b", "ab"},
        TextCase{"<script><!-- keep --></script><!-- drop -->z", "<script><!-- keep --></script>z"},
        TextCase{"<STYLE><!-- keep --></style>x<!--y-->", "<STYLE><!-- keep --></style>x"},
        // Without "-->" only "<!-" goes and the scan goes on.
        TextCase{"a<!-- open", "a- open"},
        // A script without its end keeps one character and the scan goes on.
        TextCase{"<script <!-- c -->d", "<script d"},
        // "-->" is sought after the whole "<!--".
        TextCase{"<!-->x-->y", "y"}, TextCase{"no comment", "no comment"}));

class TagCaseUpper : public testing::TestWithParam<TextCase> {};
// Inside a tag the element name, the attribute names and unquoted values change, while a quoted
// value stays. The case with é shows both: the quoted é is kept and the unquoted one becomes É, so
// the conversion is not limited to ASCII. A script is skipped together with its own tags, which is
// why "a<b" opens no tag there and "</script>" stays in small letters.
TEST_P(TagCaseUpper, ConvertsTagsButNotQuotesScriptsOrComments)
{
    EXPECT_EQ(changeTagCase(text(GetParam().input), TagCase::Upper), text(GetParam().expected));
}
INSTANTIATE_TEST_SUITE_P(
    Cases, TagCaseUpper,
    testing::Values(TextCase{"<a href=\"Page.html\">link</a>", "<A HREF=\"Page.html\">link</A>"},
                    TextCase{"<td align=left>x</td>", "<TD ALIGN=LEFT>x</TD>"},
                    TextCase{"<p class=\"é\" title=é>", "<P CLASS=\"é\" TITLE=É>"},
                    TextCase{"<script>a<b</script>x<b>", "<script>a<b</script>x<B>"},
                    TextCase{"<!-- <b> -->x<i>", "<!-- <b> -->x<I>"},
                    // A tag, a comment or a script without its end: the rest as it is.
                    TextCase{"<b>x<i class=a", "<B>x<i class=a"},
                    TextCase{"<b><!-- open <i>", "<B><!-- open <i>"},
                    TextCase{"<i><script>x<b>", "<I><script>x<b>"}));

TEST(TagCase, LowerAndKeep)
{
    // The quoted X stays a capital here too; quoting protects a value in both directions.
    EXPECT_EQ(changeTagCase(u"<A HREF=\"X\">Y</A>", TagCase::Lower), u"<a href=\"X\">Y</a>");
    EXPECT_EQ(changeTagCase(u"<A>", TagCase::Keep), u"<A>");
}

TEST(BlankLines, EmptyLinesGoLinesOfBlanksStay)
{
    // Three breaks after "a" shrink to one. The line holding a single blank is not empty, so it
    // stays with both of its breaks.
    EXPECT_EQ(removeBlankLines(u"a\r\n\r\n\r\nb\r\n \r\nc\r\n"), u"a\r\nb\r\n \r\nc\r\n");
}

class Squeeze : public testing::TestWithParam<TextCase> {};
// The last double quote of the text is the limit: blanks behind it are not touched, and a text
// without a quote comes back unchanged. In the first case the run of blanks and a tab after "a"
// becomes one blank, the three inside "x   y" stay because they are quoted, and the three before
// "f" stay because no quote follows them.
TEST_P(Squeeze, ShrinksBlanksBeforeTheLastQuoteOutsideBlocks)
{
    EXPECT_EQ(squeezeBlanks(text(GetParam().input)), text(GetParam().expected));
}
INSTANTIATE_TEST_SUITE_P(Cases, Squeeze,
                         testing::Values(TextCase{"a  \t b \"x   y\" c   d \"e\"   f",
                                                  "a b \"x   y\" c d \"e\"   f"},
                                         TextCase{"no   quotes", "no   quotes"},
                                         // Blocks are left as they are, also before the last quote.
                                         TextCase{"<pre>a   b</pre>  <p class=\"x\">",
                                                  "<pre>a   b</pre> <p class=\"x\">"},
                                         TextCase{"<textarea\r\n>a   b</TEXTAREA> \"q\"",
                                                  "<textarea\r\n>a   b</TEXTAREA> \"q\""},
                                         // "<preview" opens no block.
                                         TextCase{"<preview>a   b\"", "<preview>a b\""}));

class LineJoining : public testing::TestWithParam<TextCase> {};
// A blank or tab beside the run already separates the words, so the breaks just go; at the start
// or end of the text they go without a blank as well. Breaks inside a block stay, and so do those
// directly behind its end tag: after "</script>" the "\r\n" before "b" is kept, while the one
// between "b" and "c" becomes a blank.
TEST_P(LineJoining, EachRunOfBreaksBecomesOneBlankUnlessABlankIsBeside)
{
    EXPECT_EQ(joinLines(text(GetParam().input)), text(GetParam().expected));
}
INSTANTIATE_TEST_SUITE_P(Cases, LineJoining,
                         testing::Values(TextCase{"Hello\r\nworld", "Hello world"},
                                         TextCase{"Hello\r\n\r\n\nworld", "Hello world"},
                                         TextCase{"Hello \r\nworld", "Hello world"},
                                         TextCase{"Hello\r\n\tworld", "Hello\tworld"},
                                         TextCase{"\r\nHello\r\n", "Hello"},
                                         TextCase{"a\r\n<script>\r\nx=1;\r\n</script>\r\nb\r\nc",
                                                  "a <script>\r\nx=1;\r\n</script>\r\nb c"},
                                         TextCase{"<pre>\r\n a\r\n</pre>\r\n\r\nb",
                                                  "<pre>\r\n a\r\n</pre>\r\n\r\nb"},
                                         // Without its end a block runs to the end of the text.
                                         TextCase{"x\r\n<PRE>a\r\nb", "x <PRE>a\r\nb"}));

TEST(Blocks, OpeningsNeedTheirFollowingCharacter)
{
    // "<prefix>" begins like "<pre" but goes on with a letter, so it opens nothing. A tab after
    // "<textarea" is accepted, and the script has no end tag.
    const QString page = text("<pre>a</pre><prefix><textarea\tx>b</textarea><script>c");
    const QList<Block> blocks = compactionBlocks(page);
    ASSERT_EQ(blocks.size(), 3);
    // A block is a half-open range: begin is at the "<" of the opening tag and end is one past the
    // ">" of the closing tag, so end minus begin is its length.
    EXPECT_EQ(page.mid(blocks[0].begin, blocks[0].end - blocks[0].begin), u"<pre>a</pre>");
    EXPECT_EQ(page.mid(blocks[1].begin, blocks[1].end - blocks[1].begin),
              u"<textarea\tx>b</textarea>");
    // The block that is never closed ends at the size of the page, one past its last character.
    EXPECT_EQ(blocks[2].end, page.size());
}

// Tag names are matched in any case as Unicode folds them: a long s is an s, a dotless i no i.
TEST(Blocks, TagNamesMatchInFoldedCase)
{
    // The first tag is written with a dotless i and so opens no block; only the two elements after
    // it count.
    const QString page =
        text("<SCR\u0131PT>no</script><ſcript>a</ſCRIPT>b<TEXTAREA>\u212A</textarea>");
    const QList<Block> blocks = compactionBlocks(page);
    ASSERT_EQ(blocks.size(), 2);
    EXPECT_EQ(page.mid(blocks[0].begin, blocks[0].end - blocks[0].begin),
              text("<ſcript>a</ſCRIPT>"));
    EXPECT_EQ(page.mid(blocks[1].begin, blocks[1].end - blocks[1].begin),
              text("<TEXTAREA>\u212A</textarea>"));
    // Comment removal follows the same folding: the end tag written with a long s closes the style
    // element. Were it not recognized, the comment inside the element would not be told apart from
    // the one after it.
    EXPECT_EQ(removeComments(text("<STYLE><!--x--></ſTYLE><!--y-->z")),
              text("<STYLE><!--x--></ſTYLE>z"));
}

TEST(Wrapping, LinesEndAfterABlankOrATagNeverAfterTheirFirstCharacter)
{
    const QString tags = text("<p><b>one</b> <i>two</i> <u>three</u> <em>four</em></p>");
    const QString wrapped = wrapLines(tags, 25);
    // The wrapped text ends with a line break, so the last piece of the split is empty. The checks
    // below leave it out.
    const QStringList lines = wrapped.split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines.last(), u"");
    // Joining the lines without their breaks has to give the input back, since wrapping may add
    // breaks but must neither drop nor add other characters.
    EXPECT_EQ(lines.mid(0, lines.size() - 1).join(QString()), tags);
    for (const QString &line : lines.mid(0, lines.size() - 1)) {
        EXPECT_LE(line.size(), 25) << line.toStdString();
        EXPECT_TRUE(line.size() > 1 && (line.endsWith(u'>') || line.endsWith(u' ')));
    }
}

TEST(Wrapping, ALongWordBreaksAtTheFirstPlaceBeyondTheLimit)
{
    // The ">" at the start would be a place to break, but it is the first character of the line
    // and is passed over. The next place is the blank after the long word, so the first line runs
    // past 25 and keeps that blank at its end.
    EXPECT_EQ(wrapLines(u">aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa b", 25),
              u">aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa \r\nb\r\n");
    // With no place to break at all the text stays one line and only gets its closing break.
    EXPECT_EQ(wrapLines(u"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", 25),
              u"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\r\n");
    // An empty rest makes no line.
    EXPECT_EQ(wrapLines(u"", 25), u"");
}

TEST(Wrapping, NeverBreaksInsideAPreformattedBlock)
{
    const QString page = text("<p>x</p><pre>a b c d e f g h i j k l m n o p</pre> <p>y</p>");
    // The break comes before the block although "<p>x</p>" has only 8 characters, because the
    // block does not fit behind it. The block then stands whole on a line longer than the limit,
    // and the blank after it starts the next line.
    EXPECT_EQ(wrapLines(page, 25).toStdString(),
              text("<p>x</p>\r\n<pre>a b c d e f g h i j k l m n o p</pre>\r\n <p>y</p>\r\n")
                  .toStdString());
}

TEST(PageEnd, KeepsOneCharacterAfterTheEndTag)
{
    // The end tag is found in any case. The one character kept behind it is the "\r", so "\n" and
    // "more" go; a page without the tag is not cut.
    EXPECT_EQ(cutAfterPageEnd(u"<HTML></Html>\r\nmore"), u"<HTML></Html>\r");
    EXPECT_EQ(cutAfterPageEnd(u"<p>no end\r\n"), u"<p>no end\r\n");
    // The last line gets a break if it lacks one, but an empty text stays empty.
    EXPECT_EQ(asCrLfLines(u"a\r\nb\rc\nd"), u"a\r\nb\r\nc\r\nd\r\n");
    EXPECT_EQ(asCrLfLines(u""), u"");
}

TEST(PageEnd, EveryLoneBreakBecomesCrLfWhereverItStands)
{
    // Only "\r" directly followed by "\n" is a pair. In "a\r\r\n" the first "\r" is alone, which
    // makes two breaks, and "\n\r" is two lone breaks because the order is reversed. A text that
    // already ends in a pair gets no second one.
    const struct {
        const char16_t *text;
        const char16_t *expected;
    } cases[] = {
        {u"\na\rb\r\nc", u"\r\na\r\nb\r\nc\r\n"},
        {u"a\r\r\n", u"a\r\n\r\n"},
        {u"a\n\r", u"a\r\n\r\n"},
        {u"\r\n\n\r\n", u"\r\n\r\n\r\n"},
        {u"a", u"a\r\n"},
        {u"a\r\n", u"a\r\n"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(asCrLfLines(c.text), QStringView(c.expected))
            << QStringView(c.text).toString().toStdString();
}

// A pass over a page its caller also holds changes only its own copy of it.
TEST(PassesInPlace, APageSharedWithTheCallerIsLeftAsTheCallerHasIt)
{
    // The passes that take more than the page are wrapped in lambdas without captures, which
    // convert to the same plain function pointer as the others.
    const struct {
        const char *pass;
        void (*run)(QString &);
        const char16_t *page;
        const char16_t *expected;
    } cases[] = {
        {"comments", removeCommentsInPlace, u"a<!-- x -->b", u"ab"},
        {"tag case", [](QString &t) { changeTagCaseInPlace(t, TagCase::Upper); }, u"<p>x</p>",
         u"<P>x</P>"},
        {"blank lines", removeBlankLinesInPlace, u"a\r\n\r\nb", u"a\r\nb"},
        {"squeeze", squeezeBlanksInPlace, u"a  b\"", u"a b\""},
        {"joining", joinLinesInPlace, u"a\r\nb", u"a b"},
        {"wrapping", [](QString &t) { wrapLinesInPlace(t, 2); }, u"a b c", u"a \r\nb \r\nc\r\n"},
        {"page end", cutAfterPageEndInPlace, u"</html>\r\nx", u"</html>\r"},
        {"line breaks", asCrLfLinesInPlace, u"a\nb", u"a\r\nb\r\n"},
        {"codes",
         [](QString &t) {
             CodeFlags flags;
             CodeContext context;
             context.codes = {{u"x"_qs, u"long value"_qs}};
             expandCodesInPlace(t, context, flags);
         },
         u"a{{x}}b", u"along valueb"},
    };
    for (const auto &c : cases) {
        const QString callers = QString::fromUtf16(c.page);
        // QString copies share one buffer until one of them is written to, so at this point both
        // names refer to the same characters. A pass that wrote to them without detaching first
        // would change the caller's page too.
        QString page = callers;
        c.run(page);
        EXPECT_EQ(page, QStringView(c.expected)) << c.pass;
        EXPECT_EQ(callers, QStringView(c.page)) << c.pass;
    }
}

TEST(NameChanges, StarHtmRenamesOnlyAnHtmlEnding)
{
    // The part in double brackets is a key looked for in the folder path, without regard to case:
    // "upload" is found in "/srv/Upload/site". What follows it is the change to make there.
    const QString rules = text("[[upload]]*htm");
    const struct {
        const char *name;
        const char *expected;
    } names[] = {{"page.html", "page.htm"},
                 {"page.v2.html", "page.v2.htm"},
                 {"notes.txt", "notes.txt"},
                 {"PAGE.HTML", "PAGE.HTML"}};
    // The ending is compared with case, so PAGE.HTML keeps its name although the key matches the
    // folder in any case. In page.v2.html only the last part is replaced.
    for (const auto &n : names)
        EXPECT_EQ(applyNameChanges({}, text(n.name), rules, u"/srv/Upload/site"_qs).fileName,
                  text(n.expected))
            << n.name;
    // Names in the page follow the file name, but an address with "://" leads to another site and
    // keeps its ending.
    const NameChange links =
        applyNameChanges(text("<a href=\"a.html\"><a href=\"http://x/b.html\">c.html"),
                         text("i.html"), rules, u"/srv/upload"_qs);
    EXPECT_EQ(links.text, text("<a href=\"a.htm\"><a href=\"http://x/b.html\">c.htm"));
    // The folder "/srv/www" does not contain the key, so the rule does nothing.
    EXPECT_EQ(applyNameChanges(text("\"a.html"), text("i.html"), rules, u"/srv/www"_qs).text,
              text("\"a.html"));
}

// A text that grows is rewritten in its own buffer from its end: every link grows by one and
// the text between them moves along.
TEST(NameChanges, StarShtmlGrowsEveryLinkAndKeepsTheTextBetween)
{
    // Four names grow by one character each, and the two with "://" stay. Text copied to a wrong
    // offset would show between them.
    const NameChange links = applyNameChanges(
        text("a.html<a href=\"b.html\">c.html <a href=\"http://h/d.html\">x://e.html\"f.html"),
        text("i.html"), text("[[site]]*shtml"), u"/srv/site"_qs);
    EXPECT_EQ(links.fileName, u"i.shtml");
    EXPECT_EQ(links.text,
              text("a.shtml<a href=\"b.shtml\">c.shtml <a href=\"http://h/d.html\">x://e.html\""
                   "f.shtml"));
}

TEST(NameChanges, IndexShtmlAndSeveralEntries)
{
    // The "\\n" here is a backslash and an n in the value, and it separates the entries. The
    // folder matches "site" but not "other", so x.html stays; the unknown change is passed over.
    // The index change renames the quoted link but not the visible words index.html.
    const NameChange changed = applyNameChanges(
        text("<a href=\"index.html\">index.html</a> <a href=\"x.html\">"), text("index.html"),
        text("[[site]]indexshtml\\n[[other]]*htm\\n[[site]]unknown"), u"/www/site"_qs);
    EXPECT_EQ(changed.fileName, u"index.shtml");
    EXPECT_EQ(changed.text, text("<a href=\"index.shtml\">index.html</a> <a href=\"x.html\">"));
}

TEST(ConditionalValue, FirstMatchingKeyOrDefault)
{
    // The entries are trimmed, together with the written "\\n" and the real line break between
    // them, so neither result has blanks at its ends.
    const QString value = text("[[upload]]Server text\\n \r\n[[default]]Local text  ");
    EXPECT_EQ(conditionalValue(value, u"/home/me/UPLOAD/site"_qs, false), u"Server text");
    EXPECT_EQ(conditionalValue(value, u"/home/me/www"_qs, false), u"Local text");
    // Neither key is in the folder and there is no default, so the result is empty.
    EXPECT_EQ(conditionalValue(text("[[a]]x[[b]]y"), u"/c"_qs, false), u"");
    bool unclosed = false;
    // An opening "[[" without its "]]" also gives an empty value; the flag is what tells this
    // apart from no match.
    EXPECT_EQ(conditionalValue(text("[[a]]x[[b"), u"/c"_qs, false, &unclosed), u"");
    EXPECT_TRUE(unclosed);
    // With the last flag set the [[Browser]] entry answers. Its value ends with the closing braces
    // of its code or before the next key, and when neither follows, as in the last case, the
    // result is empty.
    EXPECT_EQ(conditionalValue(text("[[a]]x[[Browser]]{{code}} rest"), u"/c"_qs, true),
              u"{{code}}");
    EXPECT_EQ(conditionalValue(text("[[a]]x[[Browser]]seen[[b]]"), u"/c"_qs, true), u"seen");
    EXPECT_EQ(conditionalValue(text("[[a]]x[[Browser]]y"), u"/c"_qs, true), u"");
}

namespace {

// Everything but the codes is fixed, the clock included, so that results do not depend on the day
// or the zone of the machine.
CodeContext contextWith(QList<ReplaceCode> codes)
{
    CodeContext context;
    context.codes = std::move(codes);
    context.fileName = u"page.html"_qs;
    context.fullPath = u"/site/page.html"_qs;
    context.matchFolder = u"/www"_qs;
    // A summer day in a zone with daylight saving: local time is one hour ahead of GMT.
    context.now = QDateTime(QDate(2021, 7, 14), QTime(15, 4, 5), QTimeZone("Europe/London"));
    return context;
}

} // namespace

TEST(CodeExpansion, UserCodesBuiltInsAndLineBreaks)
{
    // The user code FileName wins over the built-in one, which would give page.html. Names match
    // in any case, and a written "\\n" in a value comes out as a real line break.
    const CodeContext context =
        contextWith({{u"FileName"_qs, u"mine"_qs}, {u"two"_qs, u"one\\ntwo"_qs}});
    CodeFlags flags;
    const Expansion e =
        expandCodes(u"{{filename}} {{FULLPATH}} {{Two}} {{#browser}}{{GMT}}", context, flags);
    ASSERT_FALSE(e.error);
    EXPECT_EQ(e.text, u"mine /site/page.html one\r\ntwo BST");
}

// Codes that make the text longer before codes that make it shorter, and the other way round:
// each part of the page comes out once and in order.
TEST(CodeExpansion, LongerAndShorterReplacementsKeepThePageAroundThem)
{
    // Both codes take 8 characters in the page. "{{long}}" adds 2 and "{{none}}" removes all 8, so
    // the first case first grows and then falls behind the original positions.
    const CodeContext context =
        contextWith({{u"long"_qs, u"0123456789"_qs}, {u"none"_qs, QString()}});
    const struct {
        const char16_t *page;
        const char16_t *expected;
    } cases[] = {
        {u"a{{long}}b{{none}}{{none}}c", u"a0123456789bc"},
        {u"{{none}}{{none}}a{{long}}{{long}}b", u"a01234567890123456789b"},
        {u"{{long}}", u"0123456789"},
        {u"x{{none}}", u"x"},
    };
    for (const auto &c : cases) {
        // Fresh flags for each page, so that no pending date conversion reaches the next case.
        CodeFlags flags;
        const Expansion e = expandCodes(c.page, context, flags);
        ASSERT_FALSE(e.error);
        EXPECT_EQ(e.text, QStringView(c.expected)) << QStringView(c.page).toString().toStdString();
    }
}

TEST(CodeExpansion, AnUnclosedCodeEndsTheRun)
{
    CodeFlags flags;
    const Expansion e = expandCodes(u"a {{open", contextWith({}), flags);
    EXPECT_EQ(e.error, QString::fromLatin1(UnclosedCodeMessage));
}

TEST(CodeExpansion, ACodeThatContainsItselfEndsWithAMessage)
{
    CodeFlags flags;
    // The replacement is expanded again, so the code keeps coming back. The message names it as
    // the replacement spells it, {{LOOP}}, not as the page does.
    const Expansion e =
        expandCodes(u"x {{Loop}} y", contextWith({{u"loop"_qs, u"again {{LOOP}}"_qs}}), flags);
    EXPECT_EQ(e.error, u"Syntax error: {{LOOP}} expands endlessly");
    // A long chain that ends is expanded whole.
    QList<ReplaceCode> chain;
    // Each code leads to the next, so "{{c0}}" needs 41 replacements to reach "end". A small fixed
    // limit on the depth would take this chain for an endless one.
    for (int i = 0; i < 40; ++i)
        chain.append({u"c"_qs + QString::number(i), u"{{c"_qs + QString::number(i + 1) + u"}}"_qs});
    chain.append({u"c40"_qs, u"end"_qs});
    const Expansion ends = expandCodes(u"{{c0}}", contextWith(chain), flags);
    ASSERT_FALSE(ends.error);
    EXPECT_EQ(ends.text, u"end");
}

TEST(CodeExpansion, ConvertToGmtHoldsForTheNextDateCodeAcrossPasses)
{
    // The date code is hidden in a user code and appears only once that is replaced, so the
    // request made by {{convgmt}} must outlive the pass that read it.
    const CodeContext context = contextWith({{u"later"_qs, u"{{hh:nn}}"_qs}});
    const QDateTime gmt(QDate(2021, 7, 14), QTime(14, 4, 5), Qt::UTC);
    const QString local = formatDateCode(u"hh:nn", context.now);
    const QString utc = formatDateCode(u"hh:nn", gmt);
    // If both times were written alike, the checks below could not tell a conversion from none.
    ASSERT_NE(local, utc);
    CodeFlags flags;
    EXPECT_EQ(expandCodes(u"{{convgmt}}{{later}}", context, flags).text, utc);
    // The same flags are used again: the date code of the previous line has used up its request.
    // Here too only the first {{hh:nn}} is converted, to 14:04, and the second gives the local
    // 15:04.
    EXPECT_EQ(expandCodes(u"{{convgmt}}{{hh:nn}} {{hh:nn}}", context, flags).text,
              utc + u' ' + local);
    CodeFlags adjust;
    // {{gmtadjust}} takes the hour off the clock, from 15:04 to 14:04.
    EXPECT_EQ(expandCodes(u"{{gmtadjust}}{{hh:nn}}", context, adjust).text,
              formatDateCode(u"hh:nn", context.now.addSecs(-3600)));
}

TEST(CodeExpansion, PreviewDropsWhatStandsBetweenTheBrowserMarkers)
{
    CodeContext context = contextWith({});
    CodeFlags flags;
    // Outside the preview only the two markers vanish and the text between them stays.
    EXPECT_EQ(expandCodes(u"a{{browser#}}b{{#Browser}}c", context, flags).text, u"abc");
    context.previewMode = true;
    EXPECT_EQ(expandCodes(u"a{{browser#}}b{{#Browser}}c", context, flags).text, u"ac");
}

TEST(RevisionStamp, FromTheMarkers)
{
    // The result still holds codes, so it has to go through expandCodes before it can be read as a
    // date.
    EXPECT_EQ(revisionStamp(u"<p>", RevisionKind::Major),
              u"Last revision: {{d mmmm yyyy}} at {{hh:nn}} {{GMT}}");
    EXPECT_EQ(revisionStamp(u"<p>", RevisionKind::Minor), u"");
    // A stamp that is not a number counts as missing.
    EXPECT_EQ(revisionStamp(u"<!-- LMRxLMR --><!-- LR44000LR -->", RevisionKind::Minor).left(17),
              u"Minor revisions: ");
    // With equal stamps nothing has changed since the major revision, so there is no minor one to
    // report.
    EXPECT_EQ(revisionStamp(u"<!-- LMR44000LMR --><!-- LR44000LR -->", RevisionKind::Minor), u"");
    // So does a number too large for a date.
    EXPECT_EQ(revisionStamp(u"<!-- LMR4e121LMR --><!-- LR1e300LR -->", RevisionKind::Major),
              u"Last revision: {{d mmmm yyyy}} at {{hh:nn}} {{GMT}}");
    EXPECT_EQ(revisionStamp(u"<!-- LR1e300LR -->", RevisionKind::Minor), u"");
    // With a usable LMR stamp the wording changes from "Last revision" to "Last major revision".
    // The test looks only at the two ends of the text.
    const QString major =
        revisionStamp(u"<!-- LMR44000.25LMR --><!-- LR44001LR -->", RevisionKind::Major);
    EXPECT_TRUE(major.startsWith(u"Last major revision: ")) << major.toStdString();
    EXPECT_TRUE(major.endsWith(u" {{GMT}}"));
}
