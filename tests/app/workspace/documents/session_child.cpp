// A real session of the main window in its own process, for the tests that need the program to
// die or to start afresh.
//
//   session_child edit FILE...  opens each file ("[new]" makes a blank document instead),
//                               types into it, lets the autosave timer write its copies, prints
//                               "autosaved" and runs until it is killed.
//   session_child recover [save|hold]
//                               shows the window (which offers the recovery, answered Yes),
//                               with "save" saves every document with File > Save (a save
//                               dialog is cancelled), prints the messages, the save dialogs and
//                               the documents in use, then exits 0; with "hold" it prints
//                               "recovered" after them and runs until it is killed.
//
// Printed lines: "message:<text>" (backslash, CR and LF escaped as \\, \r, \n),
// "dialog:<suggested name>" and "slot:<caption>|<modified 0/1>|<text length>|<file path>".

#include "common/ScriptedInteraction.h"

#include "app/common/CommandRegistry.h"
#include "app/workspace/documents/DocumentCommands.h"
#include "app/workspace/mainwindow/QuillsetForm.h"
#include "core/common/AppPaths.h"
#include "core/common/VersionNo.h"
#include "core/workspace/documents/DocumentRules.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <cstdio>

using namespace vm::app;
using namespace Qt::StringLiterals;

namespace {

// The text typed into every opened document.
const QString typedText = u"<B>typed</B>"_s;

void printLine(const QString &line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

void printMessages(const ScriptedInteraction &ui)
{
    for (QString text : ui.texts()) {
        text.replace(u"\\"_s, u"\\\\"_s).replace(u"\r"_s, u"\\r"_s).replace(u"\n"_s, u"\\n"_s);
        printLine(u"message:"_s + text);
    }
}

// Every document in use has its autosave copy on disk, and so has the index.
bool autosaved(const DocumentSlots &ds)
{
    for (int slot = 0; slot < vm::workspace::SlotCount; ++slot) {
        if (!ds.SlotInUse(slot))
            continue;
        if (ds.autosavePath(slot).isEmpty() || !QFileInfo::exists(ds.autosavePath(slot)))
            return false;
    }
    return QFileInfo::exists(vm::common::autosaveFolder() + u'/' +
                             QString::fromLatin1(vm::workspace::AutosaveIndexName));
}

int edit(const QStringList &files)
{
    ScriptedInteraction ui;
    TQuillsetMainForm form;
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        return 2;
    DocumentSlots &ds = form.documents().documentSlots();
    for (const QString &file : files) {
        if (file == u"[new]")
            form.documents().FileNewButtonClick();
        else if (!form.documents().OpenDocument(QFileInfo(file).absoluteFilePath(), false, false,
                                                true))
            return 3;
    }
    for (int slot = 0; slot < vm::workspace::SlotCount; ++slot) {
        if (!ds.SlotInUse(slot))
            continue;
        ds.activate(slot);
        QTest::keyClicks(ds.GetEditor(), typedText);
    }

    // The timer's own ticks, only faster; checked between ticks, so never half-way through one.
    QTimer &timer = form.documents().autosaveTimer();
    timer.start(50);
    const QDeadlineTimer deadline(60000);
    while (!autosaved(ds)) {
        if (deadline.hasExpired())
            return 4;
        QTest::qWait(10);
    }
    // Stopped so that the kill finds a complete set of copies and their index.
    timer.stop();
    printMessages(ui);
    printLine(u"autosaved"_s);
    return QApplication::exec();
}

int recover(bool save, bool hold)
{
    ScriptedInteraction ui;
    ui.answers.enqueue(MessageButton::Yes);
    TQuillsetMainForm form;
    form.show(); // the first show offers the recovery
    if (!QTest::qWaitForWindowExposed(&form))
        return 2;
    DocumentSlots &ds = form.documents().documentSlots();
    for (int slot = 0; save && slot < vm::workspace::SlotCount; ++slot) {
        if (!ds.SlotInUse(slot))
            continue;
        ds.activate(slot);
        form.commands().run(u"File.Save"_s);
    }
    printMessages(ui);
    for (const FileDialogRequest &request : ui.fileRequests)
        printLine(u"dialog:"_s + request.fileName);
    for (int slot = 0; slot < vm::workspace::SlotCount; ++slot) {
        if (ds.SlotInUse(slot))
            printLine(u"slot:%1|%2|%3|%4"_s.arg(ds.caption(slot))
                          .arg(ds.isModified(slot) ? 1 : 0)
                          .arg(ds.text(slot).size())
                          .arg(ds.filePath(slot)));
    }
    if (!hold)
        return 0;
    printLine(u"recovered"_s);
    return QApplication::exec();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(vm::version::productName());
    QStringList arguments = QApplication::arguments().mid(1);
    const QString mode = arguments.isEmpty() ? QString() : arguments.takeFirst();
    if (mode == u"edit" && !arguments.isEmpty())
        return edit(arguments);
    const QString option = arguments.value(0);
    if (mode == u"recover" && arguments.size() <= 1 &&
        (option.isEmpty() || option == u"save" || option == u"hold"))
        return recover(option == u"save", option == u"hold");
    std::fputs("usage: session_child edit FILE... | session_child recover [save|hold]\n", stderr);
    return 1;
}
