#pragma once

#include "core/tags/TableModel.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableWidget;
class QTableWidgetItem;
class QToolButton;

namespace vm::app {

class TTableColourGrid;

// The Table Constructor: rows, columns, cell texts and alignments in a grid whose top row holds
// the column widths, and the table's own attributes around it. It shows a tags::TableModel and
// gives back the one the user made; what the model keeps without showing it (attributes and
// markup it does not interpret, the kinds and spans of cells) goes through unchanged.
class THTMLTableForm : public QDialog {
    Q_OBJECT
public:
    explicit THTMLTableForm(QWidget *parent = nullptr);

    void setModel(const tags::TableModel &model);
    tags::TableModel model() const;
    // The fresh grid: two columns, one row, every row left-aligned and every cell empty.
    void resetGrid();

    // The grid row of a table row (row 0 holds the column widths) and the cell there.
    QTableWidgetItem *cellItem(int tableRow, int column) const;
    // Opens the width row's edit field over `column`, as a click there does.
    void editColumnWidth(int column);

    QSpinBox *ColsEdit = nullptr;
    QSpinBox *RowsEdit = nullptr;
    QCheckBox *HeadingCheck = nullptr;
    QLineEdit *CaptionEdit = nullptr;
    QSpinBox *PaddingEdit = nullptr;
    QSpinBox *SpacingEdit = nullptr;
    QSpinBox *WidthEdit = nullptr;
    QCheckBox *PercentCheck = nullptr;
    QLabel *PCPanel = nullptr;
    QSpinBox *BorderEdit = nullptr;
    QToolButton *DropButton1 = nullptr;
    TTableColourGrid *BackColourGrid = nullptr;
    QCheckBox *NoBGCheck = nullptr;
    QLabel *ColourPanel = nullptr;
    QComboBox *AlignCombo = nullptr;
    QComboBox *FrameCombo = nullptr;
    QComboBox *RulesCombo = nullptr;
    QTableWidget *StringGrid = nullptr;
    QLineEdit *WidthRowEdit = nullptr;
    QToolButton *LeftButton = nullptr;
    QToolButton *CentreButton = nullptr;
    QToolButton *RightButton = nullptr;
    QToolButton *ValignTopButton = nullptr;
    QToolButton *ValignMidButton = nullptr;
    QToolButton *ValignBotButton = nullptr;
    QToolButton *ValignBaseButton = nullptr;
    QGroupBox *RowGroup = nullptr;
    QRadioButton *RowLeftRadio = nullptr;
    QRadioButton *RowCentreRadio = nullptr;
    QRadioButton *RowRightRadio = nullptr;
    QCheckBox *NoWrapCheck = nullptr;
    QPushButton *OKButton = nullptr;
    QPushButton *CancelButton = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildControls();
    void columnsChanged(int columns);
    void rowsChanged(int rows);
    void fillMissingItems();
    void showCellState();
    void setCellAlign(tags::CellAlign align);
    void setCellValign(const QString &valign);
    void setRowAlign(tags::CellAlign align);
    void setNoWrap(bool noWrap);
    void colourChosen(int index);
    void noColourToggled(bool none);
    void storeColumnWidth();
    void refreshRowAlignment(int gridRow);
    // The current cell when it is a cell of the table (not the width row, not covered).
    QTableWidgetItem *currentTableCell() const;

    // Per table row: its alignment, kept attributes and the markup around it (no cells).
    QList<tags::TableRow> m_rows;
    // The table's kept attributes and the markup after its last row.
    QStringList m_kept;
    QString m_trailing;
    int m_widthColumn = -1;
};

} // namespace vm::app
