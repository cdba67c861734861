/*
 * Tests text-editing functions that need no editor widget: they take a text with a caret or
 * selection and return an edit, a range, an offset or a message. Indent and unindent describe
 * their change as a TextEdit, which the helpers here carry out on a string so that both the new
 * text and the new selection can be checked. That selection can be fed into the next call, which
 * is how repeated indenting and undoing an indent are tested. Offsets count UTF-16 units from 0,
 * and CR LF, a lone CR and a lone LF each count as one line break.
 */
#include "core/workspace/editor/EditingText.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

using namespace vm::workspace;
using namespace Qt::StringLiterals;

namespace {

// The text with its line breaks and Tabs made visible, for failure messages.
std::string shown(QStringView s)
{
    // Breaks and Tabs become two printable characters each, so "a\r\n" is shown as five. Comparing
    // shown texts instead of raw ones keeps a failure message on one line.
    std::string out;
    for (const QChar c : s) {
        switch (c.unicode()) {
        case u'\r':
            out += "\\r";
            break;
        case u'\n':
            out += "\\n";
            break;
        case u'\t':
            out += "\\t";
            break;
        default:
            out += QString(c).toStdString();
        }
    }
    return out;
}

// The edit's start and removed length count in the text before the edit. Works on a copy, so the
// caller still has the old text: "abc" with a Tab inserted at 1 gives "a\tbc".
QString applied(const QString &text, const TextEdit &edit)
{
    QString result = text;
    result.replace(edit.start, edit.removed, edit.inserted);
    return result;
}

// The selection counts in the text after the edit, so pass the result of applied() here, not the
// text the edit was made from.
QString selectedIn(const QString &text, const TextEdit &edit)
{
    return text.mid(edit.selectionStart, edit.selectionLength);
}

} // namespace

// ---- Indent ---------------------------------------------------------------------------------

namespace {

// One row for indenting or unindenting a selection. The selection is handed over as it stands and
// may reach past the end of the text; start and removed describe the whole lines the edit must
// replace, measured in the old text.
struct LineEditCase {
    const char *name;
    QString text;
    int selectionStart;
    int selectionLength;
    QString expected;
    int start;   // of the replaced lines
    int removed; // their length, final break included
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type. Without it a failing row would be printed as raw bytes.
void PrintTo(const LineEditCase &c, std::ostream *os)
{
    *os << c.name;
}

// Two fixtures share one row type because each has its own table and test body; a row written for
// indenting does not run for unindenting.
class IndentSelection : public ::testing::TestWithParam<LineEditCase> {};
class UnindentSelection : public ::testing::TestWithParam<LineEditCase> {};

// The name becomes part of the test name, so it must be unique within its table and may hold only
// letters, digits and underscores.
std::string caseName(const ::testing::TestParamInfo<LineEditCase> &caseInfo)
{
    return caseInfo.param.name;
}

} // namespace

TEST_P(IndentSelection, tabsTheSelectedLinesAndSelectsThemAgain)
{
    // Start and removed length are checked besides the result, since an edit replacing the whole
    // text could give the same string while touching lines it should leave alone.
    const LineEditCase &c = GetParam();
    const TextEdit edit = indentLines(c.text, c.selectionStart, c.selectionLength);
    EXPECT_EQ(edit.start, c.start);
    EXPECT_EQ(edit.removed, c.removed);
    const QString result = applied(c.text, edit);
    EXPECT_EQ(shown(result), shown(c.expected));
    // The changed lines, final break included, are selected.
    EXPECT_EQ(edit.selectionStart, c.start);
    // As the selection equals the inserted text, a second call starts from exactly the lines the
    // first one changed.
    EXPECT_EQ(shown(selectedIn(result, edit)), shown(edit.inserted));
}

// A line counts when the selection covers one of its characters other than a trailing break. In
// the first row 0 to 4 covers "ab" and its break but nothing of "cd", so one line of 4 characters
// is replaced. In the second, 1 to 6 reaches the "t" of "two", so both lines, 10 characters, are
// replaced. A selection of breaks alone falls back to the line it starts on, and offset 3 in
// "ab\r\ncd", between CR and LF, still belongs to "ab".
INSTANTIATE_TEST_SUITE_P(
    Cases, IndentSelection,
    ::testing::Values(
        LineEditCase{"endingJustAfterBreak_onlyLinesWithSelectedCharacters", u"ab\r\ncd\r\nef"_s, 0,
                     4, u"\tab\r\ncd\r\nef"_s, 0, 4},
        LineEditCase{"partOfTwoLines_wholeLines", u"one\r\ntwo\r\nthree"_s, 1, 5,
                     u"\tone\r\n\ttwo\r\nthree"_s, 0, 10},
        LineEditCase{"emptyLines_getNoTab", u"ab\r\n\r\ncd\r\n"_s, 0, 8, u"\tab\r\n\r\n\tcd\r\n"_s,
                     0, 10},
        LineEditCase{"lastLineWithoutBreak_toTheEnd", u"ab\r\ncd"_s, 4, 2, u"ab\r\n\tcd"_s, 4, 2},
        LineEditCase{"severalTrailingBreaks_allDropped", u"ab\r\n\r\n\r\ncd"_s, 0, 8,
                     u"\tab\r\n\r\n\r\ncd"_s, 0, 4},
        LineEditCase{"onlyBreaksSelected_theLineTheyStartOn", u"ab\r\ncd"_s, 2, 2, u"\tab\r\ncd"_s,
                     0, 4},
        LineEditCase{"startInsideCrLf_theLineItEnds", u"ab\r\ncd"_s, 3, 3, u"\tab\r\n\tcd"_s, 0, 6},
        LineEditCase{"loneCrAndLf_areBreaks", u"a\nb\rc"_s, 0, 5, u"\ta\n\tb\r\tc"_s, 0, 5},
        LineEditCase{"linesAlreadyTabbed_getOneMore", u"\tab\r\ncd"_s, 0, 6, u"\t\tab\r\n\tcd"_s, 0,
                     7},
        LineEditCase{"selectionPastTheEnd_isClamped", u"ab"_s, 1, 50, u"\tab"_s, 0, 2}),
    caseName);

TEST(Indent, withoutSelection_putsTabAtCaret)
{
    // Without a selection a Tab is inserted, nothing is removed and the caret ends just after the
    // Tab. A caret past the end is first brought back to it, 99 becoming 3.
    EXPECT_EQ(indentLines(u"abc", 1, 0), (TextEdit{1, 0, u"\t"_s, 2, 0}));
    EXPECT_EQ(indentLines(u"abc", 99, 0), (TextEdit{3, 0, u"\t"_s, 4, 0}));
    EXPECT_EQ(indentLines(u"", 0, 0), (TextEdit{0, 0, u"\t"_s, 1, 0}));
}

TEST(Indent, repeated_worksOnTheSameLines)
{
    // The selection 1 to 5 touches two lines. After the first edit it covers 0 to 10,
    // "\tab\r\n\tcd\r\n", and so ends at the start of "ef". That line must still be left out the
    // second time, although the selection now touches it.
    const QString text = u"ab\r\ncd\r\nef"_s;
    const TextEdit first = indentLines(text, 1, 4);
    const QString once = applied(text, first);
    const TextEdit second = indentLines(once, first.selectionStart, first.selectionLength);
    EXPECT_EQ(shown(applied(once, second)), shown(u"\t\tab\r\n\t\tcd\r\nef"));
}

// ---- Unindent -------------------------------------------------------------------------------

TEST_P(UnindentSelection, removesOneLeadingTabFromTheSelectedLines)
{
    const LineEditCase &c = GetParam();
    const auto edit = unindentLines(c.text, c.selectionStart, c.selectionLength);
    // The result is optional and must be checked before it is used. With a selection an edit is
    // expected even if no line starts with a Tab; only the version without a selection may return
    // nothing.
    ASSERT_TRUE(edit.has_value());
    EXPECT_EQ(edit->start, c.start);
    EXPECT_EQ(edit->removed, c.removed);
    const QString result = applied(c.text, *edit);
    EXPECT_EQ(shown(result), shown(c.expected));
    EXPECT_EQ(edit->selectionStart, c.start);
    EXPECT_EQ(shown(selectedIn(result, *edit)), shown(edit->inserted));
}

// The removed length is that of the old lines, Tabs included: in the first row 15 characters are
// replaced by 13. One Tab at most goes from each line, so "\t\tef" keeps one, and leading blanks
// or a Tab after text are not touched.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnindentSelection,
    ::testing::Values(
        LineEditCase{"linesStartingWithBlanks_unchanged", u"\tab\r\n  cd\r\n\t\tef"_s, 0, 15,
                     u"ab\r\n  cd\r\n\tef"_s, 0, 15},
        LineEditCase{"tabOnlyLine_becomesEmpty", u"\t\r\n\r\n\tx"_s, 0, 7, u"\r\n\r\nx"_s, 0, 7},
        LineEditCase{"tabAfterText_stays", u"a\tb\r\n\tc"_s, 0, 7, u"a\tb\r\nc"_s, 0, 7},
        LineEditCase{"endingJustAfterBreak_onlyLinesWithSelectedCharacters", u"\tab\r\n\tcd"_s, 0,
                     5, u"ab\r\n\tcd"_s, 0, 5},
        LineEditCase{"nothingToRemove_sameText", u"ab\r\ncd"_s, 1, 4, u"ab\r\ncd"_s, 0, 6}),
    caseName);

TEST(Unindent, withoutSelection_removesTheCandidateTab)
{
    // Only the two characters before the caret are looked at, the farther one first. For "\t\tx"
    // with the caret at 2 that is offset 0, and only when it holds no Tab is offset 1 tried, as in
    // "a\tb".
    const struct {
        QString text;
        int caret;
        std::optional<int> removedAt; // also the caret afterwards
    } cases[] = {
        {u"a\tb"_s, 2, 1},             // just before the caret
        {u"\tab"_s, 2, 0},             // two before the caret comes first
        {u"a\tbc"_s, 3, 1},            // two before, with text between
        {u"\t\tx"_s, 2, 0},            // both are Tabs: the one two before
        {u"\ta"_s, 1, 0},              // only one character before
        {u"ab"_s, 2, std::nullopt},    // no Tab
        {u"a\tbc"_s, 4, std::nullopt}, // the Tab is three before
        {u"\ta"_s, 0, std::nullopt},   // nothing before
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(shown(c.text) + " caret " + std::to_string(c.caret));
        const auto edit = unindentLines(c.text, c.caret, 0);
        // An empty result tells the caller that there is nothing to change, so there are no
        // further fields to compare.
        if (!c.removedAt) {
            EXPECT_FALSE(edit.has_value());
            continue;
        }
        ASSERT_TRUE(edit.has_value());
        // The caret goes to where the Tab was, not one step left of its old place: for "\tab" it
        // moves from 2 to 0.
        EXPECT_EQ(*edit, (TextEdit{*c.removedAt, 1, QString(), *c.removedAt, 0}));
    }
}

TEST(Unindent, undoesIndentOfTheSameSelection)
{
    // The rows hold what could make the two differ: a line that already has a Tab, empty lines, a
    // selection of a lone break, mixed kinds of break and a selection starting inside a line. In
    // the last row "deep" goes from two Tabs to three and back to two.
    const struct {
        QString text;
        int selectionStart;
        int selectionLength;
    } cases[] = {
        {u"<ul>\r\n<li>a</li>\r\n\r\n\t<li>b</li>\r\n</ul>\r\n"_s, 6, 20},
        {u"x\r\n\r\n"_s, 3, 2},
        {u"a\nb\r\rc"_s, 0, 6},
        {u"\t\tdeep\r\nflat"_s, 2, 9},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(shown(c.text));
        const TextEdit indent = indentLines(c.text, c.selectionStart, c.selectionLength);
        const QString indented = applied(c.text, indent);
        // Takes the selection left by the indent, since the offsets in the row belong to the text
        // before the Tabs were added.
        const auto unindent =
            unindentLines(indented, indent.selectionStart, indent.selectionLength);
        ASSERT_TRUE(unindent.has_value());
        EXPECT_EQ(shown(applied(indented, *unindent)), shown(c.text));
    }
}

// ---- Smart tabs -----------------------------------------------------------------------------

TEST(SmartTabs, copiesTheLeadingTabsOfThePreviousLine)
{
    // Copying ends at the first character that is not a Tab, so "\t \tx" gives one Tab: the blank
    // hides the second. A line made only of Tabs is copied whole.
    EXPECT_EQ(smartTabPrefix(u"\t\t<td>", 3), u"\t\t");
    EXPECT_EQ(smartTabPrefix(u"\t \tx", 1), u"\t");
    EXPECT_EQ(smartTabPrefix(u"<table>", 2), u"");
    EXPECT_EQ(smartTabPrefix(u"\t\t", 1), u"\t\t");
}

TEST(SmartTabs, previousLineIsTheFirst_nothing)
{
    // The second argument decides here: with 0 there is no line above to copy from, so the Tabs in
    // the given text are ignored.
    EXPECT_EQ(smartTabPrefix(u"\t\t<html>", 0), u"");
}

// ---- Moving between tags --------------------------------------------------------------------

TEST(TagMoves, rightGoesJustAfterTheNextClosingBracket)
{
    // The '>' is at offset 4 and the text is 7 long. The search includes the caret's own character
    // but ends after the bracket, so calling again from the result, 5, moves on instead of
    // staying.
    const QString text = u"ab<p>cd"_s;
    EXPECT_EQ(tagRightPosition(text, 0), 5);
    EXPECT_EQ(tagRightPosition(text, 4), 5); // on the '>' itself
    EXPECT_EQ(tagRightPosition(text, 5), 7); // none left: the end
    EXPECT_EQ(tagRightPosition(text, 99), 7);
    EXPECT_EQ(tagRightPosition(u"", 0), 0);
}

TEST(TagMoves, leftGoesOntoThePreviousOpeningBracket)
{
    // The brackets are at 1 and 4. The search begins before the caret, so repeated moves from the
    // end go 7, 4, 1, 0 and do not stick on a '<'. Positions outside the text are treated as its
    // nearer end.
    const QString text = u"x<a><b>"_s;
    EXPECT_EQ(tagLeftPosition(text, 7), 4);
    EXPECT_EQ(tagLeftPosition(text, 4), 1); // on a '<': the one before
    EXPECT_EQ(tagLeftPosition(text, 2), 1);
    EXPECT_EQ(tagLeftPosition(text, 1), 0); // none before: the start
    EXPECT_EQ(tagLeftPosition(text, 0), 0);
    EXPECT_EQ(tagLeftPosition(text, -3), 0);
    EXPECT_EQ(tagLeftPosition(text, 99), 4);
}

// ---- Extend selection -----------------------------------------------------------------------

namespace {

// One row for a successful lookup. The expected range runs from the '<' of the start tag to just
// after the end tag.
struct ElementCase {
    const char *name;
    QString text;
    int caret;
    int start;
    int length;
};

void PrintTo(const ElementCase &c, std::ostream *os)
{
    *os << c.name;
}

// Holds only lookups that succeed; failures return a message instead of a range and have a plain
// test of their own.
class ElementAround : public ::testing::TestWithParam<ElementCase> {};

// <div><div>a</div><b>x</b></div>
//   0    5   10 11   17 20 21  25  (31 characters)
const QString Nested = u"<div><div>a</div><b>x</b></div>"_s;

} // namespace

TEST_P(ElementAround, selectsFromStartTagToMatchingEndTag)
{
    const ElementCase &c = GetParam();
    const auto range = elementAround(c.text, c.caret);
    // The range may only be read after this check. On failure the lookup's own message is printed.
    ASSERT_TRUE(range.ok()) << range.error().message.toStdString();
    EXPECT_EQ(*range, (TextRange{c.start, c.length}))
        << shown(QStringView(c.text).mid(range->start, range->length));
}

// The tag at or before the caret picks the element, and the search runs forward from a start tag
// or backward from an end tag. From the last </div> at 25, the </div> at 11 pairs with the <div>
// at 5, so the match is the one at 0. Names must be compared whole: if <br> and <body> counted as
// <b>, the single </b> would be used up by them. An end tag lacking its '>' takes one character
// after the name, if there is one.
INSTANTIATE_TEST_SUITE_P(
    Cases, ElementAround,
    ::testing::Values(
        ElementCase{"caretOnOuterStartTag", Nested, 0, 0, 31},
        ElementCase{"caretInsideOuterStartTag_skipsNestedSameName", Nested, 2, 0, 31},
        ElementCase{"caretOnInnerStartTag", Nested, 5, 5, 12},
        ElementCase{"caretInText_tagBeforeIt", Nested, 10, 5, 12},
        ElementCase{"caretInInnerEndTag_backToItsStartTag", Nested, 13, 5, 12},
        ElementCase{"caretOnOuterEndTag_skipsNestedSameName", Nested, 25, 0, 31},
        ElementCase{"caretAtEnd_tagBeforeIt", Nested, 31, 0, 31},
        ElementCase{"otherName", Nested, 20, 17, 8},
        ElementCase{"ignoresCase_forward", u"<DIV><div>a</Div></dIv>"_s, 0, 0, 23},
        ElementCase{"ignoresCase_backward", u"<DIV><div>a</Div></dIv>"_s, 18, 0, 23},
        ElementCase{"longerNamesAreOtherTags_forward", u"<b>x<br><body>y</b>"_s, 0, 0, 19},
        ElementCase{"longerNamesAreOtherTags_backward", u"<b>x<br><body>y</b>"_s, 15, 0, 19},
        ElementCase{"shorterNameIsOtherTag", u"<body><b>x</b></body>"_s, 0, 0, 21},
        ElementCase{"nameEndsAtLineBreak", u"<TABLE\r\nBORDER=1><tr>x</tr></TABLE>"_s, 0, 0, 35},
        ElementCase{"nameEndsAtLineBreak_backward",
                    u"<TABLE\r\nBORDER=1><table\tid=a></table></TABLE>"_s, 37, 0, 45},
        ElementCase{"nameEndsAtBlank", u"<p class=\"a\">x<p>y</p></p>"_s, 0, 0, 26},
        ElementCase{"endTagWithBlank_endsAtItsBracket", u"<b>x</b >"_s, 4, 0, 9},
        ElementCase{"endTagWithoutBracket_oneMoreCharacter", u"<b>x</b yz"_s, 4, 0, 8},
        ElementCase{"endTagWithoutBracketAtEnd_toTheEnd", u"<b>x</b"_s, 4, 0, 7}),
    [](const ::testing::TestParamInfo<ElementCase> &caseInfo) { return caseInfo.param.name; });

TEST(ElementAroundFailures, reportTheMissingTag)
{
    // Which message appears depends on the search direction. In "<b><b>x</b>" the only end tag
    // belongs to the inner element, so the outer one has none. In "<b>x</b></b>" the caret at 9 is
    // in the second end tag, and the first has already taken the <b>. With no tag at all, the end
    // tag is reported missing.
    const struct {
        QString text;
        int caret;
        const char *message;
    } cases[] = {
        {u"<b>x"_s, 0, NoMatchingEndTagMessage},
        {u"<b><b>x</b>"_s, 0, NoMatchingEndTagMessage},
        {u"<b>x</b  >"_s, 0, NoMatchingEndTagMessage}, // "</b" needs its '>' at once
        {u"plain text"_s, 4, NoMatchingEndTagMessage},
        {u"x</b>"_s, 2, NoMatchingStartTagMessage},
        {u"<b>x</b></b>"_s, 9, NoMatchingStartTagMessage},
        {u"<br>x</b>"_s, 6, NoMatchingStartTagMessage},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(shown(c.text));
        const auto range = elementAround(c.text, c.caret);
        ASSERT_FALSE(range.ok());
        EXPECT_EQ(range.error().message.toStdString(), c.message);
    }
    // The loop compares with the constants themselves and would not notice a changed text, so the
    // wording is pinned here.
    EXPECT_EQ(std::string(NoMatchingStartTagMessage), "Can't find matching start tag");
    EXPECT_EQ(std::string(NoMatchingEndTagMessage), "Can't find matching end tag");
}

// ---- Find -----------------------------------------------------------------------------------

TEST(Find, forward)
{
    // The first option makes case count, the second asks for whole words. In "the cat concat" a
    // search from 5 finds the "cat" at 11, but as a whole word it is refused, because "n" stands
    // before it. Accented letters are letters too, so "caf" inside "café" is skipped, while an
    // underscore does not extend a word. A negative start means the beginning; a start past the
    // end finds nothing.
    const struct {
        QString text;
        QString needle;
        int from;
        FindOptions options;
        int expected;
    } cases[] = {
        {u"the cat concat"_s, u"cat"_s, 0, {}, 4},
        {u"the cat concat"_s, u"cat"_s, 5, {}, 11},
        {u"the cat concat"_s, u"cat"_s, 5, {false, true}, -1},
        {u"concat cat1 cat"_s, u"cat"_s, 0, {false, true}, 12},
        {u"_cat_"_s, u"cat"_s, 0, {false, true}, 1},
        {u"caf\u00e9 caf"_s, u"caf"_s, 0, {false, true}, 5},
        {u"Cat"_s, u"cat"_s, 0, {}, 0},
        {u"Cat"_s, u"cat"_s, 0, {true, false}, -1},
        {u"abc"_s, u"abc"_s, -5, {}, 0},
        {u"abc"_s, u"abc"_s, 99, {}, -1},
        {u"abc"_s, u""_s, 0, {}, -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(shown(c.text) + " from " + std::to_string(c.from));
        EXPECT_EQ(findForward(c.text, c.needle, c.from, c.options), c.expected);
    }
}

TEST(Find, backward)
{
    // The start given is the last place where a match may begin, so in "cat concat" a search from
    // 10 finds 7. Unlike the forward search, a position before the text must not be moved to 0:
    // findPreviousStart(0) has to find nothing, although "word" stands at 0.
    const struct {
        QString text;
        QString needle;
        int from;
        FindOptions options;
        int expected;
    } cases[] = {
        {u"word and more"_s, u"word"_s, findPreviousStart(5), {}, 0},
        {u"word and more"_s, u"WORD"_s, 0, {}, 0}, // a match starting at `from` counts
        {u"word and more"_s, u"WORD"_s, 0, {true, false}, -1},
        {u"word and more"_s, u"word"_s, findPreviousStart(0), {}, -1},
        {u"cat concat"_s, u"cat"_s, 10, {}, 7},
        {u"cat concat"_s, u"cat"_s, 10, {false, true}, 0},
        {u"cat cat2"_s, u"cat"_s, 99, {false, true}, 0},
        {u"abc abc"_s, u"abc"_s, 99, {}, 4},
        {u"abc"_s, u""_s, 2, {}, -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(shown(c.text) + " from " + std::to_string(c.from));
        EXPECT_EQ(findBackward(c.text, c.needle, c.from, c.options), c.expected);
    }
}

TEST(Find, startPositions)
{
    // With a match selected the next search starts one character after its beginning, not after
    // its end, so a match overlapping the current one can still be found. Without a selection the
    // caret position itself is tried.
    EXPECT_EQ(findNextStart(3, 2), 4); // past the start of the current match
    EXPECT_EQ(findNextStart(3, 0), 3);
    EXPECT_EQ(findPreviousStart(3), 2);
}

TEST(Find, messages)
{
    EXPECT_EQ(notFoundText(u"<td>"_s), u"Cannot find \"<td>\".");
    // The question repeats the not-found sentence and adds where to go on. The flag is true for a
    // backward search, which restarts from the bottom.
    EXPECT_EQ(restartQuestion(u"x"_s, false), u"Cannot find \"x\".\n\rRestart from top?");
    EXPECT_EQ(restartQuestion(u"x"_s, true), u"Cannot find \"x\".\n\rRestart from bottom?");
}

TEST(Replace, selectionMatches)
{
    // The whole selection has to equal the search text, so "cats" does not match "cat". The last
    // argument makes case count.
    EXPECT_TRUE(selectionMatches(u"Cat", u"cat", false));
    EXPECT_FALSE(selectionMatches(u"Cat", u"cat", true));
    EXPECT_TRUE(selectionMatches(u"cat", u"cat", true));
    EXPECT_FALSE(selectionMatches(u"cats", u"cat", false));
    EXPECT_FALSE(selectionMatches(u"", u"cat", false));
}

// ---- Replace All ----------------------------------------------------------------------------

TEST(ReplaceAll, wholeWord_boundaries)
{
    // The two sides of a word follow different rules. Before it only the start of the text, a
    // blank, a Tab or a break will do, so ".cat" stays; after it punctuation and ASCII signs are
    // accepted as well, so "cat." changes. findForward is less strict about what stands before and
    // accepts "_cat_".
    const struct {
        QString text;
        QString expected;
    } cases[] = {
        {u"cat"_s, u"dog"_s},                                             // the whole text
        {u"cat cat"_s, u"dog dog"_s},                                     // blank
        {u"cat\r\ncat\tcat\ncat\rcat"_s, u"dog\r\ndog\tdog\ndog\rdog"_s}, // breaks and Tab
        {u"cats cat1 cat\u00e9"_s, u"cats cat1 cat\u00e9"_s},             // letter or digit after
        {u"xcat 1cat .cat (cat"_s, u"xcat 1cat .cat (cat"_s}, // not blank or break before
        {u"cat. cat, cat) cat_"_s, u"dog. dog, dog) dog_"_s}, // punctuation after
        {u"cat< cat> cat+ cat="_s, u"dog< dog> dog+ dog="_s}, // ASCII signs count too
        {u"cat\u00ab cat\u2014"_s, u"dog\u00ab dog\u2014"_s}, // Unicode punctuation
        {u"cat\u20ac"_s, u"cat\u20ac"_s},                     // a currency sign is not
        {u"concat cat"_s, u"concat dog"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(shown(c.text));
        const ReplaceAllResult result =
            replaceAllOccurrences(c.text, u"cat", u"dog", FindOptions{false, true});
        EXPECT_EQ(shown(result.text), shown(c.expected));
        // The expected count is the number of "cat" that disappeared: "concat cat" has two before
        // and one after, so 1. This works only because the replacement does not contain "cat".
        EXPECT_EQ(result.count, c.text.count(u"cat"_s) - c.expected.count(u"cat"_s));
    }
}

TEST(ReplaceAll, searchGoesOnAfterEachReplacement)
{
    // The search goes on behind a match, in the original text. In "aaa" the match at 0 leaves a
    // single "a", giving "ba" and a count of 1. In "aaa aa" as whole words, 0 is refused for the
    // "a" after it and 1 for the "a" before it, so only 4 is replaced. An empty search text
    // changes nothing.
    const struct {
        QString text;
        QString needle;
        QString replacement;
        FindOptions options;
        QString expected;
        int count;
    } cases[] = {
        {u"Cat cAt"_s, u"cat"_s, u"dog"_s, {}, u"dog dog"_s, 2},
        {u"Cat cat"_s, u"cat"_s, u"dog"_s, {true, false}, u"Cat dog"_s, 1},
        {u"aa"_s, u"a"_s, u"aa"_s, {}, u"aaaa"_s, 2},                 // replacement not searched
        {u"aaa"_s, u"aa"_s, u"b"_s, {}, u"ba"_s, 1},                  // no overlaps
        {u"aaa aa"_s, u"aa"_s, u"b"_s, {false, true}, u"aaa b"_s, 1}, // skipped ones
        {u"a cat"_s, u"cat"_s, u""_s, {}, u"a "_s, 1},
        {u"text"_s, u""_s, u"x"_s, {}, u"text"_s, 0},
        {u"text"_s, u"dog"_s, u"x"_s, {}, u"text"_s, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(shown(c.text) + " / " + shown(c.needle));
        const ReplaceAllResult result =
            replaceAllOccurrences(c.text, c.needle, c.replacement, c.options);
        EXPECT_EQ(shown(result.text), shown(c.expected));
        EXPECT_EQ(result.count, c.count);
        // An editor replaces only the occurrences, last first, and gets the same text.
        ASSERT_EQ(result.starts.size(), c.count);
        // The starts are offsets in the original text. Replacing from the last one back keeps the
        // earlier ones valid, even when the replacement is longer or shorter than the match.
        QString edited = c.text;
        // The index has to be signed: it reaches -1 to end the loop, and starts there when nothing
        // was found.
        for (qsizetype i = result.starts.size() - 1; i >= 0; --i)
            edited.replace(result.starts.at(i), c.needle.size(), c.replacement);
        EXPECT_EQ(shown(edited), shown(c.expected));
    }
}

TEST(ReplaceAll, messages)
{
    // Zero has a sentence of its own, and only 1 takes the singular.
    EXPECT_EQ(replaceAllMessage(u"cat"_s, 0), u"Cannot find any occurrences of 'cat'");
    EXPECT_EQ(replaceAllMessage(u"cat"_s, 1), u"Vellumark has replaced 1 occurrence of 'cat'");
    EXPECT_EQ(replaceAllMessage(u"cat"_s, 2), u"Vellumark has replaced 2 occurrences of 'cat'");
}

// ---- Go to line -----------------------------------------------------------------------------

TEST(GoToLine, typedNumberNamesTheLine)
{
    // The lines start at 0, 4 and 8, and typed numbers count from 1. A number past the last line,
    // a number below 1 and an entry that is no number all lead to the last line, at 8. The last
    // row is the lowest 32-bit integer, from which 1 cannot be taken in an int without overflow.
    const QString text = u"ab\r\ncd\r\n"_s; // three lines, the last one empty
    const struct {
        QString typed;
        int expected;
    } cases[] = {
        {u"1"_s, 0},   {u"2"_s, 4}, {u"3"_s, 8}, {u"4"_s, 8},  {u"9999"_s, 8},        {u"2nd"_s, 4},
        {u"abc"_s, 8}, {u""_s, 8},  {u"0"_s, 8}, {u"-2"_s, 8}, {u"-2147483648"_s, 8},
    };
    for (const auto &c : cases)
        EXPECT_EQ(goToLineOffset(text, c.typed), c.expected) << shown(c.typed);
    // An empty text still has one line, which starts at 0.
    EXPECT_EQ(goToLineOffset(u"", u"1"_s), 0);
}

TEST(GoToLine, anEntryIsANumberOnlyWhenItBeginsWithDigits)
{
    // Leading blanks are skipped, a minus sign directly before the digits is accepted and whatever
    // follows the digits is ignored, so "2nd" is 2. In " - 2" a blank parts the sign from the
    // digits, so it is no number. The {} stands for an empty optional, which is not the same as
    // the valid entry 0.
    const struct {
        QString typed;
        std::optional<int> expected;
    } cases[] = {
        {u"12"_s, 12},  {u"  7"_s, 7}, {u"2nd"_s, 2}, {u"-3"_s, -3}, {u"0"_s, 0},
        {u"abc"_s, {}}, {u""_s, {}},   {u"-"_s, {}},  {u"x2"_s, {}}, {u" - 2"_s, {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(typedLineNumber(c.typed), c.expected) << shown(c.typed);
    EXPECT_EQ(invalidLineNumberMessage(u"abc"_s), u"'abc' is not a valid line number.");
}

TEST(GoToLine, everyKindOfBreakEndsALine)
{
    // Line indexes count from 0 here, unlike typed numbers. The text is 8 long and its lines start
    // at 0, 2, 4 and 7; an index past the last line, or a negative one, gives the end of the text.
    const QString text = u"a\rb\nc\r\nd"_s;
    EXPECT_EQ(lineStartOffset(text, 0), 0);
    EXPECT_EQ(lineStartOffset(text, 1), 2);
    EXPECT_EQ(lineStartOffset(text, 2), 4);
    EXPECT_EQ(lineStartOffset(text, 3), 7);
    EXPECT_EQ(lineStartOffset(text, 4), 8);
    EXPECT_EQ(lineStartOffset(text, -1), 8);
    EXPECT_EQ(lineStartOffset(u"\r\n\r\n", 1), 2); // CR LF is one break, not two
}
