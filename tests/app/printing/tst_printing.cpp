/*
 * Drives the print commands of a real main window into PDF files and reads them back with the
 * poppler tools pdftotext, pdfinfo and pdftoppm, which the machine must have. A command test
 * builds a Window, whose ScriptedDialogs answer in place of a user and send the output to one
 * known path, then loads a document, usually runs choosePdf, runs a command by its id and examines
 * the file. Settings and dialog answers have to be in place before the command that reads them.
 * The last two data-driven tests leave out the window and call PagePainter directly on a
 * QPdfWriter.
 */
#include "common/MainWindowFixture.h"

#include "app/colouring/ColouringCommands.h"
#include "app/common/CommandRegistry.h"
#include "app/common/PrintableReport.h"
#include "app/common/ReportPanel.h"
#include "app/printing/PagePainter.h"
#include "app/printing/PrintCommandIds.h"
#include "app/printing/PrintCommands.h"
#include "core/printing/PageLayout.h"
#include "core/shell/Registry.h"
#include "core/shell/SettingsKeys.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFontMetricsF>
#include <QMenu>
#include <QMenuBar>
#include <QPdfWriter>
#include <QPrinter>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace vm::app;
using namespace Qt::StringLiterals;
namespace keys = vm::keys;
namespace settings = vm::settings;
namespace printing = vm::printing;

namespace {

// The text of a PDF as poppler reads it, laid out as on the page.
QString pdfText(const QString &pdf, const QStringList &extra = {})
{
    // The final "-" makes pdftotext write to standard output. If the tool can't start or takes
    // over 30 seconds the result is an empty string, which passes any "does not contain" check, so
    // callers pair such checks with text that must be there.
    QProcess p;
    p.start(u"pdftotext"_s, extra + QStringList{u"-layout"_s, pdf, u"-"_s});
    if (!p.waitForFinished(30000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Takes the count from the "Pages:" line of pdfinfo. Without such a line, as when the file is
// missing, the result is -1, which can't be mistaken for a real count.
int pdfPages(const QString &pdf)
{
    QProcess p;
    p.start(u"pdfinfo"_s, {pdf});
    p.waitForFinished(30000);
    const QString info = QString::fromUtf8(p.readAllStandardOutput());
    const auto m = QRegularExpression(u"Pages:\\s+(\\d+)"_s).match(info);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Within a point and a half.
bool near(double x, double wanted)
{
    if (std::abs(x - wanted) < 1.5)
        return true;
    // QVERIFY reports only the expression that failed, so the two numbers are logged here.
    qWarning("%f is not %f", x, wanted);
    return false;
}

// The x of the first word of the body (points), from pdftotext's boxes.
double firstWordX(const QString &pdf, const QString &word)
{
    // The pattern takes in the closing tag, so the whole word must match: "w1" does not find
    // "w10", and "edge" does not find a word that runs on into a tag. The first match in the file
    // wins. A word that isn't found gives -1, which no position on the page can equal.
    QProcess p;
    p.start(u"pdftotext"_s, {u"-bbox"_s, pdf, u"-"_s});
    p.waitForFinished(30000);
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    const auto m = QRegularExpression(u"<word xMin=\"([0-9.]+)\"[^>]*>"_s +
                                      QRegularExpression::escape(word) + u"</word>"_s)
                       .match(html);
    return m.hasMatch() ? m.captured(1).toDouble() : -1;
}

// The colour of the pixel at (x, y) of page 1 drawn at 72 dpi.
QImage pageImage(const QString &pdf, const QString &folder)
{
    // Page 1 is drawn into a PNG in the folder, at 72 dpi so that one pixel is one point. The
    // result is a null image if no file turns up.
    QProcess p;
    const QString prefix = folder + u"/page"_s;
    p.start(u"pdftoppm"_s,
            {u"-r"_s, u"72"_s, u"-f"_s, u"1"_s, u"-l"_s, u"1"_s, u"-png"_s, pdf, prefix});
    p.waitForFinished(30000);
    // pdftoppm pads the page number to the width of the document's page count, so page 1 may be
    // "-1", "-01" or "-001".
    for (const QString &name : {u"-1.png"_s, u"-01.png"_s, u"-001.png"_s})
        if (QFile::exists(prefix + name))
            return QImage(prefix + name);
    return {};
}

// A channel may differ by up to 39 from the wanted one, since smoothing blends the edges of thin
// letters with the paper. One pixel within that range is enough.
bool hasColour(const QImage &image, QColor wanted)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - wanted.red()) < 40 &&
                std::abs(c.green() - wanted.green()) < 40 &&
                std::abs(c.blue() - wanted.blue()) < 40)
                return true;
        }
    return false;
}

// The dialogs of printing as a user answers them: the print dialog points the printer at a PDF.
struct ScriptedDialogs : PrintDialogs {
    // Where the output goes. It is handed to the printer when a dialog is answered, so a change
    // made after that has no effect until the next dialog.
    QString pdf;
    int printDialogs = 0;
    int pageSetups = 0;
    int previews = 0;
    // The answer of both the print dialog and the page setup. When it is false the print dialog
    // leaves the printer as it was.
    bool accept = true;
    // Changes made to the printer during page setup. It runs before the answer is returned, even
    // if that answer is a refusal.
    std::function<void(QPrinter &)> setUp;
    QList<int> previewPages;
    bool printDialog(QPrinter &printer, QWidget *) override
    {
        ++printDialogs;
        if (accept) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
        }
        return accept;
    }
    bool pageSetup(QPrinter &printer, QWidget *) override
    {
        ++pageSetups;
        if (setUp)
            setUp(printer);
        return accept;
    }
    void preview(QPrinter &printer, QWidget *,
                 const std::function<bool(QPrinter &)> &paint) override
    {
        // Instead of opening a window, the preview paints once, straight into the PDF, so a test
        // can read a preview just as it reads a print.
        ++previews;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        paint(printer);
    }
};

// A report with fixed text. The tests flip "showing" to switch between printing the report and
// printing the document.
struct Report : PrintableReport {
    bool showing = true;
    bool isShowing() const override { return showing; }
    QString reportText() const override { return u"Missing images\r\nnone.gif"_s; }
};

struct Window : MainWindowFixture {
    Window()
        : MainWindowFixture([](MainWindowFixture &) {
              settings::write(keys::PrinterFontName, u"DejaVu Sans"_s);
              settings::write(keys::PrinterFontSize, 10);
              settings::write(keys::FontName, u"DejaVu Sans"_s);
          })
    {
        auto owned = std::make_unique<ScriptedDialogs>();
        // The plain pointer is taken before the move, because "owned" is empty afterwards. From
        // then on the form's PrintCommands own the dialogs, and this pointer only lets a test set
        // answers and read the counters.
        dialogs = owned.get();
        dialogs->pdf = folders.home() + u"/out.pdf"_s;
        form.printing().setDialogs(std::move(owned));
    }
    PrintCommands &printing() { return form.printing(); }
    ScriptedDialogs *dialogs = nullptr;
    // Print Setup chooses the PDF printer for the run.
    void choosePdf() { form.commands().run(ids::FilePrintSetup); }
};

} // namespace

class PrintingTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aColouredPagePrintedNormally();
    void asFormattedKeepsTheTagColour();
    void theEntriesFollowTheColouringOption();
    void marginsIndentsAndTabs();
    void marginsThePaperCannotTake();
    void pageSetupWritesFourValuesWhateverTheButton();
    void aPageRangeKeepsItsNumbers();
    void aPdfIntoAMissingFolderIsAFailure();
    void cancelEndsABigPrintAtOnce();
    void theReportPrintsInsteadOfTheDocument();
    void theMainWindowsReportViewIsWhatPrintsWhileItShows();
    void previewPaintsTheDocument();
    void everyJobEndsWhateverTheFontSize_data();
    void everyJobEndsWhateverTheFontSize();
    void blanksKeepTheirRoom_data();
    void blanksKeepTheirRoom();
};

void PrintingTest::aColouredPagePrintedNormally()
{
    Window w;
    // The low byte is red, so 0xC0 here is the QColor(0xC0, 0, 0) looked for in the page image at
    // the end.
    settings::write(keys::PrinterFontColour, 0x000000C0); // red
    QStringList lines;
    for (int i = 1; i <= 150; ++i)
        lines << u"<P>line %1 \u03b1\u03b2\u03b3 office</P>"_s.arg(i);
    w.loadDocument(lines.join(u"\r\n"_s));
    // The document has its tags coloured before the plain print, and the page must still show the
    // printer font colour.
    w.form.colouring().ColourDocumentTags(true);
    w.choosePdf();
    w.form.commands().run(ids::FilePrint);
    QVERIFY(w.ui.texts().isEmpty());
    const int pages = pdfPages(w.dialogs->pdf);
    QVERIFY2(pages >= 2, qPrintable(QString::number(pages)));
    const QString text = pdfText(w.dialogs->pdf);
    qsizetype at = 0;
    for (int i = 1; i <= 150; ++i) { // every line, in order, as typed
        const qsizetype next =
            text.indexOf(u"<P>line %1 \u03b1\u03b2\u03b3 office</P>"_s.arg(i), at);
        QVERIFY2(next >= 0, qPrintable(QString::number(i)));
        at = next;
    }
    QVERIFY(text.contains(u"Vellumark v.3.0c"_s));
    QVERIFY(text.contains(u"[untitled1]"_s));
    for (int page = 1; page <= pages; ++page)
        QVERIFY(text.contains(u"Page %1"_s.arg(page)));
    // The numbering must stop at the page count that pdfinfo gave.
    QVERIFY(!text.contains(u"Page %1"_s.arg(pages + 1)));
    const QImage image = pageImage(w.dialogs->pdf, w.folders.home());
    QVERIFY(!image.isNull());
    QVERIFY(hasColour(image, QColor(0xC0, 0, 0)));
}

void PrintingTest::asFormattedKeepsTheTagColour()
{
    Window w;
    w.loadDocument(u"plain words <B>bold</B>"_s);
    w.form.colouring().ColourDocumentTags(true);
    const ClassLooks looks = w.form.colouring().classLooks();
    QVERIFY(looks[1].has_value());
    const quint32 bgr = looks[1]->colour;
    // The colour is stored with blue in the high byte and red in the low one: 0xFF8000 gives red
    // 0, green 0x80 and blue 0xFF.
    const QColor tag(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
    w.choosePdf();
    w.form.commands().run(ids::FilePrintAsFormatted);
    const QImage image = pageImage(w.dialogs->pdf, w.folders.home());
    QVERIFY(!image.isNull());
    QVERIFY(hasColour(image, tag));
    QVERIFY(pdfText(w.dialogs->pdf).contains(u"plain words <B>bold</B>"_s));
    // Printing changes nothing of the document.
    QVERIFY(!w.ds.isModified());
}

void PrintingTest::theEntriesFollowTheColouringOption()
{
    Window w;
    QMenu *file = w.form.menuBar()->findChild<QMenu *>(u"File1"_s);
    QVERIFY(file);
    auto *printMenu = file->findChild<QMenu *>(u"PrintMenu"_s);
    QVERIFY(printMenu);
    // The option is read, not assumed, so the test holds whichever way it starts.
    const bool on = w.form.colouring().UseTagColouring();
    // Invoking the signal does the work of opening the menu, and is repeated after the option
    // changes. The plain entry and the submenu must then have swapped: exactly one of them is
    // visible at a time.
    QMetaObject::invokeMethod(file, "aboutToShow");
    QCOMPARE(w.form.commands().action(ids::FilePrint)->isVisible(), !on);
    QCOMPARE(printMenu->menuAction()->isVisible(), on);
    w.form.commands().run(u"Preferences.UseTagColouring"_s);
    QMetaObject::invokeMethod(file, "aboutToShow");
    QCOMPARE(w.form.commands().action(ids::FilePrint)->isVisible(), on);
    QCOMPARE(printMenu->menuAction()->isVisible(), !on);
}

void PrintingTest::marginsIndentsAndTabs()
{
    Window w;
    // With no left margin of its own the text starts right at the printer margin: 30 mm is 85.04
    // points. The tab stop is then expected at 157.04 and the wrapped rows at 121.04.
    settings::write(keys::LeftMargin, 0);
    settings::write(keys::LeftIndent, 36);
    settings::write(keys::TabWidth, 72);
    settings::write(keys::PrinterMarginLeft, 30);
    QString longLine = u"first"_s;
    for (int i = 0; i < 60; ++i)
        longLine += u" w%1"_s.arg(i);
    w.loadDocument(u"start\tTABBED\r\n"_s + longLine);
    w.choosePdf();
    w.form.commands().run(ids::FilePrint);
    const double mm = 72 / 25.4;
    QVERIFY(near(firstWordX(w.dialogs->pdf, u"start"_s), 30 * mm));
    // The tab ends at the first stop, one tab width from the left margin.
    QVERIFY(near(firstWordX(w.dialogs->pdf, u"TABBED"_s), (30 * mm + 72)));
    // The wrapped rows of the long line start at the left indent.
    double leftmost = 1e9; // of the words past the first row's start
    // The first words are passed over because they share the first row with "first", which starts
    // at the margin, and "w0" could lie left of the indent. A word missing from the page gives -1,
    // which becomes the minimum and fails the check below.
    for (int i = 10; i < 60; ++i)
        leftmost = std::min(leftmost, firstWordX(w.dialogs->pdf, u"w%1"_s.arg(i)));
    QVERIFY(near(leftmost, 30 * mm + 36));
}

void PrintingTest::marginsThePaperCannotTake()
{
    Window w;
    // The two side margins add up to 300 mm, wider than an A4 or Letter sheet. The job must still
    // print, with one message and a left margin of 20 mm, which puts the text at 58.69 points.
    settings::write(keys::PrinterMarginLeft, 150);
    settings::write(keys::PrinterMarginRight, 150);
    w.loadDocument(u"x"_s);
    w.choosePdf();
    w.form.commands().run(ids::FilePrint);
    QCOMPARE(w.ui.texts(), QStringList{printing::marginsFallbackMessage()});
    // The first line starts "Left Margin" (2 points) inside the page margin.
    QVERIFY(near(firstWordX(w.dialogs->pdf, u"x"_s), 20 * 72 / 25.4 + 2));
    QCOMPARE(pdfPages(w.dialogs->pdf), 1);
}

void PrintingTest::pageSetupWritesFourValuesWhateverTheButton()
{
    Window w;
    // Even a refused dialog has to leave all four margins stored.
    w.dialogs->accept = false;
    w.form.commands().run(ids::FilePageSetup);
    QCOMPARE(w.dialogs->pageSetups, 1);
    settings::Registry reg;
    QVERIFY(reg.openKey(settings::keyText(keys::PrinterFontKey), false));
    for (const char *name : {"MarginTop", "MarginBottom", "MarginLeft", "MarginRight"})
        QVERIFY2(reg.valueExists(QString::fromLatin1(name)), name);
    // Margins lists top, bottom, left, right, while the QMarginsF below takes left, top, right,
    // bottom. So 35.4, 20, 20, 25 there comes back as 20, 25, 35, 20.
    QCOMPARE(printing::readMargins(), (printing::Margins{20, 25, 20, 20}));
    // A margin set in the dialog is stored rounded, and the next print starts there.
    w.dialogs->accept = true;
    w.dialogs->setUp = [](QPrinter &p) {
        p.setPageMargins(QMarginsF(35.4, 20, 20, 25), QPageLayout::Millimeter);
    };
    w.form.commands().run(ids::FilePageSetup);
    QCOMPARE(printing::readMargins(), (printing::Margins{20, 25, 35, 20}));
    w.loadDocument(u"moved"_s);
    w.choosePdf();
    w.form.commands().run(ids::FilePrint);
    QVERIFY(near(firstWordX(w.dialogs->pdf, u"moved"_s), 35 * 72 / 25.4 + 2));
}

void PrintingTest::aPageRangeKeepsItsNumbers()
{
    Window w;
    QStringList lines;
    for (int i = 0; i < 400; ++i)
        lines << u"row %1"_s.arg(i);
    w.loadDocument(lines.join(u"\r\n"_s));
    w.choosePdf();
    // The range is set on the printer that PrintCommands keep between commands, so it has to come
    // before the print. Pages 2 and 3 make a file of two pages that still carry their own numbers.
    w.printing().printer().setPrintRange(QPrinter::PageRange);
    w.printing().printer().setFromTo(2, 3);
    w.form.commands().run(ids::FilePrint);
    QCOMPARE(pdfPages(w.dialogs->pdf), 2);
    const QString text = pdfText(w.dialogs->pdf);
    QVERIFY(text.contains(u"Page 2"_s));
    QVERIFY(text.contains(u"Page 3"_s));
    QVERIFY(!text.contains(u"Page 1\n"_s));
    QVERIFY(!text.contains(u"row 0\n"_s));
}

void PrintingTest::aPdfIntoAMissingFolderIsAFailure()
{
    Window w;
    // Set before choosePdf, which passes the path on. The folder is never created, so the print
    // must end in one message naming the path.
    w.dialogs->pdf = w.folders.home() + u"/missing/folder/out.pdf"_s;
    w.loadDocument(u"x"_s);
    w.choosePdf();
    w.form.commands().run(ids::FilePrint);
    QCOMPARE(w.ui.texts(), QStringList{PrintCommands::failedText(w.dialogs->pdf)});
    QVERIFY(!QFile::exists(w.dialogs->pdf));
}

void PrintingTest::cancelEndsABigPrintAtOnce()
{
    Window w;
    // Five megabytes on one line: cancelling must not wait for a page to end.
    QString big;
    big.reserve(5 * 1024 * 1024);
    while (big.size() < 5 * 1024 * 1024)
        big += u"some words of a page "_s;
    w.loadDocument(big);
    w.choosePdf();
    QElapsedTimer shown;
    // Serves as a flag: -1 until the progress dialog has been seen, 0 once it has been cancelled,
    // so the cancel happens only once.
    qint64 cancelledAfter = -1;
    QTimer poll;
    poll.setInterval(20);
    // run() below does not return until the job is over, so this fires only if the job lets events
    // through while it paints. A QVERIFY that fails in here leaves just the lambda; the flag then
    // stays at -1.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *progress = w.form.findChild<QProgressDialog *>(u"PrintProgress"_s);
        if (progress && progress->isVisible() && cancelledAfter < 0) {
            QVERIFY(progress->labelText().startsWith(u"Printing page "_s));
            shown.start();
            cancelledAfter = 0;
            progress->cancel();
        }
    });
    poll.start();
    QElapsedTimer run;
    run.start();
    w.form.commands().run(ids::FilePrint);
    poll.stop();
    QVERIFY(cancelledAfter == 0);
    // Counts from the cancel to the return of the command, not from the start of the job.
    QVERIFY2(shown.elapsed() < 2000, qPrintable(QString::number(shown.elapsed())));
    // A cancelled job leaves no file behind, and it is not a failure, so no message appears
    // either.
    QVERIFY(!QFile::exists(w.dialogs->pdf));
    QVERIFY(w.ui.texts().isEmpty());
}

void PrintingTest::theReportPrintsInsteadOfTheDocument()
{
    Window w;
    Report report;
    // The report is passed by address, so setting "showing" to false further down counts for the
    // next command without another call.
    w.printing().setReport(&report);
    w.loadDocument(u"the document"_s);
    for (const char *id : {ids::FilePrint, ids::FilePrintAsFormatted}) {
        // Reset in each round, so that the 1 below belongs to this command alone. There is no
        // choosePdf here: the dialog opened by the command itself supplies the path.
        w.dialogs->printDialogs = 0;
        w.form.commands().run(QString::fromLatin1(id));
        QCOMPARE(w.dialogs->printDialogs, 1); // the dialog first
        const QString text = pdfText(w.dialogs->pdf);
        QVERIFY(text.contains(u"Web Page Analysis"_s));
        QVERIFY(text.contains(u"none.gif"_s));
        QVERIFY(!text.contains(u"the document"_s));
    }
    w.form.commands().run(ids::FilePrintPreview);
    QCOMPARE(w.dialogs->previews, 1);
    QVERIFY(pdfText(w.dialogs->pdf).contains(u"Web Page Analysis"_s));
    report.showing = false;
    w.form.commands().run(ids::FilePrintPreview);
    QVERIFY(pdfText(w.dialogs->pdf).contains(u"the document"_s));
}

void PrintingTest::theMainWindowsReportViewIsWhatPrintsWhileItShows()
{
    Window w;
    w.loadDocument(u"the document"_s);
    // This is the window's own panel and setReport is not called, so the test covers the
    // connection the main window makes by itself.
    auto *report = w.form.findChild<TReportPanel *>();
    QVERIFY(report);
    report->clearReport();
    report->appendLine(vm::tagcheck::LineKind::ProblemHeading, u"Missing images"_s);
    report->appendLine(vm::tagcheck::LineKind::ProblemItem, u"    none.gif"_s);
    report->setPrintTitle(u"Web Page Analysis"_s);
    report->showReport();
    w.dialogs->printDialogs = 0;
    w.form.commands().run(QString::fromLatin1(ids::FilePrint));
    QCOMPARE(w.dialogs->printDialogs, 1);
    QString text = pdfText(w.dialogs->pdf);
    QVERIFY(text.contains(u"Web Page Analysis"_s));
    QVERIFY(text.contains(u"none.gif"_s));
    QVERIFY(!text.contains(u"the document"_s));
    report->closeReport();
    w.form.commands().run(QString::fromLatin1(ids::FilePrint));
    text = pdfText(w.dialogs->pdf);
    QVERIFY(text.contains(u"the document"_s));
}

void PrintingTest::previewPaintsTheDocument()
{
    Window w;
    w.form.commands().run(ids::FilePrintPreview); // no document: nothing
    QCOMPARE(w.dialogs->previews, 0);
    // "ffi" and "fi" are letter groups that a font may join into one glyph, and the omega lies
    // outside Latin-1; all must come back as typed.
    w.loadDocument(u"office \u03a9 fin"_s);
    w.form.commands().run(ids::FilePrintPreviewAsFormatted);
    QCOMPARE(w.dialogs->previews, 1);
    QVERIFY(pdfText(w.dialogs->pdf).contains(u"office \u03a9 fin"_s));
}

void PrintingTest::everyJobEndsWhateverTheFontSize_data()
{
    QTest::addColumn<int>("points");
    QTest::addColumn<QString>("text");
    // A value of -1 means that the number of pages is left open and only has to be at least one.
    QTest::addColumn<int>("pages");
    // A line taller than the text area has a page of its own.
    QTest::newRow("400 points, three lines") << 400 << u"a\r\nb\r\nc"_s << 3;
    // An empty text still gives one page.
    QTest::newRow("400 points, nothing") << 400 << QString() << 1;
    // The word offers no blank to break at.
    QTest::newRow("1 point, a line of one word") << 1 << QString(20000, u'w') << 1;
    QTest::newRow("10 points, tabs only") << 10 << QString(3000, u'\t') << -1;
}

void PrintingTest::everyJobEndsWhateverTheFontSize()
{
    QFETCH(int, points);
    QFETCH(QString, text);
    QFETCH(int, pages);
    QTemporaryDir dir;
    QPdfWriter pdf(dir.filePath(u"out.pdf"_s));
    PrintJob job;
    job.text = text;
    job.font = QFont(u"DejaVu Sans"_s, points);
    job.header = {u"left"_s, u"right"_s};
    QElapsedTimer clock;
    clock.start();
    const PagePainter::Outcome outcome =
        PagePainter::paint(pdf, job, [&](int) { return clock.elapsed() < 20000; });
    QVERIFY(!outcome.cancelled);
    QVERIFY(!outcome.failed);
    if (pages > 0)
        QCOMPARE(outcome.pages, pages);
    else
        QVERIFY(outcome.pages >= 1);
}

void PrintingTest::blanksKeepTheirRoom_data()
{
    QTest::addColumn<QString>("line");
    // The count takes in every character, not just blanks: "edge word" is 4 + 1 = 5, and the row
    // with tags is 4 + 3 + 3 + 4 + 3 = 17.
    QTest::addColumn<int>("blanksBefore"); // before "word", after the start of "edge"
    QTest::newRow("one blank") << u"edge word"_s << 5;
    QTest::newRow("two blanks") << u"edge  word"_s << 6;
    QTest::newRow("three blanks") << u"edge   word"_s << 7;
    QTest::newRow("a long run") << u"edge                word"_s << 20;
    QTest::newRow("at the start") << u"        word"_s << 8;
    QTest::newRow("between tags") << u"edge<b>   </b>   word"_s << 17;
}

void PrintingTest::blanksKeepTheirRoom()
{
    QFETCH(QString, line);
    QFETCH(int, blanksBefore);
    QTemporaryDir dir;
    const QString file = dir.filePath(u"out.pdf"_s);
    double pitch = 0; // in points
    {
        // The writer lives in this inner block because the PDF is complete only once it is
        // destroyed, and pdftotext reads the file right after.
        QPdfWriter pdf(file);
        PrintJob job;
        // The extra first line marks where the text starts, which the row beginning with blanks
        // could not show by itself.
        job.text = u"edge\r\n"_s + line;
        job.font = QFont(u"DejaVu Sans Mono"_s, 10);
        QVERIFY(!PagePainter::paint(pdf, job).failed);
        // In a fixed-pitch font every character, blank or not, is as wide as the others.
        pitch = QFontMetricsF(job.font, &pdf).horizontalAdvance(u'x') * 72 / pdf.resolution();
    }
    const double start = firstWordX(file, u"edge"_s);
    QVERIFY(start >= 0);
    QVERIFY(near(firstWordX(file, u"word"_s), start + blanksBefore * pitch));
}

// Creates the application object that the widgets and fonts need, then runs the slots. The moc
// file is included below because the Q_OBJECT class is declared in this source file and not in a
// header.
QTEST_MAIN(PrintingTest)
#include "tst_printing.moc"
