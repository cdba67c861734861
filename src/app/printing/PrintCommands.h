#pragma once

#include "app/printing/PagePainter.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class QPrinter;
class QWidget;

namespace vm::app {

class ColouringCommands;
class CommandRegistry;
class DocumentCommands;
class PrintableReport;
class TDocumentEditor;

// The dialogs of printing, which the window tests replace.
class PrintDialogs {
public:
    virtual ~PrintDialogs() = default;
    // The print dialog (QPrintDialog) over `printer`; true on OK.
    virtual bool printDialog(QPrinter &printer, QWidget *parent);
    // The page set-up dialog (QPageSetupDialog) over `printer`; true on OK.
    virtual bool pageSetup(QPrinter &printer, QWidget *parent);
    // The preview window (QPrintPreviewDialog) over `printer`, which calls `paint` for its
    // pages; `paint` returns false when the user cancelled, and the preview then closes.
    virtual void preview(QPrinter &printer, QWidget *parent,
                         const std::function<bool(QPrinter &printer)> &paint);
};

// The print entries of the File menu: the active document printed or previewed normally (its
// text in the print font) or as formatted (the editor's font and tag colours), Page Set-up
// (the margins rounded to whole millimetres and stored), Print Setup (the printer of the run).
// While a report view shows, every print entry prints or previews the report instead.
class PrintCommands : public QObject {
    Q_OBJECT
public:
    PrintCommands(QWidget *window, CommandRegistry &commands, DocumentCommands &documents,
                  ColouringCommands &colouring);
    ~PrintCommands() override;

    void setDialogs(std::unique_ptr<PrintDialogs> dialogs);
    PrintDialogs &dialogs() const { return *m_dialogs; }
    // The report view that prints instead of the document while it shows.
    void setReport(PrintableReport *report) { m_report = report; }
    // The printer of this run.
    QPrinter &printer() const { return *m_printer; }

    // What a printout of the active document holds.
    PrintJob normalJob() const;
    PrintJob formattedJob(TDocumentEditor &editor) const;

    // Handlers.
    void Print1Click();
    void Asformatted1Click();
    void PrintPreview1Click();
    void Asformatted2Click();
    void PageSetup1Click();
    void PrintSetup1Click();

    // The progress window's texts.
    static QString printingText(int page);
    static QString preparingText(int page);
    // The message of a print that failed.
    static QString failedText(const QString &printer);
    // How long a print or preview runs before its progress window shows, in milliseconds.
    static constexpr int ProgressDelay = 500;

private:
    void buildCommands();
    bool reportShowing() const;
    PrintJob reportJob() const;
    // Prints `job` on the printer with a progress window; false when it failed or was
    // cancelled (the failure told).
    bool print(const PrintJob &job);
    void preview(const PrintJob &job);
    // A printer is ready: chosen in Print Setup, else the default, else the print dialog.
    bool printerReady();
    PagePainter::Outcome paintWithProgress(QPrinter &printer, const PrintJob &job, bool preparing);
    void tellFallback(const PagePainter::Outcome &outcome);

    QWidget *m_window;
    CommandRegistry &m_commands;
    DocumentCommands &m_documents;
    ColouringCommands &m_colouring;
    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<PrintDialogs> m_dialogs;
    PrintableReport *m_report = nullptr;
    bool m_printerChosen = false;
};

} // namespace vm::app
