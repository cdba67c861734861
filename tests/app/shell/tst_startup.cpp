/*
 * Checks how the program starts, closes and shares a desktop with a second copy of itself. Some
 * tests build the main window in this process and script the user's answers; others launch the
 * real program and judge it by its exit code, its standard error and the settings and session
 * files it stores. Tests that own a TestFolders create it first, before any window or child
 * process, so that both sides work on the same files. Programs that would run on are killed once
 * the awaited effect shows up on disk, so what is read then was stored while running and not on
 * exit.
 */
#include "common/MainWindowFixture.h"
#include "common/ScriptedInteraction.h"
#include "common/TestFolders.h"

#include "app/common/ApplicationTitle.h"
#include "app/common/CommandRegistry.h"
#include "app/shell/HTMLSplash.h"
#include "app/shell/SingleInstance.h"
#include "app/shell/Startup.h"
#include "app/workspace/documents/DocumentCommands.h"
#include "app/workspace/mainwindow/QuillsetForm.h"
#include "core/common/IniFile.h"
#include "core/shell/FileSettingsBackend.h"
#include "core/shell/Registry.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QSignalSpy>
#include <QSplitter>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <csignal>

using namespace vm::app;
using namespace Qt::StringLiterals;

namespace {

// Begins each settings file that the tests write by hand, ahead of its first section.
const QByteArray header = "Vellumark settings 1\n";

// Falls back to 0 when no total is stored, so the tests can poll it while a child process is still
// starting. A new IniFile on each call makes sure that the value comes from disk.
int sessionTotal(const TestFolders &folders)
{
    const vm::common::IniFile ini(folders.home() + QStringLiteral("/sessions.ini"));
    return ini.readInteger(QStringLiteral("Sessions"), QStringLiteral("Total"), 0);
}

QProcessEnvironment childEnvironment()
{
    // Starts from the environment of this process as it is at the moment of the call, so the child
    // inherits whatever the test has set up by then.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the child create its windows without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("VELLUMARK_AUTO_ANSWER"), QStringLiteral("1"));
    // Qt's own warnings are marked, so that they are not read as lines of a message.
    env.insert(QStringLiteral("QT_MESSAGE_PATTERN"), QStringLiteral("qt: %{message}"));
    return env;
}

// The messages a program run in childEnvironment() wrote to standard error, each as
// "<caption>: <text>" with its line breaks.
QStringList messagesIn(const QByteArray &err)
{
    QStringList messages;
    bool inMessage = false;
    // For example, "message: V: a", "b" and an empty last piece become "V: a", a break, "b" and a
    // break; the final loop then drops the last break. The 9 skipped characters are the marker
    // "message: " with its blank.
    for (const QString &line : QString::fromLocal8Bit(err).split(u'\n')) {
        if (line.startsWith(u"message: ")) {
            messages.append(line.mid(9));
            inMessage = true;
        } else if (line.startsWith(u"qt: ")) {
            // Ends the current message, so lines that follow one of Qt's warnings are ignored
            // until the next marker turns up.
            inMessage = false;
        } else if (inMessage) {
            messages.last() += u'\n' + line;
        }
    }
    for (QString &message : messages) {
        // A message directly followed by another marked line has already lost its final break to
        // the split. One at the end of the output still has it, from the empty piece after the
        // last break, hence the test before the cut.
        if (message.endsWith(u'\n')) // the line break that ends every message
            message.chop(1);
    }
    return messages;
}

// The recent files a run stored, most recent first.
QStringList storedRecentFiles()
{
    // A new backend on each call, because another process writes the file and the callers poll for
    // its changes.
    vm::settings::FileSettingsBackend backend;
    vm::settings::Registry reg(backend);
    QStringList files;
    if (reg.openKey(QString::fromLatin1(vm::keys::MruItemsKey), false)) {
        // The entries are values named "1" to "12", and empty or absent ones are skipped. If the
        // key cannot be opened, the list is simply empty.
        for (int i = 1; i <= 12; ++i) {
            const QString file = reg.readString(QString::number(i));
            if (!file.isEmpty())
                files.append(file);
        }
    }
    return files;
}

// The program under test: the one the build names, else the one beside this test.
QString vellumarkBinary()
{
    const QString named = qEnvironmentVariable("VELLUMARK_BIN");
    return named.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/vellumark")
                           : named;
}

// A main window whose documents ask the user before closing, as an open modified one does.
class FormWithModifiedDocument : public TQuillsetMainForm {
public:
    using TQuillsetMainForm::TQuillsetMainForm;
    // Counts how often closing got as far as asking about the documents.
    int prompts = 0;

protected:
    // Stands in for the question about a modified page. Cancel refuses the closing, while Yes and
    // No both let it go on; nothing is saved in either case, since there is no real document.
    CloseOutcome closeAllDocuments() override
    {
        ++prompts;
        return ask(QStringLiteral("page.htm has changed. Save it?"),
                   MessageButton::Yes | MessageButton::No | MessageButton::Cancel) ==
                       MessageButton::Cancel
                   ? CloseOutcome::Refused
                   : CloseOutcome::Closed;
    }
};

} // namespace

// A slot whose name ends in _data fills the table for the slot of the same name, which then runs
// once for each row.
class TestStartup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void splash_followsTheStoredChoice_data();
    void splash_followsTheStoredChoice();
    void splashMenu_writesAndChecksTheChoice();
    void windowState_edgeValuesAreMended();
    void windowState_isSavedAtClose();
    void cancelAtClosing_keepsTheProgramRunning();
    void mainWindow_captionAndSessions();
    void secondStart_showsOneMessageAndRaisesTheFirst();
    void commandLine_pageWithSpacesOpensInTheRealProgram();
    void commandLine_eachFileOpensOrIsReported_data();
    void commandLine_eachFileOpensOrIsReported();
    void secondStartWithFiles_handsThemToTheFirst();
    void filesHandedOverDuringStartUp_waitForTheMainWindow();
    void messageDuringStartUp_closesTheSplashFirst();
    void staleLockOfACrashedRun_doesNotBlockANewStart();
    void corruptSettings_areReportedOnceAtStartAndKeptAside();
    void firstStart_migratesTheLegacyTree_data();
    void firstStart_migratesTheLegacyTree();
};

void TestStartup::splash_followsTheStoredChoice_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("onTop");
    // A null array means that no settings file is written at all, which is not the same as a
    // stored empty value.
    QTest::newRow("absent: on top") << QByteArray() << true << true;
    QTest::newRow("2: on top") << QByteArray("2") << true << true;
    QTest::newRow("1: ordinary") << QByteArray("1") << true << false;
    // With no splash wanted the object still exists, merely hidden, and it still reports the
    // on-top setting.
    QTest::newRow("0: none") << QByteArray("0") << false << true;
    QTest::newRow("other: on top") << QByteArray("x") << true << true;
}

void TestStartup::splash_followsTheStoredChoice()
{
    QFETCH(QByteArray, stored);
    QFETCH(bool, visible);
    QFETCH(bool, onTop);
    TestFolders folders;
    ScriptedInteraction ui;
    // The test is for null and not for empty, so that a row could also store an empty value.
    if (!stored.isNull())
        TestFolders::write(folders.settingsFile(), header +
                                                       "[Software\\Orlwick\\Vellumark]\n"
                                                       "\"SplashScreen\"=\"" +
                                                       stored + "\"\n");
    // The pointer guards against the splash being deleted by someone else: it turns null at that
    // moment, which the end of this test waits for.
    QPointer<TSplash> splash = createSplash();
    QCOMPARE(splash->isVisible(), visible);
    QCOMPARE(splash->staysOnTop(), onTop);
    QCOMPARE(splash->status(), u"Loading - please wait...");
    QCOMPARE(splash->size(), QSize(300, 242));

    // Start-up completes either way, and the first show removes the splash.
    TQuillsetMainForm form(splash);
    QCOMPARE(splash->statusHistory(),
             (QStringList{QStringLiteral("Reading registry entries..."),
                          QStringLiteral("Setting up application buttons..."),
                          QStringLiteral("Setting up preferences..."),
                          QStringLiteral("Thanks for using Vellumark")}));
    // Building the main window reports progress to the splash but must not change whether it
    // shows.
    QCOMPARE(splash->isVisible(), visible);
    form.showRestored();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTRY_VERIFY(splash.isNull());
    QVERIFY(ui.messages.isEmpty());
}

void TestStartup::splashMenu_writesAndChecksTheChoice()
{
    MainWindowFixture w;
    auto *menu = w.form.findChild<QMenu *>(QStringLiteral("SplashScreen1"));
    QVERIFY(menu);
    const QStringList ids = {QStringLiteral("Preferences.SplashOnTop"),
                             QStringLiteral("Preferences.SplashShow"),
                             QStringLiteral("Preferences.SplashNone")};
    const QStringList values = {QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("0")};
    // Each choice is stored as soon as its command runs. With i = 1, for instance, "1" is written
    // and only the second of the three entries may be ticked.
    for (int i = 0; i < ids.size(); ++i) {
        w.form.commands().run(ids[i]);
        QCOMPARE(vm::settings::read(vm::keys::SplashScreen), values[i]);
        // The ticks are brought up to date when the menu is about to open, so the signal is sent
        // by hand in place of a real click.
        Q_EMIT menu->aboutToShow();
        for (int k = 0; k < ids.size(); ++k)
            QCOMPARE(w.form.commands().action(ids[k])->isChecked(), k == i);
    }
    // An unknown value ticks none of the entries, although the splash itself treats such a value
    // as on top.
    vm::settings::write(vm::keys::SplashScreen, QStringLiteral("9"));
    Q_EMIT menu->aboutToShow();
    for (const QString &id : ids)
        QVERIFY(!w.form.commands().action(id)->isChecked());
}

void TestStartup::windowState_edgeValuesAreMended()
{
    TestFolders folders;
    ScriptedInteraction ui;
    // The numbers are 32-bit values in hexadecimal, negative ones in two's complement: ffffff9c is
    // -100, ffffffec is -20, 320 is 800, 258 is 600 and 14 is 20.
    TestFolders::write(folders.settingsFile(),
                       header + "[Software\\Orlwick\\Vellumark\\Form State]\n"
                                "\"Left\"=dword:ffffff9c\n\"Top\"=dword:ffffffec\n"
                                "\"Width\"=dword:00000320\n\"Height\"=dword:00000258\n"
                                "\"Maximized\"=dword:00000000\n\"Panel2 Width\"=dword:00000014\n");
    {
        // The inner block destroys this window before the settings file is replaced, so nothing it
        // does can disturb the second half of the test.
        TQuillsetMainForm form;
        form.showRestored();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QVERIFY(!form.isMaximized());
        // A window stored off the top left corner is brought back to the corner, while its size is
        // taken as stored.
        QCOMPARE(form.pos(), QPoint(0, 0)); // stored -100, -20
        QCOMPARE(form.size(), QSize(800, 600));
        // The stored panel width is too narrow to be useful and is raised to 150.
        QCOMPARE(form.SplitIt2->sizes().first(), 150); // stored 20
    }
    // Position and size are left out here, so the window must cope with a state that is only
    // partly stored.
    TestFolders::write(folders.settingsFile(),
                       header +
                           "[Software\\Orlwick\\Vellumark\\Form State]\n"
                           "\"Maximized\"=dword:00000001\n\"LeftPanelVisible\"=dword:00000000\n");
    TQuillsetMainForm maximised;
    maximised.showRestored();
    QVERIFY(QTest::qWaitForWindowExposed(&maximised));
    // The window system may apply the maximised state a little after the window is exposed, hence
    // the wait.
    QTRY_VERIFY(maximised.isMaximized());
    QVERIFY(!maximised.LeftPanel->isVisible());
}

void TestStartup::windowState_isSavedAtClose()
{
    MainWindowFixture w;
    // The window has to be in its normal state, otherwise the size set below would not be the one
    // stored.
    w.form.showNormal();
    QVERIFY(QTest::qWaitForWindowExposed(&w.form));
    w.form.resize(900, 640);
    w.form.SplitIt2->setSizes({222, 600});
    // Waits until the splitter has really taken the width, because closing stores what is in
    // effect at that time.
    QTRY_COMPARE(w.form.SplitIt2->sizes().first(), 222);
    QVERIFY(w.form.close());
    // Reads the state back through a backend of its own, so the values come from what was stored
    // and not from the window.
    vm::settings::FileSettingsBackend backend;
    const auto restored = vm::shell::readFormState(backend);
    QVERIFY(restored.stored);
    QVERIFY(!restored.state.maximized);
    QCOMPARE(restored.state.width, 900);
    QCOMPARE(restored.state.height, 640);
    QCOMPARE(restored.state.panel2Width, 222);
}

void TestStartup::cancelAtClosing_keepsTheProgramRunning()
{
    TestFolders folders;
    ScriptedInteraction ui;
    FormWithModifiedDocument form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    // The first attempt is answered with Cancel, so the exit command must leave the window open
    // and note the refusal.
    ui.answers.enqueue(MessageButton::Cancel);
    form.commands().run(QStringLiteral("File.Exit"));
    QVERIFY(form.isVisible());
    QVERIFY(form.closeRefused());
    QCOMPARE(ui.texts(), QStringList{QStringLiteral("page.htm has changed. Save it?")});
    QVERIFY(QFileInfo::exists(folders.settingsFile())); // the window state is already saved

    // No is enough to let the second attempt through. That makes two prompts in all, one for each
    // attempt.
    ui.answers.enqueue(MessageButton::No);
    QVERIFY(form.close());
    QVERIFY(!form.isVisible());
    QCOMPARE(form.prompts, 2);
}

void TestStartup::mainWindow_captionAndSessions()
{
    TestFolders folders;
    ScriptedInteraction ui;
    {
        // The first window is gone before the second is made, yet both count: the total below goes
        // up by one for each main window, not for each process.
        TQuillsetMainForm form;
        QCOMPARE(form.windowTitle(), u"Vellumark");
        // Qt can add the display name to window captions on some platforms, so a separate one
        // would change the caption that the user sees.
        QVERIFY(QGuiApplication::applicationDisplayName() == QCoreApplication::applicationName() ||
                QGuiApplication::applicationDisplayName().isEmpty());
        QCOMPARE(applicationTitle(), u"Vellumark v.3.0c");
        QCOMPARE(form.ButtonsPage->count(), 13);
        QCOMPARE(form.ButtonsPage->currentIndex(), 0);
        QCOMPARE(form.ButtonsPage->tabText(0), u"Common");
        QCOMPARE(form.ButtonsPage->tabText(12), u"User");
        QCOMPARE(form.StatusPanels.size(), 6);
        QCOMPARE(form.VersionLabel->text(), u"Version 3.0c");
        QVERIFY(!form.PageControl1->isVisible());
    }
    TQuillsetMainForm second;
    QCOMPARE(sessionTotal(folders), 2);
    const vm::common::IniFile ini(folders.home() + QStringLiteral("/sessions.ini"));
    const QString s2 = ini.readString(QStringLiteral("Sessions"), QStringLiteral("S2"));
    // The entry of the second session is a number with exactly six digits after a point, whatever
    // the locale's decimal sign may be.
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d+\\.\\d{6}$")).match(s2).hasMatch(),
             qPrintable(s2));
}

void TestStartup::commandLine_pageWithSpacesOpensInTheRealProgram()
{
    TestFolders folders;
    const QString page = folders.home() + u"/my site/my page.html"_s;
    TestFolders::write(page, "<P>");
    QProcess vellumark;
    vellumark.setProcessEnvironment(childEnvironment());
    vellumark.setWorkingDirectory(folders.home());
    // A relative path names a file of the folder the program starts in.
    vellumark.start(vellumarkBinary(), {u"my site/my page.html"_s});
    QVERIFY(vellumark.waitForStarted());
    // An opened page joins the recent files, which the program stores at once.
    QTRY_VERIFY_WITH_TIMEOUT(TestFolders::read(folders.settingsFile()).contains(page.toUtf8()),
                             30000);
    // The program gets no chance to store anything on closing, so the path found above was written
    // when the page was opened.
    vellumark.kill();
    QVERIFY(vellumark.waitForFinished());
    // A name with a blank must neither be split nor reported as a file that cannot be opened.
    QVERIFY(!vellumark.readAllStandardError().contains("message:"));
}

void TestStartup::commandLine_eachFileOpensOrIsReported_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("opened"); // in the start folder, most recent first
    QTest::addColumn<QStringList>("messages");
    // The files are opened in the order given, so the last one, b.htm, heads the list of recent
    // files.
    QTest::newRow("two files, two documents")
        << QStringList{u"a.htm"_s, u"b.htm"_s} << QStringList{u"b.htm"_s, u"a.htm"_s}
        << QStringList{};
    // Neither "my" nor "page.htm" exists in the start folder, but the two joined by a blank do
    // name a file there.
    QTest::newRow("an existing name with a blank, given in two pieces")
        << QStringList{u"my"_s, u"page.htm"_s} << QStringList{u"my page.htm"_s} << QStringList{};
    QTest::newRow("a name whose extension is no text-file type")
        << QStringList{u"notes.xyz"_s} << QStringList{u"notes.xyz"_s} << QStringList{};
    // The files that cannot be opened come first, which shows that they do not stop a.htm from
    // opening. The test fills in the start folder for %1.
    QTest::newRow("a missing file and a folder, each said once")
        << QStringList{u"gone.htm"_s, u"site"_s, u"a.htm"_s} << QStringList{u"a.htm"_s}
        << QStringList{u"Vellumark: Vellumark could not open this file:\n%1/gone.htm\n\n"
                       "The file does not exist."_s,
                       u"Vellumark: Vellumark could not open this file:\n%1/site\n\n"
                       "This is a folder, not a file."_s};
}

void TestStartup::commandLine_eachFileOpensOrIsReported()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, opened);
    QFETCH(QStringList, messages);
    TestFolders folders;
    const QString start = folders.home() + u"/start"_s;
    for (const QString &name : {u"a.htm"_s, u"b.htm"_s, u"my page.htm"_s, u"notes.xyz"_s})
        TestFolders::write(start + u'/' + name, "<P>");
    QVERIFY(QDir().mkpath(start + u"/site"_s));
    // The file panel starts in another folder, which holds pages of the same names.
    const QString elsewhere = folders.home() + u"/elsewhere"_s;
    // This folder even holds a gone.htm. If names were looked up here instead of in the start
    // folder, that file would open and its message would be absent.
    for (const QString &name : {u"a.htm"_s, u"b.htm"_s, u"gone.htm"_s})
        TestFolders::write(elsewhere + u'/' + name, "<P>");
    TestFolders::write(folders.settingsFile(),
                       header + "[Software\\Orlwick\\Vellumark]\n\"LastDir\"=\"" +
                           elsewhere.toUtf8() + "\"\n");
    QStringList expected;
    // The first expected file is the last one to be opened, so waiting for it below means that the
    // arguments before it have been dealt with.
    for (const QString &name : opened)
        expected.append(start + u'/' + name);
    for (QString &message : messages)
        message = message.arg(start);

    QProcess vellumark;
    vellumark.setProcessEnvironment(childEnvironment());
    vellumark.setWorkingDirectory(start);
    vellumark.start(vellumarkBinary(), arguments);
    QVERIFY(vellumark.waitForStarted());
    // An opened page joins the recent files, which the program stores at once; the files are
    // taken in order, so the last one is opened after every message.
    QTRY_VERIFY_WITH_TIMEOUT(storedRecentFiles().contains(expected.first()), 30000);
    vellumark.kill();
    QVERIFY(vellumark.waitForFinished());
    // The whole list is compared, not just the awaited file, so an extra document or a wrong order
    // would show up too.
    QCOMPARE(storedRecentFiles(), expected);
    QCOMPARE(messagesIn(vellumark.readAllStandardError()), messages);
}

void TestStartup::secondStartWithFiles_handsThemToTheFirst()
{
    TestFolders folders;
    ScriptedInteraction ui;
    // This process plays the first copy. It has to hold the lock before the real program is
    // launched, or that program would become the first copy itself.
    SingleInstance first;
    QVERIFY(first.tryBecomePrimary());
    LaterStarts laterStarts(first);
    TQuillsetMainForm form;
    // Starting minimised makes it visible later on that the hand-over restored the window.
    form.showMinimized();
    laterStarts.setMainWindow(&form);
    QSignalSpy activated(&form, &TQuillsetMainForm::activated);
    // Taken after the window has been built, which counts as a session of its own; the later
    // comparison looks for any change from here.
    const int sessions = sessionTotal(folders);
    // The second copy starts in a folder of its own; its relative names are taken from there.
    const QString folder = folders.home() + u"/second start"_s;
    TestFolders::write(folder + u"/page.htm"_s, "<P>second</P>");

    QProcess second;
    second.setProcessEnvironment(childEnvironment());
    second.setWorkingDirectory(folder);
    // One file exists and one does not. Both names are relative, so they mean something only
    // together with the folder of the second copy.
    second.start(vellumarkBinary(), {u"page.htm"_s, u"gone.htm"_s});
    QVERIFY(second.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(second.state() == QProcess::NotRunning, 30000);
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    // The second copy stays silent even about the missing file. The report comes from the first
    // copy, where the user is working.
    QCOMPARE(messagesIn(second.readAllStandardError()), QStringList{});
    QCOMPARE(sessionTotal(folders), sessions); // the second copy made no main window

    QTRY_COMPARE(activated.count(), 1);
    QVERIFY(!form.isMinimized());
    const DocumentSlots &documents = form.documents().documentSlots();
    // The page is open in the first copy's active slot under its full path, worked out from the
    // folder of the second copy.
    QCOMPARE(documents.filePath(documents.activeSlot()), folder + u"/page.htm"_s);
    QCOMPARE(ui.texts(), QStringList{u"Vellumark could not open this file:\n"_s + folder +
                                     u"/gone.htm\n\nThe file does not exist."_s});
}

void TestStartup::filesHandedOverDuringStartUp_waitForTheMainWindow()
{
    TestFolders folders;
    ScriptedInteraction ui;
    SingleInstance first;
    QVERIFY(first.tryBecomePrimary());
    // Listens from before there is a main window, which is the state that this test is about.
    LaterStarts laterStarts(first);
    const QString page = folders.home() + u"/page.htm"_s;
    TestFolders::write(page, "<P>");

    QSignalSpy handedOver(&first, &SingleInstance::filesHandedOver);

    QProcess second;
    second.setProcessEnvironment(childEnvironment());
    second.start(vellumarkBinary(), {page});
    QVERIFY(second.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(second.state() == QProcess::NotRunning, 30000);
    QCOMPARE(second.exitCode(), 0);
    QCOMPARE(messagesIn(second.readAllStandardError()), QStringList{});
    // The files have arrived and the second copy has ended, while this process still has no window
    // to open them in.
    QTRY_COMPARE(handedOver.count(), 1);

    TQuillsetMainForm form;
    form.showRestored();
    const DocumentSlots &documents = form.documents().documentSlots();
    // Showing the window is not enough to open the waiting page; that happens when the window is
    // handed to laterStarts.
    QVERIFY(!documents.SlotInUse(0));
    laterStarts.setMainWindow(&form);
    // Checked without waiting, so the page has to be opened within the call to setMainWindow.
    QVERIFY(documents.SlotInUse(0));
    QCOMPARE(documents.filePath(0), page);
    QVERIFY(ui.messages.isEmpty());
}

void TestStartup::messageDuringStartUp_closesTheSplashFirst()
{
    TestFolders folders;
    // The length is given because the text starts with a zero byte, which would otherwise end it
    // at once. The 9 bytes are the zero, the 1 and the seven letters.
    TestFolders::write(folders.settingsFile(), QByteArray("\0\x01garbage", 9));
    // Real message boxes are needed here, since the question is what else is on the screen while
    // one is open.
    QtUserInteraction desktop;
    setUserInteraction(&desktop);
    // Every message box of the start: its text, and whether the splash was still showing.
    QStringList texts;
    QList<bool> splashShowing;
    QPointer<TSplash> splash;
    // A modal box runs an event loop of its own and holds up the code below. The timer still fires
    // inside that loop, so it can find the box, note the facts and close it.
    QTimer answerer;
    connect(&answerer, &QTimer::timeout, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        texts.append(box->text());
        // A splash that has already been deleted counts as not showing, and so does one that is
        // merely hidden.
        splashShowing.append(splash && splash->isVisible());
        box->done(QMessageBox::Ok);
    });
    answerer.start(10);

    // The start-up of the program, step by step.
    splash = createSplash();
    QVERIFY(splash->isVisible());
    {
        TQuillsetMainForm form(splash);
        showMainWindow(form, {});
        QVERIFY(QTest::qWaitForWindowExposed(&form));
    }
    answerer.stop();
    // The interaction object is local to this test, so it is taken out of use before it goes out
    // of scope.
    setUserInteraction(nullptr);
    QCOMPARE(texts.size(), 1);
    QVERIFY2(texts.first().contains(folders.settingsFile()), qPrintable(texts.first()));
    // The list holds one entry for each box, so this also confirms that there was exactly one,
    // with the splash gone by then.
    QCOMPARE(splashShowing, QList<bool>{false});
}

void TestStartup::secondStart_showsOneMessageAndRaisesTheFirst()
{
    TestFolders folders;
    ScriptedInteraction ui;
    SingleInstance first;
    QVERIFY(first.tryBecomePrimary());
    TQuillsetMainForm form;
    // The signal is connected directly to the window here, without LaterStarts, because no files
    // are involved.
    connect(&first, &SingleInstance::activationRequested, &form,
            &TQuillsetMainForm::activateFromAnotherInstance);
    QSignalSpy activated(&form, &TQuillsetMainForm::activated);
    form.showMinimized();
    const int sessions = sessionTotal(folders);

    QProcess second;
    second.setProcessEnvironment(childEnvironment());
    second.start(vellumarkBinary(), {});
    QVERIFY(second.waitForStarted());
    // The first copy must keep serving its event loop while the second one talks to it.
    QTRY_VERIFY_WITH_TIMEOUT(second.state() == QProcess::NotRunning, 30000);
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    // With nothing to hand over, the second copy has to tell the user why it ends. Its exit code
    // is 0 all the same.
    QCOMPARE(messagesIn(second.readAllStandardError()),
             QStringList{QStringLiteral("Vellumark: Vellumark is already running.\nYou cannot open "
                                        "two copies at once.")});
    QTRY_COMPARE(activated.count(), 1);
    QVERIFY(!form.isMinimized());
    QCOMPARE(sessionTotal(folders), sessions); // the second copy made no main window
}

void TestStartup::staleLockOfACrashedRun_doesNotBlockANewStart()
{
    TestFolders folders;
    QProcess crashed;
    crashed.setProcessEnvironment(childEnvironment());
    crashed.start(vellumarkBinary(), {});
    QVERIFY(crashed.waitForStarted());
    // Running once its session is recorded; then it dies without any clean-up.
    QTRY_VERIFY_WITH_TIMEOUT(sessionTotal(folders) == 1, 30000);
    SingleInstance probe;
    QVERIFY(!probe.tryBecomePrimary()); // still running: it holds the lock
    ::kill(pid_t(crashed.processId()), SIGKILL);
    QVERIFY(crashed.waitForFinished());

    // The dead process had no chance to release its lock, so this succeeds only if a lock whose
    // owner is gone can be taken over.
    SingleInstance next;
    QVERIFY(next.tryBecomePrimary());
    QProcess later;
    later.setProcessEnvironment(childEnvironment());
    later.start(vellumarkBinary(), {});
    QTRY_VERIFY_WITH_TIMEOUT(later.state() == QProcess::NotRunning, 30000);
    // An exit code alone cannot tell a refusal from a normal end, but nobody closes this program:
    // had it become the first copy, it would still be running when the wait runs out.
    QCOMPARE(later.exitCode(), 0); // refused: the new primary runs
}

void TestStartup::corruptSettings_areReportedOnceAtStartAndKeptAside()
{
    TestFolders folders;
    TestFolders::write(folders.settingsFile(), QByteArray("\0\x01garbage", 9));
    QProcess run;
    run.setProcessEnvironment(childEnvironment());
    run.start(vellumarkBinary(), {});
    QVERIFY(run.waitForStarted());
    QByteArray err;
    // Each read empties the channel, and the condition is tried again and again, so the pieces are
    // gathered in err. Otherwise a message split over two reads would be lost.
    QTRY_VERIFY_WITH_TIMEOUT((err += run.readAllStandardError()).contains("message: "), 30000);
    // Waiting for the recorded session as well lets the start go on past the first message, so a
    // repeated report would have time to appear.
    QTRY_VERIFY_WITH_TIMEOUT(sessionTotal(folders) == 1, 30000);
    run.kill();
    run.waitForFinished();
    // Picks up what was written between the last poll and the end of the process.
    err += run.readAllStandardError();
    const QStringList messages = messagesIn(err);
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages.first().contains(folders.settingsFile()), qPrintable(messages.first()));
    // The unreadable file is kept under a new name that starts with its old one, so the user's
    // settings are not simply overwritten. Exactly one such copy may exist.
    const QStringList aside = QDir(folders.config() + QStringLiteral("/Orlwick"))
                                  .entryList({QStringLiteral("Vellumark.conf.corrupt-*")});
    QCOMPARE(aside.size(), 1);
}

void TestStartup::firstStart_migratesTheLegacyTree_data()
{
    QTest::addColumn<bool>("currentExists");
    // The rows differ in whether settings under the current name exist already. In both, the
    // legacy tree has no mark yet that it was carried over.
    QTest::newRow("only the legacy tree") << false;
    QTest::newRow("both trees, no marker") << true;
}

void TestStartup::firstStart_migratesTheLegacyTree()
{
    QFETCH(bool, currentExists);
    TestFolders folders;
    const QString legacy = folders.config() + QStringLiteral("/Brenholt/Quillset95.conf");
    // The legacy tree has a value at its top and another in a key below it, so the test can see
    // whether whole branches are carried over.
    TestFolders::write(legacy, header + "[Software\\Brenholt\\Quillset95]\n\"SplashScreen\"=\"0\"\n"
                                        "[Software\\Brenholt\\Quillset95\\Publish\\Tags]\n"
                                        "\"UpperCase\"=dword:00000001\n");
    TestFolders::write(folders.config() + QStringLiteral("/Brenholt/CSSWizard.conf"),
                       header + "[Software\\Brenholt\\CSSWizard]\n\"Font\"=\"Arial\"\n");
    const QByteArray current = header + "[Software\\Orlwick\\Vellumark]\n\"SplashScreen\"=\"1\"\n";
    if (currentExists)
        TestFolders::write(folders.settingsFile(), current);

    QProcess run;
    run.setProcessEnvironment(childEnvironment());
    run.start(vellumarkBinary(), {});
    QVERIFY(run.waitForStarted());
    // The recorded session serves as the sign that the start has got far enough; the results are
    // read after the process has ended.
    QTRY_VERIFY_WITH_TIMEOUT(sessionTotal(folders) == 1, 30000);
    run.kill();
    run.waitForFinished();

    vm::settings::FileSettingsBackend backend;
    vm::settings::Registry reg(backend);
    QVERIFY(reg.openKey(QStringLiteral("Software\\Brenholt\\Quillset95"), false));
    QCOMPARE(reg.readString(QStringLiteral("Transfer_Completed")), u"yes");
    // With a current tree in place, the legacy one keeps its SplashScreen value and gains the
    // mark, which makes 2. When it was migrated, the value has moved out and the mark alone is
    // left, which makes 1.
    QCOMPARE(reg.getValueNames().size(), currentExists ? 2 : 1);
    // Existing settings win: "1" stays when there was a current tree, and the legacy "0" is taken
    // over when there was none.
    QCOMPARE(vm::settings::read(vm::keys::SplashScreen, backend),
             QString::fromLatin1(currentExists ? "1" : "0"));
    QCOMPARE(reg.keyExists(QStringLiteral("Software\\Orlwick\\Vellumark\\Publish\\Tags")),
             !currentExists);
    // The settings of CSSWizard arrive below the current key in both rows, so they do not depend
    // on whether the main tree was migrated.
    QVERIFY(reg.openKey(QStringLiteral("Software\\Orlwick\\Vellumark\\CSSWizard"), false));
    QCOMPARE(reg.readString(QStringLiteral("Font")), u"Arial");
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
