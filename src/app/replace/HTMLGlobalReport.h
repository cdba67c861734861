#pragma once

#include "core/replace/GlobalReplace.h"

#include <QDialog>
#include <QList>

class QLabel;
class QPushButton;
class QTableWidget;

namespace vm::app {

class FileSelectionHost;

// The result window of global replace: the grid of files and their counts, Copy to Clipboard,
// Select in file list, the heading sort, and either OK or the question "Reload open
// documents?".
class TGlobalReplaceForm : public QDialog {
    Q_OBJECT
public:
    TGlobalReplaceForm(QList<replace::ResultRow> rows, bool askReload, FileSelectionHost &files,
                       QWidget *parent = nullptr);

    // Yes was chosen (to the reload question).
    bool reloadChosen() const { return m_reload; }
    const QList<replace::ResultRow> &rows() const { return m_rows; }
    // The grid as Copy puts it on the clipboard: each cell of each row, the heading row
    // included, followed by sixteen dots, a row to a line.
    QString clipboardText() const;

    QTableWidget *StringGrid1 = nullptr;
    QPushButton *CopyButton = nullptr;
    QPushButton *SelectButton = nullptr;
    QLabel *ReloadLabel = nullptr;
    QPushButton *YesButton = nullptr;
    QPushButton *NoButton = nullptr;
    QPushButton *OKButton = nullptr;

    // Handlers.
    void CopyButtonClick();
    void SelectButtonClick();
    // A double-click on the heading of `column` (0 File, 1 Found) sorts the rows by it,
    // ascending and descending in turn.
    void StringGrid1DblClick(int column);

private:
    void fill();

    QList<replace::ResultRow> m_rows;
    FileSelectionHost &m_files;
    bool m_reload = false;
    bool m_descending = false;
};

} // namespace vm::app
