// What Replace All and Extend selection cost as commands of the shown main window, next to the
// engine's part of them alone on the same text. The command also reads the editor's text,
// writes the result back into the editor as one undo step and lays out the first screen. The
// run ends with the ratio of each command to its engine part, per size.
#include "app/workspace/documents/DocumentCommands.h"
#include "app/workspace/documents/DocumentEditor.h"
#include "app/workspace/documents/DocumentSlots.h"
#include "app/workspace/documents/EditorAdapter.h"
#include "app/workspace/editor/EditorCommands.h"
#include "app/workspace/editor/HTMLFindDialog.h"
#include "app/workspace/mainwindow/QuillsetForm.h"
#include "core/workspace/editor/EditingText.h"

#include "BenchWindow.h"

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <array>
#include <iostream>
#include <map>
#include <memory>
#include <string>

namespace {

using namespace vm::app;
using namespace vm::workspace;

constexpr qint64 Megabyte = 1024 * 1024;
constexpr std::array PageMegabytes{1, 5};

// Paragraphs of markup with "sit" in every other line, and 1,000 nested elements at the end of
// the body; CR LF line breaks.
QString page(qint64 size)
{
    QString out;
    out.reserve(size + 64 * 1024);
    out += u"<html>\r\n<body>\r\n<div id=\"page\">\r\n";
    for (int i = 0; out.size() < size; ++i) {
        out += u"<p class=\"text\">Lorem ipsum dolor sit amet, <b>consectetur</b> adipiscing "
               u"elit %1,\r\nsed do eiusmod tempor <a href=\"page%1.htm\">incididunt</a> ut "
               u"labore.</p>\r\n"_qs.arg(i);
    }
    for (int i = 0; i < 1000; ++i)
        out += u"<div class=\"level\">\r\n";
    for (int i = 0; i < 1000; ++i)
        out += u"</div>\r\n";
    out += u"</div>\r\n</body>\r\n</html>\r\n";
    return out;
}

using bench::Window;

void Engine_ReplaceAll(benchmark::State &state)
{
    // The document's form, as the command hands it to the engine.
    const QString text = page(state.range(0) * Megabyte);
    int count = 0;
    for (auto _ : state) {
        const ReplaceAllResult r = replaceAllOccurrences(text, u"sit", u"per", {});
        count = r.count;
        benchmark::DoNotOptimize(r.text.data());
    }
    state.counters["replaced"] = count;
    state.SetBytesProcessed(state.iterations() * text.size() * 2);
}

void Command_ReplaceAll(benchmark::State &state)
{
    Window w(page(state.range(0) * Megabyte));
    EditorCommands &editing = w.form->editing();
    editing.Replace1Click(w.editor);
    TFindDialog *dialog = editing.replaceDialog();
    bool forth = true;
    for (auto _ : state) {
        // Back and forth, so that every run has the same number of occurrences to replace.
        dialog->FindEdit->setText(forth ? u"sit"_qs : u"per"_qs);
        dialog->ReplaceEdit->setText(forth ? u"per"_qs : u"sit"_qs);
        editing.ReplaceDialogReplaceAll();
        QApplication::processEvents();
        forth = !forth;
    }
    state.SetBytesProcessed(state.iterations() * qint64(w.editor->length()) * 2);
}

void Engine_ExtendSelection(benchmark::State &state)
{
    const QString text = page(state.range(0) * Megabyte);
    const int caret = int(text.lastIndexOf(u"</div>\r\n</body>"));
    for (auto _ : state)
        benchmark::DoNotOptimize(elementAround(text, caret));
    state.SetBytesProcessed(state.iterations() * text.size() * 2);
}

void Command_ExtendSelection(benchmark::State &state)
{
    Window w(page(state.range(0) * Megabyte));
    const int caret = int(w.editor->text().lastIndexOf(u"</div>\r\n</body>"));
    for (auto _ : state) {
        w.editor->moveCaret(caret, false);
        w.form->editing().ExtendButtonClick(w.editor);
        QApplication::processEvents();
    }
    state.SetBytesProcessed(state.iterations() * qint64(w.editor->length()) * 2);
}

void sizes(benchmark::internal::Benchmark *b)
{
    for (int mb : PageMegabytes)
        b->Arg(mb);
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(Engine_ReplaceAll)->Apply(sizes);
BENCHMARK(Command_ReplaceAll)->Apply(sizes);
BENCHMARK(Engine_ExtendSelection)->Apply(sizes);
BENCHMARK(Command_ExtendSelection)->Apply(sizes);

// Keeps every run's time per iteration, for the ratios printed at the end.
class Ratios : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs)
            times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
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
    std::cout << "\nThe command next to its engine part (same run):\n";
    for (const char *command : {"ReplaceAll", "ExtendSelection"}) {
        for (int mb : PageMegabytes) {
            const QString size = QStringLiteral("_%1/%2").arg(QLatin1String(command)).arg(mb);
            const double engine = reporter.times[(u"Engine"_qs + size).toStdString()];
            const double window = reporter.times[(u"Command"_qs + size).toStdString()];
            if (engine > 0)
                std::cout << "  " << command << " " << mb << " MB: " << window / engine << "x\n";
        }
    }
    benchmark::Shutdown();
    return 0;
}
