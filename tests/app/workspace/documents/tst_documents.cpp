/*
 * Exercises opening, saving, closing, autosaving and recovering documents through the same command
 * handlers the program uses. A test builds a fixture over redirected folders, queues the replies
 * that the scripted dialogs will give, runs a command, and then compares the document slots, the
 * bytes on disk and the recorded messages. Replies are taken in the order they were queued, so
 * they must be in place before the command that asks. Settings and files that have to exist before
 * the program objects do are written in the callback passed to the fixture. Tests about start,
 * exit and recovery use the main window fixture, because those steps hang on showing or closing
 * the form.
 */
#include "common/DocumentsFixture.h"
#include "common/MainWindowFixture.h"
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

// The refusal for opening a file is worded differently from the one for a new document, which says
// "20 files open at a time". Two tests share this text.
QString sorryOpen()
{
    return u"Sorry, can't open more than 20 files at a time."_s;
}

// The folder of pages of one test, beside its redirected settings and temporary folders.
struct Pages {
    // Only composes the path and makes no folder. A test that needs the folder before it has
    // written a page, for instance to make it the current one, calls mkpath itself.
    explicit Pages(const TestFolders &folders) : dir(folders.home() + u"/pages"_s) {}
    QString dir;
    // Returns the full path, ready to be passed to OpenDocument. The name may hold a subfolder, as
    // in "gone/page.htm".
    QString write(const QString &name, const QByteArray &bytes) const
    {
        const QString path = dir + u'/' + name;
        TestFolders::write(path, bytes);
        return path;
    }
};

} // namespace

// Each test function builds its own folders and documents, so no test relies on what another left
// behind and one can be run alone.
class TestDocuments : public QObject {
    Q_OBJECT
private slots:
    void slotsFull_newAndOpenGiveTheirMessages();
    void multiFileOpen_stopsAtTheFirstRefusal();
    // Qt Test pairs a slot ending in _data with the slot of the same name without it: the first
    // fills the table, and the second runs once for each row. Renaming one means renaming the
    // other.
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

// Slots run from 0 to 19. The twenty-first document must be refused with a message, whether it is
// new or comes from a file, and must not displace one that is already open.
void TestDocuments::slotsFull_newAndOpenGiveTheirMessages()
{
    DocumentsFixture f;
    const Pages pages(f.folders);
    for (int i = 0; i < 20; ++i)
        f.docs.FileNewButtonClick();
    QCOMPARE(f.ds.openCount(), 20);
    QVERIFY(f.ui.messages.isEmpty());
    // In a fresh fixture the number in the caption is one above the slot index, so slot 19 holds
    // "[untitled20]".
    QCOMPARE(f.ds.caption(19), u"[untitled20]"_s);
    // A new document carries its numbered caption in place of a path, whereas one made from a
    // template carries the plain "[untitled]".
    QCOMPARE(f.ds.filePath(19), u"[untitled20]"_s);

    f.docs.FileNewButtonClick();
    QCOMPARE(f.ui.texts(), QStringList{u"Sorry, can't open more than 20 files open at a time."_s});
    QCOMPARE(f.ui.messages.last().icon, MessageIcon::Error);
    // The page really exists and has a listed extension, so the full slots are the only reason
    // left for OpenDocument to return false.
    const QString page = pages.write(u"a.htm"_s, "<P>");
    QVERIFY(!f.docs.OpenDocument(page, false, false, true));
    QCOMPARE(f.ui.texts().last(), sorryOpen());
    QCOMPARE(f.ds.openCount(), 20);
}

// With 18 documents open and five pages chosen, p1 and p2 take slots 18 and 19 and p3 is refused.
// The loop must end there: going on to p4 and p5 would give three messages instead of one.
void TestDocuments::multiFileOpen_stopsAtTheFirstRefusal()
{
    DocumentsFixture f;
    const Pages pages(f.folders);
    for (int i = 0; i < 18; ++i)
        f.docs.FileNewButtonClick();
    QStringList chosen;
    for (int i = 1; i <= 5; ++i)
        chosen.append(pages.write(u"p%1.html"_s.arg(i), "<P>"));
    // The whole list is a single answer to a single dialog, not five answers.
    f.ui.fileAnswers.enqueue(chosen);
    f.docs.FileOpenClick();
    QCOMPARE(f.ds.openCount(), 20);
    QCOMPARE(f.ds.caption(18), u"p1.html"_s);
    QCOMPARE(f.ds.caption(19), u"p2.html"_s);
    QCOMPARE(f.ui.texts(), QStringList{sorryOpen()});
    // The dialog: several files from the current folder, with the program's filters.
    const FileDialogRequest &request = f.ui.fileRequests.first();
    QVERIFY(request.multiple);
    QCOMPARE(request.defaultSuffix, u"htm"_s);
    QCOMPARE(request.filters, (QStringList{u"HTML Files (*.*htm*)"_s,
                                           u"Quillset Templates (*.htt)"_s, u"All files (*)"_s}));
}

// Every row names a file in the dialog directly. What counts is whether the file can be read as
// text, not whether its extension is in the filter or among the text file types.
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
    // The length is passed because the bytes contain zeros. Built from the literal alone, the
    // array would end at the first zero and hold just "GIF89a", with nothing binary in it.
    QTest::newRow("a binary file")
        << files << u"logo.gif"_s << QByteArray("GIF89a\0\0\x01", 9) << false;
    QTest::newRow("a template named past its filter")
        << templates << u"form.xyz"_s << QByteArray("<FORM>") << true;
}

// Runs the registered command instead of calling OpenDocument, since the two differ: a direct
// OpenDocument with the arguments used in this file silently skips an unlisted type such as
// "notes.doc", while a name given in the dialog is opened or refused with a message.
void TestDocuments::openDialog_namedFileIsOpenedWhateverTheFilter()
{
    QFETCH(QString, command);
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, opened);
    DocumentsFixture f;
    const Pages pages(f.folders);
    // Empty bytes stand for a missing file, so the path is only composed and nothing is written.
    const QString path = bytes.isEmpty() ? pages.dir + u'/' + name : pages.write(name, bytes);
    f.ui.fileAnswers.enqueue({path});
    f.commands.run(command);
    QCOMPARE(f.ui.fileRequests.size(), 1);
    if (opened) {
        QVERIFY(f.ui.messages.isEmpty());
        QCOMPARE(f.ds.openCount(), 1);
        QCOMPARE(f.ds.caption(0), name);
        // Latin-1 is enough for this comparison because the rows that open hold ASCII text.
        QCOMPARE(f.ds.text(), QString::fromLatin1(bytes));
    } else {
        // Refused with the reader's message, which names the file.
        QCOMPARE(f.ui.messages.size(), 1);
        QVERIFY(f.ui.texts().first().startsWith(u"Vellumark could not open this file:"_s));
        QVERIFY(f.ui.texts().first().contains(name));
        QCOMPARE(f.ds.openCount(), 0);
    }
}

// Opening a path that is already open never takes a second slot. An unmodified document is just
// activated; a modified one first asks whether to go back to the file, and it is activated
// whatever the answer.
void TestDocuments::reopeningAnOpenFile_activatesOrReverts()
{
    DocumentsFixture f;
    const Pages pages(f.folders);
    const QString page = pages.write(u"Index.HTM"_s, "<P>one</P>");
    QVERIFY(f.docs.OpenDocument(page, false, false, true));
    f.docs.FileNewButtonClick();
    QCOMPARE(f.ds.activeSlot(), 1);

    // Unmodified: only brought to the front.
    QVERIFY(f.docs.OpenDocument(page, false, false, true));
    QCOMPARE(f.ds.activeSlot(), 0);
    QCOMPARE(f.ds.openCount(), 2);
    QVERIFY(f.ui.messages.isEmpty());
    // The path keeps its case here, and the tab shows the file name as stored.
    QCOMPARE(f.ds.caption(0), u"Index.HTM"_s);

    f.ds.replaceSelection(u"edit "_s);
    // The file is changed behind the document's back, so that text kept in memory ("one") and text
    // read again ("two") can be told apart.
    TestFolders::write(page, "<P>two</P>");
    // Leaves slot 0, so that the later check of the active slot proves that reopening switched to
    // it.
    f.ds.activate(1);
    f.ui.answers.enqueue(MessageButton::No);
    f.docs.OpenDocument(page, false, false, true);
    QCOMPARE(f.ui.texts(), QStringList{u"Revert to saved version?"_s});
    QCOMPARE(f.ui.messages.last().buttons, MessageButton::Yes | MessageButton::No);
    QCOMPARE(f.ds.activeSlot(), 0);
    QCOMPARE(f.ds.text(0), u"edit <P>one</P>"_s);
    QVERIFY(f.ds.isModified(0));

    f.ui.answers.enqueue(MessageButton::Yes);
    f.docs.OpenDocument(page, false, false, true);
    // Reverting loads the file into the slot it already had, so the count stays at two.
    QCOMPARE(f.ds.openCount(), 2);
    QCOMPARE(f.ds.text(0), u"<P>two</P>"_s);
    QVERIFY(!f.ds.isModified(0));
}

// Slots keep their index when others close. With 0 to 4 open, closing 2 activates 1; closing 0
// then finds nothing below it and activates 1 again, which leaves 1, 3 and 4 in use.
void TestDocuments::closing_activatesTheNearestTabBelowThenAbove()
{
    DocumentsFixture f;
    for (int i = 0; i < 5; ++i)
        f.docs.FileNewButtonClick();
    f.ds.activate(2);
    f.docs.Close1Click();
    QCOMPARE(f.ds.activeSlot(), 1);
    f.ds.activate(0);
    f.docs.Close1Click();
    QCOMPARE(f.ds.activeSlot(), 1); // nothing below: the nearest above
    // A new document takes the lowest free slot.
    f.docs.FileNewButtonClick();
    QCOMPARE(f.ds.activeSlot(), 0);
    // The slot is used again but the number is not: this is the sixth new document, so slot 0 now
    // shows "[untitled6]".
    QCOMPARE(f.ds.caption(0), u"[untitled6]"_s);

    // Modified: the prompt; Cancel keeps it and refuses the close.
    f.ds.replaceSelection(u"x"_s);
    f.ui.answers.enqueue(MessageButton::Cancel);
    QCOMPARE(f.docs.closeActiveDocument(), CloseOutcome::Refused);
    QCOMPARE(f.ui.texts(), QStringList{u"[untitled6] has changed. Save it?"_s});
    QVERIFY(f.ds.SlotInUse(0));
    // One No is enough for closing all four documents, because only slot 0 is modified and the
    // others close without a question.
    f.ui.answers.enqueue(MessageButton::No);
    f.docs.CloseAll1Click();
    QCOMPARE(f.ds.openCount(), 0);
    // Once the last document is gone, the tabs are hidden and the commands that need a document
    // are disabled.
    QVERIFY(f.pageControl->isHidden());
    QVERIFY(!f.commands.action(u"File.Save"_s)->isEnabled());
    QVERIFY(!f.commands.action(u"File.Close"_s)->isEnabled());
}

void TestDocuments::saveNames_suggestedAndCompleted()
{
    // The pages folder is made the current one before the program objects are built, since the
    // save dialog is expected to start in the current folder.
    DocumentsFixture f([](DocumentsFixture &setUp) {
        const Pages pages(setUp.folders);
        QDir().mkpath(pages.dir);
        QDir::setCurrent(pages.dir);
    });
    const Pages pages(f.folders);
    // Four documents, so that the suggested name shows that it is taken from the caption:
    // "[untitled4]" becomes "untitled4.html".
    for (int i = 0; i < 4; ++i)
        f.docs.FileNewButtonClick();
    QCOMPARE(f.ds.caption(), u"[untitled4]"_s);
    f.ds.replaceSelection(u"<P>"_s);

    struct Case {
        QString typed;
        QString saved;
    };
    // A name typed without an extension gets the default one, and a name that has one keeps it.
    const Case cases[] = {
        {u"page"_s, u"page.html"_s},
        {u"other.htm"_s, u"other.htm"_s},
    };
    bool first = true;
    for (const Case &c : cases) {
        f.ui.fileAnswers.enqueue({pages.dir + u'/' + c.typed});
        // Here -1 means the active document. The second argument forces the dialog even when the
        // document has a file, and the third saves as a template.
        QVERIFY(f.docs.SaveDocument(-1, true, false));
        const FileDialogRequest &request = f.ui.fileRequests.last();
        // Checked in the first round only: by the second the document is already named
        // "page.html", so the untitled name is no longer suggested.
        if (first)
            QCOMPARE(request.fileName, u"untitled4.html"_s);
        first = false;
        QCOMPARE(request.folder, QDir::currentPath());
        QCOMPARE(request.filterIndex, 0);
        QCOMPARE(f.ds.caption(), c.saved);
        QCOMPARE(f.ds.filePath(), pages.dir + u'/' + c.saved);
        QCOMPARE(TestFolders::read(pages.dir + u'/' + c.saved), QByteArray("<P>"));
        QVERIFY(!f.ds.isModified());
    }
    // A named document saves without a dialog; cancelling a dialog saves nothing.
    const int requests = f.ui.fileRequests.size();
    f.ds.replaceSelection(u"x"_s);
    QVERIFY(f.docs.SaveDocument(-1, false, false));
    QCOMPARE(f.ui.fileRequests.size(), requests);
    QCOMPARE(TestFolders::read(pages.dir + u"/other.htm"_s), QByteArray("<P>x"));
    f.ds.replaceSelection(u"y"_s);
    // No file answer is queued, so the dialog counts as cancelled. The save must then return false
    // and leave the text, the name and the modified mark alone.
    QVERIFY(!f.docs.SaveDocument(-1, true, false));
    QVERIFY(f.ds.isModified());
    QCOMPARE(f.ds.caption(), u"other.htm"_s);
    QVERIFY(f.ui.messages.isEmpty());
    // Saved pages join the recent files.
    QCOMPARE(f.docs.recentFiles().first(), pages.dir + u"/other.htm"_s);
}

// Saving as a template changes what the dialog offers: the name takes the extension "htt", and the
// folder is the one from the settings instead of the current one.
void TestDocuments::saveAsTemplate_suggestsTheTemplateFolder()
{
    DocumentsFixture f([](DocumentsFixture &setUp) {
        const QString templates = setUp.folders.home() + u"/templates"_s;
        QDir().mkpath(templates);
        vm::settings::write(vm::keys::TemplateFolder, templates);
    });
    const Pages pages(f.folders);
    const QString templates = f.folders.home() + u"/templates"_s;
    QVERIFY(f.docs.OpenDocument(pages.write(u"index.htm"_s, "<P>"), false, false, true));
    f.ui.fileAnswers.enqueue({templates + u"/index.htt"_s});
    QVERIFY(f.docs.SaveDocument(-1, true, true));
    const FileDialogRequest &request = f.ui.fileRequests.last();
    QCOMPARE(request.fileName, u"index.htt"_s);
    QCOMPARE(request.folder, templates);
    // Filters are counted from 0, so 1 is the template filter, the second in the list the open
    // dialog shows.
    QCOMPARE(request.filterIndex, 1);
    QCOMPARE(request.defaultSuffix, u"htt"_s);
    QVERIFY(QFileInfo::exists(templates + u"/index.htt"_s));

    // From Template opens the chosen template as an untitled document.
    f.ui.fileAnswers.enqueue({templates + u"/index.htt"_s});
    f.docs.Template1Click();
    QCOMPARE(f.ui.fileRequests.last().folder, templates);
    QVERIFY(f.ds.caption().startsWith(u"[untitled"_s));
    // The document is a copy without a path of its own, so a later plain save has no way back to
    // the template file.
    QCOMPARE(f.ds.filePath(), u"[untitled]"_s);
    QCOMPARE(f.ds.text(), u"<P>"_s);
}

// Each row gives the bytes of a file and what must be on disk after "<B>" is typed at the start.
// The encoding, the byte-order mark and the kind of line end have to survive both reading and
// writing.
void TestDocuments::roundTrip_bytesAndLineEndsAreKept_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("edited"); // after typing "<B>" at the start
    QTest::newRow("utf-8, CR LF") << QByteArray("<P>\xC3\xA9t\xC3\xA9</P>\r\n<P>2</P>\r\n")
                                  << QByteArray("<B><P>\xC3\xA9t\xC3\xA9</P>\r\n<P>2</P>\r\n");
    // The byte-order mark is not part of the text: what is typed at position 0 lands behind the
    // three bytes EF BB BF.
    QTest::newRow("utf-8 with BOM, LF") << QByteArray("\xEF\xBB\xBF<P>\xE2\x82\xAC</P>\n<P>\n")
                                        << QByteArray("\xEF\xBB\xBF<B><P>\xE2\x82\xAC</P>\n<P>\n");
    // A lone E9 is not valid UTF-8, so the file is taken as Windows-1252. The code page assigns no
    // character to 81 and 9D, yet they must come back as the same bytes.
    QTest::newRow("windows-1252") << QByteArray("<P>caf\xE9 \x80 \x81\x9D\xFF</P>\r\nend")
                                  << QByteArray("<B><P>caf\xE9 \x80 \x81\x9D\xFF</P>\r\nend");
    QTest::newRow("utf-8, LF") << QByteArray("<P>\xC3\xA9</P>\n<P>2</P>\n")
                               << QByteArray("<B><P>\xC3\xA9</P>\n<P>2</P>\n");
    // U+1F600 lies outside the 16-bit range and takes two units in a QString. The pair must be
    // written back as one four-byte sequence.
    QTest::newRow("utf-8 past the BMP")
        << QByteArray("\xF0\x9F\x98\x80<P>\xF0\x9F\x98\x80</P>\r\n")
        << QByteArray("<B>\xF0\x9F\x98\x80<P>\xF0\x9F\x98\x80</P>\r\n");
    QTest::newRow("lone CR") << QByteArray("a\rb\r") << QByteArray("<B>a\rb\r");
    // The literal is cut in two because a hex escape runs on through every hex digit: in one
    // piece, the letter b would become part of the escape. The character itself must not come back
    // as an ordinary space.
    QTest::newRow("no-break space") << QByteArray("a\xC2\xA0"
                                                  "b")
                                    << QByteArray("<B>a\xC2\xA0"
                                                  "b");
    // The first line end is CR LF, so once the text is edited the later LF and CR are written as
    // CR LF too. Saved without an edit, the file keeps its mixture.
    QTest::newRow("mixed line ends: the first one wins once edited")
        << QByteArray("a\r\nb\nc\rd") << QByteArray("<B>a\r\nb\r\nc\r\nd");
    // E2 80 A8 is U+2028, and the EF BB BF here stands inside the text. They must stay characters:
    // the first must not turn into a line end, and the second must not be dropped as a mark.
    QTest::newRow("control characters, line separator, inner byte-order mark")
        << QByteArray("a\x0C\x0B\x01\xE2\x80\xA8\xEF\xBB\xBFz")
        << QByteArray("<B>a\x0C\x0B\x01\xE2\x80\xA8\xEF\xBB\xBFz");
    QTest::newRow("empty") << QByteArray() << QByteArray("<B>");
}

void TestDocuments::roundTrip_bytesAndLineEndsAreKept()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, edited);
    DocumentsFixture f;
    const Pages pages(f.folders);
    const QString page = pages.write(u"page.htm"_s, bytes);
    QVERIFY(f.docs.OpenDocument(page, false, false, true));
    // Saves before any edit, which shows that reading and writing alone change no byte. The edit
    // comes after that, so that a difference can be pinned on one of the two steps.
    QVERIFY(f.docs.SaveDocument(-1, false, false));
    QCOMPARE(TestFolders::read(page), bytes);

    f.ds.replaceSelection(u"<B>"_s);
    QVERIFY(f.docs.SaveDocument(-1, false, false));
    QCOMPARE(TestFolders::read(page), edited);
    QVERIFY(f.ui.messages.isEmpty());
}

// Omega (U+03A9) does not exist in Windows-1252, so the document cannot be written in the encoding
// it was read in. No has to leave the file and the modified mark as they are; Yes converts the
// whole file.
void TestDocuments::windows1252Document_gainingAForeignCharacter_asksToSaveAsUtf8()
{
    DocumentsFixture f;
    const Pages pages(f.folders);
    const QString page = pages.write(u"page.htm"_s, "caf\xE9");
    QVERIFY(f.docs.OpenDocument(page, false, false, true));
    f.ds.replaceSelection(u"\u03A9"_s);
    f.ui.answers.enqueue(MessageButton::No);
    QVERIFY(!f.docs.SaveDocument(-1, false, false));
    QCOMPARE(TestFolders::read(page), QByteArray("caf\xE9"));
    QVERIFY(f.ds.isModified());
    QVERIFY(f.ui.texts().last().contains(u"U+03A9"_s));
    f.ui.answers.enqueue(MessageButton::Yes);
    QVERIFY(f.docs.SaveDocument(-1, false, false));
    // The old text is converted along with the new character: the é that was E9 is now C3 A9. The
    // literal is cut after A9 because c, a and f are hex digits and would extend the escape.
    QCOMPARE(TestFolders::read(page), QByteArray("\xCE\xA9"
                                                 "caf\xC3\xA9"));
}

void TestDocuments::failedSave_reportsKeepsTheOldFileAndTheDocumentModified()
{
    DocumentsFixture f;
    const Pages pages(f.folders);
    const QByteArray old = "<P>old</P>";
    const QString page = pages.write(u"page.htm"_s, old);
    QVERIFY(f.docs.OpenDocument(page, false, false, true));
    // Adds 4096 characters, well over the 1024 bytes that the limit below lets a file grow to, so
    // the write fails partway.
    f.ds.replaceSelection(QString(4096, u'x'));
    {
        // The disk fills up during the write.
        FileSizeLimit full(1024);
        // The limit lasts as long as the block around it. It has to be gone before the checks that
        // follow, and the second failing save sets its own.
        QVERIFY(!f.docs.SaveDocument(-1, false, false));
    }
    // The old bytes must still be whole, which a save that emptied the page before writing it
    // could not manage.
    QCOMPARE(TestFolders::read(page), old);
    QVERIFY(f.ds.isModified());
    QCOMPARE(f.ds.caption(), u"page.htm"_s);
    QCOMPARE(f.ui.messages.size(), 1);
    QVERIFY(f.ui.texts().first().contains(page));
    QCOMPARE(f.ui.messages.first().icon, MessageIcon::Error);
    QCOMPARE(QDir(pages.dir).entryList(QDir::Files), QStringList{u"page.htm"_s});

    // Closing with Yes and a failing save keeps the document open and refuses the close.
    f.ui.answers.enqueue(MessageButton::Yes);
    {
        FileSizeLimit full(1024);
        // Yes alone does not allow the close. The save behind it has to succeed, otherwise the
        // only copy of the edits would be lost.
        QCOMPARE(f.docs.closeActiveDocument(), CloseOutcome::Refused);
    }
    QVERIFY(f.ds.SlotInUse(0));
}

// The page is read while its folder exists, and the folder is then removed, so the document lives
// in memory only. Saving must name the page in one message and keep the document modified.
void TestDocuments::saveIntoAVanishedFolder_isReported()
{
    DocumentsFixture f;
    const Pages pages(f.folders);
    const QString page = pages.write(u"gone/page.htm"_s, "<P>");
    QVERIFY(f.docs.OpenDocument(page, false, false, true));
    QVERIFY(QDir(pages.dir + u"/gone"_s).removeRecursively());
    f.ds.replaceSelection(u"x"_s);
    f.docs.Save1Click();
    QCOMPARE(f.ui.messages.size(), 1);
    QVERIFY(f.ui.texts().first().contains(page));
    QVERIFY(f.ds.isModified());
}

void TestDocuments::unreadableAndBinaryFiles_areRefusedWithAMessage()
{
    DocumentsFixture f;
    const Pages pages(f.folders);
    // The htm extension gets this file past the check of text file types, so it is the content
    // that leads to the refusal.
    const QString binary = pages.write(u"picture.htm"_s, QByteArray("GIF89a\0\0\x01", 9));
    QVERIFY(!f.docs.OpenDocument(binary, false, false, true));
    QVERIFY(!f.docs.OpenDocument(pages.dir + u"/missing.htm"_s, false, false, true));
    QCOMPARE(f.ui.messages.size(), 2);
    QVERIFY(f.ui.texts()[0].contains(binary));
    QVERIFY(f.ui.texts()[1].contains(u"missing.htm"_s));
    QCOMPARE(f.ds.openCount(), 0);
    // Not a text file: silently not opened.
    QVERIFY(!f.docs.OpenDocument(pages.write(u"notes.doc"_s, "x"), false, false, true));
    // Still two messages: an unlisted extension makes OpenDocument return false without telling
    // the user, unlike a file that cannot be read.
    QCOMPARE(f.ui.messages.size(), 2);
}

// A tick rewrites the index even when there is nothing to save. The old entry has to go, as it
// would otherwise name a copy from an earlier run.
void TestDocuments::autosaveTick_withNothingModified_writesAnEmptyIndex()
{
    DocumentsFixture f;
    const Pages pages(f.folders);
    const QString index = vm::common::autosaveFolder() + u"/htmtmp.idx"_s;
    TestFolders::write(index, "stale=entry\r\n");
    QVERIFY(f.docs.OpenDocument(pages.write(u"a.htm"_s, "<P>"), false, false, true));
    f.docs.autosaveTick();
    // The index is emptied and not deleted, so existence and content are checked separately.
    QVERIFY(QFileInfo::exists(index));
    QCOMPARE(TestFolders::read(index), QByteArray());
    QCOMPARE(QDir(vm::common::autosaveFolder()).entryList(QDir::Files),
             QStringList{u"htmtmp.idx"_s});
    QVERIFY(f.ui.messages.isEmpty());
}

void TestDocuments::autosaveTick_writesModifiedDocumentsAndTheirIndex()
{
    // The setting is in minutes and the timer in milliseconds: 2 gives 120000. It is written
    // before the program objects exist, so the interval and the checked menu entry show that it is
    // read at start.
    DocumentsFixture f([](DocumentsFixture &) { vm::settings::write(vm::keys::Autosave, 2); });
    const Pages pages(f.folders);
    QCOMPARE(f.docs.autosaveTimer().interval(), 120000);
    QVERIFY(f.commands.action(u"Preferences.Autosave2"_s)->isChecked());
    f.docs.FileNewButtonClick();
    f.ds.replaceSelection(u"first\r\n"_s);
    QVERIFY(f.docs.OpenDocument(pages.write(u"b.htm"_s, "<P>"), false, false, true));
    f.docs.FileNewButtonClick(); // unmodified: never autosaved
    // Typing goes to the active document. Slot 1 is brought back so that b.htm gets modified and
    // the new document in slot 2 does not.
    f.ds.activate(1);
    f.ds.replaceSelection(u"second "_s);

    f.docs.autosaveTick();
    const QString firstCopy = f.ds.autosavePath(0);
    QVERIFY(firstCopy.endsWith(u".htmtmp"_s));
    QVERIFY(QFileInfo(firstCopy).fileName().startsWith(u"ht~"_s));
    QCOMPARE(TestFolders::read(firstCopy), QByteArray("first\r\n"));
    QCOMPARE(TestFolders::read(f.ds.autosavePath(1)), QByteArray("second <P>"));
    QVERIFY(f.ds.autosavePath(2).isEmpty());
    // An index line is the copy's path, "=", the caption, a tab, the document's path and CR LF. An
    // untitled document has no path, so its line ends right after the tab.
    QCOMPARE(TestFolders::read(vm::common::autosaveFolder() + u"/htmtmp.idx"_s),
             (firstCopy + u"=[untitled1]\t\r\n"_s + f.ds.autosavePath(1) + u"=b.htm\t"_s +
              pages.dir + u"/b.htm\r\n"_s)
                 .toUtf8());
    // No placeholder files are left; the timer runs again.
    QCOMPARE(QDir(vm::common::autosaveFolder()).entryList({u"*.tmp"_s}, QDir::Files),
             QStringList());
    QVERIFY(f.docs.autosaveTimer().isActive());

    // The next tick replaces each copy; saving removes the copy of that document.
    f.docs.autosaveTick();
    // A tick writes under a new name and then drops the former copy. A path remembered from before
    // the tick is therefore stale, and slot 1 is asked for its path again below.
    QVERIFY(!QFileInfo::exists(firstCopy));
    const QString secondCopy = f.ds.autosavePath(1);
    f.ds.activate(1);
    QVERIFY(f.docs.SaveDocument(1, false, false));
    QVERIFY(!QFileInfo::exists(secondCopy));
    // The slot forgets its copy as well as deleting it, since the saved file now holds everything.
    QVERIFY(f.ds.autosavePath(1).isEmpty());

    // The menu: Off stops the timer and writes 0.
    f.commands.run(u"Preferences.AutosaveOff"_s);
    QVERIFY(!f.docs.autosaveTimer().isActive());
    QCOMPARE(vm::settings::read(vm::keys::Autosave), 0);
}

// Two copies lie in the temporary folder, but the index names only the first and gives it no path.
// Both must be offered in one question, and the copy without an entry comes back as untitled.
void TestDocuments::recovery_atFirstShow_restoresCaptionsAndRemovesTheFiles()
{
    MainWindowFixture w([](MainWindowFixture &setUp) {
        const Pages pages(setUp.folders);
        QDir().mkpath(pages.dir);
        QDir::setCurrent(pages.dir);
        const QString temp = setUp.folders.temp();
        TestFolders::write(temp + u"/ht~aaa.htmtmp"_s, "<P>one");
        TestFolders::write(temp + u"/ht~bbb.htmtmp"_s, "<P>two");
        TestFolders::write(temp + u"/htmtmp.idx"_s,
                           (temp + u"/ht~aaa.htmtmp=index.htm\r\n"_s).toUtf8());
    });
    const QString temp = w.folders.temp();
    // Recovery is tied to the first showing of the form, so the files were put in place in the
    // callback, before the window existed.
    w.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.form));
    QCOMPARE(w.ui.texts(),
             QStringList{u"Autosaved file(s) exist from a previous session.\r\nLoad them?"_s});
    QCOMPARE(w.ui.messages.first().icon, MessageIcon::Information);
    const DocumentSlots &ds = w.ds;
    QCOMPARE(ds.openCount(), 2);
    QCOMPARE(ds.caption(0), u"index.htm"_s);
    // The index names no path for it: the caption alone comes back, not a file of that name.
    QCOMPARE(ds.filePath(0), u"[untitled]"_s);
    QCOMPARE(ds.text(0), u"<P>one"_s);
    QVERIFY(ds.caption(1).startsWith(u"[untitled"_s));
    // Recovered text is not in any file of the user's yet, so it has to count as modified;
    // otherwise closing would drop it without a question.
    QVERIFY(ds.isModified(0) && ds.isModified(1));
    QCOMPARE(QDir(temp).entryList(QDir::Files), QStringList());
    // The recovered documents have no file, so they must not appear among the recent ones.
    QVERIFY(w.docs.recentFiles().isEmpty());
}

// Leftovers in the current folder are offered one by one, unlike the copies in the temporary
// folder. The preview file comes first, then the "ht~" files by name: other before page, although
// page was written first.
void TestDocuments::leftoversInTheCurrentFolder_areOffered()
{
    MainWindowFixture w([](MainWindowFixture &setUp) {
        const Pages pages(setUp.folders);
        pages.write(u"~~index.htm"_s, "<P>preview");
        pages.write(u"ht~page.htm"_s, "<P>a");
        pages.write(u"ht~other.htm"_s, "<P>b");
        QDir::setCurrent(pages.dir);
        // Drops any replies already queued, so that the three below match the three questions in
        // order: Yes to ~~index.htm, No to ht~other.htm, Yes to ht~page.htm.
        setUp.ui.answers.clear();
        setUp.ui.answers.enqueue(MessageButton::Yes);
        setUp.ui.answers.enqueue(MessageButton::No);
        setUp.ui.answers.enqueue(MessageButton::Yes);
    });
    const Pages pages(w.folders);
    w.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.form));
    QCOMPARE(w.ui.texts(),
             (QStringList{
                 u"A temporary file called ~~index.htm exists.\r\nIt appears that Vellumark may "
                 "have crashed during the last session\r\nand left this file behind. You should "
                 "replace the existing file\r\nindex.htm with this file. Do you want to load the "
                 "temporary file now?"_s,
                 u"An autosaved file called ht~other.htm exists.\r\nThis is an unsaved copy of "
                 "other.htm. Do you want to recover it now?"_s,
                 u"Recover page.htm?"_s}));
    const DocumentSlots &ds = w.ds;
    QCOMPARE(ds.openCount(), 2);
    QCOMPARE(ds.caption(0), u"~~index.htm"_s);
    // The declined ht~other.htm takes no slot, so page follows directly. The documents keep the
    // names of the leftover files instead of the names of the pages they came from.
    QCOMPARE(ds.caption(1), u"ht~page.htm"_s);
    QVERIFY(ds.isModified(0) && ds.isModified(1));
    QVERIFY(QFileInfo::exists(pages.dir + u"/ht~page.htm"_s)); // copies are not deleted
}

// The basic document comes from framewk.htm when that file has a body tag near its start, and from
// a built-in text otherwise. Either way the caret lands on the line after the body tag, where
// typing begins.
void TestDocuments::frameworkDocument_builtInAndFromTheFile()
{
    DocumentsFixture f;
    const Pages pages(f.folders);
    f.docs.BasicButtonClick();
    QCOMPARE(f.ds.text(), u"<HTML>\r\n<HEAD>\r\n<TITLE>\r\n\r\n</TITLE>\r\n</HEAD>\r\n\r\n"
                          "<BODY>\r\n\r\n</BODY>\r\n</HTML>"_s);
    QCOMPARE(f.ds.selection().start, int(u"<HTML>\r\n<HEAD>\r\n<TITLE>\r\n\r\n</TITLE>\r\n"
                                         "</HEAD>\r\n\r\n<BODY>\r\n"_s.size()));
    QVERIFY(f.ds.caption().startsWith(u"[untitled"_s));

    // From the file: split after the body tag; only the first 1025 bytes count.
    const QString framework = f.folders.home() + u"/framewk.htm"_s;
    // The part up to the end of the body tag is 26 characters long. Of the 2026 bytes 1025 are
    // read, which leaves 999 times x; the CR LF put in after the tag makes 1027, and the caret
    // stands at 28.
    TestFolders::write(framework, "<html><body bgcolor=white>" + QByteArray(2000, 'x'));
    f.docs.BasicButtonClick();
    const QString text = f.ds.text();
    QCOMPARE(text.size(), 1025 + 2);
    QVERIFY(text.startsWith(u"<html><body bgcolor=white>\r\nxxx"_s));
    QCOMPARE(f.ds.selection().start, int(u"<html><body bgcolor=white>\r\n"_s.size()));

    // A body tag beyond the first 1025 bytes is not seen: the built-in text.
    TestFolders::write(framework, QByteArray(1100, ' ') + "<BODY>");
    f.docs.BasicButtonClick();
    QVERIFY(f.ds.text().startsWith(u"<HTML>\r\n<HEAD>"_s));

    // Save As Framework Document writes the active text there after asking.
    f.ui.answers.enqueue(MessageButton::Yes);
    f.docs.SaveAsFrameworkDocument1Click(f.ds.GetEditor());
    QCOMPARE(f.ui.texts().last(),
             u"Save this file as your new 'framework' document,\r\n     '"_s + framework + u"'?"_s);
    // The active text is the built-in one made just before, and it replaces the file of spaces.
    QVERIFY(TestFolders::read(framework).startsWith("<HTML>\r\n<HEAD>"));
    // Writing the framework file does not name the document, so a later save cannot overwrite the
    // framework by accident.
    QVERIFY(f.ds.caption().startsWith(u"[untitled"_s));
}

void TestDocuments::commandLine_opensANamedDocument()
{
    // The name contains a space, so a path that was split or quoted on the way to the document
    // would not be found.
    MainWindowFixture w(
        [](MainWindowFixture &setUp) { Pages(setUp.folders).write(u"my page.html"_s, "<P>"); });
    const Pages pages(w.folders);
    const QString page = pages.dir + u"/my page.html"_s;
    w.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.form));
    openCommandLineFiles(w.form, {page});
    QCOMPARE(w.ds.caption(0), u"my page.html"_s);
    QCOMPARE(w.ds.filePath(0), page);
    QVERIFY(w.ui.messages.isEmpty());
    // A page that is not there opens nothing and is named in one message.
    const QString missing = pages.dir + u"/no such page.html"_s;
    openCommandLineFiles(w.form, {missing});
    // The page opened before is untouched, and the missing one gets no empty document in its
    // place.
    QCOMPARE(w.ds.openCount(), 1);
    QCOMPARE(w.ui.messages.size(), 1);
    QVERIFY(w.ui.texts().first().contains(missing));
}

// The list is worked through in order and ends at the first file that is not text: a.htm opens,
// b.gif gives the message, and c.txt is not reached although it could be opened.
void TestDocuments::drops_openTextFilesAndRefuseOthers()
{
    DocumentsFixture f;
    const Pages pages(f.folders);
    const QString a = pages.write(u"a.htm"_s, "a");
    const QString pic = pages.write(u"b.gif"_s, "GIF");
    const QString c = pages.write(u"c.txt"_s, "c");
    f.docs.openDroppedFiles({a, pic, c});
    QCOMPARE(f.ui.texts(), QStringList{u"Can only open HTML and text files in Vellumark"_s});
    QCOMPARE(f.ds.openCount(), 1);
}

void TestDocuments::fileListEntries_askBeforeTreatingAFileAsText()
{
    DocumentsFixture f;
    const Pages pages(f.folders);
    const QString page = pages.write(u"a.htm"_s, "a");
    const QString pic = pages.write(u"b.png"_s, "png");
    const QString data = pages.write(u"c.xml"_s, "<x/>");
    const QString more = pages.write(u"d.csv"_s, "1,2");
    f.ui.answers.clear();
    f.ui.answers.enqueue(MessageButton::Yes);
    f.ui.answers.enqueue(MessageButton::Cancel);

    f.docs.openFromFileList({page, pic, data, more, page});
    const QString question = u"May not be able to display this file. Treat it as a text file?"_s;
    QCOMPARE(f.ui.texts(), (QStringList{question, question}));
    QCOMPARE(f.ui.messages.first().buttons,
             MessageButton::Yes | MessageButton::No | MessageButton::Cancel);
    QCOMPARE(f.ds.openCount(), 2);
    QCOMPARE(f.ds.caption(1), u"c.xml"_s);
}

// The limit holds for what is typed or pasted, not for what is loaded. Cutting a longer file on
// opening would destroy its end at the next save.
void TestDocuments::maxEditSize_limitsTypingButNeverCutsAFile()
{
    DocumentsFixture f(
        [](DocumentsFixture &) { vm::settings::write(vm::keys::MaxEditSize, u"10"_s); });
    const Pages pages(f.folders);
    const QByteArray big(40, 'b');
    const QString page = pages.write(u"big.htm"_s, big);
    QVERIFY(f.docs.OpenDocument(page, false, false, true));
    QCOMPARE(f.ui.messages.size(), 1);
    QCOMPARE(f.ui.messages.first().icon, MessageIcon::Warning);
    TDocumentEditor *editor = f.ds.GetEditor();
    // The text already holds 40 characters against a limit of 10, so neither key may add anything.
    QTest::keyClicks(editor, u"zz"_s);
    QCOMPARE(f.ds.text().size(), 40);
    QVERIFY(f.docs.SaveDocument(-1, false, false));
    QCOMPARE(TestFolders::read(page), big);

    // Typing and pasting stop at the limit; a line break counts two.
    f.docs.FileNewButtonClick();
    // Each document has its own editor, so the pointer must be fetched again after a new one is
    // made. Keys would otherwise go to the page opened before.
    editor = f.ds.GetEditor();
    QTest::keyClicks(editor, u"12345678"_s);
    QTest::keyClick(editor, Qt::Key_Return);
    // Eight characters and one CR LF make exactly 10, so this second line break no longer fits and
    // is dropped whole.
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(f.ds.text(), u"12345678\r\n"_s);
    QApplication::clipboard()->setText(u"abcdef"_s);
    editor->paste();
    QCOMPARE(f.ds.text(), u"12345678\r\n"_s);
    // A selection that is about to be replaced does not count against the limit: with all 10
    // characters selected, the six from the clipboard fit.
    editor->selectAll();
    editor->paste();
    QCOMPARE(f.ds.text(), u"abcdef"_s);

    // The preference: the stored text, -1 for the own limit, which here is none.
    f.ui.textAnswers.enqueue(u"-1"_s);
    f.docs.MaxPageSize1Click();
    QCOMPARE(f.ui.inputRequests.first().heading, u"Max. edit size"_s);
    QCOMPARE(f.ui.inputRequests.first().note, u"(-1 for default)"_s);
    QCOMPARE(f.ui.inputRequests.first().initial, u"10"_s);
    QCOMPARE(vm::settings::read(vm::keys::MaxEditSize), u"-1"_s);
    QTest::keyClicks(editor, u"ghijklmnop"_s);
    // Six pasted characters and ten typed ones pass the old limit of 10, so the new value reaches
    // an editor that is already open.
    QCOMPARE(f.ds.text().size(), 16);
}

// Exit asks about the modified documents in turn, and one refusal stops it. The test leaves three
// times: with Cancel, with Yes followed by a cancelled save dialog, and finally with No.
void TestDocuments::exitPrompts_cancelAndSaveFailureKeepTheProgramRunning()
{
    MainWindowFixture w;
    const Pages pages(w.folders);
    w.form.show();
    const QString page = pages.write(u"a.htm"_s, "a");
    QVERIFY(w.docs.OpenDocument(page, false, false, true));
    w.ds.replaceSelection(u"1"_s);
    w.docs.FileNewButtonClick();
    w.ds.replaceSelection(u"2"_s);
    // Makes an autosave copy of a.htm, so that the end of the test can tell whether a completed
    // exit removes it.
    w.docs.autosaveTick();
    const QString copy = w.ds.autosavePath(0);
    QVERIFY(QFileInfo::exists(copy));

    w.ui.answers.enqueue(MessageButton::Cancel);
    w.form.Exit1Click();
    QVERIFY(w.form.isVisible());
    QCOMPARE(w.ds.openCount(), 2);
    // Yes on the untitled document and a cancelled save dialog also end the exit.
    w.ui.answers.clear();
    w.ui.answers.enqueue(MessageButton::No);
    w.ui.answers.enqueue(MessageButton::Yes);

    w.form.Exit1Click();
    QVERIFY(w.form.isVisible());
    // One question from the first attempt and two from the second. The cancelled save dialog adds
    // no message of its own.
    QCOMPARE(w.ui.messages.size(), 3);
    QCOMPARE(w.ui.texts().last(), w.ds.caption() + u" has changed. Save it?"_s);
    QCOMPARE(TestFolders::read(page), QByteArray("a"));

    w.ui.answers.clear();
    w.ui.answers.enqueue(MessageButton::No);

    w.form.Exit1Click();
    QVERIFY(!w.form.isVisible());
    // A copy that outlived a regular exit would be offered at the next start as if the program had
    // crashed.
    QVERIFY(!QFileInfo::exists(copy));
}

void TestDocuments::statusBarAndCommandStates_followTheDocuments()
{
    DocumentsFixture f(
        [](DocumentsFixture &) { vm::settings::write(vm::keys::ShowLineNumbers, true); });
    const Pages pages(f.folders);
    QCOMPARE(f.panel(0), u"Line:"_s);
    QCOMPARE(f.panel(1), u"Folder:"_s);
    QCOMPARE(f.panel(2), u"File:"_s);
    QCOMPARE(f.panel(5), u"No files open/None modified"_s);
    QVERIFY(!f.commands.action(u"File.SaveAs"_s)->isEnabled());

    const QString page = pages.write(u"a.htm"_s, "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\nabcdef");
    QVERIFY(f.docs.OpenDocument(page, false, false, true));
    f.ds.GetEditor()->select(6 * 3 + 2, 0);
    QCOMPARE(f.panel(0), u"Line:    7:    3"_s);
    QCOMPARE(f.panel(1), u"Folder: "_s + pages.dir);
    QCOMPARE(f.panel(2), u"File: a.htm"_s);
    QCOMPARE(f.panel(3), u"INS"_s);
    QCOMPARE(f.panel(4), QString());
    QCOMPARE(f.panel(5), u"1 file open / No files modified"_s);
    QVERIFY(f.commands.action(u"File.SaveAs"_s)->isEnabled());
    f.ds.replaceSelection(u"x"_s);
    QCOMPARE(f.panel(4), u"Modified"_s);
    f.docs.FileNewButtonClick();
    // The panel counts all open documents, not just the active one, and uses the singular for one:
    // "2 files open" but "1 file modified".
    QCOMPARE(f.panel(5), u"2 files open / 1 file modified"_s);
    // An untitled document lies in no folder, so the text after the label is empty while the file
    // panel shows the caption.
    QCOMPARE(f.panel(1), u"Folder: "_s);
    QCOMPARE(f.panel(2), u"File: [untitled1]"_s);
}

void TestDocuments::recentFiles_keepTwelveAndReopen()
{
    // Two windows in turn over the same folders, as two runs of the program.
    TestFolders folders;
    // Declared before both windows and therefore destroyed after them, so it is there for as long
    // as either can ask something.
    ScriptedInteraction ui;
    const Pages pages(folders);
    QStringList paths;
    {
        // The inner block destroys the first window before the second is built. What the second
        // one lists can then only have come from the stored settings.
        TQuillsetMainForm form;
        for (int i = 0; i < 14; ++i) {
            paths.append(pages.write(u"p%1.htm"_s.arg(i), "x"));
            QVERIFY(form.documents().OpenDocument(paths.last(), false, false, true));
        }
    }
    TQuillsetMainForm form;
    const QStringList recent = form.documents().recentFiles();
    // Fourteen pages were opened and the newest come first, so p13 to p2 remain and p0 and p1 have
    // dropped out.
    QCOMPARE(recent.size(), 12);
    QCOMPARE(recent.first(), paths.last());
    auto *menu = form.findChild<QMenu *>(u"Reopen1"_s);
    QVERIFY(menu);
    QCOMPARE(menu->actions().size(), 12);
    // The second window starts without documents, so the caption checked next can only come from
    // this menu entry.
    menu->actions().first()->trigger();
    QCOMPARE(form.documents().documentSlots().caption(), u"p13.htm"_s);
}

void TestDocuments::documentPreferences_areWrittenAndTakeEffect()
{
    DocumentsFixture f;
    const Pages pages(f.folders);

    // Text files: the dialog's list is stored as "1".."n" and opens the new type at once.
    const QString data = pages.write(u"c.xml"_s, "<x/>");
    // Shows that xml is not yet among the text file types. Without this, the success further down
    // would prove nothing about the dialog.
    QVERIFY(!f.docs.OpenDocument(data, false, false, true));
    bool sawDialog = false;
    // TextFiles1Click does not return while its dialog is open, so the dialog must be handled from
    // inside its own event loop. A timer of zero, set beforehand, fires there. Its context object,
    // the window, keeps it from firing after the window is gone.
    QTimer::singleShot(0, &f.window, [&sawDialog] {
        auto *dialog = qobject_cast<TTextFilesForm *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // Becomes true only if the dialog appeared and listed exactly the default types, so one
        // check afterwards covers both.
        sawDialog = dialog->entries() ==
                    QStringList({u".htm"_s, u".html"_s, u".shtml"_s, u".txt"_s, u".htt"_s});
        dialog->Edit1->setText(u"xml"_s);
        dialog->AddBtnClick();
        dialog->accept();
    });
    f.docs.TextFiles1Click();
    QVERIFY(sawDialog);
    // The list is kept as one string with a space after every type, the last one included. The
    // "xml" typed without a dot was given one.
    QCOMPARE(f.docs.textFileTypes(), u".htm .html .shtml .txt .htt .xml "_s);
    QCOMPARE(vm::workspace::readTextFileTypes().last(), u".xml"_s);
    QVERIFY(f.docs.OpenDocument(data, false, false, true));

    // Default extension: a leading dot goes; an empty text changes nothing.
    f.ui.textAnswers.enqueue(u".htm"_s);
    f.docs.DefaultExtension1Click();
    QCOMPARE(f.ui.inputRequests.last().heading, u"Default extension (e.g. htm)"_s);
    QCOMPARE(f.ui.inputRequests.last().note, u"(e.g. html)"_s);
    QCOMPARE(f.ui.inputRequests.last().initial, u"html"_s);
    QCOMPARE(f.docs.defaultExtension(), u"htm"_s);
    // An empty reply must not clear the setting, since a name typed without an extension would
    // then have none to be completed with.
    f.ui.textAnswers.enqueue(QString());
    f.docs.DefaultExtension1Click();
    QCOMPARE(vm::settings::read(vm::keys::DefaultExtension), u"htm"_s);

    // Template folder: the home folder until one is chosen.
    QCOMPARE(f.docs.templateFolder(), QDir::homePath());
    f.ui.folderAnswers.enqueue(pages.dir);
    f.docs.TemplateFolder1Click();
    QCOMPARE(f.docs.templateFolder(), pages.dir);
    QCOMPARE(vm::settings::read(vm::keys::TemplateFolder), pages.dir);
    QVERIFY(f.ui.messages.isEmpty());
}

// Makes the application object that widgets need, then runs the test slots. The moc output is
// included below because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(TestDocuments)
#include "tst_documents.moc"
