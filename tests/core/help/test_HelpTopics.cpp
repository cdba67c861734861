/*
 * Checks the lookups behind the context help: from a caret in HTML text to a tag name, from the
 * tag name to a help keyword, and from a context number to a page or a popup text. Inputs are
 * short strings and ini data built in memory, so a failure here points to the lookup code and not
 * to the shipped help files.
 */
#include "core/help/HelpTopics.h"

#include <gtest/gtest.h>

using namespace vm::help;
using vm::common::IniFile;

namespace {

// `page` with "|" marking the caret.
std::pair<QString, int> withCaret(const char *page)
{
    // "<td|>" becomes "<td>" with the caret at 3. A page that isn't empty needs the mark: without
    // it the index is -1, and remove() would count from the end and drop the last character. The
    // empty case below has none and passes the caret on as -1.
    QString text = QString::fromUtf8(page);
    const int caret = int(text.indexOf(u'|'));
    text.remove(caret, 1);
    return {text, caret};
}

TEST(TagNameAt, TheTagAroundTheCaret)
{
    // An empty expected name means no tag at the caret. Names come back in upper case and without
    // the slash of a closing tag, and both outer edges of a tag belong to it. Where two tags
    // touch, the one that starts at the caret wins. Script marks and names with other characters,
    // such as "t-d", give nothing.
    const std::pair<const char *, const char *> cases[] = {
        {"<table><tr></t|d></tr>", "TD"},
        {"<tr><td clas|s=x>a</td>", "TD"},
        {"<p>some |text</p>", ""},
        {"|plain text", ""},
        {"plain text|", ""},
        {"", ""},
        {"a <br|/> b", "BR"},
        {"a <br/|> b", "BR"},
        {"<td\r\n  align=le|ft>", "TD"},
        {"<TD\tclass=a|>", "TD"},
        {"<!-- a comm|ent -->", "!--"},
        {"<!---->|", "!--"},
        {"<!DOCTYPE HTML PUBLIC|>", "!DOCTYPE"},
        {"<!doctype| html>", "!DOCTYPE"},
        {"x |<b>bold</b>", "B"}, // just before the "<"
        {"<b>|bold</b>", "B"},   // just after the ">"
        {"<b>|<i>", "I"},        // a "<" right here is the tag the caret is at
        {"<h1>Title</h1>|\r\n", "H1"},
        {"text <td align=le|", "TD"}, // a tag not closed runs to the text's end
        {"<td align=|", "TD"},
        {"<|", ""},
        {"<|>", ""},
        {"< |td>", ""},
        {"<?php ec|ho ?>", ""},
        {"<%= x |%>", ""},
        {"<t-d x|>", ""},
        {"<td>\r\n\r\n  tex|t", ""},
    };
    for (const auto &[page, name] : cases) {
        const auto [text, caret] = withCaret(page);
        EXPECT_EQ(tagNameAt(text, caret), QString::fromUtf8(name)) << page;
    }
}

TEST(TagNameAt, LooksOnlyWithinItsRange)
{
    // The "<" lies 14 characters beyond the range here, and 6 within it in the next case. Neither
    // tag is closed, so the distance alone decides.
    const QString far = QStringLiteral("<td ") + QString(TagSearchRange + 10, u'x');
    EXPECT_EQ(tagNameAt(far, int(far.size())), QString());
    const QString near = QStringLiteral("<td ") + QString(TagSearchRange - 10, u'x');
    EXPECT_EQ(tagNameAt(near, int(near.size())), QStringLiteral("TD"));
    // A caret past either end counts as at the end.
    EXPECT_EQ(tagNameAt(u"<b>", 99), QStringLiteral("B"));
    // Position 0 is at the "<" and position 3 just after the ">", so both ends of this text give
    // the tag.
    EXPECT_EQ(tagNameAt(u"<b>", -4), QStringLiteral("B"));
}

TEST(TagNameAt, CaptionOfTheHelpEntry)
{
    EXPECT_EQ(tagHelpCaption(QStringLiteral("TD")), QStringLiteral("Help on &<TD>"));
    EXPECT_EQ(tagHelpCaption(QString()), QStringLiteral("Help on <TAG>"));
    // Line breaks are taken out of the name, so the caption stays on one line.
    EXPECT_EQ(tagHelpCaption(QStringLiteral("T\r\nD")), QStringLiteral("Help on &<TD>"));
}

TEST(Jumps, TheKeywordOfATag)
{
    const IniFile jumps =
        IniFile::fromBytes("[Jumps]\r\nH1=Headings\r\n!--=Comments\r\nEMPTY=\r\n");
    // A tag without an entry, or with an empty one, is its own keyword, and "h1" finds the entry
    // H1. A jump file that doesn't exist, below, acts like one without entries.
    const std::pair<const char *, const char *> cases[] = {
        {"H1", "Headings"}, {"h1", "Headings"}, {"!--", "Comments"},
        {"TD", "TD"},       {"EMPTY", "EMPTY"},
    };
    for (const auto &[name, keyword] : cases)
        EXPECT_EQ(jumpKeyword(jumps, QString::fromUtf8(name)), QString::fromUtf8(keyword)) << name;
    EXPECT_EQ(
        jumpKeyword(IniFile(QStringLiteral("/nonexistent/WDGJump.ini")), QStringLiteral("TD")),
        QStringLiteral("TD"));
}

TEST(Topics, PagesBelowThePopupNumbersAndTextsFromThem)
{
    // The number alone decides which field is filled: 100 gives a page, 30001 a popup text, and
    // the other field stays empty. The last two checks fix the border at 30000.
    const IniFile contexts = IniFile::fromBytes(
        "[Contexts]\r\n100=file.html#save\r\n30001=Shows the help of the next command.\r\n");
    EXPECT_EQ(topicOf(contexts, 100).page, QStringLiteral("file.html#save"));
    EXPECT_TRUE(topicOf(contexts, 100).popup.isEmpty());
    EXPECT_EQ(topicOf(contexts, 30001).popup,
              QStringLiteral("Shows the help of the next command."));
    EXPECT_TRUE(topicOf(contexts, 30001).page.isEmpty());
    EXPECT_TRUE(topicOf(contexts, 5).page.isEmpty());
    EXPECT_FALSE(isPopupContext(29999));
    EXPECT_TRUE(isPopupContext(30000));
}

} // namespace
