/*
 * Checks the lookups and builders that turn a handler name, a list index or a colour number into
 * the text placed before and after a selection. Lookups that can miss return an optional, so the
 * tests assert that it is filled before they read it, while the other builders return a plain
 * pair. Strings are compared exactly, down to letter case, quotes and line endings. The tests
 * share no state and can run in any order.
 */
#include "core/tags/TagTexts.h"

#include "core/common/GeneralRoutines.h"
#include "core/shell/SettingsKeys.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace vm::tags;
using namespace Qt::StringLiterals;

TEST(TagTexts, fixedPairsAreFoundByHandlerName)
{
    // ASSERT_TRUE leaves the test when the lookup misses, so the reads through the arrow below
    // don't touch an empty optional.
    const std::optional<TagPair> bold = fixedTagPair(u"BoldButtonClick");
    ASSERT_TRUE(bold);
    EXPECT_EQ(bold->start, u"<B>"_s);
    EXPECT_EQ(bold->end, u"</B>"_s);
    EXPECT_EQ(bold->lineBreaks, 0);

    // A tag without a closing part has an empty end and asks for one line break instead.
    const std::optional<TagPair> lineBreak = fixedTagPair(u"BreakButtonClick");
    ASSERT_TRUE(lineBreak);
    EXPECT_EQ(lineBreak->end, QString());
    EXPECT_EQ(lineBreak->lineBreaks, 1);

    const std::optional<TagPair> style = fixedTagPair(u"StyleButtonClick");
    ASSERT_TRUE(style);
    // The pair wraps the selection in an HTML comment inside the element. With nothing selected,
    // the start's last CR LF and the end's first two leave two empty lines between the comment
    // marks.
    EXPECT_EQ(style->start, u"<STYLE TYPE=\"text/css\">\r\n<!--\r\n"_s);
    EXPECT_EQ(style->end, u"\r\n\r\n-->\r\n</STYLE>"_s);

    // A row naming several handlers gives each its own pair.
    ASSERT_TRUE(fixedTagPair(u"DirButtonClick"));
    EXPECT_EQ(fixedTagPair(u"DirButtonClick")->end, u"</DIR>"_s);
    ASSERT_TRUE(fixedTagPair(u"DDButtonClick"));
    EXPECT_EQ(fixedTagPair(u"DDButtonClick")->end, QString());

    // Names match by exact case. The paragraph handler has no fixed pair because its text depends
    // on a flag, which paragraphTag takes.
    EXPECT_FALSE(fixedTagPair(u"boldbuttonclick"));
    EXPECT_FALSE(fixedTagPair(u"ParaButtonClick"));
}

TEST(TagTexts, handlerNamesAreUnique)
{
    // Both loops fill one set, so a name fails when it is repeated within a table and also when it
    // occurs in both. The failure message prints the repeated name.
    std::set<std::string> names;
    for (const TagPair &p : fixedTagPairs())
        EXPECT_TRUE(names.insert(p.command).second) << p.command;
    for (const CharacterEntity &e : characterEntities())
        EXPECT_TRUE(names.insert(e.command).second) << e.command;
}

TEST(TagTexts, buttonAndKeyboardItemInsertTheSameEntity)
{
    // Two handler names may share one entity, but a handler that inserts a tag pair finds nothing
    // here.
    EXPECT_EQ(characterEntity(u"QuarterButtonClick"), u"&frac14;"_s);
    EXPECT_EQ(characterEntity(u"Quarter1Click"), u"&frac14;"_s);
    EXPECT_EQ(characterEntity(u"Threquarters1Click"), u"&frac34;"_s);
    EXPECT_EQ(characterEntity(u"Multx1Click"), u"&times;"_s);
    EXPECT_FALSE(characterEntity(u"BoldButtonClick"));
}

TEST(TagTexts, paragraphFollowsThePreference)
{
    // The line break stands in for the missing closing tag: false gives an empty end and 1, true
    // gives the closing tag and 0.
    const TagPair single = paragraphTag(false);
    EXPECT_EQ(single.start, u"<P>"_s);
    EXPECT_EQ(single.end, QString());
    EXPECT_EQ(single.lineBreaks, 1);
    const TagPair both = paragraphTag(true);
    EXPECT_EQ(both.end, u"</P>"_s);
    EXPECT_EQ(both.lineBreaks, 0);
}

TEST(TagTexts, alignmentCompletesTheStem)
{
    // The stem is an opening tag without its bracket. The attribute and bracket are added to it,
    // and the closing tag takes its element name, so "<TD" gives "</TD>".
    const TagPair centreCell = alignmentTags(u"<TD", u"CENTER");
    EXPECT_EQ(centreCell.start, u"<TD ALIGN=CENTER>"_s);
    EXPECT_EQ(centreCell.end, u"</TD>"_s);
    // LEFT adds no attribute to the paragraph stem, whereas JUSTIFY does.
    const TagPair leftParagraph = alignmentTags(QString::fromLatin1(ParagraphAlignStem), u"LEFT");
    EXPECT_EQ(leftParagraph.start, u"<P>"_s);
    EXPECT_EQ(leftParagraph.end, u"</P>"_s);
    EXPECT_EQ(alignmentTags(u"<P", u"JUSTIFY").start, u"<P ALIGN=JUSTIFY>"_s);
}

TEST(TagTexts, headingLevelIsClamped)
{
    EXPECT_EQ(headingTags(3).start, u"<H3>"_s);
    EXPECT_EQ(headingTags(3).end, u"</H3>"_s);
    // Levels outside 1 to 6 move to the nearest end: 0 becomes 1 and 9 becomes 6.
    EXPECT_EQ(headingTags(0).start, u"<H1>"_s);
    EXPECT_EQ(headingTags(9).end, u"</H6>"_s);
}

TEST(TagTexts, doctypeLineQuotesThePublicIdentifier)
{
    const std::optional<TagPair> html32 = doctypeTags(1);
    ASSERT_TRUE(html32);
    EXPECT_EQ(html32->start, u"<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML//EN//3.2\">"_s);
    EXPECT_EQ(html32->end, u"\r\n"_s);
    // Valid indexes run from 0 to size minus 1, so the size itself and -1 both give an empty
    // optional.
    EXPECT_FALSE(doctypeTags(int(documentTypes().size())));
    EXPECT_FALSE(doctypeTags(-1));
}

TEST(TagTexts, currentHtmlComesAfterTheSevenOlderTypes_withoutAPublicIdentifier)
{
    // Must be an ASSERT, since at() below requires indexes 6 and 7 to exist.
    ASSERT_EQ(documentTypes().size(), 8);
    EXPECT_EQ(documentTypes().at(6).item, u"Internet Explorer 2.0"_s);
    EXPECT_EQ(documentTypes().at(7).item, u"HTML (current)"_s);
    const std::optional<TagPair> current = doctypeTags(7);
    ASSERT_TRUE(current);
    EXPECT_EQ(current->start, u"<!DOCTYPE html>"_s);
    EXPECT_EQ(current->end, u"\r\n"_s);
}

TEST(TagTexts, scriptTypeIsTheLanguageCutAtItsFirstBlank)
{
    // LANGUAGE keeps the whole text, while TYPE takes the part before the blank in small letters:
    // "JavaScript 1.1" gives text/javascript.
    const TagPair versioned = scriptTags(u"JavaScript 1.1");
    EXPECT_EQ(versioned.start,
              u"<SCRIPT LANGUAGE=\"JavaScript 1.1\" TYPE=\"text/javascript\">\n<!--\n"_s);
    EXPECT_EQ(versioned.end, u"\n//-->\n</SCRIPT>"_s);
    // These tags break lines with a bare LF, unlike the style pair, which uses CR LF.
    EXPECT_FALSE(versioned.start.contains(u'\r'));
    EXPECT_EQ(scriptTags(u"VBScript").start,
              u"<SCRIPT LANGUAGE=\"VBScript\" TYPE=\"text/vbscript\">\n<!--\n"_s);
    EXPECT_EQ(scriptTags(u"(none)").start, u"<SCRIPT>\n<!--\n"_s);
}

TEST(TagTexts, serverIncludesAndEcho)
{
    // The blanks at the inner ends of both parts leave room for the attribute to be typed between
    // them.
    const std::optional<TagPair> include = serverIncludeTags(u"include");
    ASSERT_TRUE(include);
    EXPECT_EQ(include->start, u"<!-- #include "_s);
    EXPECT_EQ(include->end, u" -->"_s);
    // "echo" opens the list of server variables instead of inserting.
    EXPECT_FALSE(serverIncludeTags(u"echo"));
    EXPECT_TRUE(serverIncludes().contains(QLatin1StringView(ServerEchoItem)));

    ASSERT_EQ(serverVariables().size(), 30);
    // The directive is complete in the start, so the end stays empty.
    const TagPair echo = serverEchoTags(u"HTTP_USER_AGENT");
    EXPECT_EQ(echo.start, u"<!-- #echo var=\"HTTP_USER_AGENT\" -->"_s);
    EXPECT_EQ(echo.end, QString());
}

TEST(TagTexts, specialCharacterListInOrder)
{
    const QList<SpecialCharacter> &characters = specialCharacters();
    ASSERT_EQ(characters.size(), 39);
    EXPECT_EQ(characters[4].entity, u"&#32;"_s);
    // A list item is the character, a tab and its description.
    EXPECT_EQ(specialCharacterItem(characters[4]), u" \tNormal space (code)"_s);
    EXPECT_EQ(characters[23].character, QChar(0x00A9));
    EXPECT_EQ(characters[23].entity, u"&copy;"_s);
    EXPECT_EQ(specialCharacterItem(characters[38]), u"\u00F7\tDivision sign"_s);
    ASSERT_TRUE(specialCharacterTags(31));
    EXPECT_EQ(specialCharacterTags(31)->start, u"&shy;"_s);
    EXPECT_FALSE(specialCharacterTags(39));
}

TEST(TagTexts, characterGridCodes)
{
    // The code is 30 plus the first argument plus 20 times the second: 30 + 5 + 20 * 11 = 255.
    EXPECT_EQ(gridCode(0, 0), 30);
    EXPECT_EQ(gridCode(2, 0), 32);
    EXPECT_EQ(gridCode(5, 11), 255);
    EXPECT_EQ(gridCode(6, 11), 256);

    // Code 32 shows nothing but inserts; 30, 31 and 256 do neither.
    EXPECT_FALSE(gridCodeShown(32));
    EXPECT_EQ(gridEntity(32), u"&#32;"_s);
    EXPECT_TRUE(gridCodeShown(255));
    EXPECT_EQ(gridEntity(255), u"&#255;"_s);
    EXPECT_FALSE(gridCodeShown(256));
    EXPECT_FALSE(gridEntity(256));
    EXPECT_FALSE(gridEntity(31));
}

TEST(TagTexts, colourHexAndNameRoundTrip)
{
    using vm::common::HtmlColourHex;
    using vm::common::HtmlColourName;
    // 0x00BBGGRR: red first in the text.
    EXPECT_EQ(HtmlColourHex(0x000000FF), u"FF0000"_s);
    EXPECT_EQ(HtmlColourHex(0x00800000), u"000080"_s);
    EXPECT_EQ(HtmlColourHex(0x00C0C0C0), u"C0C0C0"_s);
    EXPECT_EQ(HtmlColourHex(0x00123456), u"563412"_s);
    // The top byte is ignored, so this value reads as black.
    EXPECT_EQ(HtmlColourHex(0xFF000000), u"000000"_s);

    // A name is found only for text with a leading "#", in either letter case; a colour without a
    // name gives an empty string.
    EXPECT_EQ(HtmlColourName(u'#' + HtmlColourHex(0x00800000)), u"Navy"_s);
    EXPECT_EQ(HtmlColourName(u"#ff00ff"), u"Fuchsia"_s);
    EXPECT_EQ(HtmlColourName(u"#563412"), QString());
    EXPECT_EQ(HtmlColourName(u"FF0000"), QString());

    // The name is preferred, and "#" with the hex digits is used when there is none. This form
    // adds the quotes that colourValue leaves out.
    EXPECT_EQ(colourValueText(0x0000FFFF), u"\"Yellow\""_s);
    EXPECT_EQ(colourValueText(0x00123456), u"\"#563412\""_s);
    EXPECT_EQ(colourValue(0x00FFFFFF), u"White"_s);
}

TEST(TagTexts, fieldsetAndLegend)
{
    EXPECT_EQ(fieldsetTags().start, u"<FIELDSET>"_s);
    EXPECT_EQ(fieldsetTags().end, u"</FIELDSET>"_s);
    EXPECT_EQ(legendTags().start, u"<LEGEND>"_s);
    EXPECT_EQ(legendTags().end, u"</LEGEND>"_s);
}

TEST(TagTexts, userButtonHintEndsWithItsShortcut)
{
    // From 10 on, Shift joins the shortcut and the digit is the number less 10, so 12 gives
    // Alt+Shift+2. An empty hint gives the fixed word without a shortcut.
    EXPECT_EQ(userButtonHint(9, u"Span"_s), u"Span (Alt+9)"_s);
    EXPECT_EQ(userButtonHint(10, u"Span"_s), u"Span (Alt+Shift+0)"_s);
    EXPECT_EQ(userButtonHint(12, u"Span"_s), u"Span (Alt+Shift+2)"_s);
    EXPECT_EQ(userButtonHint(12, QString()), u"Undefined"_s);

    EXPECT_EQ(userButtonCaption(7, QString()), u"7"_s);
    EXPECT_EQ(userButtonCaption(7, u"Sp"_s), u"Sp"_s);
    // The number is written without padding between the prefix and the suffix.
    EXPECT_EQ(userDefValueName(3, vm::keys::UserDefBeforeSuffix), u"UserDef3Before"_s);
    EXPECT_EQ(userDefValueName(16, vm::keys::UserDefHintSuffix), u"UserDef16Hint"_s);
    EXPECT_EQ(userGlyphFileName(4), u"userbmp4.bmp"_s);
}
