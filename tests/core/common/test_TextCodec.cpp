#include "core/common/TextCodec.h"

#include "core/common/LineBreaks.h"

#include <QBuffer>
#include <QStringDecoder>

#include <gtest/gtest.h>

#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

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

namespace {

// What Qt's own strict UTF-8 decoder makes of `bytes`: the text, or nothing when it reports an
// error. The program's decoder must agree with it on every input, since that decides between
// UTF-8 and Windows-1252.
std::optional<QString> qtUtf8(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    const QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return std::nullopt;
    return text;
}

} // namespace

TEST(TextCodec, utf8IsDecidedAndDecodedAsQtsStrictDecoderDoes)
{
    const QByteArray edges[] = {
        "plain ASCII, longer than sixteen bytes, so the wide path runs",
        "\xc3\xa9t\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80 "
        "\xce\x95\xce\xbb\xce\xbb\xce\xac\xce\xb4\xce\xb1",
        "\xef\xbf\xbe\xef\xbf\xbf", // the noncharacters U+FFFE and U+FFFF
        "\xf4\x8f\xbf\xbf",         // U+10FFFF, the last code point
        "\xf4\x90\x80\x80",         // above it
        "\xed\x9f\xbf",             // U+D7FF, below the surrogates
        "\xed\xa0\x80",             // a surrogate
        "\xee\x80\x80",             // U+E000, above them
        "\xc0\xaf",
        "\xc1\xbf", // overlong two-byte forms
        "\xe0\x80\xaf",
        "\xe0\x9f\xbf",
        "\xe0\xa0\x80", // overlong three-byte forms, and the first
        "\xf0\x80\x80\xaf",
        "\xf0\x8f\xbf\xbf",
        "\xf0\x90\x80\x80",
        "\x80",
        "\xbf",
        "a\x80"
        "b", // lone continuation bytes
        "\xc3",
        "\xe2\x82",
        "\xf0\x9f\x98", // sequences cut at the end
        "\xc3(",
        "\xe2(\xac",
        "\xf0\x9f(\x80", // broken in the middle
        "\xf5\x80\x80\x80",
        "\xf8\x88\x80\x80\x80",
        "\xfe",
        "\xff",
        "0123456789abcde\xc3\xa9",
        "0123456789abcdef\xc3\xa9", // at the end of a wide block
        "abc\xc3\xa9"
        "defghijklmnop\xe2\x82\xac"
        "qrstuvwxyz0123456789",           // inside wide blocks
        "abcdefgh\x80ijklmnopqrstuvwxyz", // ill-formed inside one
        "\xef\xbb\xbf\xef\xbb\xbfx",      // a byte-order mark inside the text stays a character
    };
    for (const QByteArray &bytes : edges) {
        SCOPED_TRACE(bytes.toHex().toStdString());
        const DecodedText decoded = decodeText(bytes);
        const std::optional<QString> qt =
            qtUtf8(bytes.startsWith("\xef\xbb\xbf") ? bytes.mid(3) : bytes);
        EXPECT_EQ(decoded.encoding != TextEncoding::Windows1252, qt.has_value());
        const QByteArrayView afterBom =
            QByteArrayView(bytes).sliced(decoded.encoding == TextEncoding::Utf8WithBom ? 3 : 0);
        EXPECT_EQ(vm::common::isWellFormedUtf8(afterBom), qt.has_value());
        if (qt) {
            EXPECT_EQ(decoded.text, *qt);
        }
    }
}

// Reading a device a chunk at a time gives what decoding all its bytes at once gives, wherever
// the chunks cut the characters, and stops at a NUL byte or past the largest size.
TEST(TextCodec, aStreamDecodesAsTheWholeBytesDoWhereverTheChunksEnd)
{
    const QByteArray inputs[] = {
        "",
        "ab",
        "\xef\xbb",
        "\xef\xbb\xbf",
        "\xef\xbb\xbf<p>\xc3\xa9t\xc3\xa9</p>\r\n",
        "\xe2\x82\xac\xf0\x9f\x98\x80\xce\x95\xe2\x82\xac\xf0\x9f\x98\x80 and some ASCII after it",
        "caf\xe9 cr\xe8me \x80 Windows-1252 all along",
        "valid \xc3\xa9 first, then \xe2\x82",
        "ASCII for more than sixteen bytes, then \xed\xa0\x80 a surrogate",
    };
    for (const QByteArray &bytes : inputs) {
        const DecodedText whole = decodeText(bytes);
        for (const qsizetype chunk : {1, 2, 3, 4, 5, 7, 16, 1 << 20}) {
            SCOPED_TRACE(bytes.toHex().toStdString() + " in chunks of " + std::to_string(chunk));
            QBuffer device;
            device.setData(bytes);
            ASSERT_TRUE(device.open(QIODevice::ReadOnly));
            const StreamedText streamed = decodeTextStream(device, 1000, chunk);
            EXPECT_EQ(streamed.problem, StreamProblem::None);
            EXPECT_EQ(streamed.decoded.encoding, whole.encoding);
            EXPECT_EQ(streamed.decoded.text, whole.text);
        }
    }
    for (const qsizetype chunk : {1, 4, 1 << 20}) {
        QBuffer nul;
        nul.setData(QByteArray("<p>\0</p>", 8));
        ASSERT_TRUE(nul.open(QIODevice::ReadOnly));
        EXPECT_EQ(decodeTextStream(nul, 1000, chunk).problem, StreamProblem::NulByte);
        QBuffer big;
        big.setData(QByteArray(11, 'x'));
        ASSERT_TRUE(big.open(QIODevice::ReadOnly));
        EXPECT_EQ(decodeTextStream(big, 10, chunk).problem, StreamProblem::TooLarge);
        big.seek(0);
        EXPECT_EQ(decodeTextStream(big, 11, chunk).decoded.text, QString(11, u'x'));
    }
}

// Decoding with CR LF breaks, whole or in pieces side by side, gives what decoding and then
// making every break CR LF gives, wherever the pieces are cut: inside a character, between the
// CR and the LF of a pair, before a lone break, or in a piece that is not UTF-8.
TEST(TextCodec, decodingWithCrLfBreaksGivesTheDecodedTextWithItsBreaksMadeCrLf)
{
    std::vector<QByteArray> inputs = {
        "",
        "\n",
        "\r",
        "\r\n",
        "\n\r",
        "\xef\xbb\xbf\n",
        "\xef\xbb\xbf\r\nx\r",
        "a\rb\nc\r\nd\n\re",
        "caf\xe9\ncr\xe8me\r",                                  // Windows-1252
        "\xc3\xa9\r\n\xe2\x82\xac\n\xf0\x9f\x98\x80\r\xc3\xa9", // all four lengths of UTF-8
        "valid for a while\r\nthen \xe2\x82 cut\n",
    };
    // Mixtures of short parts, so that pieces are cut everywhere.
    const char *const parts[] = {"a",
                                 "\r",
                                 "\n",
                                 "\r\n",
                                 "\xc3\xa9",
                                 "\xe2\x82\xac",
                                 "\xf0\x9f\x98\x80",
                                 "<p>",
                                 "0123456789abcdefghij"};
    std::mt19937 random(3); // the same texts on every run
    for (int round = 0; round < 400; ++round) {
        QByteArray bytes = round % 5 == 0 ? QByteArray("\xef\xbb\xbf") : QByteArray();
        const int length = int(random() % 40);
        for (int i = 0; i < length; ++i)
            bytes += parts[random() % std::size(parts)];
        if (round % 7 == 3 && !bytes.isEmpty())
            bytes[qsizetype(random() % quint32(bytes.size()))] = '\x80'; // no longer UTF-8
        inputs.push_back(bytes);
    }
    for (const QByteArray &bytes : inputs) {
        const DecodedText decoded = decodeText(bytes);
        const QString expected = withCrLfBreaksFromAny(decoded.text);
        for (const int pieces : {1, 2, 3, 4, 7, 16}) {
            SCOPED_TRACE(bytes.toHex().toStdString() + " in " + std::to_string(pieces) + " pieces");
            const DecodedText broken = decodeWithCrLfBreaks(bytes, 0, pieces);
            EXPECT_EQ(broken.encoding, decoded.encoding);
            EXPECT_EQ(broken.text, expected);
        }
        const DecodedText whole = decodeWithCrLfBreaks(bytes);
        EXPECT_EQ(whole.encoding, decoded.encoding);
        EXPECT_EQ(whole.text, expected);
    }
}
