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
