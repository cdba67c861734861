/*
 * Lets the user set up an HR tag and hands the choices back through options(). Size and width each
 * have a text edit and a spin box, and the link runs one way: the spin box writes into the edit,
 * while typing leaves the spin box alone. options() reads the edits, so a field left blank comes
 * back blank whatever number its spin box shows.
 */
#include "app/tags/HTMLRuleForm.h"

#include "app/common/DialogButtons.h"
#include "app/common/WindowPlacement.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vm::app {

namespace {

// An edit the user may empty with an up-down beside it that writes into it.
QHBoxLayout *numberField(QWidget *parent, QLineEdit *&edit, QSpinBox *&upDown, const char *name,
                         int maximum)
{
    edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name) + u"Edit"_s);
    upDown = new QSpinBox(parent);
    upDown->setObjectName(QString::fromLatin1(name) + u"UpDown"_s);
    upDown->setRange(0, maximum);
    // The lambda outlives this call, so it takes a copy of the pointer rather than the reference
    // parameter. The edit is also the connection's context object, which ends the connection when
    // the edit is destroyed.
    QLineEdit *e = edit;
    QObject::connect(upDown, &QSpinBox::valueChanged, e,
                     [e](int v) { e->setText(QString::number(v)); });
    auto *row = new QHBoxLayout;
    row->addWidget(edit);
    row->addWidget(upDown);
    return row;
}

} // namespace

TRuleForm::TRuleForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"RuleForm"_s);
    setWindowTitle(u"Vellumark - Horizontal Rule"_s);
    auto *fields = new QFormLayout;
    fields->addRow(u"Size"_s, numberField(this, SizeEdit, SizeUpDown, "Size", 20));
    QHBoxLayout *width = numberField(this, WidthEdit, WidthUpDown, "Width", 9999);
    PercentCheck = new QCheckBox(u"%"_s, this);
    PercentCheck->setObjectName(u"PercentCheck"_s);
    width->addWidget(PercentCheck);
    fields->addRow(u"Width"_s, width);
    AlignCombo = new QComboBox(this);
    AlignCombo->setObjectName(u"AlignCombo"_s);
    AlignCombo->addItems({QString(), u"LEFT"_s, u"CENTER"_s, u"RIGHT"_s});
    fields->addRow(u"Align"_s, AlignCombo);
    NoShadeCheck = new QCheckBox(u"No Shade"_s, this);
    NoShadeCheck->setObjectName(u"NoShadeCheck"_s);
    fields->addRow(NoShadeCheck);
    QDialogButtonBox *buttons = dialogButtons(this);
    OKButton = addOkButton(buttons);
    CancelButton = addCancelButton(buttons);
    auto *column = new QVBoxLayout(this);
    column->addLayout(fields);
    column->addWidget(buttons);
    // Size 2 and width 100 on the up-downs, both fields emptied.
    SizeUpDown->setValue(2);
    WidthUpDown->setValue(100);
    // Clearing has to come last: the setValue() calls above have already written "2" and "100"
    // into the edits through valueChanged. A first step up from here puts "3" into the size.
    SizeEdit->clear();
    WidthEdit->clear();
}

tags::RuleOptions TRuleForm::options() const
{
    // The values are matched by position, so their order has to follow tags::RuleOptions.
    return {SizeEdit->text(), WidthEdit->text(), PercentCheck->isChecked(),
            AlignCombo->currentText(), NoShadeCheck->isChecked()};
}

void TRuleForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Called from the show event, this repeats at each show; without a parent it gets null.
    centreOnWorkArea(this, parentWidget() ? parentWidget()->window() : nullptr);
}

} // namespace vm::app
