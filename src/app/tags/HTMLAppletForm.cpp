/*
 * Builds a modal-style form for an applet tag and turns its widgets' contents into a
 * tags::AppletOptions. The constructor creates the widgets, lays them out and wires the parameter
 * grid to its Add and Delete buttons. From then on the widgets hold all the state: options() reads
 * them afresh at each call and keeps nothing. It does not look at how the dialog ended, so a
 * caller has to check for acceptance itself.
 */
#include "app/tags/HTMLAppletForm.h"

#include "app/common/DialogButtons.h"
#include "app/common/WindowPlacement.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vm::app {

TAppletForm::TAppletForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"AppletForm"_s);
    setWindowTitle(u"Vellumark"_s);
    auto *kinds = new QGroupBox(u"Tag Type"_s, this);
    auto *kindRow = new QHBoxLayout(kinds);
    // Both radio buttons have the group box as parent, which makes them exclude each other;
    // options() therefore needs to read just one of them.
    AppletRadio = new QRadioButton(u"<APPLET>"_s, kinds);
    AppletRadio->setObjectName(u"AppletRadio"_s);
    ObjectRadio = new QRadioButton(u"<OBJECT>"_s, kinds);
    ObjectRadio->setObjectName(u"ObjectRadio"_s);
    kindRow->addWidget(AppletRadio);
    kindRow->addWidget(ObjectRadio);
    AppletRadio->setChecked(true);

    // Makes a line edit owned by the dialog. The object name is converted as Latin-1, so keep the
    // names passed here to plain characters.
    auto edit = [this](const char *name, const QString &text, bool number) {
        auto *e = new QLineEdit(text, this);
        e->setObjectName(QString::fromLatin1(name));
        // The validator stops letters, signs and numbers above 99999 from being typed, but an
        // emptied field is still possible. options() can then return an empty string for a size or
        // a space.
        if (number)
            e->setValidator(new QIntValidator(0, 99999, e));
        return e;
    };
    CodeEdit = edit("CodeEdit", QString(), false);
    CodeBaseEdit = edit("CodeBaseEdit", QString(), false);
    ArchiveEdit = edit("ArchiveEdit", QString(), false);
    AltEdit = edit("AltEdit", QString(), false);
    WidthEdit = edit("WidthEdit", u"100"_s, true);
    HeightEdit = edit("HeightEdit", u"100"_s, true);
    // The percent sign is kept apart from the number: 50 with this box ticked becomes the width
    // "50" and percent set to true.
    PercentCheck = new QCheckBox(u"%"_s, this);
    PercentCheck->setObjectName(u"PercentCheck"_s);
    HSpaceEdit = edit("HSpaceEdit", u"0"_s, true);
    VSpaceEdit = edit("VSpaceEdit", u"0"_s, true);
    AlignCombo = new QComboBox(this);
    AlignCombo->setObjectName(u"AlignCombo"_s);
    // The last entry is blank and stands for no alignment. A new alignment has to go before it,
    // because the next line preselects the last entry: with six entries, index 5.
    AlignCombo->addItems({u"LEFT"_s, u"RIGHT"_s, u"TOP"_s, u"BOTTOM"_s, u"MIDDLE"_s, QString()});
    AlignCombo->setCurrentIndex(AlignCombo->count() - 1);

    auto *fields = new QFormLayout;
    fields->addRow(u"Applet filename (Code)"_s, CodeEdit);
    fields->addRow(u"URL of applet (Codebase)"_s, CodeBaseEdit);
    fields->addRow(u"Archive"_s, ArchiveEdit);
    fields->addRow(u"Alt. Text"_s, AltEdit);
    auto *width = new QHBoxLayout;
    width->addWidget(WidthEdit);
    width->addWidget(PercentCheck);
    fields->addRow(u"Width"_s, width);
    fields->addRow(u"Height"_s, HeightEdit);
    fields->addRow(u"Horiz. space"_s, HSpaceEdit);
    fields->addRow(u"Vert. space"_s, VSpaceEdit);
    fields->addRow(u"Alignment"_s, AlignCombo);

    ParamGrid = new QTableWidget(0, 2, this);
    ParamGrid->setObjectName(u"ParamGrid"_s);
    ParamGrid->setHorizontalHeaderLabels({u"Name"_s, u"Value"_s});
    ParamGrid->horizontalHeader()->setStretchLastSection(true);
    ParamGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    ParamGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Typing on a selected cell does not start an edit, as it would with the table's default
    // triggers; a double click or the platform's edit key is needed.
    ParamGrid->setEditTriggers(QAbstractItemView::DoubleClicked |
                               QAbstractItemView::EditKeyPressed);
    AddButton = new QPushButton(u"Add"_s, this);
    AddButton->setObjectName(u"AddButton"_s);
    // Push buttons in a dialog are auto-default unless told otherwise, so Enter could press Add or
    // Delete instead of the dialog's default button.
    AddButton->setAutoDefault(false);
    DeleteButton = new QPushButton(u"Delete"_s, this);
    DeleteButton->setObjectName(u"DeleteButton"_s);
    DeleteButton->setAutoDefault(false);
    // The grid starts without rows, so there is nothing to delete until a cell becomes current.
    DeleteButton->setEnabled(false);
    auto *paramButtons = new QHBoxLayout;
    paramButtons->addWidget(AddButton);
    paramButtons->addWidget(DeleteButton);
    paramButtons->addWidget(new QLabel(u"Double-click a parameter to edit it"_s, this));
    paramButtons->addStretch();

    QDialogButtonBox *buttons = dialogButtons(this);
    OKButton = addOkButton(buttons);
    CancelButton = addCancelButton(buttons);
    auto *column = new QVBoxLayout(this);
    column->addWidget(kinds);
    column->addLayout(fields);
    column->addWidget(ParamGrid);
    column->addLayout(paramButtons);
    column->addWidget(buttons);

    connect(AddButton, &QPushButton::clicked, this, [this] {
        // The row count before the insertion is the index of the new last row: with two rows
        // present, the new one is row 2.
        const int row = ParamGrid->rowCount();
        ParamGrid->insertRow(row);
        // insertRow() leaves the cells without items. The table takes ownership of the two set
        // here.
        ParamGrid->setItem(row, 0, new QTableWidgetItem);
        ParamGrid->setItem(row, 1, new QTableWidgetItem);
        // Making the new row current also emits currentCellChanged, which enables Delete.
        ParamGrid->setCurrentCell(row, 0);
    });
    connect(DeleteButton, &QPushButton::clicked, this, [this] {
        // currentRow() is -1 when no cell is current, and then nothing is removed.
        if (const int row = ParamGrid->currentRow(); row >= 0)
            ParamGrid->removeRow(row);
    });
    // The signal carries four numbers and the lambda takes just the first, the new current row.
    // Once the last remaining row is removed that is -1, and Delete is disabled again.
    connect(ParamGrid, &QTableWidget::currentCellChanged, this,
            [this](int row) { DeleteButton->setEnabled(row >= 0); });
}

tags::AppletOptions TAppletForm::options() const
{
    tags::AppletOptions o;
    o.object = ObjectRadio->isChecked();
    o.code = CodeEdit->text();
    o.codeBase = CodeBaseEdit->text();
    o.archive = ArchiveEdit->text();
    o.alt = AltEdit->text();
    o.width = WidthEdit->text();
    o.height = HeightEdit->text();
    o.percent = PercentCheck->isChecked();
    o.hSpace = HSpaceEdit->text();
    o.vSpace = VSpaceEdit->text();
    o.align = AlignCombo->currentText();
    // item() returns null for a cell that has no item; such a cell reads as empty text.
    auto cell = [this](int row, int column) {
        const QTableWidgetItem *item = ParamGrid->item(row, column);
        return item ? item->text() : QString();
    };
    // Parameters keep the order of the grid, and repeated names are all passed on. A row with only
    // a name or only a value still counts: "loop" with no value gives {"loop", ""}.
    for (int row = 0; row < ParamGrid->rowCount(); ++row) {
        const QString name = cell(row, 0);
        const QString value = cell(row, 1);
        // A row added and never filled in is no parameter.
        if (!name.isEmpty() || !value.isEmpty())
            o.parameters.append({name, value});
    }
    return o;
}

void TAppletForm::showEvent(QShowEvent *event)
{
    // The centring runs at each show event, so a dialog that was moved, hidden and shown again
    // returns to the centre. Without a parent, null is passed as the window to centre on.
    QDialog::showEvent(event);
    centreOnWorkArea(this, parentWidget() ? parentWidget()->window() : nullptr);
}

} // namespace vm::app
