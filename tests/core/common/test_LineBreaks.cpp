#include "core/common/LineBreaks.h"

#include <QString>

#include <gtest/gtest.h>

#include <random>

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

TEST(LineBreaks, aTextWithRoomToSpareTakesItsCrLfBreaksInPlace)
{
    const struct {
        const char16_t *text;
        const char16_t *crLf;
    } cases[] = {
        {u"a\nb\n", u"a\r\nb\r\n"},
        {u"\na\r\nb\rc\n\n", u"\r\na\r\nb\r\nc\r\n\r\n"},
        {u"\r\r\n\n\r", u"\r\n\r\n\r\n\r\n"},
    };
    for (const auto &c : cases) {
        QString text = QString::fromUtf16(c.text);
        text.reserve(text.size() * 2);
        const QChar *before = text.constData();
        const QString converted = vm::common::withCrLfBreaksFromAny(std::move(text));
        EXPECT_EQ(converted, QString::fromUtf16(c.crLf));
        EXPECT_EQ(converted.constData(), before);
    }
}

// Both ways of writing the breaks, in place and into a new text, against a character-by-character
// conversion of many short texts of breaks and letters.
TEST(LineBreaks, everyMixOfBreaksIsWrittenAsACharacterByCharacterConversionWritesIt)
{
    const char16_t alphabet[] = {u'\r', u'\n', u'a', u'\u00e9'};
    std::mt19937 random(1); // the same texts on every run
    for (int round = 0; round < 3000; ++round) {
        QString text;
        const int length = int(random() % 24);
        for (int i = 0; i < length; ++i)
            text += QChar(alphabet[random() % 4]);
        QString expected;
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text[i] == u'\r' || text[i] == u'\n') {
                expected += u"\r\n";
                if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                    ++i;
            } else {
                expected += text[i];
            }
        }
        QString roomy = text;
        roomy.reserve(text.size() * 2 + 1);
        ASSERT_EQ(vm::common::withCrLfBreaksFromAny(text), expected) << text.toStdString();
        ASSERT_EQ(vm::common::withCrLfBreaksFromAny(std::move(roomy)), expected)
            << text.toStdString();
    }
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

TEST(LineBreaks, bytesTakeCrLfBreaksAndTellWhichBreaksTheyHad)
{
    using vm::common::CrLfBreak;
    using vm::common::LoneCrBreak;
    using vm::common::LoneLfBreak;
    const struct {
        QByteArray bytes;
        QByteArray crLf; // empty: the bytes are their own CR LF form
        unsigned seen;
        unsigned first;
    } cases[] = {
        {"", "", 0, 0},
        {"no break at all", "", 0, 0},
        {"a\r\nb\r\n", "", CrLfBreak, CrLfBreak},
        {"a\nb\n", "a\r\nb\r\n", LoneLfBreak, LoneLfBreak},
        {"a\rb\r", "a\r\nb\r\n", LoneCrBreak, LoneCrBreak},
        {"\n\r", "\r\n\r\n", LoneLfBreak | LoneCrBreak, LoneLfBreak},
        {"\r\r\n\n", "\r\n\r\n\r\n", CrLfBreak | LoneCrBreak | LoneLfBreak, LoneCrBreak},
        {"x\r", "x\r\n", LoneCrBreak, LoneCrBreak},
        // Past the first sixteen bytes, a pair cut by a block's end, UTF-8 beside the breaks.
        {"0123456789abcde\r\n0123456789abcdef\ncaf\xc3\xa9\r\xe2\x82\xac\r\n",
         "0123456789abcde\r\n0123456789abcdef\r\ncaf\xc3\xa9\r\n\xe2\x82\xac\r\n",
         CrLfBreak | LoneLfBreak | LoneCrBreak, CrLfBreak},
        {"0123456789abcdefghijklmnopqrstu\r\nv", "", CrLfBreak, CrLfBreak},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.bytes.toStdString());
        vm::common::LineBreakKinds kinds;
        const std::optional<QByteArray> crLf = vm::common::bytesWithCrLfBreaks(c.bytes, kinds);
        EXPECT_EQ(crLf.has_value(), !c.crLf.isEmpty());
        if (crLf) {
            EXPECT_EQ(*crLf, c.crLf);
        }
        EXPECT_EQ(kinds.seen, c.seen);
        EXPECT_EQ(kinds.first, c.first);
        // The bytes give the text that the text's own conversion gives.
        EXPECT_EQ(QString::fromUtf8(crLf ? *crLf : c.bytes),
                  vm::common::withCrLfBreaksFromAny(QString::fromUtf8(c.bytes)));
    }
}
