// The main window in a process of its own, for the test of a preview that is killed.
//
//   preview_child show PAGE  opens PAGE, changes its text, turns on table borders, opens the
//                            internal browser on it and, once the page is shown, prints
//                            "previewing <private folder>" and runs until it is killed.
//   preview_child start      makes the main window, prints "started" and exits 0.
//
// The settings, data and temporary folders are the ones its environment names.

#include "common/ScriptedInteraction.h"

#include "app/preview/InternalBrowser.h"
#include "app/preview/PreviewCommands.h"
#include "app/workspace/documents/DocumentCommands.h"
#include "app/workspace/documents/DocumentSlots.h"
#include "app/workspace/mainwindow/QuillsetForm.h"

#include <QApplication>
#include <QTest>
#include <QWebEngineView>

#include <cstdio>

using namespace vm::app;
using namespace Qt::StringLiterals;

namespace {

void printLine(const QString &line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

int show(const QString &page)
{
    ScriptedInteraction ui;
    TQuillsetMainForm form;
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        return 2;
    DocumentCommands &docs = form.documents();
    if (!docs.OpenDocument(page, false, false, true))
        return 3;
    DocumentSlots &ds = docs.documentSlots();
    ds.setText(ds.text() + u"<table><tr><td>changed</td></tr></table>\r\n"_s);
    form.preview().Borders1Click();
    form.preview().IntBrowserButtonClick();
    if (!form.preview().browserOpen())
        return 4;
    QWebEngineView *view = form.preview().browserArea().view();
    if (!QTest::qWaitFor([&] { return !view->title().isEmpty() && view->title() != page; }, 60000))
        return 5;
    printLine(u"previewing "_s + form.preview().previewFolder());
    return QApplication::exec();
}

int start()
{
    ScriptedInteraction ui;
    TQuillsetMainForm form;
    printLine(u"started"_s);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments().mid(1);
    if (args.value(0) == u"show" && args.size() == 2)
        return show(args.at(1));
    if (args.value(0) == u"start")
        return start();
    std::fputs("usage: preview_child show PAGE | start\n", stderr);
    return 1;
}
