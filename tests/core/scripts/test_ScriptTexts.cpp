/*
 * Checks the scripts and markup that are inserted into a page, first as texts and then as edits.
 * The ScriptTexts tests compare generated menus, anchors, image tags and script blocks with exact
 * strings, line breaks included. The ScriptPlacement tests pass a page and a caret to the plan
 * functions, which return either an edit or a message saying why there is none; apply carries out
 * the edit, so that the offsets in the plan can be checked against the new page. The golden tests
 * do the same with whole pages from files and then run each command again on its own result.
 */
#include "core/scripts/ScriptPlacement.h"
#include "core/scripts/ScriptTexts.h"

#include <QFile>

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

using namespace vm::scripts;
using namespace Qt::StringLiterals;

namespace {

// GoogleTest prints a std::string as readable text when a comparison fails, and it can be compared
// directly with the char literals used here.
std::string s(const QString &text)
{
    return text.toStdString();
}

// Carries out an edit as an editor would. The replacements count in the old text and must be
// sorted by start without overlapping, since sliced may not get a negative length. For "abcd" with
// one replacement at 1 that removes 2 and inserts X, the pieces are "a", "X" and "d". The
// selection and markup offsets of a plan count in the text returned here, not in the old one.
QString apply(QStringView text, const vm::workspace::DocumentEdit &edit)
{
    QString out;
    qsizetype at = 0;
    for (const auto &r : edit.replacements) {
        out += text.sliced(at, r.start - at);
        out += r.inserted;
        at = r.start + r.removed;
    }
    out += text.sliced(at);
    return out;
}

// The names end in 1, as they do for the first menu of a page; a page that already has these names
// needs others.
DropLinkOptions firstMenu()
{
    DropLinkOptions o;
    o.menuName = u"LinkList1"_s;
    o.formName = u"FormList1"_s;
    o.entries = {{u"Page A"_s, u"a.htm"_s}, {u"Page B"_s, u"b.htm"_s}};
    return o;
}

MouseOverOptions presetButton()
{
    MouseOverOptions o;
    o.up = u"psbtn1up.gif"_s;
    o.down = u"psbtn1dn.gif"_s;
    o.on = u"psbtn1on.gif"_s;
    // The tag takes its picture from o.up at this moment. Code that changes o.up afterwards has to
    // build the tag again.
    o.imageTag = makeImageTag(o.up, u"Home page", 80, 24);
    o.linkText = u"Home"_s;
    return o;
}

} // namespace

// The lines are joined by CR LF with none after the last, so the menu ends right at its end
// comment. The empty item stands for the blank line before the button.
TEST(ScriptTexts, firstMenuWithDefaultsIsWrittenLineByLine)
{
    const QStringList expected = {
        u"<!-- **DropDown Menu Start** -->"_s,
        u"<CENTER>"_s,
        u"<FORM NAME=\"FormList1\">"_s,
        u"<SELECT NAME=\"LinkList1\">"_s,
        u"<OPTION Value=\"a.htm\">Page A"_s,
        u"<OPTION Value=\"b.htm\">Page B"_s,
        u"</SELECT>"_s,
        u""_s,
        u"<INPUT TYPE=\"Button\" VALUE=\"Go\" onClick=\"b=this.form.LinkList1.selectedIndex;"
        u"go_DropList(this.form.LinkList1.options[b].value,'')\">"_s,
        u"</FORM></CENTER>"_s,
        u"<!-- **DropDown Menu End** -->"_s,
    };
    EXPECT_EQ(s(dropLinkMenu(firstMenu())), s(expected.join(u"\r\n")));
}

// The reference is neither tidied nor changed in case, and an empty ALT is still written. The last
// argument, false, leaves out the opening "<IMG", so that text starts with a space; quotes in the
// ALT text become &quot;.
TEST(ScriptTexts, imageTagKeepsTheReferenceAsGivenAndLeavesOutZeroSizes)
{
    EXPECT_EQ(s(makeImageTag(u"./Pics/Go.GIF", u"", 60, 20)),
              "<IMG SRC=\"./Pics/Go.GIF\" ALT=\"\" WIDTH=60 HEIGHT=20 BORDER=0>");
    EXPECT_EQ(s(makeImageTag(u"go.gif", u"say \"go\"", 0, 0, false)),
              " SRC=\"go.gif\" ALT=\"say &quot;go&quot;\" BORDER=0>");
}

// Button 1 gets the name abut1, which ties the anchor's event calls to the three pictures
// preloaded in the block. NAME and ALIGN are added inside the finished image tag, before its
// closing bracket.
TEST(ScriptTexts, firstMouseOverButtonAnchorAndSources)
{
    const MouseOverOptions o = presetButton();
    EXPECT_EQ(s(mouseOverAnchor(1, o)),
              "<A HREF=\"#abut1\" onMouseover = \"butn_down('abut1',0)\" onMouseout = "
              "\"butn_up('abut1')\" onClick = \"butn_down('abut1',1)\"><IMG SRC=\"psbtn1up.gif\" "
              "ALT=\"Home page\" WIDTH=80 HEIGHT=24 BORDER=0 NAME=\"abut1\" "
              "ALIGN=MIDDLE>&nbsp;Home</A>\r\n");
    // The comments that end the up, down and on lists are checked with their exact breaks, CR LF
    // and then a lone LF. The 1 in the first of them is the number of buttons, kept in the page
    // itself; adding another makes it 2.
    const QString block = mouseOverScriptBlock(o);
    EXPECT_TRUE(block.contains(u"abut1up=new Image(); abut1up.src=\"psbtn1up.gif\";\r\n"
                               u"//1 **End of Up buttons**\r\n\n"));
    EXPECT_TRUE(block.contains(u"abut1down=new Image(); abut1down.src=\"psbtn1dn.gif\";\r\n"
                               u"//**End of Down buttons**\r\n\n"));
    EXPECT_TRUE(block.contains(u"abut1on=new Image(); abut1on.src=\"psbtn1on.gif\";}\r\n"
                               u"//**End of On buttons**\r\n\n"));
    EXPECT_TRUE(block.endsWith(u"</SCRIPT>\r\n<!-- **End of MouseOver Button Script** -->"));
}

// An empty address turns into the anchor's own name, #abut2. An ampersand in an address stays as
// it is while quotes are escaped; without a link text the &nbsp; goes too, and with textInLink off
// the text follows the closing tag.
TEST(ScriptTexts, anchorFollowsChangeModeAndLinkText)
{
    struct Case {
        ChangeOn change;
        const char *url;
        const char *linkText;
        bool textInLink;
        const char *expected;
    };
    const Case cases[] = {
        {ChangeOn::MouseOver, "", "", true,
         "<A HREF=\"#abut2\" onMouseover = \"butn_down('abut2',0)\" onMouseout = "
         "\"butn_up('abut2')\"><IMG SRC=\"u.gif\" ALT=\"\" BORDER=0 NAME=\"abut2\" "
         "ALIGN=MIDDLE></A>\r\n"},
        {ChangeOn::Click, "a&b.htm", "Next", false,
         "<A HREF=\"a&b.htm\" onClick = \"butn_down('abut2',1)\"><IMG SRC=\"u.gif\" ALT=\"\" "
         "BORDER=0 NAME=\"abut2\" ALIGN=MIDDLE></A>&nbsp;Next\r\n"},
        {ChangeOn::Click, "say\"x\".htm", "", true,
         "<A HREF=\"say&quot;x&quot;.htm\" onClick = \"butn_down('abut2',1)\"><IMG "
         "SRC=\"u.gif\" ALT=\"\" BORDER=0 NAME=\"abut2\" ALIGN=MIDDLE></A>\r\n"},
    };
    for (const Case &c : cases) {
        MouseOverOptions o;
        o.imageTag = makeImageTag(u"u.gif", u"", 0, 0);
        o.changeOn = c.change;
        o.url = QString::fromUtf8(c.url);
        o.linkText = QString::fromUtf8(c.linkText);
        o.textInLink = c.textInLink;
        EXPECT_EQ(s(mouseOverAnchor(2, o)), c.expected) << c.url;
    }
}

TEST(ScriptTexts, stickyButtonShowsTheClickedPicture)
{
    // With stick the on picture is made the down one before the page's image takes the down
    // picture, so the click shows the clicked picture.
    const QString block = mouseOverScriptBlock(presetButton());
    const qsizetype swap = block.indexOf(u"imgDown.src=imgOn.src;}");
    const qsizetype show = block.indexOf(u"document [imgName].src=imgdown");
    // Both places must be found first: a missing swap has the index -1, which would pass the
    // comparison below.
    ASSERT_GE(swap, 0);
    ASSERT_GE(show, 0);
    EXPECT_LT(swap, show);
}

// The three columns are a string in a script, a string in an event attribute and a plain
// attribute. The event form escapes for the script first and for HTML second, because a browser
// undoes HTML first: a"b becomes a\"b and then a\&quot;b. In scripts the < is written as \x3C, so
// that an HTML parser sees neither a closing script tag nor the start of a comment.
TEST(ScriptTexts, escaperKeepsTypedTextInsideItsString)
{
    struct Case {
        const char16_t *typed;
        const char *script;
        const char *event;
        const char *attribute;
    };
    const Case cases[] = {
        {u"a\"b", "a\\\"b", "a\\&quot;b", "a&quot;b"},
        {u"it's", "it\\'s", "it\\'s", "it&#39;s"},
        {u"c:\\x", "c:\\\\x", "c:\\\\x", "c:\\x"},
        {u"1\r\n2", "1\\r\\n2", "1\\r\\n2", "1\r\n2"},
        {u"</script>", "\\x3C/script>", "\\x3C/script>", "</script>"},
        {u"<!--", "\\x3C!--", "\\x3C!--", "<!--"},
        {u"a&b", "a&b", "a&amp;b", "a&amp;b"},
    };
    for (const Case &c : cases) {
        const QString typed = QString::fromUtf16(c.typed);
        EXPECT_EQ(s(javaScriptString(typed)), c.script) << s(typed);
        EXPECT_EQ(s(eventAttributeString(typed)), c.event) << s(typed);
        EXPECT_EQ(s(attributeText(typed)), c.attribute) << s(typed);
    }
}

// The date goes out as day, month, year: 7,3,2026. The alternative text is escaped for HTML before
// it goes into the script string, since the script writes it into an attribute. The additional
// text keeps its tags as markup, and just its < is changed for the script.
TEST(ScriptTexts, timeLimitedCallEscapesItsStringsAndWritesAFourDigitYear)
{
    TimeLimitedOptions o;
    o.from = QDate(2026, 3, 7);
    o.period = 30;
    o.source = u"pics/new.gif"_s;
    o.width = 60;
    o.height = 20;
    o.altText = u"it's \"new\""_s;
    o.additionalText = u"<B>New!</B>"_s;
    EXPECT_EQ(s(timeLimitedCall(o)),
              "<SCRIPT LANGUAGE= \"JavaScript\" TYPE=\"text/javascript\"><!--\r\n"
              "ntm(7,3,2026,30,\"pics/new.gif\",60,20,\"it&#39;s &quot;new&quot;\","
              "\"\\x3CB>New!\\x3C/B>\");//--></SCRIPT>\r\n");
    // The script decides in the browser whether to write a size, and leaves out a zero one just as
    // makeImageTag does.
    EXPECT_TRUE(timeLimitedScriptBlock().contains(
        u"(Width>0?\" WIDTH=\"+Width:\"\")+(Height>0?\" HEIGHT=\"+Height:\"\")"));
}

// The text is pinned whole because the parts depend on each other: getDay counts from Sunday as 0
// and getMonth from January as 0, so both name lists must start there.
TEST(ScriptTexts, lastModifiedScriptIsWrittenWhole)
{
    EXPECT_EQ(s(lastModifiedScript(u"Page last modified on")),
              "<!-- **Script - Date Last Modified** -->\r\n"
              "<SCRIPT LANGUAGE=\"JavaScript\" TYPE=\"text/javascript\"><!--\r\n"
              "var DayName = new Array(\"Sunday\",\"Monday\",\"Tuesday\",\"Wednesday\","
              "\"Thursday\",\"Friday\",\"Saturday\");var MonthName = new Array(\"January\","
              "\"February\",\"March\",\"April\",\"May\",\"June\",\"July\",\"August\","
              "\"September\",\"October\",\"November\",\"December\");\r\n"
              "var ModDate = new Date(document.lastModified);\r\n"
              "document.write(\"Page last modified on \" + DayName[ModDate.getDay()] + \" \" + "
              "ModDate.getDate() + \" \" + MonthName[ModDate.getMonth()] + \", \" + "
              "(ModDate.getYear()+1900) + \".\");\r\n"
              "//-->\r\n"
              "</SCRIPT>\r\n<!-- **End of Date Modified Script** -->\r\n");
}

// The menu name is written into script code as this.form.LinkList1, so it has to be an identifier.
// A name such as a-b would be read as a subtraction.
TEST(ScriptTexts, menuNamesAreScriptNames)
{
    const struct {
        const char *name;
        bool ok;
    } cases[] = {{"LinkList1", true}, {"_x", true},   {"1abc", false}, {"a b", false},
                 {"a\"b", false},     {"a-b", false}, {"", false}};
    for (const auto &c : cases)
        EXPECT_EQ(isMenuName(QString::fromUtf8(c.name)), c.ok) << c.name;
}

// ---- Placement ---------------------------------------------------------------------------------

TEST(ScriptPlacement, headEndIsFoundInAnyCaseOutsideCommentsAndScripts)
{
    // The expected value is the offset of the closing tag's <, or -1 without one. In the fourth
    // row the script takes 8 + 9 + 7 + 2 + 9 = 35 characters, and the tag quoted inside it does
    // not count. "</header>" shares its first letters with the tag but is passed over.
    const struct {
        const char *page;
        int expected;
    } cases[] = {
        {"<html><head></head>", 12},
        {"<HTML><HEAD></Head >", 12},
        {"<!-- </head> --></HEAD>", 16},
        {"<script>var s = \"</head>\";</script></head>", 35},
        {"<SCRIPT type=x>a</HEAD></SCRIPT>", -1},
        {"</header></head>", 9},
        {"<head>", -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(findHeadEnd(QString::fromUtf8(c.page)), c.expected) << c.page;
}

TEST(ScriptPlacement, namesInUseIgnoreCaseAndQuoting)
{
    // One name stands without quotes, one in single quotes, and LinkList2 just inside a comment,
    // so that name is still free.
    const QString page = u"<form name=FormList1><SELECT Name='LINKLIST1'></select></FORM>"
                         u"<!-- <select name=\"LinkList2\"> -->"_s;
    // Names are collected in lower case, so a name must be lowered before it is looked up in this
    // set.
    EXPECT_EQ(namesInUse(page, u"select"), QSet<QString>{u"linklist1"_s});
    EXPECT_EQ(s(menuNameProblem(page, u"LinkList1")),
              "A menu named LinkList1 already exists.\r\nPlease enter a new name or delete the "
              "existing menu.");
    EXPECT_EQ(s(menuNameProblem(page, u"")), "Please enter a menu name.");
    EXPECT_EQ(s(menuNameProblem(page, u"9lives")), MenuNameRule);
    // An empty answer means that the name can be used.
    EXPECT_EQ(s(menuNameProblem(page, u"LinkList2")), "");
    // The search starts at the number given; FormList1 is taken by the page, so the next one is
    // returned.
    EXPECT_EQ(s(freeFormName(page, 1)), "FormList2");
}

// Each run length from 0 to 19 before and between the tags is tried, 400 pages in all.
TEST(ScriptPlacement, tagsAreFoundAtEveryOffset)
{
    // A tag at the start, inside or at the end of a run of characters compared together.
    for (int before = 0; before < 20; ++before) {
        for (int between = 0; between < 20; ++between) {
            const QString page = QString(before, u'x') + u"<select name=a>"_s +
                                 QString(between, u'y') + u"</head><form name=b>"_s;
            const DropLinkNames names = dropLinkNames(page);
            EXPECT_EQ(names.selectsInUse, QSet<QString>{u"a"_s}) << before << ' ' << between;
            EXPECT_EQ(names.formsInUse, QSet<QString>{u"b"_s}) << before << ' ' << between;
            // "<select name=a>" is 15 characters long, so with 3 before and 4 between the head
            // ends at 22.
            EXPECT_EQ(findHeadEnd(page), before + 15 + between) << before << ' ' << between;
        }
    }
}

// The number is one more than the count of start comments, found in any case: two menus give 3. A
// name that is already taken moves it on, which is why a page with formlist1 but no menu gets
// FormList2.
TEST(ScriptPlacement, menuNumberCountsMenusAndSkipsNamesInUse)
{
    const QString two = u"<!-- **DropDown Menu Start** -->x<!-- **dropdown menu start** -->"_s;
    EXPECT_EQ(dropLinkNames(two).menuName, u"LinkList3"_s);
    EXPECT_EQ(dropLinkNames(two).formName, u"FormList3"_s);
    EXPECT_EQ(dropLinkNames(u"<FORM NAME=\"formlist1\">").formName, u"FormList2"_s);
    EXPECT_EQ(dropLinkNames(u"").menuName, u"LinkList1"_s);
}

TEST(ScriptPlacement, blocksAreFoundInAnyCaseAmongOtherStars)
{
    // Whether the command adds its block, by the page's head.
    struct Case {
        const char *head;
        bool blockAdded;
    };
    // A start comment alone is enough for the block to count as present, even after other stars. A
    // star inside the marker's words or a cut-off word makes it a different comment, and the block
    // is added.
    const Case cases[] = {
        {"<!-- **droplinks script** --><!-- **END OF DROPLINKS LIST** -->", false},
        {"<!-- * ** *** --><!-- **DropLinks Script** -->", false},
        {"<!-- * ** **DropLinks * Script** -->", true},
        {"<!-- **DropLinks Scrip -->", true},
        {"", true},
    };
    DropLinkOptions options;
    options.menuName = u"LinkList9"_s;
    options.formName = u"FormList9"_s;
    for (const Case &c : cases) {
        // The caret is put before "</BODY>", which is 7 characters long. The lone star in the body
        // is one more false start for the search.
        const QString page =
            u"<HTML><HEAD>"_s + QString::fromLatin1(c.head) + u"</HEAD><BODY>*</BODY>"_s;
        const ScriptPlan plan = planDropLinkMenu(page, int(page.size()) - 7, 0, options);
        ASSERT_TRUE(plan.edit) << c.head;
        // Two replacements mean a block for the head and markup at the caret; one means the markup
        // alone.
        EXPECT_EQ(plan.edit->replacements.size(), c.blockAdded ? 2 : 1) << c.head;
    }
    const QString timeLimited = u"<HEAD><!-- **TIME-LIMITED image SCRIPT** --></HEAD>"_s;
    const ScriptPlan plan = planTimeLimitedImage(timeLimited, int(timeLimited.size()), 0, {});
    ASSERT_TRUE(plan.edit);
    EXPECT_EQ(plan.edit->replacements.size(), 1);
    const QString two = u"**<!-- **DropDown Menu Start** -->*<!-- **DROPDOWN MENU START** -->**"_s;
    // Stars directly before and after the comments must not hide either of the two menus.
    EXPECT_EQ(dropLinkNames(two).number, 3);
}

// The date script puts nothing into the head, so the text before the caret does not move and the
// markup starts at the old caret offset.
TEST(ScriptPlacement, markerCharactersInThePageStayWhereTheyAre)
{
    const QString page = u"<HEAD></HEAD><P>\u00ff\u00ff</P>body"_s;
    const int caret = int(page.indexOf(u"body"));
    const ScriptPlan plan = planLastModifiedDate(page, caret, 0, u"x");
    ASSERT_TRUE(plan.edit);
    const QString out = apply(page, *plan.edit);
    EXPECT_TRUE(out.startsWith(u"<HEAD></HEAD><P>\u00ff\u00ff</P><!-- **Script"));
    EXPECT_EQ(plan.markupStart, caret);
    // The caret ends up behind the new markup, so whatever is typed next follows it.
    EXPECT_EQ(plan.edit->selectionStart, caret + plan.markupLength);
}

// The markup goes in front of the selection instead of replacing it. The head block added earlier
// in the page moves everything after it, so the plan's offsets are read in the new page, where
// they must give "chosen" and the menu text.
TEST(ScriptPlacement, selectedTextStaysSelectedAfterTheMarkup)
{
    const QString page = u"<HEAD></HEAD><P>chosen</P>"_s;
    const int start = int(page.indexOf(u"chosen"));
    const ScriptPlan plan = planDropLinkMenu(page, start, 6, firstMenu());
    ASSERT_TRUE(plan.edit);
    const QString out = apply(page, *plan.edit);
    EXPECT_EQ(out.mid(plan.edit->selectionStart, plan.edit->selectionLength), u"chosen"_s);
    EXPECT_EQ(out.mid(plan.markupStart, plan.markupLength), dropLinkMenu(firstMenu()));
    EXPECT_EQ(plan.edit->selectionStart, plan.markupStart + plan.markupLength);
    // The block stands directly before the closing head tag, without a break added on either side.
    EXPECT_TRUE(out.startsWith(u"<HEAD>"_s + dropLinkScriptBlock() + u"</HEAD>"_s));
}

TEST(ScriptPlacement, secondMenuAddsNoSecondBlock)
{
    // The block is put in lower case to show that its markers are still recognised.
    const QString page = u"<head>"_s + dropLinkScriptBlock().toLower() + u"</head>x"_s;
    const ScriptPlan plan = planDropLinkMenu(page, int(page.size()), 0, firstMenu());
    ASSERT_TRUE(plan.edit);
    ASSERT_EQ(plan.edit->replacements.size(), 1);
    // The single replacement is the menu at the caret, which stands at the end of the page.
    EXPECT_EQ(plan.edit->replacements[0].start, page.size());
    EXPECT_TRUE(plan.message.isEmpty());
}

// The markup is moved behind the whole block, although the caret lies inside it. The same edit
// adds the second button's pictures to that block and raises its count to 2.
TEST(ScriptPlacement, caretInsideABlockPutsTheMarkupAfterIt)
{
    const QString block = mouseOverScriptBlock(presetButton());
    const QString page = u"<HEAD>"_s + block + u"</HEAD>"_s;
    // The caret inside the block's first comment, which would otherwise be split.
    const int caret = int(page.indexOf(u"MouseOver Button"));
    const ScriptPlan plan = planMouseOverButton(page, caret, 0, presetButton());
    ASSERT_TRUE(plan.edit);
    const QString out = apply(page, *plan.edit);
    EXPECT_TRUE(out.contains(u"<!-- **MouseOver Button Script** -->"_s));
    // 43 is the length of the block's end comment, so this is the text directly before the markup.
    EXPECT_EQ(out.mid(plan.markupStart - 43, 43), u"<!-- **End of MouseOver Button Script** -->"_s);
    EXPECT_TRUE(out.contains(u"//2 **End of Up buttons**"_s));
}

// The closing head tag of this page lies in a comment and does not count. The command gives no
// edit at all then, rather than markup without its script.
TEST(ScriptPlacement, timeLimitedImageStopsWithoutAHeadEnd)
{
    TimeLimitedOptions o;
    o.from = QDate(2026, 1, 1);
    const ScriptPlan plan = planTimeLimitedImage(u"<!-- </HEAD> --><P>", 0, 0, o);
    EXPECT_FALSE(plan.edit);
    EXPECT_EQ(s(plan.message), NoHeadEndStop);
}

// A further button needs the three end-of-list comments and a readable number in the first. If one
// is gone, nothing is inserted, because a button without its pictures in the block would not work.
TEST(ScriptPlacement, brokenMouseOverBlockStopsTheCommand)
{
    const QString good = mouseOverScriptBlock(presetButton());
    const struct {
        const char *from;
        const char *to;
    } breaks[] = {
        {"//1 **End of Up buttons**", "//x **End of Up buttons**"},
        {"//1 **End of Up buttons**", "// **End of Up buttons**"},
        {"//**End of Down buttons**", "//**End of Dn buttons**"},
        {"//**End of On buttons**", "//**End of Clicked buttons**"},
    };
    for (const auto &b : breaks) {
        // Each round starts from an unbroken copy, as replace changes the string in place.
        QString block = good;
        block.replace(QString::fromUtf8(b.from), QString::fromUtf8(b.to));
        const QString page = u"<HEAD>"_s + block + u"</HEAD>"_s;
        const ScriptPlan plan = planMouseOverButton(page, int(page.size()), 0, presetButton());
        EXPECT_FALSE(plan.edit) << b.to;
        EXPECT_EQ(s(plan.message), NoScriptPosition) << b.to;
    }
    // A down comment only after the block's end is not the block's.
    QString cut = good;
    cut.replace(u"//**End of Down buttons**"_s, u""_s);
    const QString page = u"<HEAD>"_s + cut + u"</HEAD>//**End of Down buttons**"_s;
    EXPECT_FALSE(planMouseOverButton(page, 0, 0, presetButton()).edit);
}

// ---- Golden pages ------------------------------------------------------------------------------

// "NAME.in" is a page with "@caret@" where the caret stands; the command of the case runs
// there and the changed page must equal "NAME.out" (VELLUMARK_UPDATE_GOLDEN=1 writes it
// afresh).
namespace {

// The name is both the stem of the two page files and, with its hyphens changed, the name of the
// test.
struct GoldenCase {
    const char *name;
    // Gets the page with the caret mark already taken out, and the offset where it stood.
    std::function<ScriptPlan(const QString &text, int caret)> run;
};

// Each call changes its own copy of the first menu, so a case states just what differs and no case
// affects another.
DropLinkOptions menu(std::function<void(DropLinkOptions &)> change)
{
    DropLinkOptions o = firstMenu();
    change(o);
    return o;
}

// Works like menu, but the image tag is already built when the change runs, so a new up picture
// needs a new tag.
MouseOverOptions button(std::function<void(MouseOverOptions &)> change)
{
    MouseOverOptions o = presetButton();
    change(o);
    return o;
}

// menu-first, menu-no-head, menu-head-in-comment and menu-doctype run the same command with the
// same options; what they cover lies in their page files.
const GoldenCase goldenCases[] = {
    {"menu-first", [](const QString &t, int c) { return planDropLinkMenu(t, c, 0, firstMenu()); }},
    {"menu-second",
     [](const QString &t, int c) {
         return planDropLinkMenu(t, c, 0, menu([](DropLinkOptions &o) {
                                     o.menuName = u"LinkList2"_s;
                                     o.formName = u"FormList2"_s;
                                     o.alignment = DropAlignment::Left;
                                     o.newWindow = true;
                                 }));
     }},
    {"menu-border-named",
     [](const QString &t, int c) {
         // Just the border is switched on here, so the default colour and size are what the page
         // shows.
         return planDropLinkMenu(t, c, 0, menu([](DropLinkOptions &o) { o.border = true; }));
     }},
    {"menu-border-hex",
     [](const QString &t, int c) {
         return planDropLinkMenu(t, c, 0, menu([](DropLinkOptions &o) {
                                     o.border = true;
                                     o.borderColour = u"#1A2B3C"_s;
                                     o.borderSize = u"2"_s;
                                     o.alignment = DropAlignment::Right;
                                 }));
     }},
    {"menu-text",
     [](const QString &t, int c) {
         return planDropLinkMenu(t, c, 0, menu([](DropLinkOptions &o) {
                                     o.trigger = DropTrigger::Text;
                                     o.clickText = u"<B>Go</B>"_s;
                                     o.newWindow = true;
                                     // The apostrophe and the quotes make the case depend on the
                                     // escaping for script strings and for HTML.
                                     o.windowName = u"it's \"new\""_s;
                                 }));
     }},
    {"menu-image",
     [](const QString &t, int c) {
         return planDropLinkMenu(t, c, 0, menu([](DropLinkOptions &o) {
                                     o.trigger = DropTrigger::Image;
                                     o.imageTag = makeImageTag(u"Pics/Go.GIF", u"", 60, 20);
                                 }));
     }},
    {"menu-selection",
     [](const QString &t, int c) {
         return planDropLinkMenu(t, c, 0, menu([](DropLinkOptions &o) {
                                     o.trigger = DropTrigger::Selection;
                                     o.newWindow = true;
                                 }));
     }},
    {"menu-no-head",
     [](const QString &t, int c) { return planDropLinkMenu(t, c, 0, firstMenu()); }},
    {"menu-head-in-comment",
     [](const QString &t, int c) { return planDropLinkMenu(t, c, 0, firstMenu()); }},
    {"menu-doctype",
     [](const QString &t, int c) { return planDropLinkMenu(t, c, 0, firstMenu()); }},
    {"time-limited",
     [](const QString &t, int c) {
         TimeLimitedOptions o;
         o.from = QDate(2026, 12, 21);
         o.period = 30;
         o.source = u"Pics/New.GIF"_s;
         o.width = 60;
         o.height = 20;
         o.altText = u"New"_s;
         o.additionalText = u" <I>new this month</I>"_s;
         return planTimeLimitedImage(t, c, 0, o);
     }},
    {"date-script", [](const QString &t,
                       int c) { return planLastModifiedDate(t, c, 0, u"Page last modified on"); }},
    {"button-first",
     [](const QString &t, int c) { return planMouseOverButton(t, c, 0, presetButton()); }},
    {"button-second",
     [](const QString &t, int c) {
         return planMouseOverButton(t, c, 0, button([](MouseOverOptions &o) {
                                        o.up = u"psbtn2up.gif"_s;
                                        o.down = u"psbtn2dn.gif"_s;
                                        o.on = u"psbtn2on.gif"_s;
                                        // Built again because o.up has changed; the preset tag
                                        // would still show the picture of the first button.
                                        o.imageTag = makeImageTag(o.up, u"", 80, 24);
                                        o.changeOn = ChangeOn::MouseOver;
                                        o.url = u"next.htm"_s;
                                        o.linkText.clear();
                                    }));
     }},
    {"button-tenth",
     [](const QString &t, int c) {
         return planMouseOverButton(t, c, 0, button([](MouseOverOptions &o) {
                                        o.changeOn = ChangeOn::Click;
                                        o.textInLink = false;
                                    }));
     }},
};

class ScriptGoldenPages : public testing::TestWithParam<GoldenCase> {};

// A file that cannot be opened gives no bytes. For a ".in" file the caret mark is then missing,
// which stops the test before the command runs.
QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// The page is read, stripped of its caret mark, changed by the command and compared, and then the
// command runs on the result to see what a repeated use adds.
TEST_P(ScriptGoldenPages, commandWritesTheExpectedPage)
{
    // The path leads into the source tree, so writing the pages afresh changes the files kept
    // there.
    const QString golden = QStringLiteral(VELLUMARK_SOURCE_DIR "/tests/core/scripts/golden/");
    const QString name = QString::fromLatin1(GetParam().name);
    QString in = QString::fromUtf8(readBytes(golden + name + u".in"_s));
    const int caret = int(in.indexOf(u"@caret@"));
    ASSERT_GE(caret, 0) << s(name);
    // 7 is the length of the mark. It has to go before the command runs, or the offsets and the
    // page would include it.
    in.remove(caret, 7);
    const ScriptPlan plan = GetParam().run(in, caret);
    ASSERT_TRUE(plan.edit) << s(plan.message);
    const QString out = apply(in, *plan.edit);
    // The new page is written before the comparison, which then passes in this mode whatever the
    // command gave. The file is closed at the end of this block, so the read below sees all of it.
    if (qEnvironmentVariableIntValue("VELLUMARK_UPDATE_GOLDEN") == 1) {
        QFile f(golden + name + u".out"_s);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(out.toUtf8());
    }
    EXPECT_EQ(s(out), readBytes(golden + name + u".out"_s).toStdString());
    // The old text survives in order around the pieces; a second run adds no second block (the
    // date script has none and goes in again whole).
    qsizetype at = 0;
    // After the loop at is the end of the last replaced piece in the old page; the text behind it
    // must close the new page unchanged.
    for (const auto &r : plan.edit->replacements)
        at = r.start + r.removed;
    EXPECT_TRUE(out.endsWith(in.sliced(at)));
    // The second run starts from where the first one left the caret, behind the inserted markup.
    const ScriptPlan again = GetParam().run(out, plan.edit->selectionStart);
    ASSERT_TRUE(again.edit);
    if (name == u"date-script"_s)
        return;
    const QString twice = apply(out, *again.edit);
    // Marker comments ending this way belong to the script blocks, so an equal number before and
    // after means that no block was added, while the menu or button itself may well appear twice.
    EXPECT_EQ(twice.count(u"Script** -->", Qt::CaseInsensitive),
              out.count(u"Script** -->", Qt::CaseInsensitive));
}

INSTANTIATE_TEST_SUITE_P(Pages, ScriptGoldenPages, testing::ValuesIn(goldenCases),
                         [](const testing::TestParamInfo<GoldenCase> &param) {
                             std::string n = param.param.name;
                             // GoogleTest accepts just letters, digits and underscores in these
                             // names, so menu-first becomes menu_first.
                             std::replace(n.begin(), n.end(), '-', '_');
                             return n;
                         });
