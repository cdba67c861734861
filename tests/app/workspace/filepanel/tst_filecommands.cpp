/*
 * Drives the file list and folder list of the main window through their commands, against real
 * files in a throwaway site folder. A test builds a Site, writes files, calls show() to list them
 * and choose() to select some, then queues its scripted answers and triggers an action. The
 * answers have to be queued first, because the command asks its questions while the trigger is
 * still running. What the user would have seen is then read back from ui.messages and
 * ui.inputRequests, and the outcome from the disk, the list and the open documents. A few forms
 * are also built directly, without the window.
 */
#include "common/MainWindowFixture.h"
#include "common/ScriptedInteraction.h"
#include "common/TestFolders.h"

#include "app/common/CommandRegistry.h"
#include "app/common/HTMLLocationForm.h"
#include "app/common/jcopy.h"
#include "app/workspace/documents/DocumentCommands.h"
#include "app/workspace/documents/DocumentEditor.h"
#include "app/workspace/documents/DocumentSlots.h"
#include "app/workspace/filepanel/DirectoryListBox.h"
#include "app/workspace/filepanel/FileListBox.h"
#include "app/workspace/filepanel/FileManagementCommands.h"
#include "app/workspace/filepanel/FilePanel.h"
#include "app/workspace/filepanel/FilePanelCommandIds.h"
#include "app/workspace/filepanel/FileReportCommands.h"
#include "app/workspace/filepanel/HTMLDetailsForm.h"
#include "app/workspace/filepanel/HTMLDownload.h"
#include "app/workspace/mainwindow/QuillsetForm.h"
#include "core/workspace/filepanel/FileReports.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>

using namespace vm::app;
using namespace Qt::StringLiterals;

namespace {

// First line of a settings file. The Site constructor puts it in front of the text a test passes,
// so tests give only the entries that follow it.
const QByteArray header = "Vellumark settings 1\n";

// The main window over a site folder listing every file, with the desktop's trash in the test's
// own folder.
struct Site : MainWindowFixture {
    // The set-up callback is handed to the base constructor, before Site's own members are
    // initialised. It therefore works on the fixture it is given and on the static siteIn(), and
    // must not touch site or savedData.
    explicit Site(const QByteArray &settings = {})
        : MainWindowFixture([&settings](MainWindowFixture &setUp) {
              QDir().mkpath(siteIn(setUp.folders));
              // With no settings given, no settings file is written here.
              if (!settings.isEmpty())
                  TestFolders::write(setUp.folders.settingsFile(), header + settings);
          })
    {
        // On a freedesktop system the trash lies under XDG_DATA_HOME, so pointing the variable at
        // the test's home keeps deleted files out of the real trash and lets trashFiles() find
        // them. The variable belongs to the whole process, hence the saved value.
        savedData = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(folders.home() + u"/data"_s));
        QDir().mkpath(folders.home() + u"/data"_s);
    }
    // Puts the old value back for the next test. A variable that was unset comes back empty, which
    // the XDG rules treat as unset.
    ~Site() { qputenv("XDG_DATA_HOME", savedData); }
    static QString siteIn(const TestFolders &f) { return f.home() + u"/site"_s; }

    QByteArray savedData;
    // Uses the same siteIn() as the set-up callback, so both name one folder. The initialiser
    // relies on folders being part of the base, which is complete by now.
    const QString site = siteIn(folders);
    QString trashFiles() const { return folders.home() + u"/data/Trash/files"_s; }

    FilePanelCommands &panel() const { return form.filePanel(); }
    FileManagementCommands &files() const { return panel().fileManagement(); }
    TFileListBox *list() const { return panel().FileListBox1; }
    QAction *action(const char *id) const
    {
        return form.commands().action(QString::fromLatin1(id));
    }
    QString path(const QString &name) const { return site + u'/' + name; }
    void write(const QString &name, const QByteArray &bytes = "x")
    {
        TestFolders::write(path(name), bytes);
    }
    // Lists the site folder with the filter opened to all files, so names such as notes.txt or
    // README appear as well. A QVERIFY that fails in a helper leaves only the helper: the failure
    // is recorded, but the calling test runs on.
    void show()
    {
        QVERIFY(panel().DirectoryListBox1Change(site));
        panel().applyFilter(vm::workspace::FilterCommand::ShowAllFiles);
    }
    // Names in row order, so comparing the result with a list checks the sorting too. It does not
    // reread the folder, which lets a test see whether a command refreshed the list by itself.
    QStringList entries() const
    {
        QStringList names;
        for (int row = 0; row < list()->count(); ++row)
            names.append(list()->entry(row));
        return names;
    }
    // Selects the named entries and makes the first of them the current one. The names must not be
    // empty, since rows.first() needs an element.
    void choose(const QStringList &names)
    {
        // Rereading comes before the row lookup, so files written since the last listing are found
        // and the row numbers match the list as it now stands. A file to be missing at copy time
        // must thus be removed after this call.
        list()->reread();
        QList<int> rows;
        for (const QString &name : names) {
            const int r = list()->fileModel()->rowOf(name);
            QVERIFY2(r >= 0, qPrintable(name));
            rows.append(r);
        }
        list()->setCurrentRow(rows.first());
        list()->selectRows(rows);
    }
    // Texts of all the messages so far, oldest first. Errors and notices are included, not just
    // questions, so an exact comparison also shows that nothing else was reported.
    QStringList questions() const
    {
        QStringList texts;
        for (const Message &m : ui.messages)
            texts.append(m.text);
        return texts;
    }
};

// Builds the data a file manager would offer: local paths as file URLs. The caller owns the
// result, because the hand-made drop events do not take it over, and deletes it once the drop has
// been dealt with.
QMimeData *desktopFiles(const QStringList &paths)
{
    auto *mime = new QMimeData;
    QList<QUrl> urls;
    for (const QString &p : paths)
        urls.append(QUrl::fromLocalFile(p));
    mime->setUrls(urls);
    return mime;
}

// Sends the enter event before the drop, as in a real drag, and to the viewport, where an item
// view receives its drag events. No QDrag is running, so the event has no source widget to report;
// a receiver can only judge by the data and the paths.
void dropOn(QWidget *viewport, QMimeData *mime)
{
    const QPoint at(5, 5);
    QDragEnterEvent enter(at, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    QDropEvent drop(at, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &drop);
}

} // namespace

// QTest runs the private slots as separate test functions. The class has no data members: a test
// that needs the window builds its own Site, so files, queued answers and messages do not carry
// over.
class TestFileCommands : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void popup_fileCommandsNeedASelectedEntry();
    void popup_andFileManagementHoldTheCommands();
    void delete_asksAndSendsToTheTrash();
    void delete_withShiftHeldDeletesForGood();
    void shiftDelInAnEditor_cutsAndDeletesNoFile();
    void copyAs_withAFolderOnlySaysThereIsNoName();
    void copyAs_intoASubfolderAndOverAnExistingFile();
    void locationForm_browseButtonReplacesTheText();
    void copy_askedNoKeepsTheOldFile();
    void copy_ofAFileGoneSinceTheListing_isOneMessageNamingIt();
    void desktopDrop_copiesIntoTheFolderAndAsksBeforeReplacing();
    void dragFromTheListItself_copiesNothing();
    void rename_anOpenDocumentFollowsAndSavesUnderTheNewName();
    void move_anOpenDocumentFollows();
    void delete_anOpenDocumentIsMarkedModifiedAndNamed();
    void copy_ontoAnOpenDocumentReloadsItOrSaysSo();
    void changeFilenameCase_renamesAndReportsAClash();
    void newAndDeleteFolder();
    void properties_showsTheLinesAndColours();
    void downloadEstimate_withoutAFileAndOfTheDocument();
    void imageIndex_stopsAtTheTwentiethSlotKeepingItsPages();
    void imageIndex_sizesWebpAndSvgPictures();
};

void TestFileCommands::popup_fileCommandsNeedASelectedEntry()
{
    Site s;
    s.write(u"a.html"_s);
    s.show();
    s.list()->selectRows({});
    // The enabled states are brought up to date when the popup is about to open. The test calls
    // that handler itself after each change of selection, as no menu is really shown.
    s.panel().FileListBoxMenuPopup();
    const char *fileCommands[] = {ids::FilePanelOpen,      ids::FilePanelCopy,
                                  ids::FilePanelMove,      ids::FilePanelDelete,
                                  ids::FilePanelRename,    ids::FilePanelChangeCase,
                                  ids::FilePanelProperties};
    for (const char *id : fileCommands)
        QVERIFY2(!s.action(id)->isEnabled(), id);
    s.choose({u"a.html"_s});
    s.panel().FileListBoxMenuPopup();
    for (const char *id : fileCommands)
        QVERIFY2(s.action(id)->isEnabled(), id);
}

// The popup menus are only checked for holding the entries, while the File Management menu is
// compared whole, order included. Labels are matched with their ampersands, so a moved access key
// fails the test; the same command has different ones in the two menus.
void TestFileCommands::popup_andFileManagementHoldTheCommands()
{
    Site s;
    QStringList popup;
    for (QAction *a : s.panel().FileListBoxMenu->actions())
        popup.append(a->text());
    for (const QString &text :
         {u"&Copy..."_s, u"Copy &As..."_s, u"&Move..."_s, u"&Delete"_s, u"&Rename..."_s,
          u"Change File&name Case"_s, u"Pr&operties"_s, u"Check &Download Time"_s})
        QVERIFY2(popup.contains(text), qPrintable(text));
    QStringList folder;
    for (QAction *a : s.panel().DirectoryListBoxMenu->actions())
        folder.append(a->text());
    QVERIFY(folder.contains(u"&New Folder"_s));
    QVERIFY(folder.contains(u"&Delete Folder"_s));
    QMenu *management = s.form.findChild<QMenu *>(u"FileManagement1"_s);
    QVERIFY(management);
    QStringList items;
    for (QAction *a : management->actions())
        items.append(a->text());
    // The empty string stands for the separator, an action without text.
    QCOMPARE(items, (QStringList{u"&Copy..."_s, u"Copy &As..."_s, u"&Move..."_s, u"&Delete"_s,
                                 u"&Rename..."_s, u"C&hange Filename Case"_s, QString(),
                                 u"&New Folder"_s, u"Delete &Folder"_s}));
    QCOMPARE(s.action(ids::FileManagementRename)->shortcut(), QKeySequence(Qt::Key_F2));
    QCOMPARE(s.action(ids::FileProperties)->shortcut(), QKeySequence(Qt::ALT | Qt::Key_F8));
    QCOMPARE(s.action(ids::FileDeleteWithoutBin)->shortcut(),
             QKeySequence(Qt::SHIFT | Qt::Key_Delete));
}

void TestFileCommands::delete_asksAndSendsToTheTrash()
{
    Site s;
    s.write(u"a.html"_s, "one");
    s.write(u"b.html"_s, "two");
    s.write(u"c.html"_s, "three");
    s.show();
    QVERIFY(s.showActive());
    s.choose({u"a.html"_s, u"b.html"_s, u"c.html"_s});
    s.list()->setFocus();
    // Focus arrives only after the window system has activated the window, so it is awaited.
    // Without it the Delete key below would not be going to a focused list.
    QTRY_VERIFY(s.list()->hasFocus());

    // Answering No must leave all three files listed. The wording follows the count: "these 3
    // files" here, "this file" for the single one below.
    s.ui.answers.enqueue(MessageButton::No);
    QTest::keyClick(s.list(), Qt::Key_Delete);
    QCOMPARE(s.questions(),
             QStringList{u"Are you sure you want to send these 3 files to the Trash?"_s});
    QCOMPARE(s.entries().size(), 3);

    s.choose({u"a.html"_s});
    s.ui.answers.enqueue(MessageButton::Yes);
    s.action(ids::FilePanelDelete)->trigger();
    QCOMPARE(s.questions().last(), u"Are you sure you want to send this file to the Trash?"_s);
    // No reread happens between the delete and this check, so the command itself must have taken
    // the entry out of the list.
    QCOMPARE(s.entries(), (QStringList{u"b.html"_s, u"c.html"_s}));
    QCOMPARE(TestFolders::read(s.trashFiles() + u"/a.html"_s), QByteArray("one"));
}

void TestFileCommands::delete_withShiftHeldDeletesForGood()
{
    Site s;
    s.write(u"a.html"_s);
    s.show();
    QVERIFY(s.showActive());
    s.choose({u"a.html"_s});
    s.list()->setFocus();
    QTRY_VERIFY(s.list()->hasFocus());
    s.ui.answers.enqueue(MessageButton::Yes);
    // Triggering the action carries no key event, so Shift has to be held in the application's own
    // modifier state. The next line makes sure that it is; the release afterwards stops the state
    // from reaching later tests.
    QTest::keyPress(s.list(), Qt::Key_Shift, Qt::ShiftModifier);
    QVERIFY(QApplication::keyboardModifiers().testFlag(Qt::ShiftModifier));
    s.action(ids::FilePanelDelete)->trigger();
    QTest::keyRelease(s.list(), Qt::Key_Shift, Qt::NoModifier);
    // The question no longer speaks of the Trash, and the file must be neither in the site folder
    // nor in the trash folder.
    QCOMPARE(s.questions(), QStringList{u"Are you sure you want to delete this file?"_s});
    QVERIFY(!QFile::exists(s.path(u"a.html"_s)));
    QVERIFY(!QFile::exists(s.trashFiles() + u"/a.html"_s));
}

// Shift+Del is the shortcut of the delete command without the bin and also the editor's cut key.
// The file is selected on purpose: if the key went to the file command there would be something to
// delete, and a question in ui.messages.
void TestFileCommands::shiftDelInAnEditor_cutsAndDeletesNoFile()
{
    Site s;
    s.write(u"a.html"_s);
    s.show();
    QVERIFY(s.showActive());
    s.choose({u"a.html"_s});
    TDocumentEditor *editor = s.loadDocument(u"cut me"_s);
    editor->setFocus();
    QTRY_VERIFY(editor->hasFocus());
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Delete, Qt::ShiftModifier);
    QTRY_COMPARE(QApplication::clipboard()->text(), u"cut me"_s);
    QCOMPARE(s.ds.text(), QString());
    QVERIFY(s.ui.messages.isEmpty());
    QVERIFY(QFile::exists(s.path(u"a.html"_s)));
}

void TestFileCommands::copyAs_withAFolderOnlySaysThereIsNoName()
{
    Site s;
    s.write(u"a.html"_s);
    s.show();
    s.choose({u"a.html"_s});
    // A text that ends in a slash has a folder part but no name part, so the command must stop
    // with an error instead of copying.
    s.ui.textAnswers.enqueue(u"sub/"_s);
    s.action(ids::FilePanelCopyAs)->trigger();
    QCOMPARE(s.ui.inputRequests.size(), 1);
    QCOMPARE(s.ui.inputRequests[0].heading, u"Make copy of a.html as:"_s);
    QCOMPARE(s.ui.inputRequests[0].initial, u"a.html"_s);
    QVERIFY(s.ui.inputRequests[0].browse);
    QCOMPARE(s.ui.messages.size(), 1);
    QCOMPARE(s.ui.messages[0].text, u"You have not given a new filename!"_s);
    QCOMPARE(s.ui.messages[0].caption, u"Copy As..."_s);
    QCOMPARE(s.ui.messages[0].icon, MessageIcon::Error);

    // The browse button: the chosen folder and the name part of the text.
    s.ui.folderAnswers.enqueue(s.path(u"sub"_s));
    QCOMPARE(s.ui.inputRequests[0].browse(u"sub/copy.html"_s), s.path(u"sub/copy.html"_s));
}

void TestFileCommands::copyAs_intoASubfolderAndOverAnExistingFile()
{
    Site s;
    s.write(u"a.html"_s, "new");
    s.write(u"sub/b.html"_s, "old");
    s.show();
    s.choose({u"a.html"_s});
    // The relative path is taken from the listed folder. The name is free there, so the copy runs
    // without a question; the second run meets an existing sub/b.html and has to ask with the full
    // path.
    s.ui.textAnswers.enqueue(u"sub/copy.html"_s);
    s.action(ids::FilePanelCopyAs)->trigger();
    QCOMPARE(TestFolders::read(s.path(u"sub/copy.html"_s)), QByteArray("new"));
    QVERIFY(s.ui.messages.isEmpty());

    s.choose({u"a.html"_s});
    s.ui.textAnswers.enqueue(u"sub/b.html"_s);
    s.ui.answers.enqueue(MessageButton::No);
    s.action(ids::FilePanelCopyAs)->trigger();
    QCOMPARE(s.questions(), QStringList{u"File \""_s + s.path(u"sub/b.html"_s) +
                                        u"\" already exists. Overwrite it?"_s});
    QCOMPARE(TestFolders::read(s.path(u"sub/b.html"_s)), QByteArray("old"));
}

void TestFileCommands::locationForm_browseButtonReplacesTheText()
{
    TLocationForm plain(u"Vellumark"_s, u"Heading"_s, QString(), u"text"_s);
    // The button does not exist until a browse function is set, so the plain form has a null
    // pointer here.
    QVERIFY(!plain.BrowseBtn);
    TLocationForm form(u"Vellumark"_s, u"Make copy of a.html as:"_s, QString(), u"a.html"_s);
    QString handed;
    form.setBrowse([&handed](const QString &text) -> std::optional<QString> {
        handed = text;
        return u"/chosen/a.html"_s;
    });
    QVERIFY(form.BrowseBtn);
    QTest::mouseClick(form.BrowseBtn, Qt::LeftButton);
    QCOMPARE(handed, u"a.html"_s);
    QCOMPARE(form.Edit1->text(), u"/chosen/a.html"_s);
    // An empty result stands for a cancelled folder choice and must leave the text as it was.
    form.setBrowse([](const QString &) -> std::optional<QString> { return std::nullopt; });
    QTest::mouseClick(form.BrowseBtn, Qt::LeftButton);
    QCOMPARE(form.Edit1->text(), u"/chosen/a.html"_s);
}

// Of the three chosen files a.html and b.html clash with files in dest, while c.html does not. A
// refusal for all skips just the clashing ones, so c.html still arrives.
void TestFileCommands::copy_askedNoKeepsTheOldFile()
{
    Site s;
    s.write(u"a.html"_s, "new a");
    s.write(u"b.html"_s, "new b");
    s.write(u"c.html"_s, "new c");
    s.write(u"dest/a.html"_s, "old a");
    s.write(u"dest/b.html"_s, "old b");
    s.show();
    s.choose({u"a.html"_s, u"b.html"_s, u"c.html"_s});
    s.ui.folderAnswers.enqueue(s.path(u"dest"_s));
    s.ui.answers.enqueue(MessageButton::NoToAll);
    s.action(ids::FilePanelCopy)->trigger();
    // One question for the run: "No to All" holds for b.html too.
    QCOMPARE(s.ui.messages.size(), 1);
    QVERIFY(s.ui.messages[0].buttons.testFlag(MessageButton::YesToAll));
    QCOMPARE(TestFolders::read(s.path(u"dest/a.html"_s)), QByteArray("old a"));
    QCOMPARE(TestFolders::read(s.path(u"dest/b.html"_s)), QByteArray("old b"));
    QCOMPARE(TestFolders::read(s.path(u"dest/c.html"_s)), QByteArray("new c"));
    QCOMPARE(s.form.filePanel().fileManagement().JCopy1->FileCommand, JCopyCommand::Copy);
}

// The errors of a run stop nothing else and come in one message at its end, each with its file
// and the reason.
void TestFileCommands::copy_ofAFileGoneSinceTheListing_isOneMessageNamingIt()
{
    Site s;
    s.write(u"a.html"_s, "a");
    s.write(u"b \"quoted\".html"_s, "b");
    s.write(u"gone.html"_s, "c");
    QDir().mkpath(s.path(u"dest"_s));
    s.show();
    s.choose({u"a.html"_s, u"b \"quoted\".html"_s, u"gone.html"_s});
    // Removed after choose(), which rereads the folder; any earlier and the entry would not be
    // there to select. The list still holds the name while the disk no longer does.
    QVERIFY(QFile::remove(s.path(u"gone.html"_s)));
    s.ui.folderAnswers.enqueue(s.path(u"dest"_s));
    s.action(ids::FilePanelCopy)->trigger();
    QCOMPARE(TestFolders::read(s.path(u"dest/a.html"_s)), QByteArray("a"));
    // Quotation marks are legal in file names here, so the list of sources must reach the copy
    // without them being taken as separators.
    QCOMPARE(TestFolders::read(s.path(u"dest/b \"quoted\".html"_s)), QByteArray("b"));
    QCOMPARE(s.ui.messages.size(), 1);
    QVERIFY(s.ui.messages[0].text.contains(s.path(u"gone.html"_s)));
    QVERIFY(s.ui.messages[0].text.contains(u"does not exist"_s));
}

void TestFileCommands::desktopDrop_copiesIntoTheFolderAndAsksBeforeReplacing()
{
    Site s;
    s.write(u"one.html"_s, "old one");
    // Paths longer than 179 characters are taken whole.
    const QString desktop =
        s.folders.home() + u"/desktop/"_s + QString(120, u'd') + u"/"_s + QString(60, u'e');
    QVERIFY(desktop.size() > 179);
    TestFolders::write(desktop + u"/one.html"_s, "new one");
    TestFolders::write(desktop + u"/two.html"_s, "new two");
    s.show();
    // A single answer is enough: one.html already exists and is asked about, two.html is new and
    // is copied without a question.
    s.ui.answers.enqueue(MessageButton::No);
    QMimeData *mime = desktopFiles({desktop + u"/one.html"_s, desktop + u"/two.html"_s});
    dropOn(s.list()->viewport(), mime);
    // The copy may run after the drop event has returned, so the list is awaited, and the data is
    // deleted only after that.
    QTRY_COMPARE(s.entries(), (QStringList{u"one.html"_s, u"two.html"_s}));
    delete mime;
    QCOMPARE(s.questions(), QStringList{u"File \""_s + s.path(u"one.html"_s) +
                                        u"\" already exists. Overwrite it?"_s});
    QCOMPARE(TestFolders::read(s.path(u"one.html"_s)), QByteArray("old one"));
    QCOMPARE(TestFolders::read(s.path(u"two.html"_s)), QByteArray("new two"));
}

void TestFileCommands::dragFromTheListItself_copiesNothing()
{
    Site s;
    s.write(u"sub/inner.html"_s, "x");
    s.show();
    s.panel().DirectoryListBox1Change(s.path(u"sub"_s));
    s.panel().applyFilter(vm::workspace::FilterCommand::ShowAllFiles);
    // What a drag of the list's own entry carries, dropped on the list of another folder.
    QMimeData *mime = s.list()->fileModel()->mimeData({s.list()->fileModel()->index(0)});
    QVERIFY(mime->hasUrls());
    QVERIFY(s.panel().DirectoryListBox1Change(s.site));
    dropOn(s.list()->viewport(), mime);
    // Gives a copy put off to the event loop its chance to run; otherwise the check that nothing
    // was copied could pass too early.
    QCoreApplication::processEvents();
    delete mime;
    QVERIFY(!QFile::exists(s.path(u"inner.html"_s)));
    QVERIFY(s.ui.messages.isEmpty());
}

// The open document has to take over the new path as well as the new caption. Saving afterwards
// proves it: the new text lands in Renamed.html and page.html does not come back.
void TestFileCommands::rename_anOpenDocumentFollowsAndSavesUnderTheNewName()
{
    Site s;
    s.write(u"page.html"_s, "<P>old</P>");
    s.show();
    QVERIFY(s.docs.OpenDocument(s.path(u"page.html"_s), false, false, true));
    s.choose({u"page.html"_s});
    s.ui.textAnswers.enqueue(u"Renamed.html"_s);
    s.action(ids::FilePanelRename)->trigger();
    QCOMPARE(s.ui.inputRequests[0].heading, u"Rename page.html to:"_s);
    QVERIFY(!QFile::exists(s.path(u"page.html"_s)));
    QCOMPARE(s.ds.caption(), u"Renamed.html"_s);
    QCOMPARE(s.ds.filePath(), s.path(u"Renamed.html"_s));
    QCOMPARE(s.list()->currentFile(), s.path(u"Renamed.html"_s));

    s.ds.setText(u"<P>new</P>"_s);
    QVERIFY(s.docs.SaveDocument(s.ds.activeSlot(), false, false));
    QCOMPARE(TestFolders::read(s.path(u"Renamed.html"_s)), QByteArray("<P>new</P>"));
    QVERIFY(!QFile::exists(s.path(u"page.html"_s)));
}

// As with a rename, the document's path follows the file, here into another folder, and the entry
// leaves the list without a reread.
void TestFileCommands::move_anOpenDocumentFollows()
{
    Site s;
    s.write(u"page.html"_s, "x");
    QDir().mkpath(s.path(u"away"_s));
    s.show();
    QVERIFY(s.docs.OpenDocument(s.path(u"page.html"_s), false, false, true));
    s.choose({u"page.html"_s});
    s.ui.folderAnswers.enqueue(s.path(u"away"_s));
    s.action(ids::FilePanelMove)->trigger();
    QCOMPARE(s.ds.filePath(), s.path(u"away/page.html"_s));
    QVERIFY(!s.entries().contains(u"page.html"_s));
}

// Once the file is gone the editor holds the only copy of the text, so the document must count as
// modified. Message 0 is the delete question and message 1 the notice that names the document.
void TestFileCommands::delete_anOpenDocumentIsMarkedModifiedAndNamed()
{
    Site s;
    s.write(u"page.html"_s, "x");
    s.show();
    QVERIFY(s.showActive());
    QVERIFY(s.docs.OpenDocument(s.path(u"page.html"_s), false, false, true));
    QVERIFY(!s.ds.isModified());
    s.choose({u"page.html"_s});
    s.list()->setFocus();
    QTRY_VERIFY(s.list()->hasFocus());
    s.ui.answers.enqueue(MessageButton::Yes);
    s.action(ids::FilePanelDelete)->trigger();
    QVERIFY(s.ds.isModified());
    QCOMPARE(s.ui.messages.size(), 2);
    QVERIFY(s.ui.messages[1].text.startsWith(u"page.html was deleted."_s));
}

// The file in dest is open while the one of the same name in the site folder is copied over it. An
// unmodified document takes the new text and stays unmodified; a modified one must not lose its
// edits.
void TestFileCommands::copy_ontoAnOpenDocumentReloadsItOrSaysSo()
{
    Site s;
    s.write(u"page.html"_s, "new text");
    s.write(u"dest/page.html"_s, "old text");
    s.show();
    QVERIFY(s.docs.OpenDocument(s.path(u"dest/page.html"_s), false, false, true));
    QCOMPARE(s.ds.text(), u"old text"_s);
    s.choose({u"page.html"_s});
    s.ui.folderAnswers.enqueue(s.path(u"dest"_s));
    s.ui.answers.enqueue(MessageButton::Yes);
    s.action(ids::FilePanelCopy)->trigger();
    QCOMPARE(s.ds.text(), u"new text"_s);
    QVERIFY(!s.ds.isModified());

    // A modified document keeps its text and is told.
    s.write(u"page.html"_s, "newer text");
    s.ds.setText(u"my edits"_s);
    QVERIFY(s.ds.isModified());
    s.choose({u"page.html"_s});
    s.ui.folderAnswers.enqueue(s.path(u"dest"_s));
    s.ui.answers.enqueue(MessageButton::Yes);
    // Cleared so that the count below covers the second copy alone: the overwrite question, then
    // the notice.
    s.ui.messages.clear();
    s.action(ids::FilePanelCopy)->trigger();
    QCOMPARE(s.ds.text(), u"my edits"_s);
    QCOMPARE(TestFolders::read(s.path(u"dest/page.html"_s)), QByteArray("newer text"));
    QCOMPARE(s.ui.messages.size(), 2);
    QVERIFY(s.ui.messages[1].text.startsWith(u"page.html was replaced on the disk."_s));
}

// Needs a file system that tells README from readme. Index.HTML becomes index.html, but README
// would become readme, which is taken, so both files keep their names and contents and one message
// reports it.
void TestFileCommands::changeFilenameCase_renamesAndReportsAClash()
{
    Site s;
    s.write(u"Index.HTML"_s, "page");
    s.write(u"README"_s, "one");
    s.write(u"readme"_s, "two");
    s.show();
    s.choose({u"Index.HTML"_s, u"README"_s});
    // choose() made Index.HTML current at row 0. Moving to row 1 leaves both entries selected, as
    // the rename and the reported clash show, and lets the next check tell a kept position from
    // one reset to the top.
    s.list()->setCurrentRow(1);
    s.action(ids::FilePanelChangeCase)->trigger();
    // The current entry stays where it was.
    QCOMPARE(s.list()->currentRow(), 1);
    QCOMPARE(s.entries(), (QStringList{u"index.html"_s, u"README"_s, u"readme"_s}));
    QCOMPARE(TestFolders::read(s.path(u"readme"_s)), QByteArray("two"));
    QCOMPARE(TestFolders::read(s.path(u"README"_s)), QByteArray("one"));
    QCOMPARE(s.ui.messages.size(), 1);
    QVERIFY(s.ui.messages[0].text.contains(s.path(u"readme"_s)));
    // A change of case may go through a temporary name; none with a tilde may be left in the
    // folder, even after the clash.
    QVERIFY(!QDir(s.site).entryList(QDir::Files).join(u' ').contains(u"~"_s));
}

void TestFileCommands::newAndDeleteFolder()
{
    Site s;
    s.write(u"full/page.html"_s);
    s.show();
    s.ui.textAnswers.enqueue(u"fresh"_s);
    s.action(ids::FolderNew)->trigger();
    QCOMPARE(s.ui.inputRequests[0].heading, u"New folder in "_s + s.site);
    QVERIFY(QFileInfo(s.path(u"fresh"_s)).isDir());
    // A folder that cannot be made is reported.
    s.write(u"taken"_s);
    s.ui.textAnswers.enqueue(u"taken"_s);
    s.action(ids::FolderNew)->trigger();
    QCOMPARE(s.ui.messages.size(), 1);
    QVERIFY(s.ui.messages[0].text.startsWith(s.path(u"taken"_s)));
    s.ui.messages.clear();

    TDirectoryListBox *folders = s.panel().DirectoryListBox1;
    folders->reread();
    // Moves the highlight in the folder list without opening the folder, so the site folder stays
    // the current one while another is deleted. It returns false for a folder that is not listed,
    // which the surrounding QVERIFY turns into a failure.
    const auto highlight = [folders](const QString &folder) {
        for (int row = 0; row < folders->count(); ++row) {
            if (folders->folderAt(row) == folder) {
                folders->setCurrentRow(row);
                return true;
            }
        }
        return false;
    };
    QVERIFY(highlight(s.site));
    s.action(ids::FolderDelete)->trigger();
    QCOMPARE(s.ui.messages.last().text,
             u"Cannot delete current folder.\r\nPlease change to another one"_s);

    // The folder still holds page.html, so the delete fails even after Yes, and the file must
    // survive.
    QVERIFY(highlight(s.path(u"full"_s)));
    s.ui.answers.enqueue(MessageButton::Yes);
    s.action(ids::FolderDelete)->trigger();
    QCOMPARE(s.ui.messages.last().caption, u"Deletion Failed"_s);
    QCOMPARE(s.ui.messages.last().icon, MessageIcon::Information);
    QVERIFY(QFile::exists(s.path(u"full/page.html"_s)));

    QVERIFY(highlight(s.path(u"fresh"_s)));
    s.ui.answers.enqueue(MessageButton::Yes);
    s.action(ids::FolderDelete)->trigger();
    // The last message is still the question itself, which shows that no failure notice followed
    // it.
    QCOMPARE(s.ui.messages.at(s.ui.messages.size() - 1).text,
             u"Delete folder "_s + s.path(u"fresh"_s) +
                 u"?\r\nNOTE: This action cannot be undone."_s);
    QVERIFY(!QFileInfo::exists(s.path(u"fresh"_s)));
}

void TestFileCommands::properties_showsTheLinesAndColours()
{
    Site s;
    s.show();
    s.list()->selectRows({});
    s.action(ids::FilePanelProperties)->trigger();
    QCOMPARE(s.ui.messages.size(), 1);
    QCOMPARE(s.ui.messages[0].text, u"Please select a file first"_s);
    QCOMPARE(s.ui.messages[0].icon, MessageIcon::Error);

    // Facts are filled in by hand, so no such file has to exist. The DOS name is left empty, and
    // its line then shows only the closing bracket, in gray like its label.
    vm::workspace::FileFacts facts;
    facts.name = u"a.html"_s;
    facts.folder = u"/site/"_s;
    facts.modified = facts.accessed = QDateTime::currentDateTime();
    TDetailsForm form(vm::workspace::propertyLines(facts));
    QCOMPARE(form.windowTitle(), u"Vellumark - File Properties"_s);
    const QString html = form.REFile->text();
    QVERIFY(html.contains(
        u"<td style=\"color:blue\">File Name:</td><td style=\"color:black\">a.html"_s));
    QVERIFY(html.contains(
        u"<td style=\"color:gray\">(DOS File Name:</td><td style=\"color:gray\">)"_s));
}

void TestFileCommands::downloadEstimate_withoutAFileAndOfTheDocument()
{
    Site s;
    s.show();
    s.list()->selectRows({});
    s.action(ids::FilePanelDownloadTime)->trigger();
    QCOMPARE(s.ui.messages.size(), 1);
    QCOMPARE(s.ui.messages[0].text, u"Please select a file first"_s);

    vm::workspace::DownloadEstimate estimate;
    // At 10.0 seconds for 14400 bytes the first cell works with 1440 bytes a second. Ten seconds
    // are a sixth of a minute, shown in quarters as ¼. The last cell comes to 0 minutes and has
    // the dark background.
    estimate.total = 14400;
    estimate.unknown = 1;
    THTMLDownloadForm form(s.path(u"page.html"_s), estimate);
    QCOMPARE(form.windowTitle(), u"Download Time Estimate"_s);
    QCOMPARE(form.FileNameLabel->text(), u"page.html"_s);
    QCOMPARE(form.ImagesLabel->text(), u"Total size (no images)"_s);
    QCOMPARE(form.UnknownLabel->text(), u"(excludes 1 unknown image)"_s);
    QCOMPARE(form.SecondsCells.size(), 7);
    QCOMPARE(form.SecondsCells[0]->text(), u"10.0 secs."_s);
    QCOMPARE(form.MinutesCells[0]->text(), u"\u00BC mins."_s);
    QCOMPARE(form.MinutesCells[0]->backgroundRole(), QPalette::Window);
    QCOMPARE(form.MinutesCells[6]->text(), u"0 mins."_s);
    QCOMPARE(form.MinutesCells[6]->backgroundRole(), QPalette::Dark);

    // The document's estimate writes no file beside it.
    s.write(u"page.html"_s, "<IMG SRC=logo.gif>");
    s.write(u"logo.gif"_s, QByteArray(10, 'g'));
    QVERIFY(s.docs.OpenDocument(s.path(u"page.html"_s), false, false, true));
    const QStringList before = QDir(s.site).entryList(QDir::Files);
    bool shown = false;
    // The form is modal, so the trigger does not return until it closes. The timer is set
    // beforehand and fires inside the form's own event loop, where it reads the labels and accepts
    // the form; without that the test would hang.
    QTimer::singleShot(0, [&shown] {
        if (auto *f = qobject_cast<THTMLDownloadForm *>(QApplication::activeModalWidget())) {
            shown = f->ImagesLabel->text() == u"Total size (incl. 1 image)"_s &&
                    f->TotalLabel->text() == u"28 bytes"_s;
            f->accept();
        }
    });
    s.action(ids::EditorDownloadSpeed)->trigger();
    QTRY_VERIFY(shown);
    QCOMPARE(QDir(s.site).entryList(QDir::Files), before);
}

void TestFileCommands::imageIndex_stopsAtTheTwentiethSlotKeepingItsPages()
{
    // A MaxEditSize of 1500 is too small for the index of 30 pictures, so it is split into pages
    // and needs more than one document.
    Site s("[Software\\Orlwick\\Vellumark]\n\"MaxEditSize\"=\"1500\"\n");
    for (int i = 0; i < 30; ++i)
        s.write(u"p%1.gif"_s.arg(i, 2, 10, QChar(u'0')), "GIF89a\x90\x01\x10\x00");
    s.show();
    // Nineteen documents leave one free slot of the twenty. Page 1 of the index takes it, at index
    // 19, and the next page finds none: one message comes up, the page already made stays and the
    // other documents keep their text.
    for (int i = 0; i < 19; ++i)
        s.loadDocument(u"doc %1"_s.arg(i));
    s.action(ids::FileCreateImageIndex)->trigger();
    QCOMPARE(s.ds.openCount(), 20);
    QCOMPARE(s.ui.messages.size(), 1);
    QCOMPARE(s.ui.messages[0].text, u"Sorry, can't open more than 20 files open at a time."_s);
    QVERIFY(s.ds.text(19).startsWith(u"<HTML>\r\n"_s));
    QVERIFY(s.ds.text(19).contains(u"(Page 1)"_s));
    for (int i = 0; i < 19; ++i)
        QCOMPARE(s.ds.text(i), u"doc %1"_s.arg(i));
}

void TestFileCommands::imageIndex_sizesWebpAndSvgPictures()
{
    Site s;
    // A lossless WebP picture: its size, less one, in 14 bits each after the signature byte.
    const int width = 300 - 1;
    const int height = 200 - 1;
    // Width less one is 299 and height less one is 199, so the value is 299 + 199 * 16384 =
    // 0x31C12B. It is stored low byte first as 2B C1 31 00; the low 14 bits give 299 again, and
    // one more makes 300.
    const quint32 bits = quint32(width) | quint32(height) << 14;
    // The length is given for the parts with zero bytes, since a QByteArray made from a bare
    // literal ends at the first zero.
    QByteArray webp = QByteArray("RIFF") + QByteArray("\x12\0\0\0", 4) + "WEBPVP8L" +
                      QByteArray("\x05\0\0\0", 4) + '\x2F';
    for (int i = 0; i < 4; ++i)
        webp.append(char((bits >> (8 * i)) & 0xFF));
    s.write(u"photo.webp"_s, webp);
    // There is no width or height attribute, so the size has to come from the last two numbers of
    // the viewBox, 90 and 60.
    s.write(u"plan.svg"_s, "<svg viewBox=\"0 0 90 60\" xmlns=\"http://www.w3.org/2000/svg\"/>");
    s.write(u"notes.txt"_s, "x");
    s.show();
    // Nothing has been chosen, yet both pictures are expected in the page: the index does not
    // depend on a selection. The text file is listed too, but must be left out.
    s.action(ids::FileCreateImageIndex)->trigger();
    QCOMPARE(s.ds.openCount(), 1);
    const QString page = s.ds.text();
    QVERIFY2(page.contains(u"<IMG SRC=\"photo.webp\" ALT=\"photo.webp\" WIDTH=300 HEIGHT=200"_s),
             qPrintable(page));
    QVERIFY(page.contains(u"<IMG SRC=\"plan.svg\" ALT=\"plan.svg\" WIDTH=90 HEIGHT=60"_s));
    QVERIFY(!page.contains(u"notes.txt"_s));
}

// Supplies main() with a QApplication, which widgets need. The moc output is included after it
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestFileCommands)
#include "tst_filecommands.moc"
