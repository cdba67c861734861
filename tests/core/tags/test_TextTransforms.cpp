/*
 * Checks the transforms that change letter case, strip lines, comments and indents, set Perl
 * comment marks, and show a page as text. Apart from changeCase and textOnly, which return text,
 * they return an optional edit with a replaced range, its new text and the selection afterwards.
 * The tests play that edit into a copy of the text and compare the whole result, so an absent edit
 * stands for unchanged text. The last test runs several of the transforms over pages stored in the
 * source tree.
 */
#include "core/tags/TextTransforms.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using vm::tags::CaseMode;
using vm::workspace::TextEdit;

namespace {

// Gives UTF-8, which the test library prints as readable text when a comparison fails.
std::string s(const QString &text)
{
    return text.toStdString();
}

// The text after an edit; the text itself when there is none.
QString applied(const QString &text, const std::optional<TextEdit> &edit)
{
    // Treating a missing edit as unchanged text lets one expectation cover both outcomes.
    if (!edit)
        return text;
    QString result = text;
    // An edit is a single continuous range, counted in UTF-16 units like other QString positions.
    result.replace(edit->start, edit->removed, edit->inserted);
    return result;
}

// The pointers refer to string literals, which live for the whole run, so copies of a row stay
// valid.
struct CaseCase {
    const char16_t *text;
    CaseMode mode;
    const char16_t *expected;
};

class ChangeCase : public testing::TestWithParam<CaseCase> {};

TEST_P(ChangeCase, convertsAsItsModeSays)
{
    const CaseCase &c = GetParam();
    EXPECT_EQ(s(vm::tags::changeCase(QString::fromUtf16(c.text), c.mode)),
              s(QString::fromUtf16(c.expected)));
}

// Initial raises a letter after a blank, but not after a hyphen or a tab. Sentence raises the
// first letter of the text and lowers the rest, even after a full stop. In these rows Initial,
// Sentence and Toggle leave accented letters and the sharp s as they are, while Upper and Lower
// convert them, so Upper turns the sharp s into SS and lengthens the text.
INSTANTIATE_TEST_SUITE_P(
    Modes, ChangeCase,
    testing::Values(CaseCase{u"hello  world", CaseMode::Initial, u"Hello  World"},
                    CaseCase{u"one-two", CaseMode::Initial, u"One-two"},
                    CaseCase{u"hello\tworld", CaseMode::Initial, u"Hello\tworld"},
                    CaseCase{u"THE END. NEXT", CaseMode::Sentence, u"The end. next"},
                    CaseCase{u"Straße", CaseMode::Upper, u"STRASSE"},
                    CaseCase{u"ÉCOLE Straße", CaseMode::Lower, u"école straße"},
                    CaseCase{u"Straße", CaseMode::Toggle, u"sTRAßE"},
                    CaseCase{u"éa", CaseMode::Sentence, u"éa"},
                    CaseCase{u"ÀB cD", CaseMode::Toggle, u"Àb Cd"},
                    CaseCase{u"élan vital", CaseMode::Initial, u"élan Vital"}));

// UPPER and lower case give what the full case rules give for every character, those that grow
// ('\u00df', ligatures) and those beyond the BMP included.
TEST(ChangeCase, upperAndLowerFollowTheFullCaseRulesForEveryCharacter)
{
    // Collects all the characters into one string, so each mode is compared in a single call.
    QString every;
    for (char32_t c = 1; c < 0x20000; ++c) {
        // Surrogates are halves of a pair and not characters, so the range D800 to DFFF is left
        // out. The blank keeps each character apart from the next.
        if (c < 0xD800 || c > 0xDFFF)
            every += QString::fromUcs4(&c, 1) + u' ';
    }
    EXPECT_EQ(vm::tags::changeCase(every, CaseMode::Upper), every.toUpper());
    EXPECT_EQ(vm::tags::changeCase(every, CaseMode::Lower), every.toLower());
}

TEST(ChangeSelectionCase, changesOnlyTheSelectionAndSelectsTheResult)
{
    const QString text = u"say hello world"_s;
    // Start 4 and length 5 cover "hello". The edit must select the converted word again, so that a
    // further command can act on it.
    const std::optional<TextEdit> edit = vm::tags::changeSelectionCase(text, 4, 5, CaseMode::Upper);
    ASSERT_TRUE(edit);
    EXPECT_EQ(s(applied(text, edit)), "say HELLO world");
    EXPECT_EQ(edit->selectionStart, 4);
    EXPECT_EQ(edit->selectionLength, 5);
    // An empty selection, or one already in the wanted case, gives no edit.
    EXPECT_FALSE(vm::tags::changeSelectionCase(text, 4, 0, CaseMode::Upper));
    EXPECT_FALSE(vm::tags::changeSelectionCase(u"ABC"_s, 0, 3, CaseMode::Upper));
}

struct TagCaseCase {
    const char16_t *text;
    bool upper;
    const char16_t *expected;
};

// Each row is converted with an empty selection at the start of the text.
class TagCase : public testing::TestWithParam<TagCaseCase> {};

TEST_P(TagCase, changesOnlyWhatTheTagRulesName)
{
    const TagCaseCase &c = GetParam();
    const QString text = QString::fromUtf16(c.text);
    const std::optional<TextEdit> edit = vm::tags::setTagCase(text, c.upper, 0, 0);
    const QString result = applied(text, edit);
    EXPECT_EQ(s(result), s(QString::fromUtf16(c.expected)));
    // Tag case must keep the length, because the selection is handed back with the same numbers.
    // Letters that would grow are therefore left alone, such as the sharp s in an unquoted value.
    EXPECT_EQ(result.size(), text.size());
    // An edit has to exist exactly when the text differs, so a page already in the right case
    // reports nothing to do.
    EXPECT_EQ(edit.has_value(), result != text);
}

// Tag names, attribute names and unquoted values change; quoted values do not. Comments, script
// and style contents, and PHP and ASP blocks are passed over. A comment opening inside a quoted
// value opens nothing, so the tags after it are still converted. A blank before the bracket of a
// closing script tag doesn't stop it from ending the script, and a script without a closing tag
// shields the rest of the page.
INSTANTIATE_TEST_SUITE_P(
    Rules, TagCase,
    testing::Values(
        TagCaseCase{u"<p align=left class=\"Big\">Text</p>", true,
                    u"<P ALIGN=LEFT CLASS=\"Big\">Text</P>"},
        TagCaseCase{u"<P ALT='It Is'>X</P>", false, u"<p alt='It Is'>X</p>"},
        TagCaseCase{u"<a title='say \"hi\"' href=x>", true, u"<A TITLE='say \"hi\"' HREF=X>"},
        TagCaseCase{u"<!-- <b>\r\nkeep</b> -->\r\n<b>", true, u"<!-- <b>\r\nkeep</b> -->\r\n<B>"},
        TagCaseCase{u"<img alt=\"<!--\" src=a>b<i>", true, u"<IMG ALT=\"<!--\" SRC=A>b<I>"},
        TagCaseCase{u"<script>if (a<b) x();</script ><p>", true,
                    u"<SCRIPT>if (a<b) x();</SCRIPT ><P>"},
        TagCaseCase{u"<style>p.X<b {}</STYLE>", false, u"<style>p.X<b {}</style>"},
        TagCaseCase{u"<b><?php echo $Title; ?></b>", true, u"<B><?php echo $Title; ?></B>"},
        TagCaseCase{u"<i><% Response.Write(X) %></i>", true, u"<I><% Response.Write(X) %></I>"},
        TagCaseCase{u"<p title=straße>", true, u"<P TITLE=STRAßE>"},
        TagCaseCase{u"<script>never ends <b>", true, u"<SCRIPT>never ends <b>"},
        TagCaseCase{u"<b>plain", false, u"<b>plain"}));

TEST(TagCase, carriesTheSelectionUnchanged)
{
    const QString text = u"x <b>bold</b>"_s;
    const std::optional<TextEdit> edit = vm::tags::setTagCase(text, true, 5, 4);
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->selectionStart, 5);
    EXPECT_EQ(edit->selectionLength, 4);
    // The edit runs from the first changed letter to the last: the "b" at 3 up to and including
    // the "b" at 11, which makes 9 characters.
    EXPECT_EQ(edit->start, 3);
    EXPECT_EQ(edit->removed, 9);
}

// Shared by the suites for empty lines, comments and indents, which each need just a text and its
// result.
struct LineCase {
    const char16_t *text;
    const char16_t *expected;
};

class RemoveLinespaces : public testing::TestWithParam<LineCase> {};

TEST_P(RemoveLinespaces, dropsTheLastEmptyLineOfEveryRun)
{
    const QString text = QString::fromUtf16(GetParam().text);
    EXPECT_EQ(s(applied(text, vm::tags::removeLinespaces(text, 0, 0))),
              s(QString::fromUtf16(GetParam().expected)));
}

// One call takes one line from each run, so two empty lines become one, and a second call would
// remove that as well. A line holding a blank doesn't count as empty, and an empty line with
// nothing after it stays. The contents of pre and textarea are kept, whatever the letter case of
// their tags.
INSTANTIATE_TEST_SUITE_P(Lines, RemoveLinespaces,
                         testing::Values(LineCase{u"a\r\n\r\nb\r\n", u"a\r\nb\r\n"},
                                         LineCase{u"a\r\n\r\n\r\nb\r\n", u"a\r\n\r\nb\r\n"},
                                         LineCase{u"a\r\n\r\nb", u"a\r\nb"},
                                         LineCase{u"a\r\n \r\nb", u"a\r\n \r\nb"},
                                         LineCase{u"", u""}, LineCase{u"a\r\n\r\n", u"a\r\n\r\n"},
                                         LineCase{u"<PRE>\r\nx\r\n\r\ny\r\n</pre>\r\n\r\nz",
                                                  u"<PRE>\r\nx\r\n\r\ny\r\n</pre>\r\nz"},
                                         LineCase{u"<textarea>\r\n\r\nv</textarea>",
                                                  u"<textarea>\r\n\r\nv</textarea>"}));

TEST(RemoveLinespaces, carriesTheSelectionThroughTheEdit)
{
    // "bc" starts at 5, behind the empty line whose two characters are removed, so the selection
    // has to move to 3. Reading the text through the new selection checks the move.
    const QString text = u"a\r\n\r\nbc\r\n"_s;
    const std::optional<TextEdit> edit = vm::tags::removeLinespaces(text, 5, 2);
    ASSERT_TRUE(edit);
    EXPECT_EQ(s(applied(text, edit).sliced(edit->selectionStart, edit->selectionLength)), "bc");
}

class RemoveComments : public testing::TestWithParam<LineCase> {};

TEST_P(RemoveComments, removesOnlyPlainComments)
{
    const QString text = QString::fromUtf16(GetParam().text);
    const std::optional<TextEdit> edit = vm::tags::removeComments(text, 0, 0);
    const QString result = applied(text, edit);
    EXPECT_EQ(s(result), s(QString::fromUtf16(GetParam().expected)));
    // Pages without a removable comment must give no edit, not one that replaces text with itself.
    EXPECT_EQ(edit.has_value(), result != text);
}

// An include directive goes like a plain comment, and its line break stays behind as an empty
// line. Conditional comments, comments within script or style, and marks inside quoted values are
// kept. An unclosed comment stays while an earlier closed one is removed, and after an unclosed
// script nothing is removed. Element names are matched whole, so "scripting" doesn't count as a
// script.
INSTANTIATE_TEST_SUITE_P(
    Pages, RemoveComments,
    testing::Values(LineCase{u"a<!-- x -->b\r\n<!--#include file=\"f\" -->\r\nc", u"ab\r\n\r\nc"},
                    LineCase{u"<script><!-- if (a<b) f(); --></script><!--x-->",
                             u"<script><!-- if (a<b) f(); --></script>"},
                    LineCase{u"<STYLE><!-- p {} --></Style ><!--x-->y",
                             u"<STYLE><!-- p {} --></Style >y"},
                    LineCase{u"<!--[if IE]><p>IE</p><![endif]--><!--x-->",
                             u"<!--[if IE]><p>IE</p><![endif]-->"},
                    LineCase{u"<!--<![endif]--><!--x-->", u"<!--<![endif]-->"},
                    LineCase{u"<img alt=\"<!-- no -->\"><!--x-->", u"<img alt=\"<!-- no -->\">"},
                    LineCase{u"<!--x-->a<!-- open\r\nrest", u"a<!-- open\r\nrest"},
                    LineCase{u"<!--x--><script>a<!--k-->", u"<script>a<!--k-->"},
                    LineCase{u"<scripting><!--x-->", u"<scripting>"},
                    LineCase{u"a < b <!--x--> c", u"a < b  c"},
                    LineCase{u"<!--[if IE]>only<![endif]-->", u"<!--[if IE]>only<![endif]-->"}));

TEST(RemoveComments, findsNoCommentOpeningOnlyWithoutOne)
{
    EXPECT_FALSE(vm::tags::hasCommentOpening(u"<p>none</p>"_s));
    // The search looks for the opening mark anywhere, even inside a script where removeComments
    // keeps it. A true result therefore doesn't promise an edit.
    EXPECT_TRUE(vm::tags::hasCommentOpening(u"<script><!-- x --></script>"_s));
    EXPECT_FALSE(vm::tags::removeComments(u"<p>none</p>"_s, 0, 0));
}

class RemoveIndents : public testing::TestWithParam<LineCase> {};

TEST_P(RemoveIndents, dropsLeadingBlanksAndTabs)
{
    const QString text = QString::fromUtf16(GetParam().text);
    EXPECT_EQ(s(applied(text, vm::tags::removeIndents(text, 0, 0))),
              s(QString::fromUtf16(GetParam().expected)));
}

// Blanks and tabs at the start of a line go, and a line made up of them becomes empty but keeps
// its break. Further inside a line, a tab or a blank followed by a tab becomes one blank. The
// contents of pre are left alone, and a last line without a break is handled like the others.
INSTANTIATE_TEST_SUITE_P(Lines, RemoveIndents,
                         testing::Values(LineCase{u"  \t \r\n   x\r\n", u"\r\nx\r\n"},
                                         LineCase{u"\ta\tb \tc", u"a b c"},
                                         LineCase{u"a\r\n\r\n  b", u"a\r\n\r\nb"},
                                         LineCase{u"<pre>\r\n  kept\r\n</pre>\r\n  gone",
                                                  u"<pre>\r\n  kept\r\n</pre>\r\ngone"},
                                         LineCase{u"  end", u"end"}));

// The start and length give the selection in the unmarked text, before the edit.
struct PerlCase {
    const char16_t *text;
    int start;
    int length;
    const char16_t *commented;
};

class PerlMarks : public testing::TestWithParam<PerlCase> {};

TEST_P(PerlMarks, markTheSelectedLinesAndComeOffAgain)
{
    const PerlCase &c = GetParam();
    const QString text = QString::fromUtf16(c.text);
    const std::optional<TextEdit> edit = vm::tags::perlComment(text, c.start, c.length);
    const QString commented = applied(text, edit);
    EXPECT_EQ(s(commented), s(QString::fromUtf16(c.commented)));
    // Without an edit no marks were set, so there is nothing to take off again.
    if (!edit)
        return;
    // Removal uses the selection returned by the marking edit. If that selection no longer covered
    // the marked lines, the round trip would fail.
    const std::optional<TextEdit> back =
        vm::tags::perlUncomment(commented, edit->selectionStart, edit->selectionLength);
    EXPECT_EQ(s(applied(commented, back)), s(text));
}

// The line in which the selection ends is left unmarked, even when the selection reaches the end
// of its text, as in the third row. A selection within one line therefore marks nothing. In the
// first row 9 + 8 = 17 falls inside l5, which starts at 16. An empty line between the ends gets
// its mark too.
INSTANTIATE_TEST_SUITE_P(
    Selections, PerlMarks,
    testing::Values(
        // From the middle of line 3 to the middle of line 5: lines 3 and 4.
        PerlCase{u"l1\r\nl2\r\nl3\r\nl4\r\nl5\r\n", 9, 8, u"l1\r\nl2\r\n#l3\r\n#l4\r\nl5\r\n"},
        PerlCase{u"one line", 1, 3, u"one line"}, PerlCase{u"a\r\n\r\nb", 0, 6, u"#a\r\n#\r\nb"},
        PerlCase{u"a\r\nb\r\n", 0, 3, u"#a\r\nb\r\n"}));

TEST(PerlMarks, removalTakesTheLineThatTheSelectionEndsBefore)
{
    // The selection ends at the end of line 1; removal reaches the line after it.
    const QString text = u"#a\r\n#b\r\n#c"_s;
    EXPECT_EQ(s(applied(text, vm::tags::perlUncomment(text, 0, 2))), "a\r\n#b\r\n#c");
    // Lines count from 0 and both ends are included, so 1 to 2 clears the second and third lines.
    EXPECT_EQ(s(applied(text, vm::tags::perlUncommentLines(text, 1, 2, 0, 0))), "#a\r\nb\r\nc");
    // Lines without a mark give no edit.
    EXPECT_FALSE(vm::tags::perlUncommentLines(u"a\r\nb"_s, 0, 1, 0, 0));
}

struct TextOnlyCase {
    const char16_t *page;
    const char16_t *shown;
};

class TextOnly : public testing::TestWithParam<TextOnlyCase> {};

TEST_P(TextOnly, showsTheTextOfThePage)
{
    EXPECT_EQ(s(vm::tags::textOnly(QString::fromUtf16(GetParam().page))),
              s(QString::fromUtf16(GetParam().shown)));
}

// Entities are decoded once, so an escaped ampersand followed by "lt;" shows as an entity and not
// as a bracket. Script and style vanish with their contents and leave no gap, while a closed
// comment leaves a blank. An unclosed comment loses its mark but keeps its text, and unclosed
// braces stay as typed. A line break with the indent after it becomes one blank.
INSTANTIATE_TEST_SUITE_P(
    Pages, TextOnly,
    testing::Values(TextOnlyCase{u"<h1>Title</h1><p>Body text</p>", u" Title\r\n\r\n\n Body text"},
                    TextOnlyCase{u"a &amp;lt; b &lt;c&gt; &copy;", u"a &lt; b <c> \u00a9"},
                    TextOnlyCase{u"x<script>if (a<b) alert('y');</script>z", u"xz"},
                    TextOnlyCase{u"x<style>p { }</style>z", u"xz"},
                    TextOnlyCase{u"a<!-- gone -->b<!-- open\r\nrest", u"a b open rest"},
                    TextOnlyCase{u"{{DATE}} and {{open", u"[publisher function] and {{open"},
                    TextOnlyCase{u"<a href=x>link</a> <img src=y>", u"[link] link  [image]"},
                    TextOnlyCase{u"one\r\ntwo\r\n  three", u"one two three"},
                    TextOnlyCase{u"a < b", u"a < b"}));

// Golden pages: NAME.in and, for each transform named in the file name, NAME.ACTION.out (the
// text-only view with LF line breaks).
TEST(TransformGoldenFiles, matchTheirPages)
{
    // The path is joined at compile time from the source directory macro, so the test doesn't
    // depend on the working directory.
    const QDir dir(QStringLiteral(VELLUMARK_SOURCE_DIR "/tests/core/tags/golden-transforms"));
    const auto read = [&](const QString &name) {
        QFile file(dir.filePath(name));
        // An EXPECT is needed here because ASSERT macros return without a value, which a lambda
        // returning a string can't do. The file is opened without text mode, so its line endings
        // arrive unchanged and count in the comparison.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << s(name);
        return QString::fromUtf8(file.readAll());
    };
    const QStringList outs = dir.entryList({u"*.out"_s}, QDir::Files);
    // Guards against a wrong or empty folder, where the loop would run no checks and the test
    // would still pass.
    ASSERT_FALSE(outs.isEmpty());
    for (const QString &out : outs) {
        // The name has to split into exactly page, action and "out", so neither of the first two
        // may contain a dot.
        const QStringList parts = out.split(u'.');
        ASSERT_EQ(parts.size(), 3) << s(out);
        const QString in = read(parts[0] + u".in"_s);
        const QString &action = parts[1];
        // An action that is not listed ends in FAIL, which leaves the whole test at once, so a
        // misnamed file can't pass unnoticed. A new kind of golden file needs its own branch here.
        QString result;
        if (action == u"tags-upper")
            result = applied(in, vm::tags::setTagCase(in, true, 0, 0));
        else if (action == u"tags-lower")
            result = applied(in, vm::tags::setTagCase(in, false, 0, 0));
        else if (action == u"remove-comments")
            result = applied(in, vm::tags::removeComments(in, 0, 0));
        else if (action == u"remove-linespaces")
            result = applied(in, vm::tags::removeLinespaces(in, 0, 0));
        else if (action == u"remove-indents")
            result = applied(in, vm::tags::removeIndents(in, 0, 0));
        else if (action == u"text-only")
            result = vm::tags::textOnly(in).replace(u"\r\n"_s, u"\n"_s);
        else
            FAIL() << "unknown transform " << s(out);
        // The file name is added to the message because one test covers all the pages.
        EXPECT_EQ(s(result), s(read(out))) << s(out);
    }
}

} // namespace
