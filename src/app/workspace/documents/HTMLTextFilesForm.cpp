/*
 * Builds and runs a dialog that edits a list of file extensions. The constructor fills the list
 * widget from the entries it is given; from then on that widget holds the working copy, which the
 * Add and Delete handlers change and entries() reads back. Nothing here saves the list, so a
 * caller has to take entries() itself. Both handlers finish by refreshing the buttons, whose state
 * follows the edit line and the selection.
 */
#include "app/workspace/documents/HTMLTextFilesForm.h"

#include "app/common/DialogButtons.h"
#include "app/common/WindowPlacement.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace vm::app {

TTextFilesForm::TTextFilesForm(const QStringList &entries, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TextFilesForm"));
    setWindowTitle(QStringLiteral("Vellumark - Text Files"));

    Label1 = new QLabel(QStringLiteral("Treat following as text files:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListBox1->addItems(entries);
    Label1->setBuddy(ListBox1);

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    // The filter sees key presses before the line edit does, which is what lets eventFilter take
    // Enter for itself.
    Edit1->installEventFilter(this);
    AddBtn = new QPushButton(QStringLiteral("&Add"), this);
    AddBtn->setObjectName(QStringLiteral("AddBtn"));
    DeleteBtn = new QPushButton(QStringLiteral("&Delete"), this);
    DeleteBtn->setObjectName(QStringLiteral("DeleteBtn"));

    QDialogButtonBox *buttons = dialogButtons(this);
    OKBtn = addOkButton(buttons, QStringLiteral("OKBtn"));
    CancelBtn = addCancelButton(buttons, QStringLiteral("CancelBtn"));

    connect(AddBtn, &QPushButton::clicked, this, &TTextFilesForm::AddBtnClick);
    connect(DeleteBtn, &QPushButton::clicked, this, &TTextFilesForm::DeleteBtnClick);
    connect(Edit1, &QLineEdit::textChanged, this, &TTextFilesForm::updateButtons);
    connect(ListBox1, &QListWidget::itemSelectionChanged, this, &TTextFilesForm::updateButtons);

    auto *editRow = new QHBoxLayout;
    editRow->addWidget(Edit1, 1);
    editRow->addWidget(AddBtn);
    editRow->addWidget(DeleteBtn);

    auto *column = new QVBoxLayout(this);
    column->addWidget(Label1);
    column->addWidget(ListBox1, 1);
    column->addLayout(editRow);
    column->addWidget(buttons);

    // Neither signal has come yet, so the first state is set by hand: with an empty edit line, Add
    // starts disabled.
    updateButtons();
    Edit1->setFocus();
}

QStringList TTextFilesForm::entries() const
{
    QStringList list;
    list.reserve(ListBox1->count());
    for (int row = 0; row < ListBox1->count(); ++row)
        list.append(ListBox1->item(row)->text());
    return list;
}

void TTextFilesForm::AddBtnClick()
{
    QString entry = Edit1->text().trimmed();
    if (entry.isEmpty())
        return;
    if (!entry.startsWith(QLatin1Char('.')))
        entry.prepend(QLatin1Char('.'));
    // The search leaves `row` at the entry that matches or at the count, which is the row addItem
    // then gives the new one. With .txt and .css listed, typing CSS stops at row 1; typing log
    // ends at 2 and is added there.
    int row = 0;
    while (row < ListBox1->count() &&
           ListBox1->item(row)->text().compare(entry, Qt::CaseInsensitive) != 0)
        ++row;
    if (row == ListBox1->count())
        ListBox1->addItem(entry);
    selectRow(row);
    Edit1->clear();
    Edit1->setFocus();
    updateButtons();
}

void TTextFilesForm::DeleteBtnClick()
{
    const QList<QListWidgetItem *> selected = ListBox1->selectedItems();
    if (selected.isEmpty())
        return;
    const int row = ListBox1->row(selected.first());
    // takeItem hands the item over to the caller, so it has to be deleted here.
    delete ListBox1->takeItem(row);
    // The item that moves up into the gap is selected, or else the new last one: deleting row 2 of
    // three gives min(2, 1) = 1.
    if (ListBox1->count() > 0)
        selectRow(std::min(row, ListBox1->count() - 1));
    else
        ListBox1->clearSelection();
    updateButtons();
}

// Makes the row both the current and the only selected one, since DeleteBtnClick goes by the
// selection. The row has to exist.
void TTextFilesForm::selectRow(int row)
{
    ListBox1->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    ListBox1->scrollToItem(ListBox1->item(row));
}

void TTextFilesForm::updateButtons()
{
    AddBtn->setEnabled(!Edit1->text().trimmed().isEmpty());
    DeleteBtn->setEnabled(!ListBox1->selectedItems().isEmpty());
}

bool TTextFilesForm::eventFilter(QObject *watched, QEvent *event)
{
    // Enter in the edit line adds its text; without this the default button would close.
    if (watched == Edit1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            AddBtnClick();
            // The key is used up even when the text was blank and nothing was added, so Enter here
            // does not close the dialog.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TTextFilesForm::showEvent(QShowEvent *event)
{
    // The base class centres a dialog on its parent; this program centres it on the work area.
    QDialog::showEvent(event);
    centreOnWorkArea(this, parentWidget() ? parentWidget()->window() : nullptr);
    // Its edit line takes the typing at once, also where no window manager activates it.
    activateWindow();
}

} // namespace vm::app
