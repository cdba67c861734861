#include "common/DialogAnswers.h"
#include "common/MainWindowFixture.h"
#include "common/ScriptedInteraction.h"

#include "app/colouring/ColouringCommands.h"
#include "app/common/CommandRegistry.h"
#include "app/tags/HTMLBodyForm.h"
#include "app/tags/HTMLDivForm.h"
#include "app/tags/HTMLFontTag.h"
#include "app/tags/HTMLFrameWizForm1.h"
#include "app/tags/HTMLIFrame.h"
#include "app/tags/HTMLImage.h"
#include "app/tags/HTMLLink.h"
#include "app/tags/HTMLMailToForm.h"
#include "app/tags/HTMLMeta.h"
#include "app/tags/HTMLRuleForm.h"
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
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using namespace vm::app;
using namespace Qt::StringLiterals;

namespace {

struct Window : MainWindowFixture {
    TagCommands &tags = form.tags();
    TagDialogCommands &dialogs = form.tags().dialogs();

    std::pair<int, int> selectionNow() const
    {
        const DesignSelection s = ds.selection();
        return {s.start, s.length};
    }
    void run(const char *id) { form.commands().run(QString::fromLatin1(id)); }
    void verifyUntouched(const QString &text, std::pair<int, int> selection)
    {
        QCOMPARE(ds.text(), text);
        QCOMPARE(selectionNow(), selection);
        QVERIFY(!ds.GetEditor()->isModified());
        QVERIFY(!ds.GetEditor()->canUndo());
    }
};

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
};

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
}

void TestTagDialogs::cancel_inEachDialogLeavesTheDocumentAsItWas()
{
    QFETCH(QString, command);
    QFETCH(QString, dialog);
    Window w;
    w.loadDocument(metaPage)->select(60, 4);
    bool shown = false;
    answerNextDialog<QDialog>([&](QDialog &form) {
        QCOMPARE(form.objectName(), dialog);
        shown = true;
        // Opening the meta dialog writes nothing back.
        QCOMPARE(w.ds.text(), metaPage);
        QVERIFY(!w.ds.GetEditor()->canUndo());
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
        QVERIFY(form.CopyrightEdit->text().startsWith(u"Ann - "_s));
        form.DontIndexCheck->setChecked(true);
        form.ReplyToEdit->setText(u"ann@example.org"_s);
        click(form.OKButton);
    });
    w.run(ids::TagsMetaButtonClick);
    const QString text = w.ds.text();
    QVERIFY(text.startsWith(u"<html><head lang=en>\r\n<META NAME=\"keywords\" CONTENT=\"a,b\">\r\n"
                            u"<META NAME=\"rating\" CONTENT=\"General\">\r\n"_s));
    QVERIFY(text.contains(u"<META NAME=\"robots\" CONTENT=\"NOINDEX,FOLLOW\">\r\n"_s));
    QVERIFY(text.contains(u"<META NAME=\"Generator\" CONTENT=\"Vellumark 3.0c\">\r\n"
                          u"<meta charset=\"utf-8\">\r\n<title>t</title>"_s));
    QCOMPARE(text.count(u"keywords"_s), 1);
    QCOMPARE(vm::settings::read(vm::keys::MetaEMail), u"ann@example.org"_s);
    QCOMPARE(vm::settings::read(vm::keys::MetaCopyright), u"Ann"_s);
    editor->undo();
    QCOMPARE(w.ds.text(), metaPage);
    QVERIFY(!editor->canUndo());
}

void TestTagDialogs::meta_keywordListAndAddToKeywords()
{
    Window w;
    const QString exclusions = vm::common::userDataFile(u"exwords.txt"_s);
    TestFolders::write(exclusions, "the\r\nand\r\n");
    w.loadDocument(metaPage);
    answerNextDialog<THTMLMetaForm>([&](THTMLMetaForm &form) {
        QCOMPARE(form.PageControl->indexOf(form.KeywordsSheet), -1);
        click(form.KeywordButton);
        QCOMPARE(form.PageControl->currentWidget(), form.KeywordsSheet);
        // The taken-out keywords tag is not read: "a,b" gives no word.
        QCOMPARE(form.KeyList->count(), 2);
        QCOMPARE(form.KeyList->item(0)->text(), u"      2    page"_s);
        QCOMPARE(form.KeyList->item(1)->text(), u"      1    Index"_s);
        form.KeyList->item(0)->setSelected(true);
        form.KeyList->item(1)->setSelected(true);
        click(form.AddKeyButton);
        QCOMPARE(form.KeywordMemo->text(), u"a,b,page,Index"_s);
        QCOMPARE(form.PageControl->currentWidget(), form.GeneralSheet);
        form.PageControl->setCurrentWidget(form.KeywordsSheet);
        form.KeyList->clearSelection();
        form.KeyList->item(1)->setSelected(true);
        click(form.AddExButton);
        click(form.CancelButton);
    });
    w.run(ids::TagsMetaButtonClick);
    QCOMPARE(w.ui.texts(), QStringList{u"Words successfully saved to exclude list"_s});
    QCOMPARE(TestFolders::read(exclusions), QByteArray("the\r\nand\r\nIndex\r\n"));
}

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
    QCOMPARE(w.selectionNow(), std::make_pair(30 + 9 + 17, 0));
    editor->undo();
    QCOMPARE(w.ds.text(), text);
    QVERIFY(!editor->canUndo());
}

void TestTagDialogs::link_replacesTheSelectionWhateverWasRecorded()
{
    Window w;
    TDocumentEditor *editor = w.loadDocument(u"see here now"_s);
    editor->select(4, 4);
    w.tags.LastClickShift = {false, true, false};
    answerNextDialog<TLinkForm>([](TLinkForm &form) {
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

void TestTagDialogs::image_fillsTheSizeFromTheChosenPicture()
{
    Window w;
    const QString folder = w.folders.home() + u"/site"_s;
    QVERIFY(QDir().mkpath(folder + u"/pics"_s));
    QImage picture(23, 17, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QVERIFY(picture.save(folder + u"/pics/Shot.JPEG"_s, "JPEG"));
    TDocumentEditor *editor = w.loadDocument(u"x"_s);
    w.ds.setFilePath(w.ds.activeSlot(), folder + u"/page.htm"_s);
    editor->select(0, 1);
    w.ui.fileAnswers.enqueue({folder + u"/pics/Shot.JPEG"_s});
    answerNextDialog<TImageForm>([](TImageForm &form) {
        QCOMPARE(form.windowTitle(), u"Vellumark - Insert Image"_s);
        form.ImageButton->click();
        QCOMPARE(form.ImageEdit->text(), u"./pics/Shot.JPEG"_s);
        QCOMPARE(form.WidthEdit->text(), u"23"_s);
        QCOMPARE(form.HeightEdit->text(), u"17"_s);
        // An emptied size writes no bare WIDTH=.
        form.WidthEdit->clear();
        form.AltEdit->setText(u"a \"shot\""_s);
        click(form.OKButton);
    });
    w.run(ids::TagsImageButtonClick);
    QCOMPARE(w.ds.text(),
             u"<IMG SRC=\"./pics/Shot.JPEG\" ALT=\"a &quot;shot&quot;\" HEIGHT=17>x"_s);
    // A typed reference is found from the document's folder.
    w.loadDocument(QString());
    w.ds.setFilePath(w.ds.activeSlot(), folder + u"/page.htm"_s);
    answerNextDialog<TImageForm>([](TImageForm &form) {
        form.ImageEdit->setText(u"pics/Shot.JPEG"_s);
        form.fillSize();
        QCOMPARE(form.WidthEdit->text(), u"23"_s);
        click(form.CancelButton);
    });
    w.run(ids::TagsImageButtonClick);
    QVERIFY(w.ds.text().isEmpty());
}

void TestTagDialogs::image_sizesWebpAndSvgPictures()
{
    Window w;
    const QString folder = w.folders.home() + u"/site"_s;
    QVERIFY(QDir().mkpath(folder));
    QFile svg(folder + u"/plan.svg"_s);
    QVERIFY(svg.open(QIODevice::WriteOnly));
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
    const QString pictures = w.ui.fileRequests.last().filters.value(0);
    QVERIFY2(pictures.contains(u"*.webp"_s) && pictures.contains(u"*.svg"_s), qPrintable(pictures));
}

void TestTagDialogs::rule_asPrefilledWritesHrBeforeALineBreak()
{
    Window w;
    w.loadDocument(u"ab"_s)->select(1, 0);
    answerNextDialog<TRuleForm>([](TRuleForm &form) {
        QCOMPARE(form.SizeUpDown->value(), 2);
        QVERIFY(form.SizeEdit->text().isEmpty());
        click(form.OKButton);
    });
    w.run(ids::TagsRuleButtonClick);
    QCOMPARE(w.ds.text(), u"a<HR>\r\nb"_s);
    QCOMPARE(w.selectionNow(), std::make_pair(5, 0));
}

void TestTagDialogs::div_offersThePagesClassesAndWritesTheStyleWithoutBraces()
{
    Window w;
    const QString page = u"<style>.note{margin:0.5em}</style>"_s;
    w.loadDocument(page)->select(int(page.size()), 0);
    answerNextDialog<TDivForm>([](TDivForm &form) {
        QCOMPARE(form.windowTitle(), u"<DIV>"_s);
        QCOMPARE(form.ClassCombo->count(), 1);
        QCOMPARE(form.ClassCombo->itemText(0), u"note"_s);
        form.ClassCombo->setCurrentIndex(0);
        form.StyleEdit->setText(u"{color:red}"_s);
        click(form.OKButton);
    });
    w.run(ids::TagsDivButtonClick);
    QCOMPARE(w.ds.text(), page + u"<DIV CLASS=\"note\" STYLE=\"color:red\">\r\n\r\n</DIV>"_s);
}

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
    QCOMPARE(w.ds.text(), u"<FONT SIZE=2 COLOR=\"Blue\">word</FONT>"_s);
}

void TestTagDialogs::iframe_isItsOwnInsertionAndNotRepeated()
{
    Window w;
    TDocumentEditor *editor = w.loadDocument(u"x y"_s);
    editor->select(3, 0);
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
    QCOMPARE(w.selectionNow(), std::make_pair(1 + int(frame.size()), 0));
    // Repeat Last Tag repeats the bold tags, not the frame.
    QCOMPARE(w.tags.LastStartTag, u"<B>"_s);
    w.tags.RepeatLastTag1Click();
    QVERIFY(w.ds.text().startsWith(u"x"_s + frame + u"<B></B></IFRAME>"_s));
}

void TestTagDialogs::frames_applyApplyOkInsertsOneFramesetAndThreeFrames()
{
    Window w;
    TDocumentEditor *editor = w.loadDocument(QString());
    answerNextDialog<TFrameWizForm>([](TFrameWizForm &form) {
        QCOMPARE(form.windowTitle(), u"Vellumark - Frames"_s);
        QCOMPARE(form.PageControl->currentWidget(), form.FramesetSheet);
        form.RowsUpDown->setValue(2);
        click(form.ApplyButton);
        form.PageControl->setCurrentWidget(form.FrameSheet);
        form.NameEdit->setText(u"a"_s);
        click(form.ApplyButton);
        form.NameEdit->setText(u"b"_s);
        click(form.ApplyButton);
        form.NameEdit->clear();
        click(form.OKButton);
    });
    w.run(ids::TagsFrameSetButtonClick);
    QCOMPARE(w.ds.text(), u"<FRAMESET ROWS=\"50%,*\" COLS=\"100%\">\r\n"
                          u"\t<FRAME NAME=\"a\" SRC=\"\" SCROLLING=\"AUTO\" FRAMEBORDER=1>\r\n"
                          u"\t<FRAME NAME=\"b\" SRC=\"\" SCROLLING=\"AUTO\" FRAMEBORDER=1>\r\n"
                          u"\t<FRAME SRC=\"\" SCROLLING=\"AUTO\" FRAMEBORDER=1>\r\n"
                          u"</FRAMESET>"_s);
    QVERIFY(w.ui.messages.isEmpty());
    Q_UNUSED(editor)
}

void TestTagDialogs::frames_removingTheBodyTagsIsOneStepWithTheFrameset()
{
    Window w;
    const QString text = u"<HTML><BODY BGCOLOR=WHITE>text</BODY></HTML>"_s;
    TDocumentEditor *editor = w.loadDocument(text);
    editor->select(30, 0);
    w.ui.answers.enqueue(MessageButton::Yes);
    answerNextDialog<TFrameWizForm>([](TFrameWizForm &form) {
        form.ColsEdit->clear();
        click(form.OKButton);
    });
    w.run(ids::TagsFrameSetButtonClick);
    QCOMPARE(w.ui.texts(), QStringList{u"You cannot have <BODY>...</BODY> tags in a\r\npage "
                                       u"containing <FRAMESET> tags.\r\nDo you want to remove "
                                       u"the <BODY> tags?"_s});
    QCOMPARE(w.ds.text(), u"<HTML>text<FRAMESET ROWS=\"100%\">\r\n</FRAMESET></HTML>"_s);
    QCOMPARE(w.selectionNow(), std::make_pair(10 + 24, 0));
    editor->undo();
    QCOMPARE(w.ds.text(), text);
    QVERIFY(!editor->canUndo());
}

QTEST_MAIN(TestTagDialogs)
#include "tst_tagdialogs.moc"
