#include "common/ScriptedInteraction.h"
#include "common/TestFolders.h"
#include "support/FileSizeLimit.h"

#include "app/common/CommandRegistry.h"
#include "app/shell/Startup.h"
#include "app/workspace/documents/DocumentCommands.h"
#include "app/workspace/documents/HTMLTextFilesForm.h"
#include "app/workspace/mainwindow/QuillsetForm.h"
#include "core/common/AppPaths.h"
#include "core/shell/Registry.h"
#include "core/shell/SettingsKeys.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

using namespace vm::app;
using namespace Qt::StringLiterals;

namespace {

QString sorryOpen()
{
    return u"Sorry, can't open more than 20 files at a time."_s;
}

// A folder of pages for one test, beside the redirected settings and temporary folders.
struct Pages {
    TestFolders folders;
    QString dir = folders.home() + u"/pages"_s;
    QString write(const QString &name, const QByteArray &bytes) const
    {
        const QString path = dir + u'/' + name;
        TestFolders::write(path, bytes);
        return path;
    }
};

} // namespace

class TestDocuments : public QObject {
    Q_OBJECT
private slots:
    void slotsFull_newAndOpenGiveTheirMessages();
    void multiFileOpen_stopsAtTheFirstRefusal();
    void openDialog_namedFileIsOpenedWhateverTheFilter_data();
    void openDialog_namedFileIsOpenedWhateverTheFilter();
    void reopeningAnOpenFile_activatesOrReverts();
    void closing_activatesTheNearestTabBelowThenAbove();
    void saveNames_suggestedAndCompleted();
    void saveAsTemplate_suggestsTheTemplateFolder();
    void roundTrip_bytesAndLineEndsAreKept_data();
    void roundTrip_bytesAndLineEndsAreKept();
    void windows1252Document_gainingAForeignCharacter_asksToSaveAsUtf8();
    void failedSave_reportsKeepsTheOldFileAndTheDocumentModified();
    void saveIntoAVanishedFolder_isReported();
    void unreadableAndBinaryFiles_areRefusedWithAMessage();
    void autosaveTick_withNothingModified_writesAnEmptyIndex();
    void autosaveTick_writesModifiedDocumentsAndTheirIndex();
    void recovery_atFirstShow_restoresCaptionsAndRemovesTheFiles();
    void leftoversInTheCurrentFolder_areOffered();
    void frameworkDocument_builtInAndFromTheFile();
    void commandLine_opensANamedDocument();
    void drops_openTextFilesAndRefuseOthers();
    void fileListEntries_askBeforeTreatingAFileAsText();
    void maxEditSize_limitsTypingButNeverCutsAFile();
    void exitPrompts_cancelAndSaveFailureKeepTheProgramRunning();
    void statusBarAndCommandStates_followTheDocuments();
    void recentFiles_keepTwelveAndReopen();
    void documentPreferences_areWrittenAndTakeEffect();
};

void TestDocuments::slotsFull_newAndOpenGiveTheirMessages()
{
    Pages pages;
    ScriptedInteraction ui;
    TQuillsetMainForm form;
    DocumentCommands &docs = form.documents();
    for (int i = 0; i < 20; ++i)
        docs.FileNewButtonClick();
    QCOMPARE(docs.documentSlots().openCount(), 20);
    QVERIFY(ui.messages.isEmpty());
    QCOMPARE(docs.documentSlots().caption(19), u"[untitled20]"_s);
    QCOMPARE(docs.documentSlots().filePath(19), u"[untitled20]"_s);

    docs.FileNewButtonClick();
    QCOMPARE(ui.texts(), QStringList{u"Sorry, can't open more than 20 files open at a time."_s});
    QCOMPARE(ui.messages.last().icon, MessageIcon::Error);
    const QString page = pages.write(u"a.htm"_s, "<P>");
    QVERIFY(!docs.OpenDocument(page, false, false, true));
    QCOMPARE(ui.texts().last(), sorryOpen());
    QCOMPARE(docs.documentSlots().openCount(), 20);
}

void TestDocuments::multiFileOpen_stopsAtTheFirstRefusal()
{
    Pages pages;
    ScriptedInteraction ui;
    TQuillsetMainForm form;
    DocumentCommands &docs = form.documents();
    for (int i = 0; i < 18; ++i)
        docs.FileNewButtonClick();
    QStringList chosen;
    for (int i = 1; i <= 5; ++i)
        chosen.append(pages.write(u"p%1.html"_s.arg(i), "<P>"));
    ui.fileAnswers.enqueue(chosen);
    docs.FileOpenClick();
    QCOMPARE(docs.documentSlots().openCount(), 20);
    QCOMPARE(docs.documentSlots().caption(18), u"p1.html"_s);
    QCOMPARE(docs.documentSlots().caption(19), u"p2.html"_s);
    QCOMPARE(ui.texts(), QStringList{sorryOpen()});
    // The dialog: several files from the current folder, with the program's filters.
    const FileDialogRequest &request = ui.fileRequests.first();
    QVERIFY(request.multiple);
    QCOMPARE(request.defaultSuffix, u"htm"_s);
    QCOMPARE(request.filters, (QStringList{u"HTML Files (*.*htm*)"_s,
                                           u"Quillset Templates (*.htt)"_s, u"All files (*)"_s}));
}

void TestDocuments::openDialog_namedFileIsOpenedWhateverTheFilter_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes"); // empty: the file does not exist
    QTest::addColumn<bool>("opened");

    const QString files = u"File.OpenFile"_s;
    const QString templates = u"File.OpenTemplate"_s;
    QTest::newRow("a text file the filter does not list")
        << files << u"notes.txt"_s << QByteArray("notes") << true;
    QTest::newRow("an extension of no text-file type")
        << files << u"page.xyz"_s << QByteArray("<P>page") << true;
    QTest::newRow("a missing page") << files << u"gone.htm"_s << QByteArray() << false;
    QTest::newRow("a missing file of another type")
        << files << u"gone.xyz"_s << QByteArray() << false;
    QTest::newRow("a binary file")
        << files << u"logo.gif"_s << QByteArray("GIF89a\0\0\x01", 9) << false;
    QTest::newRow("a template named past its filter")
        << templates << u"form.xyz"_s << QByteArray("<FORM>") << true;
}

void TestDocuments::openDialog_namedFileIsOpenedWhateverTheFilter()
{
    QFETCH(QString, command);
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, opened);
    Pages pages;
    ScriptedInteraction ui;
    TQuillsetMainForm form;
    DocumentCommands &docs = form.documents();
    const QString path = bytes.isEmpty() ? pages.dir + u'/' + name : pages.write(name, bytes);
    ui.fileAnswers.enqueue({path});
    form.commands().run(command);
    QCOMPARE(ui.fileRequests.size(), 1);
    if (opened) {
        QVERIFY(ui.messages.isEmpty());
        QCOMPARE(docs.documentSlots().openCount(), 1);
        QCOMPARE(docs.documentSlots().caption(0), name);
        QCOMPARE(docs.documentSlots().text(), QString::fromLatin1(bytes));
    } else {
        // Refused with the reader's message, which names the file.
        QCOMPARE(ui.messages.size(), 1);
        QVERIFY(ui.texts().first().startsWith(u"Vellumark could not open this file:"_s));
        QVERIFY(ui.texts().first().contains(name));
        QCOMPARE(docs.documentSlots().openCount(), 0);
    }
}

void TestDocuments::reopeningAnOpenFile_activatesOrReverts()
{
    Pages pages;
    ScriptedInteraction ui;
    TQuillsetMainForm form;
    DocumentCommands &docs = form.documents();
    DocumentSlots &ds = docs.documentSlots();
    const QString page = pages.write(u"Index.HTM"_s, "<P>one</P>");
    QVERIFY(docs.OpenDocument(page, false, false, true));
    docs.FileNewButtonClick();
    QCOMPARE(ds.activeSlot(), 1);

    // Unmodified: only brought to the front.
    QVERIFY(docs.OpenDocument(page, false, false, true));
    QCOMPARE(ds.activeSlot(), 0);
    QCOMPARE(ds.openCount(), 2);
    QVERIFY(ui.messages.isEmpty());
    // The path keeps its case here, and the tab shows the file name as stored.
    QCOMPARE(ds.caption(0), u"Index.HTM"_s);

    ds.replaceSelection(u"edit "_s);
    TestFolders::write(page, "<P>two</P>");
    ds.activate(1);
    ui.answers.enqueue(MessageButton::No);
    docs.OpenDocument(page, false, false, true);
    QCOMPARE(ui.texts(), QStringList{u"Revert to saved version?"_s});
    QCOMPARE(ui.messages.last().buttons, MessageButton::Yes | MessageButton::No);
    QCOMPARE(ds.activeSlot(), 0);
    QCOMPARE(ds.text(0), u"edit <P>one</P>"_s);
    QVERIFY(ds.isModified(0));

    ui.answers.enqueue(MessageButton::Yes);
    docs.OpenDocument(page, false, false, true);
    QCOMPARE(ds.openCount(), 2);
    QCOMPARE(ds.text(0), u"<P>two</P>"_s);
    QVERIFY(!ds.isModified(0));
}

void TestDocuments::closing_activatesTheNearestTabBelowThenAbove()
{
    TestFolders folders;
    ScriptedInteraction ui;
    TQuillsetMainForm form;
    DocumentCommands &docs = form.documents();
    DocumentSlots &ds = docs.documentSlots();
    for (int i = 0; i < 5; ++i)
        docs.FileNewButtonClick();
    ds.activate(2);
    docs.Close1Click();
    QCOMPARE(ds.activeSlot(), 1);
    ds.activate(0);
    docs.Close1Click();
    QCOMPARE(ds.activeSlot(), 1); // nothing below: the nearest above
    // A new document takes the lowest free slot.
    docs.FileNewButtonClick();
    QCOMPARE(ds.activeSlot(), 0);
    QCOMPARE(ds.caption(0), u"[untitled6]"_s);

    // Modified: the prompt; Cancel keeps it and refuses the close.
    ds.replaceSelection(u"x"_s);
    ui.answers.enqueue(MessageButton::Cancel);
    QCOMPARE(docs.closeActiveDocument(), CloseOutcome::Refused);
    QCOMPARE(ui.texts(), QStringList{u"[untitled6] has changed. Save it?"_s});
    QVERIFY(ds.SlotInUse(0));
    ui.answers.enqueue(MessageButton::No);
    docs.CloseAll1Click();
    QCOMPARE(ds.openCount(), 0);
    auto *pageControl = form.findChild<QTabWidget *>(u"PageControl1"_s);
    QVERIFY(pageControl->isHidden());
    QVERIFY(!form.commands().action(u"File.Save"_s)->isEnabled());
    QVERIFY(!form.commands().action(u"File.Close"_s)->isEnabled());
}

void TestDocuments::saveNames_suggestedAndCompleted()
{
    Pages pages;
    QDir().mkpath(pages.dir);
    QDir::setCurrent(pages.dir);
    ScriptedInteraction ui;
    TQuillsetMainForm form;
    DocumentCommands &docs = form.documents();
    DocumentSlots &ds = docs.documentSlots();
    for (int i = 0; i < 4; ++i)
        docs.FileNewButtonClick();
    QCOMPARE(ds.caption(), u"[untitled4]"_s);
    ds.replaceSelection(u"<P>"_s);

    struct Case {
        QString typed;
        QString saved;
    };
    const Case cases[] = {
        {u"page"_s, u"page.html"_s},
        {u"other.htm"_s, u"other.htm"_s},
    };
    bool first = true;
    for (const Case &c : cases) {
        ui.fileAnswers.enqueue({pages.dir + u'/' + c.typed});
        QVERIFY(docs.SaveDocument(-1, true, false));
        const FileDialogRequest &request = ui.fileRequests.last();
        if (first)
            QCOMPARE(request.fileName, u"untitled4.html"_s);
        first = false;
        QCOMPARE(request.folder, QDir::currentPath());
        QCOMPARE(request.filterIndex, 0);
        QCOMPARE(ds.caption(), c.saved);
        QCOMPARE(ds.filePath(), pages.dir + u'/' + c.saved);
        QCOMPARE(TestFolders::read(pages.dir + u'/' + c.saved), QByteArray("<P>"));
        QVERIFY(!ds.isModified());
    }
    // A named document saves without a dialog; cancelling a dialog saves nothing.
    const int requests = ui.fileRequests.size();
    ds.replaceSelection(u"x"_s);
    QVERIFY(docs.SaveDocument(-1, false, false));
    QCOMPARE(ui.fileRequests.size(), requests);
    QCOMPARE(TestFolders::read(pages.dir + u"/other.htm"_s), QByteArray("<P>x"));
    ds.replaceSelection(u"y"_s);
    QVERIFY(!docs.SaveDocument(-1, true, false));
    QVERIFY(ds.isModified());
    QCOMPARE(ds.caption(), u"other.htm"_s);
    QVERIFY(ui.messages.isEmpty());
    // Saved pages join the recent files.
    QCOMPARE(docs.recentFiles().first(), pages.dir + u"/other.htm"_s);
}

void TestDocuments::saveAsTemplate_suggestsTheTemplateFolder()
{
    Pages pages;
    ScriptedInteraction ui;
    const QString templates = pages.folders.home() + u"/templates"_s;
    QDir().mkpath(templates);
    vm::settings::write(vm::keys::TemplateFolder, templates);
    TQuillsetMainForm form;
    DocumentCommands &docs = form.documents();
    QVERIFY(docs.OpenDocument(pages.write(u"index.htm"_s, "<P>"), false, false, true));
    ui.fileAnswers.enqueue({templates + u"/index.htt"_s});
    QVERIFY(docs.SaveDocument(-1, true, true));
    const FileDialogRequest &request = ui.fileRequests.last();
    QCOMPARE(request.fileName, u"index.htt"_s);
    QCOMPARE(request.folder, templates);
    QCOMPARE(request.filterIndex, 1);
    QCOMPARE(request.defaultSuffix, u"htt"_s);
    QVERIFY(QFileInfo::exists(templates + u"/index.htt"_s));

    // From Template opens the chosen template as an untitled document.
    ui.fileAnswers.enqueue({templates + u"/index.htt"_s});
    docs.Template1Click();
    QCOMPARE(ui.fileRequests.last().folder, templates);
    QVERIFY(docs.documentSlots().caption().startsWith(u"[untitled"_s));
    QCOMPARE(docs.documentSlots().filePath(), u"[untitled]"_s);
    QCOMPARE(docs.documentSlots().text(), u"<P>"_s);
}

void TestDocuments::roundTrip_bytesAndLineEndsAreKept_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("edited"); // after typing "<B>" at the start
    QTest::newRow("utf-8, CR LF") << QByteArray("<P>\xC3\xA9t\xC3\xA9</P>\r\n<P>2</P>\r\n")
                                  << QByteArray("<B><P>\xC3\xA9t\xC3\xA9</P>\r\n<P>2</P>\r\n");
    QTest::newRow("utf-8 with BOM, LF") << QByteArray("\xEF\xBB\xBF<P>\xE2\x82\xAC</P>\n<P>\n")
                                        << QByteArray("\xEF\xBB\xBF<B><P>\xE2\x82\xAC</P>\n<P>\n");
    QTest::newRow("windows-1252") << QByteArray("<P>caf\xE9 \x80 \x81\x9D\xFF</P>\r\nend")
                                  << QByteArray("<B><P>caf\xE9 \x80 \x81\x9D\xFF</P>\r\nend");
    QTest::newRow("lone CR") << QByteArray("a\rb\r") << QByteArray("<B>a\rb\r");
    QTest::newRow("no-break space") << QByteArray("a\xC2\xA0"
                                                  "b")
                                    << QByteArray("<B>a\xC2\xA0"
                                                  "b");
    QTest::newRow("mixed line ends: the first one wins once edited")
        << QByteArray("a\r\nb\nc\rd") << QByteArray("<B>a\r\nb\r\nc\r\nd");
    QTest::newRow("control characters, line separator, inner byte-order mark")
        << QByteArray("a\x0C\x0B\x01\xE2\x80\xA8\xEF\xBB\xBFz")
        << QByteArray("<B>a\x0C\x0B\x01\xE2\x80\xA8\xEF\xBB\xBFz");
    QTest::newRow("empty") << QByteArray() << QByteArray("<B>");
}

void TestDocuments::roundTrip_bytesAndLineEndsAreKept()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, edited);
    Pages pages;
    ScriptedInteraction ui;
    TQuillsetMainForm form;
    DocumentCommands &docs = form.documents();
    const QString page = pages.write(u"page.htm"_s, bytes);
    QVERIFY(docs.OpenDocument(page, false, false, true));
    QVERIFY(docs.SaveDocument(-1, false, false));
    QCOMPARE(TestFolders::read(page), bytes);

    docs.documentSlots().replaceSelection(u"<B>"_s);
    QVERIFY(docs.SaveDocument(-1, false, false));
    QCOMPARE(TestFolders::read(page), edited);
    QVERIFY(ui.messages.isEmpty());
}

void TestDocuments::windows1252Document_gainingAForeignCharacter_asksToSaveAsUtf8()
{
    Pages pages;
    ScriptedInteraction ui;
    TQuillsetMainForm form;
    DocumentCommands &docs = form.documents();
    const QString page = pages.write(u"page.htm"_s, "caf\xE9");
    QVERIFY(docs.OpenDocument(page, false, false, true));
    docs.documentSlots().replaceSelection(u"\u03A9"_s);
    ui.answers.enqueue(MessageButton::No);
    QVERIFY(!docs.SaveDocument(-1, false, false));
    QCOMPARE(TestFolders::read(page), QByteArray("caf\xE9"));
    QVERIFY(docs.documentSlots().isModified());
    QVERIFY(ui.texts().last().contains(u"U+03A9"_s));
    ui.answers.enqueue(MessageButton::Yes);
    QVERIFY(docs.SaveDocument(-1, false, false));
    QCOMPARE(TestFolders::read(page), QByteArray("\xCE\xA9"
                                                 "caf\xC3\xA9"));
}

void TestDocuments::failedSave_reportsKeepsTheOldFileAndTheDocumentModified()
{
    Pages pages;
    ScriptedInteraction ui;
    TQuillsetMainForm form;
    DocumentCommands &docs = form.documents();
    const QByteArray old = "<P>old</P>";
    const QString page = pages.write(u"page.htm"_s, old);
    QVERIFY(docs.OpenDocument(page, false, false, true));
    docs.documentSlots().replaceSelection(QString(4096, u'x'));
    {
        // The disk fills up during the write.
        FileSizeLimit full(1024);
        QVERIFY(!docs.SaveDocument(-1, false, false));
    }
    QCOMPARE(TestFolders::read(page), old);
    QVERIFY(docs.documentSlots().isModified());
    QCOMPARE(docs.documentSlots().caption(), u"page.htm"_s);
    QCOMPARE(ui.messages.size(), 1);
    QVERIFY(ui.texts().first().contains(page));
    QCOMPARE(ui.messages.first().icon, MessageIcon::Error);
    QCOMPARE(QDir(pages.dir).entryList(QDir::Files), QStringList{u"page.htm"_s});

    // Closing with Yes and a failing save keeps the document open and refuses the close.
    ui.answers.enqueue(MessageButton::Yes);
    {
        FileSizeLimit full(1024);
        QCOMPARE(docs.closeActiveDocument(), CloseOutcome::Refused);
    }
    QVERIFY(docs.documentSlots().SlotInUse(0));
}

void TestDocuments::saveIntoAVanishedFolder_isReported()
{
    Pages pages;
    ScriptedInteraction ui;
    TQuillsetMainForm form;
    DocumentCommands &docs = form.documents();
    const QString page = pages.write(u"gone/page.htm"_s, "<P>");
    QVERIFY(docs.OpenDocument(page, false, false, true));
    QVERIFY(QDir(pages.dir + u"/gone"_s).removeRecursively());
    docs.documentSlots().replaceSelection(u"x"_s);
    docs.Save1Click();
    QCOMPARE(ui.messages.size(), 1);
    QVERIFY(ui.texts().first().contains(page));
    QVERIFY(docs.documentSlots().isModified());
}

void TestDocuments::unreadableAndBinaryFiles_areRefusedWithAMessage()
{
    Pages pages;
    ScriptedInteraction ui;
    TQuillsetMainForm form;
    DocumentCommands &docs = form.documents();
    const QString binary = pages.write(u"picture.htm"_s, QByteArray("GIF89a\0\0\x01", 9));
    QVERIFY(!docs.OpenDocument(binary, false, false, true));
    QVERIFY(!docs.OpenDocument(pages.dir + u"/missing.htm"_s, false, false, true));
    QCOMPARE(ui.messages.size(), 2);
    QVERIFY(ui.texts()[0].contains(binary));
    QVERIFY(ui.texts()[1].contains(u"missing.htm"_s));
    QCOMPARE(docs.documentSlots().openCount(), 0);
    // Not a text file: silently not opened.
    QVERIFY(!docs.OpenDocument(pages.write(u"notes.doc"_s, "x"), false, false, true));
    QCOMPARE(ui.messages.size(), 2);
}

void TestDocuments::autosaveTick_withNothingModified_writesAnEmptyIndex()
{
    Pages pages;
    ScriptedInteraction ui;
    TQuillsetMainForm form;
    DocumentCommands &docs = form.documents();
    const QString index = vm::common::autosaveFolder() + u"/htmtmp.idx"_s;
    TestFolders::write(index, "stale=entry\r\n");
    QVERIFY(docs.OpenDocument(pages.write(u"a.htm"_s, "<P>"), false, false, true));
    docs.autosaveTick();
    QVERIFY(QFileInfo::exists(index));
    QCOMPARE(TestFolders::read(index), QByteArray());
    QCOMPARE(QDir(vm::common::autosaveFolder()).entryList(QDir::Files),
             QStringList{u"htmtmp.idx"_s});
    QVERIFY(ui.messages.isEmpty());
}

void TestDocuments::autosaveTick_writesModifiedDocumentsAndTheirIndex()
{
    Pages pages;
    ScriptedInteraction ui;
    vm::settings::write(vm::keys::Autosave, 2);
    TQuillsetMainForm form;
    DocumentCommands &docs = form.documents();
    DocumentSlots &ds = docs.documentSlots();
    QCOMPARE(docs.autosaveTimer().interval(), 120000);
    QVERIFY(form.commands().action(u"Preferences.Autosave2"_s)->isChecked());
    docs.FileNewButtonClick();
    ds.replaceSelection(u"first\r\n"_s);
    QVERIFY(docs.OpenDocument(pages.write(u"b.htm"_s, "<P>"), false, false, true));
    docs.FileNewButtonClick(); // unmodified: never autosaved
    ds.activate(1);
    ds.replaceSelection(u"second "_s);

    docs.autosaveTick();
    const QString firstCopy = ds.autosavePath(0);
    QVERIFY(firstCopy.endsWith(u".htmtmp"_s));
    QVERIFY(QFileInfo(firstCopy).fileName().startsWith(u"ht~"_s));
    QCOMPARE(TestFolders::read(firstCopy), QByteArray("first\r\n"));
    QCOMPARE(TestFolders::read(ds.autosavePath(1)), QByteArray("second <P>"));
    QVERIFY(ds.autosavePath(2).isEmpty());
    QCOMPARE(TestFolders::read(vm::common::autosaveFolder() + u"/htmtmp.idx"_s),
             (firstCopy + u"=[untitled1]\t\r\n"_s + ds.autosavePath(1) + u"=b.htm\t"_s + pages.dir +
              u"/b.htm\r\n"_s)
                 .toUtf8());
    // No placeholder files are left; the timer runs again.
    QCOMPARE(QDir(vm::common::autosaveFolder()).entryList({u"*.tmp"_s}, QDir::Files),
             QStringList());
    QVERIFY(docs.autosaveTimer().isActive());

    // The next tick replaces each copy; saving removes the copy of that document.
    docs.autosaveTick();
    QVERIFY(!QFileInfo::exists(firstCopy));
    const QString secondCopy = ds.autosavePath(1);
    ds.activate(1);
    QVERIFY(docs.SaveDocument(1, false, false));
    QVERIFY(!QFileInfo::exists(secondCopy));
    QVERIFY(ds.autosavePath(1).isEmpty());

    // The menu: Off stops the timer and writes 0.
    form.commands().run(u"Preferences.AutosaveOff"_s);
    QVERIFY(!docs.autosaveTimer().isActive());
    QCOMPARE(vm::settings::read(vm::keys::Autosave), 0);
}

void TestDocuments::recovery_atFirstShow_restoresCaptionsAndRemovesTheFiles()
{
    Pages pages;
    QDir().mkpath(pages.dir);
    QDir::setCurrent(pages.dir);
    ScriptedInteraction ui;
    const QString temp = pages.folders.temp();
    TestFolders::write(temp + u"/ht~aaa.htmtmp"_s, "<P>one");
    TestFolders::write(temp + u"/ht~bbb.htmtmp"_s, "<P>two");
    TestFolders::write(temp + u"/htmtmp.idx"_s,
                       (temp + u"/ht~aaa.htmtmp=index.htm\r\n"_s).toUtf8());
    TQuillsetMainForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(ui.texts(),
             QStringList{u"Autosaved file(s) exist from a previous session.\r\nLoad them?"_s});
    QCOMPARE(ui.messages.first().icon, MessageIcon::Information);
    const DocumentSlots &ds = form.documents().documentSlots();
    QCOMPARE(ds.openCount(), 2);
    QCOMPARE(ds.caption(0), u"index.htm"_s);
    // The index names no path for it: the caption alone comes back, not a file of that name.
    QCOMPARE(ds.filePath(0), u"[untitled]"_s);
    QCOMPARE(ds.text(0), u"<P>one"_s);
    QVERIFY(ds.caption(1).startsWith(u"[untitled"_s));
    QVERIFY(ds.isModified(0) && ds.isModified(1));
    QCOMPARE(QDir(temp).entryList(QDir::Files), QStringList());
    QVERIFY(form.documents().recentFiles().isEmpty());
}

void TestDocuments::leftoversInTheCurrentFolder_areOffered()
{
    Pages pages;
    ScriptedInteraction ui;
    pages.write(u"~~index.htm"_s, "<P>preview");
    pages.write(u"ht~page.htm"_s, "<P>a");
    pages.write(u"ht~other.htm"_s, "<P>b");
    QDir::setCurrent(pages.dir);
    ui.answers.clear();
    ui.answers.enqueue(MessageButton::Yes);
    ui.answers.enqueue(MessageButton::No);
    ui.answers.enqueue(MessageButton::Yes);

    TQuillsetMainForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(ui.texts(),
             (QStringList{
                 u"A temporary file called ~~index.htm exists.\r\nIt appears that Vellumark may "
                 "have crashed during the last session\r\nand left this file behind. You should "
                 "replace the existing file\r\nindex.htm with this file. Do you want to load the "
                 "temporary file now?"_s,
                 u"An autosaved file called ht~other.htm exists.\r\nThis is an unsaved copy of "
                 "other.htm. Do you want to recover it now?"_s,
                 u"Recover page.htm?"_s}));
    const DocumentSlots &ds = form.documents().documentSlots();
    QCOMPARE(ds.openCount(), 2);
    QCOMPARE(ds.caption(0), u"~~index.htm"_s);
    QCOMPARE(ds.caption(1), u"ht~page.htm"_s);
    QVERIFY(ds.isModified(0) && ds.isModified(1));
    QVERIFY(QFileInfo::exists(pages.dir + u"/ht~page.htm"_s)); // copies are not deleted
}

void TestDocuments::frameworkDocument_builtInAndFromTheFile()
{
    Pages pages;
    ScriptedInteraction ui;
    TQuillsetMainForm form;
    DocumentCommands &docs = form.documents();
    DocumentSlots &ds = docs.documentSlots();
    docs.BasicButtonClick();
    QCOMPARE(ds.text(), u"<HTML>\r\n<HEAD>\r\n<TITLE>\r\n\r\n</TITLE>\r\n</HEAD>\r\n\r\n"
                        "<BODY>\r\n\r\n</BODY>\r\n</HTML>"_s);
    QCOMPARE(ds.selection().start, int(u"<HTML>\r\n<HEAD>\r\n<TITLE>\r\n\r\n</TITLE>\r\n"
                                       "</HEAD>\r\n\r\n<BODY>\r\n"_s.size()));
    QVERIFY(ds.caption().startsWith(u"[untitled"_s));

    // From the file: split after the body tag; only the first 1025 bytes count.
    const QString framework = pages.folders.home() + u"/framewk.htm"_s;
    TestFolders::write(framework, "<html><body bgcolor=white>" + QByteArray(2000, 'x'));
    docs.BasicButtonClick();
    const QString text = ds.text();
    QCOMPARE(text.size(), 1025 + 2);
    QVERIFY(text.startsWith(u"<html><body bgcolor=white>\r\nxxx"_s));
    QCOMPARE(ds.selection().start, int(u"<html><body bgcolor=white>\r\n"_s.size()));

    // A body tag beyond the first 1025 bytes is not seen: the built-in text.
    TestFolders::write(framework, QByteArray(1100, ' ') + "<BODY>");
    docs.BasicButtonClick();
    QVERIFY(ds.text().startsWith(u"<HTML>\r\n<HEAD>"_s));

    // Save As Framework Document writes the active text there after asking.
    ui.answers.enqueue(MessageButton::Yes);
    docs.SaveAsFrameworkDocument1Click();
    QCOMPARE(ui.texts().last(),
             u"Save this file as your new 'framework' document,\r\n     '"_s + framework + u"'?"_s);
    QVERIFY(TestFolders::read(framework).startsWith("<HTML>\r\n<HEAD>"));
    QVERIFY(ds.caption().startsWith(u"[untitled"_s));
}

void TestDocuments::commandLine_opensANamedDocument()
{
    Pages pages;
    ScriptedInteraction ui;
    const QString page = pages.write(u"my page.html"_s, "<P>");
    TQuillsetMainForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    openCommandLineFiles(form, {page});
    QCOMPARE(form.documents().documentSlots().caption(0), u"my page.html"_s);
    QCOMPARE(form.documents().documentSlots().filePath(0), page);
    QVERIFY(ui.messages.isEmpty());
    // A page that is not there opens nothing and is named in one message.
    const QString missing = pages.dir + u"/no such page.html"_s;
    openCommandLineFiles(form, {missing});
    QCOMPARE(form.documents().documentSlots().openCount(), 1);
    QCOMPARE(ui.messages.size(), 1);
    QVERIFY(ui.texts().first().contains(missing));
}

void TestDocuments::drops_openTextFilesAndRefuseOthers()
{
    Pages pages;
    ScriptedInteraction ui;
    TQuillsetMainForm form;
    const QString a = pages.write(u"a.htm"_s, "a");
    const QString pic = pages.write(u"b.gif"_s, "GIF");
    const QString c = pages.write(u"c.txt"_s, "c");
    form.documents().openDroppedFiles({a, pic, c});
    QCOMPARE(ui.texts(), QStringList{u"Can only open HTML and text files in Vellumark"_s});
    QCOMPARE(form.documents().documentSlots().openCount(), 1);
}

void TestDocuments::fileListEntries_askBeforeTreatingAFileAsText()
{
    Pages pages;
    ScriptedInteraction ui;
    TQuillsetMainForm form;
    DocumentCommands &docs = form.documents();
    const QString page = pages.write(u"a.htm"_s, "a");
    const QString pic = pages.write(u"b.png"_s, "png");
    const QString data = pages.write(u"c.xml"_s, "<x/>");
    const QString more = pages.write(u"d.csv"_s, "1,2");
    ui.answers.clear();
    ui.answers.enqueue(MessageButton::Yes);
    ui.answers.enqueue(MessageButton::Cancel);

    docs.openFromFileList({page, pic, data, more, page});
    const QString question = u"May not be able to display this file. Treat it as a text file?"_s;
    QCOMPARE(ui.texts(), (QStringList{question, question}));
    QCOMPARE(ui.messages.first().buttons,
             MessageButton::Yes | MessageButton::No | MessageButton::Cancel);
    QCOMPARE(docs.documentSlots().openCount(), 2);
    QCOMPARE(docs.documentSlots().caption(1), u"c.xml"_s);
}

void TestDocuments::maxEditSize_limitsTypingButNeverCutsAFile()
{
    Pages pages;
    ScriptedInteraction ui;
    vm::settings::write(vm::keys::MaxEditSize, u"10"_s);
    TQuillsetMainForm form;
    DocumentCommands &docs = form.documents();
    const QByteArray big(40, 'b');
    const QString page = pages.write(u"big.htm"_s, big);
    QVERIFY(docs.OpenDocument(page, false, false, true));
    QCOMPARE(ui.messages.size(), 1);
    QCOMPARE(ui.messages.first().icon, MessageIcon::Warning);
    TDocumentEditor *editor = docs.documentSlots().GetEditor();
    QTest::keyClicks(editor, u"zz"_s);
    QCOMPARE(docs.documentSlots().text().size(), 40);
    QVERIFY(docs.SaveDocument(-1, false, false));
    QCOMPARE(TestFolders::read(page), big);

    // Typing and pasting stop at the limit; a line break counts two.
    docs.FileNewButtonClick();
    editor = docs.documentSlots().GetEditor();
    QTest::keyClicks(editor, u"12345678"_s);
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(docs.documentSlots().text(), u"12345678\r\n"_s);
    QApplication::clipboard()->setText(u"abcdef"_s);
    editor->paste();
    QCOMPARE(docs.documentSlots().text(), u"12345678\r\n"_s);
    editor->selectAll();
    editor->paste();
    QCOMPARE(docs.documentSlots().text(), u"abcdef"_s);

    // The preference: the stored text, -1 for the own limit, which here is none.
    ui.textAnswers.enqueue(u"-1"_s);
    docs.MaxPageSize1Click();
    QCOMPARE(ui.inputRequests.first().heading, u"Max. edit size"_s);
    QCOMPARE(ui.inputRequests.first().note, u"(-1 for default)"_s);
    QCOMPARE(ui.inputRequests.first().initial, u"10"_s);
    QCOMPARE(vm::settings::read(vm::keys::MaxEditSize), u"-1"_s);
    QTest::keyClicks(editor, u"ghijklmnop"_s);
    QCOMPARE(docs.documentSlots().text().size(), 16);
}

void TestDocuments::exitPrompts_cancelAndSaveFailureKeepTheProgramRunning()
{
    Pages pages;
    ScriptedInteraction ui;
    TQuillsetMainForm form;
    form.show();
    DocumentCommands &docs = form.documents();
    DocumentSlots &ds = docs.documentSlots();
    const QString page = pages.write(u"a.htm"_s, "a");
    QVERIFY(docs.OpenDocument(page, false, false, true));
    ds.replaceSelection(u"1"_s);
    docs.FileNewButtonClick();
    ds.replaceSelection(u"2"_s);
    docs.autosaveTick();
    const QString copy = ds.autosavePath(0);
    QVERIFY(QFileInfo::exists(copy));

    ui.answers.enqueue(MessageButton::Cancel);
    form.Exit1Click();
    QVERIFY(form.isVisible());
    QCOMPARE(ds.openCount(), 2);
    // Yes on the untitled document and a cancelled save dialog also end the exit.
    ui.answers.clear();
    ui.answers.enqueue(MessageButton::No);
    ui.answers.enqueue(MessageButton::Yes);

    form.Exit1Click();
    QVERIFY(form.isVisible());
    QCOMPARE(ui.messages.size(), 3);
    QCOMPARE(ui.texts().last(), ds.caption() + u" has changed. Save it?"_s);
    QCOMPARE(TestFolders::read(page), QByteArray("a"));

    ui.answers.clear();
    ui.answers.enqueue(MessageButton::No);

    form.Exit1Click();
    QVERIFY(!form.isVisible());
    QVERIFY(!QFileInfo::exists(copy));
}

void TestDocuments::statusBarAndCommandStates_followTheDocuments()
{
    Pages pages;
    ScriptedInteraction ui;
    vm::settings::write(vm::keys::ShowLineNumbers, true);
    TQuillsetMainForm form;
    DocumentCommands &docs = form.documents();
    auto panel = [&form](int i) {
        return form.findChild<QLabel *>(u"StatusPanel%1"_s.arg(i))->text();
    };
    QCOMPARE(panel(0), u"Line:"_s);
    QCOMPARE(panel(1), u"Folder:"_s);
    QCOMPARE(panel(2), u"File:"_s);
    QCOMPARE(panel(5), u"No files open/None modified"_s);
    QVERIFY(!form.commands().action(u"File.SaveAs"_s)->isEnabled());

    const QString page = pages.write(u"a.htm"_s, "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\nabcdef");
    QVERIFY(docs.OpenDocument(page, false, false, true));
    docs.documentSlots().GetEditor()->select(6 * 3 + 2, 0);
    QCOMPARE(panel(0), u"Line:    7:    3"_s);
    QCOMPARE(panel(1), u"Folder: "_s + pages.dir);
    QCOMPARE(panel(2), u"File: a.htm"_s);
    QCOMPARE(panel(3), u"INS"_s);
    QCOMPARE(panel(4), QString());
    QCOMPARE(panel(5), u"1 file open / No files modified"_s);
    QVERIFY(form.commands().action(u"File.SaveAs"_s)->isEnabled());
    docs.documentSlots().replaceSelection(u"x"_s);
    QCOMPARE(panel(4), u"Modified"_s);
    docs.FileNewButtonClick();
    QCOMPARE(panel(5), u"2 files open / 1 file modified"_s);
    QCOMPARE(panel(1), u"Folder: "_s);
    QCOMPARE(panel(2), u"File: [untitled1]"_s);
}

void TestDocuments::recentFiles_keepTwelveAndReopen()
{
    Pages pages;
    ScriptedInteraction ui;
    QStringList paths;
    {
        TQuillsetMainForm form;
        for (int i = 0; i < 14; ++i) {
            paths.append(pages.write(u"p%1.htm"_s.arg(i), "x"));
            QVERIFY(form.documents().OpenDocument(paths.last(), false, false, true));
        }
    }
    TQuillsetMainForm form;
    const QStringList recent = form.documents().recentFiles();
    QCOMPARE(recent.size(), 12);
    QCOMPARE(recent.first(), paths.last());
    auto *menu = form.findChild<QMenu *>(u"Reopen1"_s);
    QVERIFY(menu);
    QCOMPARE(menu->actions().size(), 12);
    menu->actions().first()->trigger();
    QCOMPARE(form.documents().documentSlots().caption(), u"p13.htm"_s);
}

void TestDocuments::documentPreferences_areWrittenAndTakeEffect()
{
    Pages pages;
    ScriptedInteraction ui;
    TQuillsetMainForm form;
    DocumentCommands &docs = form.documents();

    // Text files: the dialog's list is stored as "1".."n" and opens the new type at once.
    const QString data = pages.write(u"c.xml"_s, "<x/>");
    QVERIFY(!docs.OpenDocument(data, false, false, true));
    bool sawDialog = false;
    QTimer::singleShot(0, &form, [&sawDialog] {
        auto *dialog = qobject_cast<TTextFilesForm *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        sawDialog = dialog->entries() ==
                    QStringList({u".htm"_s, u".html"_s, u".shtml"_s, u".txt"_s, u".htt"_s});
        dialog->Edit1->setText(u"xml"_s);
        dialog->AddBtnClick();
        dialog->accept();
    });
    docs.TextFiles1Click();
    QVERIFY(sawDialog);
    QCOMPARE(docs.textFileTypes(), u".htm .html .shtml .txt .htt .xml "_s);
    QCOMPARE(vm::workspace::readTextFileTypes().last(), u".xml"_s);
    QVERIFY(docs.OpenDocument(data, false, false, true));

    // Default extension: a leading dot goes; an empty text changes nothing.
    ui.textAnswers.enqueue(u".htm"_s);
    docs.DefaultExtension1Click();
    QCOMPARE(ui.inputRequests.last().heading, u"Default extension (e.g. htm)"_s);
    QCOMPARE(ui.inputRequests.last().note, u"(e.g. html)"_s);
    QCOMPARE(ui.inputRequests.last().initial, u"html"_s);
    QCOMPARE(docs.defaultExtension(), u"htm"_s);
    ui.textAnswers.enqueue(QString());
    docs.DefaultExtension1Click();
    QCOMPARE(vm::settings::read(vm::keys::DefaultExtension), u"htm"_s);

    // Template folder: the home folder until one is chosen.
    QCOMPARE(docs.templateFolder(), QDir::homePath());
    ui.folderAnswers.enqueue(pages.dir);
    docs.TemplateFolder1Click();
    QCOMPARE(docs.templateFolder(), pages.dir);
    QCOMPARE(vm::settings::read(vm::keys::TemplateFolder), pages.dir);
    QVERIFY(ui.messages.isEmpty());
}

QTEST_MAIN(TestDocuments)
#include "tst_documents.moc"
