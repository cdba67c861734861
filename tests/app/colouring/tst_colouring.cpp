#include "common/MainWindowFixture.h"
#include "common/ScriptedInteraction.h"
#include "common/TestFolders.h"

#include "app/colouring/ColouringCommands.h"
#include "app/colouring/HTMLTagColour.h"
#include "app/colouring/HTMLWaitForm.h"
#include "app/common/CommandRegistry.h"
#include "app/workspace/documents/DocumentCommands.h"
#include "app/workspace/documents/DocumentEditor.h"
#include "app/workspace/documents/DocumentSlots.h"
#include "app/workspace/editor/EditorCommands.h"
#include "app/workspace/editor/HTMLFindDialog.h"
#include "app/workspace/mainwindow/QuillsetForm.h"
#include "core/colouring/TagColouring.h"
#include "core/shell/Registry.h"
#include "core/shell/SettingsKeys.h"

#include <Qsci/qsciscintillabase.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <algorithm>

using namespace vm::app;
using namespace Qt::StringLiterals;
using vm::colouring::ColourClass;
namespace keys = vm::keys;
namespace settings = vm::settings;

namespace {

// The classes of an editor's characters as letters: T tag, A attribute, C comment, x text,
// and '|' for a line break.
QString classLetters(const TagColourLayer &layer, const TDocumentEditor &editor)
{
    QString out;
    const QString text = editor.text();
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) == u'\r') {
            out += u'|';
            ++i; // the LF of the break
            continue;
        }
        switch (layer.classAt(i)) {
        case ColourClass::Tag:
            out += u'T';
            break;
        case ColourClass::Attribute:
            out += u'A';
            break;
        case ColourClass::Comment:
            out += u'C';
            break;
        case ColourClass::Text:
            out += u'x';
            break;
        }
    }
    return out;
}

// Whether any character of the editor has a class other than text.
bool hasAnyClass(TDocumentEditor &editor)
{
    const int length = editor.length();
    for (int i = 0; i < length; ++i) {
        if (editor.styles().classAt(i) != ColourClass::Text)
            return true;
    }
    return false;
}

struct Window : MainWindowFixture {
    ColouringCommands &colouring = form.colouring();

    bool showActive()
    {
        form.resize(900, 600);
        return MainWindowFixture::showActive();
    }
    TDocumentEditor *newDocument(const QString &text) { return loadDocument(text); }
    QString letters() const
    {
        return classLetters(colouring.layer(ds.activeSlot()), *ds.GetEditor());
    }
    void type(const QString &keys)
    {
        TDocumentEditor *editor = ds.GetEditor();
        editor->setFocus();
        for (QChar c : keys)
            QTest::keyClick(editor, c.toLatin1());
    }
};

} // namespace

class TestColouring : public QObject {
    Q_OBJECT
private slots:
    void colourTags_paintsTheClassesOfTheScan();
    void colouring_changesNothingButTheLook();
    void bigDocument_showsTheWaitWindowWhileItIsColoured();
    void bigDocument_isColouredWhereShownAtOnceAndEverywhereSoon();
    void wholePageEdit_isColouredWhereShownAtOnceAndEverywhereSoon();
    void classRuns_giveEachCharacterTheClassItShows_data();
    void classRuns_giveEachCharacterTheClassItShows();
    void savedFile_hasNoColour();
    void colourTags_worksWithTheOptionOff_butNothingRecoloursByItself();
    void option_onColoursNewAndLoadedDocuments_offResetsEverySlot();
    void typing_choosesTheClassOfEachCharacter();
    void editing_movesTheColoursWithTheText();
    void tagSplitOverLines_paintsItsAttributesAsAttributes();
    void pastedUnclosedComment_recoloursToItsEndAndNoFurther();
    void rangeColouring_paintsInsertedMarkup();
    void removeTextFormatting_givesTheEditorFontBack();
    void tagColourDialog_okWritesTheThirteenValuesAndRecolours();
};

void TestColouring::colourTags_paintsTheClassesOfTheScan()
{
    Window w;
    w.newDocument(u"<A HREF=\"x.htm\">link</A>\r\n<!-- <B>x</B> -->after"_s);
    w.colouring.ColourTags1Click();
    const QString expected =
        u"TT"_s + QString(13, u'A') + u"Txxxx"_s + u"TTTT|"_s + QString(17, u'C') + u"xxxxx"_s;
    QCOMPARE(w.letters(), expected);
}

void TestColouring::colouring_changesNothingButTheLook()
{
    Window w;
    QVERIFY(w.showActive());
    QString text;
    for (int i = 0; i < 300; ++i)
        text +=
            u"<P CLASS=x>line %1 with a <B>bold</B> word that wraps when it is long</P>\r\n"_s.arg(
                i);
    TDocumentEditor *editor = w.newDocument(text);
    editor->setWordWrap(false);
    // One edit of the user's, then a selection and a scrolled view.
    editor->select(3, 0);
    w.type(u"Q"_s);
    QVERIFY(editor->isModified());
    editor->select(1000, 25);
    editor->verticalScrollBar()->setValue(editor->verticalScrollBar()->maximum() / 2);
    const int scrolled = editor->verticalScrollBar()->value();
    QVERIFY(scrolled > 0);
    const QString before = w.ds.text();

    w.colouring.ColourTags1Click();
    QVERIFY(hasAnyClass(*editor));
    QCOMPARE(w.ds.text(), before);
    QVERIFY(editor->isModified());
    QCOMPARE(editor->selection().start, 1000);
    QCOMPARE(editor->selection().length, 25);
    QVERIFY(!editor->wordWrap());
    QCOMPARE(editor->verticalScrollBar()->value(), scrolled);

    // Undo still undoes the user's edit, and only it.
    editor->undo();
    QCOMPARE(w.ds.text(), before.left(3) + before.mid(4));
    QVERIFY(!editor->canUndo());

    // A saved document coloured afterwards stays unmodified.
    editor->setModified(false);
    w.colouring.ColourTags1Click();
    QVERIFY(!editor->isModified());
    w.colouring.RemoveTextFormatting1Click(w.ds.GetEditor());
    QVERIFY(!editor->isModified());
}

// Records the windows shown while it lives.
class ShownWindows : public QObject {
public:
    ShownWindows() { qApp->installEventFilter(this); }
    ~ShownWindows() override { qApp->removeEventFilter(this); }
    QStringList names;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType() &&
            static_cast<QWidget *>(watched)->isWindow())
            names.append(QString::fromLatin1(watched->metaObject()->className()));
        return QObject::eventFilter(watched, event);
    }
};

void TestColouring::bigDocument_showsTheWaitWindowWhileItIsColoured()
{
    Window w;
    QVERIFY(w.showActive());
    w.newDocument(u"<P>small</P>"_s);
    {
        ShownWindows shown;
        w.colouring.ColourTags1Click();
        QVERIFY(!shown.names.contains(u"vm::app::TWaitForm"_s));
    }
    QString big;
    while (big.size() <= 2 * ColouringCommands::WaitWindowCharacters)
        big += u"<P CLASS=x>Some text of a long page.</P>\r\n"_s;
    w.newDocument(big);
    ShownWindows shown;
    w.colouring.ColourTags1Click();
    QVERIFY(shown.names.contains(u"vm::app::TWaitForm"_s));
    // It is gone once the colours are there.
    QVERIFY(w.form.findChildren<TWaitForm *>().isEmpty());
    QCOMPARE(w.letters().left(12), u"TTAAAAAAAAT"_s + u"x"_s);
}

void TestColouring::bigDocument_isColouredWhereShownAtOnceAndEverywhereSoon()
{
    Window w;
    QVERIFY(w.showActive());
    // Some megabytes, with a comment from the second megabyte well into the third: the parts
    // coloured after the rest start from the states their lines had.
    const QString line = u"<P CLASS=x>Some text of a long page.</P>\r\n"_s;
    QString big;
    while (big.size() < 1400000)
        big += line;
    const int commentAt = int(big.size());
    big += u"<!-- a comment\r\n"_s;
    while (big.size() < 2300000)
        big += line;
    big += u"end -->\r\n"_s;
    while (big.size() < 3200000)
        big += line;
    TDocumentEditor *editor = w.newDocument(big);
    const auto styleAt = [editor](qsizetype at) {
        return int(editor->SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT,
                                         static_cast<unsigned long>(at)));
    };
    // The text is ASCII: a byte for each character.
    const auto expectedStyles = [editor] {
        const QByteArray utf8 = editor->text().toUtf8();
        QByteArray classes(utf8.size(), '\0');
        vm::colouring::ScanState state;
        vm::colouring::scanClassBytes(utf8, state, reinterpret_cast<quint8 *>(classes.data()));
        return classes;
    };
    const auto sampled = [&](const QByteArray &expected, auto ok) {
        for (qsizetype at = 0; at < expected.size(); at += 997) {
            if (!ok(at, int(expected.at(at))))
                return false;
        }
        return true;
    };

    w.colouring.ColourTags1Click();
    QByteArray expected = expectedStyles();
    // Shown at once, before any event.
    for (qsizetype at = 0; at < line.size() * 3; ++at)
        QCOMPARE(styleAt(at), int(expected.at(at)));
    // A class read anywhere is right at once too.
    QCOMPARE(editor->styles().classAt(commentAt + 2000000 - 1400000), ColourClass::Comment);
    // An edit far on, before its part has its colours: a line of its own, whose classes are
    // those of the scan.
    const int edited = editor->lineStart(editor->lineOf(3000000));
    editor->select(edited, 0);
    w.ds.replaceSelection(u"<B>bold</B>\r\n"_s);
    expected = expectedStyles();
    QTRY_VERIFY(sampled(expected, [&](qsizetype at, int style) { return styleAt(at) == style; }));
    for (qsizetype at = edited - 200; at < edited + 200; ++at)
        QCOMPARE(styleAt(at), int(expected.at(at)));

    // Remove Text Formatting leaves nothing to be coloured later.
    w.colouring.ColourTags1Click();
    w.colouring.RemoveTextFormatting1Click(editor);
    for (int turn = 0; turn < 200; ++turn)
        QCoreApplication::processEvents();
    QVERIFY(sampled(expected, [&](qsizetype at, int) { return styleAt(at) == 0; }));
}

void TestColouring::wholePageEdit_isColouredWhereShownAtOnceAndEverywhereSoon()
{
    Window w;
    QVERIFY(w.showActive());
    // Some megabytes of tags, then one edit of nearly all of it that opens a comment in the
    // second megabyte and closes it in the third.
    const QString line = u"<P CLASS=x>Some text of a long page.</P>\r\n"_s;
    QString before;
    while (before.size() < 3200000)
        before += line;
    TDocumentEditor *editor = w.newDocument(before);
    w.colouring.ColourTags1Click();
    QString after = before.mid(5).toLower();
    const int commentAt = 1400000 - int(1400000 % line.size());
    after.insert(commentAt, u"<!-- a comment\r\n"_s);
    const int commentEnd = 2300000 - int(2300000 % line.size());
    after.insert(commentEnd, u"end -->\r\n"_s);
    vm::workspace::DocumentEdit edit;
    edit.replacements.append({5, int(before.size()) - 10, after.chopped(5)});
    editor->applyEdit(edit);
    QCOMPARE(editor->text(), before.left(5) + after.chopped(5) + before.right(5));

    const auto styleAt = [editor](qsizetype at) {
        return int(editor->SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT,
                                         static_cast<unsigned long>(at)));
    };
    const QByteArray utf8 = editor->text().toUtf8(); // ASCII: a byte for each character
    QByteArray expected(utf8.size(), '\0');
    vm::colouring::ScanState state;
    vm::colouring::scanClassBytes(utf8, state, reinterpret_cast<quint8 *>(expected.data()));
    // The view is painted again, in the new colours, before any event.
    QVERIFY(editor->viewport()->updatesEnabled());
    const qsizetype shown = editor->positions().bytePosition(
        editor->lineStart(editor->firstVisibleLine() + editor->visibleLines()));
    for (qsizetype at = 0; at < shown; ++at)
        QCOMPARE(styleAt(at), int(expected.at(at)));
    // A class read anywhere is right at once too, and the rest follows soon.
    QCOMPARE(int(expected.at(commentAt + 300000)), int(ColourClass::Comment));
    for (const int at : {commentAt + 300000, commentEnd + 300001, commentEnd + 300002})
        QCOMPARE(int(editor->styles().classAt(at)), int(expected.at(at)));
    QTRY_VERIFY([&] {
        for (qsizetype at = 0; at < expected.size(); at += 997) {
            if (styleAt(at) != int(expected.at(at)))
                return false;
        }
        return true;
    }());
}

void TestColouring::classRuns_giveEachCharacterTheClassItShows_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("step"); // every how many characters classAt is asked
    QTest::newRow("tags, attributes and a comment over lines")
        << u"plain <B CLASS=\"x\">bold</B>\r\n<!-- a\r\ncomment -->tail <A HREF=x"_s << 1;
    QTest::newRow("Greek and characters beyond the first plane")
        << u"<P TITLE=\"\u03b1\u03b2 \U0001F600\">\U0001F600 office</P>\r\n<!--\U0001F600-->x"_s
        << 1;
    // Several megabytes: most of it still left for later when the classes are read.
    QString big;
    while (big.size() < 1500000)
        big += u"<P CLASS=x>Some \u03b1 text \U0001F600 of a page.</P>\r\n"_s;
    big += u"<!-- a comment\r\n"_s;
    while (big.size() < 2600000)
        big += u"<P CLASS=x>Some text.</P>\r\n"_s;
    big += u"end -->\r\n<B>x</B>"_s;
    QTest::newRow("a big page") << big << 997;
}

void TestColouring::classRuns_giveEachCharacterTheClassItShows()
{
    QFETCH(QString, text);
    QFETCH(int, step);
    Window w;
    TDocumentEditor *editor = w.newDocument(text);
    w.colouring.ColourTags1Click();
    TextStyles &styles = editor->styles();
    const int length = editor->length();
    QCOMPARE(length, int(text.size()));
    // The whole text, and pieces that start and end anywhere (inside a surrogate pair too).
    const QList<std::pair<int, int>> ranges = {
        {0, length}, {1, length - 2}, {length / 3, length / 3}, {length - 5, 5}, {7, 0}};
    for (const auto &[start, count] : ranges) {
        QList<ColourClass> classes(count, ColourClass::Text);
        int end = 0;
        bool wellFormed = true; // ascending, apart, within the range, of a class
        for (const vm::colouring::ClassRun &run : styles.classRuns(start, count)) {
            wellFormed = wellFormed && run.start >= end && run.length > 0 &&
                         run.start + run.length <= count && run.cls != ColourClass::Text;
            if (!wellFormed)
                break;
            std::fill_n(classes.begin() + run.start, run.length, run.cls);
            end = run.start + run.length;
        }
        QVERIFY2(wellFormed, qPrintable(QString::number(start)));
        int differs = -1;
        for (int i = 0; i < count && differs < 0; i += (i < 64 || count - i < 64) ? 1 : step)
            if (classes[i] != styles.classAt(start + i))
                differs = start + i;
        QCOMPARE(differs, -1);
    }
    QCOMPARE(styles.classRuns(0, length).isEmpty(), false);
    w.colouring.RemoveTextFormatting1Click(editor);
    QVERIFY(styles.classRuns(0, length).isEmpty());
}

void TestColouring::savedFile_hasNoColour()
{
    Window w;
    const QString path = w.folders.home() + u"/page.htm"_s;
    const QByteArray bytes = "<HTML>\r\n<BODY BGCOLOR=white><!-- x --></BODY>\r\n</HTML>\r\n";
    TestFolders::write(path, bytes);
    QVERIFY(w.docs.OpenDocument(path, false, false, true));
    w.colouring.ColourTags1Click();
    TDocumentEditor *editor = w.ds.GetEditor();
    editor->select(editor->length(), 0);
    w.ds.replaceSelection(u"<I>"_s);
    QVERIFY(w.docs.SaveDocument(-1, false, false));
    QCOMPARE(TestFolders::read(path), bytes + "<I>");
}

void TestColouring::colourTags_worksWithTheOptionOff_butNothingRecoloursByItself()
{
    Window w;
    QVERIFY(!w.colouring.UseTagColouring());
    TDocumentEditor *editor = w.newDocument(u"<B>one</B> two"_s);
    QVERIFY(!hasAnyClass(*editor));
    w.colouring.ColourDocumentTags(false);
    QVERIFY(!hasAnyClass(*editor));
    w.colouring.ColourTags1Click();
    QCOMPARE(w.letters(), u"TTTxxxTTTTxxxx"_s);

    // Replace recolours only while the option is on: the colours just move with the text.
    w.form.editing().Replace1Click(w.ds.GetEditor());
    TFindDialog *dialog = w.form.editing().replaceDialog();
    dialog->FindEdit->setText(u"two"_s);
    dialog->ReplaceEdit->setText(u"<I>"_s);
    w.form.editing().ReplaceDialogReplaceAll();
    QCOMPARE(w.ds.text(), u"<B>one</B> <I>"_s);
    QCOMPARE(w.letters(), u"TTTxxxTTTTxxxx"_s);
    w.colouring.UseTagColouring1Click();
    dialog->FindEdit->setText(u"one"_s);
    dialog->ReplaceEdit->setText(u"1"_s);
    w.form.editing().ReplaceDialogReplaceAll();
    QCOMPARE(w.letters(), u"TTTxTTTTxTTT"_s);
}

void TestColouring::option_onColoursNewAndLoadedDocuments_offResetsEverySlot()
{
    Window w;
    const QString path = w.folders.home() + u"/a.htm"_s;
    TestFolders::write(path, "<P>a</P>");
    TDocumentEditor *first = w.newDocument(u"<B>x</B>"_s);
    w.colouring.UseTagColouring1Click();
    QVERIFY(settings::read(keys::ColouredTags));
    QVERIFY(w.form.commands().action(u"Preferences.UseTagColouring"_s)->isChecked());
    QCOMPARE(w.letters(), u"TTTxTTTT"_s);
    QVERIFY(w.docs.OpenDocument(path, false, false, true));
    QCOMPARE(w.letters(), u"TTTxTTTT"_s);
    TDocumentEditor *second = w.ds.GetEditor();

    w.colouring.UseTagColouring1Click();
    QVERIFY(!settings::read(keys::ColouredTags));
    QVERIFY(!hasAnyClass(*first));
    QVERIFY(!hasAnyClass(*second));

    // The option is read back at the next start.
    w.colouring.UseTagColouring1Click();
    ScriptedInteraction ui;
    TQuillsetMainForm again;
    QVERIFY(again.colouring().UseTagColouring());
}

void TestColouring::typing_choosesTheClassOfEachCharacter()
{
    Window w;
    QVERIFY(w.showActive());
    w.newDocument(QString());
    w.colouring.UseTagColouring1Click();
    w.type(u"ab <B>c <A HREF=x>d"_s);
    QCOMPARE(w.ds.text(), u"ab <B>c <A HREF=x>d"_s);
    QCOMPARE(w.letters(), u"xxxTTTxxTTAAAAAAATx"_s);

    // A comment typed from its "<!" on: the second '-' paints what the comment has so far
    // (the '<' was typed as a tag's), and what follows inside it is comment.
    w.type(u" <!-"_s);
    QCOMPARE(w.letters().right(4), u"xTTT"_s);
    w.type(u"- x"_s);
    QCOMPARE(w.letters().right(7), u"xTCCCCC"_s);

    // After a Backspace the next character is text again.
    w.type(u" --><Q"_s);
    QTest::keyClick(w.ds.GetEditor(), Qt::Key_Backspace);
    w.type(u"z"_s);
    QCOMPARE(w.letters().right(2), u"Tx"_s);
}

void TestColouring::editing_movesTheColoursWithTheText()
{
    Window w;
    QVERIFY(w.showActive());
    TDocumentEditor *editor = w.newDocument(u"<B>one</B>\r\n<I>two</I>"_s);
    w.colouring.ColourTags1Click();
    QCOMPARE(w.letters(), u"TTTxxxTTTT|TTTxxxTTTT"_s);
    // Typing in text moves the line's later colours along.
    editor->select(4, 0);
    w.type(u"nn"_s);
    QCOMPARE(w.letters(), u"TTTxxxxxTTTT|TTTxxxTTTT"_s);
    // A line break splits the line; both parts keep their classes.
    editor->select(8, 0);
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(w.letters(), u"TTTxxxxx|TTTT|TTTxxxTTTT"_s);
    // Joining the lines again keeps them too.
    QTest::keyClick(editor, Qt::Key_Backspace);
    QCOMPARE(w.letters(), u"TTTxxxxxTTTT|TTTxxxTTTT"_s);
    QCOMPARE(w.ds.text(), u"<B>onnne</B>\r\n<I>two</I>"_s);
}

void TestColouring::tagSplitOverLines_paintsItsAttributesAsAttributes()
{
    Window w;
    QVERIFY(w.showActive());
    TDocumentEditor *editor =
        w.newDocument(u"<META\r\nNAME=\"x\"\r\nCONTENT=\"Modular DocBook\">\r\n<IMG SRC=a.gif>"_s);
    w.colouring.ColourTags1Click();
    const QString meta = u"TTTTT|"_s + QString(8, u'A') + u"|"_s + QString(25, u'A') + u"T|"_s;
    QCOMPARE(w.letters(), meta + u"TTTTAAAAAAAAAAT"_s);
    // A line break typed in place of the blank after a tag name ends the name as the blank did.
    editor->select(editor->length() - 11, 1);
    QCOMPARE(editor->selectedText(), u" "_s);
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(w.letters(), meta + u"TTTT|AAAAAAAAAT"_s);
}

void TestColouring::pastedUnclosedComment_recoloursToItsEndAndNoFurther()
{
    Window w;
    TDocumentEditor *editor =
        w.newDocument(u"<B>a</B>\r\n<B>b</B>\r\n<B>c</B> --> d\r\n<I>e</I>\r\n<I>f</I>"_s);
    w.colouring.ColourTags1Click();
    // A mark on the last line, which only a scan that went on that far would take away.
    w.colouring.layer(w.ds.activeSlot())
        .paintRange(editor->lineStart(4) + 3, 1, ColourClass::Comment);
    editor->select(10, 0);
    w.ds.replaceSelection(u"<!-- x\r\ny"_s);
    const QString pasted = w.letters();
    // The classes of Colour Tags over the new text, the mark aside: the comment runs from the
    // paste to the "-->" two lines on, and the lines after it keep theirs.
    w.colouring.ColourTags1Click();
    QString expected = w.letters();
    const int mark = editor->lineStart(5) + 3 - 5; // a letter for each break
    QCOMPARE(expected.at(mark), u'x');
    expected[mark] = u'C';
    QCOMPARE(pasted, expected);
    QVERIFY(pasted.startsWith(u"TTTxTTTT|CCCCCC|CCCCCCCCC|CCCCCCCCCCCCxx|"_s));
}

void TestColouring::rangeColouring_paintsInsertedMarkup()
{
    Window w;
    TDocumentEditor *editor = w.newDocument(u"text "_s);
    w.colouring.UseTagColouring1Click();
    editor->select(editor->length(), 0);
    w.ds.replaceSelection(u"<TD\tALIGN=left><!-- a > b -->"_s);
    w.colouring.ColourTagRange(5, 29);
    // A tab ends the tag name, and the comment ends at its first '>'.
    QCOMPARE(w.letters(),
             u"xxxxxTTT"_s + QString(11, u'A') + u"T"_s + QString(8, u'C') + u"xxxxxT"_s);
}

void TestColouring::removeTextFormatting_givesTheEditorFontBack()
{
    Window w;
    TDocumentEditor *editor = w.newDocument(u"<B>x</B> y"_s);
    w.colouring.ColourTags1Click();
    editor->select(2, 3);
    w.colouring.RemoveTextFormatting1Click(w.ds.GetEditor());
    QVERIFY(!hasAnyClass(*editor));
    QCOMPARE(w.letters(), u"xxxxxxxxxx"_s);
    QCOMPARE(editor->selection().start, 2);
    QCOMPARE(editor->selection().length, 3);
    QCOMPARE(editor->textFont().family(), QFont(settings::read(keys::FontName)).family());
}

void TestColouring::tagColourDialog_okWritesTheThirteenValuesAndRecolours()
{
    MainWindowFixture w([](MainWindowFixture &) {
        settings::write(keys::TagColour, 0x123456u); // none of the 16
    });
    w.docs.FileNewButtonClick();
    TDocumentEditor *editor = w.ds.GetEditor();
    editor->loadText(u"<B>x</B>"_s);
    w.form.colouring().UseTagColouring1Click();
    int tagIndex = -1;
    QTimer::singleShot(0, qApp, [&tagIndex] {
        auto *dialog = qobject_cast<TTagColourForm *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        tagIndex = dialog->TagColorGrid->selectedIndex();
        dialog->CommentItalicCheck->click();
        dialog->accept();
    });
    w.form.colouring().SetTagColours1Click();
    QCOMPARE(tagIndex, 12);
    QCOMPARE(settings::read(keys::TagColour), 0x123456u);
    QVERIFY(settings::read(keys::CommentItalic));
    QVERIFY(settings::read(keys::ColouredTags));
    QCOMPARE(w.form.colouring().colourSettings().tagColour, 0x123456u);
    QCOMPARE(editor->colourAt(0), QColor(0x56, 0x34, 0x12));
}

QTEST_MAIN(TestColouring)
#include "tst_colouring.moc"
