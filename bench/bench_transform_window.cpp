// The text commands as commands of the shown main window (offscreen) on pages of 5 and 50 MB,
// with tag colouring on, from the handler to the window painted again, next to the engine's
// part of them alone on the same text in the same run. Each command is undone (untimed) before
// the next one, so every one works on the same page.
//
//   bench_transform_window [--quick | --large] [command...]
//   (--quick: the 5 MB page only; --large: the 50 MB page only; commands by name, all without)
#include "BenchWindow.h"
#include "PageWriter.h"

#include "app/colouring/ColouringCommands.h"
#include "app/common/ReportPanel.h"
#include "app/tags/TextTransformCommands.h"
#include "core/tags/TextTransforms.h"

#include <QApplication>

#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

namespace {

using namespace Qt::StringLiterals;
using namespace vm;
using namespace vm::app;

constexpr double MB = 1024.0 * 1024.0;

// One text command in two forms that do the same job: `command` goes through the window's handler,
// `engine` calls the function on a plain string. Both must keep the same settings, or the ratio
// printed in main compares different work.
struct Command {
    const char *name;
    std::function<void(TextTransformCommands &, TDocumentEditor *)> command;
    // Returns the size of the result, a single number type for functions that give an optional
    // edit and for `textOnly`, which gives a text.
    std::function<qsizetype(const QString &)> engine;
};

// An engine function with nothing to change returns no edit, which counts as size 0.
qsizetype sizeOf(const std::optional<workspace::TextEdit> &edit)
{
    return edit ? edit->inserted.size() : 0;
}

std::vector<Command> commands()
{
    using namespace vm::tags;
    return {
        {"tags-upper", [](TextTransformCommands &t, TDocumentEditor *e) { t.SetTagCase(e, true); },
         [](const QString &s) { return sizeOf(setTagCase(s, true, 0, 0)); }},
        {"remove-linespaces",
         [](TextTransformCommands &t, TDocumentEditor *e) { t.RemoveLinespaces1Click(e); },
         [](const QString &s) { return sizeOf(removeLinespaces(s, 0, 0)); }},
        {"remove-comments",
         [](TextTransformCommands &t, TDocumentEditor *e) { t.RemoveComments1Click(e); },
         [](const QString &s) { return sizeOf(removeComments(s, 0, 0)); }},
        {"remove-indents",
         [](TextTransformCommands &t, TDocumentEditor *e) { t.RemoveIndents1Click(e); },
         [](const QString &s) { return sizeOf(removeIndents(s, 0, 0)); }},
        {"perl-comment",
         [](TextTransformCommands &t, TDocumentEditor *e) {
             // main clears the selection before the timed part, so a command that works on a
             // selection selects the whole page itself, and that selecting is part of its window
             // time.
             e->select(0, e->length());
             t.PerlCommentButtonClick(e);
         },
         [](const QString &s) { return sizeOf(perlComment(s, 0, int(s.size()))); }},
        {"upper",
         [](TextTransformCommands &t, TDocumentEditor *e) {
             e->select(0, e->length());
             // No key is held in a bench run, so the Shift state comes from this callback. It
             // stays set on the page's commands object for the commands that run after this one.
             t.shiftHeld = [] { return true; };
             t.ChangeCase1Click(e);
         },
         [](const QString &s) {
             return sizeOf(changeSelectionCase(s, 0, int(s.size()), CaseMode::Upper));
         }},
        {"text-only", [](TextTransformCommands &t, TDocumentEditor *e) { t.TextOnly1Click(e); },
         [](const QString &s) { return textOnly(s).size(); }},
    };
}

// Uses the steady clock, so a change of the system time during a run cannot distort the result.
double secondsOf(const std::function<void()> &work)
{
    const auto started = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

} // namespace

int main(int argc, char **argv)
{
    // Must come before the QApplication is made, because its constructor loads the platform
    // plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList names = app.arguments().mid(1);
    // `removeAll` also takes the flag out of the list, so that only command names are left for the
    // filter below.
    const bool quick = names.removeAll(u"--quick"_s) > 0;
    const bool large = names.removeAll(u"--large"_s) > 0;
    std::printf("One run each, tag colouring on. window: the command from its handler to the "
                "window painted; engine: its function alone on the same text. MB/s of the page "
                "as a UTF-8 file.\n");
    std::printf("%-6s %-18s %10s %10s %10s %8s\n", "page", "command", "window s", "engine s",
                "window MB/s", "ratio");
    for (const qint64 size : {qint64(5) * 1024 * 1024, qint64(50) * 1024 * 1024}) {
        // With both flags given, each size is skipped by one of the two conditions and only the
        // headings are printed.
        if ((quick && size > 5 * 1024 * 1024) || (large && size <= 5 * 1024 * 1024))
            continue;
        const QByteArray bytes = bench::PageWriter(bench::PageLayout::commented()).page(size);
        bench::Window w(QString::fromUtf8(bytes));
        ColouringCommands &colouring = w.form->colouring();
        if (!colouring.UseTagColouring())
            colouring.UseTagColouring1Click();
        // Handles the events that are waiting after the colouring was switched on, so they do not
        // count towards the first command.
        QApplication::processEvents();
        TextTransformCommands &transforms = w.form->transforms();
        for (const Command &c : commands()) {
            if (!names.isEmpty() && !names.contains(QString::fromLatin1(c.name)))
                continue;
            const QString text = w.editor->text();
            const double engine = secondsOf([&] { (void)c.engine(text); });
            w.editor->select(0, 0);
            const double window = secondsOf([&] {
                c.command(transforms, w.editor);
                // `repaint` paints at once, where `update` would only queue a paint event. The
                // events still waiting are then handled inside the timed part as well.
                w.form->repaint();
                w.editor->viewport()->repaint();
                QApplication::processEvents();
            });
            // A 50 MB page done in 2 s gives 25 MB/s; if the engine alone took 0.5 s, the ratio is
            // 4.
            std::printf("%-6s %-18s %10.3f %10.3f %10.1f %8.2f\n", size > 20 * MB ? "50MB" : "5MB",
                        c.name, window, engine, double(bytes.size()) / MB / window,
                        window / engine);
            std::fflush(stdout);
            // Back to the page as it was, untimed.
            if (w.form->ReportPanel->isShowing())
                w.form->ReportPanel->closeReport();
            // Undoes until nothing is left, so a command that makes several undo steps is taken
            // back in full.
            while (w.editor->canUndo())
                w.editor->undo();
            // Handles what the undo left waiting before the next command is timed.
            QApplication::processEvents();
        }
    }
    return 0;
}
