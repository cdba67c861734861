// What opening a big page into a document slot costs, next to what reading the file costs by
// itself. The floor reads the file and decodes it; opening it into a slot of the shown main
// window also loads the text into the slot's editor and paints the first screen, with word wrap
// on and off. The run ends with the ratio of the two, measured in that same run, and with the
// peak memory that opening each page takes, each measured in a fresh process of this program.
#include "app/common/UserInteraction.h"
#include "app/workspace/documents/DocumentCommands.h"
#include "app/workspace/documents/DocumentEditor.h"
#include "app/workspace/documents/DocumentSlots.h"
#include "app/workspace/mainwindow/QuillsetForm.h"
#include "core/shell/Registry.h"
#include "core/shell/SettingsKeys.h"
#include "core/workspace/documents/DocumentFile.h"

#include "PageWriter.h"
#include "TimingReporter.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr std::array PageMegabytes{5, 50};
constexpr char PeakMemoryArgument[] = "--peak-memory";
constexpr qint64 Megabyte = 1024 * 1024;

// ---- The pages ----------------------------------------------------------------------------

using bench::PageWriter;

QString pageFileName(const QString &folder, int megabytes)
{
    return folder + QStringLiteral("/page%1mb.htm").arg(megabytes);
}

// ---- Opening into a slot ------------------------------------------------------------------

void showWindow(vm::app::TQuillsetMainForm &form)
{
    form.resize(1000, 700);
    form.show();
    const QDeadlineTimer deadline(5000);
    while (!(form.windowHandle() && form.windowHandle()->isExposed()) && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QCoreApplication::processEvents();
}

// Opens `path` into a free slot and paints what its editor shows, as the user sees the page
// appear (with word wrap on, the editor goes on wrapping the rest in later turns of the event
// loop). The editor, or nullptr when the page did not open.
vm::app::TDocumentEditor *openPage(vm::app::TQuillsetMainForm &form, const QString &path)
{
    if (!form.documents().OpenDocument(path, false, false, true))
        return nullptr;
    vm::app::TDocumentEditor *editor = form.documents().documentSlots().GetEditor();
    QCoreApplication::processEvents();
    editor->viewport()->repaint();
    return editor;
}

// Closes the active slot.
void closePage(vm::app::TQuillsetMainForm &form)
{
    vm::app::DocumentSlots &documentSlots = form.documents().documentSlots();
    documentSlots.activate(documentSlots.activeSlot());
    form.documents().Close1Click();
    QCoreApplication::processEvents();
}

// ---- The benchmarks -----------------------------------------------------------------------

void readAndDecode(benchmark::State &state, const QString &path)
{
    for (auto _ : state) {
        const auto loaded = vm::workspace::readDocumentFile(path);
        if (!loaded.ok()) {
            state.SkipWithError("the page cannot be read");
            break;
        }
        benchmark::DoNotOptimize(loaded->text.constData());
    }
    state.SetBytesProcessed(state.iterations() * QFileInfo(path).size());
}

// Every timed opening goes into a slot that held a page before, as slots mostly do, with word
// wrap as `wrap` says.
void openIntoSlot(benchmark::State &state, vm::app::TQuillsetMainForm &form, const QString &path,
                  bool wrap)
{
    vm::settings::write(vm::keys::WordWrap, wrap);
    // Once, outside the timing: the whole text arrives in the editor (its breaks as CR LF).
    const auto loaded = vm::workspace::readDocumentFile(path);
    vm::app::TDocumentEditor *check = loaded ? openPage(form, path) : nullptr;
    const bool whole = check && check->wordWrap() == wrap &&
                       check->length() == loaded->text.size() + loaded->text.count(u'\n');
    if (check)
        closePage(form);
    if (!whole || form.documents().documentSlots().openCount() != 0) {
        state.SkipWithError("the page does not open whole into a free slot");
        return;
    }

    for (auto _ : state) {
        vm::app::TDocumentEditor *editor = openPage(form, path);
        if (!editor) {
            state.SkipWithError("the page cannot be opened");
            break;
        }
        state.PauseTiming();
        closePage(form);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * QFileInfo(path).size());
}

// With word wrap on, the editor wraps the lines it does not show in later turns of the event
// loop, about 10 ms at a time. Measured from the first screen of the page until the program is
// idle again (a half second with under 5 ms of processor time): the processor time the wrapping
// took, and the longest a 5 ms timer waited beyond its time meanwhile (how long a key would
// wait).
double processorMilliseconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

void backgroundWrap(benchmark::State &state, vm::app::TQuillsetMainForm &form, const QString &path)
{
    vm::settings::write(vm::keys::WordWrap, true);
    for (auto _ : state) {
        if (!openPage(form, path)) {
            state.SkipWithError("the page cannot be opened");
            break;
        }
        const double started = processorMilliseconds();
        QElapsedTimer wall;
        wall.start();
        double windowStart = started;
        QElapsedTimer window;
        window.start();
        double longestWait = 0;
        const QDeadlineTimer deadline(600000);
        while (!deadline.hasExpired()) {
            QEventLoop loop;
            QElapsedTimer waited;
            waited.start();
            QTimer::singleShot(5, &loop, &QEventLoop::quit);
            loop.exec();
            longestWait = std::max(longestWait, double(waited.nsecsElapsed()) / 1e6 - 5.0);
            if (window.elapsed() >= 500) {
                const double now = processorMilliseconds();
                if (now - windowStart < 5.0)
                    break;
                windowStart = now;
                window.restart();
            }
        }
        state.counters["wrap_cpu_ms"] = windowStart - started;
        state.counters["wrap_wall_ms"] = double(wall.elapsed() - window.elapsed());
        state.counters["longest_wait_ms"] = longestWait;
        state.PauseTiming();
        closePage(form);
        state.ResumeTiming();
    }
}

using bench::TimingReporter;

std::string floorName(int megabytes)
{
    return "Floor_ReadAndDecode/" + std::to_string(megabytes) + "MB";
}

std::string openName(int megabytes, bool wrap)
{
    return std::string(wrap ? "OpenIntoSlot_Wrap/" : "OpenIntoSlot_NoWrap/") +
           std::to_string(megabytes) + "MB";
}

void printRatios(const TimingReporter &reporter)
{
    std::printf("\n%-8s %-8s %12s %12s %8s\n", "size", "wrap", "floor ms", "open ms", "ratio");
    bool any = false;
    for (const int megabytes : PageMegabytes) {
        for (const bool wrap : {true, false}) {
            const auto floor = reporter.milliseconds(floorName(megabytes));
            const auto open = reporter.milliseconds(openName(megabytes, wrap));
            if (!floor || !open)
                continue;
            any = true;
            std::printf("%-8s %-8s %12.1f %12.1f %8.1f\n",
                        (std::to_string(megabytes) + " MB").c_str(), wrap ? "on" : "off", *floor,
                        *open, *open / *floor);
        }
    }
    if (!any)
        std::printf("(a ratio needs both benchmarks of its size in the run)\n");
}

// ---- Peak memory --------------------------------------------------------------------------

// The process's peak and current resident size in kilobytes. The peak is the high-water mark
// of this program's own memory: getrusage() would also count the peak of the process image
// before exec, which here is the copy of the benchmark run that started this process.
struct Resident {
    long peak = 0;
    long current = 0;
};

Resident resident()
{
    Resident r;
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return r;
    for (const QByteArray &entry : status.readAll().split('\n')) {
        const QList<QByteArray> fields = entry.simplified().split(' ');
        if (fields.size() < 2)
            continue;
        if (fields[0] == "VmHWM:")
            r.peak = fields[1].toLong();
        else if (fields[0] == "VmRSS:")
            r.current = fields[1].toLong();
    }
    return r;
}

// In the fresh process: the peak and the resident size before opening `path` into a slot and
// once it is open and its first screen painted (word wrap off), in kilobytes.
int measurePeakMemory(const QString &path)
{
    vm::app::AutoAnswerInteraction ui;
    vm::app::setUserInteraction(&ui);
    int status = 1;
    {
        vm::app::TQuillsetMainForm form;
        showWindow(form);
        vm::settings::write(vm::keys::WordWrap, false);
        const Resident before = resident();
        if (openPage(form, path)) {
            const Resident after = resident();
            std::printf("%ld %ld %ld %ld\n", before.peak, before.current, after.peak,
                        after.current);
            status = 0;
        }
    }
    vm::app::setUserInteraction(nullptr);
    return status;
}

void reportPeakMemory(const QString &pages)
{
    std::printf("\n");
    for (const int megabytes : PageMegabytes) {
        const QString path = pageFileName(pages, megabytes);
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(),
                    {QString::fromLatin1(PeakMemoryArgument), path});
        child.waitForFinished(-1);
        const QList<QByteArray> fields = child.readAllStandardOutput().trimmed().split(' ');
        if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0 ||
            fields.size() != 4) {
            std::printf("peak memory for %d MB: not measured\n", megabytes);
            continue;
        }
        const double fileBytes = double(QFileInfo(path).size());
        const double peak = double(fields[2].toLongLong() - fields[0].toLongLong()) * 1024.0;
        const double held = double(fields[3].toLongLong() - fields[1].toLongLong()) * 1024.0;
        std::printf("peak memory for %d MB: %.1f MB (%.1f x the file size)\n", megabytes,
                    peak / double(Megabyte), peak / fileBytes);
        std::printf("  held while open: %.1f MB (%.1f x the file size)\n", held / double(Megabyte),
                    held / fileBytes);
    }
}

// Settings, user data, temporary and runtime files all go into `dir`, never the real home.
void redirectFolders(const QTemporaryDir &dir)
{
    if (!dir.isValid())
        qFatal("cannot create a temporary folder");
    const QString root = dir.path();
    for (const char *sub : {"config", "home", "tmp", "runtime"})
        QDir().mkpath(root + u'/' + QLatin1String(sub));
    QFile::setPermissions(root + QStringLiteral("/runtime"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(root + QStringLiteral("/config")));
    qputenv("VELLUMARK_HOME", QFile::encodeName(root + QStringLiteral("/home")));
    qputenv("TMPDIR", QFile::encodeName(root + QStringLiteral("/tmp")));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(root + QStringLiteral("/runtime")));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

} // namespace

int main(int argc, char **argv)
{
    const QTemporaryDir folders(QDir::tempPath() + QStringLiteral("/vellumark-bench-XXXXXX"));
    redirectFolders(folders);
    QApplication app(argc, argv);

    if (argc == 3 && std::strcmp(argv[1], PeakMemoryArgument) == 0)
        return measurePeakMemory(QString::fromLocal8Bit(argv[2]));

    const QString pages = folders.path() + QStringLiteral("/pages");
    QDir().mkpath(pages);
    for (const int megabytes : PageMegabytes) {
        QFile file(pageFileName(pages, megabytes));
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(PageWriter().page(megabytes * Megabyte)) < 0)
            qFatal("cannot write the page file");
    }

    vm::app::AutoAnswerInteraction ui;
    vm::app::setUserInteraction(&ui);
    int status = 0;
    {
        vm::app::TQuillsetMainForm form;
        showWindow(form);
        for (const int megabytes : PageMegabytes) {
            const QString path = pageFileName(pages, megabytes);
            benchmark::RegisterBenchmark(floorName(megabytes).c_str(), readAndDecode, path)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(
                ("BackgroundWrap/" + std::to_string(megabytes) + "MB").c_str(),
                [&form, path](benchmark::State &state) { backgroundWrap(state, form, path); })
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1);
            for (const bool wrap : {true, false}) {
                benchmark::RegisterBenchmark(openName(megabytes, wrap).c_str(),
                                             [&form, path, wrap](benchmark::State &state) {
                                                 openIntoSlot(state, form, path, wrap);
                                             })
                    ->Unit(benchmark::kMillisecond);
            }
        }

        status = bench::runWithSummary(
            argc, argv, [](const TimingReporter &reporter) { printRatios(reporter); });
    }
    vm::app::setUserInteraction(nullptr);
    if (status == 0)
        reportPeakMemory(pages);
    return status;
}
