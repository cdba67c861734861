#pragma once

#include "core/workspace/documents/DocumentFile.h"

#include <QDialog>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QSplitter;
class QStatusBar;
class QTextDocument;

namespace vm::app {

class CommandRegistry;
class DocumentCommands;

// The tag checker: an editable copy of a page's file (read from disk, whole, whatever its
// size), the report of its tag check or its tag map below it, navigation from a report line to
// the tag it names, and saving the corrected page back to its file. The caller reads saved()
// once the window has closed to reload the document from the file.
class TTagCheckForm : public QDialog {
    Q_OBJECT
public:
    // Reads `fileName` and builds the window with the check already run. When the file cannot
    // be read, the reader's message is shown and there is no window.
    static std::unique_ptr<TTagCheckForm> create(const QString &fileName,
                                                 QWidget *parent = nullptr);
    ~TTagCheckForm() override;

    const QString &fileName() const { return m_fileName; }
    // Save wrote the file (stays set for the life of the window).
    bool saved() const { return m_saved; }
    // The report holds the tag map (true) or the check's findings (false).
    bool mapMode() const { return m_mapMode; }

    // Prints a document as one print job named `title`. The standard one asks with the print
    // dialog; tests put their own in its place.
    using PrintFunction = std::function<void(QTextDocument &document, const QString &title)>;
    PrintFunction printDocument;
    static QString printTitle();

    QPlainTextEdit *REFile = nullptr;
    QListWidget *ListReport = nullptr;
    QSplitter *Splitter = nullptr;
    QStatusBar *FileStatusBar = nullptr;
    QList<QLabel *> StatusPanels; // modified mark, line, column, file name
    QPushButton *SaveButton = nullptr;
    QPushButton *Button1 = nullptr; // Save As
    QPushButton *CheckButton = nullptr;
    QPushButton *MapButton = nullptr;
    QPushButton *ExitButton = nullptr;
    QSpinBox *LevelEdit = nullptr;
    QMenu *ReportPopup = nullptr;
    QMenu *TextPopup = nullptr;
    QAction *Copy1 = nullptr; // the text's pop-up
    QAction *Print1 = nullptr;
    QAction *Copy2 = nullptr; // the report's pop-up
    QAction *Print2 = nullptr;

    // Handlers.
    void CheckButtonClick();
    void MapButtonClick();
    // Goes to the tag named by the report's current line.
    void ListReportDblClick();
    // Writes the text to the file; false when it was not written.
    bool SaveButtonClick();
    void Button1Click();
    // Asks about unsaved changes, stores the placement and closes (not on Cancel).
    void ExitButtonClick();
    void Copy1Click();
    void Print1Click();
    void Copy2Click();
    void Print2Click();
    void refreshStatusBar();

    // Escape and the window's close box leave as Exit does.
    void reject() override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TTagCheckForm(const QString &fileName, workspace::LoadedText loaded, QWidget *parent);
    void buildControls();
    void restorePlacement();
    void storeSize();
    void storePaneSizes();
    void storePlacementOnClose();
    // Writes the text to `path` in the file's own encoding and line ends.
    bool writeTo(const QString &path);
    // The report as a document in the printer font.
    std::unique_ptr<QTextDocument> reportDocument() const;

    QString m_fileName;
    workspace::FileFormat m_format;
    bool m_saved = false;
    bool m_initialised = false;
    bool m_mapMode = false;
    QList<int> m_positions; // map mode: where each report line's tag starts
};

// The entry to the tag checker from the main window's menu and the editor's pop-up menu.
class TagCheckCommands : public QObject {
    Q_OBJECT
public:
    TagCheckCommands(QWidget *window, CommandRegistry &commands, DocumentCommands &documents);

    // Places the commands into the Tools menu.
    void placeToolsCommands(QMenu *tools);

    // Checks the active document's file in the tag checker. A modified document is offered to
    // be saved first (Cancel checks nothing). When the checker saved the file, the document is
    // reloaded from it; a document with unsaved edits only when the user agrees.
    void Validate1Click();

private:
    QWidget *m_window;
    CommandRegistry &m_commands;
    DocumentCommands &m_documents;
};

} // namespace vm::app
