// The tag checker on any text: the check and the map never leave the text, and what they say
// agrees with itself. Every report line's target lies inside the text, and a line naming
// "Line L char C" (with L and C short enough to be read back whole) leads to a '<'; the
// findings flag is set exactly when the check's first three sections said something; the
// report is the same when the check runs on several threads, the line index in pieces; the map's
// positions are the '<' of its tags, in order, its indents are well-formed, and the map at a
// level is the map at every depth with the deeper lines left out.
//
// The bytes are the text as UTF-8, then again as Latin-1. Input that begins with the marker
// "\xFF\xFENEST" is expanded instead (and taken as UTF-8 only), so that a few bytes stand for
// very deep nesting: "HEAD|OPEN|CLOSE|TAIL" gives HEAD, OPEN 100,000 times, CLOSE as many
// times, then TAIL (at most 512 KB of OPEN and CLOSE, so that "<B>" and "</B>" nest 100,000
// deep). Image tags
// are repeated only up to 16 KB: a report names an image's source once for every image tag,
// and image tags that share their end share their source, so such a report grows with the
// square of the text.
//
// Finding a report line's target counts the text's lines up to it; on a long report of a long
// text only some of the lines (the first and last ones, and an even spread in between) are
// followed, so that one input stays well under a second.
#include "core/tagcheck/TagChecker.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>

namespace {

using namespace vm::tagcheck;
using vm::workspace::TextRange;

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "fuzz_tag_checker: %s\n", what);
    __builtin_trap();
}

void check(bool condition, const char *what)
{
    if (!condition)
        fail(what);
}

void checkRange(const TextRange &range, qsizetype size, const char *what)
{
    check(range.start >= 0 && range.length >= 0 && range.start <= size &&
              qsizetype(range.start) + range.length <= size,
          what);
}

QByteArray expanded(const uint8_t *bytes, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(bytes), qsizetype(size));
    static const QByteArray marker("\xFF\xFENEST");
    if (!input.startsWith(marker))
        return input;
    const QList<QByteArray> parts = input.sliced(marker.size()).split('|');
    const QByteArray head = parts.value(0);
    const QByteArray open = parts.value(1);
    const QByteArray close = parts.value(2);
    const QByteArray tail = parts.size() > 3 ? parts.mid(3).join('|') : QByteArray();
    const qsizetype unit = open.size() + close.size();
    if (unit == 0)
        return head + tail;
    qsizetype most = 512 * 1024;
    // An image tag may also form where two parts meet.
    if ((head + open + open + close + close + tail).toUpper().contains("<IMG"))
        most = 16 * 1024;
    const qsizetype repeats = std::min<qsizetype>(100000, most / unit);
    return head + open.repeated(repeats) + close.repeated(repeats) + tail;
}

// The digits after `from` in `line`, when there are 1 to `most` of them ending in a blank.
std::optional<int> number(QStringView line, qsizetype from, int most)
{
    qsizetype end = from;
    while (end < line.size() && line[end].isDigit() && line[end].unicode() < 128)
        ++end;
    if (end == from || end - from > most || end >= line.size() || line[end] != u' ')
        return std::nullopt;
    return line.sliced(from, end - from).toInt();
}

void checkReport(const QString &text)
{
    const qsizetype n = text.size();
    const CheckReport report = checkTags(text, CheckOptions{n + 1});
    check(!report.lines.isEmpty(), "an empty report");
    // Checked on several threads, each section on its own, the text gives the same report.
    const CheckReport shared = checkTags(text, CheckOptions{0, 1 + int(n % 7)});
    check(shared.lines == report.lines && shared.hasFindings == report.hasFindings,
          "checked on several threads, the report differs");

    // How many report lines to pass over between two that are followed.
    const qsizetype count = report.lines.size();
    const qsizetype stride = std::max<qsizetype>(1, count * (n + 1) / (64 * 1024 * 1024));
    bool comments = false;
    bool said = false;
    for (qsizetype i = 0; i < count; ++i) {
        const QString &line = report.lines[i];
        if (line == u"COMMENTS:") {
            check(!comments, "two image comment headings");
            comments = true;
        } else if (!comments && !line.isEmpty() && line != u"NO ERRORS FOUND") {
            said = true;
        }
        if (stride > 1 && i >= 64 && i + 64 < count && i % stride != 0)
            continue;
        const std::optional<TextRange> target = reportLineTarget(text, line);
        if (!target)
            continue;
        checkRange(*target, n, "a report line leads outside the text");

        // "Line L char C", indented or not, with L of four digits at most (the line number is
        // read from five characters) and C of five at most.
        const QStringView entry = QStringView(line).trimmed();
        if (!entry.startsWith(u"Line ") || line.startsWith(u"Line 1 Char 1 - "))
            continue;
        const std::optional<int> lineNumber = number(entry, 5, 4);
        if (!lineNumber || !entry.sliced(5).contains(u" char "))
            continue;
        const qsizetype columnAt = entry.indexOf(u" char ") + 6;
        if (!number(entry, columnAt, 5))
            continue;
        // A quote before any '<' is reported at the text's start, whatever stands there.
        if (line == u"Line 1 char 1 - tag contains unterminated quote" &&
            (n == 0 || text[0] != u'<'))
            continue;
        check(target->start < n && text[target->start] == u'<',
              "a report position is not on a '<'");
        const qsizetype last = qsizetype(target->start) + target->length - 1;
        check(target->length >= 1 && (text[last] == u'>' || last == n - 1),
              "a report target does not end at a '>' or the end");
    }
    check(said == report.hasFindings, "the findings flag disagrees with the report");
    if (!report.hasFindings)
        check(report.lines.first() == u"NO ERRORS FOUND", "no findings without NO ERRORS FOUND");
}

// The depth of a map line from its indent, which must be well-formed.
int depthOf(const MapLine &line)
{
    const qsizetype tag = line.text.indexOf(u'<');
    check(tag >= 0 && tag % 6 == 0, "a map line without a well-formed indent");
    for (qsizetype i = 0; i < tag; ++i)
        check(line.text[i] == ((i % 6 == 5 && i + 1 < tag) ? u':' : u' '),
              "a map indent with a wrong guide mark");
    return int(tag / 6);
}

void checkMap(const QString &text)
{
    const qsizetype n = text.size();
    const QList<MapLine> every = mapTags(text, 0);
    int previous = -1;
    for (const MapLine &line : every) {
        check(line.position >= 0 && line.position < n, "a map position outside the text");
        check(line.position > previous, "map positions out of order");
        check(text[line.position] == u'<', "a map position not on a '<'");
        check(depthOf(line) <= 100, "a map line deeper than a hundred");
        checkRange(mapLineTarget(text, line.position), n, "a map line leads outside the text");
        previous = line.position;
    }
    for (const int level : {1, 3}) {
        const QList<MapLine> limited = mapTags(text, level);
        qsizetype next = 0;
        for (const MapLine &line : every) {
            if (depthOf(line) >= level)
                continue;
            check(next < limited.size() && limited[next].text == line.text &&
                      limited[next].position == line.position,
                  "the map at a level is not the deeper lines left out");
            ++next;
        }
        check(next == limited.size(), "the map at a level has lines of its own");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    const QByteArray input = expanded(bytes, size);
    const QString utf8 = QString::fromUtf8(input);
    checkReport(utf8);
    checkMap(utf8);
    if (input.size() != qsizetype(size))
        return 0;
    const QString latin1 = QString::fromLatin1(input);
    checkReport(latin1);
    checkMap(latin1);
    return 0;
}
