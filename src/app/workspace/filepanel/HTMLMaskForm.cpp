/*
 * Lets the user edit an ordered list of file masks in a modal dialog. The list widget itself is
 * the only store: the constructor fills it, the button handlers change its rows, and masks() reads
 * them back, so nothing else has to be kept in step. ask() wraps the whole run and hands the rows
 * out only when the dialog is accepted. An event filter on the edit box sends Enter to the same
 * handler as the Add button.
 */
#include "app/workspace/filepanel/HTMLMaskForm.h"

#include "app/common/DialogButtons.h"
#include "app/common/WindowPlacement.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace vm::app {

namespace {

QPushButton *button(const QString &text, const QString &name, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}

} // namespace

TMaskForm::TMaskForm(const QStringList &masks, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("MaskForm"));
    setWindowTitle(QStringLiteral("File Masks"));

    MaskList = new QListWidget(this);
    MaskList->setObjectName(QStringLiteral("MaskList"));
    MaskList->setSelectionMode(QAbstractItemView::SingleSelection);
    QStringList unique;
    // The first place of a mask counts: "*.htm", "*.css", "*.htm" gives "*.htm", "*.css".
    for (const QString &mask : masks)
        if (!unique.contains(mask))
            unique.append(mask);
    MaskList->addItems(unique);

    MaskEdit = new QLineEdit(this);
    MaskEdit->setObjectName(QStringLiteral("MaskEdit"));
    MaskEdit->installEventFilter(this);

    AddButton = button(QStringLiteral("&Add"), QStringLiteral("AddButton"), this);
    DeleteButton = button(QStringLiteral("&Delete"), QStringLiteral("DeleteButton"), this);
    UpButton = button(QString(), QStringLiteral("UpButton"), this);
    UpButton->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
    UpButton->setToolTip(QStringLiteral("Move up"));
    DownButton = button(QString(), QStringLiteral("DownButton"), this);
    DownButton->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    DownButton->setToolTip(QStringLiteral("Move down"));
    // Push buttons in a dialog are auto-default, so one of these with the focus would take Enter.
    // Switched off, they leave that role to the dialog's own buttons.
    for (QPushButton *b : {AddButton, DeleteButton, UpButton, DownButton})
        b->setAutoDefault(false);
    QDialogButtonBox *buttons = dialogButtons(this);
    OKButton = addOkButton(buttons);
    CancelButton = addCancelButton(buttons);

    connect(AddButton, &QPushButton::clicked, this, &TMaskForm::AddButtonClick);
    connect(DeleteButton, &QPushButton::clicked, this, &TMaskForm::DeleteButtonClick);
    connect(UpButton, &QPushButton::clicked, this, &TMaskForm::UpButtonClick);
    connect(DownButton, &QPushButton::clicked, this, &TMaskForm::DownButtonClick);

    auto *arrows = new QVBoxLayout;
    arrows->addWidget(UpButton);
    arrows->addWidget(DownButton);
    arrows->addStretch(1);

    auto *grid = new QGridLayout;
    grid->addWidget(MaskList, 0, 0);
    grid->addLayout(arrows, 0, 1);
    grid->addWidget(MaskEdit, 1, 0);
    grid->addWidget(AddButton, 1, 1);
    grid->addWidget(DeleteButton, 2, 1);
    grid->setColumnStretch(0, 1);

    auto *column = new QVBoxLayout(this);
    column->addLayout(grid, 1);
    column->addWidget(buttons);
    setMinimumSize(320, 260);

    setTabOrder(MaskEdit, AddButton);
    setTabOrder(AddButton, DeleteButton);
    setTabOrder(DeleteButton, MaskList);
    setTabOrder(MaskList, UpButton);
    setTabOrder(UpButton, DownButton);
    setTabOrder(DownButton, OKButton);
    setTabOrder(OKButton, CancelButton);
    MaskEdit->setFocus();
}

QStringList TMaskForm::masks() const
{
    QStringList list;
    for (int row = 0; row < MaskList->count(); ++row)
        list.append(MaskList->item(row)->text());
    return list;
}

// The form lives on the stack for the length of exec(), so its rows must be read before returning.
// An empty list after OK is a real answer and differs from the nullopt of a cancelled dialog.
std::optional<QStringList> TMaskForm::ask(QWidget *parent, const QStringList &masks)
{
    TMaskForm form(masks, parent);
    if (form.exec() != QDialog::Accepted)
        return std::nullopt;
    return form.masks();
}

void TMaskForm::AddButtonClick()
{
    if (!MaskEdit->text().isEmpty()) {
        MaskList->addItem(MaskEdit->text());
        MaskEdit->clear();
    }
    MaskEdit->setFocus();
}

void TMaskForm::DeleteButtonClick()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    // takeItem hands the item's ownership to the caller, so it has to be deleted here.
    delete MaskList->takeItem(row);
    // With three rows, deleting row 1 selects the new row 1, and deleting row 2 gives min(2, 1) =
    // 1, the new last row. An emptied list has nothing to select.
    if (MaskList->count() > 0)
        MaskList->setCurrentRow(std::min(row, MaskList->count() - 1));
    MaskEdit->setFocus();
}

void TMaskForm::UpButtonClick()
{
    moveSelected(-1);
}

void TMaskForm::DownButtonClick()
{
    moveSelected(1);
}

// Asks for the selection and not for the current row, which can exist without being selected.
// Single selection means there is at most one item; -1 stands for none.
int TMaskForm::selectedRow() const
{
    const QList<QListWidgetItem *> selected = MaskList->selectedItems();
    return selected.isEmpty() ? -1 : MaskList->row(selected.first());
}

void TMaskForm::moveSelected(int offset)
{
    const int row = selectedRow();
    const int target = row + offset;
    // The test of row is needed beside that of target: with nothing selected, moving down gives -1
    // + 1 = 0, which looks like a valid target.
    if (row < 0 || target < 0 || target >= MaskList->count())
        return;
    QListWidgetItem *item = MaskList->takeItem(row);
    MaskList->insertItem(target, item);
    // The item loses its selection when it is taken out, so it is selected again at its new place;
    // repeated clicks then keep moving the same mask.
    MaskList->setCurrentRow(target);
}

bool TMaskForm::eventFilter(QObject *watched, QEvent *event)
{
    // Enter in the edit box adds the mask; without this the dialog's OK would take the key.
    if (watched == MaskEdit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Key_Return is the main key and Key_Enter the one on the number pad.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            AddButtonClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TMaskForm::showEvent(QShowEvent *event)
{
    // The base class centres a dialog on its parent; this program centres it on the work area.
    QDialog::showEvent(event);
    centreOnWorkArea(this, parentWidget() ? parentWidget()->window() : nullptr);
    activateWindow();
}

} // namespace vm::app
