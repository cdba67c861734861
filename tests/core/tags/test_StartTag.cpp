/*
 * Checks how a start tag is read from a text at a given offset, how its attributes are looked up,
 * and how values and attribute texts are written. readStartTag gives either nothing or a tag,
 * whose find returns a pointer to an attribute or null. The reader also runs on what quotedValue
 * writes, so a change to the quoting has to suit both.
 */
#include "core/tags/StartTag.h"

#include <gtest/gtest.h>

using namespace vm::tags;
using namespace Qt::StringLiterals;

namespace {

// raw is the attribute as it stands in the source, with its quotes and inner blanks, while value
// comes without the quotes. An attribute without "=" has an empty value, which differs from not
// being found.
struct AttributeCase {
    const char *tag;
    const char *name;
    const char *value; // nullptr: not found
    const char *raw;
};

} // namespace

TEST(StartTag, attributesAreFoundByNameWithAnyQuotes)
{
    const AttributeCase cases[] = {
        // "ALIGN" is not found inside "VALIGN".
        {"<td valign=top>", "align", nullptr, ""},
        {"<td valign=top align=right>", "align", "right", "align=right"},
        // Tabs and line breaks are blanks between attributes and around "=".
        {"<td\tclass=x\r\nalign\t=\n\"center\">", "ALIGN", "center", "align\t=\n\"center\""},
        {"<td title='a > b' id=1>", "title", "a > b", "title='a > b'"},
        {"<td title='a > b' id=1>", "id", "1", "id=1"},
        {"<td nowrap>", "NOWRAP", "", "nowrap"},
        {"<td a=\"it's\">", "a", "it's", "a=\"it's\""},
        {"<td width=50%>", "width", "50%", "width=50%"},
        {"<td/ class=q/>", "class", "q/", "class=q/"},
    };
    for (const AttributeCase &c : cases) {
        const QString text = QString::fromUtf8(c.tag);
        const auto tag = readStartTag(text, 0);
        ASSERT_TRUE(tag) << c.tag;
        EXPECT_TRUE(tag->closed) << c.tag;
        // end is the offset just past the closing bracket, so for a text that is one tag it equals
        // the length.
        EXPECT_EQ(tag->end, text.size()) << c.tag;
        EXPECT_EQ(tag->name, u"td"_s) << c.tag;
        const TagAttribute *a = tag->find(QString::fromUtf8(c.name));
        if (!c.value) {
            EXPECT_EQ(a, nullptr) << c.tag;
            continue;
        }
        ASSERT_NE(a, nullptr) << c.tag;
        EXPECT_EQ(a->value, QString::fromUtf8(c.value)) << c.tag;
        EXPECT_EQ(a->raw, QString::fromUtf8(c.raw)) << c.tag;
    }
}

TEST(StartTag, unclosedTagsAndNonTags)
{
    const QString unclosed = u"<td class=\"a>b"_s;
    const auto tag = readStartTag(unclosed, 0);
    ASSERT_TRUE(tag);
    EXPECT_FALSE(tag->closed);
    EXPECT_EQ(tag->end, unclosed.size());
    for (const char *text : {"< td>", "</td>", "<!-- x -->", "<", "x<td>"})
        EXPECT_FALSE(readStartTag(QString::fromUtf8(text), 0)) << text;
    // Read where the "<" stands.
    const auto later = readStartTag(u"ab<TR ALIGN=RIGHT>"_s, 2);
    ASSERT_TRUE(later);
    EXPECT_EQ(later->name, u"TR"_s);
    // end counts from the start of the text, not of the tag: offset 2 plus the 16 characters of
    // the tag gives 18.
    EXPECT_EQ(later->end, 18);
}

TEST(StartTag, quotedValuesWriteADoubleQuoteAsAnEntity)
{
    EXPECT_EQ(quotedValue(u"."), u"\".\""_s);
    EXPECT_EQ(quotedValue(u"say \"hi\""), u"\"say &quot;hi&quot;\""_s);
    EXPECT_EQ(quotedValue(u""), u"\"\""_s);
    // What it writes reads back as the value.
    const QString tag = u"<TD AXIS="_s + quotedValue(u"a\"b") + u'>';
    const auto read = readStartTag(tag, 0);
    ASSERT_TRUE(read);
    ASSERT_TRUE(read->find(u"axis"));
    // find returns the source text undecoded, so the entity is still an entity here.
    EXPECT_EQ(read->find(u"axis")->value, u"a&quot;b"_s);
}

TEST(StartTag, attributeTextIsUpperCaseWithoutBlanksAroundEquals)
{
    // Only the blanks around "=" go: the two between 2 and WIDTH stay. Unquoted values turn into
    // capitals as well.
    const std::pair<const char *, const char *> cases[] = {
        {"<table border = 2  width= \"50%\">", "BORDER=2  WIDTH=\"50%\""},
        {"<td>", ""},
        {"<td nowrap>x</td>", "NOWRAP"},
        {"<tr align =center>", "ALIGN=CENTER"},
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(tagAttributeText(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
}
