/*
 * Runs findEnclosingTag over a table of texts and caret positions and compares the whole result,
 * so a wrong value in one field fails the case. A case's name serves both as the test's suffix and
 * as its printed form.
 */
#include "core/colouring/EnclosingTag.h"

#include <QString>

#include <gtest/gtest.h>

#include <ostream>

namespace vm::colouring {

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stand in the namespace of
// EnclosingTag, outside the unnamed one below.
void PrintTo(const EnclosingTag &t, std::ostream *os)
{
    *os << "{inside " << t.inside << ", start " << t.start << ", end " << t.end << ", afterBlank "
        << t.afterBlank << ", inComment " << t.inComment << "}";
}

} // namespace vm::colouring

using namespace vm::colouring;
using namespace Qt::StringLiterals;

namespace {

struct EnclosingCase {
    const char *name;
    QString text;
    // Counts the characters before the caret: 0 is before the first one, and a value beyond the
    // text's size is allowed.
    int caret;
    EnclosingTag expected;
};

void PrintTo(const EnclosingCase &c, std::ostream *os)
{
    *os << c.name;
}

class FindEnclosingTag : public ::testing::TestWithParam<EnclosingCase> {};

// inside, start, end, afterBlank, inComment
constexpr EnclosingTag Outside{};

} // namespace

TEST_P(FindEnclosingTag, looksBackForTheTagAroundTheCaret)
{
    const EnclosingCase &c = GetParam();
    EXPECT_EQ(findEnclosingTag(c.text, c.caret), c.expected);
}

// In "x<a href=y>" the '<' is at 1 and the '>' at 10. Caret 3 follows the 'a', so no blank lies
// between '<' and caret; caret 6 has the blank at 3 behind it, hence afterBlank. An end of -1
// means that the text ends, or another '<' comes, before a '>'.
INSTANTIATE_TEST_SUITE_P(
    Cases, FindEnclosingTag,
    ::testing::Values(
        EnclosingCase{"inName", u"x<a href=y>"_s, 3, {true, 1, 10, false, false}},
        EnclosingCase{"afterBlank", u"x<a href=y>"_s, 6, {true, 1, 10, true, false}},
        EnclosingCase{"beforeClosingBracket", u"x<a href=y>"_s, 10, {true, 1, 10, true, false}},
        EnclosingCase{"afterClosingBracket_outside", u"<b>text"_s, 5, Outside},
        EnclosingCase{"justAfterClosingBracket_outside", u"<b>text"_s, 3, Outside},
        EnclosingCase{"noTagBefore_outsideEvenAfterBlank", u"plain text"_s, 8, Outside},
        EnclosingCase{"caretOnOpeningBracket_outside", u"x<b>"_s, 1, Outside},
        EnclosingCase{"caretAtStart_outside", u"<b>"_s, 0, Outside},
        EnclosingCase{"firstCharacterIsExamined", u"<abc"_s, 3, {true, 0, -1, false, false}},
        EnclosingCase{"comment", u"<!-- note -->"_s, 6, {true, 0, 12, true, true}},
        EnclosingCase{
            "bangWithoutDash_notComment", u"<!DOCTYPE html>"_s, 3, {true, 0, 14, false, false}},
        EnclosingCase{"bangAtEnd_notComment", u"<!"_s, 2, {true, 0, -1, false, false}},
        EnclosingCase{"noClosingBracket_endUnknown", u"<a href"_s, 5, {true, 0, -1, true, false}},
        EnclosingCase{"anotherTagFirst_endUnknown", u"<a <b>"_s, 2, {true, 0, -1, false, false}},
        EnclosingCase{"caretPastTheEnd_clamped", u"<ab"_s, 99, {true, 0, -1, false, false}},
        EnclosingCase{"lineBreakCountsAsBlank", u"<a\r\nb>"_s, 5, {true, 0, 5, true, false}},
        EnclosingCase{"tabCountsAsBlank", u"<a\tb>"_s, 4, {true, 0, 4, true, false}}),
    [](const ::testing::TestParamInfo<EnclosingCase> &caseInfo) { return caseInfo.param.name; });
