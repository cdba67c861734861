/*
 * Builds the mail-to dialog, three text fields over OK and Cancel, and returns their contents as a
 * tags::MailToOptions. The selected text is the starting link text, and the fields are read as
 * they stand, with no check or trimming here.
 */
#include "app/tags/HTMLMailToForm.h"

#include "app/common/DialogButtons.h"
#include "app/common/WindowPlacement.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vm::app {

TMailToForm::TMailToForm(const QString &selectedText, QWidget *parent) : QDialog(parent)
{
    setObjectName(u"MailToForm"_s);
    setWindowTitle(u"Vellumark - Mailto Address"_s);
    AddressEdit = new QLineEdit(this);
    AddressEdit->setObjectName(u"AddressEdit"_s);
    LinkTextEdit = new QLineEdit(selectedText, this);
    LinkTextEdit->setObjectName(u"LinkTextEdit"_s);
    SubjectEdit = new QLineEdit(this);
    SubjectEdit->setObjectName(u"SubjectEdit"_s);
    auto *fields = new QFormLayout;
    fields->addRow(u"&Address:"_s, AddressEdit);
    fields->addRow(u"&Link text:"_s, LinkTextEdit);
    fields->addRow(u"&Subject:"_s, SubjectEdit);
    QDialogButtonBox *buttons = dialogButtons(this);
    OKButton = addOkButton(buttons);
    CancelButton = addCancelButton(buttons);
    auto *column = new QVBoxLayout(this);
    column->addLayout(fields);
    column->addWidget(buttons);
}

// The values are matched by position: address, link text, subject. All three are strings, so a
// changed member order in MailToOptions would still compile and put them in the wrong places.
tags::MailToOptions TMailToForm::options() const
{
    return {AddressEdit->text(), LinkTextEdit->text(), SubjectEdit->text()};
}

void TMailToForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    centreOnWorkArea(this, parentWidget() ? parentWidget()->window() : nullptr);
}

} // namespace vm::app
