// What printing a big page to PDF costs in the shown main window (offscreen): File > Print of
// a 100 KB, 1, 5 and 50 MB page, normally (the text in the print font) and as formatted (the
// editor's font and tag colours), onto the PDF printer of the run, from the command to the
// closed file; and the print preview of the 5 MB page, from the command to its pages drawn.
// Beside them, in the same run, the programs that print text files to PDF from the command
// line:
// - `enscript -q -p - FILE | ps2pdf - OUT` (plain text, 5 and 50 MB);
// - `enscript -q -E html --color -p - FILE | ps2pdf - OUT` (highlighted HTML, 100 KB);
// - `paps FILE | ps2pdf - OUT` (plain text through Pango, 100 KB).
// The last two take time that grows faster than their input (Ghostscript's part of them: 300 KB
// takes ten times as long as 100 KB), so a megabyte would take them many minutes.
// It prints MB/s and pages/s of each (pages from pdfinfo when it is there), the most heap
// memory our print needs beyond the page's own text in the editor, and the ratios.
#include "app/colouring/ColouringCommands.h"
#include "app/common/CommandRegistry.h"
#include "app/printing/PrintCommandIds.h"
#include "app/printing/PrintCommands.h"
#include "core/shell/Registry.h"
#include "core/shell/SettingsKeys.h"

#include "AllocationPeak.h"
#include "BenchWindow.h"
#include "PageWriter.h"
#include "PeerRun.h"
#include "TimingReporter.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace {

using namespace vm::app;
using bench::printCell;
using bench::ratio;

constexpr qint64 Kilobyte = 1024;
constexpr qint64 Megabyte = 1024 * Kilobyte;

QTemporaryDir &scratch()
{
    static QTemporaryDir dir;
    return dir;
}

// The page of `kilobytes`, the same bytes on every run.
const QByteArray &pageBytes(qint64 kilobytes)
{
    static std::map<qint64, QByteArray> pages;
    auto it = pages.find(kilobytes);
    if (it == pages.end())
        it = pages.emplace(kilobytes, bench::PageWriter().page(kilobytes * Kilobyte)).first;
    return it->second;
}

QString pageFile(qint64 kilobytes)
{
    const QString path = scratch().path() + QStringLiteral("/page%1.htm").arg(kilobytes);
    if (!QFile::exists(path)) {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(pageBytes(kilobytes));
    }
    return path;
}

// The pages of a PDF as pdfinfo reads them; nothing without pdfinfo.
std::optional<int> pdfPages(const QString &pdf)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        return std::nullopt;
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    if (!p.waitForFinished(-1))
        return std::nullopt;
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                       .match(QString::fromUtf8(p.readAllStandardOutput()));
    if (!m.hasMatch())
        return std::nullopt;
    return m.captured(1).toInt();
}

// What each run found beside its time, by benchmark name.
struct Found {
    std::optional<int> pages;
    std::optional<double> peakBytes; // heap beyond the text, ours only
    double megabytes = 0;
};
std::map<std::string, Found> g_found;

// The print dialog points the run's printer at a PDF; the preview draws its pages and closes.
struct PdfDialogs : PrintDialogs {
    QString pdf;
    std::optional<int> previewPages;
    bool printDialog(QPrinter &printer, QWidget *) override
    {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    }
    bool pageSetup(QPrinter &, QWidget *) override { return false; }
    void preview(QPrinter &printer, QWidget *parent,
                 const std::function<bool(QPrinter &)> &paint) override
    {
        QPrintPreviewDialog dialog(&printer, parent);
        bool painted = false;
        QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                         [&](QPrinter *p) { painted = paint(*p); });
        dialog.show(); // the pages are drawn as it first shows
        const QDeadlineTimer deadline(600000);
        while (!painted && !deadline.hasExpired())
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        QApplication::processEvents();
        auto *widget = dialog.findChild<QPrintPreviewWidget *>();
        previewPages = widget ? std::optional<int>(widget->pageCount()) : std::nullopt;
        dialog.close();
    }
};

// The main window with the page open, Courier-like print font as the peers print, and the PDF
// printer chosen for the run.
struct PrintWindow {
    std::unique_ptr<bench::Window> window;
    PdfDialogs *dialogs = nullptr;

    PrintWindow(qint64 kilobytes, bool coloured)
    {
        const QString text = QString::fromUtf8(pageBytes(kilobytes));
        window = std::make_unique<bench::Window>(text);
        vm::settings::write(vm::keys::PrinterFontName, QStringLiteral("DejaVu Sans Mono"));
        vm::settings::write(vm::keys::PrinterFontSize, 10);
        auto owned = std::make_unique<PdfDialogs>();
        dialogs = owned.get();
        dialogs->pdf = scratch().path() + QStringLiteral("/ours.pdf");
        PrintCommands &printing = window->form->printing();
        printing.setDialogs(std::move(owned));
        window->form->commands().run(QString::fromLatin1(ids::FilePrintSetup));
        if (coloured) {
            window->form->colouring().ColourDocumentTags(true);
            // The colours of the parts not shown are all there before the print starts.
            const QDeadlineTimer deadline(120000);
            while (QAbstractEventDispatcher::instance()->processEvents(QEventLoop::AllEvents) &&
                   !deadline.hasExpired()) {
            }
        }
        QApplication::processEvents();
    }
};

void Print(benchmark::State &state, const std::string &name, const char *command, qint64 kilobytes)
{
    const bool formatted = QByteArrayView(command) != QByteArrayView(ids::FilePrint);
    const bool preview =
        QByteArrayView(command) == QByteArrayView(ids::FilePrintPreviewAsFormatted);
    PrintWindow w(kilobytes, formatted);
    Found found;
    found.megabytes = double(pageBytes(kilobytes).size()) / Megabyte;
    for (auto _ : state) {
        bench::allocation::startPeak();
        w.window->form->commands().run(QString::fromLatin1(command));
        found.peakBytes = double(bench::allocation::peakSinceStart());
        state.PauseTiming();
        if (preview) {
            found.pages = w.dialogs->previewPages;
        } else if (!QFile::exists(w.dialogs->pdf)) {
            state.SkipWithError("no PDF was written");
            return;
        } else {
            found.pages = pdfPages(w.dialogs->pdf);
            QFile::remove(w.dialogs->pdf);
        }
        state.ResumeTiming();
    }
    g_found[name] = found;
    state.SetBytesProcessed(state.iterations() * pageBytes(kilobytes).size());
}

// One peer: `pipeline` run by the shell with FILE and OUT in it, as a whole.
void Peer(benchmark::State &state, const std::string &name, const QString &pipeline,
          const QStringList &needs, qint64 kilobytes)
{
    for (const QString &program : needs) {
        if (QStandardPaths::findExecutable(program).isEmpty()) {
            state.SkipWithError(
                qPrintable(program + QStringLiteral(" is not installed (tools/run-benchmarks.sh "
                                                    "installs the peers)")));
            return;
        }
    }
    const QString out = scratch().path() + QStringLiteral("/peer.pdf");
    QString line = pipeline;
    line.replace(QStringLiteral("FILE"), pageFile(kilobytes));
    line.replace(QStringLiteral("OUT"), out);
    Found found;
    found.megabytes = double(pageBytes(kilobytes).size()) / Megabyte;
    for (auto _ : state) {
        QProcess process;
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
        if (!bench::timedRun(process, QStringLiteral("sh"), {QStringLiteral("-c"), line}) ||
            !QFile::exists(out)) {
            state.SkipWithError("the peer failed");
            return;
        }
        state.PauseTiming();
        found.pages = pdfPages(out);
        QFile::remove(out);
        state.ResumeTiming();
    }
    g_found[name] = found;
    state.SetBytesProcessed(state.iterations() * pageBytes(kilobytes).size());
}

const QString EnscriptPlain = QStringLiteral("enscript -q -p - 'FILE' | ps2pdf - 'OUT'");
const QString EnscriptHtml =
    QStringLiteral("enscript -q -E html --color -p - 'FILE' | ps2pdf - 'OUT'");
const QString Paps = QStringLiteral("paps 'FILE' | ps2pdf - 'OUT'");

void registerAll()
{
    const auto label = [](qint64 kilobytes) {
        return kilobytes >= 1024 ? std::to_string(kilobytes / 1024) + "MB"
                                 : std::to_string(kilobytes) + "KB";
    };
    const auto ours = [label](const char *kind, const char *command, qint64 kilobytes) {
        const std::string name = std::string(kind) + '/' + label(kilobytes);
        benchmark::RegisterBenchmark(name.c_str(),
                                     [name, command, kilobytes](benchmark::State &state) {
                                         Print(state, name, command, kilobytes);
                                     })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    };
    const auto peer = [label](const char *kind, const QString &pipeline, const QStringList &needs,
                              qint64 kilobytes) {
        const std::string name = std::string(kind) + '/' + label(kilobytes);
        benchmark::RegisterBenchmark(name.c_str(),
                                     [name, pipeline, needs, kilobytes](benchmark::State &state) {
                                         Peer(state, name, pipeline, needs, kilobytes);
                                     })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    };
    const QStringList enscript = {QStringLiteral("enscript"), QStringLiteral("ps2pdf")};
    constexpr qint64 Small = 100, One = 1024, Five = 5 * 1024, Fifty = 50 * 1024;
    for (const qint64 kb : {Small, One, Five, Fifty})
        ours("PrintNormal", ids::FilePrint, kb);
    for (const qint64 kb : {Small, One, Five, Fifty})
        ours("PrintAsFormatted", ids::FilePrintAsFormatted, kb);
    ours("PreviewAsFormatted", ids::FilePrintPreviewAsFormatted, Five);
    peer("EnscriptPs2pdf", EnscriptPlain, enscript, Five);
    peer("EnscriptPs2pdf", EnscriptPlain, enscript, Fifty);
    peer("EnscriptHtmlColour", EnscriptHtml, enscript, Small);
    peer("PapsPs2pdf", Paps, {QStringLiteral("paps"), QStringLiteral("ps2pdf")}, Small);
}

void summary(const bench::TimingReporter &reporter)
{
    struct Row {
        const char *label;
        std::string name;
    };
    const Row rows[] = {
        {"ours, normal, 100 KB", "PrintNormal/100KB"},
        {"ours, normal, 1 MB", "PrintNormal/1MB"},
        {"ours, normal, 5 MB", "PrintNormal/5MB"},
        {"ours, normal, 50 MB", "PrintNormal/50MB"},
        {"ours, as formatted, 100 KB", "PrintAsFormatted/100KB"},
        {"ours, as formatted, 1 MB", "PrintAsFormatted/1MB"},
        {"ours, as formatted, 5 MB", "PrintAsFormatted/5MB"},
        {"ours, as formatted, 50 MB", "PrintAsFormatted/50MB"},
        {"ours, preview as formatted, 5 MB", "PreviewAsFormatted/5MB"},
        {"enscript | ps2pdf, 5 MB", "EnscriptPs2pdf/5MB"},
        {"enscript | ps2pdf, 50 MB", "EnscriptPs2pdf/50MB"},
        {"enscript -E html --color | ps2pdf, 100 KB", "EnscriptHtmlColour/100KB"},
        {"paps | ps2pdf, 100 KB", "PapsPs2pdf/100KB"},
    };
    std::printf("\nSame run:\n%-42s %12s %12s %12s %12s\n", "", "seconds", "MB/s", "pages/s",
                "heap MB");
    std::map<std::string, std::optional<double>> speed;
    for (const Row &row : rows) {
        const std::optional<double> seconds = reporter.seconds(row.name);
        const Found found = g_found.count(row.name) ? g_found.at(row.name) : Found{};
        std::optional<double> mbs, pagesPerSecond, heap;
        if (seconds && *seconds > 0) {
            mbs = found.megabytes / *seconds;
            if (found.pages)
                pagesPerSecond = *found.pages / *seconds;
        }
        if (found.peakBytes)
            heap = *found.peakBytes / Megabyte;
        speed[row.name] = mbs;
        std::printf("%-42s", row.label);
        printCell(seconds, 2);
        printCell(mbs, 3);
        printCell(pagesPerSecond, 1);
        printCell(heap, 1);
        std::printf("\n");
    }
    const auto line = [&](const char *what, const std::string &a, const std::string &b) {
        std::printf("%-58s", what);
        printCell(ratio(speed[a], speed[b]), 2);
        std::printf("x\n");
    };
    std::printf("\nSpeed (MB/s) of ours over the peer's:\n");
    line("normal over enscript | ps2pdf, 5 MB", "PrintNormal/5MB", "EnscriptPs2pdf/5MB");
    line("normal over enscript | ps2pdf, 50 MB", "PrintNormal/50MB", "EnscriptPs2pdf/50MB");
    line("as formatted over enscript -E html --color, 100 KB", "PrintAsFormatted/100KB",
         "EnscriptHtmlColour/100KB");
    line("as formatted over paps | ps2pdf, 100 KB", "PrintAsFormatted/100KB", "PapsPs2pdf/100KB");
    line("as formatted, 1 MB, over enscript -E html --color, 100 KB", "PrintAsFormatted/1MB",
         "EnscriptHtmlColour/100KB");
    line("as formatted over enscript | ps2pdf, 5 MB", "PrintAsFormatted/5MB", "EnscriptPs2pdf/5MB");
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    registerAll();
    return bench::runWithSummary(argc, argv, summary);
}
