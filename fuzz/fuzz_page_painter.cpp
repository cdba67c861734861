// The page painter on any text, font size (1 to 400 points), paragraph format, margins, page
// range and styles, onto a PDF in memory: every job ends, is neither cancelled nor refused,
// gives the device at least one page when the range asks for all of them, and at most one page
// for each row it can have (a character or a tab each, an empty line one) and one more.
//
// Input: a byte of font size, one of choices, four of paragraph format, four of margins, two of
// page range; the rest is the text (UTF-8), whose bytes also choose the characters' styles.
#include "app/printing/PagePainter.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPdfWriter>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "fuzz_page_painter: %s\n", what);
    __builtin_trap();
}

void check(bool condition, const char *what)
{
    if (!condition)
        fail(what);
}

} // namespace

// Fontconfig keeps the fonts it has matched for the life of the process: what it holds at the
// end is no leak of ours.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // No screen: the offscreen platform, and the fonts of the system through fontconfig.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    constexpr std::size_t Fixed = 12;
    if (size < Fixed)
        return 0;
    vm::app::PrintJob job;
    const int points = 1 + (data[0] * 400) / 256;
    const std::uint8_t choices = data[1];
    job.font = QFont(QStringLiteral("DejaVu Sans"), points);
    job.font.setBold(choices & 1);
    job.font.setItalic(choices & 2);
    job.paragraph = {std::int8_t(data[2]), std::int8_t(data[3]), std::int8_t(data[4]),
                     std::int8_t(data[5])};
    job.margins = {std::int8_t(data[6]) * 3, std::int8_t(data[7]) * 3, std::int8_t(data[8]) * 3,
                   std::int8_t(data[9]) * 3};
    job.firstPage = data[10] % 8;
    job.lastPage = data[11] % 8;
    job.header = {QStringLiteral("Vellumark v.3.0c"), QStringLiteral("[untitled1]")};
    job.text =
        QString::fromUtf8(reinterpret_cast<const char *>(data + Fixed), qsizetype(size - Fixed));
    if (choices & 4) {
        // As formatted: the three classes of the colouring, one per character from its code.
        job.styles = {{Qt::blue, true, false, false},
                      {Qt::red, false, true, false},
                      {Qt::darkGreen, false, false, true}};
        job.styleOfCharacter.resize(std::size_t(job.text.size()));
        for (qsizetype i = 0; i < job.text.size(); ++i)
            job.styleOfCharacter[std::size_t(i)] = quint8(job.text[i].unicode() % 5);
    }

    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    QPdfWriter writer(&pdf);
    writer.setResolution(72 + (choices >> 3) * 20);
    int lastAsked = 0;
    const vm::app::PagePainter::Outcome outcome =
        vm::app::PagePainter::paint(writer, job, [&lastAsked](int page) {
            check(page >= lastAsked, "pages are asked for in order");
            lastAsked = page;
            return true;
        });
    check(!outcome.cancelled, "a job nobody cancelled is not cancelled");
    check(!outcome.failed, "a PDF in memory takes every page");
    if (job.firstPage <= 0 && job.lastPage <= 0)
        check(outcome.pages >= 1, "a printout has a page");
    check(outcome.pages <= job.text.size() + 1, "at most a page a row, and one more");
    check(pdf.size() > 0, "the PDF is written");
    return 0;
}
