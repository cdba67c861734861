#include "core/common/TextCodec.h"

#include "core/common/Concurrently.h"
#include "core/common/LineBreaks.h"

#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#define VM_TEXT_CODEC_SSE2 1
#include <emmintrin.h>
#else
#define VM_TEXT_CODEC_SSE2 0
#endif

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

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

// The length of the well-formed UTF-8 sequence that begins at s[i] (1 to 4), 0 when the byte
// there does not begin one (a continuation byte, an overlong form, a surrogate, a code point
// above U+10FFFF), or -1 when the bytes end inside it.
qsizetype sequenceAt(const unsigned char *s, qsizetype i, qsizetype n)
{
    const unsigned c = s[i];
    const qsizetype length = c < 0x80   ? 1
                             : c < 0xC2 ? 0
                             : c < 0xE0 ? 2
                             : c < 0xF0 ? 3
                             : c < 0xF5 ? 4
                                        : 0;
    if (length <= 1)
        return length;
    if (i + length > n)
        return -1;
    for (qsizetype k = 1; k < length; ++k) {
        if ((s[i + k] & 0xC0) != 0x80)
            return 0;
    }
    if ((c == 0xE0 && s[i + 1] < 0xA0) || (c == 0xED && s[i + 1] >= 0xA0) ||
        (c == 0xF0 && s[i + 1] < 0x90) || (c == 0xF4 && s[i + 1] >= 0x90))
        return 0;
    return length;
}

// Strict UTF-8 to UTF-16: decodes the well-formed UTF-8 of [s, s + n) to `d`, which
// advances, and returns how many bytes it took. That is all of them; or fewer when the bytes
// end inside a sequence, which more bytes may complete; or fewer with `illFormed` set at the
// first byte that does not begin or continue a well-formed sequence (an overlong form, a
// surrogate, a code point above U+10FFFF), which is where Qt's own decoder reports an error
// too. Runs of ASCII, the bulk of a page, are widened sixteen bytes at a time. `d` needs room
// for n characters: never more UTF-16 units than bytes. The wide path never writes at or past
// `dEnd`, so that pieces of one text can be decoded side by side into their own places.
qsizetype decodeUtf8Part(const unsigned char *s, qsizetype n, char16_t *&d, bool &illFormed,
                         const char16_t *dEnd = nullptr)
{
    if (dEnd == nullptr)
        dEnd = d + n;
    qsizetype i = 0;
    while (i < n) {
#if VM_TEXT_CODEC_SSE2
        const __m128i zero = _mm_setzero_si128();
        while (i + 16 <= n && dEnd - d >= 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + i));
            const unsigned high = unsigned(_mm_movemask_epi8(bytes));
            // The block is widened whole even when a byte of it is not ASCII: the units up to
            // that byte are right, and the ones after it are written over. There is room, as
            // `d` never runs ahead of `i`.
            _mm_storeu_si128(reinterpret_cast<__m128i *>(d), _mm_unpacklo_epi8(bytes, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i *>(d + 8), _mm_unpackhi_epi8(bytes, zero));
            if (high != 0) {
                const auto ascii = qsizetype(std::countr_zero(high));
                i += ascii;
                d += ascii;
                break;
            }
            i += 16;
            d += 16;
        }
        if (i >= n)
            break;
#endif
        const unsigned c = s[i];
        const qsizetype length = sequenceAt(s, i, n);
        if (length < 0)
            return i; // cut: the rest of the sequence may come with more bytes
        if (length == 0) {
            illFormed = true;
            return i;
        }
        switch (length) {
        case 1:
            *d++ = char16_t(c);
            break;
        case 2:
            *d++ = char16_t(((c & 0x1F) << 6) | (s[i + 1] & 0x3F));
            break;
        case 3:
            *d++ = char16_t(((c & 0x0F) << 12) | ((s[i + 1] & 0x3F) << 6) | (s[i + 2] & 0x3F));
            break;
        default: {
            const char32_t point = ((c & 0x07) << 18) | ((s[i + 1] & 0x3F) << 12) |
                                   ((s[i + 2] & 0x3F) << 6) | (s[i + 3] & 0x3F);
            *d++ = char16_t(0xD800 + ((point - 0x10000) >> 10));
            *d++ = char16_t(0xDC00 + ((point - 0x10000) & 0x3FF));
            break;
        }
        }
        i += length;
    }
    return i;
}

// Windows-1252 bytes to `d`, which advances.
void decodeWindows1252(const unsigned char *s, qsizetype n, char16_t *&d)
{
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned b = s[i];
        *d++ = b >= 0x80 && b <= 0x9F && cp1252High[b - 0x80] != 0 ? cp1252High[b - 0x80]
                                                                   : char16_t(b);
    }
}

char16_t *unitsOf(QString &text)
{
    return reinterpret_cast<char16_t *>(text.data());
}

// Reads up to `size` bytes, fewer only at the end; -1 on a read error.
qint64 readFully(QIODevice &device, char *to, qint64 size)
{
    qint64 got = 0;
    while (got < size) {
        const qint64 part = device.read(to + got, size - got);
        if (part < 0)
            return -1;
        if (part == 0)
            break;
        got += part;
    }
    return got;
}

} // namespace

bool isWellFormedUtf8(QByteArrayView bytes)
{
    const auto *s = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
#if VM_TEXT_CODEC_SSE2
        // Runs of ASCII are passed over sixteen bytes at a time.
        for (; i + 16 <= n; i += 16) {
            const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + i));
            if (const unsigned high = unsigned(_mm_movemask_epi8(block)); high != 0) {
                i += std::countr_zero(high);
                break;
            }
        }
        if (i >= n)
            break;
#endif
        const qsizetype length = sequenceAt(s, i, n);
        if (length <= 0)
            return false;
        i += length;
    }
    return true;
}

DecodedText decodeText(const QByteArray &bytes)
{
    const bool hasBom = bytes.startsWith(bom);
    const qsizetype skip = hasBom ? 3 : 0;
    const auto *s = reinterpret_cast<const unsigned char *>(bytes.constData());
    QString text(bytes.size() - skip, Qt::Uninitialized);
    char16_t *d = unitsOf(text);
    bool illFormed = false;
    if (decodeUtf8Part(s + skip, bytes.size() - skip, d, illFormed) == bytes.size() - skip) {
        text.truncate(d - unitsOf(text));
        return {text, hasBom ? TextEncoding::Utf8WithBom : TextEncoding::Utf8};
    }
    text.resize(bytes.size());
    d = unitsOf(text);
    decodeWindows1252(s, bytes.size(), d);
    return {text, TextEncoding::Windows1252};
}

StreamedText decodeTextStream(QIODevice &device, qint64 maxBytes, qsizetype chunkBytes)
{
    StreamedText result;
    QString &text = result.decoded.text;
    const qint64 start = device.pos();
    const qint64 expected = device.isSequential() ? 0 : std::max<qint64>(0, device.size() - start);
    // Room for a sequence cut at the end of a chunk before the next one, and for a first chunk
    // long enough to hold a byte-order mark.
    QByteArray buffer(std::max<qsizetype>(chunkBytes, 3) + 3, Qt::Uninitialized);
    auto *const s = reinterpret_cast<unsigned char *>(buffer.data());
    const auto fail = [&result](StreamProblem problem) {
        result.problem = problem;
        result.decoded.text.clear();
        return result;
    };
    // A chunk read, with the checks of every chunk; its size, or -1 after a failure.
    qint64 total = 0;
    const auto readChunk = [&](qsizetype at, qsizetype want) -> qint64 {
        const qint64 got = readFully(device, buffer.data() + at, want);
        if (got < 0) {
            result.problem = StreamProblem::ReadError;
            return -1;
        }
        total += got;
        if (total > maxBytes) {
            result.problem = StreamProblem::TooLarge;
            return -1;
        }
        if (got > 0 && std::memchr(buffer.data() + at, 0, size_t(got)) != nullptr) {
            result.problem = StreamProblem::NulByte;
            return -1;
        }
        return got;
    };
    // The text grows when the device gives more than it said it held.
    qsizetype written = 0;
    const auto roomFor = [&](qsizetype units) {
        if (written + units > text.size())
            text.resize(std::max<qsizetype>(written + units, text.size() + text.size() / 2));
        return unitsOf(text) + written;
    };

    // Some room to spare, so that a text with LF breaks can take its CR LF breaks in place.
    const auto units = qsizetype(std::min<qint64>(expected, maxBytes));
    text.reserve(units + units / 32 + 16);
    text.resize(units);
    qsizetype carried = 0; // the start of a sequence cut at the end of the chunk before
    bool illFormed = false;
    for (bool first = true;; first = false) {
        const qsizetype want = first ? std::max<qsizetype>(chunkBytes, 3) : chunkBytes;
        const qint64 got = readChunk(carried, want);
        if (got < 0)
            return fail(result.problem);
        const qsizetype available = carried + qsizetype(got);
        qsizetype skip = 0;
        if (first && available >= 3 && std::memcmp(s, bom.constData(), 3) == 0) {
            result.decoded.encoding = TextEncoding::Utf8WithBom;
            skip = 3;
        }
        char16_t *d = roomFor(available);
        const qsizetype used = decodeUtf8Part(s + skip, available - skip, d, illFormed);
        written = d - unitsOf(text);
        if (illFormed)
            break;
        carried = available - skip - used;
        std::memmove(s, s + skip + used, size_t(carried));
        if (got < want) {
            illFormed = carried > 0; // the bytes end inside a sequence
            break;
        }
    }
    if (!illFormed) {
        text.truncate(written);
        return result;
    }

    // Not UTF-8: Windows-1252, the bytes read again from the start.
    result.decoded.encoding = TextEncoding::Windows1252;
    if (!device.seek(start))
        return fail(StreamProblem::ReadError);
    total = 0;
    written = 0;
    for (;;) {
        const qint64 got = readChunk(0, chunkBytes);
        if (got < 0)
            return fail(result.problem);
        char16_t *d = roomFor(qsizetype(got));
        decodeWindows1252(s, qsizetype(got), d);
        written += qsizetype(got);
        if (got < chunkBytes)
            break;
    }
    text.truncate(written);
    return result;
}

namespace {

// What a piece of the bytes holds: the UTF-16 units it decodes to, if it is well-formed UTF-8,
// and where its lone line breaks are (a CR not before an LF, an LF not after a CR).
struct BytesPiece {
    qsizetype from = 0;
    qsizetype to = 0;
    qsizetype units = 0;
    std::vector<qsizetype> loneBreaks;
};

void measure(const unsigned char *s, qsizetype n, BytesPiece &piece)
{
    qsizetype units = 0;
    for (qsizetype i = piece.from; i < piece.to; ++i) {
        const unsigned c = s[i];
        // Every byte but a continuation byte begins a unit; a four-byte lead begins two.
        units += qsizetype((c & 0xC0) != 0x80) + qsizetype(c >= 0xF0);
    }
    piece.units = units;
    if (piece.from == piece.to)
        return; // nothing to search, and no bytes at all in an empty text
    for (const auto *at = s + piece.from; (at = static_cast<const unsigned char *>(std::memchr(
                                               at, '\n', size_t(s + piece.to - at)))) != nullptr;
         ++at) {
        if (at == s || at[-1] != '\r')
            piece.loneBreaks.push_back(at - s);
    }
    for (const auto *at = s + piece.from; (at = static_cast<const unsigned char *>(std::memchr(
                                               at, '\r', size_t(s + piece.to - at)))) != nullptr;
         ++at) {
        if (at + 1 == s + n || at[1] != '\n')
            piece.loneBreaks.push_back(at - s);
    }
    std::sort(piece.loneBreaks.begin(), piece.loneBreaks.end());
}

// Decodes the piece into `d`, room for exactly its units and two for each lone break, which
// becomes CR LF; false when the piece is not well-formed UTF-8.
bool decodePiece(const unsigned char *s, const BytesPiece &piece, char16_t *d)
{
    char16_t *const end = d + piece.units + qsizetype(piece.loneBreaks.size());
    qsizetype from = piece.from;
    bool illFormed = false;
    const auto part = [&](qsizetype to) {
        return decodeUtf8Part(s + from, to - from, d, illFormed, end) == to - from && !illFormed;
    };
    for (const qsizetype lone : piece.loneBreaks) {
        if (!part(lone) || end - d < 2)
            return false;
        *d++ = u'\r';
        *d++ = u'\n';
        from = lone + 1;
    }
    return part(piece.to) && d == end;
}

} // namespace

DecodedText decodeWithCrLfBreaks(QByteArrayView bytes, qsizetype parallelFromBytes, int pieceTotal)
{
    const auto *s = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype n = bytes.size();
    const bool hasBom = bytes.startsWith(QByteArrayView(bom));
    const qsizetype skip = hasBom ? 3 : 0;

    // Pieces begin at a character. A CR LF pair may be cut: whether a break is lone is told
    // from the bytes beside it, whichever piece they are in.
    const int count = n - skip < parallelFromBytes ? 1 : pieceTotal > 0 ? pieceTotal : pieceCount();
    std::vector<BytesPiece> pieces(static_cast<std::size_t>(count));
    qsizetype from = skip;
    for (int k = 0; k < count; ++k) {
        qsizetype to = k + 1 == count ? n : std::max(from, skip + (n - skip) * (k + 1) / count);
        while (to < n && (s[to] & 0xC0) == 0x80)
            ++to;
        pieces[std::size_t(k)].from = from;
        pieces[std::size_t(k)].to = to;
        from = to;
    }
    forEachPiece(pieces.size(), [&](std::size_t k) { measure(s, n, pieces[k]); });

    std::vector<qsizetype> starts;
    qsizetype total = 0;
    for (const BytesPiece &piece : pieces) {
        starts.push_back(total);
        total += piece.units + qsizetype(piece.loneBreaks.size());
    }
    QString text(total, Qt::Uninitialized);
    char16_t *const d = unitsOf(text);
    std::vector<char> wellFormed(pieces.size(), 0);
    forEachPiece(pieces.size(),
                 [&](std::size_t k) { wellFormed[k] = decodePiece(s, pieces[k], d + starts[k]); });
    if (std::all_of(wellFormed.begin(), wellFormed.end(), [](char ok) { return ok != 0; }))
        return {text, hasBom ? TextEncoding::Utf8WithBom : TextEncoding::Utf8};

    // Not UTF-8: Windows-1252, which has a character for every byte.
    text.resize(n);
    char16_t *w = unitsOf(text);
    decodeWindows1252(s, n, w);
    return {withCrLfBreaksFromAny(std::move(text)), TextEncoding::Windows1252};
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
