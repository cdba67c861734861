/*
 * Checks how text is divided into tag, attribute, comment and plain characters: in one scan, for
 * an inserted range, piece by piece, and key by key while typing. Expected results are strings
 * with one letter per character, and runs of classes are turned into such strings, and checked for
 * gaps and overlaps, before they are compared. Piecewise scanning hands a ScanState from piece to
 * piece, also in the form of an int, while typing hands on a TypingState that a decision may
 * change. Pieces and keys therefore have to be processed in text order.
 */
#include "core/colouring/TagColouring.h"

#include <QString>

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace vm::colouring {

// Prints "none" for an empty insertion, so that a failure message tells "keep the format" apart
// from "insert as Text", which is a real class here.
void PrintTo(const TypingDecision &d, std::ostream *os)
{
    *os << "{insertion ";
    if (d.insertion)
        *os << int(*d.insertion);
    else
        *os << "none";
    *os << ", onlyIfDifferent " << d.onlyIfDifferent << ", repaint " << d.repaintStart << "+"
        << d.repaintLength << "}";
}

void PrintTo(const ScanState &s, std::ostream *os)
{
    *os << "{current " << int(s.current) << ", inTag " << s.inTag << ", inComment " << s.inComment
        << "}";
}

} // namespace vm::colouring

using namespace vm::colouring;

namespace {

// One letter per class: T tag, A attribute, C comment, x text.
char letter(ColourClass cls)
{
    // There is no default label, so compilers that warn about unhandled enumerators will point
    // here when a class is added.
    switch (cls) {
    case ColourClass::Tag:
        return 'T';
    case ColourClass::Attribute:
        return 'A';
    case ColourClass::Comment:
        return 'C';
    case ColourClass::Text:
        break;
    }
    return 'x';
}

// The runs as one letter per character. Fails the test when the runs are not in order, leave a
// gap, overlap, are empty, repeat their neighbour's class or do not cover `size` characters.
std::string letters(const QList<ClassRun> &runs, qsizetype size)
{
    // The length of this string doubles as the position where the next run must start.
    std::string out;
    for (qsizetype i = 0; i < runs.size(); ++i) {
        const ClassRun &run = runs[i];
        // With runs at 0 of length 2 and at 3 of length 1, the second is expected at 2 and fails
        // for the gap; a start of 1 would fail as an overlap.
        EXPECT_EQ(run.start, qsizetype(out.size())) << "run " << i << " does not follow on";
        EXPECT_GT(run.length, 0) << "run " << i << " is empty";
        if (i > 0) {
            EXPECT_NE(run.cls, runs[i - 1].cls) << "run " << i << " repeats its neighbour";
        }
        // A negative length is raised to 0, because converted to size_t it would become a huge
        // count and make append throw. The failure is already recorded above, and the loop goes on
        // to report the other runs.
        out.append(std::size_t(std::max(run.length, 0)), letter(run.cls));
    }
    // Catches runs that stop short of the end, including an empty list for a text that has
    // characters.
    EXPECT_EQ(qsizetype(out.size()), size) << "the runs do not cover the text";
    return out;
}

// The tables write a line feed as '¶' and a Tab as '→', so that every character of a text
// stands above its letter.
QString tableText(const char16_t *written)
{
    // Reads up to the terminating zero, so a table text cannot contain a NUL character.
    QString text = QString::fromUtf16(written);
    // Both replacements swap one character for one, so positions and the size stay as written and
    // the letters keep their alignment.
    text.replace(u'¶', u'\n');
    text.replace(u'→', u'\t');
    return text;
}

// ---- Whole-document and range classes -------------------------------------------------------

struct ClassCase {
    const char *name;
    const char16_t *text;
    // Here a comment opens with "<!--", also inside a tag, and ends at "-->". In "<!-- a > b -->c"
    // the first '>' is therefore still comment, and all 14 characters before the 'c' get C.
    const char *document; // the whole-document scan
    // Here "<!-" is enough to open a comment and the next '>' ends it. The same "<!-- a > b -->c"
    // gives 8 C up to the first '>', then text, with the last '>' painted as a tag. Inside a tag,
    // "<!--" starts a tag name and no comment.
    const char *range;    // the classes of an inserted range
};

void PrintTo(const ClassCase &c, std::ostream *os)
{
    *os << c.name;
}

// clang-format off
const ClassCase ClassCases[] = {
    {"empty",
     uR"()",
        "",
        ""},
    {"anchorWithAttribute",
     uR"(<A HREF="x.htm">link</A>)",
        "TTAAAAAAAAAAAAATxxxxTTTT",
        "TTAAAAAAAAAAAAATxxxxTTTT"},
    {"commentContainingTags",
     uR"(<!-- <B>x</B> -->after)",
        "CCCCCCCCCCCCCCCCCxxxxx",
        "CCCCCCCCxTTTTxxxTxxxxx"},
    {"loneGreaterInComment",
     uR"(<!-- a > b -->c)",
        "CCCCCCCCCCCCCCx",
        "CCCCCCCCxxxxxTx"},
    {"greaterInQuotedValueEndsTag",
     uR"(<IMG ALT="a>b">)",
        "TTTTAAAAAAATxxT",
        "TTTTAAAAAAATxxT"},
    {"tabAfterTagName",
     uR"(<P→ALIGN=x>)",
        "TTAAAAAAAAT",
        "TTAAAAAAAAT"},
    {"emptyComment",
     uR"(<!---->x)",
        "CCCCCCCx",
        "CCCCCCCx"},
    {"commentOpenerClosedByItsOwnDashes",
     uR"(<!-->x)",
        "CCCCCx",
        "CCCCCx"},
    {"bangDashOpensCommentOnlyInRange",
     uR"(<!-x->y)",
        "TTTTTTx",
        "CCCCCCx"},
    {"doctypeIsTag",
     uR"(<!DOCTYPE html>)",
        "TTTTTTTTTAAAAAT",
        "TTTTTTTTTAAAAAT"},
    {"unterminatedTagAtEnd",
     uR"(x<A HREF)",
        "xTTAAAAA",
        "xTTAAAAA"},
    {"unterminatedCommentAtEnd",
     uR"(x<!-- y)",
        "xCCCCCC",
        "xCCCCCC"},
    {"lineBreakInTagName",
     uR"(<A¶HREF=x>¶y)",
        "TTAAAAAAATxx",
        "TTAAAAAAATxx"},
    {"tagSplitOverLines",
     uR"(<META¶NAME="x"¶CONTENT="Modular DocBook">)",
        "TTTTTAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAT",
        "TTTTTAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAT"},
    {"carriageReturnEndsTagName",
     u"<BR\rCLEAR=all>",
        "TTTAAAAAAAAAAT",
        "TTTAAAAAAAAAAT"},
    {"otherControlCharacterStaysInTagName",
     u"<B\fR X>",
        "TTTTAAT",
        "TTTTAAT"},
    {"lineBreakInAttributes",
     uR"(<A B¶C>)",
        "TTAAAAT",
        "TTAAAAT"},
    {"secondBlankStaysAttribute",
     uR"(<A B C>)",
        "TTAAAAT",
        "TTAAAAT"},
    {"strayGreaterInText",
     uR"(a>b)",
        "xTx",
        "xTx"},
    {"lessThanInsideTagStartsNewTag",
     uR"(<A <B>)",
        "TTATTT",
        "TTATTT"},
    {"commentOpenedInsideTag",
     uR"(<A <!-- x -->y)",
        "TTACCCCCCCCCCx",
        "TTATTTTAAAAATx"},
    {"textAroundTags",
     uR"(a <B>b</B> c)",
        "xxTTTxTTTTxx",
        "xxTTTxTTTTxx"},
};
// clang-format on

class Classes : public ::testing::TestWithParam<ClassCase> {};

TEST_P(Classes, wholeDocumentScanPaintsTagsAttributesAndComments)
{
    const ClassCase &c = GetParam();
    const QString text = tableText(c.text);
    // The left side is a std::string, so the comparison is by content although the expected value
    // is a char pointer.
    EXPECT_EQ(letters(documentClasses(text), text.size()), c.document);
}

TEST_P(Classes, rangeColouringClassifiesAfresh)
{
    const ClassCase &c = GetParam();
    const QString text = tableText(c.text);
    EXPECT_EQ(letters(rangeClasses(text), text.size()), c.range);
}

INSTANTIATE_TEST_SUITE_P(Cases, Classes, ::testing::ValuesIn(ClassCases),
                         [](const ::testing::TestParamInfo<ClassCase> &caseInfo) {
                             // The name becomes part of the test's name, so it must be unique
                             // within the table and made of letters, digits and underscores.
                             return caseInfo.param.name;
                         });

// ---- Scanning a document piece by piece ------------------------------------------------------

struct StateCase {
    const char *name;
    const char16_t *text;
    // What the text before this piece left behind: "x <B>" gives CCCCC only because the state says
    // that a comment is open.
    ScanState before;
    const char *classes;
    // The fields are the class, inTag and inComment. inTag stays true until a blank, Tab or line
    // break: "<!--" ends with inTag and inComment both true, "<!-- x" with inComment alone.
    ScanState after;
};

void PrintTo(const StateCase &c, std::ostream *os)
{
    *os << c.name;
}

constexpr ScanState Start{};

// clang-format off
const StateCase StateCases[] = {
    {"tagName",              u"<A",       Start, "TT",       {ColourClass::Tag, true, false}},
    {"attributes",           u"<A HREF",  Start, "TTAAAAA",  {ColourClass::Attribute, false, false}},
    {"afterTag",             u"<B>x",     Start, "TTTx",     {ColourClass::Text, false, false}},
    {"commentOpener",        u"<!--",     Start, "CCCC",     {ColourClass::Comment, true, true}},
    {"commentAfterBlank",    u"<!-- x",   Start, "CCCCCC",   {ColourClass::Comment, false, true}},
    {"commentGoesOn",        u"x <B>",    {ColourClass::Comment, false, true},
                                                 "CCCCC",    {ColourClass::Comment, false, true}},
    {"commentEnds",          u"x -->y",   {ColourClass::Comment, false, true},
                                                 "CCCCCx",   {ColourClass::Text, false, false}},
    {"attributesGoOn",       u"B=c>d",    {ColourClass::Attribute, false, false},
                                                 "AAATx",    {ColourClass::Text, false, false}},
    {"tagNameGoesOn",        u"BR X",     {ColourClass::Tag, true, false},
                                                 "TTAA",     {ColourClass::Attribute, false, false}},
    {"tabEndsTagName",       u"<A\tB",    Start, "TTAA",     {ColourClass::Attribute, false, false}},
    {"lineBreakEndsTagName", u"<META\r\n", Start, "TTTTTAA", {ColourClass::Attribute, false, false}},
    {"lineBreakInOpener",    u"<!--\nx",  Start, "CCCCCC",   {ColourClass::Comment, false, true}},
};
// clang-format on

class ScanFromState : public ::testing::TestWithParam<StateCase> {};

TEST_P(ScanFromState, continuesFromTheStateAndLeavesTheStateAtTheEnd)
{
    const StateCase &c = GetParam();
    // This table writes its control characters as escapes, so the text is used without the symbol
    // replacement of the other table.
    const QString text = QString::fromUtf16(c.text);
    // A copy, because the scan overwrites the state it is given and the table is const. The scan
    // must run before the state is compared.
    ScanState state = c.before;
    EXPECT_EQ(letters(scanClasses(text, state), text.size()), c.classes);
    EXPECT_EQ(state, c.after);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScanFromState, ::testing::ValuesIn(StateCases),
                         [](const ::testing::TestParamInfo<StateCase> &caseInfo) {
                             return caseInfo.param.name;
                         });

// Looks at one character at a time, so a CR LF counts as two breaks.
bool isBreak(QChar c)
{
    return c == u'\r' || c == u'\n';
}

// The text scanned line by line, each piece ending after a line break (`withBreaks`) or without
// it as a text block holds its line, the state handed on between them through its integer form
// as a block keeps it. The classes as letters, none for the breaks left out.
std::string scannedLineByLine(const QString &text, bool withBreaks)
{
    // For "a\r\nb" the pieces with breaks are "a\r", "\n" and "b"; without them they are "a", an
    // empty one and "b". The empty piece still matters, since it passes on the state for the
    // second break.
    std::string classes;
    int stored = -1; // a block scanned for the first time
    qsizetype pieceStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // The second condition closes the last piece when the text does not end in a break.
        if (!isBreak(text[i]) && i + 1 != text.size())
            continue;
        // A final character that is no break belongs to its piece in both modes; a break is cut
        // off only when breaks are left out.
        const qsizetype end = withBreaks || !isBreak(text[i]) ? i + 1 : i;
        const QStringView piece = QStringView(text).sliced(pieceStart, end - pieceStart);
        ScanState state = ScanState::fromInt(stored);
        // A line break ends an open tag name, as in "<META" followed by a line with attributes.
        // The scan cannot see the omitted break, so its effect is applied here; the first piece
        // has none before it.
        if (!withBreaks && pieceStart > 0)
            state = afterLineBreak(state); // the break the block before left out
        classes += letters(scanClasses(piece, state), piece.size());
        // Stored as an int on purpose: anything the integer form lost would show up as wrong
        // classes in the next piece.
        stored = state.toInt();
        pieceStart = i + 1;
    }
    return classes;
}

// Needs one letter per character of the text, because a single index walks both strings.
std::string withoutBreaks(const QString &text, const std::string &classes)
{
    std::string kept;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!isBreak(text[i]))
            kept.push_back(classes[std::size_t(i)]);
    }
    return kept;
}

TEST(DocumentClasses, scanningLineByLineGivesTheClassesOfOneScan)
{
    // The breaks fall where the state matters: inside comments, tag names and attributes, next to
    // comment openers and closers, and between a '<' and its "!--". LF, CR and CR LF all occur, as
    // do empty lines.
    const QString texts[] = {
        QStringLiteral("<HTML>\r\n<HEAD>\r\n<TITLE>Page</TITLE>\r\n</HEAD>\r\n"),
        QStringLiteral("<!-- a comment\r\nover <B>two</B> lines\r\n-->after\r\n"),
        QStringLiteral("<A\r\nHREF=\"x\"\r\nTITLE=y>link</A>\n<P>\rpara\n\n<!--\n-->\r"
                       "<IMG SRC=a.gif>"),
        QStringLiteral("x-->\n--> still\n<!---->\n<!-- > -->\n<!-\n-->\n<\n!--\n--\n>"),
        QStringLiteral("<A HREF=\"x\n"),
        QStringLiteral("\n\n<\n\r\n"),
        QStringLiteral(
            "<META\r\nNAME=\"x\"\r\nCONTENT=\"Modular DocBook\">\r\n<P\r\n>x\n<!--\n-->"),
        QStringLiteral("<A\n\nB>\r\r<\r\n\r\n>"),
    };
    for (const QString &text : texts) {
        const std::string whole = letters(documentClasses(text), text.size());
        // The single scan is the reference, so this shows that both ways agree, while the tables
        // above fix what the classes are.
        EXPECT_EQ(scannedLineByLine(text, true), whole) << text.toStdString();
        EXPECT_EQ(scannedLineByLine(text, false), withoutBreaks(text, whole)) << text.toStdString();
    }
}

TEST(ScanState, survivesItsIntegerForm)
{
    for (const ColourClass cls :
         {ColourClass::Text, ColourClass::Tag, ColourClass::Attribute, ColourClass::Comment}) {
        for (const bool inTag : {false, true}) {
            for (const bool inComment : {false, true}) {
                // All 4 x 2 x 2 = 16 combinations are tried, whether or not a scan would leave
                // them.
                const ScanState state{cls, inTag, inComment};
                // Negative numbers are kept for the start of a document, so a stored state must
                // not become one.
                EXPECT_GE(state.toInt(), 0);
                EXPECT_EQ(ScanState::fromInt(state.toInt()), state);
            }
        }
    }
}

TEST(ScanState, anyIntegerGivesAStateAndNegativeOnesTheStartOfADocument)
{
    EXPECT_EQ(ScanState::fromInt(-1), ScanState{});
    EXPECT_EQ(ScanState::fromInt(INT_MIN), ScanState{});
    // Large values put bits beyond those tried by the loop below, which runs through every pattern
    // of the lowest six.
    std::vector<int> values{INT_MAX, 0x7fff'fff0};
    for (int value = 0; value < 64; ++value)
        values.push_back(value);
    for (const int value : values) {
        const ScanState state = ScanState::fromInt(value);
        // Relies on Comment having the highest number among the classes; one added after it would
        // need this bound changed.
        EXPECT_LE(int(state.current), int(ColourClass::Comment)) << value;
        // The states are compared, not the numbers, so different integers may stand for the same
        // state.
        EXPECT_EQ(ScanState::fromInt(state.toInt()), state) << value;
    }
}

// ---- Typing ----------------------------------------------------------------------------------

struct TypingCase {
    const char *name;
    // The document as it is before the key goes in; the typed character is not part of it.
    const char16_t *text;
    int caret;
    char16_t key;
    // The flag comes from earlier keys and cannot be read from the text: a blank after "<A" starts
    // attributes when it is true and keeps the format when it is false.
    bool tagNameOpenBefore;
    TypingDecision expected;
    bool tagNameOpenAfter;
};

void PrintTo(const TypingCase &c, std::ostream *os)
{
    *os << c.name;
}

// No insertion class and nothing to repaint: the character takes on the format already in use.
constexpr TypingDecision Keep{};
constexpr TypingDecision TagClass{ColourClass::Tag};
constexpr TypingDecision AttributeClass{ColourClass::Attribute};
constexpr TypingDecision CommentClass{ColourClass::Comment};
constexpr TypingDecision TextIfDifferent{ColourClass::Text, true};

// The range runs from the '!' through the character at the caret, if there is one. "<!-" with
// caret 3 gives start 1 and length 2; "<!->" with the same caret gives length 3, as the '>' at 3
// is included.
TypingDecision commentRepainting(int start, int length)
{
    return {ColourClass::Comment, false, start, length};
}

class TypingDecisionCase : public ::testing::TestWithParam<TypingCase> {};

TEST_P(TypingDecisionCase, choosesTheClassOfTheTypedCharacter)
{
    const TypingCase &c = GetParam();
    TypingState state{c.tagNameOpenBefore};
    // Has to come before the check of the flag, because the call updates the state.
    EXPECT_EQ(typingDecision(QString::fromUtf16(c.text), c.caret, QChar(c.key), state), c.expected);
    EXPECT_EQ(state.tagNameOpen, c.tagNameOpenAfter);
}

// The flag is set by '<' and cleared by '>', by a blank that ends the name, and by typing in a
// comment. A Tab leaves it set, and so does a letter outside tags. A dash repaints only with a '!'
// before the caret and a character in between, so the first dash after "<!" keeps the format.
INSTANTIATE_TEST_SUITE_P(
    Cases, TypingDecisionCase,
    ::testing::Values(
        TypingCase{"lessThanOpensTagName", u"ab", 2, u'<', false, TagClass, true},
        TypingCase{"greaterThanClosesTagName", u"<B", 2, u'>', true, TagClass, false},
        TypingCase{"blankAfterTagNameStartsAttributes", u"<A", 2, u' ', true, AttributeClass,
                   false},
        TypingCase{"blankWithTagNameClosedKeepsFormat", u"<A", 2, u' ', false, Keep, false},
        TypingCase{"tabAfterTagNameKeepsFormat", u"<A", 2, u'\t', true, Keep, true},
        TypingCase{"letterInTagNameKeepsFormat", u"<A", 2, u'B', true, Keep, true},
        TypingCase{"letterAfterBlankInTag", u"<A HREF", 7, u'x', false, AttributeClass, false},
        TypingCase{"letterAfterLineBreakInTag", u"<META\nNAME", 10, u'x', false, AttributeClass,
                   false},
        TypingCase{"letterAfterTabInTag", u"<A\tHREF", 7, u'x', false, AttributeClass, false},
        TypingCase{"outsideTagsTextWhenDifferent", u"<B>bold", 7, u'x', false, TextIfDifferent,
                   false},
        TypingCase{"outsideTagsLeavesTagNameFlag", u"x", 1, u'y', true, TextIfDifferent, true},
        TypingCase{"inCommentClosesTagName", u"<!-- a", 6, u'x', true, CommentClass, false},
        TypingCase{"lessThanInComment", u"<!-- a", 6, u'<', false, CommentClass, false},
        TypingCase{"secondDashRepaintsOpener", u"<!-", 3, u'-', false, commentRepainting(1, 2),
                   false},
        TypingCase{"dashAfterBangAndAnyCharacterOpensComment", u"<!x", 3, u'-', false,
                   commentRepainting(1, 2), false},
        TypingCase{"dashRepaintsUpToTheCharacterAtTheCaret", u"<!->", 3, u'-', false,
                   commentRepainting(1, 3), false},
        TypingCase{"dashLaterInCommentRepaintsFromTheBang", u"<!-- a -", 8, u'-', false,
                   commentRepainting(1, 7), false},
        TypingCase{"dashWithNoBangBeforeTheCaret", u"<!-- x -->", 1, u'-', false, CommentClass,
                   false},
        TypingCase{"firstDashAfterBangKeepsFormat", u"<!", 2, u'-', true, Keep, true},
        TypingCase{"caretPastTheEndClamped", u"<!-", 99, u'-', false, commentRepainting(1, 2),
                   false},
        TypingCase{"dashInText", u"a-", 2, u'-', false, TextIfDifferent, false}),
    [](const ::testing::TestParamInfo<TypingCase> &caseInfo) { return caseInfo.param.name; });

// Types `keys` one after the other at the end of an empty document as the editor does: each
// decision sets the insertion format (none keeps it) and repaints first. Returns the class of
// every character as a letter.
std::string typed(const QString &keys)
{
    QString text;
    std::string classes;
    // Lives across keys, since a decision without an insertion class leaves the previous one in
    // force.
    ColourClass format = ColourClass::Text;
    TypingState state;
    for (const QChar key : keys) {
        // Decided on the text without the new key, with the caret at its end.
        const TypingDecision decision = typingDecision(text, int(text.size()), key, state);
        // Done before the new letter is added, so the range may cover only characters already
        // typed; one reaching further would index past the string.
        for (int i = 0; i < decision.repaintLength; ++i)
            classes[std::size_t(decision.repaintStart + i)] = letter(ColourClass::Comment);
        // onlyIfDifferent can be ignored here, because assigning the class that is already set
        // changes nothing.
        if (decision.insertion)
            format = *decision.insertion;
        text.append(key);
        classes.push_back(letter(format));
    }
    return classes;
}

// In "a<B>b" the '<' sets the tag class, the 'B' keeps it, the '>' sets it again and the last 'b'
// returns to text.
TEST(Typing, aTagTypedKeyByKeyTakesTheTagClass)
{
    EXPECT_EQ(typed(QStringLiteral("<B>")), "TTT");
    EXPECT_EQ(typed(QStringLiteral("a<B>b")), "xTTTx");
}

// The blank itself already counts as attribute, so "<A HREF=x>" gives two T, seven A and a T for
// the '>'.
TEST(Typing, aBlankAfterTheTagNameStartsTheAttributes)
{
    EXPECT_EQ(typed(QStringLiteral("<A HREF=x>link</A>")), "TTAAAAAAATxxxxTTTT");
}

// "<!-" is first typed as TTT. The second dash repaints positions 1 and 2 and is itself inserted
// as comment, giving TCCC; the closing '>' is still comment, and the 'y' after it is text.
TEST(Typing, theSecondDashOfACommentOpenerRepaintsItAsComment)
{
    // The '<' keeps the tag class until the document is coloured as a whole.
    EXPECT_EQ(typed(QStringLiteral("<!-- x -->y")), "TCCCCCCCCCx");
}

} // namespace
