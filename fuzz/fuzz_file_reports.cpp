// The download scan and the image index pages over any bytes: every value found is a piece of
// the page that holds no ">", an estimate over a folder that does not exist counts no picture
// as known, and the index pages of any names keep one picture cell per name, each with its
// quotes where the page puts them, whatever the names hold.
#include "core/workspace/filepanel/FileReports.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace {

using namespace vm::workspace;

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "fuzz_file_reports: %s\n", what);
    __builtin_trap();
}

void checkScan(const QString &text)
{
    const QStringList values = scanValues(text, QStringLiteral("<IMG"), QStringLiteral("SRC"));
    for (const QString &value : values) {
        if (!text.contains(value))
            fail("a value that is not a piece of the page");
        if (value.size() > 1 && value.mid(1).contains(u'>'))
            fail("a value that runs past a \">\"");
    }
    const DownloadEstimate e =
        estimateDownload(text, 1234, QStringLiteral("/nonexistent-vellumark-fuzz-folder"));
    if (e.total < 1234 || e.known < 0 || e.unknown < 0)
        fail("a negative count");
    if (e.unknown >
        values.size() +
            scanValues(text, QStringLiteral("<BODY"), QStringLiteral("BACKGROUND")).size())
        fail("more unknown pictures than values");
    minutesCell(secondsCell(text.size(), 1440));
}

void checkIndex(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return;
    const int screen = 50 + (static_cast<unsigned char>(bytes[0]) * 7);
    QList<IndexPicture> pictures;
    const QList<QByteArray> pieces = bytes.mid(1).split('\n');
    for (qsizetype i = 0; i < pieces.size() && i < 64; ++i) {
        const QByteArray &piece = pieces[i];
        const qint64 w = piece.isEmpty() ? 0 : static_cast<signed char>(piece[0]) * 13;
        pictures.append({QString::fromUtf8(piece), w, qint64(piece.size())});
    }
    const QStringList pages =
        imageIndexPages(pictures, QString::fromUtf8(bytes.left(20)), screen, 3000, {});
    qsizetype cells = 0;
    for (const QString &page : pages) {
        if (!page.startsWith(QStringLiteral("<HTML>\r\n")) ||
            !page.endsWith(QStringLiteral("</HTML>\r\n")))
            fail("a page that does not begin and end as a page");
        for (const QString &line : page.split(QStringLiteral("\r\n"))) {
            if (line.startsWith(QStringLiteral("<TD><IMG SRC="))) {
                ++cells;
                if (line.count(u'"') != 6)
                    fail("a name that adds or removes a quote of its cell");
                const qsizetype handler =
                    line.lastIndexOf(QStringLiteral(" onClick=\"clickhdlr('"));
                if (handler < 0 || line.mid(handler).count(u'\'') != 2)
                    fail("a name that breaks the click handler's string");
            } else if (line.startsWith(QStringLiteral("<TD><B>"))) {
                if (line.count(u'<') != 4)
                    fail("a name that adds a tag");
            }
        }
    }
    if (cells != pictures.size())
        fail("not one cell per picture");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    checkScan(QString::fromUtf8(input));
    checkIndex(input);
    return 0;
}
