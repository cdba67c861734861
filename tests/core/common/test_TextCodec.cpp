#include "core/common/TextCodec.h"

#include <gtest/gtest.h>

using namespace vm::common;

struct CodecCase {
    const char *name;
    QByteArray bytes;
    TextEncoding encoding;
    QString text;
};

class TextCodecCases : public ::testing::TestWithParam<CodecCase> {};

TEST_P(TextCodecCases, decodesAndEncodesBackByteForByte)
{
    const auto &c = GetParam();
    const DecodedText decoded = decodeText(c.bytes);
    EXPECT_EQ(decoded.encoding, c.encoding);
    EXPECT_EQ(decoded.text, c.text);
    EXPECT_EQ(encodeText(decoded.text, decoded.encoding), c.bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextCodecCases,
    ::testing::Values(
        CodecCase{"ascii", "<p>\r\nx\n", TextEncoding::Utf8, QStringLiteral("<p>\r\nx\n")},
        CodecCase{"utf8", "caf\xc3\xa9 \xe2\x82\xac", TextEncoding::Utf8,
                  QStringLiteral("caf\u00e9 \u20ac")},
        CodecCase{"utf8Bom", "\xef\xbb\xbfhi", TextEncoding::Utf8WithBom, QStringLiteral("hi")},
        CodecCase{"cp1252", "caf\xe9 \x80 \x93\x81", TextEncoding::Windows1252,
                  QStringLiteral("caf\u00e9 \u20ac \u201c\u0081")},
        CodecCase{"bomAfterBom", "\xef\xbb\xbf\xef\xbb\xbfhi", TextEncoding::Utf8WithBom,
                  QStringLiteral("\ufeffhi")},
        CodecCase{"leadingZeroWidthNoBreakSpaceInCp1252", "\xef\xbb\xbf\xff",
                  TextEncoding::Windows1252, QStringLiteral("\u00ef\u00bb\u00bf\u00ff")},
        CodecCase{"empty", "", TextEncoding::Utf8, QString()}),
    [](const auto &caseInfo) { return std::string(caseInfo.param.name); });

TEST(TextCodec, aCharacterWindows1252CannotHold_isNeverDropped)
{
    EXPECT_FALSE(encodeText(QStringLiteral("\u0416"), TextEncoding::Windows1252).has_value());
    EXPECT_EQ(encodeText(QStringLiteral("\u0416"), TextEncoding::Utf8), QByteArray("\xd0\x96"));
}

TEST(TextCodec, aPrefixCutInsideAUtf8Character_staysUtf8)
{
    using vm::common::decodeTextPrefix;
    using vm::common::TextEncoding;
    // "é€" is C3 A9 E2 82 AC; cut after one or two bytes of the euro sign.
    for (const QByteArray &cut :
         {QByteArray("caf\xC3\xA9\xE2"), QByteArray("caf\xC3\xA9\xE2\x82")}) {
        const auto decoded = decodeTextPrefix(cut);
        EXPECT_EQ(decoded.encoding, TextEncoding::Utf8);
        EXPECT_EQ(decoded.text, QString::fromUtf8("caf\xC3\xA9"));
    }
    // Real Windows-1252 text stays Windows-1252, whole.
    const auto latin = decodeTextPrefix(QByteArray("caf\xE9 \xE9t\xE9"));
    EXPECT_EQ(latin.encoding, TextEncoding::Windows1252);
    EXPECT_EQ(latin.text.size(), 8);
}
