/*
 * Builds the list dialog and turns its widgets into a tags::ListOptions. The checked kind radio
 * drives the form: each toggle calls kindChanged, which asks kind() for the current choice and
 * enables the controls that belong to it. The row spin box sets the height of the item grid, and
 * options reads one item from each grid row. Nothing is cached between these steps, so the widgets
 * themselves are the state, apart from the indent, which passes through unchanged.
 */
#include "app/tags/HTMLListForm.h"

#include "app/common/DialogButtons.h"
#include "app/common/WindowPlacement.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vm::app {

TListForm::TListForm(QString indent, QWidget *parent) : QDialog(parent), m_indent(std::move(indent))
{
    setObjectName(u"ListForm"_s);
    setWindowTitle(u"Vellumark - List"_s);
    // The parent passed as group matters: Qt makes radio buttons exclusive among siblings, so the
    // kinds and the bullets need separate group boxes, or choosing Circle would uncheck the list
    // kind.
    auto radio = [this](QWidget *group, QLayout *row, const QString &text, const char *name) {
        auto *r = new QRadioButton(text, group);
        r->setObjectName(QString::fromLatin1(name));
        row->addWidget(r);
        return r;
    };
    auto *kinds = new QGroupBox(u"&List Type"_s, this);
    auto *kindColumn = new QVBoxLayout(kinds);
    UnorderedRadio = radio(kinds, kindColumn, u"&Unordered list"_s, "UnorderedRadio");
    OrderedRadio = radio(kinds, kindColumn, u"&Ordered list"_s, "OrderedRadio");
    DefinitionRadio = radio(kinds, kindColumn, u"&Definition list"_s, "DefinitionRadio");
    MenuRadio = radio(kinds, kindColumn, u"&Menu list"_s, "MenuRadio");
    DirectoryRadio = radio(kinds, kindColumn, u"Director&y list"_s, "DirectoryRadio");

    BulletGroup = new QGroupBox(u"Bullet Type"_s, this);
    BulletGroup->setObjectName(u"BulletGroup"_s);
    auto *bulletColumn = new QVBoxLayout(BulletGroup);
    DiscRadio = radio(BulletGroup, bulletColumn, u"Disc"_s, "DiscRadio");
    CircleRadio = radio(BulletGroup, bulletColumn, u"Circle"_s, "CircleRadio");
    SquareRadio = radio(BulletGroup, bulletColumn, u"Square"_s, "SquareRadio");
    DiscRadio->setChecked(true);

    TypeCombo = new QComboBox(this);
    TypeCombo->setObjectName(u"TypeCombo"_s);
    TypeCombo->addItems({u"1"_s, u"i"_s, u"I"_s, u"a"_s, u"A"_s});
    StartEdit = new QSpinBox(this);
    StartEdit->setObjectName(u"StartEdit"_s);
    StartEdit->setRange(1, 9999);
    StartEdit->setValue(1);
    CompactCheck = new QCheckBox(u"&Compact"_s, this);
    CompactCheck->setObjectName(u"CompactCheck"_s);
    auto *ordered = new QFormLayout;
    ordered->addRow(u"&Type"_s, TypeCombo);
    ordered->addRow(u"&Start"_s, StartEdit);
    ordered->addRow(CompactCheck);

    RowsEdit = new QSpinBox(this);
    RowsEdit->setObjectName(u"RowsEdit"_s);
    RowsEdit->setRange(1, 999);
    ItemGrid = new QTableWidget(0, 2, this);
    ItemGrid->setObjectName(u"ItemGrid"_s);
    ItemGrid->setHorizontalHeaderLabels({u"Item"_s, u"Definition"_s});
    ItemGrid->horizontalHeader()->setStretchLastSection(true);
    // Connected before the value is set, so that the change from 1, the spin box's minimum, to 2
    // also gives the grid its first two rows. Connected later, the grid would open with no rows
    // while the spin box showed 2. Lowering the number discards the cells of the removed rows, and
    // raising it again brings back blank ones.
    connect(RowsEdit, &QSpinBox::valueChanged, ItemGrid, &QTableWidget::setRowCount);
    RowsEdit->setValue(2);
    auto *rows = new QFormLayout;
    rows->addRow(u"&Rows"_s, RowsEdit);

    auto *top = new QHBoxLayout;
    top->addWidget(kinds);
    top->addWidget(BulletGroup);
    top->addLayout(ordered);
    QDialogButtonBox *buttons = dialogButtons(this);
    OKButton = addOkButton(buttons);
    CancelButton = addCancelButton(buttons);
    auto *column = new QVBoxLayout(this);
    column->addLayout(top);
    column->addLayout(rows);
    column->addWidget(ItemGrid);
    column->addWidget(buttons);

    for (QRadioButton *r :
         {UnorderedRadio, OrderedRadio, DefinitionRadio, MenuRadio, DirectoryRadio})
        connect(r, &QRadioButton::toggled, this, &TListForm::kindChanged);
    // Comes after the connections on purpose: this toggle runs kindChanged once and so sets the
    // initial enabled states, the hidden column and the header text.
    UnorderedRadio->setChecked(true);
}

// Unordered is the fallback, so a result exists even while no kind radio is checked.
tags::ListKind TListForm::kind() const
{
    return OrderedRadio->isChecked()      ? tags::ListKind::Ordered
           : DefinitionRadio->isChecked() ? tags::ListKind::Definition
           : MenuRadio->isChecked()       ? tags::ListKind::Menu
           : DirectoryRadio->isChecked()  ? tags::ListKind::Directory
                                          : tags::ListKind::Unordered;
}

void TListForm::kindChanged()
{
    const tags::ListKind k = kind();
    BulletGroup->setEnabled(k == tags::ListKind::Unordered);
    TypeCombo->setEnabled(k == tags::ListKind::Ordered);
    StartEdit->setEnabled(k == tags::ListKind::Ordered);
    CompactCheck->setEnabled(k == tags::ListKind::Definition);
    // Only a definition list has a second column: the definition of each term.
    ItemGrid->setColumnHidden(1, k != tags::ListKind::Definition);
    // The table owns its header items and deletes the old one when a new one is set, so a fresh
    // item per call does not leak.
    ItemGrid->setHorizontalHeaderItem(
        0, new QTableWidgetItem(k == tags::ListKind::Definition ? u"Term"_s : u"Item"_s));
}

// Controls disabled for the current kind are read as well, so o.start holds the spin box value
// even for a menu list.
tags::ListOptions TListForm::options() const
{
    tags::ListOptions o;
    o.kind = kind();
    o.bullet = CircleRadio->isChecked()   ? tags::Bullet::Circle
               : SquareRadio->isChecked() ? tags::Bullet::Square
                                          : tags::Bullet::Disc;
    o.type = TypeCombo->currentText();
    o.start = StartEdit->value();
    o.compact = CompactCheck->isChecked();
    o.indent = m_indent;
    // Ensures that the result holds exactly one entry per grid row, whatever a new ListOptions
    // starts with.
    o.items.clear();
    auto cell = [this](int row, int column) {
        // A cell that was never filled has no item object, and item() returns null for it; such a
        // cell counts as empty text.
        const QTableWidgetItem *item = ItemGrid->item(row, column);
        return item ? item->text() : QString();
    };
    // Blank rows are kept. With two rows and just "Milk" typed in the first, the result is
    // {"Milk", ""} and {"", ""}. The hidden definition column is read too, so definitions typed
    // before a switch to another kind are still in the items.
    for (int row = 0; row < ItemGrid->rowCount(); ++row)
        o.items.append({cell(row, 0), cell(row, 1)});
    return o;
}

void TListForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    centreOnWorkArea(this, parentWidget() ? parentWidget()->window() : nullptr);
}

} // namespace vm::app
