#include "core/common/LineBreaks.h"

#include <QString>

#include <gtest/gtest.h>

using vm::common::withCrLfBreaks;
using vm::common::withLfBreaks;

namespace {

struct BreakCase {
    const char *name;
    const char16_t *lf;   // the text with '\n' breaks
    const char16_t *crLf; // the same text in the engine's form
};

// clang-format off
const BreakCase BreakCases[] = {
    {"empty",              u"",             u""},
    {"noBreak",            u"<P>text",      u"<P>text"},
    {"oneBreak",           u"a\nb",         u"a\r\nb"},
    {"breakFirstAndLast",  u"\nab\n",       u"\r\nab\r\n"},
    {"onlyBreaks",         u"\n\n\n",       u"\r\n\r\n\r\n"},
    {"nonAsciiAroundBreak",u"\u00e9\n\u20ac\n\U0001F600", u"\u00e9\r\n\u20ac\r\n\U0001F600"},
};
// clang-format on

class LineBreaks : public ::testing::TestWithParam<BreakCase> {};

TEST_P(LineBreaks, convertBothWays)
{
    const QString lf = QString::fromUtf16(GetParam().lf);
    const QString crLf = QString::fromUtf16(GetParam().crLf);
    EXPECT_EQ(withCrLfBreaks(lf), crLf);
    EXPECT_EQ(withLfBreaks(crLf), lf);
}

INSTANTIATE_TEST_SUITE_P(Cases, LineBreaks, ::testing::ValuesIn(BreakCases),
                         [](const ::testing::TestParamInfo<BreakCase> &caseInfo) {
                             return caseInfo.param.name;
                         });

TEST(LineBreaks, anyKindOfBreakBecomesCrLf)
{
    const struct {
        const char16_t *text;
        const char16_t *crLf;
    } cases[] = {
        {u"", u""},
        {u"a\nb\n", u"a\r\nb\r\n"},
        {u"a\rb\r", u"a\r\nb\r\n"},
        {u"a\r\nb\nc\rd\r\n", u"a\r\nb\r\nc\r\nd\r\n"},
        {u"\n\r", u"\r\n\r\n"},
        {u"\r\r\n\n", u"\r\n\r\n\r\n"},
        {u"x\r", u"x\r\n"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(vm::common::withCrLfBreaksFromAny(QString::fromUtf16(c.text)),
                  QString::fromUtf16(c.crLf))
            << QString::fromUtf16(c.text).toStdString();
    // A text in the engine's form already is handed back without a copy.
    const QString engineForm = QStringLiteral("<P>\r\n</P>\r\n");
    EXPECT_EQ(vm::common::withCrLfBreaksFromAny(engineForm).constData(), engineForm.constData());
}

TEST(LineBreaks, loneCarriageReturnsAndLineFeedsInTheEnginesFormStay)
{
    EXPECT_EQ(withLfBreaks(u"a\rb\r\nc\nd\r"), u"a\rb\nc\nd\r");
    EXPECT_EQ(withLfBreaks(u"\r\r\n\n"), u"\r\n\n");
    // A CR already before a line feed is kept, and the line feed still gets its own CR.
    EXPECT_EQ(withCrLfBreaks(u"a\r\nb"), u"a\r\r\nb");
}

// A page of some megabytes with a comment every few lines, converted and converted back, gives
// the bytes a character-by-character conversion gives.
TEST(LineBreaks, aBigPageOfManyCommentsConvertsCharacterForCharacter)
{
    QString page;
    for (int line = 0; page.size() < 3 * 1024 * 1024; ++line) {
        page +=
            QStringLiteral("<P CLASS=\"x%1\">Some text of the line, \u00e9t\u00e9</P>").arg(line);
        if (line % 3 == 0)
            page += QStringLiteral("<!-- a comment -->");
        page += u'\n';
    }
    QString expected;
    expected.reserve(page.size() * 2);
    for (const QChar c : page) {
        if (c == u'\n')
            expected += u'\r';
        expected += c;
    }
    const QString crLf = withCrLfBreaks(page);
    EXPECT_TRUE(crLf == expected);
    EXPECT_TRUE(withLfBreaks(crLf) == page);
}

} // namespace
