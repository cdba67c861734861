/*
 * Builds a small dialog of three input rows and hands their current texts out as one options
 * value; the widgets hold the only state, so options() gives what stands in the boxes at the
 * moment of the call.
 */
#include "app/tags/HTMLDivForm.h"

#include "app/common/DialogButtons.h"
#include "app/common/WindowPlacement.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vm::app {

TDivForm::TDivForm(const QString &documentText, QWidget *parent) : QDialog(parent)
{
    setObjectName(u"DivForm"_s);
    setWindowTitle(u"<DIV>"_s);
    ClassCombo = new QComboBox(this);
    ClassCombo->setObjectName(u"ClassCombo"_s);
    ClassCombo->setEditable(true);
    ClassCombo->addItems(tags::styleClassNames(documentText));
    // Adding items makes the first of them current. Without this reset the first class found in
    // the document would go into the options though the user never picked it.
    ClassCombo->setCurrentText(QString());
    StyleEdit = new QLineEdit(this);
    StyleEdit->setObjectName(u"StyleEdit"_s);
    AlignCombo = new QComboBox(this);
    AlignCombo->setObjectName(u"AlignCombo"_s);
    // The empty first entry is current at the start, so an untouched box means no alignment.
    AlignCombo->addItems({QString(), u"LEFT"_s, u"CENTER"_s, u"RIGHT"_s, u"JUSTIFY"_s});
    auto *fields = new QFormLayout;
    fields->addRow(u"Class"_s, ClassCombo);
    fields->addRow(u"Style"_s, StyleEdit);
    fields->addRow(u"Align"_s, AlignCombo);
    QDialogButtonBox *buttons = dialogButtons(this);
    OKButton = addOkButton(buttons);
    CancelButton = addCancelButton(buttons);
    auto *column = new QVBoxLayout(this);
    column->addLayout(fields);
    column->addWidget(buttons);
}

tags::DivOptions TDivForm::options() const
{
    return {ClassCombo->currentText(), StyleEdit->text(), AlignCombo->currentText()};
}

void TDivForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    centreOnWorkArea(this, parentWidget() ? parentWidget()->window() : nullptr);
}

} // namespace vm::app
