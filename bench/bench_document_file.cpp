// What reading a document file costs by itself: reading the bytes, checking them, decoding
// UTF-8 and turning CR LF into '\n'. Opening a page into the editor costs at least this; the
// pages are realistic markup with CR LF line breaks and some non-ASCII text.
#include "core/workspace/documents/DocumentFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>

namespace {

QByteArray generatePage(qint64 size)
{
    const QByteArray head = "<!DOCTYPE html>\r\n<html lang=\"fr\">\r\n<head>\r\n"
                            "<meta charset=\"utf-8\">\r\n<title>Caf\xc3\xa9 de la gare</title>\r\n"
                            "<link rel=\"stylesheet\" href=\"style.css\">\r\n</head>\r\n<body>\r\n";
    const QByteArray section =
        "<div class=\"section\" id=\"s%1\">\r\n"
        "  <h2>Section %1 \xe2\x80\x93 \xc3\xa9t\xc3\xa9 \xe2\x82\xac</h2>\r\n"
        "  <p>Lorem ipsum dolor sit amet, <a href=\"page%1.htm\">consectetur</a> adipiscing "
        "elit, sed do <b>eiusmod</b> tempor incididunt ut labore et dolore magna aliqua.</p>\r\n"
        "  <p>\xe2\x80\x9cUt enim ad minim veniam\xe2\x80\x9d, quis nostrud <i>exercitation</i> "
        "ullamco laboris nisi ut aliquip ex ea commodo consequat.</p>\r\n"
        "  <table border=\"1\">\r\n    <tr><td>Prix</td><td>12,50&nbsp;\xe2\x82\xac</td></tr>\r\n"
        "    <tr><td>Na\xc3\xafve</td><td><img src=\"img%1.png\" alt=\"\" width=\"32\" "
        "height=\"32\"></td></tr>\r\n  </table>\r\n</div>\r\n";
    QByteArray page = head;
    page.reserve(size + section.size());
    for (int i = 0; page.size() < size; ++i)
        page += QByteArray(section).replace("%1", QByteArray::number(i));
    return page + "</body>\r\n</html>\r\n";
}

// One page file of `megabytes` MB, written once for every run of that size.
QString pageFile(int megabytes)
{
    static QTemporaryDir dir;
    static std::map<int, QString> files;
    auto &file = files[megabytes];
    if (file.isEmpty()) {
        file = dir.filePath(QStringLiteral("page%1.htm").arg(megabytes));
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly) ||
            f.write(generatePage(qint64(megabytes) * 1024 * 1024)) < 0)
            qFatal("cannot write the page file");
    }
    return file;
}

void readDocumentFile(benchmark::State &state)
{
    const QString file = pageFile(int(state.range(0)));
    const qint64 bytes = QFile(file).size();
    for (auto _ : state) {
        const auto loaded = vm::workspace::readDocumentFile(file);
        if (!loaded.ok()) {
            state.SkipWithError("the page cannot be read");
            break;
        }
        benchmark::DoNotOptimize(loaded->text.constData());
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(readDocumentFile)->Arg(5)->Arg(50)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
