#include "core/common/TextCodec.h"

#include <QStringDecoder>

#include <array>

namespace vm::common {

namespace {

// Windows-1252 bytes 0x80 to 0x9F; 0 marks the five undefined bytes, which decode as the
// C1 control of the same code, as the system's own conversion does.
constexpr std::array<char16_t, 32> cp1252High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

const QByteArray bom("\xEF\xBB\xBF", 3);

} // namespace

DecodedText decodeText(const QByteArray &bytes)
{
    const bool hasBom = bytes.startsWith(bom);
    const QByteArray body = hasBom ? bytes.mid(3) : bytes;
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = utf8.decode(body);
    if (!utf8.hasError())
        return {text, hasBom ? TextEncoding::Utf8WithBom : TextEncoding::Utf8};
    text.resize(bytes.size());
    QChar *out = text.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        char16_t c = b;
        if (b >= 0x80 && b <= 0x9F && cp1252High[b - 0x80] != 0)
            c = cp1252High[b - 0x80];
        out[i] = QChar(c);
    }
    return {text, TextEncoding::Windows1252};
}

DecodedText decodeTextPrefix(const QByteArray &bytes)
{
    DecodedText decoded = decodeText(bytes);
    // A UTF-8 character is at most four bytes: at most three of them can be cut off.
    for (int cut = 1;
         decoded.encoding == TextEncoding::Windows1252 && cut <= 3 && cut < bytes.size(); ++cut) {
        DecodedText shorter = decodeText(bytes.chopped(cut));
        if (shorter.encoding != TextEncoding::Windows1252)
            decoded = std::move(shorter);
    }
    return decoded;
}

std::optional<QByteArray> encodeText(const QString &text, TextEncoding encoding)
{
    if (encoding != TextEncoding::Windows1252) {
        QByteArray bytes = text.toUtf8();
        return encoding == TextEncoding::Utf8WithBom ? bom + bytes : bytes;
    }
    QByteArray bytes(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            bytes[i] = static_cast<char>(c);
            continue;
        }
        int found = -1;
        for (int k = 0; k < 32; ++k) {
            if (cp1252High[k] == c || (cp1252High[k] == 0 && c == 0x80 + k)) {
                found = 0x80 + k;
                break;
            }
        }
        if (found < 0)
            return std::nullopt;
        bytes[i] = static_cast<char>(found);
    }
    return bytes;
}

} // namespace vm::common
