// Global replace on any bytes as a file. The input is a flags byte (match case, whole word),
// the find text, a 0x01 byte, the replacement, a 0x01 byte and the file's bytes. Finding counts
// what replacing replaces; replacing a text by itself with match case leaves the bytes as they
// are (for a find text without line breaks: a break of the replacement is written as the
// file's first one, whatever break it matched); a result that has bytes differs from the old
// ones; finding only never gives bytes; with show lines there is a context line per match.
#include "core/replace/GlobalReplace.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace {

using namespace vm::replace;

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "fuzz_global_replace: %s\n", what);
    __builtin_trap();
}

void check(bool condition, const char *what)
{
    if (!condition)
        fail(what);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    if (size < 1)
        return 0;
    const QByteArray input(reinterpret_cast<const char *>(bytes + 1), qsizetype(size - 1));
    const qsizetype first = input.indexOf('\x01');
    const qsizetype second = first < 0 ? -1 : input.indexOf('\x01', first + 1);
    if (second < 0)
        return 0;
    ReplaceRequest request;
    request.find = QString::fromUtf8(input.left(first));
    request.replacement = QString::fromUtf8(input.sliced(first + 1, second - first - 1));
    request.matchCase = bytes[0] & 1;
    request.wholeWord = bytes[0] & 2;
    request.showLines = bytes[0] & 4;
    const QByteArray file = input.sliced(second + 1);
    if (request.find.isEmpty())
        return 0;

    const ReplacedBytes replaced = replaceInBytes(file, request);
    ReplaceRequest finding = request;
    finding.findOnly = true;
    const ReplacedBytes found = replaceInBytes(file, finding);
    check(found.count == replaced.count, "Find All and Replace All count differently");
    check(!found.bytes && !found.failure, "finding only gave bytes or failed");
    if (request.showLines)
        check(replaced.contexts.size() == replaced.count, "not one context line per match");
    if (replaced.bytes) {
        check(replaced.count > 0, "bytes without a match");
        check(*replaced.bytes != file, "bytes that equal the old ones");
    }
    if (replaced.count == 0)
        check(!replaced.bytes && !replaced.failure, "no match, yet bytes or a failure");

    if (request.find.contains(u'\r') || request.find.contains(u'\n'))
        return 0;
    ReplaceRequest same = request;
    same.replacement = request.find;
    same.matchCase = true;
    const ReplacedBytes itself = replaceInBytes(file, same);
    check(!itself.bytes, "replacing a text by itself changed the bytes");
    return 0;
}
