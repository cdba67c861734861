// The analysis of any bytes as a page, in a small fixed folder (a picture, a page with anchors,
// a sub-folder), as one separate report, in a combined report beside the other page, and traced.
// What it says agrees with itself: a line of a kind that is not bold starts with four blanks;
// every list is sorted without regard to case and holds no name twice, nor an empty one; the
// missing flag is set exactly when a missing list is not empty; the trace finds the page itself
// (unless it cannot be read), and no name is both found and not found.
#include "core/tagcheck/SiteAnalysis.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace {

using namespace vm::tagcheck;

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "fuzz_site_analysis: %s\n", what);
    __builtin_trap();
}

void check(bool condition, const char *what)
{
    if (!condition)
        fail(what);
}

bool write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

const QString &folder()
{
    static QTemporaryDir dir;
    static const bool made = [] {
        return dir.isValid() && write(dir.filePath(QStringLiteral("pic.gif")), "GIF89a") &&
               write(dir.filePath(QStringLiteral("other.htm")),
                     "<HTML><A NAME=\"x\"></A><a href=\"page.htm#top\">p</a></HTML>") &&
               QDir(dir.path()).mkpath(QStringLiteral("sub"));
    }();
    static const QString path = dir.path() + u'/';
    check(made, "the folder could not be made");
    return path;
}

void checkList(const SortedNames &names)
{
    const QStringList &items = names.items();
    for (qsizetype i = 0; i < items.size(); ++i) {
        check(!items[i].isEmpty(), "an empty name in a list");
        if (i > 0)
            check(items[i - 1].compare(items[i], Qt::CaseInsensitive) < 0,
                  "a list out of order or with a name twice");
    }
}

void checkResult(const AnalysisResult &result)
{
    check(!result.aborted, "aborted without being asked to");
    for (const ReportLine &line : result.lines) {
        if (!isBold(line.kind) && line.kind != LineKind::Plain)
            check(line.text.startsWith(u"    "), "a plain line without its four blanks");
    }
    const AnalysisLists &lists = result.lists;
    for (const SortedNames *names :
         {&lists.imagesUsed, &lists.imagesMissing, &lists.imagesCommented, &lists.imagesExternal,
          &lists.linksActive, &lists.linksMissing, &lists.linksCommented, &lists.linksExternal})
        checkList(*names);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    const QString page = folder() + QStringLiteral("page.htm");
    const QString other = folder() + QStringLiteral("other.htm");
    check(write(page, QByteArray(reinterpret_cast<const char *>(bytes), qsizetype(size))),
          "the page could not be written");

    const AnalysisResult separate = analyseFiles({page}, true);
    checkResult(separate);
    const AnalysisResult combined = analyseFiles({page, other}, false);
    checkResult(combined);
    check(combined.missing ==
              (!combined.lists.imagesMissing.isEmpty() || !combined.lists.linksMissing.isEmpty()),
          "the missing flag disagrees with the lists");
    check(separate.unreadable == combined.unreadable, "the page read differently");

    const TraceResult trace = traceLinks(page);
    check(!trace.aborted, "the trace aborted without being asked to");
    if (!separate.unreadable)
        check(trace.found.contains(QStringLiteral("page.htm")), "the trace lost the page");
    for (const QString &name : trace.found)
        check(!trace.notFound.contains(folder() + name), "a name both found and not found");
    return 0;
}
