/*
 * Checks which completion list belongs to the text before the caret, and which elements are still
 * open there. completionAfter decides from the last character and the tag around it whether to
 * offer element names, end tags, attributes or values, or nothing. For end tags the expected order
 * is the one openElements gives, innermost first. The words come from a short element list and the
 * attribute file of the source tree.
 */
#include "core/tags/TagCompletion.h"

#include <gtest/gtest.h>

#include <string>

using namespace vm::tags;
using namespace Qt::StringLiterals;

namespace {

// The static object is built on the first call, so the attribute file is loaded once and the
// reference stays valid for later cases.
const CompletionWords &words()
{
    static const CompletionWords w{
        {u"A"_s, u"B"_s, u"DIV"_s, u"IMG"_s, u"TABLE"_s, u"TBODY"_s, u"TD"_s, u"TEXTAREA"_s,
         u"TH"_s, u"THEAD"_s, u"TR"_s},
        AttributeTable::load(QStringLiteral(VELLUMARK_SOURCE_DIR "/data/html40.att"))};
    return w;
}

std::string joined(const QStringList &items)
{
    return items.join(u' ').toStdString();
}

// typed is the number of characters of the word that stand before the caret already: 1 after "<t",
// 0 after "</" or a blank.
struct CompletionCase {
    const char *name;
    const char16_t *before;
    int typed;          // -1: no list
    const char *starts; // the first items offered, blank-separated
};

} // namespace

TEST(TagCompletion, typedCharacter_offersTheWordsOfItsPlace)
{
    const CompletionCase cases[] = {
        {"a letter after '<'", u"<t", 1, "table tbody td textarea th thead tr"},
        {"a capital after '<'", u"x <T", 1, "TABLE TBODY TD TEXTAREA TH THEAD TR"},
        {"a letter no element begins with", u"<q", -1, ""},
        {"a letter after other text", u"<TABLE>t", -1, ""},
        {"'</' offers the innermost open element first", u"<DIV><TABLE><TR><TD>x</TD><B>bold</B></",
         0, "TR TABLE DIV"},
        {"void elements, comments and scripts stay out",
         u"<div><img src=a.gif><!-- <b> --><script>if (a<b) x</script><br></", 0, "div"},
        {"'</' with nothing open", u"<B>x</B></", -1, ""},
        {"a blank in a start tag offers its attributes, then the global ones", u"<IMG ", 0,
         "ALIGN ALT BORDER HEIGHT HSPACE ISMAP"},
        {"in the tag's case", u"<img src=\"a.gif\" ", 0, "align alt border"},
        {"an element the file does not know: the global ones", u"<SECTION ", 0,
         "ID CLASS STYLE TITLE LANG DIR HIDDEN TABINDEX DATA- ARIA- ROLE"},
        {"a blank inside a quoted value", u"<IMG ALT=\"a ", -1, ""},
        {"a blank after a tag", u"<IMG> ", -1, ""},
        {"a blank in an end tag", u"</B ", -1, ""},
        {"a blank in the text", u"some text ", -1, ""},
        {"a list attribute's value", u"<IMG ALIGN=", 0, "TOP MIDDLE BOTTOM LEFT RIGHT"},
        {"after its opening quote", u"<img align=\"", 0, "top middle bottom left right"},
        {"a text attribute's value", u"<IMG ALT=", -1, ""},
        {"empty", u"", -1, ""},
    };
    for (const CompletionCase &c : cases) {
        SCOPED_TRACE(c.name);
        // completionAfter sees only the text before the caret, so nothing that follows it can
        // influence the list.
        const std::optional<Completion> offered = completionAfter(QStringView(c.before), words());
        if (c.typed < 0) {
            EXPECT_FALSE(offered.has_value());
            continue;
        }
        ASSERT_TRUE(offered.has_value());
        EXPECT_EQ(offered->typed, c.typed);
        const std::string expected = c.starts;
        // Only the beginning of the list is compared. Further items may follow without a failure,
        // so a case doesn't prove where its list ends.
        EXPECT_EQ(joined(offered->items).substr(0, expected.size()), expected);
    }
}

TEST(TagCompletion, openElements_areTheUnendedStartTagsInnermostFirst)
{
    // The end tag closes the inner DIV together with the P still open in it, which leaves the
    // outer DIV, BODY and HTML.
    EXPECT_EQ(joined(openElements(u"<HTML><BODY><DIV><DIV><P>one</DIV>")), "DIV BODY HTML");
    // The second LI ends the first, so LI appears once.
    EXPECT_EQ(joined(openElements(u"<ul><li>one<li>two")), "LI UL");
    EXPECT_EQ(joined(openElements(u"<a href=\"x\"><span/></a>")), "");
    // The ">" in the style rule opens and closes nothing, and a start tag that is not finished
    // doesn't count as open.
    EXPECT_EQ(joined(openElements(u"<style>p > b { }</style><em")), "");
}
