/*
 * Runs the glossary window against real files: an index that maps titles to paths, and one text
 * file for each item. Tests write these files, open the window through its command with
 * withGlossary, and act on it by key presses or by calling its handlers. Afterwards they look at
 * the recorded messages, the document and the files on disk. Answers to message boxes are queued
 * before the window opens, in the order the boxes will come. Results needed after closing are
 * copied out through captured variables.
 */
#include "common/DialogAnswers.h"
#include "common/MainWindowFixture.h"
#include "common/ScriptedInteraction.h"

#include "app/common/CommandRegistry.h"
#include "app/glossary/GlossaryCommandIds.h"
#include "app/glossary/HTMLGlossary.h"
#include "core/common/AppPaths.h"
#include "core/glossary/GlossaryStore.h"
#include "core/shell/Registry.h"
#include "core/shell/SettingsKeys.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>

using namespace vm::app;
using namespace Qt::StringLiterals;
namespace keys = vm::keys;

namespace {

// A main window with a template folder of its own. The base class is built first, so its folders
// are ready when the constructor body uses them.
struct Window : MainWindowFixture {
    Window()
    {
        templates = folders.home() + u"/templates"_s;
        QDir().mkpath(templates);
        vm::settings::write(keys::TemplateFolder, templates);
    }
    // Stays the folder made here even when a test later points the TemplateFolder setting
    // elsewhere.
    QString templates;

    static QString indexPath()
    {
        return vm::common::userDataFile(QString::fromLatin1(vm::glossary::IndexFileName));
    }
    // An item file in the template folder and its index line.
    QString item(const QString &name, const QByteArray &bytes) const
    {
        const QString path = templates + u'/' + name;
        TestFolders::write(path, bytes);
        return path;
    }
    // Keeps the order of the entries, which differs from the sorted order of the title box in some
    // tests. An empty path gives a line such as "Empty=", a title without a value.
    static void writeIndex(const QList<std::pair<QString, QString>> &entries)
    {
        QByteArray ini = "[Custom Phrases]\r\n";
        for (const auto &[title, path] : entries)
            ini += (title + u'=' + path).toUtf8() + "\r\n";
        TestFolders::write(indexPath(), ini);
    }
    // Opens the glossary, runs `body` in it while it shows, and closes it if `body` did not.
    void withGlossary(const std::function<void(TGlossaryForm &)> &body)
    {
        answerNextDialog<TGlossaryForm>([body](TGlossaryForm &g) {
            QVERIFY(QTest::qWaitForWindowExposed(&g));
            body(g);
            // Bodies that end with OK, a paste to the document or the close box have already
            // hidden the window. Closing it here with Rejected raises no question about unsaved
            // text, so tests may leave the memo modified without queueing an answer.
            if (g.isVisible())
                g.done(QDialog::Rejected);
        });
        form.commands().run(ids::GlossaryInsertPhrase);
    }
};

// Uses real key presses, because setting the text from code does not emit textEdited as a user's
// typing does. The box is emptied first, so it passes through the empty title on the way, and an
// empty text just clears it.
void typeTitle(TGlossaryForm &g, const QString &text)
{
    g.GlossaryCombo->lineEdit()->selectAll();
    QTest::keyClick(g.GlossaryCombo->lineEdit(), Qt::Key_Delete);
    QTest::keyClicks(g.GlossaryCombo->lineEdit(), text);
}

// Types at the caret without clearing the memo, so existing text stays.
void typeText(TGlossaryForm &g, const QString &text)
{
    g.GlossaryMemo->setFocus();
    const QStringList lines = text.split(u'\n');
    // Return is pressed between lines and not after the last: "Hello,\nthere" takes one Return.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            QTest::keyClick(g.GlossaryMemo, Qt::Key_Return);
        QTest::keyClicks(g.GlossaryMemo, lines[i]);
    }
}

// Reads the document's own modified flag, which typing sets; the tests expect it to be clear after
// an item is loaded.
bool modified(const TGlossaryForm &g)
{
    return g.GlossaryMemo->document()->isModified();
}

} // namespace

class TestGlossary : public QObject {
    Q_OBJECT
private slots:
    void windowIsFixedAndTakesTheButtonStyle();
    void typingATitleFindsItInAnyCase();
    void typingNeverTakesAwayUnsavedText();
    void pasteGoesAfterTheSelection();
    void pasteToDocumentReplacesTheSelectionAsOneStep();
    void pasteToDocumentWaitsForADocument();
    void okAsksAboutAModifiedItem_data();
    void okAsksAboutAModifiedItem();
    void failedSaveKeepsTextAndWindow();
    void titlesAnIndexCannotHoldAreRefused();
    void closeBoxSkipsTheQuestionAndKeepsTheLastIndex();
    void deleteShowsTheFirstTitleWithAValue();
    void corruptIndexIsReportedOnce();
};

void TestGlossary::windowIsFixedAndTakesTheButtonStyle()
{
    Window w;
    // Written when the main window already exists but before the glossary opens, so the glossary
    // has to take up the setting later than the main window's construction.
    vm::settings::write(keys::Office97Style, true);
    w.withGlossary([](TGlossaryForm &g) {
        QCOMPARE(g.size(), QSize(608, 406));
        // Equal smallest and largest sizes are what keep the window from being resized.
        QCOMPARE(g.minimumSize(), g.maximumSize());
        QCOMPARE(g.windowTitle(), u"Vellumark"_s);
        QVERIFY(g.OKButton->isDefault());
        const QList<QToolButton *> buttons = g.ToolBar->findChildren<QToolButton *>();
        // Without this check an empty list would let the loop below pass with nothing tested.
        QVERIFY(!buttons.isEmpty());
        for (const QToolButton *b : buttons)
            QVERIFY(b->autoRaise());
        QCOMPARE(g.PasteSpecial1->toolTip(), u"Paste text to document"_s);
        // A Tab typed in the memo goes into the text and does not move the focus.
        QVERIFY(!g.GlossaryMemo->tabChangesFocus());
    });
}

void TestGlossary::typingATitleFindsItInAnyCase()
{
    Window w;
    Window::writeIndex({{u"Footer"_s, w.item(u"htmA.glos"_s, "foot\r\nnote\r\n")},
                        {u"Header"_s, w.item(u"htmB.glos"_s, "head\r\n")}});
    w.withGlossary([](TGlossaryForm &g) {
        typeTitle(g, u"fOOTER"_s);
        // The file's last line break is dropped and the others become \n: "foot\r\nnote\r\n" is
        // shown as two lines with nothing after them.
        QCOMPARE(g.GlossaryMemo->toPlainText(), u"foot\nnote"_s);
        QVERIFY(!modified(g));
        typeTitle(g, u"Another"_s);
        // The shown text was unmodified, so a title without an item empties the memo. The next
        // test covers the opposite case.
        QCOMPARE(g.GlossaryMemo->toPlainText(), QString());
    });
    QVERIFY(w.ui.messages.isEmpty());
}

void TestGlossary::typingNeverTakesAwayUnsavedText()
{
    Window w;
    Window::writeIndex({{u"Footer"_s, w.item(u"htmA.glos"_s, "foot\r\n")}});
    w.withGlossary([](TGlossaryForm &g) {
        // The first opening shows the first item, so the memo is emptied before typing; otherwise
        // the new text would join that of Footer.
        g.New1Click();
        typeText(g, u"written first"_s);
        // A new title, an existing one in another case, and an empty box: the text stays.
        for (const QString &title : {u"New title"_s, u"footer"_s, QString()}) {
            typeTitle(g, title);
            QCOMPARE(g.GlossaryMemo->toPlainText(), u"written first"_s);
            QVERIFY(modified(g));
        }
    });
}

void TestGlossary::pasteGoesAfterTheSelection()
{
    Window w;
    w.withGlossary([](TGlossaryForm &g) {
        typeText(g, u"abcdef"_s);
        QTextCursor c = g.GlossaryMemo->textCursor();
        c.setPosition(1);
        // Anchor at 1 and caret at 3 select "bc".
        c.setPosition(3, QTextCursor::KeepAnchor);
        g.GlossaryMemo->setTextCursor(c);
        QGuiApplication::clipboard()->setText(u"XY"_s);
        g.Paste1Click();
        // The selection is kept and XY follows it. Replacing the selection would have given
        // "aXYdef".
        QCOMPARE(g.GlossaryMemo->toPlainText(), u"abcXYdef"_s);
    });
}

void TestGlossary::pasteToDocumentReplacesTheSelectionAsOneStep()
{
    Window w;
    Window::writeIndex({{u"Footer"_s, w.item(u"htmA.glos"_s, "line1\r\nline2\r\n")}});
    TDocumentEditor *editor = w.loadDocument(u"one two three"_s);
    // Selects "two", which starts at 4 and is 3 long.
    editor->select(4, 3);
    bool open = true;
    w.withGlossary([&open](TGlossaryForm &g) {
        QVERIFY(g.PasteSpecial1->isEnabled());
        g.GlossaryCombo->setCurrentIndex(0);
        // Called directly because setCurrentIndex does not emit activated, the signal Qt sends
        // when a user picks an entry.
        g.GlossaryComboSelect(0);
        g.PasteSpecial1->trigger();
        open = g.isVisible();
    });
    QVERIFY(!open);
    QCOMPARE(w.ds.text(), u"one line1\r\nline2 three"_s);
    // The inserted text has 5 + 2 + 5 = 12 characters, as its line break is \r\n in the document,
    // so the caret ends behind it at 16.
    QCOMPARE(editor->selection().start, 4 + 12);
    QCOMPARE(editor->selection().length, 0);
    // The pasted text is left on the clipboard too, there with a plain \n.
    QCOMPARE(QGuiApplication::clipboard()->text(), u"line1\nline2"_s);
    QVERIFY(editor->isModified());
    editor->undo();
    QCOMPARE(w.ds.text(), u"one two three"_s);
    // Removing the old selection and inserting the new text must count as one undo step, so a
    // single undo uses up the history.
    QVERIFY(!editor->canUndo());
}

void TestGlossary::pasteToDocumentWaitsForADocument()
{
    Window w;
    Window::writeIndex({{u"Footer"_s, w.item(u"htmA.glos"_s, "x\r\n")}});
    w.withGlossary([](TGlossaryForm &g) {
        // No document was loaded in this test, so the command has nowhere to paste.
        QVERIFY(!g.PasteSpecial1->isEnabled());
        g.PasteSpecial1Click(); // even when called, nothing happens
        QVERIFY(g.isVisible());
    });
}

void TestGlossary::okAsksAboutAModifiedItem_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("Yes saves") << true;
    QTest::newRow("No writes nothing") << false;
}

void TestGlossary::okAsksAboutAModifiedItem()
{
    QFETCH(bool, yes);
    Window w;
    w.ui.answers.enqueue(yes ? MessageButton::Yes : MessageButton::No);
    bool open = true;
    w.withGlossary([&open](TGlossaryForm &g) {
        // The spaces around the title are there to be trimmed: the index must hold "Greeting".
        typeTitle(g, u"  Greeting "_s);
        typeText(g, u"Hello,\nthere"_s);
        g.OKButtonClick();
        open = g.isVisible();
    });
    QVERIFY(!open);
    QCOMPARE(w.ui.messages.size(), 1);
    QCOMPARE(w.ui.messages[0].text, u"The current glossary item has been modified.\r\nSave it?"_s);
    QCOMPARE(w.ui.messages[0].icon, MessageIcon::Question);
    // A fresh store reads the index from disk, so the checks below do not rely on what the window
    // keeps in memory.
    vm::glossary::GlossaryStore store(Window::indexPath(), w.templates);
    // load() returns nothing to report, even in the "No" row, where the index file does not exist.
    QVERIFY(!store.load());
    if (!yes) {
        QVERIFY(!QFileInfo::exists(Window::indexPath()));
        QVERIFY(QDir(w.templates).isEmpty());
        return;
    }
    QCOMPARE(store.titles(), QStringList{u"Greeting"_s});
    // The title is looked up in another case, and the file ends with a line break that was not
    // typed.
    QCOMPARE(TestFolders::read(store.pathOf(u"greeting"_s)), QByteArray("Hello,\r\nthere\r\n"));
    QCOMPARE(w.form.glossary().glossary().lastIndex(), 0);
}

void TestGlossary::failedSaveKeepsTextAndWindow()
{
    Window w;
    const QString missing = w.templates + u"/gone"_s;
    // Points the setting at a folder that is never created, so writing an item file there fails.
    vm::settings::write(keys::TemplateFolder, missing);
    w.ui.answers.enqueue(MessageButton::Ok);  // the failed save
    w.ui.answers.enqueue(MessageButton::Yes); // OK: save it?
    w.ui.answers.enqueue(MessageButton::Ok);  // the failed save again
    bool openAfterOk = false;
    w.withGlossary([&openAfterOk](TGlossaryForm &g) {
        typeTitle(g, u"Keep"_s);
        typeText(g, u"keep me"_s);
        QVERIFY(!g.Save1Click());
        QCOMPARE(g.GlossaryMemo->toPlainText(), u"keep me"_s);
        QVERIFY(modified(g));
        g.OKButtonClick();
        // Read inside the body, because withGlossary closes the window as soon as the body
        // returns.
        openAfterOk = g.isVisible();
        QCOMPARE(g.GlossaryMemo->toPlainText(), u"keep me"_s);
        QVERIFY(modified(g));
    });
    QVERIFY(openAfterOk);
    QCOMPARE(w.ui.messages.size(), 3);
    // Messages 0 and 2 are the failed saves; message 1 is the question asked by OK.
    for (int i : {0, 2}) {
        const Message &m = w.ui.messages[i];
        QVERIFY2(m.text.startsWith(u"Cannot create new file -\r\n"_s), qPrintable(m.text));
        QVERIFY2(m.text.contains(QDir::toNativeSeparators(missing)), qPrintable(m.text));
        QCOMPARE(m.icon, MessageIcon::Error);
    }
    QVERIFY(!QFileInfo::exists(Window::indexPath()));
    QVERIFY(QDir(w.templates).entryList(QDir::Files).isEmpty());
}

void TestGlossary::titlesAnIndexCannotHoldAreRefused()
{
    Window w;
    w.withGlossary([](TGlossaryForm &g) {
        // The second title has its ";" after a space, so it is refused only if leading spaces are
        // ignored in the check. The empty title comes last and has a message of its own.
        for (const QString &title : {u"a=b"_s, u" ;note"_s, u"[section]"_s, QString()}) {
            typeTitle(g, title);
            typeText(g, u"text"_s);
            QVERIFY(!g.Save1Click());
            QVERIFY(modified(g));
        }
    });
    QCOMPARE(w.ui.messages.size(), 4);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(w.ui.messages[i].text,
                 u"A title cannot contain \"=\" or a line break, or begin with \";\" or \"[\"."_s);
        QCOMPARE(w.ui.messages[i].icon, MessageIcon::Error);
    }
    QCOMPARE(w.ui.messages[3].text, u"You must give the new item a title"_s);
    QVERIFY(!QFileInfo::exists(Window::indexPath()));
    QVERIFY(QDir(w.templates).entryList(QDir::Files).isEmpty());
}

void TestGlossary::closeBoxSkipsTheQuestionAndKeepsTheLastIndex()
{
    Window w;
    // Beta comes first in the index but Alpha comes first in the sorted box, so entry 1 of the box
    // is Beta.
    Window::writeIndex({{u"Beta"_s, w.item(u"htmB.glos"_s, "b\r\n")},
                        {u"Alpha"_s, w.item(u"htmA.glos"_s, "a\r\n")}});
    // OK on the second title of the (sorted) box.
    w.withGlossary([](TGlossaryForm &g) {
        QCOMPARE(g.GlossaryCombo->itemText(0), u"Alpha"_s);
        QCOMPARE(g.GlossaryMemo->toPlainText(), u"a"_s); // the first opening shows the first
        g.GlossaryCombo->setCurrentIndex(1);
        g.GlossaryComboSelect(1);
        // The text is unmodified, so OK closes without a question, and it keeps entry 1 for the
        // next opening.
        g.OKButtonClick();
    });
    // The close box, after choosing the first and changing it: no question, nothing kept.
    w.withGlossary([](TGlossaryForm &g) {
        QCOMPARE(g.GlossaryCombo->currentText(), u"Beta"_s);
        QCOMPARE(g.GlossaryMemo->toPlainText(), u"b"_s);
        g.GlossaryCombo->setCurrentIndex(0);
        g.GlossaryComboSelect(0);
        typeText(g, u"changed"_s);
        g.close();
        QVERIFY(!g.isVisible());
    });
    QVERIFY(w.ui.messages.isEmpty());
    QCOMPARE(TestFolders::read(w.templates + u"/htmA.glos"_s), QByteArray("a\r\n"));
    // Still Beta: the close box did not keep entry 0, which was chosen before closing.
    w.withGlossary([](TGlossaryForm &g) { QCOMPARE(g.GlossaryCombo->currentText(), u"Beta"_s); });
}

void TestGlossary::deleteShowsTheFirstTitleWithAValue()
{
    Window w;
    const QString mid = w.item(u"htmM.glos"_s, "mid\r\n");
    // Empty has no file, so the box leaves it out: once Mid is deleted, two titles remain there.
    Window::writeIndex({{u"Empty"_s, QString()},
                        {u"Zeta"_s, w.item(u"htmZ.glos"_s, "zeta\r\n")},
                        {u"Mid"_s, mid},
                        {u"Alpha"_s, w.item(u"htmA.glos"_s, "alpha\r\n")}});
    w.withGlossary([](TGlossaryForm &g) {
        typeTitle(g, u"Mid"_s);
        QCOMPARE(g.GlossaryMemo->toPlainText(), u"mid"_s);
        g.Delete1Click();
        QCOMPARE(g.GlossaryCombo->count(), 2);
        // The next title shown is the first in index order that has a value. That is Zeta,
        // although Alpha stands first in the sorted box.
        QCOMPARE(g.GlossaryCombo->currentText(), u"Zeta"_s);
        QCOMPARE(g.GlossaryMemo->toPlainText(), u"zeta"_s);
        QVERIFY(!modified(g));
    });
    QVERIFY(w.ui.messages.isEmpty());
    QVERIFY(QFileInfo::exists(mid)); // the file stays
    vm::glossary::GlossaryStore store(Window::indexPath(), w.templates);
    QVERIFY(!store.load());
    // The title without a value survives the rewriting of the index, and the remaining titles keep
    // their order.
    QCOMPARE(store.titles(), (QStringList{u"Empty"_s, u"Zeta"_s, u"Alpha"_s}));
}

void TestGlossary::corruptIndexIsReportedOnce()
{
    Window w;
    // The length is given because the NUL would otherwise end the string after "A=". It is 18
    // bytes for the section line and 6 for the entry.
    const QByteArray bytes("[Custom Phrases]\r\nA=\0b\r\n", 24);
    TestFolders::write(Window::indexPath(), bytes);
    w.withGlossary([](TGlossaryForm &g) { QCOMPARE(g.GlossaryCombo->count(), 0); });
    // The second opening finds no damaged index any more, so it must add neither a message nor
    // another kept copy.
    w.withGlossary([](TGlossaryForm &g) { QCOMPARE(g.GlossaryCombo->count(), 0); });
    const QStringList aside =
        QFileInfo(Window::indexPath()).dir().entryList({u"glossary.ini.corrupt-*"_s}, QDir::Files);
    QCOMPARE(aside.size(), 1);
    const QString asidePath = QFileInfo(Window::indexPath()).dir().filePath(aside[0]);
    // The damaged file is kept byte for byte, NUL included.
    QCOMPARE(TestFolders::read(asidePath), bytes);
    QCOMPARE(w.ui.messages.size(), 1);
    // Both paths go into one arg call, so a "%2" that happened to be in the first path would not
    // be replaced.
    QCOMPARE(
        w.ui.messages[0].text,
        u"The glossary file \"%1\" could not be read (it holds a NUL byte). It has been kept "
        u"as \"%2\", and the glossary starts empty."_s.arg(
            QDir::toNativeSeparators(Window::indexPath()), QDir::toNativeSeparators(asidePath)));
}

QTEST_MAIN(TestGlossary)
#include "tst_glossary.moc"
