// The script generators' commands in the shown main window (offscreen) on a 5 and a 50 MB page,
// each from the command chosen to its markup in the page with its dialog answered by OK, beside
// one read of the editor's text with a scan of it, and beside the whole-text replacement the
// commands were first laid out with (a marker put in at the caret, the text read, the block put
// before the head's end, the whole text replaced and the markup put in where the marker stood),
// in the same run. Each dialog is also shown and answered on its own, the way its command does
// it but over an empty page, so that the summary can give the command's work beside its dialog:
// the command's time less its dialog's.
#include "app/common/CommandRegistry.h"
#include "app/scripts/HTMLDropLink.h"
#include "app/scripts/HTMLMouseOverForm.h"
#include "app/scripts/HTMLNewButtonScript.h"
#include "app/scripts/ScriptCommandIds.h"
#include "core/scripts/ScriptTexts.h"

#include "BenchWindow.h"
#include "PageWriter.h"
#include "TimingReporter.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

namespace {

using namespace vm::app;
using namespace Qt::StringLiterals;

constexpr qint64 Megabyte = 1024 * 1024;
// The pages in MB; 0 stands for a page of 16 KB, whose times are what the commands cost whatever
// the page (the dialog, the edit and the repaint).
constexpr int Sizes[] = {0, 5, 50};
constexpr qint64 SmallPage = 16 * 1024;

std::string sizeLabel(int megabytes)
{
    return megabytes == 0 ? std::string("16KB") : std::to_string(megabytes) + "MB";
}

const QString &pageText(qint64 megabytes)
{
    static std::map<qint64, QString> pages;
    auto it = pages.find(megabytes);
    if (it == pages.end())
        it = pages
                 .emplace(megabytes, QString::fromUtf8(bench::PageWriter().page(
                                         megabytes == 0 ? SmallPage : megabytes * Megabyte)))
                 .first;
    return it->second;
}

// Every question answered Yes (the preset pictures are copied at the first button), the date's
// text given.
class Answers : public bench::SilentInteraction {
public:
    MessageButton message(const Message &m) override
    {
        return m.buttons.testFlag(MessageButton::Yes) ? MessageButton::Yes : defaultAnswer(m);
    }
    std::optional<QString> inputLine(const InputRequest &request) override
    {
        return request.initial;
    }
};

// The page shown in the window, saved in a folder of its own, the caret in its middle.
struct ScriptWindow : bench::Window {
    QTemporaryDir site;
    Answers answers;

    explicit ScriptWindow(qint64 megabytes) : bench::Window(pageText(megabytes))
    {
        setUserInteraction(&answers);
        form->documents().documentSlots().setFilePath(0, QDir(site.path()).filePath(u"page.htm"_s));
        editor->moveCaret(editor->lineStart(editor->lineCount() / 2), false);
        QApplication::processEvents();
    }
};

// Clicks OK in the script dialog that comes up next.
void answerWithOk()
{
    QTimer::singleShot(0, qApp, [] {
        QWidget *modal = QApplication::activeModalWidget();
        QPushButton *ok = nullptr;
        if (auto *links = qobject_cast<TDropLinkForm *>(modal))
            ok = links->OKButton;
        else if (auto *image = qobject_cast<TNewButtonScriptForm *>(modal))
            ok = image->OKButton;
        else if (auto *button = qobject_cast<TMouseOverForm *>(modal))
            ok = button->OKButton;
        if (ok)
            ok->click();
        else if (modal)
            modal->close();
    });
}

// Builds the command's dialog, shows it, answers it with OK and releases it; false for a
// command without a dialog of its own.
using DialogRun = bool (*)(QWidget *window);

bool dropLinkDialog(QWidget *window)
{
    TDropLinkForm form(QString(), QDir::tempPath(), window);
    answerWithOk();
    return form.exec() == QDialog::Accepted;
}

bool timeLimitedDialog(QWidget *window)
{
    TNewButtonScriptForm form(QDir::tempPath(), window);
    answerWithOk();
    return form.exec() == QDialog::Accepted;
}

bool mouseOverDialog(QWidget *window)
{
    TMouseOverForm form(QDir::tempPath(), window);
    answerWithOk();
    return form.exec() == QDialog::Accepted;
}

struct ScriptCommand {
    const char *name;
    const char *id;
    bool dialog;
    DialogRun runDialog;
};
constexpr ScriptCommand Commands[] = {
    {"DropLinks", ids::ScriptsDropLinks, true, dropLinkDialog},
    {"TimeLimitedImage", ids::ScriptsTimeLimitedImage, true, timeLimitedDialog},
    {"MouseOverButton", ids::ScriptsMouseOverButton, true, mouseOverDialog},
    {"LastModifiedDate", ids::ScriptsLastModifiedDate, false, nullptr},
};

// Runs the command once; false, with a message, when it left the page as it was.
bool runCommand(ScriptWindow &w, const ScriptCommand &command)
{
    const int before = w.editor->length();
    if (command.dialog)
        answerWithOk();
    w.form->commands().run(QString::fromLatin1(command.id));
    QApplication::processEvents();
    if (w.editor->length() == before) {
        std::fprintf(stderr, "%s put nothing into the page\n", command.name);
        return false;
    }
    return true;
}

std::string sizeName(const char *name, int megabytes)
{
    return std::string(name) + '/' + sizeLabel(megabytes);
}

std::string commandName(const ScriptCommand &command, int megabytes)
{
    return sizeName((std::string("Command/") + command.name).c_str(), megabytes);
}

// The command on a page of `megabytes`; each run's edit is undone untimed.
void timeCommand(benchmark::State &state, const ScriptCommand &command, int megabytes)
{
    ScriptWindow w(megabytes);
    // The first run copies the preset pictures into the page's folder.
    if (!runCommand(w, command)) {
        state.SkipWithError("the command changed nothing");
        return;
    }
    w.editor->undo();
    for (auto _ : state) {
        if (!runCommand(w, command)) {
            state.SkipWithError("the command changed nothing");
            return;
        }
        state.PauseTiming();
        w.editor->undo();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}

std::string dialogName(const ScriptCommand &command)
{
    return std::string("Dialog/") + command.name;
}

// The command's dialog alone, in the window of the small page.
void timeDialog(benchmark::State &state, const ScriptCommand &command)
{
    ScriptWindow w(0);
    for (auto _ : state) {
        if (!command.runDialog(w.form.get())) {
            state.SkipWithError("the dialog was not answered with OK");
            return;
        }
    }
}

// The floor: the editor's whole text read once and scanned once.
void readAndScan(benchmark::State &state, int megabytes)
{
    ScriptWindow w(megabytes);
    for (auto _ : state) {
        const QString text = w.editor->text();
        benchmark::DoNotOptimize(std::count(text.begin(), text.end(), u'<'));
    }
}

// The drop-down menu as the commands were first laid out: the marker put in at the caret, the
// text read again, the block put before the head's end, the marker taken out, the whole text
// replaced and the menu put in at the marker's place. Undone untimed.
void wholeTextReplacement(benchmark::State &state, int megabytes)
{
    ScriptWindow w(megabytes);
    vm::scripts::DropLinkOptions options;
    options.menuName = u"LinkList1"_s;
    options.formName = u"FormList1"_s;
    options.entries = {{u"Page A"_s, u"a.htm"_s}, {u"Page B"_s, u"b.htm"_s}};
    const QString block = vm::scripts::dropLinkScriptBlock();
    const QString menu = vm::scripts::dropLinkMenu(options);
    const QString marker = u"\u00ff\u00ff"_s;
    const int caret = w.editor->caretPosition();
    for (auto _ : state) {
        w.editor->applyEdit(vm::workspace::TextEdit{caret, 0, marker, caret + 2, 0});
        QString text = w.editor->text();
        const qsizetype head =
            std::max<qsizetype>(0, text.indexOf(u"</head>", 0, Qt::CaseInsensitive));
        text.insert(head, block);
        const int at = int(text.indexOf(marker));
        text.remove(at, 2);
        w.editor->applyEdit(vm::workspace::TextEdit{0, w.editor->length(), text, at, 0});
        w.editor->applyEdit(vm::workspace::TextEdit{at, 0, menu, at + int(menu.size()), 0});
        QApplication::processEvents();
        state.PauseTiming();
        for (int i = 0; i < 3; ++i)
            w.editor->undo();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}

void registerBenchmarks()
{
    for (const ScriptCommand &command : Commands) {
        if (command.runDialog)
            benchmark::RegisterBenchmark(
                dialogName(command).c_str(),
                [&command](benchmark::State &state) { timeDialog(state, command); })
                ->Unit(benchmark::kMillisecond)
                ->MinTime(1.0);
    }
    for (const int size : Sizes) {
        for (const ScriptCommand &command : Commands)
            benchmark::RegisterBenchmark(
                commandName(command, size).c_str(),
                [&command, size](benchmark::State &state) { timeCommand(state, command, size); })
                ->Unit(benchmark::kMillisecond)
                ->MinTime(1.0);
        benchmark::RegisterBenchmark(sizeName("ReadAndScan", size).c_str(),
                                     [size](benchmark::State &state) { readAndScan(state, size); })
            ->Unit(benchmark::kMillisecond)
            ->MinTime(1.0);
        benchmark::RegisterBenchmark(
            sizeName("WholeTextReplacement", size).c_str(),
            [size](benchmark::State &state) { wholeTextReplacement(state, size); })
            ->Unit(benchmark::kMillisecond)
            ->MinTime(1.0);
    }
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    registerBenchmarks();
    return bench::runWithSummary(argc, argv, [](const bench::TimingReporter &reporter) {
        // Without the dialog: the command's time less its dialog's, and that to the floor.
        std::printf("\n%-22s %5s %10s %10s %12s %12s %12s\n", "command", "page", "ms", "x floor",
                    "x replacement", "ms w/o dlg", "x floor");
        for (const int size : Sizes) {
            const auto floor = reporter.milliseconds(sizeName("ReadAndScan", size));
            const auto replace = reporter.milliseconds(sizeName("WholeTextReplacement", size));
            if (!floor || !replace)
                continue;
            for (const ScriptCommand &command : Commands) {
                const auto ms = reporter.milliseconds(commandName(command, size));
                if (!ms)
                    continue;
                const double dialog =
                    command.runDialog ? reporter.milliseconds(dialogName(command)).value_or(0) : 0;
                const double work = std::max(0.0, *ms - dialog);
                std::printf("%-22s %5s %10.2f %10.2f %12.2f %12.2f %12.2f\n", command.name,
                            sizeLabel(size).c_str(), *ms, *ms / *floor, *ms / *replace, work,
                            work / *floor);
            }
            std::printf("%-22s %5s %10.2f %10.2f %12.2f\n", "read and scan",
                        sizeLabel(size).c_str(), *floor, 1.0, *floor / *replace);
            std::printf("%-22s %5s %10.2f %10.2f %12.2f\n", "whole-text replacement",
                        sizeLabel(size).c_str(), *replace, *replace / *floor, 1.0);
        }
        for (const ScriptCommand &command : Commands) {
            if (const auto ms = reporter.milliseconds(dialogName(command)))
                std::printf("%-22s %5s %10.2f  (the dialog alone)\n", command.name, "", *ms);
        }
    });
}
