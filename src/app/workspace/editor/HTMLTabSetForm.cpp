/*
 * Asks for a tab width with a spin box and gives the number back when the dialog is accepted. The
 * spin box holds the value and its limits; ask() builds the form, runs it and reads the box before
 * the form is destroyed.
 */
#include "app/workspace/editor/HTMLTabSetForm.h"

#include "app/common/DialogButtons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace vm::app {

namespace {

// Both the step and the smallest width, so the arrows go 4, 8, 12 and on to 400; from a typed 10
// they go to 14.
constexpr int widthStep = 4;
constexpr int largestWidth = 400;

} // namespace

TTabSetForm::TTabSetForm(int currentWidth, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TabSetForm"));
    setWindowTitle(QStringLiteral("Vellumark - Tab Setting"));

    TabWidthLabel = new QLabel(QStringLiteral("Tab width"), this);
    TabWidthLabel->setObjectName(QStringLiteral("TabWidthLabel"));
    TabWidthEdit = new QSpinBox(this);
    TabWidthEdit->setObjectName(QStringLiteral("TabWidthEdit"));
    // The range must be set before the value: a new QSpinBox ends at 99, so a width of 120 would
    // be cut to 99.
    TabWidthEdit->setRange(widthStep, largestWidth);
    TabWidthEdit->setSingleStep(widthStep);
    TabWidthEdit->setValue(currentWidth); // clamped into the range
    TabWidthEdit->setMinimumWidth(80);
    TabWidthLabel->setBuddy(TabWidthEdit);

    QDialogButtonBox *buttons = dialogButtons(this);
    OKButton = addOkButton(buttons);
    CancelButton = addCancelButton(buttons);

    auto *field = new QHBoxLayout;
    field->addWidget(TabWidthLabel);
    field->addWidget(TabWidthEdit, 1);

    auto *column = new QVBoxLayout(this);
    column->addLayout(field);
    column->addStretch(1);
    column->addWidget(buttons);
    setMinimumWidth(240);

    setTabOrder(TabWidthEdit, OKButton);
    setTabOrder(OKButton, CancelButton);
    // With the number selected, the first digit typed replaces it.
    TabWidthEdit->selectAll();
    TabWidthEdit->setFocus();
}

int TTabSetForm::tabWidth() const
{
    return TabWidthEdit->value();
}

std::optional<int> TTabSetForm::ask(QWidget *parent, int currentWidth)
{
    TTabSetForm form(currentWidth, parent);
    if (form.exec() != QDialog::Accepted)
        return std::nullopt;
    return form.tabWidth();
}

} // namespace vm::app
