/*
 * Drives the global find and replace command through its own dialogs, over files written to a site
 * folder under the fixture's home. GlobalReplaceClick puts up modal windows, so a test arms the
 * answers first: run() sets a timer that fills in the input dialog, and a second whenShown waits
 * for the result grid. Replies to message boxes are likewise queued in ui.answers before the
 * click. The checks after the click then look at the files on disk, the recorded messages, the
 * panel's selection, the open documents or the report.
 */
#include "common/MainWindowFixture.h"

#include "app/common/CommandRegistry.h"
#include "app/common/ReportPanel.h"
#include "app/replace/GlobalReplaceCommandIds.h"
#include "app/replace/GlobalReplaceCommands.h"
#include "app/replace/HTMLFindReplaceForm.h"
#include "app/replace/HTMLGlobalReport.h"
#include "app/workspace/filepanel/FileListBox.h"
#include "app/workspace/filepanel/FilePanel.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

using namespace vm::app;
using namespace Qt::StringLiterals;

namespace {

// Works the modal window of type Form once it is the one up, leaving others alone until then,
// so that several windows of one command can be answered in turn. One that never comes fails
// the test and closes whatever is up.
template <typename Form> void whenShown(std::function<void(Form &)> answer)
{
    // The timer belongs to qApp because whenShown returns before any window is up; it is the event
    // loop of the modal window opened later that makes it tick.
    auto *timer = new QTimer(qApp);
    // The ten seconds run from this call, not from the moment the command starts, so two answers
    // armed together for one command share nearly the same deadline.
    const QDeadlineTimer deadline(10000);
    // Everything is captured by copy, since the arguments and locals of whenShown are gone by the
    // first tick.
    QObject::connect(timer, &QTimer::timeout, qApp, [timer, deadline, answer] {
        // With two timers armed, the one for the result form also ticks while the input dialog is
        // up. The cast then gives null and it waits on, which is what keeps the answers in turn.
        if (auto *form = qobject_cast<Form *>(QApplication::activeModalWidget())) {
            // The timer stops before the answer runs: clicks in the answer may process events, and
            // another tick would answer the same window twice. Its deletion is deferred because
            // this lambda is still running as its slot.
            timer->deleteLater();
            timer->stop();
            answer(*form);
            // A failed check leaves the window up: it is closed, so the command ends.
            if (form->isVisible())
                form->reject();
            return;
        }
        // Looked at only after the window test, so a window that is up on a late tick is still
        // answered.
        if (deadline.hasExpired()) {
            timer->deleteLater();
            timer->stop();
            // Closing comes before QFAIL because QFAIL returns from the lambda, and a window left
            // up would keep the command from ending.
            if (QWidget *up = QApplication::activeModalWidget())
                up->close();
            QFAIL(QByteArray("no ") + Form::staticMetaObject.className() + " came up");
        }
    });
    timer->start(5);
}

// The main window over a site folder shown in the file panel.
struct Site {
    // Must stay declared before folder, whose initializer reads w.folders; members are initialized
    // in the order of their declaration.
    MainWindowFixture w;
    QString folder = w.folders.home() + u"/site"_s;

    QString path(const QString &name) const { return folder + u'/' + name; }
    void write(const QString &name, const QByteArray &bytes) const
    {
        TestFolders::write(path(name), bytes);
    }
    QByteArray read(const QString &name) const { return TestFolders::read(path(name)); }
    // Call it before select(), which looks names up in the list filled here. The wide mask lets
    // files other than pages be listed, so that a test can select notes.txt as well.
    void show()
    {
        QDir().mkpath(folder);
        QVERIFY(w.form.filePanel().DirectoryListBox1Change(folder));
        list()->setMask(u"*.*"_s);
    }
    TFileListBox *list() const { return w.form.filePanel().FileListBox1; }
    // Turns names into rows of the list. A name that is not listed gives -1 and fails the check,
    // so nothing is selected rather than a smaller set than the test asked for.
    void select(const QStringList &names)
    {
        QList<int> rows;
        for (const QString &name : names)
            rows.append(list()->fileModel()->rowOf(name));
        QVERIFY(!rows.contains(-1));
        list()->selectRows(rows);
    }
    QStringList selected() const
    {
        QStringList names;
        for (int row : list()->selectedRows())
            names.append(list()->entry(row));
        return names;
    }
    GlobalReplaceCommands &command() const { return w.form.globalReplace(); }
    // Fills in the input dialog and runs it with Replace All or Find All.
    void run(const QString &find, const QString &replacement, bool replaceAll,
             bool showLines = false)
    {
        // The texts are captured by copy because run() returns before the dialog opens; references
        // to its parameters would be dead by then.
        whenShown<TFindReplaceForm>([=](TFindReplaceForm &input) {
            input.setFindText(find);
            input.setReplaceText(replacement);
            // Set either way, so the result does not hang on the state the dialog starts with.
            input.ShowLinesCheck->setChecked(showLines);
            QTest::mouseClick(replaceAll ? input.ReplaceAllButton : input.FindAllButton,
                              Qt::LeftButton);
        });
    }
};

// Joins the two cells of each row as "a.htm|    3 replacements", from the top row down, so a
// comparison checks the sorting along with the contents. Both cells of a row need an item, as the
// text is read from it directly.
QStringList gridRows(const TGlobalReplaceForm &result)
{
    QStringList rows;
    for (int i = 0; i < result.StringGrid1->rowCount(); ++i)
        rows.append(result.StringGrid1->item(i, 0)->text() + u'|' +
                    result.StringGrid1->item(i, 1)->text());
    return rows;
}

} // namespace

// Each test builds its own Site, so the messages, queued answers and open documents of one are not
// seen by the next.
class TestGlobalReplace : public QObject {
    Q_OBJECT
private slots:
    void inputDialog_needsAFindText_andStartsWithTheLastTexts();
    void replaceAll_asksThenShowsTheCountsAndCopiesThem();
    void findAll_writesNothing_andSelectsTheFilesFound();
    void headingSort_countsAsNumbersInTurn();
    void reload_onlyTheRewrittenDocuments_askingForAModifiedOne();
    void showLines_putsTheMatchesLinesInTheReportView();
};

void TestGlobalReplace::inputDialog_needsAFindText_andStartsWithTheLastTexts()
{
    Site s;
    s.show();
    s.command().LastFind = u"old"_s;
    s.command().LastReplace = u"new"_s;
    s.command().LastCase = true;
    // Guards against a command that returns without showing a dialog: the timer would not have
    // fired yet, and the checks inside the answer would be skipped unnoticed.
    bool seen = false;
    whenShown<TFindReplaceForm>([&](TFindReplaceForm &input) {
        seen = true;
        QCOMPARE(input.windowTitle(), u"Vellumark - Global Find and Replace"_s);
        QCOMPARE(input.findText(), u"old"_s);
        QCOMPARE(input.replaceText(), u"new"_s);
        QVERIFY(input.CaseCheck->isChecked());
        QVERIFY(input.FindAllButton->isEnabled());
        input.setFindText(QString());
        QVERIFY(!input.FindAllButton->isEnabled());
        QVERIFY(!input.ReplaceAllButton->isEnabled());
        QTest::mouseClick(input.CancelButton, Qt::LeftButton);
    });
    QVERIFY(!s.command().inGlobalReplace());
    s.command().GlobalReplaceClick();
    QVERIFY(seen);
    QVERIFY(s.w.ui.messages.isEmpty());
    // The dialog's find text was emptied before Cancel, so finding "old" here shows that a
    // cancelled dialog does not write its texts back.
    QCOMPARE(s.command().LastFind, u"old"_s);
}

void TestGlobalReplace::replaceAll_asksThenShowsTheCountsAndCopiesThem()
{
    Site s;
    // The search for "Table" leaves case aside and so counts three matches, including the TABLE
    // that already equals the replacement.
    s.write(u"a.htm"_s, "table Table TABLE\n");
    s.write(u"b.htm"_s, "nothing\r\n");
    // Selected with the others, but expected neither in the grid nor changed on disk: the command
    // passes this file over.
    s.write(u"notes.txt"_s, "table");
    s.show();
    s.select({u"a.htm"_s, u"b.htm"_s, u"notes.txt"_s});
    s.w.ui.answers << MessageButton::Yes;
    s.run(u"Table"_s, u"TABLE"_s, true);
    QString copied;
    whenShown<TGlobalReplaceForm>([&](TGlobalReplaceForm &result) {
        QCOMPARE(result.windowTitle(), u"Vellumark - Global Replace"_s);
        QCOMPARE(gridRows(result),
                 (QStringList{u"a.htm|    3 replacements"_s, u"b.htm|    None found"_s}));
        QCOMPARE(result.StringGrid1->horizontalHeaderItem(0)->text(), u"File"_s);
        QCOMPARE(result.StringGrid1->horizontalHeaderItem(1)->text(), u"Found"_s);
        // No document is open in this test, so there is nothing to reload and the form has a plain
        // OK. The reload test expects the opposite pair, a label and no OK.
        QVERIFY(result.OKButton);
        QVERIFY(!result.ReloadLabel);
        // Copying puts up the second recorded message, after the question that precedes the
        // replacing.
        QTest::mouseClick(result.CopyButton, Qt::LeftButton);
        copied = QApplication::clipboard()->text();
        QTest::mouseClick(result.OKButton, Qt::LeftButton);
    });
    s.command().GlobalReplaceClick();

    QCOMPARE(s.w.ui.messages.size(), 2);
    QCOMPARE(s.w.ui.messages[0].text,
             u"The requested text will be replaced\r\nin all the selected documents. Continue?"_s);
    QCOMPARE(s.w.ui.messages[0].caption, u"Global Replace"_s);
    QCOMPARE(s.w.ui.messages[0].icon, MessageIcon::Question);
    QCOMPARE(s.w.ui.messages[1].text, u"Details have been copied to the clipboard."_s);
    // The headings and rows are copied in grid order, with a run of dots behind each cell, the
    // last one included, and CRLF at the end of each line.
    QCOMPARE(copied, u"File................Found................\r\n"
                     "a.htm................    3 replacements................\r\n"
                     "b.htm................    None found................\r\n"_s);
    // The lone line feed survives: replacing does not convert the file's line ends.
    QCOMPARE(s.read(u"a.htm"_s), QByteArray("TABLE TABLE TABLE\n"));
    QCOMPARE(s.read(u"notes.txt"_s), QByteArray("table"));
    QCOMPARE(s.command().LastFind, u"Table"_s);
    QCOMPARE(s.command().LastReplace, u"TABLE"_s);
    QVERIFY(!s.command().LastFindOnly);
}

void TestGlobalReplace::findAll_writesNothing_andSelectsTheFilesFound()
{
    Site s;
    s.write(u"a.htm"_s, "<b>x</b>");
    s.write(u"b.htm"_s, "<i>y</i>");
    s.write(u"c.htm"_s, "<b>z</b><b>");
    s.show();
    s.select({u"a.htm"_s, u"b.htm"_s, u"c.htm"_s});
    // "<B>" finds "<b>" but not "</b>", so c.htm with "<b>z</b><b>" counts two. The replacement
    // text is filled in on purpose, to show that Find All leaves it unused.
    s.run(u"<B>"_s, u"<strong>"_s, false);
    whenShown<TGlobalReplaceForm>([&](TGlobalReplaceForm &result) {
        QCOMPARE(gridRows(result),
                 (QStringList{u"a.htm|    1 occurrence"_s, u"b.htm|    None found"_s,
                              u"c.htm|    2 occurrences"_s}));
        // Narrows the panel's selection from the three files searched to those with a match, so
        // b.htm drops out.
        QTest::mouseClick(result.SelectButton, Qt::LeftButton);
        QTest::mouseClick(result.OKButton, Qt::LeftButton);
    });
    s.command().GlobalReplaceClick();
    QVERIFY(s.w.ui.messages.isEmpty()); // Find All asks nothing
    QCOMPARE(s.selected(), (QStringList{u"a.htm"_s, u"c.htm"_s}));
    QCOMPARE(s.read(u"c.htm"_s), QByteArray("<b>z</b><b>"));
    QVERIFY(s.command().LastFindOnly);
}

void TestGlobalReplace::headingSort_countsAsNumbersInTurn()
{
    Site s;
    // The counts are 1000, 999, 0 and 1. Compared as text, "1000" would come before "999"; as
    // numbers the order is c, d, b, a, with "None found" taken as zero.
    s.write(u"a.htm"_s, QByteArray("x ").repeated(1000));
    s.write(u"b.htm"_s, QByteArray("x ").repeated(999));
    s.write(u"c.htm"_s, "none");
    s.write(u"d.htm"_s, "x");
    s.show();
    s.select({u"a.htm"_s, u"b.htm"_s, u"c.htm"_s, u"d.htm"_s});
    s.run(u"x"_s, QString(), false);
    whenShown<TGlobalReplaceForm>([&](TGlobalReplaceForm &result) {
        QHeaderView *heading = result.StringGrid1->horizontalHeader();
        // The event goes to the viewport, which is where a header view receives its mouse input.
        // Ten pixels into the section keeps clear of the edge, where a double click would act on
        // the resize handle.
        const auto doubleClick = [heading](int column) {
            QTest::mouseDClick(heading->viewport(), Qt::LeftButton, {},
                               QPoint(heading->sectionViewportPosition(column) + 10, 5));
        };
        doubleClick(1);
        QCOMPARE(gridRows(result),
                 (QStringList{u"c.htm|    None found"_s, u"d.htm|    1 occurrence"_s,
                              u"b.htm|999 occurrences"_s, u"a.htm|1000 occurrences"_s}));
        // A second double click on the same heading turns the order round; the heading of the
        // other column then starts upwards again.
        doubleClick(1);
        QCOMPARE(gridRows(result).first(), u"a.htm|1000 occurrences"_s);
        QCOMPARE(gridRows(result).last(), u"c.htm|    None found"_s);
        doubleClick(0);
        QCOMPARE(gridRows(result).first(), u"a.htm|1000 occurrences"_s);
        doubleClick(0);
        QCOMPARE(gridRows(result).first(), u"d.htm|    1 occurrence"_s);
        QTest::mouseClick(result.OKButton, Qt::LeftButton);
    });
    s.command().GlobalReplaceClick();
}

void TestGlobalReplace::reload_onlyTheRewrittenDocuments_askingForAModifiedOne()
{
    Site s;
    s.write(u"a.htm"_s, "<b>a</b>");
    s.write(u"b.htm"_s, "<b>b</b>");
    s.write(u"c.htm"_s, "<i>c</i>");
    s.show();
    for (const char *name : {"a.htm", "b.htm", "c.htm"})
        QVERIFY(s.w.docs.OpenDocument(s.path(QString::fromLatin1(name)), false, false, true));
    // Gives the slot whose path ends in the name, or -1 when the document is not open; the check
    // below stops the test before a -1 is used as a slot.
    const auto slotOf = [&s](const QString &name) {
        for (int slot = 0; slot < 20; ++slot) {
            if (s.w.ds.SlotInUse(slot) && s.w.ds.filePath(slot).endsWith(name))
                return slot;
        }
        return -1;
    };
    const int a = slotOf(u"a.htm"_s);
    const int b = slotOf(u"b.htm"_s);
    const int c = slotOf(u"c.htm"_s);
    QVERIFY(a >= 0 && b >= 0 && c >= 0);
    // Three cases are set up: a is unmodified and its file will be rewritten, b is modified and
    // its file will be rewritten, c is modified but its file has no match. The edits stay in
    // memory, so the search still sees the files as written above.
    s.w.ds.setText(u"edited b"_s, b);
    s.w.ds.setModified(true, b);
    s.w.ds.setText(u"edited c"_s, c);
    s.w.ds.setModified(true, c);
    s.w.ds.activate(a);

    s.select({u"a.htm"_s, u"b.htm"_s, u"c.htm"_s});
    s.w.ui.answers << MessageButton::Yes; // the question before replacing; b's gets its default
    s.run(u"<b>"_s, u"<em>"_s, true);
    whenShown<TGlobalReplaceForm>([&](TGlobalReplaceForm &result) {
        QVERIFY(result.ReloadLabel);
        QCOMPARE(result.ReloadLabel->text(), u"Reload open documents?"_s);
        QVERIFY(!result.OKButton);
        QTest::mouseClick(result.YesButton, Qt::LeftButton);
    });
    s.command().GlobalReplaceClick();

    // One question before replacing and one for b. The modified c brings none, because its file
    // was not rewritten.
    QCOMPARE(s.w.ui.messages.size(), 2);
    QCOMPARE(s.w.ui.messages[1].text,
             u"b.htm has unsaved changes, and Global Replace changed its file. Reload it and lose "
             "your changes?"_s);
    QCOMPARE(s.w.ui.messages[1].defaultButton, MessageButton::No);
    // Reloaded without a question, as a had no changes to lose. Only the opening tag differs,
    // since "</b>" does not contain "<b>".
    QCOMPARE(s.w.ds.text(a), u"<em>a</b>"_s);
    QVERIFY(!s.w.ds.isModified(a));
    // The default answer is No, so b keeps both its edited text and its modified mark although its
    // file has changed on disk.
    QCOMPARE(s.w.ds.text(b), u"edited b"_s);
    QVERIFY(s.w.ds.isModified(b));
    // c's file had no match: it was not rewritten, and its document was left alone.
    QCOMPARE(s.w.ds.text(c), u"edited c"_s);
    QCOMPARE(s.read(u"c.htm"_s), QByteArray("<i>c</i>"));
}

void TestGlobalReplace::showLines_putsTheMatchesLinesInTheReportView()
{
    Site s;
    s.write(u"a.htm"_s, "one <b>x</b> two <b>y</b>\r\nend");
    s.show();
    s.select({u"a.htm"_s});
    s.run(u"<b>"_s, QString(), false, true);
    whenShown<TGlobalReplaceForm>(
        [&](TGlobalReplaceForm &result) { QTest::mouseClick(result.OKButton, Qt::LeftButton); });
    s.command().GlobalReplaceClick();
    TReportPanel &report = *s.w.form.ReportPanel;
    QVERIFY(report.isShowing());
    // Each match is shown with the rest of its line: the first from the start of the line, the
    // second from just behind the first match, hence "x</b> two <b>y</b>". The dashes separate two
    // matches of one file, and the line "end" without a match is left out.
    QCOMPARE(report.lines(), (QStringList{u"==================== a.htm ===================="_s,
                                          u"one <b>x</b> two <b>y</b>"_s, u"--------------------"_s,
                                          u"x</b> two <b>y</b>"_s}));
}

QTEST_MAIN(TestGlobalReplace)
#include "tst_globalreplace.moc"
