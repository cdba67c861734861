// Picture headers: any bytes read as each of the formats give a size within the formats'
// range, the same through a device that cannot seek as through one that can, and a size once
// found stays the same whatever follows the header.
#include "core/imagemap/ImageSize.h"

#include <QBuffer>
#include <QByteArray>
#include <QIODevice>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

using vm::imagemap::ImageDimensions;
using vm::imagemap::ImageFormat;

[[noreturn]] void fail(const char *what, ImageFormat format)
{
    std::fprintf(stderr, "fuzz_image_size: format %d: %s\n", int(format), what);
    __builtin_trap();
}

// The bytes as a pipe gives them: no seeking, no size.
class Stream : public QIODevice {
public:
    explicit Stream(const QByteArray &bytes) : m_bytes(bytes)
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *out, qint64 most) override
    {
        const qint64 count = qMin(most, qint64(m_bytes.size()) - m_at);
        if (count <= 0)
            return -1;
        std::memcpy(out, m_bytes.constData() + m_at, std::size_t(count));
        m_at += count;
        return count;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    qint64 m_at = 0;
};

ImageDimensions fromBuffer(const QByteArray &bytes, ImageFormat format)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    const ImageDimensions size = vm::imagemap::readImageSize(buffer, format);
    if (buffer.pos() > bytes.size())
        fail("the reader went past the end", format);
    return size;
}

constexpr qint64 Largest = 2147483647;

void check(const QByteArray &bytes, ImageFormat format)
{
    const ImageDimensions size = fromBuffer(bytes, format);
    if (size.width < 0 || size.height < 0)
        fail("a negative size", format);
    if (size.width > Largest || size.height > Largest)
        fail("a size beyond 2^31 - 1", format);
    // GIF holds 16-bit sizes.
    if (format == ImageFormat::Gif && (size.width > 65535 || size.height > 65535))
        fail("a GIF size beyond 16 bits", format);
    // WebP holds 24-bit sizes less one.
    if (format == ImageFormat::Webp && (size.width > 16777216 || size.height > 16777216))
        fail("a WebP size beyond 24 bits", format);

    Stream stream(bytes);
    if (vm::imagemap::readImageSize(stream, format) != size)
        fail("a device that cannot seek gives another size", format);

    if (size != ImageDimensions{}) {
        const QByteArray longer = bytes + QByteArray(64, '\xff');
        if (fromBuffer(longer, format) != size)
            fail("bytes after the header change the size", format);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    for (const ImageFormat format : {ImageFormat::Gif, ImageFormat::Jpeg, ImageFormat::Png,
                                     ImageFormat::Bitmap, ImageFormat::Webp, ImageFormat::Svg})
        check(input, format);
    return 0;
}
