/*
 * Builds the dialog that asks for a picture, its texts, a first day and a number of days. The
 * constructor creates the fields with their starting values, and the caller reads the fields
 * directly after exec() has returned Accepted. The browse button only fills in the image path,
 * which can also be typed.
 */
#include "app/scripts/HTMLNewButtonScript.h"

#include "app/common/UserInteraction.h"
#include "app/common/WindowPlacement.h"
#include "core/common/FileFilters.h"

#include <QDate>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vm::app {

TNewButtonScriptForm::TNewButtonScriptForm(const QString &startFolder, QWidget *parent)
    : QDialog(parent), m_startFolder(startFolder)
{
    setObjectName(u"NewButtonScriptForm"_s);
    setWindowTitle(u"Vellumark - Time-limited Button Script"_s);
    auto *form = new QFormLayout;
    PeriodEdit = new QSpinBox(this);
    PeriodEdit->setObjectName(u"PeriodEdit"_s);
    // The spin box keeps its value within 0 to 700, so a typed 900 cannot reach the caller and no
    // range check is needed there.
    PeriodEdit->setRange(0, 700);
    PeriodEdit->setValue(30);
    form->addRow(u"Days for image to be displayed"_s, PeriodEdit);
    ImageEdit = new QLineEdit(this);
    ImageEdit->setObjectName(u"ImageEdit"_s);
    ImageBrowseButton = new QToolButton(this);
    ImageBrowseButton->setObjectName(u"ImageBrowseButton"_s);
    ImageBrowseButton->setText(u"..."_s);
    // The lambda looks up ImageEdit through `this` at the click, so the handler writes to the same
    // field the caller reads.
    connect(ImageBrowseButton, &QToolButton::clicked, this, [this] { ImageBrowseButtonClick(); });
    auto *imageRow = new QHBoxLayout;
    imageRow->addWidget(ImageEdit);
    imageRow->addWidget(ImageBrowseButton);
    form->addRow(u"Image"_s, imageRow);
    AltTextEdit = new QLineEdit(this);
    AltTextEdit->setObjectName(u"AltTextEdit"_s);
    form->addRow(u"ALT text"_s, AltTextEdit);
    AdditionalTextEdit = new QLineEdit(this);
    AdditionalTextEdit->setObjectName(u"AdditionalTextEdit"_s);
    form->addRow(u"Additional text"_s, AdditionalTextEdit);
    // The date is taken when the form is constructed, so it is today's only if a new form is made
    // for each use. A form kept and shown again would still hold its earlier date.
    DateEdit = new QDateEdit(QDate::currentDate(), this);
    DateEdit->setObjectName(u"DateEdit"_s);
    DateEdit->setCalendarPopup(true);
    DateEdit->setDisplayFormat(u"dd/MM/yyyy"_s);
    form->addRow(u"From"_s, DateEdit);

    auto *buttons = new QDialogButtonBox(this);
    OKButton = buttons->addButton(u"OK"_s, QDialogButtonBox::AcceptRole);
    OKButton->setObjectName(u"OKButton"_s);
    OKButton->setDefault(true);
    CancelButton = buttons->addButton(u"Cancel"_s, QDialogButtonBox::RejectRole);
    CancelButton->setObjectName(u"CancelButton"_s);
    // OK goes straight to the base class with no check of the fields, so the caller must be ready
    // for an empty image path or empty texts.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *column = new QVBoxLayout(this);
    column->addLayout(form);
    column->addWidget(buttons);
    adjustSize();
}

void TNewButtonScriptForm::showEvent(QShowEvent *event)
{
    // Centred on the work area, not on the parent as the base class would.
    QDialog::showEvent(event);
    centreOnWorkArea(this, parentWidget() ? parentWidget()->window() : nullptr);
}

// The path goes into the field as chosen, since the command uses it both to measure the picture
// and to form the page reference. A cancelled dialog or an empty list of paths leaves the field
// unchanged.
void TNewButtonScriptForm::ImageBrowseButtonClick()
{
    FileDialogRequest request;
    request.folder = m_startFolder;
    // The filter reads "All files (*.*)": no "(*.*}" slip.
    request.filters =
        common::qtFileFilters(u"Image files (*.gif;*.jpg)|*.gif;*.jpg|All files (*.*)|*.*"_s);
    if (const auto answer = userInteraction().openFileDialog(request);
        answer && !answer->paths.isEmpty())
        ImageEdit->setText(answer->paths.first());
}

} // namespace vm::app
