// Document files: any bytes decode without a crash into text with '\n' line breaks only. A file
// with one kind of line break is written back byte for byte from its text and format; a file
// that mixes kinds keeps its bytes as they were read.
#include "core/workspace/documents/DocumentFile.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace {

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "fuzz_document_file: %s\n", what);
    __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace vm::workspace;
    const QByteArray input =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));

    const LoadedText loaded = decodeDocument(input);
    if (loaded.text.contains(u'\r'))
        fail("a CR is left in the text");
    const auto bytes = encodeDocument(loaded.text, loaded.format);
    if (!bytes)
        fail("the decoded text cannot be written in its own format");

    if (loaded.mixedLineEnds) {
        if (loaded.originalBytes != input)
            fail("a file with mixed line breaks does not keep its bytes");
        // Saved, it has the first kind of line break only and reads back as the same text.
        const LoadedText again = decodeDocument(*bytes);
        if (again.mixedLineEnds || again.text != loaded.text)
            fail("a file with mixed line breaks, written again, reads back differently");
        return 0;
    }
    if (!loaded.originalBytes.isEmpty())
        fail("a file with one kind of line break keeps its bytes");
    if (*bytes != input) {
        std::fprintf(stderr, "%lld bytes in, %lld bytes out\n",
                     static_cast<long long>(input.size()), static_cast<long long>(bytes->size()));
        fail("decoding and writing again changes the bytes");
    }
    return 0;
}
