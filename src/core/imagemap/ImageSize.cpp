#include "core/imagemap/ImageSize.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <QByteArray>
#include <QByteArrayView>

#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

namespace vm::imagemap {

namespace {

using Byte = unsigned char;

constexpr qint64 Largest = std::numeric_limits<qint32>::max();

// Waits for more bytes of a pipe or socket; a file or buffer that gives none has ended.
bool moreToCome(QIODevice &device)
{
    return device.isSequential() && device.waitForReadyRead(-1);
}

// Reads up to `count` bytes, fewer only when the device ends first; the number read.
qint64 readAtMost(QIODevice &device, Byte *out, qint64 count)
{
    qint64 got = 0;
    while (got < count) {
        const qint64 read = device.read(reinterpret_cast<char *>(out) + got, count - got);
        if (read < 0 || (read == 0 && !moreToCome(device)))
            break;
        got += read;
    }
    return got;
}

// Reads exactly `count` bytes; false when the device ends first.
bool readExactly(QIODevice &device, Byte *out, qint64 count)
{
    return readAtMost(device, out, count) == count;
}

// Passes over `count` bytes, seeking where the device can (`end` is its size, or -1 for a
// device that cannot seek); false when it ends first.
bool skipOver(QIODevice &device, qint64 count, qint64 end)
{
    if (end >= 0)
        return device.pos() + count <= end && device.seek(device.pos() + count);
    while (count > 0) {
        const qint64 skipped = device.skip(count);
        if (skipped < 0 || (skipped == 0 && !moreToCome(device)))
            return false;
        count -= skipped;
    }
    return true;
}

quint16 bigEndian16(const Byte *at)
{
    return qFromBigEndian<quint16>(at);
}

// ---- GIF: the logical screen size after the "GIF87a" or "GIF89a" signature -----------------

ImageDimensions readGif(QIODevice &device)
{
    Byte header[10];
    if (!readExactly(device, header, sizeof header) || std::memcmp(header, "GIF8", 4) != 0)
        return {};
    return {qFromLittleEndian<quint16>(header + 6), qFromLittleEndian<quint16>(header + 8)};
}

// ---- JPEG: the size in the first frame header, found by walking the marker segments ---------

// Markers and fill bytes read before giving up: real files have a few dozen segments before
// their frame header, so a file with more is crafted to keep the reader busy.
constexpr int MostMarkers = 4096;

// The start-of-frame markers of every coding process (baseline, extended, progressive,
// lossless, differential, arithmetic); C4, C8 and CC, among them, are other segments.
bool isFrameHeader(Byte marker)
{
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// TEM, the restart markers and SOI carry no length and no data.
bool standsAlone(Byte marker)
{
    return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8);
}

constexpr Byte StartOfImage = 0xD8;
constexpr Byte EndOfImage = 0xD9;
constexpr Byte StartOfScan = 0xDA;
// The frame header's length field, precision, height, width and component count, and one
// component's three bytes.
constexpr int ShortestFrameHeader = 11;

ImageDimensions readJpeg(QIODevice &device)
{
    // SOI, then the next four bytes: as a rule a marker and its segment's length, read at once.
    Byte start[6];
    if (!readExactly(device, start, sizeof start) || start[0] != 0xFF || start[1] != StartOfImage)
        return {};
    Byte *const next = start + 2;
    // Asked once: for a file each question is a system call.
    const qint64 end = device.isSequential() ? -1 : device.size();
    for (int markers = 0; markers < MostMarkers; ++markers) {
        if (next[0] != 0xFF)
            return {};
        const Byte marker = next[1];
        // Any number of 0xFF may fill the space before a marker; markers that stand alone have
        // no length. Either way the bytes read move on.
        const int used = marker == 0xFF ? 1 : standsAlone(marker) ? 2 : 0;
        if (used > 0) {
            std::memmove(next, next + used, size_t(4 - used));
            if (!readExactly(device, next + 4 - used, used))
                return {};
            continue;
        }
        // 0x00 only follows 0xFF inside coded data; the picture's data, or its end, before any
        // frame header: no size.
        if (marker == 0x00 || marker == StartOfScan || marker == EndOfImage)
            return {};
        // The length counts its own two bytes.
        const int length = bigEndian16(next + 2);
        if (isFrameHeader(marker)) {
            // The precision, then the height and the width.
            Byte frame[5];
            if (length < ShortestFrameHeader || !readExactly(device, frame, sizeof frame))
                return {};
            return {bigEndian16(frame + 3), bigEndian16(frame + 1)};
        }
        if (length < 2 || !skipOver(device, length - 2, end) || !readExactly(device, next, 4))
            return {};
    }
    return {};
}

// ---- PNG: the image header chunk, which must come first ----------------------------------

ImageDimensions readPng(QIODevice &device)
{
    static constexpr Byte Signature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // The signature, then the chunk's length, its type, the width and the height.
    Byte header[24];
    if (!readExactly(device, header, sizeof header) ||
        std::memcmp(header, Signature, sizeof Signature) != 0 ||
        std::memcmp(header + 12, "IHDR", 4) != 0)
        return {};
    const qint64 width = qFromBigEndian<quint32>(header + 16);
    const qint64 height = qFromBigEndian<quint32>(header + 20);
    // The format allows no values above 2^31 - 1.
    if (width > Largest || height > Largest)
        return {};
    return {width, height};
}

// ---- Bitmap: the file header, then the core or the information header --------------------

constexpr quint32 CoreHeaderSize = 12;
constexpr quint32 InfoHeaderSize = 40;

ImageDimensions readBitmap(QIODevice &device)
{
    // The 14-byte file header, the size of the header that follows it, and the sizes.
    Byte header[26];
    const qint64 got = readAtMost(device, header, sizeof header);
    if (got < 18 || header[0] != 'B' || header[1] != 'M')
        return {};
    const quint32 headerSize = qFromLittleEndian<quint32>(header + 14);
    if (headerSize == CoreHeaderSize) {
        if (got < 22)
            return {};
        return {qFromLittleEndian<quint16>(header + 18), qFromLittleEndian<quint16>(header + 20)};
    }
    // The information header and its later, longer versions all begin alike.
    if (headerSize < InfoHeaderSize || got < 26)
        return {};
    const qint64 width = qFromLittleEndian<qint32>(header + 18);
    const qint64 height = qFromLittleEndian<qint32>(header + 22);
    // A negative height is a picture stored top row first.
    if (width < 0 || height < -Largest)
        return {};
    return {width, height < 0 ? -height : height};
}

// ---- WebP: the RIFF header, then the first chunk: lossy, lossless or extended --------------

ImageDimensions readWebp(QIODevice &device)
{
    // "RIFF", the file's length, "WEBP", the chunk's type and length, and the chunk's first ten
    // bytes, which hold the size in each of the three kinds.
    Byte header[30];
    const qint64 got = readAtMost(device, header, sizeof header);
    if (got < 25 || std::memcmp(header, "RIFF", 4) != 0 || std::memcmp(header + 8, "WEBP", 4) != 0)
        return {};
    const quint32 length = qFromLittleEndian<quint32>(header + 16);
    const Byte *const chunk = header + 20;
    if (std::memcmp(header + 12, "VP8L", 4) == 0) {
        // The signature byte, then 14 bits of width - 1, 14 of height - 1, the alpha bit and a
        // version of 0.
        if (length < 5 || chunk[0] != 0x2F)
            return {};
        const quint32 bits = qFromLittleEndian<quint32>(chunk + 1);
        if (bits >> 29 != 0)
            return {};
        return {(bits & 0x3FFF) + 1, ((bits >> 14) & 0x3FFF) + 1};
    }
    if (got < 30 || length < 10)
        return {};
    if (std::memcmp(header + 12, "VP8 ", 4) == 0) {
        // A key frame's tag (its lowest bit clear), the start code, then the width and the
        // height in their low 14 bits; the top two are a scale the decoder does not apply.
        static constexpr Byte StartCode[3] = {0x9D, 0x01, 0x2A};
        if ((chunk[0] & 1) != 0 || std::memcmp(chunk + 3, StartCode, 3) != 0)
            return {};
        const qint64 width = qFromLittleEndian<quint16>(chunk + 6) & 0x3FFF;
        const qint64 height = qFromLittleEndian<quint16>(chunk + 8) & 0x3FFF;
        if (width == 0 || height == 0)
            return {};
        return {width, height};
    }
    if (std::memcmp(header + 12, "VP8X", 4) == 0) {
        // The flags, three reserved bytes, then the canvas's width - 1 and height - 1 in 24 bits
        // each.
        const auto value24 = [](const Byte *at) {
            return qint64(at[0] | at[1] << 8 | at[2] << 16);
        };
        return {value24(chunk + 4) + 1, value24(chunk + 7) + 1};
    }
    return {};
}

// ---- SVG: the width, height and viewBox of the root element's start tag --------------------

// The drawing's first bytes, read by hand: no XML reader, so no entity is ever expanded and no
// outside file opened.
class SvgStartTag {
public:
    explicit SvgStartTag(QByteArrayView text) : m_text(text) {}

    // The root element's attributes, or false when the text holds no whole start tag of an
    // element named "svg" (with or without a prefix) before anything else but the prolog.
    bool read()
    {
        if (m_text.startsWith("\xEF\xBB\xBF"))
            m_at = 3;
        for (;;) {
            skipBlanks();
            if (startsWith("<?")) {
                if (!skipPast("?>"))
                    return false;
            } else if (startsWith("<!--")) {
                if (!skipPast("-->"))
                    return false;
            } else if (startsWith("<!")) {
                if (!skipDeclaration())
                    return false;
            } else if (startsWith("<")) {
                ++m_at;
                return readRoot();
            } else {
                return false;
            }
        }
    }

    QByteArrayView width;
    QByteArrayView height;
    QByteArrayView viewBox;

private:
    static bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
    bool atEnd() const { return m_at >= m_text.size(); }
    char here() const { return m_text[m_at]; }
    bool startsWith(const char *what) const { return m_text.sliced(m_at).startsWith(what); }
    void skipBlanks()
    {
        while (!atEnd() && isBlank(here()))
            ++m_at;
    }
    bool skipPast(const char *what)
    {
        const qsizetype found = m_text.indexOf(QByteArrayView(what), m_at);
        if (found < 0)
            return false;
        m_at = found + qsizetype(std::strlen(what));
        return true;
    }
    // A document type declaration, its internal subset and quoted texts included.
    bool skipDeclaration()
    {
        char quote = 0;
        int depth = 0;
        for (m_at += 2; !atEnd(); ++m_at) {
            const char c = here();
            if (quote != 0) {
                if (c == quote)
                    quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '[') {
                ++depth;
            } else if (c == ']') {
                --depth;
            } else if (c == '>' && depth <= 0) {
                ++m_at;
                return true;
            }
        }
        return false;
    }
    QByteArrayView readName()
    {
        const qsizetype start = m_at;
        while (!atEnd() && !isBlank(here()) && here() != '=' && here() != '>' && here() != '/')
            ++m_at;
        return m_text.sliced(start, m_at - start);
    }
    bool readRoot()
    {
        const QByteArrayView name = readName();
        const qsizetype colon = name.lastIndexOf(':');
        if (name.sliced(colon + 1) != "svg")
            return false;
        for (;;) {
            const qsizetype before = m_at;
            skipBlanks();
            if (atEnd())
                return false;
            if (here() == '>' || startsWith("/>"))
                return true;
            // Attributes are set apart by blanks.
            if (m_at == before)
                return false;
            const QByteArrayView attribute = readName();
            skipBlanks();
            if (attribute.isEmpty() || atEnd() || here() != '=')
                return false;
            ++m_at;
            skipBlanks();
            if (atEnd() || (here() != '"' && here() != '\''))
                return false;
            const qsizetype close = m_text.indexOf(here(), m_at + 1);
            if (close < 0)
                return false;
            const QByteArrayView value = m_text.sliced(m_at + 1, close - m_at - 1);
            m_at = close + 1;
            if (attribute == "width")
                width = value;
            else if (attribute == "height")
                height = value;
            else if (attribute == "viewBox")
                viewBox = value;
        }
    }

    QByteArrayView m_text;
    qsizetype m_at = 0;
};

bool isSvgBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

QByteArrayView trimmedSvg(QByteArrayView text)
{
    while (!text.isEmpty() && isSvgBlank(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && isSvgBlank(text.back()))
        text.chop(1);
    return text;
}

// A number as SVG writes it: a sign, digits with or without a fraction, an exponent.
std::optional<double> svgNumber(QByteArrayView text)
{
    if (text.isEmpty() || text.size() > 64)
        return std::nullopt;
    for (const char c : text)
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
            return std::nullopt;
    bool ok = false;
    const double value = QByteArray(text.data(), text.size()).toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// A width or height in pixels: a positive number with "px" or no unit.
std::optional<double> svgPixels(QByteArrayView text)
{
    text = trimmedSvg(text);
    if (text.endsWith("px"))
        text.chop(2);
    const std::optional<double> value = svgNumber(text);
    if (!value || *value <= 0)
        return std::nullopt;
    return value;
}

// The viewBox's width and height, both positive: its last two of four numbers, set apart by
// blanks or commas.
std::optional<std::pair<double, double>> svgViewBoxSize(QByteArrayView text)
{
    double numbers[4];
    int count = 0;
    qsizetype at = 0;
    while (at < text.size()) {
        if (isSvgBlank(text[at]) || text[at] == ',') {
            ++at;
            continue;
        }
        qsizetype end = at;
        while (end < text.size() && !isSvgBlank(text[end]) && text[end] != ',')
            ++end;
        const std::optional<double> value = svgNumber(text.sliced(at, end - at));
        if (!value || count == 4)
            return std::nullopt;
        numbers[count++] = *value;
        at = end;
    }
    if (count != 4 || numbers[2] <= 0 || numbers[3] <= 0)
        return std::nullopt;
    return std::pair{numbers[2], numbers[3]};
}

// Pixels as a whole number of the formats' range; 0 beyond it.
qint64 wholePixels(double value)
{
    const double rounded = std::floor(value + 0.5);
    return rounded >= 1 && rounded <= double(Largest) ? qint64(rounded) : 0;
}

ImageDimensions readSvg(QIODevice &device)
{
    QByteArray text(SvgHeaderBytes, Qt::Uninitialized);
    text.resize(readAtMost(device, reinterpret_cast<Byte *>(text.data()), SvgHeaderBytes));
    SvgStartTag tag(text);
    if (!tag.read())
        return {};
    std::optional<double> width = svgPixels(tag.width);
    std::optional<double> height = svgPixels(tag.height);
    if (const auto box = svgViewBoxSize(tag.viewBox); box && !(width && height)) {
        if (width)
            height = *width * box->second / box->first;
        else if (height)
            width = *height * box->first / box->second;
        else
            width = box->first, height = box->second;
    }
    return {width ? wholePixels(*width) : 0, height ? wholePixels(*height) : 0};
}

} // namespace

std::optional<ImageFormat> formatForPath(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix();
    const auto is = [&suffix](const char16_t *name) {
        return suffix.compare(QStringView(name), Qt::CaseInsensitive) == 0;
    };
    if (is(u"gif"))
        return ImageFormat::Gif;
    if (is(u"jpg") || is(u"jpeg") || is(u"jpe"))
        return ImageFormat::Jpeg;
    if (is(u"png"))
        return ImageFormat::Png;
    if (is(u"bmp"))
        return ImageFormat::Bitmap;
    if (is(u"webp"))
        return ImageFormat::Webp;
    if (is(u"svg"))
        return ImageFormat::Svg;
    return std::nullopt;
}

ImageDimensions readImageSize(QIODevice &device, ImageFormat format)
{
    switch (format) {
    case ImageFormat::Gif:
        return readGif(device);
    case ImageFormat::Jpeg:
        return readJpeg(device);
    case ImageFormat::Png:
        return readPng(device);
    case ImageFormat::Bitmap:
        return readBitmap(device);
    case ImageFormat::Webp:
        return readWebp(device);
    case ImageFormat::Svg:
        return readSvg(device);
    }
    return {};
}

Result<ImageDimensions> readImageSize(const QString &path, ImageFormat format)
{
    QFile file(path);
    // Unbuffered: the readers ask for a few bytes at a time and seek over the rest, so nothing
    // beyond the header is read.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return Error{QLatin1String(CannotFindImageFile) + path, path};
    return readImageSize(file, format);
}

Result<QString> imageSizeText(const QString &path, QChar selector, ImageFormat format)
{
    const Result<ImageDimensions> size = readImageSize(path, format);
    if (!size)
        return size.error();
    const bool height = selector == u'H' || selector == u'h';
    return QString::number(height ? size->height : size->width);
}

} // namespace vm::imagemap
