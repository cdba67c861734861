/*
 * Checks where published pages go: the folder chooser for a single page, and the batch window that
 * publishes or copies the selected files to a group of folders. Tests put folders and groups into
 * the settings, replace the file list's selection with callbacks, register a handler for the
 * coming dialog and then run the command. Handlers and answers are registered first because the
 * command shows its dialogs before it returns. Results are read from the recorded messages, the
 * files on disk and the stored settings, so both what the user is told and what was done are
 * covered.
 */
#include "common/DialogAnswers.h"
#include "common/MainWindowFixture.h"

#include "app/common/CommandRegistry.h"
#include "app/publish/AnimPubForm.h"
#include "app/publish/HTMLFolderSelect.h"
#include "app/publish/HTMLPublishTo.h"
#include "app/publish/PublishBatchCommands.h"
#include "app/publish/PublishCommandIds.h"
#include "app/publish/Sendwell95Main.h"
#include "app/workspace/filepanel/FileListBox.h"
#include "app/workspace/filepanel/FilePanel.h"
#include "core/publish/PublishRecords.h"
#include "core/shell/Registry.h"
#include "core/shell/SettingsKeys.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using namespace vm::app;
using namespace Qt::StringLiterals;
namespace keys = vm::keys;
namespace settings = vm::settings;

namespace {

// Takes the value's name as text because the entries are read by names such as "24". A key that
// does not open gives an empty string, the same result as an absent entry.
QString numbered(const char *key, const QString &name)
{
    settings::Registry registry;
    if (!registry.openKey(settings::keyText(key), false))
        return {};
    return registry.readString(name);
}

// Writes several named values under one key. Opened with true, unlike the read above, because the
// key may not exist yet when a test prepares its settings.
void store(const char *key, const QList<std::pair<QString, QString>> &values)
{
    settings::Registry registry;
    // A failure returns from this helper alone; it is recorded, but the calling test goes on
    // without the values.
    QVERIFY(registry.openKey(settings::keyText(key), true));
    for (const auto &[name, value] : values)
        registry.writeString(name, value);
    registry.closeKey();
}

// Keeps the test files below one folder, w, in the fixture's home, so relative names such as
// "src/a.htm" are enough in the tests.
struct Targets : MainWindowFixture {
    using MainWindowFixture::MainWindowFixture;

    PublishBatchCommands &batch() { return form.publishing().batch(); }
    // Builds a path without creating anything, which is what the tests with a missing folder rely
    // on.
    QString path(const QString &relative) const { return folders.home() + u"/w/"_s + relative; }
    // Writes the file and returns its full path, so a selection can be built directly from the
    // calls.
    QString page(const QString &relative, const QByteArray &bytes) const
    {
        TestFolders::write(path(relative), bytes);
        return path(relative);
    }
    QString folder(const QString &relative) const
    {
        QDir().mkpath(path(relative));
        return path(relative);
    }
    // The file list's selection, as the batch commands see it.
    void select(const QStringList &files, int count = -1)
    {
        // The list is captured by value because the callback is called later, after the argument
        // of this function has gone.
        batch().fileListSelection = [files] { return files; };
        // The count is given apart from the list so that a test can pretend to a large selection:
        // select({one file}, 501) reports 501 while handing over one path. A negative count means
        // the real size.
        batch().fileListSelectedCount = [files, count] {
            return count < 0 ? int(files.size()) : count;
        };
        batch().Publish1Click(); // as a change of the real selection does
    }
    // Group 1 holding `folders`, the group the batch window opens on.
    void group(const QStringList &groupFolders)
    {
        // Values are named by group and position, both counted from 1: the second folder of the
        // first group is stored as "1-2".
        QList<std::pair<QString, QString>> values;
        for (int i = 0; i < groupFolders.size(); ++i)
            values.append({u"1-%1"_s.arg(i + 1), groupFolders[i]});
        store(keys::MultiPublishKey, values);
    }
    // Looks the file up by its exact path and gives -1 when no tab holds it, so a caller that uses
    // the result as an index should check it first.
    int slotOf(const QString &file) const
    {
        for (int slot = 0; slot < 20; ++slot) {
            // The editor is tested first, because a slot can be empty and then has no path worth
            // comparing.
            if (ds.GetEditor(slot) && ds.filePath(slot) == file)
                return slot;
        }
        return -1;
    }
};

// Presses "&Finish" in the batch window once it is up, after `more`.
void finishBatchWindow(const std::function<void(TFolderSelectForm &)> &more = {})
{
    // The handler runs after this function has returned, so it keeps its own copy of the extra
    // steps.
    answerNextDialog<TFolderSelectForm>([more](TFolderSelectForm &window) {
        // Visibility checks and mouse clicks depend on the window really being on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        if (more)
            more(window);
        // Closes the window, which lets the waiting command go on to the batch. A failed check
        // inside the extra steps does not prevent this click.
        QTest::mouseClick(window.FinishButton, Qt::LeftButton);
    });
}

} // namespace

// Each test makes its own Targets object and prepares its own folders and settings, so the tests
// do not depend on their order.
class TestPublishTargets : public QObject {
    Q_OBJECT
private slots:
    void chooser_ctrlShowsTheHistoryAndOkStoresTheFolder();
    void chooser_cancelWritesNothing();
    void chooser_advancedSetupOpensThePublisherWithTheDocument();
    void multiPublish_threeFilesToThreeFoldersOneMissing();
    void multiPublish_reloadLeavesAStillModifiedTabOut();
    void multiPublish_aGroupHoldingThePagesFolderLeavesItAsItWas();
    void multiPublish_overFiveHundredFilesIsSaid();
    void batchWindow_renamedTabSurvivesARestartAndTempIsEmptied();
    void multiCopy_asksBeforeReplacingANewerTarget();
    void multiCopy_saysItsFailuresInOneMessage();
    void showDates_readsTheActiveDocumentsMarkers();
    void menu_batchItemsFollowTheFileListSelection();
    void button_followsTheFileListSelectionAndRunsTheBatch();
};

// Starts with a history longer than the chooser keeps, picks a new folder through the folder
// button and accepts it with OK.
void TestPublishTargets::chooser_ctrlShowsTheHistoryAndOkStoresTheFolder()
{
    Targets w([](MainWindowFixture &) {
        QList<std::pair<QString, QString>> history;
        // 30 entries are stored against the 24 the chooser loads, so the test covers both the cut
        // on reading and the tidying on writing.
        for (int i = 1; i <= 30; ++i)
            history.append({QString::number(i), u"/srv/old%1"_s.arg(i)});
        store(keys::PublishFoldersKey, history);
        settings::write(keys::PublishTo, u"/srv/old3"_s);
    });
    const QString chosen = w.folder(u"New Site"_s);
    w.ui.folderAnswers.enqueue(chosen);
    bool shown = false;
    answerNextDialog<THTMLPublishToForm>([&](THTMLPublishToForm &chooser) {
        QVERIFY(QTest::qWaitForWindowExposed(&chooser));
        QCOMPARE(chooser.windowTitle(), u"Vellumark - Publishing Folder"_s);
        // The list holds 24 folders, of which 20 are visible at once when it drops down.
        QCOMPARE(chooser.PublishTo->count(), 24);
        QCOMPARE(chooser.PublishTo->maxVisibleItems(), 20);
        QCOMPARE(chooser.PublishTo->currentText(), u"/srv/old3"_s);
        QCOMPARE(chooser.SetupButton->text(), u"&Advanced Setup"_s);
        QTest::mouseClick(chooser.PubFileNameButton, Qt::LeftButton);
        QCOMPARE(chooser.PublishTo->itemText(0), chosen); // a new folder comes first
        QCOMPARE(chooser.PublishTo->currentText(), chosen);
        shown = true;
        click(chooser.OKButton);
    });
    // With true the click goes to the chooser instead of publishing, which the empty message list
    // at the end confirms.
    w.form.publishing().PublishButtonClick(true);
    QVERIFY(shown);
    QCOMPARE(settings::read(keys::PublishTo), chosen);
    QCOMPARE(numbered(keys::PublishFoldersKey, u"1"_s), chosen);
    // The new folder takes place 1 and pushes the others down by one: old1 moves to 2 and old23 to
    // 24. old24 falls off the end.
    QCOMPARE(numbered(keys::PublishFoldersKey, u"24"_s), u"/srv/old23"_s);
    // Entry 25 was written before the test began, so an empty value shows that surplus entries are
    // removed and not merely left unread.
    QVERIFY(numbered(keys::PublishFoldersKey, u"25"_s).isEmpty());
    QVERIFY(w.ui.messages.isEmpty()); // nothing published
}

// The folder button changes the chooser's list on screen, but the settings are not written until
// OK, so Cancel has nothing to undo.
void TestPublishTargets::chooser_cancelWritesNothing()
{
    Targets w([](MainWindowFixture &) {
        store(keys::PublishFoldersKey, {{u"1"_s, u"/srv/a"_s}});
        settings::write(keys::PublishTo, u"/srv/a"_s);
    });
    w.ui.folderAnswers.enqueue(w.folder(u"other"_s));
    answerNextDialog<THTMLPublishToForm>([](THTMLPublishToForm &chooser) {
        QTest::mouseClick(chooser.PubFileNameButton, Qt::LeftButton);
        click(chooser.CancelButton);
    });
    w.form.publishing().PublishButtonClick(true);
    QCOMPARE(settings::read(keys::PublishTo), u"/srv/a"_s);
    QCOMPARE(numbered(keys::PublishFoldersKey, u"1"_s), u"/srv/a"_s);
    // The history had one entry. A second one would mean that the new folder had been put in front
    // despite Cancel.
    QVERIFY(numbered(keys::PublishFoldersKey, u"2"_s).isEmpty());
}

// Goes from the chooser to the full publisher window and checks that the document and the folder
// travel along.
void TestPublishTargets::chooser_advancedSetupOpensThePublisherWithTheDocument()
{
    Targets w;
    const QString source = w.page(u"src/page.htm"_s, "<b>x</b>\r\n");
    QVERIFY(w.docs.OpenDocument(source, false, false, true));
    // Modified: saved before the chooser shows.
    w.ds.setText(u"<i>y</i>\r\n"_s);
    // Set explicitly so the save before the chooser does not depend on whether setText marks the
    // document.
    w.ds.setModified(true);
    const QString site = w.folder(u"site"_s);
    const QString later = w.folder(u"later"_s);
    bool publisherShown = false;
    answerNextDialog<THTMLPublishToForm>([&](THTMLPublishToForm &chooser) {
        // Typed into the chooser and not stored with OK; it has to reach the publisher through the
        // setup button.
        chooser.PublishTo->setCurrentText(site);
        // Registered from inside the first handler, after the chooser is already being handled, so
        // it is left for the publisher window that the setup button opens.
        answerNextDialog<TSendwell95Form>([&](TSendwell95Form &publisher) {
            QVERIFY(QTest::qWaitForWindowExposed(&publisher));
            QCOMPARE(publisher.PubFileName->currentText(), source);
            QCOMPARE(publisher.PublishTo->currentText(), site);
            // Both flags belong to runs without a window. They must be off when the user is meant
            // to work in the publisher.
            QVERIFY(!publisher.AutoPublish);
            QVERIFY(!publisher.QuietMode);
            publisher.PublishTo->setCurrentText(later);
            publisherShown = true;
            // Cancel closes the publisher, yet the folder typed just before stays stored, because
            // that window writes its settings as they change.
            click(publisher.CancelButton);
        });
        click(chooser.SetupButton);
    });
    w.form.publishing().PublishButtonClick(true);
    QVERIFY(publisherShown);
    QCOMPARE(TestFolders::read(source), QByteArray("<i>y</i>\r\n"));
    QCOMPARE(settings::read(keys::PublishTo), later); // the publisher's folder
    // The dialogs may still be closing, so the test waits until no modal window is left that could
    // block later input.
    QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
}

// A full batch with one folder missing: the rest must still be written, the shortfall reported and
// the log must name just the folders that were reached.
void TestPublishTargets::multiPublish_threeFilesToThreeFoldersOneMissing()
{
    Targets w;
    const QStringList files{w.page(u"src/a.htm"_s, "<p>a</p>\n"),
                            w.page(u"src/b.htm"_s, "<p>b</p>\n"),
                            w.page(u"src/c.htm"_s, "<p>c</p>\n")};
    // A path without a folder behind it, placed between two good ones to show that the batch
    // carries on after skipping it.
    const QString gone = w.path(u"gone"_s);
    w.group({w.folder(u"one"_s), gone, w.folder(u"three"_s)});
    w.select(files);
    // The answers are used up in the order the messages appear: the skipped folder, the final
    // count, then the question about creating the log.
    w.ui.answers.enqueue(MessageButton::Ok);  // the missing folder
    w.ui.answers.enqueue(MessageButton::Ok);  // not completed
    w.ui.answers.enqueue(MessageButton::Yes); // create the log
    QStringList labels;
    finishBatchWindow([&](TFolderSelectForm &window) {
        QCOMPARE(window.windowTitle(), u"Vellumark - Select Folders"_s);
        QCOMPARE(window.PurposeLabel->text(), u"Publish selected files"_s);
        QVERIFY(window.RevisionGroup->isVisible());
        QVERIFY(window.OptionsPanel->isVisible());
        QVERIFY(window.NoneRadio->isChecked());
        QVERIFY(window.LogCheck->isChecked());
        QCOMPARE(window.GroupList[0]->count(), 3);
    });
    w.form.commands().run(ids::PublishMultiPublish);

    // Asked from the same function the program uses, so the expected message follows the test's
    // own home folder.
    const QString log = vm::publish::logFilePath();
    QCOMPARE(w.ui.texts(),
             (QStringList{QDir::toNativeSeparators(gone) + u" does not exist - skipping"_s,
                          u"Publication not completed: 6 of 9 copies were written."_s,
                          u"No log file exists. OK to create\r\n"_s +
                              QDir::toNativeSeparators(log) + u"?"_s}));
    // An incomplete batch is a warning rather than an error, since 3 files to 3 folders are 9
    // copies and the missing folder costs 3, leaving 6.
    QCOMPARE(w.ui.messages[1].icon, MessageIcon::Warning);
    QCOMPARE(w.ui.messages[2].buttons, MessageButton::Yes | MessageButton::No);
    // Both folders around the missing one hold the full set, so neither was cut short.
    for (const QString &to : {u"one"_s, u"three"_s})
        QCOMPARE(QDir(w.path(to)).entryList(QDir::Files),
                 (QStringList{u"a.htm"_s, u"b.htm"_s, u"c.htm"_s}));
    const QByteArray written = TestFolders::read(log);
    QVERIFY2(written.startsWith("===============================\r\n"), written);
    // The log lists files and folders by their last name, not by full path, and leaves out the
    // missing folder. The part between the heading and the file names is not compared.
    QVERIFY2(written.endsWith("\r\n      a.htm\r\n      b.htm\r\n      c.htm\r\nPublished to:\r\n"
                              "      one\r\n      three\r\n"),
             written);
    // The progress window, the running flag and the cursor are shared with later batches, so each
    // must be back at rest.
    QVERIFY(!w.batch().progress().isVisible());
    QVERIFY(!w.batch().running());
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    // The batch works through the same publisher object. If it left this flag on, messages of
    // later single publications would stay away.
    QVERIFY(!w.form.publishing().publisher().StopMessages);
}

void TestPublishTargets::multiPublish_reloadLeavesAStillModifiedTabOut()
{
    // Logging is off so that the question about creating a log does not come up and use one of the
    // two queued answers.
    Targets w([](MainWindowFixture &) { settings::write(keys::MultiPublishLog, false); });
    const QString a = w.page(u"src/a.htm"_s, "<html></html>\r\n");
    const QString b = w.page(u"src/b.htm"_s, "<html>b</html>\r\n");
    QVERIFY(w.docs.OpenDocument(a, false, false, true));
    QVERIFY(w.docs.OpenDocument(b, false, false, true));
    // Remembered before the batch, so the later checks can show that b's text is still in the same
    // tab.
    const int slotB = w.slotOf(b);
    QVERIFY(slotB >= 0);
    // Changes the text in the tab and not the file, so b on disk and b in the editor differ when
    // the batch begins.
    w.ds.setText(u"<html>my edit</html>\r\n"_s, slotB);
    w.ds.setModified(true, slotB);
    w.group({w.folder(u"out"_s)});
    w.select({a, b});
    // No keeps b's edits in the tab alone; the batch then works from the file on disk.
    w.ui.answers.enqueue(MessageButton::No);  // do not save b
    w.ui.answers.enqueue(MessageButton::Yes); // reload
    finishBatchWindow([](TFolderSelectForm &window) {
        // A minor revision is what adds the LR marker looked for below. The click is aimed at the
        // circle near the left edge, as the button may be wider than its label.
        QTest::mouseClick(window.MinorRadio, Qt::LeftButton, {}, QPoint(6, 6));
        QVERIFY(window.MinorRadio->isChecked());
    });
    w.form.commands().run(ids::PublishMultiPublish);

    QCOMPARE(w.ui.texts(), (QStringList{QDir::toNativeSeparators(b) +
                                            u" has been modified.\r\nSave before publishing?"_s,
                                        u"Reload displayed files?"_s}));
    // a was stamped and reloaded; b keeps the user's edits and stays modified.
    QVERIFY(w.ds.text(w.slotOf(a)).contains(u"<!-- LR"_s));
    QVERIFY(!w.ds.isModified(w.slotOf(a)));
    // Reloading this tab would have replaced the unsaved text with the stamped file, so it must be
    // left out even though the user agreed to a reload.
    QCOMPARE(w.ds.text(slotB), u"<html>my edit</html>\r\n"_s);
    QVERIFY(w.ds.isModified(slotB));
    QVERIFY(TestFolders::read(b).contains("<!-- LR")); // its file was still stamped
}

// A group may contain the folder the page comes from. Publishing there would overwrite the source,
// so that target is skipped and counted as not written.
void TestPublishTargets::multiPublish_aGroupHoldingThePagesFolderLeavesItAsItWas()
{
    // With comment removal on, writing the page over itself would drop the comment, and the byte
    // comparison would notice.
    Targets w([](MainWindowFixture &) { settings::write(keys::PublishRemoveComments, true); });
    const QByteArray bytes = "<html><!-- keep me --></html>\n";
    const QString source = w.page(u"src/page.htm"_s, bytes);
    w.group({w.path(u"src"_s)});
    w.select({source});
    finishBatchWindow();
    w.form.commands().run(ids::PublishMultiPublish);
    QCOMPARE(TestFolders::read(source), bytes);
    // One file to one folder makes one expected copy. The skipped target still counts in the
    // total, which gives 0 of 1.
    QCOMPARE(w.ui.texts(),
             (QStringList{source + u" is the source file - skipping"_s,
                          u"Publication not completed: 0 of 1 copies were written."_s}));
    QVERIFY(!QFile::exists(vm::publish::logFilePath())); // nothing written, nothing logged
}

void TestPublishTargets::multiPublish_overFiveHundredFilesIsSaid()
{
    Targets w;
    // Just the reported count goes over the limit. The list holds a single page, so the test needs
    // no 501 files.
    w.select({w.page(u"src/a.htm"_s, "a\n")}, 501);
    // Cancel ends the command after the warning, so nothing is published and the warning is the
    // sole message.
    answerNextDialog<TFolderSelectForm>(
        [](TFolderSelectForm &window) { click(window.CancelButton); });
    w.form.commands().run(ids::PublishMultiPublish);
    QCOMPARE(w.ui.texts(), QStringList{u"No more than 500 files can be published at one time.\r\n"
                                       u"The extra files you have selected will be ignored."_s});
    QCOMPARE(w.ui.messages[0].caption, u"Publishing Multiple Files"_s);
}

// Renames a tab, fills two groups, finishes, and then builds a second window to see what was kept.
void TestPublishTargets::batchWindow_renamedTabSurvivesARestartAndTempIsEmptied()
{
    Targets w([](MainWindowFixture &) { settings::write(keys::MultiPublishLog, false); });
    const QString kept = w.folder(u"kept"_s);
    const QString scratch = w.folder(u"scratch"_s);
    {
        // The inner block destroys this window before the next one is built, so the second can
        // know the names and folders just from the settings.
        TFolderSelectForm window(TFolderSelectForm::Purpose::Publish);
        window.loadGroups();
        QVERIFY(!window.LogCheck->isChecked());
        QCOMPARE(window.GroupTabs->count(), 12);
        QCOMPARE(window.GroupTabs->tabText(11), u"Temp"_s);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Tabs are indexed from 0 but named from 1, so index 2 is "Group 3".
        window.GroupTabs->setCurrentIndex(2);
        QTest::mouseClick(window.TabNameButton, Qt::LeftButton);
        QVERIFY(window.TabNameEdit->isVisible());
        QCOMPARE(window.TabNameEdit->text(), u"Group 3"_s);
        // The whole old name is selected, so typing replaces it at once.
        QCOMPARE(window.TabNameEdit->selectedText(), u"Group 3"_s);
        QTabBar *bar = window.GroupTabs->tabBar();
        // The edit is expected exactly over its tab. tabRect is in the tab bar's coordinates, so
        // its corner has to be mapped to the window before comparing.
        QCOMPARE(window.TabNameEdit->geometry().topLeft(),
                 bar->mapTo(&window, bar->tabRect(2).topLeft()));
        window.TabNameEdit->setText(u"Mirrors"_s);
        QTest::keyClick(window.TabNameEdit, Qt::Key_Return);
        QVERIFY(!window.TabNameEdit->isVisible());
        QVERIFY(window.isVisible()); // Enter names the tab, it does not finish
        QCOMPARE(window.GroupTabs->tabText(2), u"Mirrors"_s);
        window.setFolder(kept);
        // Adding twice must leave one entry, as a folder listed twice would receive the same files
        // twice.
        QTest::mouseClick(window.PubAddButton, Qt::LeftButton);
        QTest::mouseClick(window.PubAddButton, Qt::LeftButton); // already there
        QCOMPARE(window.GroupList[2]->count(), 1);
        window.GroupTabs->setCurrentIndex(11);
        window.setFolder(scratch);
        // The last group gets a folder too, so its emptiness after reopening means that it was
        // cleared and not that it had been empty from the start.
        QTest::mouseClick(window.PubAddButton, Qt::LeftButton);
        QCOMPARE(window.GroupList[11]->count(), 1);
        // Finish stores the current tab, so the test goes back to the renamed one before pressing
        // it.
        window.GroupTabs->setCurrentIndex(2);
        QTest::mouseClick(window.FinishButton, Qt::LeftButton);
        QCOMPARE(window.result(), int(QDialog::Accepted));
    }
    // Opened for copying this time, which shows that publishing and copying share the same groups
    // and names.
    TFolderSelectForm again(TFolderSelectForm::Purpose::Copy);
    again.loadGroups();
    QCOMPARE(again.GroupTabs->tabText(2), u"Mirrors"_s);
    QCOMPARE(again.GroupTabs->currentIndex(), 2);
    QCOMPARE(again.GroupList[2]->item(0)->text(), kept);
    // Temp loses its folders between windows but keeps its name, while the renamed group keeps
    // both.
    QCOMPARE(again.GroupList[11]->count(), 0);
    QCOMPARE(again.GroupTabs->tabText(11), u"Temp"_s);
    QVERIFY(again.LogCheck->isChecked()); // Finish forgot "Log"
    QCOMPARE(again.PurposeLabel->text(), u"Copy to publish folders"_s);
}

// One of the two pages has a newer counterpart in the target. No must protect that file without
// stopping the rest.
void TestPublishTargets::multiCopy_asksBeforeReplacingANewerTarget()
{
    Targets w;
    const QString a = w.page(u"src/a.htm"_s, "new a\n");
    const QString b = w.page(u"src/b.htm"_s, "new b\n");
    const QString newer = w.page(u"site/a.htm"_s, "edited on the site\n");
    {
        // The source is set back 600 seconds so that the target is newer beyond doubt. Files
        // written moments apart could share a time stamp. The file must be open for setFileTime to
        // work.
        QFile old(a);
        QVERIFY(old.open(QIODevice::ReadWrite));
        QVERIFY(old.setFileTime(QDateTime::currentDateTime().addSecs(-600),
                                QFileDevice::FileModificationTime));
    }
    w.group({w.path(u"site"_s)});
    w.select({a, b});
    w.ui.answers.enqueue(MessageButton::No);
    finishBatchWindow([](TFolderSelectForm &window) {
        // Revision marks and the log belong to publishing, so the copy version of the window hides
        // them.
        QVERIFY(!window.RevisionGroup->isVisible());
        QVERIFY(!window.LogCheck->isVisible());
        QCOMPARE(window.PurposeLabel->text(), u"Copy to publish folders"_s);
    });
    w.form.commands().run(ids::PublishMultiCopy);
    // The question names just a.htm: b.htm has no counterpart in the folder, so there is nothing
    // to replace.
    QCOMPARE(w.ui.texts(),
             QStringList{QDir::toNativeSeparators(newer) + u"\r\n\r\n"_s +
                         u"Replace files that are newer than the files being copied?"_s});
    QCOMPARE(w.ui.messages[0].buttons,
             MessageButton::Yes | MessageButton::No | MessageButton::Cancel);
    // No applies to newer files alone. The site's version of a.htm survives and b.htm is still
    // copied.
    QCOMPARE(TestFolders::read(newer), QByteArray("edited on the site\n"));
    QCOMPARE(TestFolders::read(w.path(u"site/b.htm"_s)), QByteArray("new b\n"));
}

void TestPublishTargets::multiCopy_saysItsFailuresInOneMessage()
{
    Targets w;
    QStringList files;
    // 23 files exceed the 20 failures that are listed singly. Names are padded to two digits, p00
    // to p22, so name order and number order agree.
    for (int i = 0; i < 23; ++i)
        files.append(w.page(u"src/p%1.htm"_s.arg(i, 2, 10, QLatin1Char('0')), "p\n"));
    const QString gone = w.path(u"gone"_s);
    w.group({gone});
    w.select(files);
    finishBatchWindow();
    w.form.commands().run(ids::PublishMultiCopy);
    QCOMPARE(w.ui.messages.size(), 1);
    const QStringList lines = w.ui.messages[0].text.split(u"\r\n"_s);
    // 20 failures with a line each and one closing line make 21; the remaining 3 of the 23 are
    // summed up in that last line.
    QCOMPARE(lines.size(), 21);
    QCOMPARE(lines.first(), QDir::toNativeSeparators(gone + u"/p00.htm"_s) + u": "_s +
                                QDir::toNativeSeparators(gone) + u" does not exist - skipping"_s);
    QCOMPARE(lines.last(), u"... and 3 more"_s);
    QCOMPARE(w.ui.messages[0].icon, MessageIcon::Warning);
}

void TestPublishTargets::showDates_readsTheActiveDocumentsMarkers()
{
    Targets w;
    // The marker carries a date as a day number with a comma as decimal mark. The fraction 75
    // hundredths is three quarters of a day, hence 18:00:00 below. There is no marker for a major
    // revision, so that line says it is not known.
    w.loadDocument(u"<html></html>\r\n<!-- LR45123,75LR -->\r\n"_s);
    w.form.commands().run(ids::PublishShowDates);
    QCOMPARE(w.ui.messages.size(), 1);
    QVERIFY2(w.ui.messages[0].text.startsWith(
                 u"LAST PUBLISHED REVISIONS\r\n\nLast Major Revision: Not known\r\n"
                 u"Last Minor Revision: 16 "_s),
             qPrintable(w.ui.messages[0].text));
    // Start and end are compared separately, leaving the month between the day and the year
    // unchecked.
    QVERIFY(w.ui.messages[0].text.endsWith(u" 2023 at 18:00:00"_s));
    QCOMPARE(w.ui.messages[0].buttons, MessageButtons(MessageButton::Ok));
}

// The menu and the file list's own menu offer the same batch commands, and both must follow
// whether files are selected.
void TestPublishTargets::menu_batchItemsFollowTheFileListSelection()
{
    Targets w;
    // Starts from an empty selection, so the enabled state further down can come just from the
    // file chosen next.
    w.select({});
    w.batch().Publish1Click();
    QVERIFY(!w.form.commands().action(ids::PublishMultiPublish)->isEnabled());
    QVERIFY(!w.form.commands().action(ids::FileListMultiCopy)->isEnabled());
    w.select({w.page(u"src/a.htm"_s, "a\n")});
    w.batch().Publish1Click();
    QVERIFY(w.form.commands().action(ids::PublishMultiPublish)->isEnabled());
    QVERIFY(w.form.commands().action(ids::PublishMultiCopy)->isEnabled());
    QCOMPARE(w.form.commands().action(ids::FileListMultiPublish)->text(), u"Multi&Publish"_s);
    QCOMPARE(w.form.commands().action(ids::FileListMultiCopy)->text(), u"&MultiCopy..."_s);
}

// The batch-publish button on the "Publish" page: enabled while the file list has a selection
// (whether or not a document is open), and pressing it starts the batch publish of the
// selection.
void TestPublishTargets::button_followsTheFileListSelectionAndRunsTheBatch()
{
    Targets w;
    QVERIFY(w.showActive());
    const QString site = w.folder(u"site"_s);
    // The selection here comes from the real file panel and not from replaced callbacks, so the
    // pages must exist before the panel opens their folder.
    w.page(u"site/a.htm"_s, "<p>a</p>\n");
    w.page(u"site/b.htm"_s, "<p>b</p>\n");
    QVERIFY(w.form.filePanel().DirectoryListBox1Change(site));
    TFileListBox *list = w.form.filePanel().FileListBox1;
    auto *button = w.form.findChild<QToolButton *>(u"MultiPublishButton"_s);
    QVERIFY(button);
    QCOMPARE(button->text(), u"MultiPublish"_s);
    QCOMPARE(button->toolTip(), u"Publish selected files"_s);
    QCOMPARE(w.form.ButtonsPage->tabText(10), u"Publish"_s);
    // Finding the button by name does not show where it sits, so its place on that page is checked
    // separately.
    QVERIFY(w.form.ButtonsPage->widget(10)->isAncestorOf(button));
    list->selectRows({});
    // The selection change reaches the button through the event loop, so the state is polled until
    // it holds or the time is up.
    QTRY_VERIFY(!button->isEnabled());
    // Rows are looked up by file name, so the test does not depend on how the list is sorted or
    // whether it shows folders too.
    list->selectRows({list->fileModel()->rowOf(u"b.htm"_s)});
    QTRY_VERIFY(button->isEnabled());
    QVERIFY(w.form.commands().action(ids::PublishMultiPublish)->isEnabled());
    list->selectRows({});
    QTRY_VERIFY(!button->isEnabled());
    QVERIFY(!w.form.commands().action(ids::FileListMultiCopy)->isEnabled());

    // Pressed, it opens the batch window for publishing; Cancel there writes nothing.
    list->selectRows({list->fileModel()->rowOf(u"a.htm"_s)});
    QTRY_VERIFY(button->isEnabled());
    bool shown = false;
    answerNextDialog<TFolderSelectForm>([&shown](TFolderSelectForm &window) {
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        shown = true;
        QCOMPARE(window.PurposeLabel->text(), u"Publish selected files"_s);
        QTest::mouseClick(window.CancelButton, Qt::LeftButton);
    });
    // The click does not return until the handler has cancelled the window, so the flag and the
    // file can be checked directly after it.
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(shown);
    // The page sits in the folder on display, and unchanged lower-case tags show that no
    // publication touched it.
    QCOMPARE(TestFolders::read(site + u"/a.htm"_s), QByteArray("<p>a</p>\n"));
    QVERIFY(w.ui.messages.isEmpty());
}

// Creates the QApplication these widget tests need and runs the slots. Including the moc output
// afterwards is required because the test class is declared in this source file.
QTEST_MAIN(TestPublishTargets)
#include "tst_publishtargets.moc"
