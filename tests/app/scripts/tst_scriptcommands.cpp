/*
 * Drives the script-inserting commands of a real main window and checks the page text they leave
 * behind. A typical test loads a page, queues the answer for the dialog or message to come, runs
 * the command by its id and reads the text back. The answers have to be queued before the run,
 * because the checks right after it expect the dialog to be finished with. Where something is
 * inserted, a single undo must bring back the exact page; where a run is cancelled or refused,
 * text, selection and undo history must stay as they were.
 */
#include "common/DialogAnswers.h"
#include "common/MainWindowFixture.h"
#include "common/ScriptedInteraction.h"

#include "app/common/CommandRegistry.h"
#include "app/help/HTMLHelpForm.h"
#include "app/help/HelpCommands.h"
#include "app/scripts/HTMLDropLink.h"
#include "app/scripts/HTMLMouseOverForm.h"
#include "app/scripts/HTMLNewButtonScript.h"
#include "app/scripts/ScriptCommandIds.h"
#include "app/scripts/ScriptCommands.h"
#include "core/common/AppPaths.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QDate>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace vm::app;
using namespace Qt::StringLiterals;

namespace {

struct Window : MainWindowFixture {
    std::pair<int, int> selectionNow() const
    {
        const DesignSelection s = ds.selection();
        return {s.start, s.length};
    }
    void run(const char *id) { form.commands().run(QString::fromLatin1(id)); }
    // Comparing the text alone would pass a command that edits the page and then puts it back, so
    // the modified flag and the undo history are checked too. A failed check returns from this
    // helper only: the test is marked as failed, but its remaining lines still run.
    void verifyUntouched(const QString &text, std::pair<int, int> selection)
    {
        QCOMPARE(ds.text(), text);
        QCOMPARE(selectionNow(), selection);
        QVERIFY(!ds.GetEditor()->isModified());
        QVERIFY(!ds.GetEditor()->canUndo());
    }
};

// The tags mix upper and lower case on purpose: the head ends in lower case while the body is in
// capitals, so a search for one spelling would fail. The two U+00FF characters are ordinary page
// content that an insertion must not swallow or replace. The word "here" occurs once, which lets
// the tests find their insertion point by searching for it.
const QString page = u"<HTML>\r\n<head><title>t</title></head>\r\n<BODY>\r\n<P>\u00ff\u00ff</P>\r\n"
                     u"<P>here</P>\r\n</BODY>\r\n</HTML>\r\n"_s;

} // namespace

// Qt Test runs the private slots in the order of their declaration. Each test builds its own
// window or form, so none relies on what an earlier one left.
class TestScriptCommands : public QObject {
    Q_OBJECT
private slots:
    void entriesWaitForADocument();
    void helpOnScriptsShowsTheScriptsTopic();
    void lastModifiedDateGoesInAsOneUndoStep();
    void lastModifiedDateCancelledChangesNothing();
    void timeLimitedImageGoesBeforeTheHeadEndInAnyCase();
    void timeLimitedImageCancelledChangesNothing();
    void timeLimitedImageWithoutHeadEndStops();
    void dropLinkGridKeepsItsEntryRow();
    void dropLinkRefusesTakenAndUnusableNames();
    void dropLinkMenuGoesInAsOneUndoStep();
    void dropLinkCancelledChangesNothing();
    void timeLimitedImageKeepsTheFileCaseAndReadsItsSize();
    void mouseOverFailedCopyNamesTheFileAndChangesNothing();
    void mouseOverPresetCopiesOnlyMissingPictures();
    void mouseOverDeclinedCopyKeepsPageAndDialog();
    void mouseOverCustomImagesNeedTwo();
    void mouseOverSecondButtonExtendsTheBlock();
};

namespace {

// A file that cannot be opened gives an empty array, just as an empty file does, so a caller that
// needs real content has to check for it first.
QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A page saved in a folder of its own, open in the window.
struct SavedPage {
    // This has to stay the first member: folder and path are worked out from it while the struct
    // is being built. The directory and its contents are removed when the struct goes out of
    // scope.
    QTemporaryDir dir;
    QString folder = QDir(dir.path()).filePath(u"site"_s);
    QString path = QDir(folder).filePath(u"index.htm"_s);
    TDocumentEditor *editor = nullptr;
    explicit SavedPage(Window &w, const QString &text = page)
    {
        QDir().mkpath(folder);
        editor = w.loadDocument(text);
        // Slot 0 is merely told its path. Nothing is written to disk here, so the folder exists
        // but index.htm need not.
        w.ds.setFilePath(0, path);
    }
};

// Completes the dialog with the preset pictures and presses OK. Before that it checks the state
// the dialog opens in, so each test using it also covers the defaults.
void presetButton(TMouseOverForm &f, const char *alt)
{
    QCOMPARE(f.windowTitle(), u"Vellumark - \"MouseOver\" Button"_s);
    QVERIFY(f.Preset1->isChecked());
    QVERIFY(f.ChangeBoth->isChecked());
    // The fields for the user's own pictures stay locked while a preset is chosen.
    QVERIFY(!f.NormalImageEdit->isEnabled());
    QVERIFY(!f.TextIsLinkCheck->isEnabled());
    f.AltTextEdit->setText(QString::fromUtf8(alt));
    f.LinkTextEdit->setText(u"Home"_s);
    // The check box was disabled a moment ago with no link text; typing the text is what unlocks
    // it.
    QVERIFY(f.TextIsLinkCheck->isEnabled());
    click(f.OKButton);
}

} // namespace

void TestScriptCommands::entriesWaitForADocument()
{
    Window w;
    QAction *date = w.form.commands().action(ids::ScriptsLastModifiedDate);
    QAction *image = w.form.commands().action(ids::ScriptsTimeLimitedImage);
    QVERIFY(!date->isEnabled());
    QVERIFY(!image->isEnabled());
    w.loadDocument(page);
    QVERIFY(date->isEnabled());
    QVERIFY(image->isEnabled());
    QToolButton *button = w.form.findChild<QToolButton *>(u"ScriptsButton"_s);
    QVERIFY(button);
    QCOMPARE(button->toolTip(), u"Menu of JavaScripts"_s);
    QMenu *menu = w.form.scripts().ScriptsMenu;
    // The button has to share the menu object of the form, not hold a copy, or the two could drift
    // apart.
    QCOMPARE(button->defaultAction()->menu(), menu);
    QCOMPARE(button->popupMode(), QToolButton::InstantPopup);
    QStringList entries;
    // Separators have no text of their own, so they are written as "-" to make their place in the
    // menu part of the comparison.
    for (QAction *a : menu->actions())
        entries << (a->isSeparator() ? u"-"_s : a->text());
    QCOMPARE(entries, (QStringList{u"DropDown Links Menu"_s, u"Time-limited Image"_s,
                                   u"\"MouseOver\" Button"_s, u"\"Last Modified\" Date"_s, u"-"_s,
                                   u"&Help on Scripts"_s}));
    QCOMPARE(w.form.commands().action(ids::ToolsScripts)->text(), u"S&cripts"_s);
}

void TestScriptCommands::helpOnScriptsShowsTheScriptsTopic()
{
    Window w;
    QAction *entry = w.form.commands().action(ids::ScriptsHelp);
    QVERIFY(w.form.scripts().ScriptsMenu->actions().contains(entry));
    // With or without a document, the entry opens the help window at the scripts' page.
    for (bool withDocument : {false, true}) {
        if (withDocument)
            w.loadDocument(page);
        // On the second pass the window is still open from the first. Hiding it makes the later
        // visibility check depend on this pass's trigger.
        if (THelpForm *f = w.form.help().helpForm())
            f->hide();
        QVERIFY(entry->isEnabled());
        entry->trigger();
        THelpForm *f = w.form.help().helpForm();
        QVERIFY(f);
        QTRY_VERIFY(f->isVisible());
        QCOMPARE(f->source().fileName(), u"scripts.html"_s);
    }
    QVERIFY(w.ui.messages.isEmpty());
}

void TestScriptCommands::lastModifiedDateGoesInAsOneUndoStep()
{
    Window w;
    TDocumentEditor *editor = w.loadDocument(page);
    // An image on the clipboard shows that the insertion does not go by way of the clipboard: a
    // paste would have replaced it with text.
    QGuiApplication::clipboard()->setImage(QImage(4, 4, QImage::Format_RGB32));
    const int at = int(page.indexOf(u"here"));
    editor->select(at, 4);
    // The quotes in the answer end up inside a JavaScript string, where each one must be escaped
    // with a backslash to keep the string from ending early.
    w.ui.textAnswers.enqueue(u"Changed \"on\""_s);
    w.run(ids::ScriptsLastModifiedDate);
    QCOMPARE(w.ui.inputRequests.size(), 1);
    QCOMPARE(w.ui.inputRequests[0].heading, u"Text to appear before date:"_s);
    QCOMPARE(w.ui.inputRequests[0].initial, u"Page last modified on"_s);
    const QString text = w.ds.text();
    // The start of the page up to the selection has to be unchanged, with the script following at
    // exactly that point.
    QVERIFY(text.startsWith(page.left(at) + u"<!-- **Script - Date Last Modified** -->\r\n"_s));
    QVERIFY(text.contains(u"document.write(\"Changed \\\"on\\\" \" + DayName"_s));
    // The marker characters of the page stay; the selected word stays selected.
    QVERIFY(text.contains(u"<P>\u00ff\u00ff</P>"_s));
    // The selection has moved along with the text: its start now lies behind the inserted script,
    // but it still covers the same four letters.
    const auto [start, length] = w.selectionNow();
    QCOMPARE(text.mid(start, length), u"here"_s);
    QVERIFY(!QGuiApplication::clipboard()->image().isNull());
    QVERIFY(w.ui.messages.isEmpty());
    editor->undo();
    QCOMPARE(w.ds.text(), page);
}

void TestScriptCommands::lastModifiedDateCancelledChangesNothing()
{
    Window w;
    TDocumentEditor *editor = w.loadDocument(page);
    editor->select(5, 3);
    // No text answer is queued for this run. The request is still recorded, which shows that the
    // command got as far as asking before it gave up.
    w.run(ids::ScriptsLastModifiedDate);
    QCOMPARE(w.ui.inputRequests.size(), 1);
    w.verifyUntouched(page, {5, 3});
}

void TestScriptCommands::timeLimitedImageGoesBeforeTheHeadEndInAnyCase()
{
    Window w;
    TDocumentEditor *editor = w.loadDocument(page);
    const int at = int(page.indexOf(u"<P>here"));
    editor->select(at, 0);
    // The checks below run inside the dialog, and a failed one leaves just the lambda. The flag
    // shows afterwards that the dialog opened and that its first checks were passed.
    bool centred = false;
    answerNextDialog<TNewButtonScriptForm>([&](TNewButtonScriptForm &f) {
        QCOMPARE(f.windowTitle(), u"Vellumark - Time-limited Button Script"_s);
        QCOMPARE(f.DateEdit->date(), QDate::currentDate());
        QCOMPARE(f.PeriodEdit->value(), 30);
        QCOMPARE(f.PeriodEdit->maximum(), 700);
        verifyCentredOnWorkArea(f);
        centred = true;
        f.DateEdit->setDate(QDate(2026, 5, 4));
        f.PeriodEdit->setValue(10);
        f.AltTextEdit->setText(u"it's"_s);
        f.AdditionalTextEdit->setText(u"<B>New</B>"_s);
        click(f.OKButton);
    });
    w.run(ids::ScriptsTimeLimitedImage);
    QVERIFY(centred);
    const QString text = w.ds.text();
    // The function goes directly before the end of the head, whose lower-case spelling must be
    // found and kept.
    QVERIFY(text.contains(u"<!-- **End of time-limited image script** -->\r\n</head>"_s));
    // The call goes where the cursor stood. The date 4 May 2026 is written as day, month, year,
    // followed by the period of 10. No picture was chosen, hence the empty name and the sizes 0,0.
    // The apostrophe becomes a character reference, and each less-than sign becomes \x3C,
    // JavaScript's own spelling of it, so that the script holds no literal tag.
    const QString call = u"<SCRIPT LANGUAGE= \"JavaScript\" TYPE=\"text/javascript\"><!--\r\n"
                         u"ntm(4,5,2026,10,\"\",0,0,\"it&#39;s\",\"\\x3CB>New\\x3C/B>\");//-->"
                         u"</SCRIPT>\r\n<P>here"_s;
    QVERIFY2(text.contains(call), qPrintable(text));
    QVERIFY(text.contains(u"<P>\u00ff\u00ff</P>"_s));
    // The function in the head and the call in the body are two places in the page, yet one undo
    // has to take back both.
    editor->undo();
    QCOMPARE(w.ds.text(), page);
}

void TestScriptCommands::timeLimitedImageCancelledChangesNothing()
{
    Window w;
    TDocumentEditor *editor = w.loadDocument(page);
    editor->select(10, 2);
    answerNextDialog<TNewButtonScriptForm>([](TNewButtonScriptForm &f) { click(f.CancelButton); });
    w.run(ids::ScriptsTimeLimitedImage);
    w.verifyUntouched(page, {10, 2});
}

void TestScriptCommands::timeLimitedImageWithoutHeadEndStops()
{
    Window w;
    // The one end tag of a head stands inside an HTML comment, so it must not count as a place to
    // insert.
    const QString fragment = u"<P>no head <!-- </HEAD> --></P>\r\n"_s;
    w.loadDocument(fragment);
    answerNextDialog<TNewButtonScriptForm>([](TNewButtonScriptForm &f) { click(f.OKButton); });
    w.run(ids::ScriptsTimeLimitedImage);
    QCOMPARE(w.ui.texts(), QStringList{u"Cannot find </HEAD> tag."_s});
    // Nothing was selected after loading, so the expected selection is the start of the page with
    // no length.
    w.verifyUntouched(fragment, {0, 0});
}

void TestScriptCommands::mouseOverPresetCopiesOnlyMissingPictures()
{
    Window w;
    SavedPage p(w);
    // A picture of the user's under a preset name stays as it is.
    const QByteArray own = bytesOf(vm::common::findDataFile(u"psbtn2up.gif"_s));
    QVERIFY(!own.isEmpty());
    QFile up(QDir(p.folder).filePath(u"psbtn1up.gif"_s));
    QVERIFY(up.open(QIODevice::WriteOnly));
    up.write(own);
    up.close();
    const int at = int(page.indexOf(u"<P>here"));
    p.editor->select(at, 0);
    // Answers the question whether the preset images should be copied to the page's folder.
    w.ui.answers.enqueue(MessageButton::Yes);
    answerNextDialog<TMouseOverForm>([](TMouseOverForm &f) { presetButton(f, "Home page"); });
    w.run(ids::ScriptsMouseOverButton);
    QCOMPARE(w.ui.messages.size(), 1);
    QVERIFY(w.ui.messages[0].text.startsWith(u"You will need to have the preset images"_s));
    QCOMPARE(bytesOf(up.fileName()), own);
    // These two were absent from the folder, so they must now match the program's own data files
    // byte for byte.
    for (const char *kind : {"dn", "on"}) {
        const QString name = u"psbtn1"_s + QString::fromLatin1(kind) + u".gif"_s;
        QCOMPARE(bytesOf(QDir(p.folder).filePath(name)), bytesOf(vm::common::findDataFile(name)));
    }
    const QString text = w.ds.text();
    QVERIFY(text.contains(u"abut1up=new Image(); abut1up.src=\"psbtn1up.gif\";"_s));
    QVERIFY(text.contains(u"abut1down=new Image(); abut1down.src=\"psbtn1dn.gif\";"_s));
    QVERIFY(text.contains(u"<!-- **End of MouseOver Button Script** --></head>"_s));
    // No link address was given, so the link points to the button's own name. The visible text
    // "Home" stands inside the link, after the picture, because it was entered as link text.
    QVERIFY2(
        text.contains(u"<A HREF=\"#abut1\" onMouseover = \"butn_down('abut1',0)\" "
                      u"onMouseout = \"butn_up('abut1')\" onClick = \"butn_down('abut1',1)\">"
                      u"<IMG SRC=\"psbtn1up.gif\" ALT=\"Home page\" WIDTH=80 HEIGHT=24 BORDER=0 "
                      u"NAME=\"abut1\" ALIGN=MIDDLE>&nbsp;Home</A>\r\n<P>here"_s),
        qPrintable(text));
    QVERIFY(text.contains(u"<P>\u00ff\u00ff</P>"_s));
    // After a successful insertion the dialog is not kept, so the next run starts afresh.
    QVERIFY(!w.form.scripts().keptMouseOverForm());
    p.editor->undo();
    QCOMPARE(w.ds.text(), page);
}

void TestScriptCommands::mouseOverDeclinedCopyKeepsPageAndDialog()
{
    Window w;
    SavedPage p(w);
    w.ui.answers.enqueue(MessageButton::No);
    answerNextDialog<TMouseOverForm>([](TMouseOverForm &f) { presetButton(f, "kept"); });
    w.run(ids::ScriptsMouseOverButton);
    QCOMPARE(w.ui.messages.size(), 1);
    w.verifyUntouched(page, {0, 0});
    // SavedPage does not write index.htm itself, so a folder with just that file and an empty
    // folder are both accepted. What matters is that no picture was copied.
    QVERIFY(QDir(p.folder).entryList(QDir::Files) == QStringList{u"index.htm"_s} ||
            QDir(p.folder).entryList(QDir::Files).isEmpty());
    // The dialog comes back with what was typed.
    bool seen = false;
    // The declined copy kept the dialog alive, so this second run must show the same text instead
    // of the defaults. The flag proves that the dialog did come up.
    answerNextDialog<TMouseOverForm>([&](TMouseOverForm &f) {
        QCOMPARE(f.AltTextEdit->text(), u"kept"_s);
        seen = true;
        click(f.CancelButton);
    });
    w.run(ids::ScriptsMouseOverButton);
    QVERIFY(seen);
    // Cancelling, unlike declining the copy, lets go of the kept dialog.
    QVERIFY(!w.form.scripts().keptMouseOverForm());
    w.verifyUntouched(page, {0, 0});
}

void TestScriptCommands::mouseOverCustomImagesNeedTwo()
{
    Window w;
    SavedPage p(w);
    bool refused = false;
    answerNextDialog<TMouseOverForm>([&](TMouseOverForm &f) {
        f.CustomImages->click();
        QVERIFY(f.NormalImageEdit->isEnabled());
        // The over image is left empty. The refusal is about the missing choice, so the named
        // picture does not have to exist.
        f.NormalImageEdit->setText(QDir(p.folder).filePath(u"Pics/Up.GIF"_s));
        click(f.OKButton);
        // A refused OK must leave the dialog open for correction. The test then has to cancel it,
        // otherwise the command would not come to an end.
        QVERIFY(f.isVisible());
        refused = w.ui.texts() == QStringList{u"Please choose a normal and a mouse-over image."_s};
        click(f.CancelButton);
    });
    w.run(ids::ScriptsMouseOverButton);
    QVERIFY(refused);
    w.verifyUntouched(page, {0, 0});
}

void TestScriptCommands::mouseOverSecondButtonExtendsTheBlock()
{
    Window w;
    SavedPage p(w);
    // Only the folder is made. The two pictures stay absent, so their sizes cannot be read.
    QDir(p.folder).mkpath(u"Pics"_s);
    // The same answers serve both runs, so any difference between the two buttons comes from the
    // numbering in the page and not from the input.
    auto custom = [&](TMouseOverForm &f) {
        f.CustomImages->click();
        f.NormalImageEdit->setText(QDir(p.folder).filePath(u"Pics/Up.GIF"_s));
        f.OverImageEdit->setText(QDir(p.folder).filePath(u"Pics/Over.GIF"_s));
        f.ChangeMouseOver->click();
        click(f.OKButton);
    };
    answerNextDialog<TMouseOverForm>(custom);
    w.run(ids::ScriptsMouseOverButton);
    answerNextDialog<TMouseOverForm>(custom);
    w.run(ids::ScriptsMouseOverButton);
    const QString text = w.ds.text();
    // The references keep the files' case; a picture that cannot be read has no sizes.
    QVERIFY2(text.contains(u"abut2up=new Image();abut2up.src=\"./Pics/Up.GIF\";\r\n"
                           u"//2 **End of Up buttons**"_s),
             qPrintable(text));
    // The numbering goes on from the block already in the page: the second button is abut2 in the
    // script as well as in its link.
    QVERIFY(text.contains(u"abut2on=new Image(); abut2on.src=\"./Pics/Over.GIF\";"_s));
    QVERIFY(text.contains(u"<A HREF=\"#abut2\" onMouseover"_s));
    // One count means that the second run extended the first block and did not add another. The
    // closing marker is not counted, since it has "End of" between the asterisks and the name.
    QCOMPARE(text.count(u"**MouseOver Button Script**"_s), 1);
}

namespace {

// Writes each row as "text|location". A cell without an item reads as empty, so the entry row at
// the bottom appears as a bare "|".
QStringList rows(const QTableWidget *grid)
{
    QStringList list;
    for (int r = 0; r < grid->rowCount(); ++r) {
        const QTableWidgetItem *a = grid->item(r, 0);
        const QTableWidgetItem *b = grid->item(r, 1);
        list << (a ? a->text() : QString()) + u"|"_s + (b ? b->text() : QString());
    }
    return list;
}

void addEntry(TDropLinkForm &f, const QString &text, const QString &location)
{
    f.LinkTextEdit->setText(text);
    f.LinkURLEdit->setText(location);
    click(f.AddButton);
}

} // namespace

void TestScriptCommands::dropLinkGridKeepsItsEntryRow()
{
    // The page text holds two start markers, so the suggested name carries the next number, 3.
    TDropLinkForm f(u"<!-- **DropDown Menu Start** --><!-- **DropDown Menu Start** -->"_s, {});
    QCOMPARE(f.LinkNameEdit->text(), u"LinkList3"_s);
    // An empty grid still has its one entry row, which is where the next link will go.
    QCOMPARE(f.Grid->rowCount(), 1);
    addEntry(f, u"A"_s, u"a.htm"_s);
    addEntry(f, u"B"_s, u"b.htm"_s);
    addEntry(f, u"C"_s, u"c.htm"_s);
    QCOMPARE(rows(f.Grid), (QStringList{u"A|a.htm"_s, u"B|b.htm"_s, u"C|c.htm"_s, u"|"_s}));
    QVERIFY(f.LinkTextEdit->text().isEmpty());
    // Delete on the empty entry row removes nothing.
    f.Grid->selectRow(3);
    click(f.DeleteButton);
    QCOMPARE(f.Grid->rowCount(), 4);
    // Row 2 is C. Moving it up swaps it with B, and the current row follows the entry to row 1.
    f.Grid->selectRow(2);
    f.UpButtonClick();
    QCOMPARE(rows(f.Grid).mid(0, 3), (QStringList{u"A|a.htm"_s, u"C|c.htm"_s, u"B|b.htm"_s}));
    QCOMPARE(f.Grid->currentRow(), 1);
    // Row 2 is now B, the last real entry, with the empty entry row below it.
    f.Grid->selectRow(2);
    f.DownButtonClick(); // the last entry stays above the entry row
    QCOMPARE(f.Grid->currentRow(), 2);
    f.Grid->selectRow(0);
    f.DownButtonClick();
    QCOMPARE(rows(f.Grid).mid(0, 3), (QStringList{u"C|c.htm"_s, u"A|a.htm"_s, u"B|b.htm"_s}));
    f.Grid->selectRow(1);
    click(f.DeleteButton);
    QCOMPARE(rows(f.Grid), (QStringList{u"C|c.htm"_s, u"B|b.htm"_s, u"|"_s}));
    // The double click takes C out of the grid and puts its text and location back into the edit
    // fields, ready to be changed and added again.
    f.Grid->selectRow(0);
    f.GridDblClick();
    QCOMPARE(f.LinkTextEdit->text(), u"C"_s);
    QCOMPARE(f.LinkURLEdit->text(), u"c.htm"_s);
    QCOMPARE(rows(f.Grid), (QStringList{u"B|b.htm"_s, u"|"_s}));
}

void TestScriptCommands::dropLinkRefusesTakenAndUnusableNames()
{
    Window w;
    // This menu has no start marker; the select element's name alone must be enough to push the
    // suggestion on to LinkList2.
    w.loadDocument(u"<form name=f><select NAME='LinkList1'></select></form>"_s);
    QStringList seen;
    answerNextDialog<TDropLinkForm>([&](TDropLinkForm &f) {
        QCOMPARE(f.LinkNameEdit->text(), u"LinkList2"_s);
        // One name for each refusal: taken except for its case, empty, and starting with a digit.
        // OK has to leave the dialog open every time.
        for (const QString &name : {u"linklist1"_s, u""_s, u"2nd"_s}) {
            f.LinkNameEdit->setText(name);
            click(f.OKButton);
            QVERIFY(f.isVisible());
        }
        seen = w.ui.texts();
        click(f.CancelButton);
    });
    w.run(ids::ScriptsDropLinks);
    // The message repeats the name as it was typed, not as it stands in the page. The last text
    // comes from the shared constant, so a new wording there needs no change here.
    QCOMPARE(seen, (QStringList{u"A menu named linklist1 already exists.\r\nPlease enter a new "
                                u"name or delete the existing menu."_s,
                                u"Please enter a menu name."_s,
                                QString::fromLatin1(vm::scripts::MenuNameRule)}));
}

void TestScriptCommands::dropLinkMenuGoesInAsOneUndoStep()
{
    Window w;
    TDocumentEditor *editor = w.loadDocument(page);
    QGuiApplication::clipboard()->setText(u"kept on the clipboard"_s);
    const int at = int(page.indexOf(u"here"));
    editor->select(at, 4);
    answerNextDialog<TDropLinkForm>([](TDropLinkForm &f) {
        QCOMPARE(f.windowTitle(), u"Vellumark - DropDown Link List"_s);
        verifyCentredOnWorkArea(f);
        addEntry(f, u"Page A"_s, u"a.htm"_s);
        click(f.OKButton);
    });
    w.run(ids::ScriptsDropLinks);
    const QString text = w.ds.text();
    // The shared script goes in front of the head's end while the menu itself goes to the cursor,
    // and the single undo below has to cover both.
    QVERIFY(text.contains(u"<!-- **End of DropLinks List** -->\r\n\r\n</head>"_s));
    QVERIFY(text.contains(u"<FORM NAME=\"FormList1\">\r\n<SELECT NAME=\"LinkList1\">\r\n"
                          u"<OPTION Value=\"a.htm\">Page A\r\n</SELECT>"_s));
    QVERIFY(text.contains(u"<P>\u00ff\u00ff</P>"_s));
    const auto [start, length] = w.selectionNow();
    QCOMPARE(text.mid(start, length), u"here"_s);
    // The menu ends right before the selected word, so it was inserted ahead of the selection and
    // did not replace it.
    QVERIFY(text.mid(0, start).endsWith(u"<!-- **DropDown Menu End** -->"_s));
    QCOMPARE(QGuiApplication::clipboard()->text(), u"kept on the clipboard"_s);
    QVERIFY(w.ui.messages.isEmpty());
    editor->undo();
    QCOMPARE(w.ds.text(), page);
}

void TestScriptCommands::dropLinkCancelledChangesNothing()
{
    Window w;
    TDocumentEditor *editor = w.loadDocument(page);
    editor->select(10, 2);
    answerNextDialog<TDropLinkForm>([](TDropLinkForm &f) {
        // An entry is added before cancelling, to show that work done inside the dialog does not
        // reach the page.
        addEntry(f, u"A"_s, u"a.htm"_s);
        click(f.CancelButton);
    });
    w.run(ids::ScriptsDropLinks);
    w.verifyUntouched(page, {10, 2});
}

void TestScriptCommands::timeLimitedImageKeepsTheFileCaseAndReadsItsSize()
{
    Window w;
    SavedPage p(w);
    QVERIFY(QDir(p.folder).mkpath(u"Pics"_s));
    const QString picture = QDir(p.folder).filePath(u"Pics/New.GIF"_s);
    // A preset picture is copied under a mixed-case name, which gives the command a readable file
    // whose size is known to be 80 by 24.
    QVERIFY(QFile::copy(vm::common::findDataFile(u"psbtn1up.gif"_s), picture));
    answerNextDialog<TNewButtonScriptForm>([&](TNewButtonScriptForm &f) {
        f.ImageEdit->setText(picture);
        f.DateEdit->setDate(QDate(2026, 1, 2));
        click(f.OKButton);
    });
    w.run(ids::ScriptsTimeLimitedImage);
    // The full path has become relative to the page's folder with its capitals intact. The period
    // is the default 30, and the two texts were left empty.
    QVERIFY2(w.ds.text().contains(u"ntm(2,1,2026,30,\"./Pics/New.GIF\",80,24,\"\",\"\");"_s),
             qPrintable(w.ds.text()));
    QVERIFY(w.ui.messages.isEmpty());
}

void TestScriptCommands::mouseOverFailedCopyNamesTheFileAndChangesNothing()
{
    Window w;
    SavedPage p(w);
    // The page's folder is gone: the first copy cannot be made.
    QVERIFY(QDir(p.folder).removeRecursively());
    w.ui.answers.enqueue(MessageButton::Yes);
    answerNextDialog<TMouseOverForm>([](TMouseOverForm &f) { presetButton(f, "x"); });
    w.run(ids::ScriptsMouseOverButton);
    // The first message is the question about copying, the second the error.
    QCOMPARE(w.ui.messages.size(), 2);
    const QString expected =
        u"Error copying first image file - aborting JavaScript insertion\r\n"_s +
        QDir::toNativeSeparators(QDir(p.folder).filePath(u"psbtn1up.gif"_s)) + u": "_s;
    QVERIFY2(w.ui.messages[1].text.startsWith(expected), qPrintable(w.ui.messages[1].text));
    // The expected text ends in a colon and a blank, so anything beyond it is the reason for the
    // failure. The reason's wording is left open.
    QVERIFY(w.ui.messages[1].text.size() > expected.size());
    QVERIFY(!QFileInfo::exists(p.folder));
    w.verifyUntouched(page, {0, 0});
    // The failure keeps the dialog for another try, as a declined copy does and a finished
    // insertion does not.
    QVERIFY(w.form.scripts().keptMouseOverForm());
}

// Supplies main() with an application object. The moc file has to be included below because the
// test class is declared in this source file, not in a header.
QTEST_MAIN(TestScriptCommands)
#include "tst_scriptcommands.moc"
