/*
 * Runs publishing through its window, its menu commands and its toolbar button, then compares the
 * messages shown, the files written and the settings stored with exact expected values. Each test
 * builds a Publisher fixture, queues the scripted user's answers in w.ui and then calls the form
 * or a command. The answers and dialog handlers must be in place before that call, because the
 * dialogs come up inside it. Run state shared by the tests' calls, such as PublishCount,
 * MultipleMode and the override cursor, is checked again after a run, since a leftover would
 * disturb the next one.
 */
#include "common/DialogAnswers.h"
#include "common/MainWindowFixture.h"

#include "app/common/CommandRegistry.h"
#include "app/publish/HTMLPublishTo.h"
#include "app/publish/PublishCommandIds.h"
#include "app/publish/Sendwell95Main.h"
#include "core/shell/Registry.h"
#include "core/shell/SettingsKeys.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include <functional>

using namespace vm::app;
using namespace Qt::StringLiterals;
namespace keys = vm::keys;
namespace settings = vm::settings;

// addColumn and QFETCH pass values through Qt's meta-type system, so the message types have to be
// declared to it. The macro must stand at global scope, which is why the names are fully qualified
// here.
Q_DECLARE_METATYPE(vm::app::MessageIcon)
Q_DECLARE_METATYPE(vm::app::MessageButton)
Q_DECLARE_METATYPE(vm::app::MessageButtons)

namespace {

// These texts are compared as whole strings, so a changed word, full stop or line ending in the
// publisher's messages fails the tests that use them.
const QString noFile = u"No file has been selected for publishing."_s;
const QString changeFolder = u"No file has been selected for publishing.\r\n"
                             u"Do you want to change the publishing folder?"_s;
const QString noFolder = u"No folder has been selected to publish to"_s;
const QString saveFirst = u"File needs to be saved before publishing.\r\nSave it now?"_s;

// Builds the text a successful publication is expected to show. Paths go through
// toNativeSeparators because the tests build them with forward slashes, and the uneven "\r\n\n" is
// part of the exact text.
QString publishedAs(const QString &source, const QString &target)
{
    return QDir::toNativeSeparators(source) + u"\r\n\nhas been published as\r\n\n"_s +
           QDir::toNativeSeparators(target);
}

// One page that exercises several conversions at once: a comment that can be removed, lower-case
// tags, a {{filename}} code to fill in, and text after the closing html tag that must not reach
// the published file.
const QByteArray page =
    "<html><!-- a note -->\r\n<body>{{filename}}</body></html>\r\nafter the end";

// Inherits the fixture's constructors, so a test can pass a callback that writes settings before
// the publisher reads them.
struct Publisher : MainWindowFixture {
    using MainWindowFixture::MainWindowFixture;

    TSendwell95Form &pub() { return form.publishing().publisher(); }
    // Creates a source page under the home folder and returns its path. Without explicit bytes it
    // holds the shared page above, so a test can later compare a copy with that constant.
    QString site(const QString &name, const QByteArray &bytes = page) const
    {
        const QString path = folders.home() + u"/site/"_s + name;
        TestFolders::write(path, bytes);
        return path;
    }
    // mkpath also creates missing parents and succeeds when the folder already exists, so a test
    // may call it without checking first.
    QString folder(const QString &name) const
    {
        const QString path = folders.home() + u"/"_s + name;
        QDir().mkpath(path);
        return path;
    }
    // The publisher holding one file and a folder, as the user would leave them.
    void fill(const QString &file, const QString &publishTo)
    {
        pub().PubFileName->setCurrentText(file);
        pub().PublishTo->setCurrentText(publishTo);
    }
};

// Reads one entry of a numbered history. A key that does not open gives an empty string, so a
// missing history shows up as a failed comparison in the test.
QString numbered(const char *key, int number)
{
    settings::Registry registry;
    if (!registry.openKey(settings::keyText(key), false))
        return {};
    return registry.readString(QString::number(number));
}

// Returns bare file names without subfolders, in QDir's default name order, so lists of several
// files can be compared directly. A folder that does not exist gives an empty list.
QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files);
}

// Clicks a check box or radio button on its box, as the user does.
void clickBox(QAbstractButton *button)
{
    // A failed QVERIFY returns from this helper but not from the test that called it; the failure
    // is still recorded.
    QVERIFY(button->isEnabled());
    // The click goes 8 pixels from the left edge because the widget can be stretched far beyond
    // its label, and a click in the middle of the empty part would not toggle it.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
}

// The run state as every run leaves it, whatever ended it.
void verifyRunStateBack(const TSendwell95Form &pub)
{
    // Covers what a run changes while it is under way. A flag left on here would hold up or alter
    // the following run.
    QVERIFY(!pub.running());
    // The resting value is 1, not 0: outside multiple mode there is one file to publish.
    QCOMPARE(pub.PublishCount, 1);
    QVERIFY(!pub.MultipleMode);
    // Override cursors form a stack, so a null pointer proves that each one set during the run was
    // also restored.
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

// A user who also does something while a message is up.
class InterruptingUser : public ScriptedInteraction {
public:
    // May stay empty, in which case the class behaves just like ScriptedInteraction.
    std::function<void(const Message &)> whileShown;
    MessageButton message(const Message &m) override
    {
        // The callback runs before the scripted answer is given, so whatever it does happens while
        // the publisher is still waiting inside its message.
        if (whileShown)
            whileShown(m);
        return ScriptedInteraction::message(m);
    }
};

} // namespace

// QTest runs the private slots as tests and pairs a slot ending in _data with the one of the same
// name, running the test once for each row.
class TestPublisher : public QObject {
    Q_OBJECT
private slots:
    void checks_giveTheirMessagesAndWriteNothing_data();
    void checks_giveTheirMessagesAndWriteNothing();
    void window_publishesAPageIntoAFolderAndCopiesIt();
    void window_readsItsSettingsAndStoresEachChange();
    void multiple_publishesEveryFileAndStopsTheMessagesOnNo();
    void multiple_keepsTheFirstHundredFiles();
    void run_endedByAnUnclosedCodeGivesTheRunStateBack();
    void run_noRunStartsInsideAnother();
    void oneClick_savesAModifiedUntitledDocumentAndPublishesIt_data();
    void oneClick_savesAModifiedUntitledDocumentAndPublishesIt();
    void oneClick_withoutAStoredFolderAsksForOne();
    void publishButton_hintNamesTheFolderAndCtrlChangesIt();
};

// Rows cover the combinations in which a file, a folder or both are missing. Texts, captions,
// icons and buttons are parallel lists: entry i of each describes message i, so they must keep
// equal lengths within a row.
void TestPublisher::checks_giveTheirMessagesAndWriteNothing_data()
{
    QTest::addColumn<bool>("withFile");
    QTest::addColumn<bool>("withFolder");
    QTest::addColumn<QList<MessageButton>>("answers");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QList<MessageIcon>>("icons");
    QTest::addColumn<QList<MessageButtons>>("buttons");
    QTest::addColumn<bool>("windowShown");
    // Declared as the flags type because the column holds MessageButtons, while MessageButton::Ok
    // alone is a single enum value.
    const MessageButtons ok = MessageButton::Ok;
    const MessageButtons yesNo = MessageButton::Yes | MessageButton::No;
    QTest::newRow("no file, no folder")
        << false << false << QList<MessageButton>{} << QStringList{noFile}
        << QStringList{u"Vellumark"_s} << QList<MessageIcon>{MessageIcon::Error}
        << QList<MessageButtons>{ok} << false;
    // With a folder but no file the publisher asks instead of just stopping. No ends it after that
    // one question, without a window.
    QTest::newRow("no file, a folder, No")
        << false << true << QList<MessageButton>{MessageButton::No} << QStringList{changeFolder}
        << QStringList{u"Vellumark"_s} << QList<MessageIcon>{MessageIcon::Question}
        << QList<MessageButtons>{yesNo} << false;
    // Yes does not skip the error: the question comes first, then the stop message, and the window
    // is up afterwards. That makes two entries in each list though just one answer is queued.
    QTest::newRow("no file, a folder, Yes shows the window after the stop message")
        << false << true << QList<MessageButton>{MessageButton::Yes}
        << QStringList{changeFolder, noFile} << QStringList{u"Vellumark"_s, u"Vellumark"_s}
        << QList<MessageIcon>{MessageIcon::Question, MessageIcon::Error}
        << QList<MessageButtons>{yesNo, ok} << true;
    // The missing folder is reported under a different caption from the missing file, so the
    // caption column is not the same throughout.
    QTest::newRow("a file, no folder shows the window")
        << true << false << QList<MessageButton>{} << QStringList{noFolder}
        << QStringList{u"Sendwell 95"_s} << QList<MessageIcon>{MessageIcon::Error}
        << QList<MessageButtons>{ok} << true;
}

void TestPublisher::checks_giveTheirMessagesAndWriteNothing()
{
    QFETCH(bool, withFile);
    QFETCH(bool, withFolder);
    QFETCH(QList<MessageButton>, answers);
    QFETCH(QStringList, texts);
    QFETCH(QStringList, captions);
    QFETCH(QList<MessageIcon>, icons);
    QFETCH(QList<MessageButtons>, buttons);
    QFETCH(bool, windowShown);
    Publisher w;
    // Created even in rows without a target folder, so the closing check looks at a real, empty
    // folder.
    const QString out = w.folder(u"out"_s);
    // An empty field is how the publisher sees a missing file or folder.
    w.fill(withFile ? w.site(u"page.htm"_s) : QString(), withFolder ? out : QString());
    // Set beforehand so the test can show that bringing up the window clears it.
    w.pub().AutoPublish = true;
    for (MessageButton answer : answers)
        w.ui.answers.enqueue(answer);

    w.pub().PublishFiles();

    QCOMPARE(w.ui.texts(), texts);
    // Indexing w.ui.messages is within bounds here because the comparison above has already
    // returned on a different number of texts.
    for (int i = 0; i < texts.size(); ++i) {
        QCOMPARE(w.ui.messages[i].caption, captions[i]);
        QCOMPARE(w.ui.messages[i].icon, icons[i]);
        QCOMPARE(w.ui.messages[i].buttons, buttons[i]);
    }
    QCOMPARE(w.pub().isVisible(), windowShown);
    // AutoPublish is checked just for rows that bring up the window; the other rows make no
    // promise about it.
    if (windowShown)
        QVERIFY(!w.pub().AutoPublish);
    QVERIFY(filesIn(out).isEmpty());
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    // PublishFiles returns with the window still up in two of the rows, so it is closed by hand
    // before the fixture is destroyed.
    w.pub().hide();
}

// Follows one page through the visible window: fields filled, one option clicked, OK pressed, then
// Cancel to leave. The results are checked after the command has returned.
void TestPublisher::window_publishesAPageIntoAFolderAndCopiesIt()
{
    Publisher w;
    const QString source = w.site(u"Page.htm"_s);
    const QString out = w.folder(u"Out Site"_s);
    const QString copies = w.folder(u"copies"_s);
    w.ui.answers.enqueue(MessageButton::Ok);  // the message
    w.ui.answers.enqueue(MessageButton::Yes); // "Copy to"
    // A failed check inside the handler leaves just the handler. The flag proves that the handler
    // ran and got past the click on OK.
    bool worked = false;
    answerNextDialog<TSendwell95Form>([&](TSendwell95Form &pub) {
        QVERIFY(QTest::qWaitForWindowExposed(&pub));
        QCOMPARE(pub.windowTitle(), u"Vellumark - Publisher"_s);
        pub.PubFileName->setCurrentText(source);
        pub.PublishTo->setCurrentText(out);
        pub.CopyTo[0]->setText(copies);
        clickBox(pub.RemoveCommentsCheck);
        click(pub.OKButton);
        worked = true;
        QVERIFY(pub.isVisible()); // OK in the shown window publishes and keeps it open
        click(pub.CancelButton);
    });
    // The command returns once the handler has closed the window, so the checks below see the
    // finished state.
    w.form.commands().run(ids::PublishSetupPublisher);
    QVERIFY(worked);
    QVERIFY(!w.pub().isVisible());

    const QString target = out + u"/Page.htm"_s;
    QCOMPARE(filesIn(out), QStringList{u"Page.htm"_s});
    const QByteArray published = TestFolders::read(target);
    // Traced from the shared page: the comment is gone, leaving its line break after the tag; html
    // and body are in upper case; {{filename}} has become Page.htm, the name without its folder.
    QVERIFY2(published.startsWith("<HTML>\r\n<BODY>Page.htm</BODY></HTML>"), published);
    QVERIFY(!published.contains("after the end"));
    QCOMPARE(TestFolders::read(copies + u"/Page.htm"_s), page); // the source, not the published
    QCOMPARE(TestFolders::read(source), page);

    // The order matters: the publication is announced first and the copy is asked about
    // afterwards, matching the two queued answers.
    QCOMPARE(w.ui.texts(), (QStringList{publishedAs(source, target),
                                        u"Copy to "_s + QDir::toNativeSeparators(copies)}));
    QCOMPARE(w.ui.messages[0].caption, u"Sendwell 95"_s);
    QCOMPARE(w.ui.messages[0].icon, MessageIcon::Information);
    QCOMPARE(w.ui.messages[0].buttons, MessageButtons(MessageButton::Ok));
    QCOMPARE(w.ui.messages[1].buttons, MessageButton::Yes | MessageButton::No);
    QCOMPARE(w.ui.messages[1].icon, MessageIcon::Question);

    // What the window keeps: the folder and its history, the file list, the option.
    QCOMPARE(settings::read(keys::PublishTo), out);
    // The two histories count differently: the folder list starts at 1, the file list at 0.
    QCOMPARE(numbered(keys::PublishFoldersKey, 1), out);
    QCOMPARE(numbered(keys::PublishRecentFilesKey, 0), source);
    QCOMPARE(settings::read(keys::CopyTo1), copies);
    QVERIFY(settings::read(keys::PublishRemoveComments));
    QVERIFY(w.pub().MatchFolder.isEmpty());
    verifyRunStateBack(w.pub());
}

// Checks both directions of the settings link: stored values show up in the controls, and a change
// in a control is stored at once, without OK.
void TestPublisher::window_readsItsSettingsAndStoresEachChange()
{
    // The values are written from the callback because the form has already loaded its controls by
    // the time the constructor returns.
    Publisher w([](MainWindowFixture &) {
        settings::write(keys::CompactFile, true);
        settings::write(keys::WrapText, false);
        settings::write(keys::LineLength, u"wide"_s); // not a number: the standard length
        settings::write(keys::TagsUpperCase, false);
        settings::write(keys::TagsNoChange, true);
        settings::write(keys::CopyTo2, u"/srv/mirror"_s);
        settings::write(keys::PublishTo, u"/srv/www"_s);
    });
    TSendwell95Form &pub = w.pub();
    QVERIFY(pub.CompactCheck->isChecked());
    // The options depend on one another in a chain: compacting enables the wrap box, and wrapping
    // enables the line length. Here the first is on and the second off, so just the length is
    // disabled.
    QVERIFY(pub.WrapTextCheck->isEnabled());
    QVERIFY(!pub.WrapTextCheck->isChecked());
    QVERIFY(!pub.LineLengthEdit->isEnabled());
    QCOMPARE(pub.LineLengthEdit->value(), 80);
    QVERIFY(pub.NoChangeRadio->isChecked());
    QCOMPARE(pub.CopyTo[1]->text(), u"/srv/mirror"_s);
    QCOMPARE(pub.PublishTo->currentText(), u"/srv/www"_s);
    // The limits of 25 and 200 also bound what a user can store, since the setting is written from
    // this spin box.
    QCOMPARE(pub.LineLengthEdit->minimum(), 25);
    QCOMPARE(pub.LineLengthEdit->maximum(), 200);

    // Shown and exposed first, because simulated mouse clicks need a visible window that has been
    // laid out.
    pub.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pub));
    clickBox(pub.WrapTextCheck);
    QVERIFY(settings::read(keys::WrapText));
    QVERIFY(pub.LineLengthEdit->isEnabled());
    pub.LineLengthEdit->setValue(30);
    // The length is stored as text, which is why the setting could hold "wide" above and is
    // compared with "30" here.
    QCOMPARE(settings::read(keys::LineLength), u"30"_s);
    // Three separate settings stand for one choice, so picking lower case must also clear the
    // no-change setting that was on before.
    clickBox(pub.LowerCaseRadio);
    QVERIFY(!settings::read(keys::TagsUpperCase));
    QVERIFY(settings::read(keys::TagsLowerCase));
    QVERIFY(!settings::read(keys::TagsNoChange));
    // Turning compacting off disables the whole chain below it, including the line length that was
    // enabled a moment ago.
    clickBox(pub.CompactCheck);
    QVERIFY(!settings::read(keys::CompactFile));
    QVERIFY(!pub.WrapTextCheck->isEnabled());
    QVERIFY(!pub.LineLengthEdit->isEnabled());
    // The edits are indexed from 0 while the settings are numbered from 1, so CopyTo[3] belongs to
    // CopyTo4.
    pub.CopyTo[3]->setText(u"/srv/four"_s);
    QCOMPARE(settings::read(keys::CopyTo4), u"/srv/four"_s);
    w.ui.folderAnswers.enqueue(u"/srv/Work"_s);
    QTest::mouseClick(pub.WorkingDirButton, Qt::LeftButton);
    QCOMPARE(settings::read(keys::WorkingDir), u"/srv/Work"_s);
    pub.hide();
}

// Publishes two files in one run and answers No to the offer of further messages, then checks that
// the files, the copies and the history are still complete.
void TestPublisher::multiple_publishesEveryFileAndStopsTheMessagesOnNo()
{
    Publisher w;
    const QString first = w.site(u"one.htm"_s);
    const QString second = w.site(u"two.htm"_s);
    const QString out = w.folder(u"out"_s);
    const QString copies = w.folder(u"copies"_s);
    w.fill(QString(), out);
    w.pub().CopyTo[0]->setText(copies);
    // One entry holding two paths stands for a single file dialog in which both files were picked.
    w.ui.fileAnswers.enqueue({first, second});
    // Were the second file's message not suppressed, it would take the Yes meant for the copy
    // question and the recorded texts would differ.
    w.ui.answers.enqueue(MessageButton::No);  // no more messages
    w.ui.answers.enqueue(MessageButton::Yes); // "Copy to"

    w.form.commands().run(ids::PublishMultipleDocuments);

    QCOMPARE(w.ui.fileRequests.size(), 1);
    QCOMPARE(w.ui.fileRequests[0].caption, u"Select Multiple Files to Publish"_s);
    QVERIFY(w.ui.fileRequests[0].multiple);
    QCOMPARE(filesIn(out), (QStringList{u"one.htm"_s, u"two.htm"_s}));
    QCOMPARE(filesIn(copies), (QStringList{u"one.htm"_s, u"two.htm"_s}));
    // With several files the publication message gains a question and Yes/No buttons. Two files
    // therefore give two messages in total: one for the first file and one for the copies.
    QCOMPARE(w.ui.texts(), (QStringList{publishedAs(first, out + u"/one.htm"_s) +
                                            u"\r\n\nContinue showing this message?"_s,
                                        u"Copy to "_s + QDir::toNativeSeparators(copies)}));
    QCOMPARE(w.ui.messages[0].buttons, MessageButton::Yes | MessageButton::No);
    QCOMPARE(w.ui.messages[0].icon, MessageIcon::Information);
    QVERIFY(w.pub().StopMessages);
    // The field keeps the first file of the selection, while the history puts the latest published
    // file in front.
    QCOMPARE(w.pub().PubFileName->currentText(), first);
    QCOMPARE(numbered(keys::PublishRecentFilesKey, 0), second);
    QCOMPARE(numbered(keys::PublishRecentFilesKey, 1), first);
    verifyRunStateBack(w.pub());

    // The messages stay away for later runs too, until a caller clears the flag.
    w.pub().CopyTo[0]->clear();
    // With the copy folder cleared above, no copy question can come up, so an added message could
    // come just from the publication.
    w.fill(second, out);
    w.pub().OKButtonClick();
    // The list keeps growing over the whole test, so 2 means that this last run added nothing.
    QCOMPARE(w.ui.messages.size(), 2);
}

void TestPublisher::multiple_keepsTheFirstHundredFiles()
{
    Publisher w;
    QStringList chosen;
    // One file more than the limit. The paths need not exist, because this test makes the
    // selection without publishing it.
    for (int i = 0; i < 101; ++i)
        chosen.append(u"/srv/site/page%1.htm"_s.arg(i));
    w.ui.fileAnswers.enqueue(chosen);
    // Called directly rather than through the menu command, so no run follows and the selected
    // list stays in place for the checks. The result is still true when extra files were dropped.
    QVERIFY(w.pub().MultipleButtonClick());
    QCOMPARE(w.ui.texts(), QStringList{u"No more than 100 files can be published at one time.\r\n"
                                       u"The extra files you have selected will be ignored."_s});
    QCOMPARE(w.ui.messages[0].caption, u"Publishing Multiple Files"_s);
    QCOMPARE(w.ui.messages[0].icon, MessageIcon::Error);
    QCOMPARE(w.pub().PublishCount, 100);
    // page0.htm to page99.htm stay in the order they were chosen; page100.htm, the last one, is
    // dropped.
    QCOMPARE(w.pub().PublishList, chosen.mid(0, 100));
    QVERIFY(w.pub().MultipleMode);
    QCOMPARE(w.pub().PubFileName->currentText(), chosen.first());
}

void TestPublisher::run_endedByAnUnclosedCodeGivesTheRunStateBack()
{
    Publisher w;
    // The code is opened with two braces and not closed, which makes the publisher stop with a
    // syntax error part-way through the run.
    const QString broken = w.site(u"broken.htm"_s, "<p>{{filename</p>\r\n");
    const QString good = w.site(u"good.htm"_s);
    const QString out = w.folder(u"out"_s);
    w.fill(broken, out);
    w.pub().PublishFiles();
    QCOMPARE(w.ui.texts(), QStringList{u"Syntax error: Unclosed {{"_s});
    QCOMPARE(w.ui.messages[0].caption, u"Sendwell 95"_s);
    QCOMPARE(w.ui.messages[0].icon, MessageIcon::Error);
    // The failed page leaves nothing in the target folder, not even a partial file.
    QVERIFY(filesIn(out).isEmpty());
    verifyRunStateBack(w.pub());

    // The next run is not held up by the one that ended.
    w.fill(good, out);
    // A running flag left over from the failed run would make this call be refused and the folder
    // stay empty.
    w.pub().PublishFiles();
    QCOMPARE(filesIn(out), QStringList{u"good.htm"_s});
    verifyRunStateBack(w.pub());
}

// Tries to start a second run from inside the first one's message and expects it to be refused
// with a beep, without a message of its own.
void TestPublisher::run_noRunStartsInsideAnother()
{
    Publisher w;
    InterruptingUser user; // in the fixture's user's place for this test
    const QString first = w.site(u"first.htm"_s);
    const QString second = w.site(u"second.htm"_s);
    const QString out = w.folder(u"out"_s);
    w.fill(first, out);
    // Limits the attempt to one. Without it, a message shown by a nested run would call back in
    // here again.
    bool tried = false;
    user.whileShown = [&](const Message &) {
        if (tried)
            return;
        tried = true;
        QVERIFY(w.pub().running());
        // The message shows the normal pointer above the run's hourglass.
        QVERIFY(QApplication::overrideCursor() != nullptr);
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::ArrowCursor);
        // The fields now name the second page, so a nested run that did start would leave
        // second.htm in the folder.
        w.fill(second, out);
        w.pub().PublishFiles();
    };

    w.pub().PublishFiles();

    QVERIFY(tried);
    // The beep is the refusal's sign to the user; the single text below belongs to the outer run,
    // which finishes normally.
    QCOMPARE(user.beeps, 1);
    QCOMPARE(user.texts(), QStringList{publishedAs(first, out + u"/first.htm"_s)});
    QCOMPARE(filesIn(out), QStringList{u"first.htm"_s});
    verifyRunStateBack(w.pub());
}

void TestPublisher::oneClick_savesAModifiedUntitledDocumentAndPublishesIt_data()
{
    QTest::addColumn<MessageButton>("answer");
    QTest::newRow("Yes saves and publishes") << MessageButton::Yes;
    QTest::newRow("No does neither") << MessageButton::No;
}

void TestPublisher::oneClick_savesAModifiedUntitledDocumentAndPublishesIt()
{
    QFETCH(MessageButton, answer);
    // The folder has to be stored before the form loads, and w does not exist yet at that point,
    // so the path is built from the callback's own argument.
    Publisher w([](MainWindowFixture &f) {
        QDir().mkpath(f.folders.home() + u"/out"_s);
        settings::write(keys::PublishTo, f.folders.home() + u"/out"_s);
    });
    const QString out = w.folders.home() + u"/out"_s;
    const QString saved = w.folders.home() + u"/site/new.htm"_s;
    QDir().mkpath(w.folders.home() + u"/site"_s);
    w.docs.FileNewButtonClick();
    w.ds.setText(u"<p>fresh</p>"_s);
    // The save question depends on this flag, so the test stops here if setting the text did not
    // mark the document as modified.
    QVERIFY(w.ds.isModified());
    w.ui.answers.enqueue(answer);
    // Queued for both rows. In the No row it must stay unused, which the empty list of file
    // requests confirms.
    w.ui.fileAnswers.enqueue({saved});

    w.form.commands().run(ids::PublishCurrentDocument);

    // value(0) gives a default message when the list is empty, so a missing question fails the
    // comparison instead of reading past the end. The plain index below relies on that.
    QCOMPARE(w.ui.messages.value(0).text, saveFirst);
    QCOMPARE(w.ui.messages[0].caption, u"Vellumark"_s);
    QCOMPARE(w.ui.messages[0].buttons, MessageButton::Yes | MessageButton::No);
    QVERIFY(!w.pub().isVisible());
    if (answer == MessageButton::No) {
        QCOMPARE(w.ui.messages.size(), 1);
        QVERIFY(w.ui.fileRequests.isEmpty());
        QVERIFY(w.ds.isModified());
        QVERIFY(filesIn(out).isEmpty());
        return;
    }
    QCOMPARE(w.ui.fileRequests.size(), 1);
    QVERIFY(!w.ds.isModified());
    QCOMPARE(TestFolders::read(saved), QByteArray("<p>fresh</p>"));
    // The saved file keeps the text as typed; the published one has upper-case tags and a line
    // ending added.
    QCOMPARE(TestFolders::read(out + u"/new.htm"_s), QByteArray("<P>fresh</P>\r\n"));
    // Skips the save question, which is already checked, and leaves the publication message.
    QCOMPARE(w.ui.texts().mid(1), QStringList{publishedAs(saved, out + u"/new.htm"_s)});
    QVERIFY(w.pub().AutoPublish);
    verifyRunStateBack(w.pub());
}

// With no folder stored, one command has to ask for the folder, store it and then go on to publish
// the open document.
void TestPublisher::oneClick_withoutAStoredFolderAsksForOne()
{
    Publisher w;
    const QString source = w.site(u"kept.htm"_s, "<b>x</b>\r\n");
    const QString out = w.folder(u"chosen"_s);
    QVERIFY(w.docs.OpenDocument(source, false, false, true));
    w.ui.folderAnswers.enqueue(out);
    // The publishing-folder chooser: its folder button, then OK.
    answerNextDialog<THTMLPublishToForm>([](THTMLPublishToForm &chooser) {
        QTest::mouseClick(chooser.PubFileNameButton, Qt::LeftButton);
        click(chooser.OKButton);
    });

    w.form.commands().run(ids::PublishCurrentDocument);

    QCOMPARE(settings::read(keys::PublishTo), out);
    // The page reaches the chosen folder within the same command, so the user does not have to
    // press publish again.
    QCOMPARE(TestFolders::read(out + u"/kept.htm"_s), QByteArray("<B>x</B>\r\n"));
    QCOMPARE(w.ui.texts(), QStringList{publishedAs(source, out + u"/kept.htm"_s)});
    QVERIFY(!w.pub().isVisible());
}

void TestPublisher::publishButton_hintNamesTheFolderAndCtrlChangesIt()
{
    Publisher w([](MainWindowFixture &) {
        settings::write(keys::PublishTo, u"/home/me/upload/site/news"_s);
    });
    QVERIFY(w.showActive());
    QMenu *menu = w.form.menuBar()->findChild<QMenu *>(u"Publish1"_s);
    QVERIFY(menu);
    QCOMPARE(menu->title(), u"P&ublish"_s);
    QCOMPARE(menu->actions().value(0)->text(), u"&Current Document"_s);
    QCOMPARE(menu->actions().value(1)->text(), u"&Multiple Documents..."_s);
    QCOMPARE(menu->actions().value(3)->text(), u"&Publisher..."_s);

    auto *button = w.form.findChild<QToolButton *>(u"PublishButton"_s);
    QVERIFY(button);
    QCOMPARE(button->text(), u"Publish"_s);
    QVERIFY(!button->isEnabled()); // no document yet
    // The hint is read after an Enter event, as when the pointer reaches the button. Sending it
    // directly avoids moving a real pointer.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(button, &enter);
    // A long folder is cut to its last two parts: /home/me/upload/site/news becomes .../site/news.
    QCOMPARE(button->toolTip(), u"Publish file (Ctrl to change folder)\r\n.../site/news"_s);
    QCOMPARE(PublishCommands::publishButtonHint(QString()),
             u"Publish file (Ctrl to change folder)"_s);
    // A folder of just two parts is shown whole, and an empty one above leaves out the second line
    // altogether.
    QCOMPARE(PublishCommands::publishButtonHint(u"/srv/www"_s),
             u"Publish file (Ctrl to change folder)\r\n/srv/www"_s);

    const QString source = w.site(u"page.htm"_s);
    QVERIFY(w.docs.OpenDocument(source, false, false, true));
    // The button may be enabled a little later through the event loop, so the check is repeated
    // until it holds or times out.
    QTRY_VERIFY(button->isEnabled());
    int chooserRuns = 0;
    // Replaces the chooser with a counter, so the click can be checked without a dialog opening
    // and waiting for an answer.
    w.form.publishing().choosePublishFolder = [&chooserRuns] { ++chooserRuns; };
    QTest::mouseClick(button, Qt::LeftButton, Qt::ControlModifier);
    QCOMPARE(chooserRuns, 1);
    QVERIFY(w.ui.messages.isEmpty()); // nothing published
}

// Supplies main with the QApplication that widgets need. The moc file is included below because
// the class with Q_OBJECT is defined in a source file rather than a header.
QTEST_MAIN(TestPublisher)
#include "tst_publisher.moc"
