/*
 * Checks the texts that the tag dialogs insert, built from plain option structs without a window.
 * Most builders return a pair: the start text goes before the selection and the end text after it,
 * and where the dialog supplies the content itself, that content is part of the start text. The
 * body dialog is different: bodyEdit returns a list of replacements and a new caret, because it
 * also has to deal with a body tag already in the document. That is why the cases on finding tags
 * and skipping comments, scripts and quoted values belong here too.
 */
#include "core/tags/TagDialogTexts.h"

#include <gtest/gtest.h>

using namespace vm::tags;
using namespace Qt::StringLiterals;

namespace {

std::string s(const QString &text)
{
    return text.toStdString();
}

// The pair is computed while the list of cases is built, so what is the only hint at the failing
// case once the check runs.
struct Expected {
    const char *what;
    TagPair pair;
    const char *start;
    const char *end;
};

void expectAll(const std::vector<Expected> &cases)
{
    for (const Expected &c : cases) {
        EXPECT_EQ(s(c.pair.start), c.start) << c.what;
        EXPECT_EQ(s(c.pair.end), c.end) << c.what;
    }
}

// Carries out the edit the way an editor would. The replacements hold offsets into the unchanged
// text in ascending order, so they are applied from the last to the first: a change further back
// doesn't shift the offsets still to come.
QString applied(QStringView text, const vm::workspace::DocumentEdit &edit)
{
    QString out = text.toString();
    for (qsizetype i = edit.replacements.size() - 1; i >= 0; --i) {
        const auto &r = edit.replacements[i];
        out.replace(r.start, r.removed, r.inserted);
    }
    return out;
}

} // namespace

TEST(TagDialogTexts, linksAndMailTo)
{
    LinkOptions link;
    link.url = u"a.htm"_s;
    link.text = u"word"_s;
    // The variants are copied from each other on purpose: sheet and base still carry the text, and
    // sheet the target too, which shows that a kind ignores the options it has no use for.
    LinkOptions targeted = link;
    targeted.target = u"_top"_s;
    LinkOptions anchor = link;
    anchor.kind = LinkKind::Anchor;
    anchor.url = u"here"_s;
    LinkOptions sheet = targeted;
    sheet.kind = LinkKind::StyleSheet;
    sheet.url = u"s.css"_s;
    LinkOptions base = targeted;
    base.kind = LinkKind::Base;
    base.url = u"http://x/"_s;
    LinkOptions quote = link;
    // The quote must be written as an entity, or the HREF value would end after the a.
    quote.url = u"a\"b"_s;
    // With an empty subject the address gets no "?subject=" at all.
    MailToOptions mail{u"me@x.org"_s, u"Write"_s, QString()};
    MailToOptions subject{u"me@x.org"_s, u"Write"_s, u"Hi"_s};
    expectAll({
        {"hypertext link from a selection", linkTags(link), "<A HREF=\"a.htm\">word</A>", ""},
        {"with a target", linkTags(targeted), "<A HREF=\"a.htm\" TARGET=\"_top\">word</A>", ""},
        {"anchor", linkTags(anchor), "<A NAME=\"here\">word</A>", ""},
        {"style sheet", linkTags(sheet),
         "<LINK REL=\"stylesheet\" HREF=\"s.css\" TYPE=\"text/css\">", ""},
        {"base", linkTags(base), "<BASE HREF=\"http://x/\" TARGET=\"_top\">", ""},
        {"a double quote in a value", linkTags(quote), "<A HREF=\"a&quot;b\">word</A>", ""},
        {"mail-to without subject", mailToTags(mail), "<A HREF=\"mailto:me@x.org\">Write</A>", ""},
        {"mail-to with subject", mailToTags(subject),
         "<A HREF=\"mailto:me@x.org?subject=Hi\">Write</A>", ""},
    });
    // Tells whether the inserted text takes the place of the selection. It does for the two kinds
    // that write the link text themselves; for the others, replacing the selection would lose it.
    EXPECT_TRUE(linkReplacesSelection(LinkKind::Hypertext));
    EXPECT_TRUE(linkReplacesSelection(LinkKind::Anchor));
    EXPECT_FALSE(linkReplacesSelection(LinkKind::StyleSheet));
    EXPECT_FALSE(linkReplacesSelection(LinkKind::Base));
}

TEST(TagDialogTexts, imagesRulesAndFonts)
{
    ImageOptions plain;
    plain.image = u"pics/a.gif"_s;
    plain.imageFullPath = u"C:/site/pics/a.gif"_s;
    // A width or height of "0" means not given and writes no attribute. A border of "0" is
    // different: it is written as BORDER=0, since it has a meaning of its own.
    plain.width = u"0"_s;
    plain.height = u"0"_s;
    ImageOptions full = plain;
    // Both paths are filled in, and this flag alone picks the one for SRC.
    full.imageUseFullPath = true;
    full.alt = u"say \"hi\""_s;
    full.lowSrc = u"lo.gif"_s;
    full.useMap = u"#m"_s;
    full.isMap = true;
    full.border = u"0"_s;
    full.width = u"20"_s;
    full.height = u"10"_s;
    full.hSpace = u"3"_s;
    full.align = u"LEFT"_s;
    ImageOptions emptied = plain;
    emptied.width = QString(); // an emptied size field writes no bare WIDTH=
    emptied.height = u"7"_s;

    RuleOptions rule;
    // The width is "50" here and in the pixel rule below; only the flag after it decides between
    // "50%" and "50".
    RuleOptions ruleAll{u"3"_s, u"50"_s, true, u"CENTER"_s, true};
    RuleOptions rulePixels{QString(), u"50"_s, false, QString(), false};

    FontOptions base;
    base.baseFont = true;
    base.size = 3;
    FontOptions face;
    // The lowest byte is red: 0x0000FF gives Red, and 0x563412 below gives #123456. With the bytes
    // in the usual HTML order the first would be Blue.
    face.colour = colourValue(0x0000FF);
    // The empty middle entry is skipped, so no stray comma appears in FACE.
    face.faces = {u"Arial"_s, QString(), u"serif"_s};
    FontOptions odd;
    odd.colour = colourValue(0x563412);
    // fontTags returns an optional, and the cases take its value unchecked, so their options must
    // be ones that produce a tag.
    expectAll({
        {"image with sizes 0", imageTags(plain), "<IMG SRC=\"pics/a.gif\">", ""},
        {"image with every field", imageTags(full),
         "<IMG SRC=\"C:/site/pics/a.gif\" ALT=\"say &quot;hi&quot;\" LOWSRC=\"lo.gif\" "
         "USEMAP=\"#m\" ISMAP BORDER=0 WIDTH=20 HEIGHT=10 HSPACE=3 ALIGN=LEFT>",
         ""},
        {"image with an emptied width", imageTags(emptied), "<IMG SRC=\"pics/a.gif\" HEIGHT=7>",
         ""},
        {"rule as prefilled", ruleTags(rule), "<HR>", "\r\n"},
        {"rule with everything", ruleTags(ruleAll),
         "<HR SIZE=\"3\" WIDTH=\"50%\" ALIGN=CENTER NOSHADE>", "\r\n"},
        {"rule in pixels", ruleTags(rulePixels), "<HR WIDTH=\"50\">", "\r\n"},
        {"base font size", *fontTags(base), "<BASEFONT SIZE=3>", ""},
        {"font colour and faces", *fontTags(face), "<FONT COLOR=\"Red\" FACE=\"Arial, serif\">",
         "</FONT>"},
        {"a colour not of the 16", *fontTags(odd), "<FONT COLOR=\"#123456\">", "</FONT>"},
    });
    // With nothing chosen there is no tag to write, so the result is empty instead of a bare FONT.
    EXPECT_FALSE(fontTags(FontOptions{}));
    FontOptions secondFaceOnly;
    // The first face decides whether there is a FACE: a second one alone gives no tag.
    secondFaceOnly.faces = {QString(), u"Arial"_s, QString()};
    EXPECT_FALSE(fontTags(secondFaceOnly));
}

TEST(TagDialogTexts, lists)
{
    ListOptions unordered;
    unordered.items = {{u"one"_s, {}}, {u"two"_s, {}}};
    ListOptions square = unordered;
    square.bullet = Bullet::Square;
    // The indent goes before the items only; the list's own tags stay at the margin.
    square.indent = u"\t"_s;
    // Untouched, the ordered kind writes TYPE="1" but no START, whereas the unordered kind writes
    // no TYPE.
    ListOptions ordered = unordered;
    ordered.kind = ListKind::Ordered;
    ListOptions orderedFrom3 = ordered;
    orderedFrom3.type = u"i"_s;
    orderedFrom3.start = 3;
    ListOptions definition;
    definition.kind = ListKind::Definition;
    definition.compact = true;
    // The second half of an item is the description and becomes the DD; the other kinds here leave
    // it empty.
    definition.items = {{u"t"_s, u"d"_s}};
    ListOptions menu = unordered;
    menu.kind = ListKind::Menu;
    ListOptions dir;
    dir.kind = ListKind::Directory;
    dir.items = {};
    // The whole list is in the start text and the end text is empty, since the items come from the
    // dialog and not from a selection.
    expectAll({
        {"unordered", listTags(unordered), "<UL>\r\n<LI>one\r\n<LI>two\r\n</UL>\r\n", ""},
        {"square, indented", listTags(square),
         "<UL TYPE=SQUARE>\r\n\t<LI>one\r\n\t<LI>two\r\n</UL>\r\n", ""},
        {"ordered with the default type", listTags(ordered),
         "<OL TYPE=\"1\">\r\n<LI>one\r\n<LI>two\r\n</OL>\r\n", ""},
        {"ordered from 3", listTags(orderedFrom3),
         "<OL TYPE=\"i\" START=3>\r\n<LI>one\r\n<LI>two\r\n</OL>\r\n", ""},
        {"definition", listTags(definition), "<DL COMPACT>\r\n<DT>t\r\n<DD>d\r\n</DL>\r\n", ""},
        {"menu", listTags(menu), "<MENU>\r\n<LI>one\r\n<LI>two\r\n</MENU>\r\n", ""},
        {"directory without items", listTags(dir), "<DIR>\r\n</DIR>\r\n", ""},
    });
}

TEST(TagDialogTexts, formsAndFields)
{
    // One struct serves the field kinds, and its members change meaning with the kind. The third
    // is SIZE here and COLS for a text area; the last flag is DISABLED for a text field or button,
    // but CHECKED for a radio button. The initialisers go by position, so a member added in the
    // middle would shift them.
    FieldOptions named{u"q"_s, u"a\"b"_s, u"30"_s, u"9"_s, {}, {}, {}, false, true};
    FieldOptions image{u"Image"_s, {}, {}, {}, {}, u"go.gif"_s, {}, false, false};
    FieldOptions area{u"Textarea"_s, u"hello"_s, u"40"_s, {}, u"5"_s, {}, u"SOFT"_s, false, false};
    FieldOptions radioLeft{u"r"_s, u"Yes"_s, {}, {}, {}, {}, {}, false, true};
    // The flag before the last puts the label after the field; without it the label comes first,
    // as for the radio button above. The label is the field's value, so "Me" is written twice.
    FieldOptions boxRight{u"c"_s, u"Me"_s, {}, {}, {}, {}, {}, true, false};
    FieldOptions button{u"Button"_s, u"Go"_s, {}, {}, {}, {}, {}, false, true};
    FieldOptions submit;
    submit.name = u"Submit"_s;
    SelectOptions select{u"s"_s, 2, {u"a"_s, u"b"_s}};
    // No name, no options and the default size: SIZE="1" is written even so.
    SelectOptions emptySelect;
    // A field's line break tag stands in the start text, the line end in the end text. BUTTON and
    // FORM differ, as they enclose the selection and carry their end tag there.
    expectAll({
        {"form, all empty", formTags({}), "<FORM>\r\n", "\r\n</FORM>"},
        {"form", formTags({u"x.cgi"_s, u"POST"_s, {}}),
         "<FORM ACTION=\"x.cgi\" METHOD=\"POST\">\r\n", "\r\n</FORM>"},
        {"text field, disabled", fieldTags(FieldKind::Text, named),
         "<INPUT TYPE=\"text\" NAME=\"q\" VALUE=\"a&quot;b\" SIZE=\"30\" MAXLENGTH=\"9\" "
         "DISABLED><BR>",
         "\r\n"},
        {"password has no Disabled", fieldTags(FieldKind::Password, named),
         "<INPUT TYPE=\"password\" NAME=\"q\" VALUE=\"a&quot;b\" SIZE=\"30\" MAXLENGTH=\"9\"><BR>",
         "\r\n"},
        {"image field", fieldTags(FieldKind::Image, image),
         "<INPUT TYPE=\"image\" NAME=\"Image\" SRC=\"go.gif\"><BR>", "\r\n"},
        {"text area", fieldTags(FieldKind::TextArea, area),
         "<TEXTAREA NAME=\"Textarea\" COLS=\"40\" ROWS=\"5\" WRAP=SOFT>hello</TEXTAREA><BR>",
         "\r\n"},
        {"radio, label left", fieldTags(FieldKind::Radio, radioLeft),
         "Yes<INPUT TYPE=\"radio\" NAME=\"r\" VALUE=\"Yes\" CHECKED><BR>", "\r\n"},
        {"check box, label right", fieldTags(FieldKind::CheckBox, boxRight),
         "<INPUT TYPE=\"checkbox\" NAME=\"c\" VALUE=\"Me\">Me<BR>", "\r\n"},
        {"submit", fieldTags(FieldKind::Submit, submit),
         "<INPUT TYPE=\"submit\" NAME=\"Submit\"><BR>", "\r\n"},
        {"button", fieldTags(FieldKind::Button, button),
         "<BUTTON TYPE=\"button\" NAME=\"Button\" VALUE=\"Go\" DISABLED>", "\r\n</BUTTON>"},
        {"select", selectTags(select),
         "<SELECT NAME=\"s\" SIZE=\"2\">\r\n<OPTION>a\r\n<OPTION>b\r\n</SELECT><BR>", "\r\n"},
        {"empty select keeps its size", selectTags(emptySelect),
         "<SELECT SIZE=\"1\">\r\n</SELECT><BR>", "\r\n"},
    });
    EXPECT_EQ(s(fieldPrefill(FieldKind::Text).caption), "Vellumark - Type: Text");
    // Some kinds come with a name ready: the name of the kind itself.
    EXPECT_EQ(s(fieldPrefill(FieldKind::Reset).name), "Reset");
    EXPECT_EQ(s(fieldPrefill(FieldKind::Hidden).name), "Hidden");
}

TEST(TagDialogTexts, framesMultimediaAppletsAndDivisions)
{
    IFrameOptions frame;
    frame.url = u"in.htm"_s;
    // Empty and zero are different here: the empty fifth member writes nothing, while the "0"
    // after the height is written as WIDTH=0, unlike the width of an image.
    IFrameOptions sized{u"f"_s,   u"in.htm"_s, u"YES"_s, u"2"_s,   QString(),
                        u"100"_s, u"0"_s,      false,    u"LEFT"_s};
    SoundOptions sound;
    sound.file = u"a.mid"_s;
    SoundOptions once = sound;
    // Playing once writes LOOP=1 without quotes, playing on writes LOOP="-1" with them.
    once.continuous = false;
    once.hidden = once.autoStart = true;
    once.width = QString();
    AppletOptions applet;
    applet.code = u"A.class"_s;
    applet.alt = u"an applet"_s;
    applet.align = u"LEFT"_s;
    AppletOptions params = applet;
    // Parameters change where the applet ends: its end tag follows the PARAM lines in the start
    // text, and the end text is empty. Without parameters the end tag comes after the selection.
    params.parameters = {{u"a"_s, u"1"_s}, {u"b"_s, u"x\"y"_s}};
    params.percent = true;
    params.width = u"50"_s;
    AppletOptions object = applet;
    // An OBJECT takes the same members but writes them under other names: code as SRC, alt as
    // CLASSID and archive as STANDBY.
    object.object = true;
    object.archive = u"Loading"_s;
    expectAll({
        {"inline frame", iframeTags(frame),
         "\t<IFRAME SRC=\"in.htm\" SCROLLING=\"NO\" FRAMEBORDER=1>\r\n", "</IFRAME>"},
        {"inline frame sized", iframeTags(sized),
         "\t<IFRAME NAME=\"f\" SRC=\"in.htm\" SCROLLING=\"YES\" MARGINHEIGHT=2 HEIGHT=100 "
         "WIDTH=0 FRAMEBORDER=0 ALIGN=LEFT>\r\n",
         "</IFRAME>"},
        {"multimedia, continuous", soundTags(sound),
         "<EMBED SRC=\"a.mid\" HIDDEN=FALSE AUTOSTART=FALSE WIDTH=200 HEIGHT=50 LOOP=\"-1\">", ""},
        {"multimedia, once, width emptied", soundTags(once),
         "<EMBED SRC=\"a.mid\" HIDDEN=TRUE AUTOSTART=TRUE HEIGHT=50 LOOP=1>", ""},
        {"applet without parameters wraps the selection", appletTags(applet),
         "<APPLET CODE=\"A.class\" WIDTH=100 HEIGHT=100 HSPACE=0 VSPACE=0 ALT=\"an applet\" "
         "ALIGN=LEFT>\r\n",
         "</APPLET>"},
        {"applet with parameters is closed in the start text", appletTags(params),
         "<APPLET CODE=\"A.class\" WIDTH=\"50%\" HEIGHT=100 HSPACE=0 VSPACE=0 ALT=\"an applet\" "
         "ALIGN=LEFT>\r\n<PARAM NAME=\"a\" VALUE=\"1\">\r\n<PARAM NAME=\"b\" "
         "VALUE=\"x&quot;y\">\r\n</APPLET>",
         ""},
        {"object", appletTags(object),
         "<OBJECT SRC=\"A.class\" CLASSID=\"an applet\" STANDBY=\"Loading\" WIDTH=100 HEIGHT=100 "
         "HSPACE=0 VSPACE=0 ALIGN=LEFT>\r\n",
         "</OBJECT>"},
        {"division style without braces", divTags({u"x"_s, u"color:red"_s, u"CENTER"_s}),
         "<DIV CLASS=\"x\" STYLE=\"color:red\" ALIGN=CENTER>\r\n", "\r\n</DIV>"},
        {"division style typed in braces", divTags({{}, u"{ color:red }"_s, {}}),
         "<DIV STYLE=\"color:red\">\r\n", "\r\n</DIV>"},
        {"division style {}", divTags({{}, u"{}"_s, {}}), "<DIV>\r\n", "\r\n</DIV>"},
    });
}

// A dot counts as the start of a class name only in a selector, so "0.5em" and "a.b.png" inside
// declarations yield nothing. The braces of an at-rule such as @media are an exception, as they
// hold further selectors. Names keep the order of their first appearance.
TEST(TagDialogTexts, styleClassNamesComeFromSelectorsOnly)
{
    struct Case {
        const char *what;
        const char *text;
        QStringList names;
    };
    const Case cases[] = {
        {"no style element", "<p class=a>.b {}</p>", {}},
        {"selectors",
         "<STYLE>\r\n<!--\r\n.big { font-size: 1.5em }\r\nP.note, .x-y{margin:0.5em}"
         "\r\n-->\r\n</STYLE>",
         {u"big"_s, u"note"_s, u"x-y"_s}},
        {"comments and declarations",
         "<style>/* .gone {} */ .kept{background:url(a.b.png)}"
         "</style>",
         {u"kept"_s}},
        {"at-rules hold selectors",
         "<style>@media print { .p { x:1.5 } } @import \"a.css\";"
         ".q{}</style>",
         {u"p"_s, u"q"_s}},
        {"each name once, every style element",
         "<style>.a{}</style><p>.z</p><style>.a{} .b{}"
         "</style>",
         {u"a"_s, u"b"_s}},
        {"a style element in a comment is skipped", "<!-- <style>.c{}</style> -->", {}},
        {"unclosed style runs to the end", "<style>.open {", {u"open"_s}},
        {"a style element ends at its end tag, even after an open comment",
         "<style><!-- .a{}</style><p class=x>.b{}</p>",
         {u"a"_s}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(styleClassNames(QString::fromUtf8(c.text)), c.names) << c.what;
}

// Both searches have to step over whole tags, comments and scripts instead of looking for the next
// "<". In the unquoted case the first ">" closes the IMG tag, so the BODY found is the second one,
// at 16; in the quoted case both decoys are passed over and the result is 37.
TEST(TagDialogTexts, aLessThanInsideATagIsNoTag)
{
    struct Case {
        const char *what;
        const char *text;
        // Both offsets count from the start of the text, and -1 means that nothing was found.
        int body;    // the BODY start tag found
        int bodyEnd; // the "</BODY>" found
    };
    const Case cases[] = {
        {"plain", "<p>x</p><body>y</body>", 8, 15},
        {"in a quoted value", "<a title=\"<body>\" alt='</body>'>x</a><body>", 37, -1},
        {"in an unquoted value", "<img alt=<body>x<body>", 16, -1},
        {"as an attribute's name", "<p <body>x</body>", -1, 10},
        {"an unclosed quote runs to the end", "<p title=\"x><body></body>", -1, -1},
        {"a comment and a script", "<!-- <body> --><script>'<body>'</script></body>", -1, 40},
    };
    for (const Case &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(findStartTag(text, u"body"), c.body) << c.what;
        qsizetype length = 0;
        EXPECT_EQ(findEndTag(text, u"body", 0, &length), c.bodyEnd) << c.what;
    }
    // The body dialog neither removes nor comments a "<BODY>" in another tag's attribute.
    const QString text = u"<img alt=\"<BODY>\"><body bgcolor=red>x</body>"_s;
    // The caret is at 0, so the new tag goes in front of the image. The old real tag becomes a
    // comment, and the end tag already there is used, so none is added.
    const QString written = applied(text, bodyEdit(text, 0, 0, BodyOptions{}, {}));
    EXPECT_EQ(s(written), "<BODY><img alt=\"<BODY>\"><!-- <body bgcolor=red> -->x</body>");
}

// An old body tag with attributes is kept as a comment and a bare one is deleted; then the new tag
// is written at the caret. An end tag is added when the text has none, or when a selection is to
// be enclosed.
TEST(TagDialogTexts, theBodyEdit)
{
    BodyOptions white;
    white.bgColour = colourValue(0xFFFFFF);
    struct Case {
        const char *what;
        const char *text;
        int selectionStart;
        int selectionLength;
        BodyOptions options;
        ClickModifiers modifiers;
        const char *result;
        // Offset in the resulting text, not in the original. It lies after the new start tag and
        // after the selected text, if there is any. In the first case that is 24, plus 9 for the
        // comment marks around the old tag, plus 22 for the new tag. In the case that deletes a
        // plain tag, 13 loses 6 and gains 6, so it stays 13.
        int caret;
    };
    // The last case has the old tag inside the selection: its comment moves in front of the new
    // tag and the selected a and b are joined, which puts the caret at 20 + 6 + 2 = 28.
    const Case cases[] = {
        {"a body tag with attributes goes into a comment",
         "<body bgcolor=white>\r\nHi</body>",
         24,
         0,
         white,
         {},
         "<!-- <body bgcolor=white> -->\r\nHi<BODY BGCOLOR=\"White\"></body>",
         24 + 9 + 22},
        {"a plain body tag is removed",
         "<HTML><BODY>x</BODY>",
         13,
         0,
         {},
         {},
         "<HTML>x<BODY></BODY>",
         13},
        {"no end tag: one is added",
         "<html>text",
         10,
         0,
         {},
         {},
         "<html>text<BODY>\r\n</BODY>",
         16},
        {"a selection gets an end tag of its own",
         "<body>\r\n</body>",
         6,
         2,
         {},
         {},
         "<BODY>\r\n\r\n</BODY></body>",
         8},
        {"caret before the old tag",
         "x<BODY text=red>",
         0,
         0,
         {},
         {},
         "<BODY>\r\n</BODY>x<!-- <BODY text=red> -->",
         6},
        {"a tag already in a comment is not a tag",
         "<!-- <body bgcolor=white> -->\r\n<BODY BGCOLOR=\"White\"></body>",
         53,
         0,
         white,
         {},
         "<!-- <body bgcolor=white> -->\r\n<!-- <BODY BGCOLOR=\"White\"> -->"
         "<BODY BGCOLOR=\"White\"></body>",
         53 + 9 + 22},
        {"\"<BODY\" without \">\" is no tag",
         "a<BODY b",
         0,
         0,
         {},
         {},
         "<BODY>\r\n</BODY>a<BODY b",
         6},
        {"a recorded Alt still writes the new tag",
         "<BODY>x</BODY>",
         7,
         0,
         {},
         ClickModifiers{false, true, false},
         "x<BODY></BODY>",
         7},
        {"script contents are not searched",
         "<script>'<body>'</script>",
         25,
         0,
         {},
         {},
         "<script>'<body>'</script><BODY>\r\n</BODY>",
         31},
        {"a selection over the old tag",
         "a<BODY id=x>b",
         0,
         13,
         {},
         {},
         "<!-- <BODY id=x> --><BODY>ab\r\n</BODY>",
         28},
    };
    for (const Case &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        const auto edit =
            bodyEdit(text, c.selectionStart, c.selectionLength, c.options, c.modifiers);
        EXPECT_EQ(s(applied(text, edit)), c.result) << c.what;
        EXPECT_EQ(edit.selectionStart, c.caret) << c.what;
        // The edit leaves a bare caret, even when there was a selection before.
        EXPECT_EQ(edit.selectionLength, 0) << c.what;
    }
}

TEST(TagDialogTexts, theBodyDialogRunTwiceCommentsOnlyOnce)
{
    BodyOptions red;
    red.text = colourValue(0x0000FF);
    QString text = u"<html><body bgcolor=white>\r\nHi\r\n</body>"_s;
    auto edit = bodyEdit(text, 30, 0, red, {});
    text = applied(text, edit);
    // The second run starts from the caret that the first one returned, which fits only the text
    // after the edit; the old offset 30 would now lie inside the comment.
    edit = bodyEdit(text, edit.selectionStart, 0, red, {});
    text = applied(text, edit);
    // The comment from the first run is left as it is. Only the tag which that run wrote is a real
    // one, so it alone is turned into a comment.
    EXPECT_EQ(s(text), "<html><!-- <body bgcolor=white> -->\r\nHi<!-- <BODY TEXT=\"Red\"> -->"
                       "<BODY TEXT=\"Red\">\r\n</body>");
}

TEST(TagDialogTexts, theBodyTagsAttributeOrder)
{
    // The values go in by position and all the strings differ, so two members swapped in the
    // struct or in the output would show. The flag becomes BGPROPERTIES, and a colour that is
    // given as hex is written unchanged.
    BodyOptions all{u"b g.gif"_s, true, u"Red"_s, u"Black"_s, u"Blue"_s, u"Lime"_s, u"#123456"_s};
    EXPECT_EQ(s(bodyStartTag(all)),
              "<BODY BACKGROUND=\"b g.gif\" BGPROPERTIES=\"FIXED\" BGCOLOR=\"Red\" TEXT=\"Black\" "
              "LINK=\"Blue\" ALINK=\"Lime\" VLINK=\"#123456\">");
}
