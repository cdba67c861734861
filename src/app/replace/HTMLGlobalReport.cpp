/*
 * Shows the outcome of a global replace in a table and offers to copy it, to select the files with
 * matches, or to reload open documents. m_rows is the source for all of it: sorting reorders that
 * list and fill() writes it to the grid again, so the copied text and the selected names follow
 * the order on screen. The reload itself is left to the caller, which reads reloadChosen() after
 * the dialog has closed.
 */
#include "app/replace/HTMLGlobalReport.h"

#include "app/common/DialogButtons.h"
#include "app/common/FileSelectionHost.h"
#include "app/common/UserInteraction.h"

#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

namespace vm::app {

using namespace Qt::StringLiterals;

namespace {

const QString dots = u"................"_s;

} // namespace

TGlobalReplaceForm::TGlobalReplaceForm(QList<replace::ResultRow> rows, bool askReload,
                                       FileSelectionHost &files, QWidget *parent)
    : QDialog(parent), m_rows(std::move(rows)), m_files(files)
{
    setObjectName(u"GlobalReplaceForm"_s);
    setWindowTitle(u"Vellumark - Global Replace"_s);
    auto *grid = new QGridLayout(this);
    StringGrid1 = new QTableWidget(0, 2, this);
    StringGrid1->setObjectName(u"StringGrid1"_s);
    StringGrid1->setHorizontalHeaderLabels({u"File"_s, u"Found"_s});
    StringGrid1->verticalHeader()->hide();
    StringGrid1->verticalHeader()->setDefaultSectionSize(15);
    StringGrid1->horizontalHeader()->setDefaultSectionSize(120);
    StringGrid1->setColumnWidth(0, 120);
    StringGrid1->setColumnWidth(1, 120);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->horizontalHeader()->setSectionsClickable(true);
    connect(StringGrid1->horizontalHeader(), &QHeaderView::sectionDoubleClicked, this,
            [this](int column) { StringGrid1DblClick(column); });
    grid->addWidget(StringGrid1, 0, 0, 1, 3);

    CopyButton = new QPushButton(u"Copy to Clipboard"_s, this);
    CopyButton->setObjectName(u"CopyButton"_s);
    // Push buttons in a dialog are auto-default in Qt, so Enter could press this one while it has
    // the focus.
    CopyButton->setAutoDefault(false);
    SelectButton = new QPushButton(u"Select in file list"_s, this);
    SelectButton->setObjectName(u"SelectButton"_s);
    SelectButton->setAutoDefault(false);
    grid->addWidget(CopyButton, 1, 0);
    grid->addWidget(SelectButton, 1, 1);
    connect(CopyButton, &QPushButton::clicked, this, [this] { CopyButtonClick(); });
    connect(SelectButton, &QPushButton::clicked, this, [this] { SelectButtonClick(); });

    QDialogButtonBox *box = dialogButtons(this);
    // Either Yes and No or a single OK is made; the pointers of the buttons not made stay null,
    // and so does ReloadLabel.
    if (askReload) {
        ReloadLabel = new QLabel(u"Reload open documents?"_s, this);
        ReloadLabel->setObjectName(u"ReloadLabel"_s);
        grid->addWidget(ReloadLabel, 2, 0, 1, 2);
        YesButton = addDialogButton(box, u"&Yes"_s, u"YesButton"_s, QDialogButtonBox::AcceptRole);
        NoButton = addDialogButton(box, u"&No"_s, u"NoButton"_s, QDialogButtonBox::RejectRole);
        // Nothing else sets m_reload, so No, OK, Esc and closing the window all mean no reload.
        connect(YesButton, &QPushButton::clicked, this, [this] { m_reload = true; });
    } else {
        OKButton = addOkButton(box);
    }
    grid->addWidget(box, 2, 2);
    resize(300, 320);
    fill();
}

// Can be called again after a sort: setItem() deletes the item it replaces.
void TGlobalReplaceForm::fill()
{
    StringGrid1->setRowCount(int(m_rows.size()));
    for (int i = 0; i < m_rows.size(); ++i) {
        StringGrid1->setItem(i, 0, new QTableWidgetItem(m_rows[i].name));
        StringGrid1->setItem(i, 1, new QTableWidgetItem(m_rows[i].found));
    }
}

QString TGlobalReplaceForm::clipboardText() const
{
    // One row "a.htm" with the found text "2" gives the heading line, then "a.htm", sixteen dots,
    // "2" and sixteen dots. Each line ends in "\r\n", the last one too.
    QString text = u"File"_s + dots + u"Found"_s + dots;
    for (const replace::ResultRow &row : m_rows)
        text += u"\r\n"_s + row.name + dots + row.found + dots;
    return text + u"\r\n"_s;
}

void TGlobalReplaceForm::CopyButtonClick()
{
    QApplication::clipboard()->setText(clipboardText());
    userInteraction().message({u"Details have been copied to the clipboard."_s, u"Vellumark"_s,
                               MessageIcon::Information, MessageButton::Ok});
}

void TGlobalReplaceForm::SelectButtonClick()
{
    QStringList names;
    for (const replace::ResultRow &row : m_rows) {
        // Leaves out files without a match (0) and files that failed (-1).
        if (row.count > 0)
            names.append(row.name);
    }
    m_files.selectOnly(names);
}

void TGlobalReplaceForm::StringGrid1DblClick(int column)
{
    if (column != 0 && column != 1)
        return;
    replace::sortRows(m_rows, column == 0 ? replace::SortColumn::File : replace::SortColumn::Found,
                      m_descending);
    // The direction is shared by both columns: a first double-click on File sorts ascending, and
    // one on Found after it sorts descending.
    m_descending = !m_descending;
    fill();
}

} // namespace vm::app
