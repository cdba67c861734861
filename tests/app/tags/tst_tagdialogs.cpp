/*
 * Drives the tag dialogs from opening to the text they leave in the document. A test loads a page,
 * sets the selection, registers a handler with answerNextDialog and then runs a command by its id.
 * The handler checks and fills the open dialog and presses a button, and when the command returns
 * the test compares text, caret and undo state. The handler must be registered before the command
 * runs, since the dialog holds the command until it is answered. File choices and questions are
 * answered from queues in w.ui, which also records what was asked.
 */
#include "common/DialogAnswers.h"
#include "common/MainWindowFixture.h"
#include "common/ScriptedInteraction.h"

#include "app/colouring/ColouringCommands.h"
#include "app/common/CommandRegistry.h"
#include "app/tags/HTMLAppletForm.h"
#include "app/tags/HTMLBodyForm.h"
#include "app/tags/HTMLDivForm.h"
#include "app/tags/HTMLFontTag.h"
#include "app/tags/HTMLFormForm.h"
#include "app/tags/HTMLFrameWizForm1.h"
#include "app/tags/HTMLIFrame.h"
#include "app/tags/HTMLImage.h"
#include "app/tags/HTMLLink.h"
#include "app/tags/HTMLListForm.h"
#include "app/tags/HTMLMailToForm.h"
#include "app/tags/HTMLMeta.h"
#include "app/tags/HTMLRuleForm.h"
#include "app/tags/HTMLSelectForm.h"
#include "app/tags/HTMLSizeForm.h"
#include "app/tags/HTMLSoundForm.h"
#include "app/tags/TableColourGrid.h"
#include "app/tags/TagCommandIds.h"
#include "app/tags/TagCommands.h"
#include "app/tags/TagDialogCommands.h"
#include "core/common/AppPaths.h"
#include "core/shell/Registry.h"
#include "core/shell/SettingsKeys.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

using namespace vm::app;
using namespace Qt::StringLiterals;

namespace {

// Extends the shared fixture with direct access to the tag commands and their dialogs, and with
// checks that several tests share.
struct Window : MainWindowFixture {
    TagCommands &tags = form.tags();
    TagDialogCommands &dialogs = form.tags().dialogs();

    std::pair<int, int> selectionNow() const
    {
        const DesignSelection s = ds.selection();
        return {s.start, s.length};
    }
    // Takes the plain character ids of the ids namespace, so tests need not convert them.
    void run(const char *id) { form.commands().run(QString::fromLatin1(id)); }
    // Compares more than the text: an edit that was made and then reversed would leave the same
    // text but set the modified flag or an undo step. A failing check returns from this helper
    // alone, and the calling test goes on.
    void verifyUntouched(const QString &text, std::pair<int, int> selection)
    {
        QCOMPARE(ds.text(), text);
        QCOMPARE(selectionNow(), selection);
        QVERIFY(!ds.GetEditor()->isModified());
        QVERIFY(!ds.GetEditor()->canUndo());
    }
};

// The page has a keywords tag for the meta dialog to read, a charset tag it has to keep, and body
// text where "page" and "the" occur in differing case for the word list.
const QString metaPage = u"<html><head lang=en>\r\n<meta charset=\"utf-8\">\r\n<META NAME="
                         u"\"keywords\" CONTENT=\"a,b\">\r\n<title>t</title></head>\r\n<body>"
                         u"The page, the PAGE and the Index.</body></html>"_s;

} // namespace

class TestTagDialogs : public QObject {
    Q_OBJECT
private slots:
    void cancel_inEachDialogLeavesTheDocumentAsItWas_data();
    void cancel_inEachDialogLeavesTheDocumentAsItWas();
    void meta_okWritesTheFreshSetInOneUndoStep();
    void meta_keywordListAndAddToKeywords();
    void meta_anUnreadableExclusionListIsNamedAndNothingIsListed();
    void body_commentsTheOldTagAndInsertsTheNewOneInOneStep();
    void link_replacesTheSelectionWhateverWasRecorded();
    void mailTo_replacesTheSelection();
    void image_fillsTheSizeFromTheChosenPicture();
    void image_sizesWebpAndSvgPictures();
    void rule_asPrefilledWritesHrBeforeALineBreak();
    void div_offersThePagesClassesAndWritesTheStyleWithoutBraces();
    void font_withNothingChosenInsertsNothing();
    void iframe_isItsOwnInsertionAndNotRepeated();
    void frames_applyApplyOkInsertsOneFramesetAndThreeFrames();
    void frames_removingTheBodyTagsIsOneStepWithTheFrameset();
    void field_eachKindShowsItsFieldsAndWritesItsTag_data();
    void field_eachKindShowsItsFieldsAndWritesItsTag();
    void field_sizeUpDownFillsTheEmptiedFieldAndTheImageIsChosenFromThePanel();
    void list_enablesTheChoicesOfItsKindAndWritesItsItems();
    void form_wrapsTheSelectionInOneStepWhateverWasRecorded();
    void select_writesOneOptionALine();
    void sound_choosesTheFileFromThePanelsFolderAndWritesItFromThePage();
    void applet_withParametersClosesInTheStartText();
    void buttons_standOnTheirPagesAndRecordTheClick();
};

// Pairs a command with the object name of the dialog it should open. Frameset and frame share one
// dialog, and so do the eleven form field commands in the loop, whose rows are named after their
// ids.
void TestTagDialogs::cancel_inEachDialogLeavesTheDocumentAsItWas_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("dialog");
    QTest::newRow("link") << QString::fromLatin1(ids::TagsLinkButtonClick) << u"LinkForm"_s;
    QTest::newRow("mail-to") << QString::fromLatin1(ids::TagsMailToButtonClick) << u"MailToForm"_s;
    QTest::newRow("image") << QString::fromLatin1(ids::TagsImageButtonClick) << u"ImageForm"_s;
    QTest::newRow("rule") << QString::fromLatin1(ids::TagsRuleButtonClick) << u"RuleForm"_s;
    QTest::newRow("division") << QString::fromLatin1(ids::TagsDivButtonClick) << u"DivForm"_s;
    QTest::newRow("font") << QString::fromLatin1(ids::TagsFaceButtonClick) << u"FontTagForm"_s;
    QTest::newRow("inline frame") << QString::fromLatin1(ids::TagsIFrameButtonClick)
                                  << u"IFrameForm"_s;
    QTest::newRow("body") << QString::fromLatin1(ids::TagsBodyButtonClick) << u"BodyForm"_s;
    QTest::newRow("meta") << QString::fromLatin1(ids::TagsMetaButtonClick) << u"HTMLMetaForm"_s;
    QTest::newRow("frameset") << QString::fromLatin1(ids::TagsFrameSetButtonClick)
                              << u"FrameWizForm"_s;
    QTest::newRow("frame") << QString::fromLatin1(ids::TagsFrameButtonClick) << u"FrameWizForm"_s;
    QTest::newRow("list") << QString::fromLatin1(ids::TagsListButtonClick) << u"ListForm"_s;
    QTest::newRow("form") << QString::fromLatin1(ids::TagsFormButtonClick) << u"FormForm"_s;
    for (const char *id :
         {ids::TagsTextButtonClick, ids::TagsPasswordButtonClick, ids::TagsHiddenButtonClick,
          ids::TagsFileButtonClick, ids::TagsImageFieldButtonClick, ids::TagsTextAreaButtonClick,
          ids::TagsRadioButtonClick, ids::TagsCheckBoxButtonClick, ids::TagsSubmitButtonClick,
          ids::TagsResetButtonClick, ids::TagsButtonButtonClick})
        QTest::newRow(id) << QString::fromLatin1(id) << u"SizeForm"_s;
    QTest::newRow("select") << QString::fromLatin1(ids::TagsSelectButtonClick) << u"SelectForm"_s;
    QTest::newRow("multimedia") << QString::fromLatin1(ids::TagsSoundButtonClick) << u"SoundForm"_s;
    QTest::newRow("applet") << QString::fromLatin1(ids::TagsAppletButtonClick) << u"AppletForm"_s;
}

// Runs once for every row above and cancels the dialog. The selection is not empty, so a command
// that cut or moved it before asking would be caught.
void TestTagDialogs::cancel_inEachDialogLeavesTheDocumentAsItWas()
{
    QFETCH(QString, command);
    QFETCH(QString, dialog);
    Window w;
    w.loadDocument(metaPage)->select(60, 4);
    // Without this flag the test would also pass for a command that opens no dialog at all, as the
    // document would be untouched then too.
    bool shown = false;
    answerNextDialog<QDialog>([&](QDialog &form) {
        QCOMPARE(form.objectName(), dialog);
        // Set after the name check, so it also vouches for the right dialog having opened.
        shown = true;
        // Opening the meta dialog writes nothing back.
        QCOMPARE(w.ds.text(), metaPage);
        QVERIFY(!w.ds.GetEditor()->canUndo());
        // The handler knows the form just as a QDialog, so the button is looked up by its object
        // name.
        click(form.findChild<QPushButton *>(u"CancelButton"_s));
    });
    w.form.commands().run(command);
    QVERIFY(shown);
    w.verifyUntouched(metaPage, {60, 4});
}

void TestTagDialogs::meta_okWritesTheFreshSetInOneUndoStep()
{
    Window w;
    vm::settings::write(vm::keys::MetaCopyright, u"Ann"_s);
    TDocumentEditor *editor = w.loadDocument(metaPage);
    answerNextDialog<THTMLMetaForm>([](THTMLMetaForm &form) {
        QCOMPARE(form.windowTitle(), u"Vellumark - Meta Tags"_s);
        QCOMPARE(form.KeywordMemo->text(), u"a,b"_s);
        QCOMPARE(form.RatingEdit->text(), u"General"_s);
        // The stored name is extended for display. The check of the setting near the end shows
        // that the extended text is not stored in its place, or it would grow with each use.
        QVERIFY(form.CopyrightEdit->text().startsWith(u"Ann - "_s));
        form.DontIndexCheck->setChecked(true);
        form.ReplyToEdit->setText(u"ann@example.org"_s);
        click(form.OKButton);
    });
    w.run(ids::TagsMetaButtonClick);
    const QString text = w.ds.text();
    // The new set starts right after the head tag, whose attribute survives.
    QVERIFY(text.startsWith(u"<html><head lang=en>\r\n<META NAME=\"keywords\" CONTENT=\"a,b\">\r\n"
                            u"<META NAME=\"rating\" CONTENT=\"General\">\r\n"_s));
    QVERIFY(text.contains(u"<META NAME=\"robots\" CONTENT=\"NOINDEX,FOLLOW\">\r\n"_s));
    // The new set ends with the generator tag. The charset tag, which the dialog does not manage,
    // comes after it instead of being dropped.
    QVERIFY(text.contains(u"<META NAME=\"Generator\" CONTENT=\"Vellumark 3.0c\">\r\n"
                          u"<meta charset=\"utf-8\">\r\n<title>t</title>"_s));
    // The old keywords tag has been taken out, not left beside the new one.
    QCOMPARE(text.count(u"keywords"_s), 1);
    // The reply address is remembered in the settings for the next page.
    QCOMPARE(vm::settings::read(vm::keys::MetaEMail), u"ann@example.org"_s);
    QCOMPARE(vm::settings::read(vm::keys::MetaCopyright), u"Ann"_s);
    editor->undo();
    QCOMPARE(w.ds.text(), metaPage);
    // Taking out the old tags and inserting the new ones form a single step, so nothing is left to
    // undo after the first one.
    QVERIFY(!editor->canUndo());
}

// Follows a word from the page into the list, from there into the keywords, and finally into the
// exclusion list. That list is a file in the user's data folder with one word on each line.
void TestTagDialogs::meta_keywordListAndAddToKeywords()
{
    Window w;
    const QString exclusions = vm::common::userDataFile(u"exwords.txt"_s);
    TestFolders::write(exclusions, "the\r\nand\r\n");
    w.loadDocument(metaPage);
    answerNextDialog<THTMLMetaForm>([&](THTMLMetaForm &form) {
        // The keyword sheet is not among the tabs until its button has been pressed.
        QCOMPARE(form.PageControl->indexOf(form.KeywordsSheet), -1);
        click(form.KeywordButton);
        QCOMPARE(form.PageControl->currentWidget(), form.KeywordsSheet);
        // The taken-out keywords tag is not read: "a,b" gives no word.
        QCOMPARE(form.KeyList->count(), 2);
        // "page" and "PAGE" count as one word, shown in the spelling met first. "The", "the" and
        // "and" are missing because the exclusion list names them, whatever their case.
        QCOMPARE(form.KeyList->item(0)->text(), u"      2    page"_s);
        QCOMPARE(form.KeyList->item(1)->text(), u"      1    Index"_s);
        form.KeyList->item(0)->setSelected(true);
        form.KeyList->item(1)->setSelected(true);
        click(form.AddKeyButton);
        // The chosen words are added behind the existing ones, separated by commas, and the dialog
        // then returns to its first sheet.
        QCOMPARE(form.KeywordMemo->text(), u"a,b,page,Index"_s);
        QCOMPARE(form.PageControl->currentWidget(), form.GeneralSheet);
        form.PageControl->setCurrentWidget(form.KeywordsSheet);
        // The earlier selection is cleared so that "Index" alone goes to the exclusion list.
        form.KeyList->clearSelection();
        form.KeyList->item(1)->setSelected(true);
        click(form.AddExButton);
        // The exclusion list is written as soon as its button is pressed. Cancelling the dialog
        // does not take that back, as the file's contents show afterwards.
        click(form.CancelButton);
    });
    w.run(ids::TagsMetaButtonClick);
    QCOMPARE(w.ui.texts(), QStringList{u"Words successfully saved to exclude list"_s});
    QCOMPARE(TestFolders::read(exclusions), QByteArray("the\r\nand\r\nIndex\r\n"));
}

// A read error must not pass for an empty exclusion list, which would list every common word. The
// sheet therefore stays closed, and one message names the file.
void TestTagDialogs::meta_anUnreadableExclusionListIsNamedAndNothingIsListed()
{
    Window w;
    // A folder where the list should be cannot be read as a file.
    QVERIFY(QDir().mkpath(vm::common::userDataFile(u"exwords.txt"_s)));
    w.loadDocument(metaPage);
    answerNextDialog<THTMLMetaForm>([&](THTMLMetaForm &form) {
        click(form.KeywordButton);
        QCOMPARE(form.KeyList->count(), 0);
        QCOMPARE(form.PageControl->indexOf(form.KeywordsSheet), -1);
        click(form.CancelButton);
    });
    w.run(ids::TagsMetaButtonClick);
    QCOMPARE(w.ui.messages.size(), 1);
    QVERIFY(w.ui.messages[0].text.contains(u"exwords.txt"_s));
}

// The old body tag is turned into a comment instead of being deleted, and the new one goes in at
// the caret. Position 30 is right behind "Hi": 6 for the html tag, 20 for the body tag, 2 for the
// line break and 2 for the word.
void TestTagDialogs::body_commentsTheOldTagAndInsertsTheNewOneInOneStep()
{
    Window w;
    const QString text = u"<html><body bgcolor=white>\r\nHi\r\n</body>"_s;
    TDocumentEditor *editor = w.loadDocument(text);
    editor->select(30, 0);
    // A recorded Alt does not leave the old tag commented without a new one.
    w.tags.LastClickShift = {false, true, false};
    answerNextDialog<TBodyForm>([](TBodyForm &form) {
        QCOMPARE(form.windowTitle(), u"Vellumark - Body Tags"_s);
        form.ColourChecks[TBodyForm::Text]->setChecked(true);
        form.ColourGrids[TBodyForm::Text]->cell(9)->click(); // Red
        click(form.OKButton);
    });
    w.run(ids::TagsBodyButtonClick);
    QCOMPARE(w.ds.text(), u"<html><!-- <body bgcolor=white> -->\r\nHi<BODY TEXT=\"Red\">\r\n"
                          u"</body>"_s);
    // The comment marks in front of the caret add 5 and 4 characters, which makes 9, and the new
    // tag has 17, so the caret ends up at 56.
    QCOMPARE(w.selectionNow(), std::make_pair(30 + 9 + 17, 0));
    editor->undo();
    QCOMPARE(w.ds.text(), text);
    // Commenting out and inserting must undo together, otherwise one undo would leave the page
    // without a working body tag.
    QVERIFY(!editor->canUndo());
}

// The selection becomes the link's text and is written back inside the new element. The recorded
// Alt, which makes the bold button leave out its start tag, has no effect here.
void TestTagDialogs::link_replacesTheSelectionWhateverWasRecorded()
{
    Window w;
    TDocumentEditor *editor = w.loadDocument(u"see here now"_s);
    editor->select(4, 4);
    w.tags.LastClickShift = {false, true, false};
    answerNextDialog<TLinkForm>([](TLinkForm &form) {
        // The dialog takes its text from the selection, so that replacing the selection loses
        // nothing.
        QCOMPARE(form.LinkTextEdit->text(), u"here"_s);
        form.URLEdit->setText(u"a.htm"_s);
        click(form.OKButton);
    });
    w.run(ids::TagsLinkButtonClick);
    QCOMPARE(w.ds.text(), u"see <A HREF=\"a.htm\">here</A> now"_s);
    // The style sheet choice leaves the selection in place.
    editor->select(0, 3);
    answerNextDialog<TLinkForm>([](TLinkForm &form) {
        form.StyleSheetRadio->setChecked(true);
        form.URLEdit->setText(u"s.css"_s);
        click(form.OKButton);
    });
    w.run(ids::TagsLinkButtonClick);
    QVERIFY(w.ds.text().startsWith(
        u"<LINK REL=\"stylesheet\" HREF=\"s.css\" TYPE=\"text/css\">see <A"_s));
}

// The address is typed bare and the dialog adds the scheme. The selected "me" serves as the link
// text.
void TestTagDialogs::mailTo_replacesTheSelection()
{
    Window w;
    w.loadDocument(u"write me"_s)->select(6, 2);
    answerNextDialog<TMailToForm>([](TMailToForm &form) {
        QCOMPARE(form.windowTitle(), u"Vellumark - Mailto Address"_s);
        QCOMPARE(form.LinkTextEdit->text(), u"me"_s);
        form.AddressEdit->setText(u"a@b.org"_s);
        click(form.OKButton);
    });
    w.run(ids::TagsMailToButtonClick);
    QCOMPARE(w.ds.text(), u"write <A HREF=\"mailto:a@b.org\">me</A>"_s);
}

// Covers both ways of naming a picture, by the file panel and by typing, and that the size is
// taken from the file itself.
void TestTagDialogs::image_fillsTheSizeFromTheChosenPicture()
{
    Window w;
    const QString folder = w.folders.home() + u"/site"_s;
    QVERIFY(QDir().mkpath(folder + u"/pics"_s));
    // Width and height differ, so a mix-up of the two would show.
    QImage picture(23, 17, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QVERIFY(picture.save(folder + u"/pics/Shot.JPEG"_s, "JPEG"));
    TDocumentEditor *editor = w.loadDocument(u"x"_s);
    // The document needs a path, because references to chosen files are written relative to its
    // folder.
    w.ds.setFilePath(w.ds.activeSlot(), folder + u"/page.htm"_s);
    editor->select(0, 1);
    // Queued before the dialog opens, since pressing the image button takes this answer in place
    // of a real file panel.
    w.ui.fileAnswers.enqueue({folder + u"/pics/Shot.JPEG"_s});
    answerNextDialog<TImageForm>([](TImageForm &form) {
        QCOMPARE(form.windowTitle(), u"Vellumark - Insert Image"_s);
        form.ImageButton->click();
        QCOMPARE(form.ImageEdit->text(), u"./pics/Shot.JPEG"_s);
        QCOMPARE(form.WidthEdit->text(), u"23"_s);
        QCOMPARE(form.HeightEdit->text(), u"17"_s);
        // An emptied size writes no bare WIDTH=.
        form.WidthEdit->clear();
        // Quotes within the text have to be written as &quot;, or they would end the attribute
        // early.
        form.AltEdit->setText(u"a \"shot\""_s);
        click(form.OKButton);
    });
    w.run(ids::TagsImageButtonClick);
    // The tag goes in front of the selected "x" and does not replace it. The height keeps its
    // value although the width was cleared.
    QCOMPARE(w.ds.text(),
             u"<IMG SRC=\"./pics/Shot.JPEG\" ALT=\"a &quot;shot&quot;\" HEIGHT=17>x"_s);
    // A typed reference is found from the document's folder.
    w.loadDocument(QString());
    w.ds.setFilePath(w.ds.activeSlot(), folder + u"/page.htm"_s);
    answerNextDialog<TImageForm>([](TImageForm &form) {
        form.ImageEdit->setText(u"pics/Shot.JPEG"_s);
        // Setting the text from code leaves the size to be asked for, so the test calls the method
        // itself.
        form.fillSize();
        QCOMPARE(form.WidthEdit->text(), u"23"_s);
        click(form.CancelButton);
    });
    w.run(ids::TagsImageButtonClick);
    QVERIFY(w.ds.text().isEmpty());
}

// Checks that a size is read from an SVG file and that the file panel offers both formats by name.
void TestTagDialogs::image_sizesWebpAndSvgPictures()
{
    Window w;
    const QString folder = w.folders.home() + u"/site"_s;
    QVERIFY(QDir().mkpath(folder));
    QFile svg(folder + u"/plan.svg"_s);
    QVERIFY(svg.open(QIODevice::WriteOnly));
    // The sizes carry a unit, and the fields must show the bare numbers 120 and 80.
    svg.write("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"120px\" height=\"80px\"/>");
    svg.close();
    w.loadDocument(QString());
    w.ds.setFilePath(w.ds.activeSlot(), folder + u"/page.htm"_s);
    w.ui.fileAnswers.enqueue({folder + u"/plan.svg"_s});
    answerNextDialog<TImageForm>([](TImageForm &form) {
        form.ImageButton->click();
        QCOMPARE(form.WidthEdit->text(), u"120"_s);
        QCOMPARE(form.HeightEdit->text(), u"80"_s);
        click(form.CancelButton);
    });
    w.run(ids::TagsImageButtonClick);
    QVERIFY(!w.ui.fileRequests.isEmpty());
    // value(0) gives an empty string if the request has no filter, so the check below fails
    // cleanly and prints what it found.
    const QString pictures = w.ui.fileRequests.last().filters.value(0);
    QVERIFY2(pictures.contains(u"*.webp"_s) && pictures.contains(u"*.svg"_s), qPrintable(pictures));
}

void TestTagDialogs::rule_asPrefilledWritesHrBeforeALineBreak()
{
    Window w;
    w.loadDocument(u"ab"_s)->select(1, 0);
    answerNextDialog<TRuleForm>([](TRuleForm &form) {
        // The up-down control starts at 2 while the field beside it is empty. The empty field
        // counts, so the rule is written without a size.
        QCOMPARE(form.SizeUpDown->value(), 2);
        QVERIFY(form.SizeEdit->text().isEmpty());
        click(form.OKButton);
    });
    w.run(ids::TagsRuleButtonClick);
    QCOMPARE(w.ds.text(), u"a<HR>\r\nb"_s);
    // The caret stops before the added line break: 1 for "a" and 4 for the tag.
    QCOMPARE(w.selectionNow(), std::make_pair(5, 0));
}

void TestTagDialogs::div_offersThePagesClassesAndWritesTheStyleWithoutBraces()
{
    Window w;
    // The "0.5em" is there on purpose. It has a dot too, and must not be taken for a class, so the
    // box offers one name.
    const QString page = u"<style>.note{margin:0.5em}</style>"_s;
    w.loadDocument(page)->select(int(page.size()), 0);
    answerNextDialog<TDivForm>([](TDivForm &form) {
        QCOMPARE(form.windowTitle(), u"<DIV>"_s);
        QCOMPARE(form.ClassCombo->count(), 1);
        QCOMPARE(form.ClassCombo->itemText(0), u"note"_s);
        form.ClassCombo->setCurrentIndex(0);
        // Braces typed around the style are dropped, since an attribute holds the declarations
        // alone.
        form.StyleEdit->setText(u"{color:red}"_s);
        click(form.OKButton);
    });
    w.run(ids::TagsDivButtonClick);
    // With nothing selected an empty line stands between the tags, made of the break after the
    // start tag and the one before the end tag.
    QCOMPARE(w.ds.text(), page + u"<DIV CLASS=\"note\" STYLE=\"color:red\">\r\n\r\n</DIV>"_s);
}

// An accepted dialog with no choice made must not write an empty FONT tag nor leave an undo step.
// A size and a colour chosen afterwards wrap the same selection.
void TestTagDialogs::font_withNothingChosenInsertsNothing()
{
    Window w;
    TDocumentEditor *editor = w.loadDocument(u"word"_s);
    editor->select(0, 4);
    answerNextDialog<THTMLFontTagForm>([](THTMLFontTagForm &form) {
        QCOMPARE(form.windowTitle(), u"Vellumark - Font"_s);
        QVERIFY(form.FaceCombos[0]->count() > 1); // the system's fonts
        click(form.OKButton);
    });
    w.run(ids::TagsFaceButtonClick);
    w.verifyUntouched(u"word"_s, {0, 4});
    answerNextDialog<THTMLFontTagForm>([](THTMLFontTagForm &form) {
        form.ColourGrid->cell(12)->click(); // Blue
        form.SizeCheck->setChecked(true);
        click(form.OKButton);
    });
    w.run(ids::TagsFaceButtonClick);
    // The size check box makes the preset size 2 count. No face was chosen, so no FACE is written.
    QCOMPARE(w.ds.text(), u"<FONT SIZE=2 COLOR=\"Blue\">word</FONT>"_s);
}

// The inline frame goes in by a way that does not touch the record for Repeat Last Tag. A bold tag
// is inserted first, so that there is something to be overwritten by mistake.
void TestTagDialogs::iframe_isItsOwnInsertionAndNotRepeated()
{
    Window w;
    TDocumentEditor *editor = w.loadDocument(u"x y"_s);
    editor->select(3, 0);
    // The caret is at the end of the text, so the bold pair follows "y" and the positions before
    // it stay valid.
    w.run("Tags.BoldButtonClick");
    editor->select(1, 0);
    answerNextDialog<TIFrameForm>([](TIFrameForm &form) {
        QCOMPARE(form.windowTitle(), u"Vellumark - IFrame"_s);
        form.URLEdit->setText(u"in.htm"_s);
        click(form.OKButton);
    });
    w.run(ids::TagsIFrameButtonClick);
    const QString frame = u"\t<IFRAME SRC=\"in.htm\" SCROLLING=\"NO\" FRAMEBORDER=1>\r\n"_s;
    QCOMPARE(w.ds.text(), u"x"_s + frame + u"</IFRAME> y<B></B>"_s);
    // The caret is placed behind the whole start text, its Tab and line break included, and so in
    // front of the end tag.
    QCOMPARE(w.selectionNow(), std::make_pair(1 + int(frame.size()), 0));
    // Repeat Last Tag repeats the bold tags, not the frame.
    QCOMPARE(w.tags.LastStartTag, u"<B>"_s);
    w.tags.RepeatLastTag1Click();
    // Since the caret is still inside the frame element, the repeated pair lands there.
    QVERIFY(w.ds.text().startsWith(u"x"_s + frame + u"<B></B></IFRAME>"_s));
}

// Apply writes and keeps the dialog open, OK writes and closes it. The four presses here make one
// frameset and three frames, which line up inside the frameset because each goes in where the last
// one ended.
void TestTagDialogs::frames_applyApplyOkInsertsOneFramesetAndThreeFrames()
{
    Window w;
    TDocumentEditor *editor = w.loadDocument(QString());
    answerNextDialog<TFrameWizForm>([](TFrameWizForm &form) {
        QCOMPARE(form.windowTitle(), u"Vellumark - Frames"_s);
        QCOMPARE(form.PageControl->currentWidget(), form.FramesetSheet);
        // Two rows are shared out as "50%,*", the last one taking what remains.
        form.RowsUpDown->setValue(2);
        click(form.ApplyButton);
        form.PageControl->setCurrentWidget(form.FrameSheet);
        form.NameEdit->setText(u"a"_s);
        click(form.ApplyButton);
        form.NameEdit->setText(u"b"_s);
        click(form.ApplyButton);
        // An emptied name leaves the attribute out, as the last frame shows.
        form.NameEdit->clear();
        click(form.OKButton);
    });
    w.run(ids::TagsFrameSetButtonClick);
    QCOMPARE(w.ds.text(), u"<FRAMESET ROWS=\"50%,*\" COLS=\"100%\">\r\n"
                          u"\t<FRAME NAME=\"a\" SRC=\"\" SCROLLING=\"AUTO\" FRAMEBORDER=1>\r\n"
                          u"\t<FRAME NAME=\"b\" SRC=\"\" SCROLLING=\"AUTO\" FRAMEBORDER=1>\r\n"
                          u"\t<FRAME SRC=\"\" SCROLLING=\"AUTO\" FRAMEBORDER=1>\r\n"
                          u"</FRAMESET>"_s);
    // The document has no body tags, so the question about removing them is not asked.
    QVERIFY(w.ui.messages.isEmpty());
    Q_UNUSED(editor)
}

// A frameset page cannot keep its body tags. After a Yes they are removed while their text stays,
// and the frameset goes in where the caret has moved to.
void TestTagDialogs::frames_removingTheBodyTagsIsOneStepWithTheFrameset()
{
    Window w;
    const QString text = u"<HTML><BODY BGCOLOR=WHITE>text</BODY></HTML>"_s;
    TDocumentEditor *editor = w.loadDocument(text);
    editor->select(30, 0);
    w.ui.answers.enqueue(MessageButton::Yes);
    answerNextDialog<TFrameWizForm>([](TFrameWizForm &form) {
        // Without a column value the COLS attribute is left out.
        form.ColsEdit->clear();
        click(form.OKButton);
    });
    w.run(ids::TagsFrameSetButtonClick);
    QCOMPARE(w.ui.texts(), QStringList{u"You cannot have <BODY>...</BODY> tags in a\r\npage "
                                       u"containing <FRAMESET> tags.\r\nDo you want to remove "
                                       u"the <BODY> tags?"_s});
    QCOMPARE(w.ds.text(), u"<HTML>text<FRAMESET ROWS=\"100%\">\r\n</FRAMESET></HTML>"_s);
    // The caret was at 30, behind "text". Removing the 20 characters of the start tag brings it to
    // 10, and the frameset's start tag with its line break adds 24.
    QCOMPARE(w.selectionNow(), std::make_pair(10 + 24, 0));
    editor->undo();
    QCOMPARE(w.ds.text(), text);
    QVERIFY(!editor->canUndo());
}

// Lists the kinds of form field that share one dialog. The expected text is split at the caret:
// "written" is what stands before it, "end" what follows.
void TestTagDialogs::field_eachKindShowsItsFieldsAndWritesItsTag_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("name");
    // The check box's text, empty when the kind has none.
    QTest::addColumn<QString>("check");
    // Tells whether the size field is to be seen for this kind.
    QTest::addColumn<bool>("sized");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("end");
    auto row = [](const char *id, const char *caption, const char *name, const char *check,
                  bool sized, const QString &written, const QString &end) {
        QTest::newRow(id) << QString::fromLatin1(id) << QString::fromLatin1(caption)
                          << QString::fromLatin1(name) << QString::fromLatin1(check) << sized
                          << written << end;
    };
    const QString br = u"\r\n"_s;
    row(ids::TagsTextButtonClick, "Vellumark - Type: Text", "Text", "Disabled", true,
        u"<INPUT TYPE=\"text\" NAME=\"Text\" VALUE=\"v\" DISABLED><BR>"_s, br);
    // A kind without a check box has an empty text here and expects no DISABLED, although the test
    // ticks the hidden box all the same.
    row(ids::TagsPasswordButtonClick, "Vellumark - Type: Password", "Password", "", true,
        u"<INPUT TYPE=\"password\" NAME=\"Password\" VALUE=\"v\"><BR>"_s, br);
    row(ids::TagsHiddenButtonClick, "Vellumark - Type: Hidden", "Hidden", "", true,
        u"<INPUT TYPE=\"hidden\" NAME=\"Hidden\" VALUE=\"v\"><BR>"_s, br);
    row(ids::TagsFileButtonClick, "Vellumark - Type: File", "File", "Disabled", true,
        u"<INPUT TYPE=\"file\" NAME=\"File\" VALUE=\"v\" DISABLED><BR>"_s, br);
    row(ids::TagsImageFieldButtonClick, "Vellumark - Type: Image", "Image", "Disabled", true,
        u"<INPUT TYPE=\"image\" NAME=\"Image\" VALUE=\"v\" DISABLED><BR>"_s, br);
    // A text area takes the value as its content, not as an attribute.
    row(ids::TagsTextAreaButtonClick, "Vellumark - Type: Textarea", "Textarea", "Disabled", true,
        u"<TEXTAREA NAME=\"Textarea\" WRAP=SOFT DISABLED>v</TEXTAREA><BR>"_s, br);
    // For radio buttons and check boxes the shared check box means CHECKED, and the value is
    // written once more in front of the tag as its visible label.
    row(ids::TagsRadioButtonClick, "Vellumark - Type: Radio", "Radio", "Checked", false,
        u"v<INPUT TYPE=\"radio\" NAME=\"Radio\" VALUE=\"v\" CHECKED><BR>"_s, br);
    row(ids::TagsCheckBoxButtonClick, "Vellumark - Type: Checkbox", "Checkbox", "Checked", false,
        u"v<INPUT TYPE=\"checkbox\" NAME=\"Checkbox\" VALUE=\"v\" CHECKED><BR>"_s, br);
    row(ids::TagsSubmitButtonClick, "Vellumark - Type: Submit", "Submit", "", false,
        u"<INPUT TYPE=\"submit\" NAME=\"Submit\" VALUE=\"v\"><BR>"_s, br);
    row(ids::TagsResetButtonClick, "Vellumark - Type: Reset", "Reset", "", false,
        u"<INPUT TYPE=\"reset\" NAME=\"Reset\" VALUE=\"v\"><BR>"_s, br);
    // The button element has an end tag, so the caret stays inside it, ahead of the line break.
    row(ids::TagsButtonButtonClick, "Vellumark - Type: Button", "Button", "Disabled", false,
        u"<BUTTON TYPE=\"button\" NAME=\"Button\" VALUE=\"v\" DISABLED>"_s, u"\r\n</BUTTON>"_s);
}

// Fills every kind in the same way and leaves the size empty, so the rows differ just by what the
// dialog makes of its kind.
void TestTagDialogs::field_eachKindShowsItsFieldsAndWritesItsTag()
{
    QFETCH(QString, command);
    QFETCH(QString, caption);
    QFETCH(QString, name);
    QFETCH(QString, check);
    QFETCH(bool, sized);
    QFETCH(QString, written);
    QFETCH(QString, end);
    Window w;
    TDocumentEditor *editor = w.loadDocument(QString());
    answerNextDialog<TSizeForm>([&](TSizeForm &form) {
        QCOMPARE(form.windowTitle(), caption);
        QCOMPARE(form.NameEdit->text(), name);
        QVERIFY(form.ValueEdit->text().isEmpty());
        QCOMPARE(form.DisabledCheck->isVisible(), !check.isEmpty());
        if (!check.isEmpty())
            QCOMPARE(form.DisabledCheck->text(), check);
        QCOMPARE(form.SizeEdit->isVisible(), sized);
        QVERIFY(form.SizeEdit->text().isEmpty());
        form.ValueEdit->setText(u"v"_s);
        // Ticked without regard to whether the box is shown, to prove that a hidden one has no
        // effect.
        form.DisabledCheck->setChecked(true);
        click(form.OKButton);
    });
    w.form.commands().run(command);
    QCOMPARE(w.ds.text(), written + end);
    // The length of the first part is the caret's position, because the document was empty.
    QCOMPARE(w.selectionNow(), std::make_pair(int(written.size()), 0));
    editor->undo();
    QVERIFY(w.ds.text().isEmpty());
    QVERIFY(!editor->canUndo());
}

// First the size control of a text field, then the file choice of an image field, which shows a
// file name in place of the maximum length.
void TestTagDialogs::field_sizeUpDownFillsTheEmptiedFieldAndTheImageIsChosenFromThePanel()
{
    Window w;
    const QString folder = w.folders.home() + u"/site"_s;
    QVERIFY(QDir().mkpath(folder + u"/pics"_s));
    w.loadDocument(QString());
    w.ds.setFilePath(w.ds.activeSlot(), folder + u"/page.htm"_s);
    answerNextDialog<TSizeForm>([](TSizeForm &form) {
        QVERIFY(form.MaxLengthEdit->isVisible());
        QVERIFY(!form.FileNameEdit->isVisible());
        // The control holds 30 from the start, so one step up writes 31 into a field that would
        // otherwise stay out of the tag.
        QCOMPARE(form.SizeUpDown->value(), 30);
        form.SizeUpDown->stepUp();
        QCOMPARE(form.SizeEdit->text(), u"31"_s);
        form.MaxLengthEdit->setText(u"8"_s);
        form.ValueEdit->setText(u"say \"hi\""_s);
        click(form.OKButton);
    });
    w.run(ids::TagsTextButtonClick);
    QCOMPARE(w.ds.text(), u"<INPUT TYPE=\"text\" NAME=\"Text\" VALUE=\"say &quot;hi&quot;\" "
                          u"SIZE=\"31\" MAXLENGTH=\"8\"><BR>\r\n"_s);

    w.loadDocument(QString());
    w.ds.setFilePath(w.ds.activeSlot(), folder + u"/page.htm"_s);
    // Noted before the dialog opens. The file panel is to start in the current folder, not in the
    // document's, while the chosen file is still written relative to the document.
    const QString panel = QDir::currentPath();
    w.ui.fileAnswers.enqueue({folder + u"/pics/go.png"_s});
    answerNextDialog<TSizeForm>([](TSizeForm &form) {
        QVERIFY(!form.MaxLengthEdit->isVisible());
        QVERIFY(form.FileNameEdit->isVisible());
        form.FileButton->click();
        QCOMPARE(form.FileNameEdit->text(), u"./pics/go.png"_s);
        form.NameEdit->clear();
        click(form.OKButton);
    });
    w.run(ids::TagsImageFieldButtonClick);
    QCOMPARE(w.ui.fileRequests.size(), 1);
    QCOMPARE(w.ui.fileRequests[0].folder, panel);
    // Emptied name and value leave no attributes behind.
    QCOMPARE(w.ds.text(), u"<INPUT TYPE=\"image\" SRC=\"./pics/go.png\"><BR>\r\n"_s);
}

// The kind of list decides which choices can be used: start and type for ordered lists, bullets
// for unordered ones, compact for definition lists.
void TestTagDialogs::list_enablesTheChoicesOfItsKindAndWritesItsItems()
{
    Window w;
    w.loadDocument(QString());
    // Puts one row into the grid. The table takes ownership of the new items, so they are not
    // deleted here.
    auto fill = [](TListForm &form, int row, const QString &item, const QString &definition) {
        form.ItemGrid->setItem(row, 0, new QTableWidgetItem(item));
        form.ItemGrid->setItem(row, 1, new QTableWidgetItem(definition));
    };
    answerNextDialog<TListForm>([&](TListForm &form) {
        QCOMPARE(form.windowTitle(), u"Vellumark - List"_s);
        QVERIFY(form.UnorderedRadio->isChecked());
        QVERIFY(form.DiscRadio->isChecked());
        QCOMPARE(form.RowsEdit->value(), 2);
        QCOMPARE(form.ItemGrid->rowCount(), 2);
        QCOMPARE(form.StartEdit->value(), 1);
        QVERIFY(!form.StartEdit->isEnabled());
        QVERIFY(!form.CompactCheck->isEnabled());
        QVERIFY(form.BulletGroup->isEnabled());
        // Switching the kind has to enable and disable the other fields at once, which the next
        // three checks follow.
        form.OrderedRadio->setChecked(true);
        QVERIFY(form.StartEdit->isEnabled());
        QVERIFY(form.TypeCombo->isEnabled());
        QVERIFY(!form.BulletGroup->isEnabled());
        QCOMPARE(form.TypeCombo->currentText(), u"1"_s);
        // The second column belongs to definition lists. In an ordered list its text must not
        // reach the document.
        fill(form, 0, u"a"_s, u"ignored"_s);
        fill(form, 1, u"b"_s, QString());
        click(form.OKButton);
    });
    w.run(ids::TagsListButtonClick);
    // The default type "1" is written; a start of 1 is not.
    QCOMPARE(w.ds.text(), u"<OL TYPE=\"1\">\r\n<LI>a\r\n<LI>b\r\n</OL>\r\n"_s);

    // With automatic indents on, each item line begins with a Tab.
    vm::settings::write(vm::keys::AutoInsertTab, true);
    w.loadDocument(QString());
    answerNextDialog<TListForm>([&](TListForm &form) {
        form.DefinitionRadio->setChecked(true);
        QVERIFY(form.CompactCheck->isEnabled());
        QVERIFY(!form.StartEdit->isEnabled());
        form.CompactCheck->setChecked(true);
        // The list starts with two rows. Reducing it to one keeps an empty entry out of the
        // result.
        form.RowsEdit->setValue(1);
        fill(form, 0, u"term"_s, u"meaning"_s);
        click(form.OKButton);
    });
    w.run(ids::TagsListButtonClick);
    // Term and definition stand on lines of their own, both indented, while the list's own tags
    // are not.
    QCOMPARE(w.ds.text(), u"<DL COMPACT>\r\n\t<DT>term\r\n\t<DD>meaning\r\n</DL>\r\n"_s);
}

// The form's tags stand on separate lines around the selection, and the dialog writes both of them
// whatever the last click recorded.
void TestTagDialogs::form_wrapsTheSelectionInOneStepWhateverWasRecorded()
{
    Window w;
    TDocumentEditor *editor = w.loadDocument(u"x"_s);
    editor->select(0, 1);
    // A recorded Ctrl does not leave the end tag out.
    w.tags.LastClickShift = {false, false, true};
    answerNextDialog<TFormForm>([](TFormForm &form) {
        QCOMPARE(form.windowTitle(), u"Vellumark - Forms"_s);
        QVERIFY(form.ActionCombo->currentText().isEmpty());
        QVERIFY(form.MethodCombo->currentText().isEmpty());
        QVERIFY(form.EnctypeCombo->currentText().isEmpty());
        // The address pattern is offered in the drop-down list, but the field itself starts empty,
        // so an untouched dialog writes no ACTION.
        QCOMPARE(form.ActionCombo->itemText(0), u"http://.../cgi-bin/..."_s);
        form.MethodCombo->setCurrentIndex(0);
        click(form.OKButton);
    });
    w.run(ids::TagsFormButtonClick);
    QCOMPARE(w.ds.text(), u"<FORM METHOD=\"POST\">\r\nx\r\n</FORM>"_s);
    editor->undo();
    QCOMPARE(w.ds.text(), u"x"_s);
    // The two tags go in as one step.
    QVERIFY(!editor->canUndo());
}

// Each line of the memo becomes an option. The text ends with a line break, which must not produce
// a third, empty option.
void TestTagDialogs::select_writesOneOptionALine()
{
    Window w;
    w.loadDocument(QString());
    answerNextDialog<TSelectForm>([](TSelectForm &form) {
        QCOMPARE(form.windowTitle(), u"Vellumark - Type: Select"_s);
        QCOMPARE(form.SizeEdit->value(), 1);
        // The size cannot fall below 1, and 1 is written too, although it is the preset.
        QCOMPARE(form.SizeEdit->minimum(), 1);
        form.NameEdit->setText(u"pick"_s);
        form.ValuesMemo->setPlainText(u"one\ntwo\n"_s);
        click(form.OKButton);
    });
    w.run(ids::TagsSelectButtonClick);
    QCOMPARE(w.ds.text(), u"<SELECT NAME=\"pick\" SIZE=\"1\">\r\n<OPTION>one\r\n<OPTION>two\r\n"
                          u"</SELECT><BR>\r\n"_s);
}

// Checks the presets, the link between the two loop fields, and where the file panel starts.
void TestTagDialogs::sound_choosesTheFileFromThePanelsFolderAndWritesItFromThePage()
{
    Window w;
    // Stored before the dialog is built, because the dialog is expected to come up with its
    // buttons in this style.
    vm::settings::write(vm::keys::Office97Style, true);
    const QString folder = w.folders.home() + u"/site"_s;
    QVERIFY(QDir().mkpath(folder + u"/media"_s));
    w.loadDocument(QString());
    w.ds.setFilePath(w.ds.activeSlot(), folder + u"/page.htm"_s);
    // As with the image field, the panel is to open in the current folder and not in that of the
    // document.
    const QString panel = QDir::currentPath();
    w.ui.fileAnswers.enqueue({folder + u"/media/tune.mid"_s});
    answerNextDialog<TSoundForm>([](TSoundForm &form) {
        QCOMPARE(form.windowTitle(), u"Vellumark - Insert Multimedia File"_s);
        // Tool buttons are drawn flat by the stored style.
        QVERIFY(form.FileButton->autoRaise());
        QCOMPARE(form.WidthEdit->text(), u"200"_s);
        QCOMPARE(form.HeightEdit->text(), u"50"_s);
        QCOMPARE(form.LoopEdit->text(), u"1"_s);
        QVERIFY(form.ContinuousCheck->isChecked());
        // Endless play makes the count meaningless, so its field is disabled and the tag gets a
        // loop of "-1" instead of the 1 shown.
        QVERIFY(!form.LoopEdit->isEnabled());
        form.FileButton->click();
        QCOMPARE(form.FileEdit->text(), u"./media/tune.mid"_s);
        // An emptied width writes no bare WIDTH=.
        form.WidthEdit->clear();
        form.AutostartCheck->setChecked(true);
        click(form.OKButton);
    });
    w.run(ids::TagsSoundButtonClick);
    QCOMPARE(w.ui.fileRequests.size(), 1);
    QCOMPARE(w.ui.fileRequests[0].folder, panel);
    QCOMPARE(w.ds.text(), u"<EMBED SRC=\"./media/tune.mid\" HIDDEN=FALSE AUTOSTART=TRUE "
                          u"HEIGHT=50 LOOP=\"-1\">"_s);

    w.loadDocument(QString());
    answerNextDialog<TSoundForm>([](TSoundForm &form) {
        // Switching endless play off releases the count, which is then written as typed and
        // without quotes.
        form.ContinuousCheck->setChecked(false);
        QVERIFY(form.LoopEdit->isEnabled());
        form.LoopEdit->setText(u"3"_s);
        form.FileEdit->setText(u"a.wav"_s);
        click(form.OKButton);
    });
    w.run(ids::TagsSoundButtonClick);
    // The width is back at its preset 200, so what was cleared in the first dialog has not been
    // carried over.
    QCOMPARE(w.ds.text(), u"<EMBED SRC=\"a.wav\" HIDDEN=FALSE AUTOSTART=FALSE WIDTH=200 "
                          u"HEIGHT=50 LOOP=3>"_s);
}

// Without parameters the element wraps the selection. With them the parameter lines and the end
// tag follow the start tag directly.
void TestTagDialogs::applet_withParametersClosesInTheStartText()
{
    Window w;
    TDocumentEditor *editor = w.loadDocument(u"fallback"_s);
    editor->select(0, 8);
    answerNextDialog<TAppletForm>([](TAppletForm &form) {
        QCOMPARE(form.windowTitle(), u"Vellumark"_s);
        QVERIFY(form.AppletRadio->isChecked());
        QCOMPARE(form.WidthEdit->text(), u"100"_s);
        QCOMPARE(form.HSpaceEdit->text(), u"0"_s);
        QVERIFY(form.AlignCombo->currentText().isEmpty());
        QVERIFY(!form.DeleteButton->isEnabled());
        form.CodeEdit->setText(u"Clock.class"_s);
        click(form.OKButton);
    });
    w.run(ids::TagsAppletButtonClick);
    // Without parameters the applet wraps the selection.
    const QString start =
        u"<APPLET CODE=\"Clock.class\" WIDTH=100 HEIGHT=100 HSPACE=0 VSPACE=0>\r\n"_s;
    QCOMPARE(w.ds.text(), start + u"fallback</APPLET>"_s);

    w.loadDocument(u"x"_s)->select(1, 0);
    answerNextDialog<TAppletForm>([](TAppletForm &form) {
        form.ObjectRadio->setChecked(true);
        form.CodeEdit->setText(u"m.swf"_s);
        // The percent box belongs to the width alone: that becomes "100%" in quotes, while the
        // height stays a plain 100.
        form.PercentCheck->setChecked(true);
        // The third pair is there to be deleted again, and the second has a quote as its value to
        // show that it is written as &quot;.
        for (const auto &[name, value] : {std::pair{u"a"_s, u"1"_s}, std::pair{u"b"_s, u"\""_s},
                                          std::pair{u"gone"_s, u"2"_s}}) {
            click(form.AddButton);
            // A new row is appended at the bottom, so its index is the count less one.
            const int row = form.ParamGrid->rowCount() - 1;
            form.ParamGrid->item(row, 0)->setText(name);
            form.ParamGrid->item(row, 1)->setText(value);
        }
        QVERIFY(form.DeleteButton->isEnabled());
        // Removes the row added last, "gone", as the parameters in the final text confirm.
        click(form.DeleteButton);
        QCOMPARE(form.ParamGrid->rowCount(), 2);
        // A row added and left empty is no parameter.
        click(form.AddButton);
        click(form.OKButton);
    });
    w.run(ids::TagsAppletButtonClick);
    QCOMPARE(w.ds.text(),
             u"x<OBJECT SRC=\"m.swf\" WIDTH=\"100%\" HEIGHT=100 HSPACE=0 VSPACE=0>"
             u"\r\n<PARAM NAME=\"a\" VALUE=\"1\">\r\n<PARAM NAME=\"b\" VALUE=\"&quot;\">"
             u"\r\n</OBJECT>"_s);
}

// Checks that the buttons are on the right page of the button bar, and that a click is recorded
// even where the dialog takes no notice of it.
void TestTagDialogs::buttons_standOnTheirPagesAndRecordTheClick()
{
    Window w;
    QVERIFY(w.showActive());
    w.loadDocument(u"x"_s);
    // Positions of the pages within the button bar. Moving or inserting a page there means
    // changing these numbers.
    enum { Layout = 1, Lists = 3, Forms = 5 };
    const std::pair<const char *, int> buttons[] = {
        {ids::TagsListButtonClick, Lists},       {ids::TagsFormButtonClick, Forms},
        {ids::TagsTextButtonClick, Forms},       {ids::TagsPasswordButtonClick, Forms},
        {ids::TagsHiddenButtonClick, Forms},     {ids::TagsFileButtonClick, Forms},
        {ids::TagsImageFieldButtonClick, Forms}, {ids::TagsTextAreaButtonClick, Forms},
        {ids::TagsRadioButtonClick, Forms},      {ids::TagsCheckBoxButtonClick, Forms},
        {ids::TagsSubmitButtonClick, Forms},     {ids::TagsResetButtonClick, Forms},
        {ids::TagsButtonButtonClick, Forms},     {ids::TagsSelectButtonClick, Forms},
        {ids::TagsSoundButtonClick, Layout},     {ids::TagsAppletButtonClick, Layout},
    };
    for (const auto &[id, page] : buttons) {
        QToolButton *button = w.tags.button(QString::fromLatin1(id));
        // Tested before use, with the id as message, because the loop would otherwise not tell
        // which button is missing.
        QVERIFY2(button, id);
        QVERIFY2(w.form.ButtonsPage->widget(page)->isAncestorOf(button), id);
    }
    // A Ctrl-click on a page button is recorded, and the dialog it opens still writes whole.
    QToolButton *form = w.tags.button(QString::fromLatin1(ids::TagsFormButtonClick));
    // A button on a page that is not shown cannot be clicked, so its page is brought forward and
    // waited for.
    w.form.ButtonsPage->setCurrentIndex(Forms);
    QTRY_VERIFY(form->isVisible());
    w.ds.GetEditor()->select(0, 1);
    // Registered before the click, as the click is what opens the dialog.
    answerNextDialog<TFormForm>([](TFormForm &dialog) { click(dialog.OKButton); });
    QTest::mouseClick(form, Qt::LeftButton, Qt::ControlModifier);
    // Both tags are there in spite of Ctrl, which on the bold button would leave out the end tag.
    QTRY_COMPARE(w.ds.text(), u"<FORM>\r\nx\r\n</FORM>"_s);
    // The third value is Ctrl. The outer parentheses are needed because the macro would otherwise
    // take the commas between the braces as separating its own arguments.
    QCOMPARE(w.tags.LastClickShift, (vm::tags::ClickModifiers{false, false, true}));
}

// Supplies a main function that creates the application and runs the dialog tests.
QTEST_MAIN(TestTagDialogs)
#include "tst_tagdialogs.moc"
