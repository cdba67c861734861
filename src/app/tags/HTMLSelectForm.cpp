/*
 * Collects the name, the visible item count and the option values of a SELECT tag. The constructor
 * builds the widgets, and options() turns the memo's lines into a list when it is called.
 */
#include "app/tags/HTMLSelectForm.h"

#include "app/common/DialogButtons.h"
#include "app/common/WindowPlacement.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vm::app {

TSelectForm::TSelectForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"SelectForm"_s);
    setWindowTitle(u"Vellumark - Type: Select"_s);
    NameEdit = new QLineEdit(this);
    NameEdit->setObjectName(u"NameEdit"_s);
    SizeEdit = new QSpinBox(this);
    SizeEdit->setObjectName(u"SizeEdit"_s);
    // The minimum of 1 means options() cannot return a size of 0.
    SizeEdit->setRange(1, 999);
    SizeEdit->setValue(1);
    ValuesMemo = new QPlainTextEdit(this);
    ValuesMemo->setObjectName(u"ValuesMemo"_s);
    // Tab moves on to the next control instead of putting a tab character into a value.
    ValuesMemo->setTabChangesFocus(true);
    auto *fields = new QFormLayout;
    fields->addRow(u"Name"_s, NameEdit);
    fields->addRow(u"No. of visible items"_s, SizeEdit);
    fields->addRow(u"Values"_s, ValuesMemo);
    QDialogButtonBox *buttons = dialogButtons(this);
    OKButton = addOkButton(buttons);
    CancelButton = addCancelButton(buttons);
    auto *column = new QVBoxLayout(this);
    column->addLayout(fields);
    column->addWidget(buttons);
}

tags::SelectOptions TSelectForm::options() const
{
    tags::SelectOptions o;
    o.name = NameEdit->text();
    o.size = SizeEdit->value();
    // One value a line; the line break after the last value starts no further one.
    const QString text = ValuesMemo->toPlainText();
    // Splitting an empty string would give a list with one empty value, so an empty memo skips
    // this and leaves the list empty.
    if (!text.isEmpty()) {
        // "a\nb\n" splits into a, b and an empty string, and the last is dropped; a blank line
        // between values stays as an empty value.
        o.values = text.split(u'\n');
        if (text.endsWith(u'\n'))
            o.values.removeLast();
    }
    return o;
}

void TSelectForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    centreOnWorkArea(this, parentWidget() ? parentWidget()->window() : nullptr);
}

} // namespace vm::app
