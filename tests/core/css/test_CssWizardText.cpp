/*
 * Checks the wizard's CSS text in both directions. WizardValues go out through ruleHead,
 * propertyLines and propertyText, and a parsed rule comes back through readRuleValues as values
 * plus a `kept` list for what the controls do not take. rewriteRule then joins the two again, and
 * the result must read back equal. In between, styleResult and findStyleBlock are checked for
 * putting a sheet into a style block and finding one in a document. Text is compared exactly, so
 * tabs, CR LF breaks, letter case and line order are all part of what must hold.
 */
#include "core/css/CssWizardText.h"

#include <gtest/gtest.h>

#include <functional>

using namespace vm::css;
using namespace Qt::StringLiterals;

TEST(CssWizardText, addWritesTheHeadAndLinesOfTheExample)
{
    WizardValues v;
    v.selector = u"P"_s;
    v.className = u"intro"_s;
    v.fontWeight = u"bold"_s;
    v.color = u"#FF0000"_s;
    EXPECT_EQ(ruleHead(v) + propertyText(v),
              u"P.intro\t{\r\n\t\t}\r\n\t\tfont-weight: bold;\r\n\t\tcolor: #FF0000;\r\n");
    // The head already ends with the rule's closing brace, so text appended to it lands after that
    // brace, as above. The last headCloseLength characters (two tabs, "}", CR and LF, five in all)
    // are that close. Lines inserted in front of them land inside the rule.
    const QString head = ruleHead(v);
    EXPECT_EQ(head.sliced(head.size() - headCloseLength), u"\t\t}\r\n");

    // A class without a selector gives a head that starts with the dot. With neither set the head
    // is empty, not a block without a name.
    WizardValues classOnly;
    classOnly.className = u"note"_s;
    EXPECT_EQ(ruleHead(classOnly), u".note\t{\r\n\t\t}\r\n");
    EXPECT_EQ(ruleHead(WizardValues()), u"");
}

TEST(CssWizardText, eachControlWritesItsLine)
{
    struct Case {
        const char *name;
        // Changes a default WizardValues, so the lines that come out are due to this case's fields
        // alone.
        std::function<void(WizardValues &)> set;
        const char *lines; // joined by "|"
    };
    const Case cases[] = {
        {"font size and unit",
         [](WizardValues &v) {
             v.fontSize = {u"12"_s, u"pt"_s};
         },
         "\t\tfont-size: 12pt;"},
        {"a number without a unit writes nothing",
         [](WizardValues &v) {
             v.fontSize = {u"12"_s, QString()};
         },
         ""},
        {"font names needing quotes",
         [](WizardValues &v) {
             v.fontFamily = {u"Comic Sans MS"_s, u"Arial, Helvetica, sans-serif"_s, u"serif"_s,
                             u"3D Font"_s, u"Sym\"bol\\"_s};
         },
         "\t\tfont-family: \"Comic Sans MS\", Arial, Helvetica, sans-serif, serif, \"3D Font\", "
         "\"Sym\\\"bol\\\\\";"},
        {"border style on one side has no tabs",
         [](WizardValues &v) {
             // The side becomes part of the property name in lower case, so Left gives
             // border-left. The border-style, margin and padding lines lack the two leading tabs
             // that most others have, and the comparison holds them to that.
             v.borderStyle = u"dashed"_s;
             v.borderStyleSide = u"Left"_s;
         },
         "border-left: dashed;"},
        {"border style on all sides", [](WizardValues &v) { v.borderStyle = u"Solid"_s; },
         "border-style: solid;"},
        {"border width keyword on a side",
         [](WizardValues &v) {
             // For a width the side goes in the middle of the name, border-top-width, unlike
             // border-left for a style or padding-bottom for padding.
             v.borderWidthKeyword = u"thin"_s;
             v.borderWidthSide = u"Top"_s;
         },
         "\t\tborder-top-width: thin;"},
        {"border width number",
         [](WizardValues &v) {
             v.borderWidth = {u"3"_s, u"px"_s};
         },
         "\t\tborder-width: 3px;"},
        {"margin auto",
         [](WizardValues &v) {
             // `auto` is held as the unit with an empty number, so an empty number alone does not
             // mean that the control is unset.
             v.margin = {QString(), u"auto"_s};
         },
         "margin: auto;"},
        {"padding on a side",
         [](WizardValues &v) {
             v.padding = {u"4"_s, u"px"_s};
             v.paddingSide = u"Bottom"_s;
         },
         "padding-bottom: 4px;"},
        {"width auto and height",
         [](WizardValues &v) {
             // Height comes out before width although width is set first: the order is that of
             // propertyLines, not of the assignments.
             v.width = {QString(), u"auto"_s};
             v.height = {u"50"_s, u"%"_s};
         },
         "\t\theight: 50%;|\t\twidth: auto;"},
        {"none in text decoration", [](WizardValues &v) { v.decorationNone = true; },
         "\t\ttext-decoration: none;"},
        {"text decoration words in order",
         [](WizardValues &v) {
             // The words also have a fixed order: blink is set first here and written last.
             v.blink = true;
             v.underline = true;
             v.lineThrough = true;
         },
         "\t\ttext-decoration: underline line-through blink;"},
        {"spacing normal has no tabs",
         [](WizardValues &v) {
             v.wordSpacingNormal = true;
             // The unit is written in lower case, PX as px, and a minus sign is carried through.
             v.letterSpacing = {u"-2"_s, u"PX"_s};
         },
         "word-spacing: normal;|\t\tletter-spacing: -2px;"},
        {"background position x only", [](WizardValues &v) { v.backgroundXKeyword = u"left"_s; },
         "\t\tbackground-position: left;"},
        {"background position x and y",
         [](WizardValues &v) {
             // Each axis takes either a number with a unit or a keyword, and the two forms can be
             // mixed. The horizontal part comes first; with only one axis set, as in the case
             // above, nothing stands in for the other.
             v.backgroundX = {u"10"_s, u"px"_s};
             v.backgroundYKeyword = u"bottom"_s;
         },
         "\t\tbackground-position: 10px bottom;"},
        {"URLs needing quotes",
         [](WizardValues &v) {
             // The space and the parentheses force quotes round the first address. In the second,
             // the quote and the backslash are escaped as in font names.
             v.backgroundImage = u"my pictures/a(1).gif"_s;
             v.listStyleImage = u"a\"b\\c.gif"_s;
         },
         "\t\tbackground-image: url(\"my pictures/a(1).gif\");|"
         "\t\tlist-style-image: url(\"a\\\"b\\\\c.gif\");"},
        {"a plain URL", [](WizardValues &v) { v.backgroundImage = u"img/dot.gif"_s; },
         "\t\tbackground-image: url(img/dot.gif);"},
    };
    for (const Case &c : cases) {
        WizardValues v;
        c.set(v);
        // Joining the lines into one string checks their number, order and text in a single
        // comparison. This works because no expected line contains "|" itself.
        EXPECT_EQ(propertyLines(v).join(u'|'), QString::fromUtf8(c.lines)) << c.name;
    }
}

TEST(CssWizardText, linesFollowTheFixedOrder)
{
    // The fields are set in exactly the reverse of the expected order, from the list image back to
    // the font family, so output that followed the assignments would fail.
    WizardValues v;
    v.listStyleImage = u"i.gif"_s;
    v.listStylePosition = u"inside"_s;
    v.backgroundYKeyword = u"top"_s;
    v.backgroundImage = u"b.gif"_s;
    v.width = {u"5"_s, u"em"_s};
    v.margin = {u"1"_s, u"mm"_s};
    v.padding = {u"2"_s, u"cm"_s};
    v.borderStyle = u"groove"_s;
    v.borderWidth = {u"1"_s, u"in"_s};
    v.clear = u"both"_s;
    v.borderColor = u"gray"_s;
    v.overline = true;
    v.letterSpacingNormal = true;
    v.wordSpacing = {u"3"_s, u"ex"_s};
    v.lineHeight = {u"14"_s, u"pt"_s};
    v.textIndent = {u"8"_s, u"px"_s};
    v.textTransform = u"uppercase"_s;
    v.backgroundColor = u"white"_s;
    v.color = u"black"_s;
    v.fontSizeKeyword = u"large"_s;
    v.fontStyle = u"italic"_s;
    v.fontFamily = {u"Verdana"_s};
    EXPECT_EQ(propertyLines(v).join(u'|'),
              u"\t\tfont-family: Verdana;|\t\tfont-style: italic;|\t\tfont-size: large;|"
              "\t\tcolor: black;|\t\tbackground-color: white;|\t\ttext-transform: uppercase;|"
              "\t\ttext-indent: 8px;|\t\tline-height: 14pt;|\t\tword-spacing: 3ex;|"
              "letter-spacing: normal;|\t\ttext-decoration: overline;|"
              "\t\tborder-color: gray;|\t\tclear: both;|\t\tborder-width: 1in;|"
              "border-style: groove;|padding: 2cm;|margin: 1mm;|\t\twidth: 5em;|"
              "\t\tbackground-image: url(b.gif);|\t\tbackground-position: top;|"
              "\t\tlist-style-position: inside;|\t\tlist-style-image: url(i.gif);"_s);
}

TEST(CssWizardText, okWrapsTheSheetInItsBlock)
{
    // The sheet ends up on its own lines between the comment marks. This one already ends in CR LF
    // and gets no second break, while the next one has none and gets one. Without a start tag of
    // its own the block gets the default one, and with `false` the sheet comes back unwrapped.
    EXPECT_EQ(styleResult(u"P\t{\r\n\t\t}\r\n"_s, true),
              u"<STYLE TYPE=\"text/css\">\r\n<!--\r\nP\t{\r\n\t\t}\r\n-->\r\n</STYLE>");
    // A last word does not run into "-->"; the block's own start tag is kept.
    EXPECT_EQ(styleResult(u"P { a: b }"_s, true, u"<style media=print>"_s),
              u"<style media=print>\r\n<!--\r\nP { a: b }\r\n-->\r\n</STYLE>");
    EXPECT_EQ(styleResult(u"P { a: b }"_s, false), u"P { a: b }");
}

TEST(CssWizardText, theStyleBlockIsTheFirstOutsideCommentsAndScripts)
{
    struct Case {
        const char *document;
        const char *block; // nullptr: none
        const char *startTag;
        const char *sheet;
    };
    // Tag names match in any letter case, and white space may stand before the ">" of an end tag.
    // A ">" inside a quoted attribute does not end the start tag. Style tags inside a comment or a
    // script are passed over, and a block without an end tag is no block.
    const Case cases[] = {
        {"<head><STYLE TYPE=\"text/css\">\r\n<!--\r\nP { a: b }\r\n-->\r\n</STYLE></head>",
         "<STYLE TYPE=\"text/css\">\r\n<!--\r\nP { a: b }\r\n-->\r\n</STYLE>",
         "<STYLE TYPE=\"text/css\">", "P { a: b }"},
        {"<!-- <style>x</style> --><style media=print>p{}</style>",
         "<style media=print>p{}</style>", "<style media=print>", "p{}"},
        {"<script>document.write('<style>x</style>')</script><style>q{}</style >",
         "<style>q{}</style >", "<style>", "q{}"},
        {"<Style>\n a{} </STYLE\t>", "<Style>\n a{} </STYLE\t>", "<Style>", "a{}"},
        // No "<!--": the text after the start tag.
        {"<style title=\"a>b\">b { c: d }</style>", "<style title=\"a>b\">b { c: d }</style>",
         "<style title=\"a>b\">", "b { c: d }"},
        // Only a leading "<!--" and a trailing "-->" go.
        {"<style>a { content: \"<!--\" }</style>", "<style>a { content: \"<!--\" }</style>",
         "<style>", "a { content: \"<!--\" }"},
        {"</style><styles><style/>", nullptr, nullptr, nullptr},
        {"<style>p{}", nullptr, nullptr, nullptr},
        {"<!-- <style>p{}</style>", nullptr, nullptr, nullptr},
    };
    for (const Case &c : cases) {
        const QString doc = QString::fromUtf8(c.document);
        const auto block = findStyleBlock(doc);
        if (!c.block) {
            EXPECT_FALSE(block) << c.document;
            continue;
        }
        // A fatal check, because the lines below dereference the optional.
        ASSERT_TRUE(block) << c.document;
        // `start` and `end` are offsets into the document, with `end` just past the ">" of the end
        // tag, so their difference is the length of the whole block.
        EXPECT_EQ(doc.mid(block->start, block->end - block->start), QString::fromUtf8(c.block))
            << c.document;
        EXPECT_EQ(block->startTag, QString::fromUtf8(c.startTag)) << c.document;
        // The sheet comes without the white space around it: "\n a{} " gives "a{}".
        EXPECT_EQ(block->sheet, QString::fromUtf8(c.sheet)) << c.document;
    }
}

namespace {

// Reads the first rule of `text`, passing over blanks, comments and other items before it. The
// item holds positions, not text, so it is handed on together with the sheet's own text.
RuleValues readFirstRule(const QString &text)
{
    const StyleSheet sheet = parseStyleSheet(text);
    for (const SheetItem &item : sheet.items)
        if (item.kind == SheetItem::Kind::Rule)
            return readRuleValues(sheet.text, item);
    // ADD_FAILURE is used because the fatal ASSERT macros cannot stand in a function that returns
    // a value. The test is marked as failed and goes on with default values.
    ADD_FAILURE() << "no rule";
    return {};
}

} // namespace

TEST(CssWizardText, aRuleIsReadIntoTheControlsAndWhatTheyCannotShowIsKept)
{
    // Lines with and without leading tabs are read alike, and the last declaration is read
    // although no ";" ends it. padding-top comes first and takes the padding controls, which
    // leaves padding-left to be kept.
    const QString text = u"H1\t{\r\n\t\tfont-family: Arial, Helvetica, \"Comic Sans MS\";\r\n"
                         "\t\tfont-size: 24pt;\r\n"
                         "border-left: dashed;\r\n"
                         "padding-top: 4px;\r\n"
                         "margin: auto;\r\n"
                         "\t\t-webkit-margin-before: 0;\r\n"
                         "\t\tcolor: red !important;\r\n"
                         "\t\tfont-weight: BOLD;\r\n"      // not a combo value as written
                         "\t\tletter-spacing: 2000px;\r\n" // outside the number box's range
                         "\t\tpadding-left: 1px;\r\n"      // the padding controls are taken
                         "\t\tbackground: white;\r\n"      // a shorthand
                         "\t\t/* note */\r\n"
                         "\t\tbackground-position: left;\r\n"
                         "\t\tlist-style-image: url(\"my pictures/dot.gif\");\r\n"
                         "\t\ttext-decoration: underline overline\r\n"
                         "\t\t}"_s;
    const RuleValues read = readFirstRule(text);
    WizardValues expected;
    expected.fontFamily = {u"Arial"_s, u"Helvetica"_s, u"Comic Sans MS"_s};
    expected.fontSize = {u"24"_s, u"pt"_s};
    expected.borderStyle = u"dashed"_s;
    expected.borderStyleSide = u"Left"_s;
    expected.padding = {u"4"_s, u"px"_s};
    expected.paddingSide = u"Top"_s;
    expected.margin = {QString(), u"auto"_s};
    expected.backgroundXKeyword = u"left"_s;
    expected.listStyleImage = u"my pictures/dot.gif"_s;
    expected.underline = true;
    expected.overline = true;
    // The whole struct is compared, so a control not set above must still be at its default: the
    // font weight, for one, stays empty because BOLD was not taken.
    EXPECT_EQ(read.values, expected);
    // Kept pieces stay in source order, each with its own ";" but without the tabs and breaks
    // around it. A comment counts as a piece too.
    EXPECT_EQ(read.kept,
              (QStringList{u"-webkit-margin-before: 0;"_s, u"color: red !important;"_s,
                           u"font-weight: BOLD;"_s, u"letter-spacing: 2000px;"_s,
                           u"padding-left: 1px;"_s, u"background: white;"_s, u"/* note */"_s}));

    // Written again, the rule reads back the same.
    const StyleSheet sheet = parseStyleSheet(text);
    // items[0] is the rule because the text starts with its head. The head is carried over, the
    // lines for the controls come next and the kept pieces follow, each on a line of its own. As
    // padding-top is thus written ahead of the kept padding-left, it takes the padding controls
    // again on the second reading.
    const QString rewritten = rewriteRule(sheet.text, sheet.items[0], read);
    EXPECT_TRUE(rewritten.startsWith(u"H1\t{\r\n\t\tfont-family: Arial, Helvetica, "
                                     "\"Comic Sans MS\";\r\n"));
    EXPECT_TRUE(rewritten.endsWith(u"\t\t-webkit-margin-before: 0;\r\n\t\tcolor: red "
                                   "!important;\r\n\t\tfont-weight: BOLD;\r\n\t\tletter-spacing: "
                                   "2000px;\r\n\t\tpadding-left: 1px;\r\n\t\tbackground: "
                                   "white;\r\n\t\t/* note */\r\n\t\t}"));
    EXPECT_EQ(readFirstRule(rewritten), read);
}

TEST(CssWizardText, formsTheControlsWouldWriteOtherwiseAreKept)
{
    // Each of these is close to something a control can show, but would not come back letter for
    // letter: 12PT would be written as 12pt, and url("a.gif") without its quotes. So no control is
    // set and the declaration is kept as it stands.
    for (const char *declaration :
         {"font-family: Arial,Helvetica;", "font-family: Comic Sans MS;", "font-size: 12;",
          "font-size: 0pt;", "font-size: 12.5pt;", "font-size: 012pt;", "font-size: 12PT;",
          "text-decoration: none underline;", "text-decoration: underline underline;",
          "border: dashed;", "border-width: 1.5px;", "background-position: top left;",
          "background-image: url( a.gif );", "margin: 1px 2px;", "color: ;", "color: red /* c */;",
          "COLOR: red;", "background-image: url(\"a.gif\");",
          // Written as a line, an unclosed string would take in the ";" and what follows.
          "color: a \"b\n;"}) {
        const QString text = u"p { "_s + QString::fromUtf8(declaration) + u" }"_s;
        const RuleValues read = readFirstRule(text);
        EXPECT_EQ(read.values, WizardValues()) << declaration;
        EXPECT_EQ(read.kept, QStringList{QString::fromUtf8(declaration)}) << declaration;
    }
}
