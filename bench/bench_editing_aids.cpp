// What the editing aids cost per keystroke in the shown main window (offscreen): a tag typed in
// the middle of a big page ("<t", which opens the list of element names, then Escape and two
// Backspaces), with the matching-tag mark following the caret, beside the same keys with the
// aids off, in the same run.
#include "app/workspace/documents/DocumentEditor.h"
#include "app/workspace/documents/EditorCompletion.h"
#include "app/workspace/documents/EditorTagMarks.h"

#include "BenchWindow.h"
#include "PageWriter.h"

#include <QApplication>
#include <QKeyEvent>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <iostream>
#include <map>

namespace {

using namespace vm::app;

constexpr qint64 Megabyte = 1024 * 1024;
constexpr int KeysPerRound = 5;

const QByteArray &pageBytes(qint64 bytes)
{
    static std::map<qint64, QByteArray> pages;
    auto it = pages.find(bytes);
    if (it == pages.end())
        it = pages.emplace(bytes, bench::PageWriter().page(bytes)).first;
    return it->second;
}

void press(QWidget *editor, int key, const QString &text)
{
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(editor, &down);
    QApplication::sendEvent(editor, &up);
}

// state.range(0): the page in MB; range(1): the aids on (1) or off (0). The time is per key.
void TypeATag(benchmark::State &state)
{
    const qint64 bytes = state.range(0) * Megabyte;
    bench::Window w(QString::fromUtf8(pageBytes(bytes)));
    TDocumentEditor &editor = *w.editor;
    const bool on = state.range(1) != 0;
    editor.tagMarks().setEnabled(on);
    editor.completion().setEnabled(on);
    const int middle = editor.lineCount() / 2;
    editor.moveCaret(editor.lineStart(middle), false);
    editor.setFocus();
    QApplication::processEvents();
    for (auto _ : state) {
        press(w.editor, Qt::Key_Less, QStringLiteral("<"));
        press(w.editor, Qt::Key_T, QStringLiteral("t"));
        press(w.editor, Qt::Key_Escape, QString());
        press(w.editor, Qt::Key_Backspace, QStringLiteral("\b"));
        press(w.editor, Qt::Key_Backspace, QStringLiteral("\b"));
        // The mark follows the caret once the keys are done.
        QApplication::processEvents();
    }
    state.counters["per key"] =
        benchmark::Counter(double(state.iterations() * KeysPerRound),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The caret put into a start tag in the middle of the page and out again: the mark of the tag
// and its partner drawn, then taken away.
void CaretIntoATag(benchmark::State &state)
{
    const qint64 bytes = state.range(0) * Megabyte;
    bench::Window w(QString::fromUtf8(pageBytes(bytes)));
    TDocumentEditor &editor = *w.editor;
    editor.tagMarks().setEnabled(state.range(1) != 0);
    const int middle = editor.lineCount() / 2;
    int line = middle;
    while (line < editor.lineCount() && !editor.lineText(line).contains(u'<'))
        ++line;
    const int tag = editor.lineStart(line) + int(editor.lineText(line).indexOf(u'<')) + 1;
    for (auto _ : state) {
        editor.moveCaret(tag, false);
        QApplication::processEvents();
        editor.moveCaret(tag - 1 > 0 ? tag - 2 : 0, false);
        QApplication::processEvents();
    }
}

// The same moves into a different tag each time, 64 tags of the middle of the page in turn: the
// partner is looked for at every move into a tag, none being the tag last marked.
void CaretIntoTagsInTurn(benchmark::State &state)
{
    const qint64 bytes = state.range(0) * Megabyte;
    bench::Window w(QString::fromUtf8(pageBytes(bytes)));
    TDocumentEditor &editor = *w.editor;
    editor.tagMarks().setEnabled(state.range(1) != 0);
    QList<int> tags;
    for (int line = editor.lineCount() / 2; line < editor.lineCount() && tags.size() < 64; ++line) {
        const qsizetype lt = editor.lineText(line).indexOf(u'<');
        if (lt >= 0)
            tags.append(editor.lineStart(line) + int(lt) + 1);
    }
    qsizetype next = 0;
    for (auto _ : state) {
        const int tag = tags[next];
        next = (next + 1) % tags.size();
        editor.moveCaret(tag, false);
        QApplication::processEvents();
        editor.moveCaret(tag - 1 > 0 ? tag - 2 : 0, false);
        QApplication::processEvents();
    }
}

} // namespace

BENCHMARK(TypeATag)->Args({50, 0})->Args({50, 1})->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(CaretIntoATag)->Args({50, 0})->Args({50, 1})->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(CaretIntoTagsInTurn)
    ->Args({50, 0})
    ->Args({50, 1})
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(2.0);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
