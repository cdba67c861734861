// What listing a big folder costs in the file panel: a folder of 20,000 files (half of them
// pages), listed by the file list with the mask "*.*htm*" (read, stat, match, sort, and the
// list view's model reset), and selecting the files modified since a moment (a fresh stat of
// every entry). The peers do the same job on the same folder in the same run: GNU ls listing
// it sorted by name with each file's details (`ls -l`, a whole process run), and Qt's own
// QFileSystemModel, timed until it has loaded the folder.
#include "app/workspace/filepanel/FileListBox.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileSystemModel>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include "PeerRun.h"
#include "TimingReporter.h"

#include <benchmark/benchmark.h>

#include <iostream>

namespace {

constexpr int FileCount = 20000;

struct Folder {
    QTemporaryDir dir;
    Folder()
    {
        for (int i = 0; i < FileCount; ++i) {
            const char *suffix = i % 2 == 0 ? ".html" : (i % 4 == 1 ? ".gif" : ".css");
            QFile f(dir.path() + QStringLiteral("/file %1").arg(i, 5, 10, QChar(u'0')) +
                    QLatin1String(suffix));
            if (!f.open(QIODevice::WriteOnly))
                std::abort();
        }
    }
};

Folder &folder()
{
    static Folder f;
    return f;
}

void FileList(benchmark::State &state)
{
    vm::app::TFileListBox list;
    list.resize(200, 600);
    list.show();
    list.setMask(QStringLiteral("*.*htm*"));
    for (auto _ : state) {
        list.setDirectory(folder().dir.path());
        QApplication::processEvents(); // the first screen of rows is laid out and painted
        if (list.count() != FileCount / 2) {
            state.SkipWithError("wrong count");
            break;
        }
        list.setDirectory(QString());
    }
}

void SelectModifiedStat(benchmark::State &state)
{
    // The stat of every entry that Select Modified Files does, on its own.
    vm::app::TFileListBox list;
    list.setMask(QStringLiteral("*.*"));
    list.setDirectory(folder().dir.path());
    const QDateTime moment = QDateTime::currentDateTime().addDays(-1);
    for (auto _ : state) {
        int selected = 0;
        for (int row = 0; row < list.count(); ++row) {
            const QDateTime written =
                QFileInfo(list.directory() + u'/' + list.entry(row)).lastModified();
            selected += written >= moment ? 1 : 0;
        }
        benchmark::DoNotOptimize(selected);
    }
}

void PeerLs(benchmark::State &state)
{
    const QString ls = QStandardPaths::findExecutable(QStringLiteral("ls"));
    if (ls.isEmpty()) {
        state.SkipWithError("no ls");
        return;
    }
    for (auto _ : state) {
        QProcess process;
        process.setStandardOutputFile(QProcess::nullDevice());
        const std::optional<double> seconds =
            bench::timedRun(process, ls, {QStringLiteral("-l"), folder().dir.path()});
        if (!seconds) {
            state.SkipWithError("ls failed");
            break;
        }
        state.SetIterationTime(*seconds);
    }
}

void PeerFileSystemModel(benchmark::State &state)
{
    for (auto _ : state) {
        QFileSystemModel model;
        model.setNameFilters({QStringLiteral("*.*htm*")});
        model.setNameFilterDisables(false);
        QEventLoop loop;
        QObject::connect(&model, &QFileSystemModel::directoryLoaded, &loop, &QEventLoop::quit);
        const QModelIndex root = model.setRootPath(folder().dir.path());
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        loop.exec();
        model.sort(0);
        benchmark::DoNotOptimize(model.rowCount(root));
    }
}

} // namespace

BENCHMARK(FileList)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(SelectModifiedStat)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(PeerLs)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(PeerFileSystemModel)->Unit(benchmark::kMillisecond)->MinTime(2.0);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    folder();
    bench::TimingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double ours = reporter.milliseconds("FileList").value_or(0);
    const double ls = reporter.milliseconds("PeerLs").value_or(0);
    const double model = reporter.milliseconds("PeerFileSystemModel").value_or(0);
    std::cout << "\nSame run, a folder of " << FileCount << " files:\n";
    if (ours > 0 && ls > 0)
        std::cout << "  the file list lists it in " << ours << " ms; ls -l takes " << ls
                  << " ms: " << ls / ours << "x the peer's speed\n";
    if (ours > 0 && model > 0)
        std::cout << "  QFileSystemModel takes " << model << " ms: " << model / ours
                  << "x the peer's speed\n";
    benchmark::Shutdown();
    return 0;
}
