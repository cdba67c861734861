#include "core/common/TextCodec.h"

#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#define VM_TEXT_CODEC_SSE2 1
#include <emmintrin.h>
#else
#define VM_TEXT_CODEC_SSE2 0
#endif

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

namespace {

// Strict UTF-8 to UTF-16 in one pass: false at the first byte that does not begin or continue
// a well-formed sequence (an overlong form, a surrogate, a code point above U+10FFFF, a cut
// sequence), which is where Qt's own decoder reports an error too. Runs of ASCII, the bulk of
// a page, are widened sixteen bytes at a time.
bool decodeUtf8(const unsigned char *s, qsizetype n, QString &text)
{
    text.resize(n); // never more UTF-16 units than bytes
    char16_t *const begin = reinterpret_cast<char16_t *>(text.data());
    char16_t *d = begin;
    qsizetype i = 0;
    const auto continuation = [s](qsizetype at) { return (s[at] & 0xC0) == 0x80; };
    while (i < n) {
#if VM_TEXT_CODEC_SSE2
        const __m128i zero = _mm_setzero_si128();
        while (i + 16 <= n) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + i));
            if (_mm_movemask_epi8(bytes) != 0)
                break;
            _mm_storeu_si128(reinterpret_cast<__m128i *>(d), _mm_unpacklo_epi8(bytes, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i *>(d + 8), _mm_unpackhi_epi8(bytes, zero));
            i += 16;
            d += 16;
        }
        if (i >= n)
            break;
#endif
        const unsigned c = s[i];
        if (c < 0x80) {
            *d++ = char16_t(c);
            ++i;
        } else if (c < 0xC2) {
            return false; // a continuation byte, or the lead of an overlong two-byte form
        } else if (c < 0xE0) {
            if (i + 1 >= n || !continuation(i + 1))
                return false;
            *d++ = char16_t(((c & 0x1F) << 6) | (s[i + 1] & 0x3F));
            i += 2;
        } else if (c < 0xF0) {
            if (i + 2 >= n || !continuation(i + 1) || !continuation(i + 2))
                return false;
            if ((c == 0xE0 && s[i + 1] < 0xA0) || (c == 0xED && s[i + 1] >= 0xA0))
                return false; // overlong, or a surrogate
            *d++ = char16_t(((c & 0x0F) << 12) | ((s[i + 1] & 0x3F) << 6) | (s[i + 2] & 0x3F));
            i += 3;
        } else if (c < 0xF5) {
            if (i + 3 >= n || !continuation(i + 1) || !continuation(i + 2) || !continuation(i + 3))
                return false;
            if ((c == 0xF0 && s[i + 1] < 0x90) || (c == 0xF4 && s[i + 1] >= 0x90))
                return false; // overlong, or above U+10FFFF
            const char32_t point = ((c & 0x07) << 18) | ((s[i + 1] & 0x3F) << 12) |
                                   ((s[i + 2] & 0x3F) << 6) | (s[i + 3] & 0x3F);
            *d++ = char16_t(0xD800 + ((point - 0x10000) >> 10));
            *d++ = char16_t(0xDC00 + ((point - 0x10000) & 0x3FF));
            i += 4;
        } else {
            return false;
        }
    }
    text.truncate(d - begin);
    return true;
}

} // namespace

DecodedText decodeText(const QByteArray &bytes)
{
    const bool hasBom = bytes.startsWith(bom);
    const qsizetype skip = hasBom ? 3 : 0;
    QString text;
    if (decodeUtf8(reinterpret_cast<const unsigned char *>(bytes.constData()) + skip,
                   bytes.size() - skip, text))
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
