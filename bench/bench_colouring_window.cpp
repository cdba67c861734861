// What tag colouring costs in the shown main window (offscreen): colouring a whole page, scan
// and painting together, next to the peer highlighter on the same file in the same run; and
// the cost of one character typed with colouring on, in a small and in a big page, which must
// not grow with the page.
#include "app/colouring/ColouringCommands.h"
#include "app/workspace/documents/DocumentCommands.h"
#include "app/workspace/documents/DocumentEditor.h"
#include "app/workspace/documents/DocumentSlots.h"
#include "app/workspace/documents/EditorAdapter.h"
#include "app/workspace/mainwindow/QuillsetForm.h"

#include "BenchWindow.h"
#include "PageWriter.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <iostream>
#include <map>
#include <memory>
#include <string>

namespace {

using namespace vm::app;

constexpr qint64 Kilobyte = 1024;
constexpr qint64 Megabyte = 1024 * Kilobyte;

QTemporaryDir &scratch()
{
    static QTemporaryDir dir;
    return dir;
}

// The page of `bytes` bytes, written once as a file for the peer.
const QByteArray &pageBytes(qint64 bytes)
{
    static std::map<qint64, QByteArray> pages;
    auto it = pages.find(bytes);
    if (it == pages.end())
        it = pages.emplace(bytes, bench::PageWriter().page(bytes)).first;
    return it->second;
}

QString pageFile(qint64 bytes)
{
    const QString path = scratch().path() + QStringLiteral("/page%1.htm").arg(bytes);
    if (!QFile::exists(path)) {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(pageBytes(bytes));
    }
    return path;
}

using bench::Window;

// Runs the event loop until nothing is left to do (the work the editor leaves for later turns
// of the event loop included), for ten seconds at most.
void settle()
{
    const QDeadlineTimer deadline(10000);
    while (QAbstractEventDispatcher::instance()->processEvents(QEventLoop::AllEvents) &&
           !deadline.hasExpired()) {
    }
}

void ColourDocument(benchmark::State &state)
{
    const qint64 bytes = state.range(0) * Megabyte;
    Window w(QString::fromUtf8(pageBytes(bytes)));
    for (auto _ : state) {
        w.form->colouring().ColourTags1Click();
        QApplication::processEvents();
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}

void Peer(benchmark::State &state)
{
    const qint64 bytes = state.range(0) * Megabyte;
    const QString program =
        QStandardPaths::findExecutable(QStringLiteral("kate-syntax-highlighter"));
    if (program.isEmpty()) {
        state.SkipWithError("kate-syntax-highlighter is not installed "
                            "(Debian: libkf5syntaxhighlighting-tools)");
        return;
    }
    const QString file = pageFile(bytes);
    for (auto _ : state) {
        QProcess process;
        process.start(program, {QStringLiteral("--syntax"), QStringLiteral("HTML"),
                                QStringLiteral("--output-format"), QStringLiteral("ansi"),
                                QStringLiteral("--output"), QStringLiteral("/dev/null"), file});
        if (!process.waitForFinished(-1) || process.exitCode() != 0) {
            state.SkipWithError("the peer failed");
            return;
        }
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}

// One character typed in the middle of a coloured page, in ordinary text, and taken out again.
void TypeOneCharacter(benchmark::State &state)
{
    const qint64 bytes = state.range(0) * Kilobyte;
    Window w(QString::fromUtf8(pageBytes(bytes)));
    if (state.range(1) && !w.form->colouring().UseTagColouring())
        w.form->colouring().UseTagColouring1Click();
    // The colours a big page has left for later are all there before the typing starts.
    settle();
    TDocumentEditor &editor = *w.editor;
    const int middle = editor.lineCount() / 2;
    const int start = editor.lineStart(middle);
    const int word = int(editor.lineText(middle).indexOf(u"ipsum"));
    editor.moveCaret(start + std::max(0, word), false);
    editor.setFocus();
    for (auto _ : state) {
        for (int key : {int(Qt::Key_X), int(Qt::Key_Backspace)}) {
            const QString text = key == Qt::Key_X ? QStringLiteral("x") : QStringLiteral("\b");
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
            QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
            QApplication::sendEvent(w.editor, &press);
            QApplication::sendEvent(w.editor, &release);
        }
        QApplication::processEvents();
    }
}

// One character typed in the middle of a page that is one line, as a minifier writes it, and
// taken out again, with colouring on, word wrap off or on: every editor lays out the whole line
// again for each key.
void TypeInOneLinePage(benchmark::State &state)
{
    const qint64 bytes = state.range(0) * Kilobyte;
    static std::map<qint64, QByteArray> pages;
    auto it = pages.find(bytes);
    if (it == pages.end())
        it = pages.emplace(bytes, bench::PageWriter(bench::PageLayout::minified()).page(bytes))
                 .first;
    Window w(QString::fromUtf8(it->second));
    if (!w.form->colouring().UseTagColouring())
        w.form->colouring().UseTagColouring1Click();
    TDocumentEditor &editor = *w.editor;
    editor.setWordWrap(state.range(1) != 0);
    QApplication::processEvents();
    const int middle = editor.length() / 2;
    editor.moveCaret(std::max(0, int(editor.text().indexOf(u' ', middle))), false);
    editor.setFocus();
    for (auto _ : state) {
        for (int key : {int(Qt::Key_X), int(Qt::Key_Backspace)}) {
            const QString text = key == Qt::Key_X ? QStringLiteral("x") : QStringLiteral("\b");
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
            QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
            QApplication::sendEvent(w.editor, &press);
            QApplication::sendEvent(w.editor, &release);
            editor.viewport()->repaint();
        }
        QApplication::processEvents();
    }
}

BENCHMARK(ColourDocument)->Arg(5)->Arg(50)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(Peer)->Arg(5)->Arg(50)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(TypeOneCharacter)
    ->Args({50, 1})
    ->Args({5 * 1024, 1})
    ->Args({50 * 1024, 1})
    ->Args({50, 0})
    ->Args({50 * 1024, 0})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(TypeInOneLinePage)
    ->Args({1024, 0})
    ->Args({1024, 1})
    ->Args({10 * 1024, 0})
    ->Args({10 * 1024, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

class Ratios : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs)
            times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    double time(const std::string &name) const
    {
        for (const auto &[key, value] : times) {
            if (key.rfind(name, 0) == 0)
                return value;
        }
        return 0;
    }
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Ratios reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::cout << "\nSame run:\n";
    for (int mb : {5, 50}) {
        const double ours =
            reporter.time(QStringLiteral("ColourDocument/%1/").arg(mb).toStdString());
        const double peer = reporter.time(QStringLiteral("Peer/%1/").arg(mb).toStdString());
        if (ours > 0 && peer > 0)
            std::cout << "  colouring a " << mb << " MB page, scan and painting: " << peer / ours
                      << "x the peer's speed (" << mb * 1000.0 / ours << " MB/s against "
                      << mb * 1000.0 / peer << " MB/s)\n";
    }
    const double small = reporter.time("TypeOneCharacter/50/1");
    const double big = reporter.time("TypeOneCharacter/51200/1");
    if (small > 0 && big > 0)
        std::cout << "  one character typed in 50 MB against 50 KB: " << big / small << "x\n";
    benchmark::Shutdown();
    return 0;
}
