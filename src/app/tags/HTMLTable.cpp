/*
 * Edits an HTML table in a grid: setModel() spreads a tags::TableModel over the controls, and
 * model() gathers it from them again. Grid row 0 holds the column widths, so table row r is grid
 * row r + 1, with its row data in m_rows[r]. What a cell carries besides its text sits on its grid
 * item under the roles below. In between, the slots change items, m_rows and controls directly; no
 * model is kept. Code that changes the number of grid rows must resize m_rows with it.
 */
#include "app/tags/HTMLTable.h"

#include "app/common/ButtonStyle.h"
#include "app/common/DialogButtons.h"
#include "app/common/WindowPlacement.h"
#include "app/tags/TableColourGrid.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vm::app {

using tags::CellAlign;
using tags::CellKind;

namespace {

// Slots for cell data on the grid items, starting at Qt::UserRole so that they do not clash with
// Qt's own. An unset slot reads as false or empty text, which suits the roles newCell() leaves
// out.
enum Role {
    AlignRole = Qt::UserRole, // -1 the row's, else a CellAlign
    ValignRole,
    NoWrapRole,
    KindRole,
    // Kept and Before travel from setModel() to model() unchanged and are not shown. Covered marks
    // a place that belongs to a span and holds no cell of its own.
    KeptRole,
    BeforeRole,
    CoveredRole,
};

const QColor noWrapColour(255, 255, 0);

// Alignment as the grid draws it. Text is centred vertically whatever the cell's valign, which
// shows on the buttons alone. Left leaves the switch, so it shares the final return with a value
// outside the listed cases.
Qt::Alignment qtAlignment(CellAlign a)
{
    switch (a) {
    case CellAlign::Centre:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    case CellAlign::Right:
        return Qt::AlignRight | Qt::AlignVCenter;
    case CellAlign::Left:
        break;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

// A spin box from 0 up to `largest`; the column and row counts raise the minimum to 1 afterwards.
QSpinBox *numberField(QWidget *parent, const char *name, int largest)
{
    auto *box = new QSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setRange(0, largest);
    return box;
}

// Auto-exclusive buttons release each other when they have the same parent, so the parent a button
// ends up with decides its group.
QToolButton *toolButton(QWidget *parent, const char *name, const QString &text, const QString &hint)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    b->setToolTip(hint);
    b->setCheckable(true);
    b->setAutoExclusive(true);
    return b;
}

// The alignment needs its explicit -1: an unset role would read as 0, which model() takes for an
// alignment of the cell's own instead of the row's.
QTableWidgetItem *newCell()
{
    auto *item = new QTableWidgetItem;
    item->setData(AlignRole, -1);
    item->setData(KindRole, int(CellKind::ByPlace));
    return item;
}

// What the width row's edit field stores: "WIDTH=" and the number above 0, in double quotes
// with "%" when the text has one; nothing otherwise.
QString widthEntry(const QString &typed)
{
    // Spaces and quotes go first, so `width = "50%"` becomes `width=50%`. The text after the 6
    // characters of "WIDTH=" is then 50%, the number is 50, and the result is WIDTH="50%".
    QString plain;
    for (QChar c : typed) {
        if (c != u' ' && c != u'"')
            plain += c;
    }
    const qsizetype at = plain.indexOf(u"WIDTH="_s, 0, Qt::CaseInsensitive);
    const QString value = at >= 0 ? plain.mid(at + 6) : plain;
    qsizetype digits = 0;
    // Stopping at 9 digits keeps the number inside an int. Text after the digits is ignored apart
    // from "%": "120px" gives WIDTH=120.
    while (digits < value.size() && digits < 9 && value[digits].isDigit())
        ++digits;
    const int n = value.left(digits).toInt();
    // Text without leading digits converts to 0, so "abc", "-5", "0" and a bare "WIDTH=" all clear
    // the entry.
    if (n <= 0)
        return {};
    return value.contains(u'%') ? u"WIDTH=\""_s + QString::number(n) + u"%\""_s
                                : u"WIDTH="_s + QString::number(n);
}

} // namespace

// The order matters: resetGrid() writes into the controls that buildControls() creates, and the
// button style is applied once the buttons exist.
THTMLTableForm::THTMLTableForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"HTMLTableForm"_s);
    setWindowTitle(u"Vellumark - Table Constructor"_s);
    buildControls();
    resetGrid();
    applyStoredButtonStyle(this);
}

// Creates the widgets, lays them out and connects them last, so no slot runs while some of the
// members it uses are still null.
void THTMLTableForm::buildControls()
{
    ColsEdit = numberField(this, "ColsEdit", 999);
    ColsEdit->setMinimum(1);
    RowsEdit = numberField(this, "RowsEdit", 999999);
    RowsEdit->setMinimum(1);
    HeadingCheck = new QCheckBox(u"Top row is &Heading"_s, this);
    HeadingCheck->setObjectName(u"HeadingCheck"_s);
    CaptionEdit = new QLineEdit(this);
    CaptionEdit->setObjectName(u"CaptionEdit"_s);
    PaddingEdit = numberField(this, "PaddingEdit", 9999);
    SpacingEdit = numberField(this, "SpacingEdit", 9999);
    WidthEdit = numberField(this, "WidthEdit", tags::MaxTableWidth);
    PercentCheck = new QCheckBox(u"&%"_s, this);
    PercentCheck->setObjectName(u"PercentCheck"_s);
    PCPanel = new QLabel(this);
    PCPanel->setObjectName(u"PCPanel"_s);
    // Keeps room for the "%" while the label is blank, so the row does not shift and the label can
    // still be clicked.
    PCPanel->setMinimumWidth(14);
    BorderEdit = numberField(this, "BorderEdit", 9999);
    DropButton1 = new QToolButton(this);
    DropButton1->setObjectName(u"DropButton1"_s);
    DropButton1->setArrowType(Qt::DownArrow);
    DropButton1->setToolTip(u"Background colour"_s);
    BackColourGrid = new TTableColourGrid(this);
    BackColourGrid->setObjectName(u"BackColourGrid"_s);
    BackColourGrid->hide();
    NoBGCheck = new QCheckBox(u"&None"_s, this);
    NoBGCheck->setObjectName(u"NoBGCheck"_s);
    ColourPanel = new QLabel(this);
    ColourPanel->setObjectName(u"ColourPanel"_s);
    ColourPanel->setAlignment(Qt::AlignCenter);
    ColourPanel->setMinimumSize(48, 20);
    // A label does not paint its background by default; the colour set in its palette shows
    // because of this.
    ColourPanel->setAutoFillBackground(true);
    AlignCombo = new QComboBox(this);
    AlignCombo->setObjectName(u"AlignCombo"_s);
    // The blank first entry stands for no choice, and model() returns it as empty text.
    AlignCombo->addItems({QString(), u"LEFT"_s, u"CENTER"_s, u"RIGHT"_s});
    FrameCombo = new QComboBox(this);
    FrameCombo->setObjectName(u"FrameCombo"_s);
    FrameCombo->addItems({QString(), u"VOID"_s, u"ABOVE"_s, u"BELOW"_s, u"HSIDES"_s, u"LHS"_s,
                          u"RHS"_s, u"VSIDES"_s, u"BOX"_s, u"BORDER"_s});
    RulesCombo = new QComboBox(this);
    RulesCombo->setObjectName(u"RulesCombo"_s);
    RulesCombo->addItems({QString(), u"NONE"_s, u"GROUPS"_s, u"ROWS"_s, u"COLS"_s, u"ALL"_s});

    StringGrid = new QTableWidget(this);
    StringGrid->setObjectName(u"StringGrid"_s);
    StringGrid->setToolTip(u"Click top row for column width"_s);
    StringGrid->verticalHeader()->hide();
    StringGrid->horizontalHeader()->hide();
    StringGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid->setMinimumSize(420, 160);
    // The edit is a child of the viewport because visualItemRect(), which places it, answers in
    // viewport coordinates.
    WidthRowEdit = new QLineEdit(StringGrid->viewport());
    WidthRowEdit->setObjectName(u"WidthRowEdit"_s);
    WidthRowEdit->hide();

    LeftButton = toolButton(this, "LeftButton", u"L"_s, u"Left align cell text"_s);
    CentreButton = toolButton(this, "CentreButton", u"C"_s, u"Centre align cell text"_s);
    RightButton = toolButton(this, "RightButton", u"R"_s, u"Right align cell text"_s);
    ValignTopButton = toolButton(this, "ValignTopButton", u"T"_s, u"Align cell text to the top"_s);
    ValignMidButton =
        toolButton(this, "ValignMidButton", u"M"_s, u"Align cell text to the middle"_s);
    ValignBotButton =
        toolButton(this, "ValignBotButton", u"B"_s, u"Align cell text to the bottom"_s);
    ValignBaseButton =
        toolButton(this, "ValignBaseButton", u"BL"_s, u"Align cell text to the baseline"_s);
    // The two rows of buttons are two groups of their own.
    auto *horizontal = new QWidget(this);
    auto *horizontalRow = new QHBoxLayout(horizontal);
    horizontalRow->setContentsMargins(0, 0, 0, 0);
    for (QToolButton *b : {LeftButton, CentreButton, RightButton}) {
        // Moving the buttons to separate parents splits the exclusive groups. With the dialog as
        // the parent of both rows, pressing T would release L.
        b->setParent(horizontal);
        horizontalRow->addWidget(b);
    }
    auto *vertical = new QWidget(this);
    auto *verticalRow = new QHBoxLayout(vertical);
    verticalRow->setContentsMargins(0, 0, 0, 0);
    for (QToolButton *b : {ValignTopButton, ValignMidButton, ValignBotButton, ValignBaseButton}) {
        b->setParent(vertical);
        verticalRow->addWidget(b);
    }
    RowGroup = new QGroupBox(u" Current Row "_s, this);
    RowGroup->setObjectName(u"RowGroup"_s);
    auto *rowLayout = new QHBoxLayout(RowGroup);
    RowLeftRadio = new QRadioButton(u"&Left"_s, RowGroup);
    RowLeftRadio->setObjectName(u"RowLeftRadio"_s);
    RowCentreRadio = new QRadioButton(u"C&entre"_s, RowGroup);
    RowCentreRadio->setObjectName(u"RowCentreRadio"_s);
    RowRightRadio = new QRadioButton(u"R&ight"_s, RowGroup);
    RowRightRadio->setObjectName(u"RowRightRadio"_s);
    for (QRadioButton *r : {RowLeftRadio, RowCentreRadio, RowRightRadio})
        rowLayout->addWidget(r);
    NoWrapCheck = new QCheckBox(u"No &wrap"_s, this);
    NoWrapCheck->setObjectName(u"NoWrapCheck"_s);

    QDialogButtonBox *buttons = dialogButtons(this);
    OKButton = addOkButton(buttons);
    CancelButton = addCancelButton(buttons);

    // Layout.
    auto *fields = new QGridLayout;
    int row = 0;
    // `row` is captured by reference, so each ++row below moves later fields down. The buddy makes
    // the "&" letter in a label jump to its field.
    const auto labelled = [&](const QString &text, QWidget *field, int column) {
        auto *label = new QLabel(text, this);
        label->setBuddy(field);
        fields->addWidget(label, row, column);
        fields->addWidget(field, row, column + 1);
    };
    labelled(u"&Cols"_s, ColsEdit, 0);
    labelled(u"&Rows"_s, RowsEdit, 2);
    fields->addWidget(HeadingCheck, row, 4, 1, 2);
    ++row;
    labelled(u"Cell &Padding"_s, PaddingEdit, 0);
    labelled(u"Cell &Spacing"_s, SpacingEdit, 2);
    labelled(u"&Border"_s, BorderEdit, 4);
    ++row;
    labelled(u"&Table width"_s, WidthEdit, 0);
    auto *percent = new QHBoxLayout;
    percent->addWidget(PCPanel);
    percent->addWidget(PercentCheck);
    fields->addLayout(percent, row, 2, 1, 2);
    auto *colour = new QHBoxLayout;
    colour->addWidget(ColourPanel);
    colour->addWidget(DropButton1);
    colour->addWidget(NoBGCheck);
    fields->addLayout(colour, row, 4, 1, 2);
    ++row;
    fields->addWidget(BackColourGrid, row, 4, 1, 2);
    ++row;
    labelled(u"Ali&gnment"_s, AlignCombo, 0);
    labelled(u"&Frame"_s, FrameCombo, 2);
    labelled(u"&Rules"_s, RulesCombo, 4);
    ++row;
    auto *captionLabel = new QLabel(u"Caption"_s, this);
    captionLabel->setBuddy(CaptionEdit);
    fields->addWidget(captionLabel, row, 0);
    fields->addWidget(CaptionEdit, row, 1, 1, 5);

    auto *cellTools = new QHBoxLayout;
    cellTools->addWidget(horizontal);
    cellTools->addWidget(vertical);
    cellTools->addWidget(NoWrapCheck);
    cellTools->addWidget(RowGroup);
    cellTools->addStretch();

    auto *column = new QVBoxLayout(this);
    column->addLayout(fields);
    column->addLayout(cellTools);
    column->addWidget(StringGrid, 1);
    column->addWidget(buttons);

    // Behaviour.
    connect(ColsEdit, &QSpinBox::valueChanged, this, &THTMLTableForm::columnsChanged);
    connect(RowsEdit, &QSpinBox::valueChanged, this, &THTMLTableForm::rowsChanged);
    connect(PercentCheck, &QCheckBox::toggled, this,
            [this](bool on) { PCPanel->setText(on ? u"%"_s : QString()); });
    connect(DropButton1, &QToolButton::clicked, this,
            [this] { BackColourGrid->setVisible(!BackColourGrid->isVisible()); });
    connect(BackColourGrid, &TTableColourGrid::colourChosen, this, &THTMLTableForm::colourChosen);
    connect(NoBGCheck, &QCheckBox::toggled, this, &THTMLTableForm::noColourToggled);
    connect(StringGrid, &QTableWidget::currentCellChanged, this, &THTMLTableForm::showCellState);
    connect(StringGrid, &QTableWidget::cellClicked, this, [this](int r, int c) {
        if (r == 0)
            editColumnWidth(c);
    });
    connect(WidthRowEdit, &QLineEdit::editingFinished, this, &THTMLTableForm::storeColumnWidth);
    // These connections use clicked, not toggled: showCellState() sets the buttons in code, which
    // emits toggled, and displaying a cell must not write an alignment into it.
    connect(LeftButton, &QToolButton::clicked, this, [this] { setCellAlign(CellAlign::Left); });
    connect(CentreButton, &QToolButton::clicked, this, [this] { setCellAlign(CellAlign::Centre); });
    connect(RightButton, &QToolButton::clicked, this, [this] { setCellAlign(CellAlign::Right); });
    connect(ValignTopButton, &QToolButton::clicked, this,
            [this] { setCellValign(u"valign=top"_s); });
    connect(ValignMidButton, &QToolButton::clicked, this,
            [this] { setCellValign(u"valign=middle"_s); });
    connect(ValignBotButton, &QToolButton::clicked, this,
            [this] { setCellValign(u"valign=bottom"_s); });
    connect(ValignBaseButton, &QToolButton::clicked, this,
            [this] { setCellValign(u"valign=baseline"_s); });
    connect(RowLeftRadio, &QRadioButton::clicked, this, [this] { setRowAlign(CellAlign::Left); });
    connect(RowCentreRadio, &QRadioButton::clicked, this,
            [this] { setRowAlign(CellAlign::Centre); });
    connect(RowRightRadio, &QRadioButton::clicked, this, [this] { setRowAlign(CellAlign::Right); });
    connect(NoWrapCheck, &QCheckBox::clicked, this, &THTMLTableForm::setNoWrap);
    WidthEdit->installEventFilter(this);
    // Key presses may reach the spin box itself or the line edit inside it, so the filter watches
    // both.
    WidthEdit->findChild<QLineEdit *>()->installEventFilter(this);
    PCPanel->installEventFilter(this);
    WidthRowEdit->installEventFilter(this);
}

// ---- Model in and out -----------------------------------------------------------------------

void THTMLTableForm::resetGrid()
{
    setModel(tags::emptyTable());
    RowLeftRadio->setChecked(true);
}

void THTMLTableForm::setModel(const tags::TableModel &m)
{
    // Per row the grid places that spans take: those of the row's own COLSPAN beyond its cells,
    // and those that ROWSPAN of earlier rows reach into it.
    const QList<int> reached = tags::coveredColumnsPerRow(m);
    QList<int> covered;
    int columns = std::max(1, m.columns);
    for (int r = 0; r < m.rows.size(); ++r) {
        // A row with 2 cells, one of them with COLSPAN=3, spans 4 columns, so 4 - 2 = 2 places are
        // covered. If a ROWSPAN from above takes 1 more, that makes 3, and the grid needs at least
        // 2 + 3 = 5 columns.
        covered.append(tags::spannedColumns(m.rows[r]) - int(m.rows[r].cells.size()) + reached[r]);
        columns = std::max(columns, int(m.rows[r].cells.size()) + covered[r]);
    }
    // A model without rows still gets one row of blank cells to edit.
    const int rows = std::max<int>(1, int(m.rows.size()));

    HeadingCheck->setChecked(m.heading);
    CaptionEdit->setText(m.caption);
    PaddingEdit->setValue(m.padding);
    SpacingEdit->setValue(m.spacing);
    WidthEdit->setValue(m.width);
    PercentCheck->setChecked(m.percent);
    PCPanel->setText(m.percent ? u"%"_s : QString());
    BorderEdit->setValue(m.border);
    if (m.background >= 0) {
        BackColourGrid->choose(m.background);
        // Called directly to paint the colour panel and untick "None".
        colourChosen(m.background);
    } else {
        BackColourGrid->choose(-1);
        NoBGCheck->setChecked(true);
        // setChecked() emits toggled on a change of state alone, so this call makes sure the panel
        // shows "Clear" when the box was ticked already.
        noColourToggled(true);
    }
    AlignCombo->setCurrentText(m.align);
    FrameCombo->setCurrentText(m.frame);
    RulesCombo->setCurrentText(m.rules);
    // No control shows these two; they are held here so that model() can return them as they came.
    m_kept = m.kept;
    m_trailing = m.trailing;

    StringGrid->clear();
    m_rows.clear();
    {
        // Without the blockers a changed row count would run rowsChanged(), which resizes m_rows;
        // the loop below would then append its rows after blank ones, and row data would no longer
        // match the grid.
        const QSignalBlocker blockCols(ColsEdit);
        const QSignalBlocker blockRows(RowsEdit);
        ColsEdit->setValue(columns);
        RowsEdit->setValue(rows);
    }
    StringGrid->setColumnCount(columns);
    StringGrid->setRowCount(rows + 1);
    for (int c = 0; c < columns; ++c) {
        auto *width = new QTableWidgetItem(m.columnWidths.value(c));
        // Enabled but neither selectable nor editable: a width is changed through WidthRowEdit,
        // not in the item.
        width->setFlags(Qt::ItemIsEnabled);
        width->setBackground(palette().button());
        StringGrid->setItem(0, c, width);
    }
    for (int r = 0; r < rows; ++r) {
        tags::TableRow rowData = r < m.rows.size() ? m.rows[r] : tags::TableRow{};
        // The cells move to the grid items, and m_rows keeps the row's other data alone. Its cell
        // list must stay empty, because model() starts from this row and appends the cells to it.
        QList<tags::TableCell> cells = std::move(rowData.cells);
        rowData.cells.clear();
        m_rows.append(rowData);
        for (int c = 0; c < columns; ++c) {
            QTableWidgetItem *item = newCell();
            if (c < cells.size()) {
                const tags::TableCell &cell = cells[c];
                item->setText(cell.text);
                // -1 records that the cell has no alignment of its own and follows its row.
                item->setData(AlignRole, cell.align ? int(*cell.align) : -1);
                item->setData(ValignRole, cell.valign);
                item->setData(NoWrapRole, cell.noWrap);
                item->setData(KindRole, int(cell.kind));
                item->setData(KeptRole, cell.kept);
                item->setData(BeforeRole, cell.before);
                if (cell.noWrap)
                    item->setBackground(noWrapColour);
            } else if (c < cells.size() + covered.value(r)) {
                // A place that a span from another cell takes.
                item->setData(CoveredRole, true);
                // Covered places are put after the row's own cells, at its right end, wherever the
                // span itself begins. Without flags they cannot be selected or edited, and model()
                // passes over them.
                item->setFlags(Qt::NoItemFlags);
                item->setBackground(palette().window());
            }
            StringGrid->setItem(r + 1, c, item);
        }
        // Needs both the row's items and its entry in m_rows, so it comes after the two are in
        // place.
        refreshRowAlignment(r + 1);
    }
    StringGrid->setCurrentCell(1, 0);
    // currentCellChanged stays silent if cell (1, 0) was current already, so the buttons are
    // brought up to date here.
    showCellState();
}

// Builds a new model from the controls and the grid at each call. Lists and texts that the dialog
// does not show come back from m_kept, m_trailing, m_rows and the item roles.
tags::TableModel THTMLTableForm::model() const
{
    tags::TableModel m;
    m.columns = StringGrid->columnCount();
    m.heading = HeadingCheck->isChecked();
    m.caption = CaptionEdit->text();
    m.padding = PaddingEdit->value();
    m.spacing = SpacingEdit->value();
    m.width = WidthEdit->value();
    m.percent = PercentCheck->isChecked();
    m.border = BorderEdit->value();
    // The grid may still hold a chosen colour while "None" is ticked, so the check box is asked
    // first; -1 means no background.
    m.background = NoBGCheck->isChecked() ? -1 : BackColourGrid->chosen();
    m.align = AlignCombo->currentText();
    m.frame = FrameCombo->currentText();
    m.rules = RulesCombo->currentText();
    m.kept = m_kept;
    m.trailing = m_trailing;
    m.columnWidths.clear();
    for (int c = 0; c < m.columns; ++c)
        m.columnWidths.append(StringGrid->item(0, c) ? StringGrid->item(0, c)->text() : QString());
    for (int r = 1; r < StringGrid->rowCount(); ++r) {
        tags::TableRow row = m_rows.value(r - 1);
        for (int c = 0; c < m.columns; ++c) {
            const QTableWidgetItem *item = StringGrid->item(r, c);
            // A place without an item still counts as a blank cell, so the cells after it keep
            // their columns.
            if (!item) {
                row.cells.append(tags::TableCell{});
                continue;
            }
            // A covered place writes no cell: 2 cells and 1 covered place in 3 columns give 2
            // cells again. Places past the covered ones hold ordinary blank cells and are written,
            // so a short row comes back filled up.
            if (item->data(CoveredRole).toBool())
                continue;
            tags::TableCell cell;
            cell.text = item->text();
            const int align = item->data(AlignRole).toInt();
            if (align >= 0)
                cell.align = CellAlign(align);
            cell.valign = item->data(ValignRole).toString();
            cell.noWrap = item->data(NoWrapRole).toBool();
            cell.kind = CellKind(item->data(KindRole).toInt());
            cell.kept = item->data(KeptRole).toStringList();
            cell.before = item->data(BeforeRole).toString();
            row.cells.append(cell);
        }
        m.rows.append(row);
    }
    return m;
}

// Takes a table row counted from 0, without the width row; the result is null where the grid has
// no item.
QTableWidgetItem *THTMLTableForm::cellItem(int tableRow, int column) const
{
    return StringGrid->item(tableRow + 1, column);
}

// ---- Size -----------------------------------------------------------------------------------

void THTMLTableForm::columnsChanged(int columns)
{
    // Narrowing the grid deletes the items of the dropped columns with their contents; widening it
    // again brings blank cells.
    StringGrid->setColumnCount(std::max(1, columns));
    fillMissingItems();
}

void THTMLTableForm::rowsChanged(int rows)
{
    // One more than the table's rows, for the width row. m_rows is resized along with it, so that
    // row r - 1 there still belongs to grid row r.
    StringGrid->setRowCount(std::max(1, rows) + 1);
    m_rows.resize(std::max(1, rows));
    fillMissingItems();
}

// Gives new places their items after the grid has grown and leaves existing items alone, so typed
// text and cell settings survive.
void THTMLTableForm::fillMissingItems()
{
    for (int c = 0; c < StringGrid->columnCount(); ++c) {
        if (!StringGrid->item(0, c)) {
            auto *width = new QTableWidgetItem;
            width->setFlags(Qt::ItemIsEnabled);
            width->setBackground(palette().button());
            StringGrid->setItem(0, c, width);
        }
    }
    for (int r = 1; r < StringGrid->rowCount(); ++r) {
        for (int c = 0; c < StringGrid->columnCount(); ++c) {
            if (!StringGrid->item(r, c)) {
                StringGrid->setItem(r, c, newCell());
                // A new cell is drawn with its row's alignment, but its own stays at -1, so later
                // changes to the row still reach it.
                StringGrid->item(r, c)->setTextAlignment(qtAlignment(m_rows.value(r - 1).align));
            }
        }
    }
}

// ---- Cell state -----------------------------------------------------------------------------

QTableWidgetItem *THTMLTableForm::currentTableCell() const
{
    // Null when there is no current item, on the width row and on a covered place. The cell
    // setters go through here and then do nothing.
    QTableWidgetItem *item = StringGrid->currentItem();
    if (!item || StringGrid->currentRow() < 1 || item->data(CoveredRole).toBool())
        return nullptr;
    return item;
}

void THTMLTableForm::showCellState()
{
    const int r = StringGrid->currentRow();
    QTableWidgetItem *item = currentTableCell();
    // value() returns a default row for an index outside the list, which covers both no current
    // row (-1) and the width row (0).
    const CellAlign rowAlign = m_rows.value(r - 1).align;
    const int own = item ? item->data(AlignRole).toInt() : -1;
    // A cell's own alignment wins over the row's: own -1 in a right-aligned row shows R pressed,
    // and an own centre shows C.
    const CellAlign align = own >= 0 ? CellAlign(own) : rowAlign;
    // An exclusive button that is down ignores setChecked(false); it is released when another in
    // its group is checked. So the call that passes true moves the mark.
    LeftButton->setChecked(align == CellAlign::Left);
    CentreButton->setChecked(align == CellAlign::Centre);
    RightButton->setChecked(align == CellAlign::Right);
    const QString valign = item ? item->data(ValignRole).toString() : QString();
    ValignTopButton->setChecked(valign == u"valign=top"_s);
    ValignBotButton->setChecked(valign == u"valign=bottom"_s);
    ValignBaseButton->setChecked(valign == u"valign=baseline"_s);
    // Middle stands for no valign and for text other than the other three. The comparison is
    // exact, so another spelling shows as middle, yet the stored text stays until a button is
    // clicked.
    ValignMidButton->setChecked(valign != u"valign=top"_s && valign != u"valign=bottom"_s &&
                                valign != u"valign=baseline"_s);
    NoWrapCheck->setChecked(item && item->data(NoWrapRole).toBool());
    RowLeftRadio->setChecked(rowAlign == CellAlign::Left);
    RowCentreRadio->setChecked(rowAlign == CellAlign::Centre);
    RowRightRadio->setChecked(rowAlign == CellAlign::Right);
}

void THTMLTableForm::setCellAlign(CellAlign align)
{
    // From now on the cell has its own alignment, even if it equals the row's, and setRowAlign()
    // no longer moves it.
    if (QTableWidgetItem *item = currentTableCell()) {
        item->setData(AlignRole, int(align));
        item->setTextAlignment(qtAlignment(align));
    }
}

void THTMLTableForm::setCellValign(const QString &valign)
{
    if (QTableWidgetItem *item = currentTableCell())
        item->setData(ValignRole, valign);
}

void THTMLTableForm::setRowAlign(CellAlign align)
{
    const int r = StringGrid->currentRow();
    // Row 0 is the width row and -1 means no current row; neither has an entry in m_rows.
    if (r < 1 || r - 1 >= m_rows.size())
        return;
    m_rows[r - 1].align = align;
    refreshRowAlignment(r);
    // A cell that follows its row has just changed its effective alignment, so the L, C and R
    // buttons need an update too.
    showCellState();
}

void THTMLTableForm::refreshRowAlignment(int gridRow)
{
    // Redraws one grid row after its alignment changed. Cells with an alignment of their own keep
    // it, and the roles are read but not written.
    const CellAlign rowAlign = m_rows.value(gridRow - 1).align;
    for (int c = 0; c < StringGrid->columnCount(); ++c) {
        if (QTableWidgetItem *item = StringGrid->item(gridRow, c)) {
            const int own = item->data(AlignRole).toInt();
            item->setTextAlignment(qtAlignment(own >= 0 ? CellAlign(own) : rowAlign));
        }
    }
}

void THTMLTableForm::setNoWrap(bool noWrap)
{
    if (QTableWidgetItem *item = currentTableCell()) {
        item->setData(NoWrapRole, noWrap);
        // The fill is how the grid shows a no-wrap cell; turning it off brings back the normal
        // base colour.
        item->setBackground(noWrap ? QBrush(noWrapColour) : palette().base());
    }
}

// ---- Colour ---------------------------------------------------------------------------------

void THTMLTableForm::colourChosen(int index)
{
    // Expects an index of 0 or more; setModel() and noColourToggled() check this before they call.
    // It closes the drop-down, paints the panel and takes the "Clear" text away.
    BackColourGrid->hide();
    QPalette p = ColourPanel->palette();
    p.setColor(QPalette::Window, QColor::fromRgb(tags::tableColourRgb(index)));
    ColourPanel->setPalette(p);
    ColourPanel->setText(QString());
    // Unticking the box would otherwise emit toggled and come back here a second time through
    // noColourToggled().
    const QSignalBlocker block(NoBGCheck);
    NoBGCheck->setChecked(false);
}

void THTMLTableForm::noColourToggled(bool none)
{
    if (!none) {
        // Ticking "None" does not drop the grid's choice, so unticking it restores that colour. If
        // none was chosen, the panel goes on showing "Clear".
        if (BackColourGrid->chosen() >= 0)
            colourChosen(BackColourGrid->chosen());
        return;
    }
    QPalette p = ColourPanel->palette();
    p.setColor(QPalette::Window, Qt::white);
    // Black text is set with the white background so that "Clear" stays readable under a dark
    // palette.
    p.setColor(QPalette::WindowText, Qt::black);
    ColourPanel->setPalette(p);
    ColourPanel->setText(u"Clear"_s);
}

// ---- The width row --------------------------------------------------------------------------

void THTMLTableForm::editColumnWidth(int column)
{
    QTableWidgetItem *item = StringGrid->item(0, column);
    if (!item)
        return;
    // Remembered because the width is stored later, on Enter or when the edit loses focus, and the
    // current cell may be another by then.
    m_widthColumn = column;
    WidthRowEdit->setGeometry(StringGrid->visualItemRect(item));
    // An empty width opens as "WIDTH=" so that a number is enough to type. Left as it is, it is
    // stored as empty again.
    WidthRowEdit->setText(item->text().isEmpty() ? u"WIDTH="_s : item->text());
    WidthRowEdit->show();
    WidthRowEdit->setFocus();
    // Puts the cursor at the end without selecting, so typing adds to the text rather than
    // replacing it.
    WidthRowEdit->end(false);
}

void THTMLTableForm::storeColumnWidth()
{
    // Hiding the edit takes its focus away, which can emit editingFinished again; a column of -1
    // or a hidden edit ends that second call.
    if (m_widthColumn < 0 || !WidthRowEdit->isVisible())
        return;
    if (QTableWidgetItem *item = StringGrid->item(0, m_widthColumn))
        item->setText(widthEntry(WidthRowEdit->text()));
    // Reset before the edit is hidden, so a call caused by the hiding finds nothing left to store.
    m_widthColumn = -1;
    WidthRowEdit->hide();
}

// ---- Events ---------------------------------------------------------------------------------

bool THTMLTableForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == WidthRowEdit && event->type() == QEvent::KeyPress) {
        // Enter stores the width; it does not also close the dialog.
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            storeColumnWidth();
            StringGrid->setFocus();
            // Reporting the key as handled keeps it from the dialog, where Enter would press the
            // default button.
            return true;
        }
        return QDialog::eventFilter(watched, event);
    }
    if (event->type() == QEvent::KeyPress && watched != PCPanel) {
        // A "%" typed in the width field asks for percent.
        auto *key = static_cast<QKeyEvent *>(event);
        // The watched objects left at this point are the width spin box and its inner line edit.
        // The "%" is taken here and does not reach the number; it ticks the box, whose toggled
        // signal fills PCPanel.
        if (key->text() == u"%"_s) {
            PercentCheck->setChecked(true);
            return true;
        }
    }
    if (watched == PCPanel && event->type() == QEvent::MouseButtonPress) {
        // The label looks like part of the width field, so a click on it puts the cursor there.
        WidthEdit->setFocus();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void THTMLTableForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Repeated at each show; a dialog without a parent passes null.
    centreOnWorkArea(this, parentWidget() ? parentWidget()->window() : nullptr);
}

} // namespace vm::app
