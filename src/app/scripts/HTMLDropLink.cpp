/*
 * Collects the settings and links for a drop-down link list and gives them out through options().
 * The links live only in the grid, whose last row is a blank spare: adding fills it and puts a new
 * one below, and the other row operations leave it alone. The page's text serves to find the names
 * at the start, which supply the first menu name and are used again in accept() to check the one
 * entered. File and colour choices go through userInteraction(), and an answer without a choice
 * changes nothing.
 */
#include "app/scripts/HTMLDropLink.h"

#include "app/common/UserInteraction.h"
#include "app/common/WindowPlacement.h"
#include "core/common/FileFilters.h"
#include "core/common/GeneralRoutines.h"
#include "core/scripts/ScriptPlacement.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vm::app {

namespace {

// Returns the widget it was given, so that a widget can be made, named and stored in one
// expression.
template <typename W> W *named(W *w, const char *name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

QString cellText(const QTableWidget *grid, int row, int column)
{
    // A cell that was never filled has no item, and item() returns null for it; it reads as an
    // empty text.
    const QTableWidgetItem *item = grid->item(row, column);
    return item ? item->text() : QString();
}

} // namespace

TDropLinkForm::TDropLinkForm(const QString &pageText, const QString &startFolder, QWidget *parent)
    : QDialog(parent), m_names(scripts::dropLinkNames(pageText)), m_startFolder(startFolder)
{
    setObjectName(u"DropLinkForm"_s);
    setWindowTitle(u"Vellumark - DropDown Link List"_s);
    auto *grid = new QGridLayout(this);

    auto *buttonGroup = named(new QGroupBox(u"&Activate by "_s, this), "ButtonGroup");
    auto *choices = new QHBoxLayout(buttonGroup);
    ButtonChoice = named(new QRadioButton(u"&Button"_s, buttonGroup), "ButtonChoice");
    TextChoice = named(new QRadioButton(u"&Text"_s, buttonGroup), "TextChoice");
    ImageChoice = named(new QRadioButton(u"&Image"_s, buttonGroup), "ImageChoice");
    SelectionChoice = named(new QRadioButton(u"&Selection"_s, buttonGroup), "SelectionChoice");
    for (QRadioButton *b : {ButtonChoice, TextChoice, ImageChoice, SelectionChoice}) {
        choices->addWidget(b);
        // clicked comes from the user, not from setChecked(). The check of ButtonChoice below
        // therefore doesn't run ButtonGroupClick(), which uses widgets that are made only further
        // down.
        connect(b, &QRadioButton::clicked, this, [this] { ButtonGroupClick(); });
    }
    ButtonChoice->setChecked(true);
    grid->addWidget(buttonGroup, 0, 0, 1, 4);

    TextLabel = named(new QLabel(u"Button &Text"_s, this), "TextLabel");
    // "Go" stands only until a choice is clicked, since ButtonGroupClick() clears the field.
    ClickTextEdit = named(new QLineEdit(u"Go"_s, this), "ClickTextEdit");
    TextLabel->setBuddy(ClickTextEdit);
    ImageBrowseButton = named(new QToolButton(this), "ImageBrowseButton");
    ImageBrowseButton->setText(u"..."_s);
    ImageBrowseButton->hide();
    connect(ImageBrowseButton, &QToolButton::clicked, this, [this] { ImageBrowseButtonClick(); });
    grid->addWidget(TextLabel, 1, 0);
    grid->addWidget(ClickTextEdit, 1, 1, 1, 2);
    grid->addWidget(ImageBrowseButton, 1, 3);

    auto *nameLabel = new QLabel(u"Menu &name"_s, this);
    LinkNameEdit = named(new QLineEdit(m_names.menuName, this), "LinkNameEdit");
    nameLabel->setBuddy(LinkNameEdit);
    grid->addWidget(nameLabel, 2, 0);
    grid->addWidget(LinkNameEdit, 2, 1, 1, 3);

    NewWindowCheck = named(new QCheckBox(u"&Open  link in new window"_s, this), "NewWindowCheck");
    auto *windowLabel = new QLabel(u"&Window name"_s, this);
    WindowNameEdit = named(new QLineEdit(u"_newwin"_s, this), "WindowNameEdit");
    windowLabel->setBuddy(WindowNameEdit);
    WindowNameEdit->setEnabled(false);
    // The window name can be edited only while the box is ticked. It starts disabled to match the
    // unticked box, as toggled comes only with a change.
    connect(NewWindowCheck, &QCheckBox::toggled, WindowNameEdit, &QWidget::setEnabled);
    grid->addWidget(NewWindowCheck, 3, 0, 1, 2);
    grid->addWidget(windowLabel, 3, 2);
    grid->addWidget(WindowNameEdit, 3, 3);

    BorderCheck = named(new QCheckBox(u"&Border"_s, this), "BorderCheck");
    connect(BorderCheck, &QCheckBox::clicked, this, [this] { BorderCheckClick(); });
    ColourPanel = named(new QPushButton(u"&Colour"_s, this), "ColourPanel");
    connect(ColourPanel, &QPushButton::clicked, this, [this] { ColourPanelClick(); });
    auto *sizeLabel = new QLabel(u"&Size"_s, this);
    BorderSizeEdit = named(new QSpinBox(this), "BorderSizeEdit");
    BorderSizeEdit->setRange(0, 999);
    BorderSizeEdit->setValue(4);
    sizeLabel->setBuddy(BorderSizeEdit);
    grid->addWidget(BorderCheck, 4, 0);
    grid->addWidget(ColourPanel, 4, 1);
    grid->addWidget(sizeLabel, 4, 2);
    grid->addWidget(BorderSizeEdit, 4, 3);
    // Called by hand because clicked needs a user: the box starts unticked, so colour and size
    // start disabled. It must come after both widgets are made.
    BorderCheckClick();
    showColour();

    auto *alignGroup = named(new QGroupBox(u" A&lignment "_s, this), "AlignGroup");
    auto *aligns = new QHBoxLayout(alignGroup);
    AlignLeft = named(new QRadioButton(u"&Left"_s, alignGroup), "AlignLeft");
    AlignCenter = named(new QRadioButton(u"&Center"_s, alignGroup), "AlignCenter");
    AlignRight = named(new QRadioButton(u"&Right"_s, alignGroup), "AlignRight");
    for (QRadioButton *b : {AlignLeft, AlignCenter, AlignRight})
        aligns->addWidget(b);
    AlignCenter->setChecked(true);
    grid->addWidget(alignGroup, 5, 0, 1, 4);

    auto *linkTextLabel = new QLabel(u"&Link text"_s, this);
    LinkTextEdit = named(new QLineEdit(this), "LinkTextEdit");
    linkTextLabel->setBuddy(LinkTextEdit);
    auto *urlLabel = new QLabel(u"Location (&URL)"_s, this);
    LinkURLEdit = named(new QLineEdit(this), "LinkURLEdit");
    urlLabel->setBuddy(LinkURLEdit);
    ToolbarButton971 = named(new QToolButton(this), "ToolbarButton971");
    ToolbarButton971->setText(u"..."_s);
    connect(ToolbarButton971, &QToolButton::clicked, this, [this] { ToolbarButton971Click(); });
    grid->addWidget(linkTextLabel, 6, 0);
    grid->addWidget(LinkTextEdit, 6, 1, 1, 3);
    grid->addWidget(urlLabel, 7, 0);
    grid->addWidget(LinkURLEdit, 7, 1, 1, 2);
    grid->addWidget(ToolbarButton971, 7, 3);

    AddButton = named(new QPushButton(u"&Add"_s, this), "AddButton");
    DeleteButton = named(new QPushButton(u"&Delete"_s, this), "DeleteButton");
    connect(AddButton, &QPushButton::clicked, this, [this] { AddButtonClick(); });
    connect(DeleteButton, &QPushButton::clicked, this, [this] { DeleteButtonClick(); });
    grid->addWidget(AddButton, 8, 0);
    grid->addWidget(DeleteButton, 8, 1);

    grid->addWidget(new QLabel(u"Double-click an entry to edit it"_s, this), 9, 0, 1, 4);
    // The one row at the start is the spare row, so a new dialog has no entries.
    Grid = named(new QTableWidget(1, 2, this), "Grid");
    Grid->setHorizontalHeaderLabels({u"Link text"_s, u"Location"_s});
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // A double-click is used to move the row back to the edit fields, so the cells are not edited
    // in place.
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->horizontalHeader()->setStretchLastSection(true);
    connect(Grid, &QTableWidget::cellDoubleClicked, this, [this] { GridDblClick(); });
    UpButton = named(new QToolButton(this), "UpButton");
    UpButton->setArrowType(Qt::UpArrow);
    DownButton = named(new QToolButton(this), "DownButton");
    DownButton->setArrowType(Qt::DownArrow);
    connect(UpButton, &QToolButton::clicked, this, [this] { UpButtonClick(); });
    connect(DownButton, &QToolButton::clicked, this, [this] { DownButtonClick(); });
    auto *moves = new QVBoxLayout;
    moves->addWidget(UpButton);
    moves->addWidget(DownButton);
    moves->addStretch();
    grid->addWidget(Grid, 10, 0, 1, 3);
    grid->addLayout(moves, 10, 3);

    auto *buttons = new QDialogButtonBox(this);
    OKButton = named(buttons->addButton(u"OK"_s, QDialogButtonBox::AcceptRole), "OKButton");
    OKButton->setDefault(true);
    CancelButton =
        named(buttons->addButton(u"Cancel"_s, QDialogButtonBox::RejectRole), "CancelButton");
    // Goes to the form's own accept(), which can refuse to close.
    connect(buttons, &QDialogButtonBox::accepted, this, &TDropLinkForm::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    grid->addWidget(buttons, 11, 0, 1, 4);
    adjustSize();
}

void TDropLinkForm::showEvent(QShowEvent *event)
{
    // Centred on each show, by which time the constructor has fitted the size to the contents.
    QDialog::showEvent(event);
    centreOnWorkArea(this, parentWidget() ? parentWidget()->window() : nullptr);
}

QList<scripts::DropLinkEntry> TDropLinkForm::entries() const
{
    QList<scripts::DropLinkEntry> list;
    // Stops before the spare row: with a rowCount of 3, rows 0 and 1 are returned, in the order
    // they have on screen.
    for (int row = 0; row + 1 < Grid->rowCount(); ++row)
        list.append({cellText(Grid, row, 0), cellText(Grid, row, 1)});
    return list;
}

scripts::DropLinkOptions TDropLinkForm::options() const
{
    scripts::DropLinkOptions o;
    // The radio buttons in one group exclude each other, so Selection is what remains when the
    // first three are unchecked.
    o.trigger = ButtonChoice->isChecked()  ? scripts::DropTrigger::Button
                : TextChoice->isChecked()  ? scripts::DropTrigger::Text
                : ImageChoice->isChecked() ? scripts::DropTrigger::Image
                                           : scripts::DropTrigger::Selection;
    o.clickText = ClickTextEdit->text();
    o.menuName = LinkNameEdit->text();
    o.newWindow = NewWindowCheck->isChecked();
    // Window name, border colour and border size are filled in even when their boxes are off;
    // newWindow and border tell whether they were asked for.
    o.windowName = WindowNameEdit->text();
    o.border = BorderCheck->isChecked();
    const QString hex = u"#"_s + common::HtmlColourHex(colour);
    const QString name = common::HtmlColourName(hex);
    // A colour with an HTML name is given by that name, any other as "#" and its hex digits.
    o.borderColour = name.isEmpty() ? hex : name;
    o.borderSize = QString::number(BorderSizeEdit->value());
    // Center is what remains when neither Left nor Right is checked.
    o.alignment = AlignLeft->isChecked()    ? scripts::DropAlignment::Left
                  : AlignRight->isChecked() ? scripts::DropAlignment::Right
                                            : scripts::DropAlignment::Center;
    o.entries = entries();
    return o;
}

void TDropLinkForm::ButtonGroupClick()
{
    // Puts the row back to a plain empty text field first, so each branch changes only what
    // differs for its choice. The text typed for the earlier choice is dropped, as it may have
    // been a caption or an image path.
    ImageBrowseButton->hide();
    ClickTextEdit->show();
    ClickTextEdit->clear();
    if (ButtonChoice->isChecked()) {
        TextLabel->setText(u"Button Text"_s);
    } else if (TextChoice->isChecked()) {
        TextLabel->setText(u"Text"_s);
        ClickTextEdit->setFocus();
    } else if (ImageChoice->isChecked()) {
        TextLabel->setText(u"Image name"_s);
        ImageBrowseButton->show();
        // Choosing Image opens the file dialog straight away. The field was cleared above, so it
        // stays empty if no file is picked.
        ImageBrowseButtonClick();
    } else {
        TextLabel->clear();
        ClickTextEdit->hide();
    }
}

void TDropLinkForm::AddButtonClick()
{
    // The spare row takes the new link. With two links rowCount is 3, so row 2 is filled and row 3
    // becomes the new spare.
    const int row = Grid->rowCount() - 1;
    Grid->setItem(row, 0, new QTableWidgetItem(LinkTextEdit->text()));
    Grid->setItem(row, 1, new QTableWidgetItem(LinkURLEdit->text()));
    Grid->selectRow(row);
    Grid->insertRow(row + 1);
    LinkTextEdit->clear();
    LinkURLEdit->clear();
    // Ready for the next link to be typed.
    LinkTextEdit->setFocus();
}

void TDropLinkForm::DeleteButtonClick()
{
    const int row = Grid->currentRow();
    // currentRow() is -1 when there is no current cell. The second test protects the spare row,
    // which entries() and AddButtonClick() count on.
    if (row >= 0 && row + 1 < Grid->rowCount())
        Grid->removeRow(row);
}

void TDropLinkForm::GridDblClick()
{
    const int row = Grid->currentRow();
    if (row < 0 || row + 1 >= Grid->rowCount())
        return;
    // The link moves from the grid to the edit fields, replacing what they held. Add then puts it
    // back as the last link, not at its former place.
    LinkTextEdit->setText(cellText(Grid, row, 0));
    LinkURLEdit->setText(cellText(Grid, row, 1));
    Grid->removeRow(row);
}

void TDropLinkForm::swapRows(int a, int b)
{
    for (int column = 0; column < 2; ++column) {
        // takeItem() empties the cell and hands over the item. Both are taken out before either is
        // set, because setItem() would delete an item still in the cell and an item can belong to
        // one cell only.
        QTableWidgetItem *first = Grid->takeItem(a, column);
        QTableWidgetItem *second = Grid->takeItem(b, column);
        Grid->setItem(a, column, second);
        Grid->setItem(b, column, first);
    }
    // The selection follows the moved link, so repeated clicks carry the same one further.
    Grid->selectRow(b);
}

void TDropLinkForm::UpButtonClick()
{
    const int row = Grid->currentRow();
    // The first row has nothing above it, and the spare row must stay last.
    if (row > 0 && row + 1 < Grid->rowCount())
        swapRows(row, row - 1);
}

void TDropLinkForm::DownButtonClick()
{
    const int row = Grid->currentRow();
    // The row below must be a link too, not the spare. With three links rowCount is 4: row 1 can
    // move down (3 < 4), row 2 can't (4 < 4 fails).
    if (row >= 0 && row + 2 < Grid->rowCount())
        swapRows(row, row + 1);
}

void TDropLinkForm::ImageBrowseButtonClick()
{
    FileDialogRequest request;
    request.folder = m_startFolder;
    request.filters =
        common::qtFileFilters(u"Image files (*.gif;*.jpg)|*.gif;*.jpg|All files (*.*)|*.*"_s);
    // Both an answer and at least one path are needed, as first() must not be called on an empty
    // list.
    if (const auto answer = userInteraction().openFileDialog(request);
        answer && !answer->paths.isEmpty())
        ClickTextEdit->setText(answer->paths.first());
}

void TDropLinkForm::ToolbarButton971Click()
{
    FileDialogRequest request;
    request.folder = m_startFolder;
    request.filters = common::qtFileFilters(u"HTML files (*.*htm*)|*.*htm*|All files (*.*)|*.*"_s);
    if (const auto answer = userInteraction().openFileDialog(request);
        answer && !answer->paths.isEmpty()) {
        const QString path = answer->paths.first();
        // referenceOf is optional: when set, it turns the path into the text of the link. Without
        // it the bare file name is used, so "C:/site/a.htm" becomes "a.htm".
        LinkURLEdit->setText(referenceOf ? referenceOf(path) : QFileInfo(path).fileName());
    }
}

void TDropLinkForm::BorderCheckClick()
{
    // Only enables or disables: the colour and size keep their values while the border is off.
    const bool on = BorderCheck->isChecked();
    ColourPanel->setEnabled(on);
    BorderSizeEdit->setEnabled(on);
}

void TDropLinkForm::showColour()
{
    // The hex digits come without "#", so it is added here for the style sheet, as in options().
    const QString hex = common::HtmlColourHex(colour);
    ColourPanel->setStyleSheet(u"background-color: #"_s + hex + u";"_s);
}

void TDropLinkForm::ColourPanelClick()
{
    // The present colour is passed in as the starting point. Without a choice both it and the
    // button stay as they are.
    if (const auto chosen = userInteraction().chooseColour(colour)) {
        colour = *chosen;
        showColour();
    }
}

void TDropLinkForm::accept()
{
    // An empty text means the name can be used. Otherwise the message is shown and the dialog
    // stays open with all its entries, so the name can be corrected.
    const QString problem = scripts::menuNameProblem(m_names, LinkNameEdit->text());
    if (!problem.isEmpty()) {
        showMessage(problem, MessageIcon::Warning);
        return;
    }
    QDialog::accept();
}

} // namespace vm::app
