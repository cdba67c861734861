// File bytes as text: decoding any bytes and encoding the text again in the encoding that was
// found must give exactly the bytes that were read, so a file opened and saved unchanged
// stays the same file. The program's UTF-8 decoder must also take exactly the inputs Qt's
// strict decoder takes, to the same text.
#include "core/common/LineBreaks.h"
#include "core/common/TextCodec.h"

#include <QBuffer>
#include <QByteArray>
#include <QStringDecoder>

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace {

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "fuzz_text_codec: %s\n", what);
    __builtin_trap();
}

const char *encodingName(vm::common::TextEncoding encoding)
{
    switch (encoding) {
    case vm::common::TextEncoding::Utf8:
        return "UTF-8";
    case vm::common::TextEncoding::Utf8WithBom:
        return "UTF-8 with BOM";
    case vm::common::TextEncoding::Windows1252:
        return "Windows-1252";
    }
    return "?";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));

    const vm::common::DecodedText decoded = vm::common::decodeText(input);
    {
        const bool bom = input.startsWith("\xef\xbb\xbf");
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                      QStringDecoder::Flag::ConvertInitialBom);
        const QString qt = utf8.decode(bom ? input.mid(3) : input);
        if (utf8.hasError() != (decoded.encoding == vm::common::TextEncoding::Windows1252))
            fail("UTF-8 is decided otherwise than by Qt's decoder");
        if (!utf8.hasError() && qt != decoded.text)
            fail("UTF-8 is decoded otherwise than by Qt's decoder");
    }
    const auto bytes = vm::common::encodeText(decoded.text, decoded.encoding);
    if (!bytes) {
        std::fprintf(stderr, "encoding: %s\n", encodingName(decoded.encoding));
        fail("the decoded text cannot be encoded in its own encoding");
    }
    if (*bytes != input) {
        std::fprintf(stderr, "encoding: %s, %lld bytes in, %lld bytes out\n",
                     encodingName(decoded.encoding), static_cast<long long>(input.size()),
                     static_cast<long long>(bytes->size()));
        fail("decoding and encoding again changes the bytes");
    }

    // Read a few bytes at a time, the same bytes give the same text (the chunk size from the
    // first byte, so that cuts fall everywhere).
    {
        QBuffer device;
        device.setData(input);
        device.open(QIODevice::ReadOnly);
        const qsizetype chunk = size > 0 ? 1 + data[0] % 17 : 1;
        const vm::common::StreamedText streamed =
            vm::common::decodeTextStream(device, qint64(size) + 1, chunk);
        const bool nul = input.contains('\0');
        if ((streamed.problem == vm::common::StreamProblem::NulByte) != nul)
            fail("a NUL byte is told otherwise when read in chunks");
        if (!nul && (streamed.decoded.encoding != decoded.encoding ||
                     streamed.decoded.text != decoded.text))
            fail("read in chunks, the bytes decode otherwise");
    }

    // Decoded with CR LF breaks, in one piece or in several side by side, the bytes give the
    // decoded text with its breaks made CR LF.
    {
        const QString expected = vm::common::withCrLfBreaksFromAny(decoded.text);
        for (const qsizetype parallelFrom : {qsizetype(0), qsizetype(size) + 1}) {
            const vm::common::DecodedText broken =
                vm::common::decodeWithCrLfBreaks(input, parallelFrom, 1 + int(size % 7));
            if (broken.encoding != decoded.encoding || broken.text != expected)
                fail(parallelFrom == 0 ? "decoded in pieces with CR LF breaks, the bytes differ"
                                       : "decoded with CR LF breaks, the bytes differ");
        }
    }

    // The bytes written are read back the same way.
    const vm::common::DecodedText again = vm::common::decodeText(*bytes);
    if (again.encoding != decoded.encoding || again.text != decoded.text)
        fail("the encoded bytes decode differently");
    return 0;
}
