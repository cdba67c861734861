#include "common/DialogAnswers.h"
#include "common/MainWindowFixture.h"
#include "common/ScriptedInteraction.h"

#include "app/common/CommandRegistry.h"
#include "app/scripts/HTMLNewButtonScript.h"
#include "app/scripts/ScriptCommandIds.h"
#include "app/scripts/ScriptCommands.h"

#include <QAction>
#include <QClipboard>
#include <QDate>
#include <QDateEdit>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSpinBox>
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
    void verifyUntouched(const QString &text, std::pair<int, int> selection)
    {
        QCOMPARE(ds.text(), text);
        QCOMPARE(selectionNow(), selection);
        QVERIFY(!ds.GetEditor()->isModified());
        QVERIFY(!ds.GetEditor()->canUndo());
    }
};

const QString page = u"<HTML>\r\n<head><title>t</title></head>\r\n<BODY>\r\n<P>\u00ff\u00ff</P>\r\n"
                     u"<P>here</P>\r\n</BODY>\r\n</HTML>\r\n"_s;

} // namespace

class TestScriptCommands : public QObject {
    Q_OBJECT
private slots:
    void entriesWaitForADocument();
    void lastModifiedDateGoesInAsOneUndoStep();
    void lastModifiedDateCancelledChangesNothing();
    void timeLimitedImageGoesBeforeTheHeadEndInAnyCase();
    void timeLimitedImageCancelledChangesNothing();
    void timeLimitedImageWithoutHeadEndStops();
};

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
    QVERIFY(button->menu()->actions().contains(date));
    QCOMPARE(w.form.commands().action(ids::ToolsScripts)->text(), u"S&cripts"_s);
}

void TestScriptCommands::lastModifiedDateGoesInAsOneUndoStep()
{
    Window w;
    TDocumentEditor *editor = w.loadDocument(page);
    QGuiApplication::clipboard()->setImage(QImage(4, 4, QImage::Format_RGB32));
    const int at = int(page.indexOf(u"here"));
    editor->select(at, 4);
    w.ui.textAnswers.enqueue(u"Changed \"on\""_s);
    w.run(ids::ScriptsLastModifiedDate);
    QCOMPARE(w.ui.inputRequests.size(), 1);
    QCOMPARE(w.ui.inputRequests[0].heading, u"Text to appear before date:"_s);
    QCOMPARE(w.ui.inputRequests[0].initial, u"Page last modified on"_s);
    const QString text = w.ds.text();
    QVERIFY(text.startsWith(page.left(at) + u"<!-- **Script - Date Last Modified** -->\r\n"_s));
    QVERIFY(text.contains(u"document.write(\"Changed \\\"on\\\" \" + DayName"_s));
    // The marker characters of the page stay; the selected word stays selected.
    QVERIFY(text.contains(u"<P>\u00ff\u00ff</P>"_s));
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
    QVERIFY(text.contains(u"<!-- **End of time-limited image script** -->\r\n</head>"_s));
    const QString call = u"<SCRIPT LANGUAGE= \"JavaScript\" TYPE=\"text/javascript\"><!--\r\n"
                         u"ntm(4,5,2026,10,\"\",0,0,\"it&#39;s\",\"\\x3CB>New\\x3C/B>\");//-->"
                         u"</SCRIPT>\r\n<P>here"_s;
    QVERIFY2(text.contains(call), qPrintable(text));
    QVERIFY(text.contains(u"<P>\u00ff\u00ff</P>"_s));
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
    const QString fragment = u"<P>no head <!-- </HEAD> --></P>\r\n"_s;
    w.loadDocument(fragment);
    answerNextDialog<TNewButtonScriptForm>([](TNewButtonScriptForm &f) { click(f.OKButton); });
    w.run(ids::ScriptsTimeLimitedImage);
    QCOMPARE(w.ui.texts(), QStringList{u"Cannot find </HEAD> tag."_s});
    w.verifyUntouched(fragment, {0, 0});
}

QTEST_MAIN(TestScriptCommands)
#include "tst_scriptcommands.moc"
