/*
 * Drives the page analysis of the main window from end to end and checks what the user would see.
 * A typical test writes a small site to disk, shows it in the file panel, selects rows, queues
 * answers for the dialogs and then starts the analysis. Afterwards it compares the recorded
 * messages, the report's lines and the state of panels and actions. Answers have to be queued
 * before the analysis starts and in the order the questions come, because Analyse1Click() asks
 * them while it runs.
 */
#include "common/MainWindowFixture.h"

#include "app/common/CommandRegistry.h"
#include "app/common/ReportPanel.h"
#include "app/replace/GlobalReplaceCommandIds.h"
#include "app/tagcheck/AnalysisCommands.h"
#include "app/tagcheck/TagCheckCommandIds.h"
#include "app/workspace/documents/DocumentCommandIds.h"
#include "app/workspace/editor/EditorCommandIds.h"
#include "app/workspace/filepanel/FileListBox.h"
#include "app/workspace/filepanel/FilePanel.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

using namespace vm::app;
using namespace Qt::StringLiterals;

namespace {

// The main window over a site folder shown in the file panel.
struct Site {
    MainWindowFixture w;
    // Built from w, so it has to stay declared after it: members are initialised in the order of
    // declaration.
    QString folder = w.folders.home() + u"/site"_s;

    void write(const QString &name, const QByteArray &bytes) const
    {
        TestFolders::write(folder + u'/' + name, bytes);
    }
    // A failing QVERIFY in a helper returns from the helper only, so the calling test is marked as
    // failed but runs on. The tests write their files before calling this, so that select() can
    // find the rows.
    void show()
    {
        QDir().mkpath(folder);
        QVERIFY(w.form.filePanel().DirectoryListBox1Change(folder));
    }
    TFileListBox *list() const { return w.form.filePanel().FileListBox1; }
    // Turns names into rows, so show() has to come first, and a name that is not in the list fails
    // the check for -1. The list of names must not be empty, because rows.first() needs an
    // element. The first name also becomes the current row.
    void select(const QStringList &names)
    {
        QList<int> rows;
        for (const QString &name : names)
            rows.append(list()->fileModel()->rowOf(name));
        QVERIFY(!rows.contains(-1));
        list()->selectRows(rows);
        list()->setCurrentRow(rows.first());
    }
    QStringList selected() const
    {
        QStringList names;
        for (int row : list()->selectedRows())
            names.append(list()->entry(row));
        return names;
    }
    TReportPanel &report() const { return *w.form.ReportPanel; }
    QAction *action(const char *id) const { return w.form.commands().action(id); }
    QStringList messageTexts() const
    {
        QStringList texts;
        for (const Message &m : w.ui.messages)
            texts.append(m.text);
        return texts;
    }
    // The paragraph of the report that reads `text`.
    QTextBlock line(const QString &text) const
    {
        for (QTextBlock b = report().ReportForm->document()->firstBlock(); b.isValid();
             b = b.next()) {
            if (b.text() == text)
                return b;
        }
        // An invalid block means that no paragraph matched the whole text exactly. Where several
        // match, the first one is returned.
        return {};
    }
};

// Shared page content with two images and one link. Each test decides which targets count as found
// by the files it writes next to the page.
const QByteArray page = "<html><body><img src=\"pic.gif\"><img src=\"gone.gif\">"
                        "<a href=\"b.htm\">b</a></body></html>";

} // namespace

// Qt Test runs each private slot as a test. Every one builds its own Site, and with it a new main
// window, so no selection, answer or report carries over to the next.
class TestAnalysis : public QObject {
    Q_OBJECT
private slots:
    void noSelection_saysSoAndShowsNoReport();
    void twoPages_combinedReport_styledByKindInPlaceOfTheDocuments();
    void closeAndSave_goToTheReportWhileItShows();
    void pageWithoutHtml_isAskedAboutTwice();
    void pageWithoutHtml_declined_isListedAsNotAnalysed();
    void onePage_traceSelectsTheLinkedFiles();
    void abort_closesTheReport();
    void moreThan500Files_onlyTheFirst500();
    void print_hasTheAnalysisTitle();
    void selectFiles_showsEveryFile();
    void command_isEnabledWithACurrentEntry();
};

void TestAnalysis::noSelection_saysSoAndShowsNoReport()
{
    Site s;
    s.write(u"a.htm"_s, page);
    s.show();
    s.w.form.analysis().Analyse1Click();
    QCOMPARE(s.w.ui.messages.size(), 1);
    QCOMPARE(s.w.ui.messages[0].text,
             u"You must first select a file (or files) in the file list."_s);
    QCOMPARE(s.w.ui.messages[0].caption, u"Analyse Files"_s);
    QCOMPARE(s.w.ui.messages[0].icon, MessageIcon::Error);
    QVERIFY(!s.report().isShowing());
}

void TestAnalysis::twoPages_combinedReport_styledByKindInPlaceOfTheDocuments()
{
    Site s;
    s.write(u"a.htm"_s, page);
    s.write(u"b.htm"_s, page);
    // pic.gif exists and gone.gif does not, which gives the report one image of each kind.
    s.write(u"pic.gif"_s, "GIF89a");
    s.show();
    s.select({u"a.htm"_s, u"b.htm"_s});
    // No to separate reports puts both pages into one report.
    s.w.ui.answers << MessageButton::No;
    // Checked beforehand, so that the disabled state below can be put down to the report.
    QVERIFY(s.action(ids::EditGlobalReplace)->isEnabled());
    s.w.form.analysis().Analyse1Click();

    QCOMPARE(s.messageTexts(), QStringList{u"Do you want a separate report for each file?"_s});
    QCOMPARE(s.w.ui.messages[0].caption, u"HTML Report"_s);
    QVERIFY(s.report().isShowing());
    QVERIFY(s.w.form.ImagePanel->isHidden());
    QVERIFY(!s.report().AbortButton->isVisibleTo(&s.report()));
    QVERIFY(!s.action(ids::EditGlobalReplace)->isEnabled());
    QVERIFY(!s.action(ids::EditFind)->isEnabled());

    const QStringList lines = s.report().lines();
    QCOMPARE(lines.mid(0, 3),
             (QStringList{s.folder + u"/a.htm"_s, s.folder + u"/b.htm"_s, u"    "_s}));
    QVERIFY(lines.contains(u"    pic.gif"_s));
    QVERIFY(lines.contains(u"    >>>    gone.gif     <<<"_s));
    // Both pages link to b.htm, yet the combined report lists it once.
    QCOMPARE(lines.count(u"    b.htm"_s), 1);

    const struct {
        QString text;
        QRgb colour;
        bool bold;
        bool italic;
    } styles[] = {
        {s.folder + u"/a.htm"_s, 0x008000, true, true},
        {u"The selected files use the following images:"_s, 0x0000FF, true, false},
        {u"The following images CANNOT BE FOUND:"_s, 0xFF0000, true, true},
        {u"    >>>    gone.gif     <<<"_s, 0xFF0000, false, false},
        {u"    pic.gif"_s, 0x000000, false, false},
        {u"=== ERRORS WERE REPORTED ==="_s, 0xFF0000, true, false},
    };
    // Sizes are measured against the form's own font, so the test does not depend on the
    // platform's default size.
    const qreal base = s.report().ReportForm->font().pointSizeF();
    for (const auto &style : styles) {
        const QTextBlock block = s.line(style.text);
        QVERIFY2(block.isValid(), qPrintable(style.text));
        const QTextCharFormat format = block.begin().fragment().charFormat();
        // rgb() carries the alpha in its top byte, so an opaque 0xFF008000 is masked to 0x008000
        // before the comparison.
        QCOMPARE(format.foreground().color().rgb() & 0xFFFFFF, style.colour);
        QCOMPARE(format.fontWeight() == QFont::Bold, style.bold);
        QCOMPARE(format.fontItalic(), style.italic);
    }
    QCOMPARE(s.line(s.folder + u"/a.htm"_s).begin().fragment().charFormat().fontPointSize(),
             base + 2);
    QCOMPARE(
        s.line(u"=== ERRORS WERE REPORTED ==="_s).begin().fragment().charFormat().fontPointSize(),
        base + 1);
    const QTextBlockFormat indents = s.line(u"    pic.gif"_s).blockFormat();
    // Converts points to pixels at 72 points an inch. At 96 dpi the factor is 1.333, so the left
    // margin of 30 points becomes 40 pixels.
    const qreal perPoint = s.report().logicalDpiY() / 72.0;
    QCOMPARE(indents.textIndent(), 20 * perPoint);
    QCOMPARE(indents.leftMargin(), 30 * perPoint);
    QCOMPARE(indents.rightMargin(), 5 * perPoint);
}

void TestAnalysis::closeAndSave_goToTheReportWhileItShows()
{
    Site s;
    s.write(u"a.htm"_s, page);
    s.show();
    s.select({u"a.htm"_s});
    s.w.ui.answers << MessageButton::No;
    s.w.form.analysis().Analyse1Click();
    QVERIFY(s.report().isShowing());
    const QStringList lines = s.report().lines();

    const QString html = s.folder + u"/report.htm"_s;
    const QString text = s.folder + u"/report.txt"_s;
    // One file name for each of the two saves. The .htm name yields markup, the .txt name the
    // plain lines joined by line feeds.
    s.w.ui.fileAnswers << QStringList{html} << QStringList{text};
    s.w.form.commands().run(ids::FileSave);
    s.w.form.commands().run(ids::FileSave);
    QCOMPARE(s.w.ui.fileRequests.size(), 2);
    QVERIFY(TestFolders::read(html).contains("<html"));
    QVERIFY(TestFolders::read(html).contains("contains the following active links:"));
    QCOMPARE(QString::fromUtf8(TestFolders::read(text)), lines.join(u'\n'));
    QVERIFY(s.report().isShowing());

    s.w.form.commands().run(ids::FileClose);
    QVERIFY(!s.report().isShowing());
    QVERIFY(!s.w.form.ImagePanel->isHidden());
    QVERIFY(s.w.form.PageControl1->isHidden());
    QVERIFY(s.action(ids::EditGlobalReplace)->isEnabled());
    QVERIFY(!s.action(ids::FileSave)->isEnabled()); // no document is open
}

void TestAnalysis::pageWithoutHtml_isAskedAboutTwice()
{
    Site s;
    s.write(u"notes.htm"_s, "<img src=\"x.gif\"> <a href=\"y.htm\">y</a>");
    s.show();
    s.select({u"notes.htm"_s});
    // The first answer declines tracing; the other two accept the same question, which comes
    // twice. Neither target exists, so both the image and the link end up marked as missing.
    s.w.ui.answers << MessageButton::No << MessageButton::Yes << MessageButton::Yes;
    s.w.form.analysis().Analyse1Click();
    const QString question =
        u"'notes.htm' does not appear to be an HTML file. Do you still want to analyse it?"_s;
    QCOMPARE(s.messageTexts(), (QStringList{u"Trace into local links?"_s, question, question}));
    QCOMPARE(s.w.ui.messages[0].caption, u"Vellumark Analyser"_s);
    QCOMPARE(s.w.ui.messages[1].caption, u"Vellumark"_s);
    QVERIFY(s.report().lines().contains(u"    >>>    x.gif     <<<"_s));
    QVERIFY(s.report().lines().contains(u"    >>>    y.htm     <<<"_s));
}

void TestAnalysis::pageWithoutHtml_declined_isListedAsNotAnalysed()
{
    Site s;
    s.write(u"notes.htm"_s, "<img src=\"x.gif\">");
    s.write(u"a.htm"_s, page);
    s.show();
    s.select({u"a.htm"_s, u"notes.htm"_s});
    // Yes goes to the question about separate reports, No to the one about notes.htm. Unlike an
    // accepted page, a declined one is not asked about again, hence two messages in all.
    s.w.ui.answers << MessageButton::Yes << MessageButton::No;
    s.w.form.analysis().Analyse1Click();
    QCOMPARE(s.w.ui.messages.size(), 2);
    const QStringList lines = s.report().lines();
    QCOMPARE(lines.mid(lines.size() - 3), (QStringList{u"The following files were not analysed:"_s,
                                                       u"    "_s + s.folder + u"/notes.htm"_s,
                                                       u"    ==========================="_s}));
}

void TestAnalysis::onePage_traceSelectsTheLinkedFiles()
{
    Site s;
    s.write(u"a.htm"_s, page);
    // The link back to a.htm makes a cycle that tracing has to end: a.htm leads to b.htm, which
    // leads to a.htm again and to the missing c.htm. The report counts a.htm and b.htm once each,
    // and d.htm stays unselected because nothing links to it.
    s.write(u"b.htm"_s, "<a href=\"a.htm\">a</a> <a href=\"c.htm\">c</a>");
    s.write(u"d.htm"_s, "unrelated");
    s.show();
    s.select({u"a.htm"_s});
    s.w.ui.answers << MessageButton::Yes << MessageButton::Yes;
    s.w.form.analysis().Analyse1Click();
    QCOMPARE(s.messageTexts(),
             (QStringList{u"Trace into local links?"_s, u"Select the links in the file list?"_s}));
    QCOMPARE(s.report().lines(),
             (QStringList{u"  2 INTERNAL LINKS FOUND:"_s, u"     a.htm"_s, u"     b.htm"_s,
                          u"======================================"_s,
                          u"  THE FOLLOWING FILE WAS NOT FOUND:"_s,
                          u"     "_s + s.folder + u"/c.htm"_s}));
    QCOMPARE(s.selected(), (QStringList{u"a.htm"_s, u"b.htm"_s}));
    QVERIFY(s.report().isShowing());
}

void TestAnalysis::abort_closesTheReport()
{
    Site s;
    QStringList names;
    for (int i = 0; i < 20; ++i) {
        names.append(u"p%1.htm"_s.arg(i, 2, 10, QChar(u'0')));
        s.write(names.last(), page);
    }
    s.show();
    s.select(names);
    s.w.ui.answers << MessageButton::Yes;
    // Analyse1Click() blocks this thread, so the timer can fire in time only if the analysis
    // processes events while it works. The button is visible just during that phase. With the
    // report as context object, the call is dropped if the report is destroyed first, so the
    // captured reference cannot outlive it.
    QTimer::singleShot(0, &s.report(), [&s] {
        QVERIFY(s.report().AbortButton->isVisibleTo(&s.report()));
        s.report().AbortButton->click();
    });
    s.w.form.analysis().Analyse1Click();
    QVERIFY(!s.report().isShowing());
    QVERIFY(s.report().lines().isEmpty());
    QVERIFY(!s.w.form.ImagePanel->isHidden());
}

void TestAnalysis::moreThan500Files_onlyTheFirst500()
{
    Site s;
    QStringList names;
    // One file more than the limit: the names run from p000.htm to p500.htm, so p499.htm is the
    // 500th and last to be analysed. The html tag in each file keeps the question about non-HTML
    // files away.
    for (int i = 0; i < 501; ++i) {
        names.append(u"p%1.htm"_s.arg(i, 3, 10, QChar(u'0')));
        s.write(names.last(), "<html></html>");
    }
    s.show();
    s.select(names);
    s.w.ui.answers << MessageButton::Ok << MessageButton::No;
    s.w.form.analysis().Analyse1Click();
    QCOMPARE(s.messageTexts(), (QStringList{u"Cannot analyse more than 500 files at one time.\r\n"
                                            u"Only the first 500 will be analysed."_s,
                                            u"Do you want a separate report for each file?"_s}));
    const QStringList lines = s.report().lines();
    QVERIFY(lines.contains(s.folder + u"/p499.htm"_s));
    QVERIFY(!lines.contains(s.folder + u"/p500.htm"_s));
}

void TestAnalysis::print_hasTheAnalysisTitle()
{
    Site s;
    s.write(u"a.htm"_s, page);
    s.show();
    s.select({u"a.htm"_s});
    s.w.ui.answers << MessageButton::No;
    s.w.form.analysis().Analyse1Click();
    QStringList printed;
    // Replaces the printing step with a recorder for the title and text. If it is never called,
    // printed stays empty and value() returns an empty string, so the comparison fails instead of
    // indexing out of range.
    s.report().printDocument = [&](QTextDocument &document, const QString &title) {
        printed = {title, document.toPlainText()};
    };
    QTest::mouseClick(s.report().PrintReportButton, Qt::LeftButton);
    QCOMPARE(printed.value(0), u"Web Page Analysis"_s);
    QCOMPARE(printed.value(1), s.report().lines().join(u'\n'));
}

void TestAnalysis::selectFiles_showsEveryFile()
{
    Site s;
    s.write(u"a.htm"_s, page);
    s.write(u"notes.txt"_s, "x");
    s.show();
    QVERIFY(!s.report().SelectFiles1->isVisible());
    // Triggered from code, as the action is not visible at this point.
    s.report().SelectFiles1->trigger();
    QCOMPARE(s.list()->mask(), u"*.*"_s);
    QVERIFY(s.list()->fileModel()->rowOf(u"notes.txt"_s) >= 0);
}

void TestAnalysis::command_isEnabledWithACurrentEntry()
{
    Site s;
    s.write(u"a.htm"_s, page);
    s.show();
    // Called on the list directly, because select() cannot take an empty list of names.
    // QTRY_VERIFY keeps processing events until the condition holds or a timeout passes, which
    // allows for an action state that is updated late.
    s.list()->selectRows({});
    QTRY_VERIFY(!s.action(ids::FileAnalyse)->isEnabled());
    s.select({u"a.htm"_s});
    QTRY_VERIFY(s.action(ids::FileAnalyse)->isEnabled());
    QCOMPARE(s.action(ids::FileAnalyse)->text(), u"Anal&yse (selected files)"_s);
}

// Supplies main() with an application object. The moc file has to be included below because the
// Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(TestAnalysis)
#include "tst_analysis.moc"
