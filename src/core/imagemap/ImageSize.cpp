#include "core/imagemap/ImageSize.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <cstring>
#include <limits>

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
