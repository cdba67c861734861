#include "core/tags/InsertTag.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

using namespace vm::tags;
using namespace Qt::StringLiterals;

namespace {

// The text with its line breaks made visible, for failure messages.
std::string shown(QStringView s)
{
    std::string out;
    for (const QChar c : s) {
        if (c == u'\r')
            out += "\\r";
        else if (c == u'\n')
            out += "\\n";
        else
            out += QString(c).toStdString();
    }
    return out;
}

constexpr ClickModifiers None{};
constexpr ClickModifiers Shift{true, false, false};
constexpr ClickModifiers Alt{false, true, false};
constexpr ClickModifiers Ctrl{false, false, true};
constexpr ClickModifiers AltCtrl{false, true, true};

struct InsertCase {
    const char *name;
    QString text;
    int selectionStart;
    int selectionLength;
    QString startText;
    QString endText;
    int lineBreaks;
    ClickModifiers modifiers;
    QString expected; // the whole text afterwards
    int caret;
    QString coloured; // the part of the new text that gets coloured
};

void PrintTo(const InsertCase &c, std::ostream *os)
{
    *os << c.name;
}

class InsertTagCases : public ::testing::TestWithParam<InsertCase> {};

} // namespace

TEST_P(InsertTagCases, replacesTheSelectionAndPlacesTheCaret)
{
    const InsertCase &c = GetParam();
    const TagInsertion result = insertTag(c.text, c.selectionStart, c.selectionLength, c.startText,
                                          c.endText, c.lineBreaks, c.modifiers);

    QString after = c.text;
    after.replace(result.edit.start, result.edit.removed, result.edit.inserted);
    EXPECT_EQ(shown(after), shown(c.expected));
    EXPECT_EQ(result.edit.selectionStart, c.caret);
    EXPECT_EQ(result.edit.selectionLength, 0);
    EXPECT_EQ(result.colourStart, result.edit.start);
    EXPECT_EQ(shown(after.mid(result.colourStart, result.colourLength)), shown(c.coloured));
}

INSTANTIATE_TEST_SUITE_P(
    InsertTag, InsertTagCases,
    ::testing::Values(
        // Bold on 'word': wrapped, caret after 'word' and before "</B>".
        InsertCase{"boldWrapsSelection", u"a word b"_s, 2, 4, u"<B>"_s, u"</B>"_s, 0, None,
                   u"a <B>word</B> b"_s, 9, u"<B>word</B>"_s},
        InsertCase{"boldAtCaretLandsBetweenTags", u"ab"_s, 1, 0, u"<B>"_s, u"</B>"_s, 0, None,
                   u"a<B></B>b"_s, 4, u"<B></B>"_s},
        InsertCase{"shiftChangesNothing", u"a word b"_s, 2, 4, u"<B>"_s, u"</B>"_s, 0, Shift,
                   u"a <B>word</B> b"_s, 9, u"<B>word</B>"_s},
        // Alt: only the end tag, after the selection, the caret before it; the colour covers
        // the selection and the end tag only.
        InsertCase{"altLeavesOutStartText", u"a word b"_s, 2, 4, u"<B>"_s, u"</B>"_s, 0, Alt,
                   u"a word</B> b"_s, 6, u"word</B>"_s},
        // Ctrl: only the start tag, the caret after the selection.
        InsertCase{"ctrlLeavesOutEndText", u"a word b"_s, 2, 4, u"<B>"_s, u"</B>"_s, 0, Ctrl,
                   u"a <B>word b"_s, 9, u"<B>word"_s},
        InsertCase{"altAndCtrlKeepTheSelection", u"a word b"_s, 2, 4, u"<B>"_s, u"</B>"_s, 0,
                   AltCtrl, u"a word b"_s, 6, u"word"_s},
        InsertCase{"emptyEndTextPutsCaretAfterAll", u"x item y"_s, 2, 4, u"<LI>"_s, QString(), 0,
                   None, u"x <LI>item y"_s, 10, u"<LI>item"_s},
        InsertCase{"endTextWithBreakCaretBeforeIt", u"ab"_s, 1, 0, u"<DIV ALIGN=RIGHT>"_s,
                   u"\r\n</DIV>"_s, 0, None, u"a<DIV ALIGN=RIGHT>\r\n</DIV>b"_s, 18,
                   u"<DIV ALIGN=RIGHT>\r\n</DIV>"_s},
        // Positions count a CR LF as two characters.
        InsertCase{"positionsCountBreaksAsTwo", u"ab\r\ncd\r\nef"_s, 4, 2, u"<B>"_s, u"</B>"_s, 0,
                   None, u"ab\r\n<B>cd</B>\r\nef"_s, 9, u"<B>cd</B>"_s},
        InsertCase{"selectionAcrossBreaks", u"ab\r\ncd\r\nef"_s, 1, 6, u"<I>"_s, u"</I>"_s, 0, None,
                   u"a<I>b\r\ncd\r</I>\nef"_s, 10, u"<I>b\r\ncd\r</I>"_s},
        // Paragraph with the preference off: in the middle of a line the mark and a break, at
        // a line end the mark alone. The added break is not coloured.
        InsertCase{"paragraphMidLineAddsBreak", u"one two\r\nthree"_s, 3, 0, u"<P>"_s, QString(), 1,
                   None, u"one<P>\r\n two\r\nthree"_s, 8, u"<P>"_s},
        InsertCase{"paragraphAtLineEndAddsNoBreak", u"one two\r\nthree"_s, 7, 0, u"<P>"_s,
                   QString(), 1, None, u"one two<P>\r\nthree"_s, 10, u"<P>"_s},
        InsertCase{"paragraphBeforeLineFeedAddsNoBreak", u"one\r\ntwo"_s, 4, 0, u"<P>"_s, QString(),
                   1, None, u"one\r<P>\ntwo"_s, 7, u"<P>"_s},
        InsertCase{"selectionStartingAtBreakAddsNoBreak", u"one\r\ntwo"_s, 3, 3, u"<P>"_s,
                   QString(), 1, None, u"one<P>\r\ntwo"_s, 9, u"<P>\r\nt"_s},
        // Shift+Enter at the end of the document: no character there, so a break follows.
        InsertCase{"breakAtEndOfTextAddsBreak", u"one two"_s, 7, 0, u"<BR>"_s, QString(), 1, None,
                   u"one two<BR>\r\n"_s, 13, u"<BR>"_s},
        InsertCase{"severalBreaks", u"one two"_s, 3, 0, u"<BR>"_s, QString(), 2, None,
                   u"one<BR>\r\n\r\n two"_s, 11, u"<BR>"_s},
        // A text of 2 characters or less never gets breaks; 3 characters do.
        InsertCase{"twoCharacterTextNoBreak", u"ab"_s, 1, 0, u"<BR>"_s, QString(), 1, None,
                   u"a<BR>b"_s, 5, u"<BR>"_s},
        InsertCase{"emptyTextNoBreak", QString(), 0, 0, u"<BR>"_s, QString(), 1, None, u"<BR>"_s, 4,
                   u"<BR>"_s},
        InsertCase{"threeCharacterTextBreak", u"abc"_s, 1, 0, u"<BR>"_s, QString(), 1, None,
                   u"a<BR>\r\nbc"_s, 7, u"<BR>"_s},
        InsertCase{"negativeBreakCountAddsNone", u"abc"_s, 1, 0, u"<BR>"_s, QString(), -1, None,
                   u"a<BR>bc"_s, 5, u"<BR>"_s},
        // An end text together with breaks: the caret still stands just before the end text.
        InsertCase{"endTextAndBreaksCaretBeforeEndText", u"abc def"_s, 3, 0, u"<X>"_s, u"</X>"_s, 1,
                   None, u"abc<X></X>\r\n def"_s, 6, u"<X></X>"_s},
        InsertCase{"ctrlWithBreaksCaretAfterBreaks", u"abc def"_s, 3, 0, u"<X>"_s, u"</X>"_s, 1,
                   Ctrl, u"abc<X>\r\n def"_s, 8, u"<X>"_s},
        // A selection reaching past the text is cut at its end.
        InsertCase{"selectionClampedToText", u"ab"_s, 1, 10, u"<B>"_s, u"</B>"_s, 0, None,
                   u"a<B>b</B>"_s, 5, u"<B>b</B>"_s},
        InsertCase{"caretPastEndClamped", u"ab"_s, 9, 0, u"<B>"_s, u"</B>"_s, 0, None,
                   u"ab<B></B>"_s, 5, u"<B></B>"_s}),
    [](const ::testing::TestParamInfo<InsertCase> &caseInfo) { return caseInfo.param.name; });

TEST(InsertTag, editReplacesExactlyTheSelection)
{
    const TagInsertion result =
        insertTag(u"ab\r\ncd"_s, 4, 2, u"<B>"_s, u"</B>"_s, 0, ClickModifiers{});
    EXPECT_EQ(result.edit.start, 4);
    EXPECT_EQ(result.edit.removed, 2);
    EXPECT_EQ(result.edit.inserted, u"<B>cd</B>"_s);
}
