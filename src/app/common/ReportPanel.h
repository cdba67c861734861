#pragma once

#include "app/common/PrintableReport.h"

#include "core/tagcheck/SiteAnalysis.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QAction;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QTextDocument;
class QTextEdit;

namespace vm::app {

// The report view of the main window: the rich edit `ReportForm` below the strip
// `ReportTopPanel` (Close, Save, Print, the progress bar, the abort button with its label, the
// status labels and the two counters), shown in place of the document tabs while a report is
// written or read. The analysis writes it, and so do the other commands that leave a report;
// the view is theirs in turn, and its contents stay until the next one clears it.
class TReportPanel : public QWidget, public PrintableReport {
    Q_OBJECT
public:
    explicit TReportPanel(QWidget *parent = nullptr);
    ~TReportPanel() override;

    // What the view hides while it shows (the document tabs, the logo panel), given back as
    // they were; and the commands disabled while it shows, enabled again when it closes.
    void setReplacedWidgets(const QList<QWidget *> &widgets);
    void setDisabledWhileShown(const QList<QAction *> &actions);
    // The commands the view takes over while it shows (Save, Close): enabled while it shows;
    // whoever set them puts their states back when it closes (reportClosed).
    void setEnabledWhileShown(const QList<QAction *> &actions);

    // Shows the view in place of the document tabs (remembering them unless it already shows).
    void showReport();
    // Hides the view and shows the document tabs as they were.
    void closeReport();
    bool isShowing() const override { return m_showing; }
    // What the print entries print while the view shows: its lines and its print title.
    QString reportText() const override { return lines().join(QStringLiteral("\r\n")); }
    QString reportTitle() const override
    {
        return m_printTitle.isEmpty() ? PrintableReport::reportTitle() : m_printTitle;
    }

    // The contents: emptied, given the paragraph indents (first line 20, left 30, right 5
    // points), a line appended in its kind's style, size and colour.
    void clearReport();
    void appendLine(tagcheck::LineKind kind, const QString &text);
    void appendLines(const QList<tagcheck::ReportLine> &lines);
    void focusReport();
    // The lines as they stand, one per paragraph.
    QStringList lines() const;

    // The abort controls and their flag, which the running command polls.
    void setAbortVisible(bool visible);
    bool abortRequested() const { return m_abort; }
    void resetAbort() { m_abort = false; }

    // The title a print job gets.
    void setPrintTitle(const QString &title) { m_printTitle = title; }
    QString printTitle() const { return m_printTitle; }
    // Prints a document as one job named `title`. The standard one asks with the print dialog;
    // tests put their own in its place.
    using PrintFunction = std::function<void(QTextDocument &document, const QString &title)>;
    PrintFunction printDocument;

    QWidget *ReportTopPanel = nullptr;
    QTextEdit *ReportForm = nullptr;
    QPushButton *ReportCloseButton = nullptr;
    QPushButton *SaveButton = nullptr;
    QPushButton *PrintReportButton = nullptr;
    QProgressBar *ProgressBar = nullptr;
    QPushButton *AbortButton = nullptr;
    QLabel *AbortLabel = nullptr;
    QLabel *FileLabel = nullptr;
    QLabel *FilenamePanel = nullptr;
    QLabel *ImagesLabel = nullptr;
    QLabel *LinksLabel = nullptr;
    QMenu *ReportFormMenu = nullptr;
    QAction *SelectFiles1 = nullptr; // hidden: "Select &Files"

    // Handlers.
    void ReportCloseButtonClick() { closeReport(); }
    // Offers the save dialog and writes the report: as HTML, or as plain text for ".txt".
    // False when nothing was written.
    bool SaveReportClick();
    void PrintReportButtonClick();
    void AbortButtonClick();
    void Copy1Click();
    void SelectAll1Click();

Q_SIGNALS:
    // The view was closed (by its button, the Close command or an abort).
    void reportClosed();
    // The hidden "Select &Files": the file list's mask is to become "*.*".
    void selectFilesRequested();

private:
    void buildControls();
    void buildMenu();

    QList<QPointer<QWidget>> m_replaced;
    QList<bool> m_replacedVisible;
    QList<QPointer<QAction>> m_disabled;
    QList<QPointer<QAction>> m_disabledNow;
    QList<QPointer<QAction>> m_taken;
    bool m_showing = false;
    bool m_abort = false;
    bool m_hasLines = false; // a line was appended since the report was emptied
    QString m_printTitle;
};

} // namespace vm::app
