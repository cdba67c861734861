/*
 * Checks that the pixel size of an image is read from its header, by readImageSize on a path or a
 * device and by imageSizeText as text. Real pictures come first, with names and expected sizes
 * from sizes.txt; the same files are then read under other formats, cut short, damaged, or served
 * by a device that cannot seek. Headers built byte by byte and SVG start tags follow, then the
 * choice of format by suffix and paths that cannot be opened. A default-made ImageDimensions
 * stands for "no size" throughout.
 */
#include "core/imagemap/ImageSize.h"

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

using namespace vm::imagemap;
using namespace Qt::StringLiterals;

namespace vm::imagemap {
// GoogleTest finds this by argument-dependent lookup, so it has to stand in the namespace of
// ImageDimensions. A failed comparison then prints as "120x80".
void PrintTo(const ImageDimensions &size, std::ostream *os)
{
    *os << size.width << "x" << size.height;
}
} // namespace vm::imagemap

namespace {

constexpr std::array AllFormats{ImageFormat::Gif,    ImageFormat::Jpeg, ImageFormat::Png,
                                ImageFormat::Bitmap, ImageFormat::Webp, ImageFormat::Svg};

// Pictures written by ImageMagick (tools/make-test-pictures.sh), with their sizes as it reads
// them back in sizes.txt.
const QString Pictures = QStringLiteral(VELLUMARK_SOURCE_DIR "/tests/core/imagemap/pictures");

struct Picture {
    QString name;
    ImageDimensions size;
};

// Reads name, width and height parted by single blanks: "a.gif 97 39" gives {"a.gif", {97, 39}}. A
// file that cannot be opened gives an empty list, over which a loop would run zero times and pass;
// everyPicture_givesTheSizeTheEncoderReadsBack therefore asserts that there are pictures.
std::vector<Picture> encodersSizes()
{
    QFile file(Pictures + u"/sizes.txt"_s);
    std::vector<Picture> pictures;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return pictures;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList fields = line.split(u' ');
        // A second blank between fields makes an empty fourth one, and such a line is left out
        // without a message.
        if (fields.size() == 3)
            pictures.push_back({fields[0], {fields[1].toLongLong(), fields[2].toLongLong()}});
    }
    return pictures;
}

QString picturePath(const QString &name)
{
    return Pictures + u'/' + name;
}

// Empty bytes stand for an unreadable file too, so the cut and damage tests assert a size for the
// whole picture before they expect none.
QByteArray pictureBytes(const QString &name)
{
    QFile file(picturePath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

ImageDimensions sizeOfBytes(const QByteArray &bytes, ImageFormat format)
{
    QBuffer buffer;
    // QBuffer ignores setData while it is open, so the bytes go in first.
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return readImageSize(buffer, format);
}

ImageFormat formatOf(const QString &name)
{
    return formatForPath(name).value_or(ImageFormat::Gif);
}

// Bytes over a byte array, counting what the reader takes; random-access or, like a pipe, not.
class CountingDevice : public QIODevice {
public:
    CountingDevice(QByteArray bytes, bool sequential)
        : m_bytes(std::move(bytes)), m_sequential(sequential)
    {
        // Unbuffered hands reads straight to readData. With a buffer QIODevice would fetch ahead
        // in larger blocks, and m_read would count bytes the reader never asked for.
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return m_sequential; }
    // A pipe cannot tell how much is to come, so the sequential form reports 0, and a reader that
    // relied on size() would fail on it.
    qint64 size() const override { return m_sequential ? 0 : m_bytes.size(); }
    qint64 bytesRead() const { return m_read; }

protected:
    qint64 readData(char *out, qint64 most) override
    {
        // QIODevice keeps pos() at 0 for a sequential device, so there the count of bytes already
        // given serves as the position. A random-access device follows pos(), which seek moves.
        const qint64 at = m_sequential ? m_read : pos();
        const qint64 count = qMin(most, qint64(m_bytes.size()) - at);
        // At the end, or past it after a seek, nothing is left to copy. For a sequential device -1
        // says that no more will come, where 0 would only mean nothing for now.
        if (count <= 0)
            return m_sequential ? -1 : 0;
        std::memcpy(out, m_bytes.constData() + at, size_t(count));
        m_read += count;
        return count;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    bool m_sequential;
    qint64 m_read = 0;
};

} // namespace

// ---- Real pictures -------------------------------------------------------------------------

TEST(ImageSize, everyPicture_givesTheSizeTheEncoderReadsBack)
{
    const std::vector<Picture> pictures = encodersSizes();
    ASSERT_FALSE(pictures.empty()) << "no sizes.txt in " << Pictures.toStdString();
    for (const Picture &picture : pictures) {
        SCOPED_TRACE(picture.name.toStdString());
        const std::optional<ImageFormat> format = formatForPath(picture.name);
        ASSERT_TRUE(format.has_value());
        const vm::Result<ImageDimensions> size = readImageSize(picturePath(picture.name), *format);
        ASSERT_TRUE(size.ok());
        EXPECT_EQ(*size, picture.size);
        EXPECT_EQ(sizeOfBytes(pictureBytes(picture.name), *format), picture.size);
    }
}

// Guards the other direction: the loops take their pictures from sizes.txt, so a file added to the
// folder without a line there would go unchecked.
TEST(ImageSize, everyPictureInTheFolder_isListedWithItsSize)
{
    QStringList listed;
    for (const Picture &picture : encodersSizes())
        listed.append(picture.name);
    const QStringList files = QDir(Pictures).entryList(QDir::Files);
    for (const QString &file : files) {
        if (file != u"sizes.txt") {
            EXPECT_TRUE(listed.contains(file)) << file.toStdString();
        }
    }
}

TEST(ImageSize, everyPictureReadAsAnotherFormat_givesNoSize)
{
    for (const Picture &picture : encodersSizes()) {
        const QByteArray bytes = pictureBytes(picture.name);
        for (const ImageFormat format : AllFormats) {
            if (format == formatOf(picture.name))
                continue;
            SCOPED_TRACE(picture.name.toStdString() + " as format " + std::to_string(int(format)));
            EXPECT_EQ(sizeOfBytes(bytes, format), ImageDimensions{});
        }
    }
}

// Every shorter piece of the file gives no size, and every longer one the whole size; the size
// needs `needed` bytes (0: anywhere after `after` bytes, as in a JPEG).
struct CutCase {
    const char *name;
    qint64 needed;
    qint64 after;
};

TEST(ImageSize, fileCutBeforeTheValues_givesNoSize_oneWithThemTheWholeSize)
{
    // The lengths follow from where each format ends its values. GIF: 6 bytes of signature and two
    // values of 2, 10. PNG: 8 of signature, 8 of chunk length and type, two values of 4, 24.
    // Bitmap: 14 of file header, 4 of header size, then two values of 2 in the core header, 22, or
    // of 4, 26. WebP: 12 of RIFF header, 8 of chunk header, then 10 for lossy or extended, 30, or
    // 5 for lossless, 25.
    const CutCase cases[] = {
        {"gif-89a.gif", 10, 0},
        {"png-wide.png", 24, 0},
        {"bmp-core.bmp", 22, 0},
        {"bmp-topdown.bmp", 26, 0},
        {"bmp-v5.bmp", 26, 0},
        {"jpeg-progressive.jpg", 0, 100},
        {"webp-lossy.webp", 30, 0},
        {"webp-lossless.webp", 25, 0},
        {"webp-alpha.webp", 30, 0},
        // Cut inside the comment, the Exif segment or the frame header.
        {"jpeg-exif-large.jpg", 0, 65536},
    };
    for (const CutCase &c : cases) {
        const QString name = QString::fromLatin1(c.name);
        SCOPED_TRACE(c.name);
        const QByteArray bytes = pictureBytes(name);
        const ImageFormat format = formatOf(name);
        const ImageDimensions whole = sizeOfBytes(bytes, format);
        // A picture that is missing or gives no size stops the test here, since every piece, even
        // the empty one, would equal `whole` below.
        ASSERT_NE(whole, ImageDimensions{});
        qint64 first = -1;
        for (qint64 length = 0; length <= bytes.size(); ++length) {
            // fromRawData makes a view without copying, which keeps it cheap to try each length of
            // a file above 64 KB. The view is valid only while `bytes` lives unchanged.
            const ImageDimensions size =
                sizeOfBytes(QByteArray::fromRawData(bytes.constData(), length), format);
            if (first < 0 && size == whole)
                first = length;
            // Before the first hit only "no size" is allowed, and from it on only the whole size.
            // A width without its height fails, and so does a size that is lost again at a greater
            // length.
            const ImageDimensions expected = first < 0 ? ImageDimensions{} : whole;
            ASSERT_EQ(size, expected) << "cut at " << length;
        }
        if (c.needed > 0)
            EXPECT_EQ(first, c.needed);
        else
            EXPECT_GT(first, c.after);
    }
}

struct DamageCase {
    const char *name;
    qint64 offset;
    char byte;
};

TEST(ImageSize, damagedSignature_givesNoSize)
{
    // Each row replaces one byte. At offset 3 a GIF signature turns into "GIF99a"; at offset 1 a
    // JPEG starts with FF D9, the end marker, in place of FF D8. Offset 14 holds the low byte of a
    // bitmap's header size, made one off from 40 and 12. In a lossless WebP byte 24 carries the
    // version in its top three bits, so 0x20 makes version 1.
    const DamageCase cases[] = {
        {"gif-87a.gif", 0, 'J'},
        {"gif-89a.gif", 3, '9'},
        {"jpeg-baseline.jpg", 1, char(0xD9)},
        {"jpeg-exif.jpg", 0, char(0xFE)},
        // Every byte of the PNG signature counts, and the first chunk must be the image header.
        {"png-plain.png", 0, char(0x88)},
        {"png-plain.png", 4, char(0x0A)},
        {"png-plain.png", 7, char(0x0D)},
        {"png-interlaced.png", 15, 'X'},
        {"bmp-info.bmp", 1, 'A'},
        // Header sizes of neither the core nor the information header.
        {"bmp-info.bmp", 14, 39},
        {"bmp-core.bmp", 14, 13},
        {"webp-lossy.webp", 0, 'r'},
        {"webp-lossy.webp", 11, 'p'},
        // A frame that is not a key frame, a damaged start code, a damaged lossless signature, a
        // lossless version other than 0, a chunk of no known kind.
        {"webp-lossy.webp", 20, char(0x01)},
        {"webp-lossy.webp", 24, char(0x02)},
        {"webp-lossless.webp", 20, char(0x2E)},
        {"webp-lossless.webp", 24, char(0x20)},
        {"webp-alpha.webp", 15, 'Y'},
    };
    for (const DamageCase &c : cases) {
        const QString name = QString::fromLatin1(c.name);
        SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.offset));
        QByteArray bytes = pictureBytes(name);
        // The untouched picture has to give a size, so that the changed byte is what takes it
        // away. This also stops before a missing picture's empty array is indexed.
        ASSERT_NE(sizeOfBytes(bytes, formatOf(name)), ImageDimensions{});
        bytes[c.offset] = c.byte;
        EXPECT_EQ(sizeOfBytes(bytes, formatOf(name)), ImageDimensions{});
    }
}

TEST(ImageSize, jpegSegmentsBeforeTheFrame_areSkippedNotRead)
{
    // The frame header lies past 64 KB of Exif data and a comment.
    const QByteArray bytes = pictureBytes(u"jpeg-exif-large.jpg"_s);
    ASSERT_GT(bytes.size(), 65536);
    CountingDevice device(bytes, false);
    EXPECT_EQ(readImageSize(device, ImageFormat::Jpeg), (ImageDimensions{61, 45}));
    // The frame header lies beyond byte 65536, so fewer than 100 bytes read means that the
    // segments were jumped over by seek.
    EXPECT_LT(device.bytesRead(), 100);
}

// Here segments in front of the size can be passed over only by reading them, so no limit on the
// bytes is set.
TEST(ImageSize, deviceThatCannotSeek_givesTheSizeToo)
{
    for (const Picture &picture : encodersSizes()) {
        SCOPED_TRACE(picture.name.toStdString());
        CountingDevice device(pictureBytes(picture.name), true);
        EXPECT_EQ(readImageSize(device, formatOf(picture.name)), picture.size);
    }
}

// ---- Headers no encoder at hand writes ------------------------------------------------------

QByteArray bitmapHeader(quint32 headerSize, qint32 width, qint32 height)
{
    QByteArray bytes("BM", 2);
    bytes.append(12, '\0');
    // A negative value keeps its two's complement bits in the cast: -100 becomes 0xFFFFFF9C, as a
    // top-down bitmap stores its height.
    for (const quint32 value : {headerSize, quint32(width), quint32(height)})
        for (int shift = 0; shift < 32; shift += 8)
            bytes.append(char(value >> shift));
    return bytes;
}

QByteArray pngHeader(quint32 width, quint32 height)
{
    // The length is given because the literal holds zero bytes, at the first of which QByteArray
    // would otherwise end. The 16 bytes are the signature, the chunk length 13 and the chunk type.
    QByteArray bytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (const quint32 value : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.append(char(value >> shift));
    // These five complete the 13 bytes announced. The chunk's checksum is not written, so a size
    // has to come out without it.
    return bytes + QByteArray("\x08\x02\0\0\0", 5);
}

// A WebP file's header: "RIFF", a length, "WEBP", and one chunk of `type` with `payload` (hex).
QByteArray webp(const char *type, quint32 length, const char *payload)
{
    // The RIFF length stays 0x40 whatever payload follows, and `length` need not match the
    // payload: some cases announce a chunk shorter than its data.
    QByteArray bytes("RIFF\x40\0\0\0WEBP", 12);
    bytes.append(type, 4);
    for (int shift = 0; shift < 32; shift += 8)
        bytes.append(char(length >> shift));
    return bytes + QByteArray::fromHex(payload);
}

QByteArray jpeg(const char *hex)
{
    return QByteArray::fromHex(QByteArray("ffd8") + hex);
}

struct HeaderCase {
    const char *name;
    QByteArray bytes;
    ImageFormat format;
    ImageDimensions expected;
};

// The table segments in the JPEG rows are laid out like frame headers with sizes of their own:
// ffc4 holds 0063 and 0064, so a reader that took it for a frame would answer 100x99 and not 4x3.
// Rows with an error before a frame keep that frame behind it, so the reader has to stop there,
// not search on.
TEST(ImageSize, craftedHeaders_giveTheirTrueSizeOrNone)
{
    // JPEG frames store the height first, so 012c0190 is 300 high and 400 wide. A VP8X canvas is
    // stored less one in 24 bits, ffffff giving 16777216. Lossless WebP packs two such values of
    // 14 bits, so 0x0fffffff gives 16383 + 1 = 16384 twice. A lossy width of 05c0 is 0xC005 in
    // little-endian order, of which the low 14 bits are 5. A bitmap height of 0x80000000 is
    // -2147483648, whose positive value does not fit 32 bits.
    const HeaderCase cases[] = {
        {"bitmap wider than 16 bits, top-down",
         bitmapHeader(108, 70000, -100),
         ImageFormat::Bitmap,
         {70000, 100}},
        {"bitmap info header longer than known",
         bitmapHeader(200, 3, 5),
         ImageFormat::Bitmap,
         {3, 5}},
        {"bitmap largest height, top-down",
         bitmapHeader(40, 1, -2147483647),
         ImageFormat::Bitmap,
         {1, 2147483647}},
        {"bitmap height with no absolute value",
         bitmapHeader(40, 1, qint32(0x80000000)),
         ImageFormat::Bitmap,
         {}},
        {"bitmap negative width", bitmapHeader(40, -1, 1), ImageFormat::Bitmap, {}},
        {"bitmap OS/2 short header", bitmapHeader(16, 3, 5), ImageFormat::Bitmap, {}},
        {"png largest width", pngHeader(0x7fffffff, 1), ImageFormat::Png, {2147483647, 1}},
        {"png width beyond the format", pngHeader(0x80000000, 1), ImageFormat::Png, {}},
        {"png height beyond the format", pngHeader(1, 0xffffffff), ImageFormat::Png, {}},
        {"gif largest", QByteArray("GIF89a\xff\xff\xfe\xff", 10), ImageFormat::Gif, {65535, 65534}},
        // Fill bytes, TEM and restart markers, then an arithmetic-coded frame.
        {"jpeg fill bytes and lone markers",
         jpeg("ffffff01ffd3ffffc9000b08012c0190010111"),
         ImageFormat::Jpeg,
         {400, 300}},
        // Huffman and arithmetic tables and the JPG extension hold no size.
        {"jpeg tables before the frame",
         jpeg("ffc4000b080063006401011100ffcc000b080065006601011100ffc8000b080067006801011100"
              "ffcf000b080003000401011100"),
         ImageFormat::Jpeg,
         {4, 3}},
        {"jpeg lossless frame", jpeg("ffc3000b0c00050007010111"), ImageFormat::Jpeg, {7, 5}},
        {"jpeg scan before any frame",
         jpeg("ffda0008010100003f00ffc0000b0800050007010111"),
         ImageFormat::Jpeg,
         {}},
        {"jpeg end before any frame", jpeg("ffd9ffc0000b0800050007010111"), ImageFormat::Jpeg, {}},
        {"jpeg no marker where one belongs",
         jpeg("ffe000041234aaffc0000b0800050007010111"),
         ImageFormat::Jpeg,
         {}},
        {"jpeg stuffed zero as marker",
         jpeg("ff00ffc0000b0800050007010111"),
         ImageFormat::Jpeg,
         {}},
        {"jpeg segment length below its own size",
         jpeg("ffe00001ffc0000b0800050007010111"),
         ImageFormat::Jpeg,
         {}},
        {"jpeg frame header too short", jpeg("ffc00008080005000700"), ImageFormat::Jpeg, {}},
        {"jpeg nothing after the start", jpeg(""), ImageFormat::Jpeg, {}},
        {"webp extended canvas of 24 bits",
         webp("VP8X", 10, "10000000ffffffffffff"),
         ImageFormat::Webp,
         {16777216, 16777216}},
        {"webp extended canvas of one pixel",
         webp("VP8X", 10, "00000000000000000000"),
         ImageFormat::Webp,
         {1, 1}},
        // The top two bits of each lossy size are a scale, not part of the size.
        {"webp lossy scaled", webp("VP8 ", 10, "5002009d012a05c00340"), ImageFormat::Webp, {5, 3}},
        {"webp lossy of no width", webp("VP8 ", 10, "5002009d012a00000300"), ImageFormat::Webp, {}},
        {"webp lossless largest", webp("VP8L", 5, "2fffffff0f"), ImageFormat::Webp, {16384, 16384}},
        {"webp chunk shorter than its header",
         webp("VP8 ", 9, "5002009d012a05000300"),
         ImageFormat::Webp,
         {}},
        {"webp lossless chunk too short", webp("VP8L", 4, "2f00000000"), ImageFormat::Webp, {}},
        {"webp no chunk", QByteArray("RIFF\x04\0\0\0WEBP", 12), ImageFormat::Webp, {}},
    };
    for (const HeaderCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sizeOfBytes(c.bytes, c.format), c.expected);
    }
}

// ---- SVG drawings ---------------------------------------------------------------------------

struct DrawingCase {
    const char *name;
    const char *text;
    // A side that cannot be told is 0 by itself, so {12, 0} is a width without a height.
    ImageDimensions expected;
};

// With one side in pixels the other follows the proportion of the viewBox: width 200 with a
// viewBox of 100 by 25 gives 200 * 25 / 100 = 50, and height 10 with one of 30 by 5 gives 10 * 30
// / 5 = 60. Fractions are rounded, 10.5 to 11 and 20.4 to 20.
TEST(ImageSize, svgRootElement_givesItsPixelSizeOrTheViewBoxs)
{
    // Decoys stand before the root: the comment in the prolog row holds an svg tag of 1 by 1, and
    // the DOCTYPE has a closing bracket inside a quoted entity, where a plain search would end too
    // early. A start tag that is cut off gives nothing, even when both sides are already complete.
    const DrawingCase cases[] = {
        {"pixels", "<svg width=\"120px\" height=\"80px\">", {120, 80}},
        {"no unit, single quotes", "<svg height='7' width='9'/>", {9, 7}},
        {"fractions round to the nearest", "<svg width=\"10.5\" height=\"2.4e1\">", {11, 24}},
        {"blanks about the values and the signs",
         "<svg\n\twidth = \" 30 \"\r\n height=\"+40px\" >",
         {30, 40}},
        {"prolog before the root",
         "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<!-- <svg width=\"1\" height=\"1\"> -->\n"
         "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" \"svg11.dtd\" [ <!ENTITY a \">\"> ]>\n"
         "<?style sheet?><svg width=\"5\" height=\"6\">",
         {5, 6}},
        {"prefixed root", "<svg:svg xmlns:svg=\"x\" width=\"3\" height=\"4\">", {3, 4}},
        {"viewBox alone", "<svg viewBox=\"0 0 300 150\">", {300, 150}},
        {"viewBox with commas and fractions", "<svg viewBox=\"-5,-5, 20.4,9.6\">", {20, 10}},
        {"relative sizes give way to the viewBox",
         "<svg width=\"100%\" height=\"50%\" viewBox=\"0 0 64 32\">",
         {64, 32}},
        {"em sizes without a viewBox", "<svg width=\"10em\" height=\"5em\">", {}},
        {"one side in pixels scales the viewBox",
         "<svg width=\"200\" viewBox=\"0 0 100 25\">",
         {200, 50}},
        {"the other side in pixels", "<svg height=\"10px\" viewBox=\"0 0 30 5\">", {60, 10}},
        {"one side and no viewBox", "<svg width=\"12\">", {12, 0}},
        {"nothing to size by", "<svg xmlns=\"http://www.w3.org/2000/svg\">", {}},
        {"a viewBox of no area", "<svg viewBox=\"0 0 0 10\">", {}},
        {"a viewBox short of a number", "<svg viewBox=\"0 0 10\">", {}},
        {"zero and negative sizes", "<svg width=\"0\" height=\"-3\">", {}},
        {"sizes in other units", "<svg width=\"2in\" height=\"3mm\">", {}},
        {"a size beyond the formats' range", "<svg width=\"3e9\" height=\"2\">", {0, 2}},
        {"attribute names are case-sensitive", "<svg WIDTH=\"3\" Height=\"4\">", {}},
        {"a prefixed attribute is another", "<svg a:width=\"3\" height=\"4\">", {0, 4}},
        {"the start tag not ended", "<svg width=\"3\" height=\"4\"", {}},
        {"a value not ended", "<svg width=\"3\" height=\"4>", {}},
        {"attributes not set apart", "<svg width=\"3\"height=\"4\">", {}},
        {"another root element", "<html width=\"3\" height=\"4\">", {}},
        {"a root named like svg", "<svgx width=\"3\" height=\"4\">", {}},
        {"text before the root", "x<svg width=\"3\" height=\"4\">", {}},
        {"a comment not ended", "<!-- <svg width=\"3\" height=\"4\">", {}},
        // An entity is never expanded: the value is not a number.
        {"an entity for a size",
         "<!DOCTYPE svg [ <!ENTITY w \"40\"> ]><svg width=\"&w;\" height=\"4\">",
         {0, 4}},
        {"an outside entity",
         "<!DOCTYPE svg [ <!ENTITY w SYSTEM \"/etc/hostname\"> ]><svg width=\"&w;\">",
         {}},
        {"empty", "", {}},
    };
    for (const DrawingCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sizeOfBytes(QByteArray(c.text), ImageFormat::Svg), c.expected);
    }
}

TEST(ImageSize, svgDrawingFiles_giveTheirSizes)
{
    const QString drawings = QStringLiteral(VELLUMARK_SOURCE_DIR "/tests/core/imagemap/drawings/");
    const std::pair<const char *, ImageDimensions> cases[] = {
        {"pixels.svg", {120, 80}},
        {"unitless.svg", {64, 48}},
        {"em.svg", {}},
        {"viewbox.svg", {300, 150}},
    };
    for (const auto &[name, expected] : cases) {
        SCOPED_TRACE(name);
        const QString path = drawings + QString::fromLatin1(name);
        ASSERT_EQ(formatForPath(path), ImageFormat::Svg);
        const vm::Result<ImageDimensions> size = readImageSize(path, ImageFormat::Svg);
        // em.svg opens but has no usable size, which is an empty result and no error; errors are
        // for files that cannot be opened.
        ASSERT_TRUE(size.ok());
        EXPECT_EQ(*size, expected);
    }
}

TEST(ImageSize, largeSvgDrawing_isSizedFromItsFirstBytes)
{
    // 20 MB of drawing after the start tag; and a start tag that only comes after 64 KB.
    QByteArray drawing("<svg width=\"7\" height=\"8\">");
    drawing += QByteArray(20 * 1024 * 1024, ' ') + "</svg>";
    CountingDevice device(drawing, false);
    EXPECT_EQ(readImageSize(device, ImageFormat::Svg), (ImageDimensions{7, 8}));
    EXPECT_LE(device.bytesRead(), SvgHeaderBytes);

    // The filler alone is as long as the limit, so the start tag begins 7 bytes beyond it and must
    // stay unseen. The device is sequential here, so the limit on the bytes taken is checked for a
    // pipe as well.
    const QByteArray late =
        "<!--" + QByteArray(SvgHeaderBytes, '-') + "-->" + "<svg width=\"7\" height=\"8\">";
    CountingDevice lateDevice(late, true);
    EXPECT_EQ(readImageSize(lateDevice, ImageFormat::Svg), ImageDimensions{});
    EXPECT_LE(lateDevice.bytesRead(), SvgHeaderBytes);
}

TEST(ImageSize, emptyDevice_givesNoSize)
{
    for (const ImageFormat format : AllFormats)
        EXPECT_EQ(sizeOfBytes(QByteArray(), format), ImageDimensions{});
}

// ---- Choosing the reader ---------------------------------------------------------------------

TEST(ImageSize, formatForPath_goesByTheLastSuffixInAnyCase)
{
    // A dot in a folder's name does not count, and a bare "gif" has no suffix at all. A suffix
    // outside the known formats gives nullopt, not a guess.
    const std::pair<QString, std::optional<ImageFormat>> cases[] = {
        {u"logo.gif"_s, ImageFormat::Gif},       {u"/pictures/PHOTO.JPG"_s, ImageFormat::Jpeg},
        {u"photo.jpeg"_s, ImageFormat::Jpeg},    {u"photo.Jpe"_s, ImageFormat::Jpeg},
        {u"../shot.png"_s, ImageFormat::Png},    {u"icon.BMP"_s, ImageFormat::Bitmap},
        {u"old.gif.png"_s, ImageFormat::Png},    {u"notes.png.txt"_s, std::nullopt},
        {u"photo.webp"_s, ImageFormat::Webp},    {u"PHOTO.WebP"_s, ImageFormat::Webp},
        {u"logo.svg"_s, ImageFormat::Svg},       {u"logo.SVG"_s, ImageFormat::Svg},
        {u"logo.svgz"_s, std::nullopt},          {u"photo.avif"_s, std::nullopt},
        {u"picture.tiff"_s, std::nullopt},       {u"gif"_s, std::nullopt},
        {u"folder.gif/picture"_s, std::nullopt}, {QString(), std::nullopt},
    };
    for (const auto &[path, format] : cases)
        EXPECT_EQ(formatForPath(path), format) << path.toStdString();
}

// ---- The attribute text, and files that cannot be opened ---------------------------------

TEST(ImageSize, sizeText_heightForHInAnyCase_widthForAnyOtherCharacter)
{
    const QString gif = picturePath(u"gif-89a.gif"_s);
    const std::pair<QChar, const char *> cases[] = {{u'H', "39"}, {u'h', "39"}, {u'W', "97"},
                                                    {u'w', "97"}, {u'x', "97"}, {QChar(), "97"}};
    for (const auto &[selector, expected] : cases) {
        const vm::Result<QString> text = imageSizeText(gif, selector, ImageFormat::Gif);
        ASSERT_TRUE(text.ok());
        EXPECT_EQ(*text, QString::fromLatin1(expected)) << "selector " << int(selector.unicode());
    }
}

// Opening works here and only the signature is wrong: the text is "0" for both sides, with no
// error.
TEST(ImageSize, sizeText_ofAFileWithoutTheSignature_isZero)
{
    // A GIF read as a JPEG.
    const QString gif = picturePath(u"gif-89a.gif"_s);
    for (const QChar selector : {u'W', u'H'}) {
        const vm::Result<QString> text = imageSizeText(gif, selector, ImageFormat::Jpeg);
        ASSERT_TRUE(text.ok());
        EXPECT_EQ(*text, u"0"_s);
    }
}

TEST(ImageSize, fileThatCannotBeOpened_isAnErrorNamingIt)
{
    const QString missing = Pictures + u"/no-such-picture.gif"_s;
    // The second path is the folder of the pictures: it exists, yet cannot be opened as a file,
    // and has to give the same error as a missing one.
    for (const QString &path : {missing, Pictures}) {
        SCOPED_TRACE(path.toStdString());
        const vm::Result<ImageDimensions> size = readImageSize(path, ImageFormat::Gif);
        ASSERT_FALSE(size.ok());
        EXPECT_EQ(size.error().message, u"Cannot find the image file "_s + path);
        EXPECT_EQ(size.error().file, path);

        const vm::Result<QString> text = imageSizeText(path, u'H', ImageFormat::Gif);
        ASSERT_FALSE(text.ok());
        EXPECT_EQ(text.error().message, u"Cannot find the image file "_s + path);
        EXPECT_EQ(text.error().file, path);
    }
}
