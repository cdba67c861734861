/*
 * Puts the print and preview commands in the File menu and runs them for the active document, or
 * for a report while one is showing. A click handler builds a PrintJob, which holds the text,
 * font, colours and margins, and passes it to print or to the preview dialog. Both paths end in
 * paintWithProgress, which has PagePainter lay out the pages and lets the user cancel between its
 * calls. One QPrinter is shared by the dialogs, the preview and the printing, so what a dialog
 * sets on it is still there for the next job.
 */
#include "app/printing/PrintCommands.h"

#include "app/colouring/ColouringCommands.h"
#include "app/common/CommandMenu.h"
#include "app/common/CommandRegistry.h"
#include "app/common/PrintableReport.h"
#include "app/common/UserInteraction.h"
#include "app/printing/PrintCommandIds.h"
#include "app/workspace/documents/DocumentCommands.h"
#include "app/workspace/documents/DocumentSlots.h"
#include "app/workspace/documents/TextStyles.h"
#include "core/common/VersionNo.h"
#include "core/printing/PageLayout.h"
#include "core/shell/Registry.h"
#include "core/shell/SettingsKeys.h"
#include "core/workspace/documents/DocumentSettings.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>

#include <algorithm>

namespace vm::app {

using namespace Qt::StringLiterals;

namespace {

// The help topics of the print entries.
enum PrintHelp : int {
    PrintHelpPrint = 140,
    PrintHelpAsFormatted,
    PrintHelpPreview,
    PrintHelpPreviewAsFormatted,
    PrintHelpPageSetup,
    PrintHelpPrintSetup,
};

// Stored colours keep red in the lowest byte and blue in the third, the reverse of the usual
// RRGGBB order. 0xFF8000 gives red 0x00, green 0x80 and blue 0xFF.
QColor fromStored(quint32 bgr)
{
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

printing::ParagraphFormat paragraphOf(const workspace::EditorSettings &s)
{
    // Filled by position, so the order must stay that of the fields of ParagraphFormat.
    return {s.tabWidth, s.leftMargin, s.leftIndent, s.rightMargin};
}

QString printerLabel(const QPrinter &printer)
{
    // A PDF printout, or one with no printer name, is known to the user by its file, so the file
    // name stands in for the printer.
    if (printer.outputFormat() == QPrinter::PdfFormat || printer.printerName().isEmpty())
        return printer.outputFileName();
    return printer.printerName();
}

} // namespace

bool PrintDialogs::printDialog(QPrinter &printer, QWidget *parent)
{
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

bool PrintDialogs::pageSetup(QPrinter &printer, QWidget *parent)
{
    QPageSetupDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

void PrintDialogs::preview(QPrinter &printer, QWidget *parent,
                           const std::function<bool(QPrinter &printer)> &paint)
{
    QPrintPreviewDialog dialog(&printer, parent);
    // The captured references stay valid because exec blocks until the dialog closes, and the
    // dialog as context ends the connection with it.
    QObject::connect(
        &dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&dialog, &paint](QPrinter *p) {
            // Queued, so the dialog closes from its event loop and not in the middle of the signal
            // it is still emitting. A direct reject during the first painting could come before
            // exec has a loop to leave.
            if (!paint(*p))
                QMetaObject::invokeMethod(&dialog, &QDialog::reject, Qt::QueuedConnection);
        });
    dialog.exec();
}

// The window, registry, documents and colouring are kept as plain pointers or references, so they
// must outlive this object. The commands are built last, when the members their handlers use
// exist.
PrintCommands::PrintCommands(QWidget *window, CommandRegistry &commands,
                             DocumentCommands &documents, ColouringCommands &colouring)
    : QObject(window), m_window(window), m_commands(commands), m_documents(documents),
      m_colouring(colouring), m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution)),
      m_dialogs(std::make_unique<PrintDialogs>())
{
    buildCommands();
}

// Defined here and not in the header, where QPrinter is only declared: the unique_ptr needs the
// complete type to delete it.
PrintCommands::~PrintCommands() = default;

// The new dialogs must not be null, since the handlers call through m_dialogs without a check.
void PrintCommands::setDialogs(std::unique_ptr<PrintDialogs> dialogs)
{
    m_dialogs = std::move(dialogs);
}

// Registers the eight commands first, then the function that fills the File menu, which looks
// those commands up by id. Plain and Normal entries share a handler; they differ in where they
// stand in the menu.
void PrintCommands::buildCommands()
{
    const auto entry = [this](const char *id, const char *text, int help,
                              void (PrintCommands::*h)()) {
        m_commands.add({.id = QString::fromLatin1(id),
                        .text = QString::fromUtf8(text),
                        .handler = [this, h] { (this->*h)(); },
                        .helpContext = help});
    };
    entry(ids::FilePrint, "&Print", PrintHelpPrint, &PrintCommands::Print1Click);
    entry(ids::FilePrintNormal, "&Normal", PrintHelpPrint, &PrintCommands::Print1Click);
    entry(ids::FilePrintAsFormatted, "&As formatted", PrintHelpAsFormatted,
          &PrintCommands::Asformatted1Click);
    entry(ids::FilePrintPreview, "Print Pre&view", PrintHelpPreview,
          &PrintCommands::PrintPreview1Click);
    entry(ids::FilePrintPreviewNormal, "&Normal", PrintHelpPreview,
          &PrintCommands::PrintPreview1Click);
    entry(ids::FilePrintPreviewAsFormatted, "&As formatted", PrintHelpPreviewAsFormatted,
          &PrintCommands::Asformatted2Click);
    entry(ids::FilePageSetup, "Page Set&up", PrintHelpPageSetup, &PrintCommands::PageSetup1Click);
    entry(ids::FilePrintSetup, "P&rint Setup...", PrintHelpPrintSetup,
          &PrintCommands::PrintSetup1Click);

    m_commands.menu(SharedMenu::File).add(MenuGroup::FilePrinting, [this](QMenu &menu) {
        QAction *print = m_commands.action(ids::FilePrint);
        menu.addAction(print);
        QMenu *printMenu = menu.addMenu(u"&Print..."_s);
        printMenu->setObjectName(u"PrintMenu"_s);
        m_commands.place(printMenu, {ids::FilePrintNormal, ids::FilePrintAsFormatted});
        QAction *previewEntry = m_commands.action(ids::FilePrintPreview);
        menu.addAction(previewEntry);
        QMenu *previewMenu = menu.addMenu(u"Print Pre&view..."_s);
        previewMenu->setObjectName(u"PrintPreviewMenu"_s);
        m_commands.place(previewMenu,
                         {ids::FilePrintPreviewNormal, ids::FilePrintPreviewAsFormatted});
        m_commands.place(&menu, {ids::FilePageSetup, ids::FilePrintSetup});
        // Plain entries while colouring is off, the two ways while it is on.
        const auto update = [this, print, previewEntry, printMenu, previewMenu] {
            const bool coloured = m_colouring.UseTagColouring();
            print->setVisible(!coloured);
            previewEntry->setVisible(!coloured);
            printMenu->menuAction()->setVisible(coloured);
            previewMenu->menuAction()->setVisible(coloured);
        };
        // Run once now for the first state, then before each opening of the menu, so a change of
        // the colouring setting shows without any signal from it.
        update();
        connect(&menu, &QMenu::aboutToShow, this, update);
    });
}

QString PrintCommands::printingText(int page)
{
    return u"Printing page "_s + QString::number(page);
}

QString PrintCommands::preparingText(int page)
{
    return u"Preparing page "_s + QString::number(page);
}

QString PrintCommands::failedText(const QString &printer)
{
    return u"Printing failed on "_s + printer + u'.';
}

bool PrintCommands::reportShowing() const
{
    return m_report && m_report->isShowing();
}

// Call only after reportShowing() has returned true, as m_report is used unchecked. The text has
// no styles and keeps the job's default colour and paragraph format, and the right part of the
// header stays empty.
PrintJob PrintCommands::reportJob() const
{
    PrintJob job;
    job.text = m_report->reportText();
    job.header = {m_report->reportTitle(), QString()};
    job.font = QFont(settings::read(keys::PrinterFontName), settings::read(keys::PrinterFontSize));
    job.margins = printing::readMargins();
    return job;
}

PrintJob PrintCommands::normalJob() const
{
    const DocumentSlots &documentSlots = m_documents.documentSlots();
    PrintJob job;
    job.text = documentSlots.text();
    job.header = printing::pageHeader(version::versionLabel(), documentSlots.filePath());
    using settings::read;
    // The stored name is cut to its maximum length and the size raised to at least 1, because
    // QFont does not accept a point size of 0 or less.
    QFont font(read(keys::PrinterFontName).left(keys::FontNameMaxLength),
               std::max(1, int(read(keys::PrinterFontSize))));
    font.setBold(read(keys::PrinterFontStyleBold));
    font.setItalic(read(keys::PrinterFontStyleItalic));
    font.setUnderline(read(keys::PrinterFontStyleUnderline));
    job.font = font;
    job.colour = fromStored(read(keys::PrinterFontColour));
    job.paragraph = paragraphOf(workspace::readEditorSettings());
    job.margins = printing::readMargins();
    return job;
}

// Takes the text, font and paragraph format from the editor, not from the print settings, then
// turns the colouring's classes into the style indexes that PrintJob expects.
PrintJob PrintCommands::formattedJob(TDocumentEditor &editor) const
{
    const DocumentSlots &documentSlots = m_documents.documentSlots();
    PrintJob job;
    job.text = editor.text();
    job.header = printing::pageHeader(version::versionLabel(), documentSlots.filePath());
    const workspace::EditorSettings &s = editor.settings();
    job.font = editor.textFont();
    job.colour = fromStored(s.colour);
    job.paragraph = paragraphOf(s);
    job.margins = printing::readMargins();
    // The classes the editor shows, in the colouring's colours and styles.
    const ClassLooks looks = m_colouring.classLooks();
    // Index 0 means no style of its own, so the loop starts at 1 and class c lands in styles[c -
    // 1]. A class without a look still gets an entry, made from the job's font and colour;
    // skipping it would shift the classes after it. Class 2 is thus read from looks[2] and stored
    // in styles[1].
    for (std::size_t c = 1; c < looks.size(); ++c) {
        PrintStyle style{job.colour, job.font.bold(), job.font.italic(), job.font.underline()};
        if (const auto &look = looks[c])
            style = {fromStored(look->colour), look->bold, look->italic, look->underline};
        job.styles.append(style);
    }
    TextStyles &styles = editor.styles();
    // Without styling the vector stays empty and the whole text prints in the job's font and
    // colour. Otherwise each character starts at 0 and the runs overwrite their own stretch: a run
    // with start 10, length 4 and class 3 sets characters 10 to 13 to 3. A class must fit in a
    // quint8.
    if (styles.isStyled()) {
        job.styleOfCharacter.assign(std::size_t(job.text.size()), 0);
        for (const colouring::ClassRun &run : styles.classRuns(0, int(job.text.size())))
            std::fill_n(job.styleOfCharacter.begin() + run.start, run.length, quint8(run.cls));
    }
    return job;
}

// A choice made in Print Setup is kept. Without one, the printer is set back to the system default
// before each document printout, and the print dialog opens only where no printer is installed.
// False means that the dialog was cancelled.
bool PrintCommands::printerReady()
{
    if (m_printerChosen)
        return true;
    if (!QPrinterInfo::availablePrinters().isEmpty()) {
        m_printer->setPrinterName(QPrinterInfo::defaultPrinterName());
        return true;
    }
    return m_dialogs->printDialog(*m_printer, m_window);
}

PagePainter::Outcome PrintCommands::paintWithProgress(QPrinter &printer, const PrintJob &job,
                                                      bool preparing)
{
    QProgressDialog progress(m_window);
    progress.setObjectName(u"PrintProgress"_s);
    progress.setWindowTitle(messageCaption());
    progress.setCancelButtonText(u"Cancel"_s);
    // An empty range gives a busy bar without a percentage, since the number of pages is not known
    // beforehand.
    progress.setRange(0, 0);
    progress.setAutoReset(false);
    progress.setAutoClose(false);
    progress.setMinimumDuration(0);
    // Modal, because onPage processes events: without it the user could start another command in
    // the main window while the job is still painting.
    progress.setWindowModality(Qt::ApplicationModal);
    progress.hide();
    QElapsedTimer clock;
    clock.start();
    // PagePainter calls this several times a page, so the label is set only when its text changes.
    // The window appears at the first call after ProgressDelay; a job done in 300 ms never shows
    // it. Events are processed only while it is visible, which is what lets a click on Cancel
    // arrive. Returning false ends the job.
    const auto onPage = [&](int page) {
        const QString text = preparing ? preparingText(page) : printingText(page);
        if (progress.labelText() != text)
            progress.setLabelText(text);
        if (!progress.isVisible() && clock.elapsed() >= ProgressDelay)
            progress.show();
        if (progress.isVisible())
            QCoreApplication::processEvents();
        return !progress.wasCanceled();
    };
    return PagePainter::paint(printer, job, onPage);
}

void PrintCommands::tellFallback(const PagePainter::Outcome &outcome)
{
    if (outcome.marginsFellBack)
        showMessage(printing::marginsFallbackMessage(), MessageIcon::Warning);
}

bool PrintCommands::print(const PrintJob &job)
{
    QPrinter &printer = *m_printer;
    // One copy is printed, whatever count the dialog left on the shared printer.
    printer.setCopyCount(1);
    PrintJob ranged = job;
    // A range of pages 3 to 5 becomes firstPage 3 and lastPage 5. For other choices the job's own
    // 0 and 0 stay, meaning all pages.
    if (printer.printRange() == QPrinter::PageRange) {
        ranged.firstPage = printer.fromPage();
        ranged.lastPage = printer.toPage();
    }
    const PagePainter::Outcome outcome = paintWithProgress(printer, ranged, false);
    tellFallback(outcome);
    const bool toFile = !printer.outputFileName().isEmpty();
    // A printout to a file that was cancelled or failed is incomplete, so the file is removed.
    // Cancelling shows no message, as the user asked for it; a failure is told below.
    if (outcome.cancelled || outcome.failed) {
        if (toFile && (outcome.cancelled || QFile::exists(printer.outputFileName())))
            QFile::remove(printer.outputFileName());
    }
    if (outcome.failed) {
        showMessage(failedText(printerLabel(printer)), MessageIcon::Error);
        return false;
    }
    return !outcome.cancelled;
}

void PrintCommands::preview(const PrintJob &job)
{
    // The preview may ask for its pages more than once, so this can run repeatedly for the same
    // job. The job goes in without a page range, so all pages show. Only a cancel returns false
    // and closes the window; a failed painting leaves it open.
    m_dialogs->preview(*m_printer, m_window, [this, &job](QPrinter &printer) {
        const PagePainter::Outcome outcome = paintWithProgress(printer, job, true);
        tellFallback(outcome);
        return !outcome.cancelled;
    });
}

void PrintCommands::Print1Click()
{
    // A report opens the print dialog each time, whereas a document goes straight to the printer
    // when printerReady finds one.
    if (reportShowing()) {
        if (m_dialogs->printDialog(*m_printer, m_window))
            print(reportJob());
        return;
    }
    if (!m_documents.documentSlots().SlotInUse())
        return;
    // The job is built before printerReady, which may open a dialog, so it holds the document as
    // it was at the click.
    const PrintJob job = normalJob();
    if (printerReady())
        print(job);
}

void PrintCommands::Asformatted1Click()
{
    if (reportShowing()) {
        // A report has no formatted version, so both print commands treat it alike.
        Print1Click();
        return;
    }
    TDocumentEditor *editor = m_documents.documentSlots().GetEditor();
    if (!editor)
        return;
    const PrintJob job = formattedJob(*editor);
    if (printerReady())
        print(job);
}

void PrintCommands::PrintPreview1Click()
{
    if (reportShowing()) {
        preview(reportJob());
        return;
    }
    if (!m_documents.documentSlots().SlotInUse())
        return;
    preview(normalJob());
}

void PrintCommands::Asformatted2Click()
{
    if (reportShowing()) {
        preview(reportJob());
        return;
    }
    TDocumentEditor *editor = m_documents.documentSlots().GetEditor();
    if (!editor)
        return;
    preview(formattedJob(*editor));
}

void PrintCommands::PageSetup1Click()
{
    const printing::Margins stored = printing::readMargins();
    // QMarginsF takes left, top, right, bottom, while Margins is filled below as top, bottom,
    // left, right. Mixing up the two orders would compile without complaint.
    m_printer->setPageMargins(QMarginsF(stored.left, stored.top, stored.right, stored.bottom),
                              QPageLayout::Millimeter);
    m_dialogs->pageSetup(*m_printer, m_window);
    // Whatever the button, the four margins as the printer has them now.
    const QMarginsF m = m_printer->pageLayout().margins(QPageLayout::Millimeter);
    printing::writeMargins(
        {printing::roundToMillimetres(m.top()), printing::roundToMillimetres(m.bottom()),
         printing::roundToMillimetres(m.left()), printing::roundToMillimetres(m.right())});
}

void PrintCommands::PrintSetup1Click()
{
    if (m_dialogs->printDialog(*m_printer, m_window))
        m_printerChosen = true;
}

} // namespace vm::app
