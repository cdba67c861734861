// Global replace on any bytes as a file. The input is a flags byte (match case, whole word),
// the find text, a 0x01 byte, the replacement, a 0x01 byte and the file's bytes. Finding counts
// what replacing replaces; replacing a text by itself with match case leaves the bytes as they
// are (for a find text without line breaks: a break of the replacement is written as the
// file's first one, whatever break it matched); a result that has bytes differs from the old
// ones; finding only never gives bytes; with show lines there is a context line per match; and
// the count is what a plain search of the decoded text, one character after another, counts.
#include "core/common/TextCodec.h"
#include "core/replace/GlobalReplace.h"

#include <QByteArray>
#include <QString>

#include <vector>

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

// The code point at `i` and the units it takes.
char32_t codePointAt(const QString &text, qsizetype i, qsizetype &units)
{
    units = 1;
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
        units = 2;
        return QChar::surrogateToUcs4(text[i], text[i + 1]);
    }
    return text[i].unicode();
}

bool isBreak(QChar c)
{
    return c == u'\r' || c == u'\n';
}

// The end of a line break at `i`, or -1.
qsizetype breakEnd(const QString &text, qsizetype i)
{
    if (i >= text.size() || !isBreak(text[i]))
        return -1;
    return text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n' ? i + 2 : i + 1;
}

// The matches of `request` in the decoded bytes, tried at every position in turn.
int plainCount(const QByteArray &bytes, const ReplaceRequest &request)
{
    const QString text = vm::common::decodeText(bytes).text;
    const auto fold = [&](char32_t c) { return request.matchCase ? c : QChar::toCaseFolded(c); };
    const QString &find = request.find;
    int count = 0;
    for (qsizetype p = 0; p < text.size();) {
        qsizetype t = p;
        bool matched = true;
        for (qsizetype f = 0; f < find.size() && matched;) {
            if (isBreak(find[f])) {
                t = breakEnd(text, t);
                f = breakEnd(find, f);
                matched = t >= 0;
                continue;
            }
            qsizetype fu = 0;
            qsizetype tu = 0;
            matched =
                t < text.size() && fold(codePointAt(find, f, fu)) == fold(codePointAt(text, t, tu));
            f += fu;
            t += tu;
        }
        if (matched && request.wholeWord) {
            qsizetype units = 0;
            const bool before =
                p > 0 && QChar::isLetterOrNumber(
                             text[p - 1].isLowSurrogate() && p >= 2 && text[p - 2].isHighSurrogate()
                                 ? QChar::surrogateToUcs4(text[p - 2], text[p - 1])
                                 : char32_t(text[p - 1].unicode()));
            const bool after =
                t < text.size() && QChar::isLetterOrNumber(codePointAt(text, t, units));
            matched = !before && !after;
        }
        if (matched) {
            ++count;
            p = t;
        } else {
            ++p;
        }
    }
    return count;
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
    check(found.count == plainCount(file, request), "the count differs from a plain search");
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
