/*
 * Builds a small modal dialog from a spin box and four radio buttons and turns its state into a
 * number and a unit. Callers use the static ask, which creates the form, runs it and reads count
 * and unit after OK, while the controls still exist. The constructor sets valid defaults, so
 * accepting at once gives 1 and Sessions.
 */
#include "app/workspace/filepanel/HTMLCustomAmendedForm.h"

#include "app/common/DialogButtons.h"
#include "app/common/WindowPlacement.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace vm::app {

namespace {

constexpr int largestCount = 999;

QRadioButton *unitButton(const QString &text, const QString &name, QWidget *parent)
{
    auto *b = new QRadioButton(text, parent);
    b->setObjectName(name);
    return b;
}

} // namespace

TCustomAmendedForm::TCustomAmendedForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CustomAmendedForm"));
    setWindowTitle(QStringLiteral("Vellumark"));

    HeadingLabel = new QLabel(QStringLiteral("Select files amended in:"), this);
    HeadingLabel->setObjectName(QStringLiteral("HeadingLabel"));
    LastLabel = new QLabel(QStringLiteral("Last"), this);
    LastLabel->setObjectName(QStringLiteral("LastLabel"));
    CountEdit = new QSpinBox(this);
    CountEdit->setObjectName(QStringLiteral("CountEdit"));
    // The spin box keeps its value within this range, so count needs no check of its own and
    // cannot return 0.
    CountEdit->setRange(1, largestCount);
    CountEdit->setValue(1);
    CountEdit->setMinimumWidth(70);
    LastLabel->setBuddy(CountEdit);

    SessionsButton = unitButton(QStringLiteral("Sessions"), QStringLiteral("SessionsButton"), this);
    DaysButton = unitButton(QStringLiteral("Days"), QStringLiteral("DaysButton"), this);
    WeeksButton = unitButton(QStringLiteral("Weeks"), QStringLiteral("WeeksButton"), this);
    HoursButton = unitButton(QStringLiteral("Hours"), QStringLiteral("HoursButton"), this);
    auto *units = new QButtonGroup(this);
    for (QRadioButton *b : {SessionsButton, DaysButton, WeeksButton, HoursButton})
        units->addButton(b);
    SessionsButton->setChecked(true);

    QDialogButtonBox *buttons = dialogButtons(this);
    OKButton = addOkButton(buttons);
    CancelButton = addCancelButton(buttons);

    // "Last [n]" beside the column of units.
    auto *choice = new QGridLayout;
    choice->addWidget(LastLabel, 0, 0);
    choice->addWidget(CountEdit, 0, 1, Qt::AlignTop);
    // The units fill column 2 from the top: Sessions in row 0, Days in 1, Weeks in 2 and Hours in
    // 3. Label and number share row 0.
    int row = 0;
    for (QRadioButton *b : {SessionsButton, DaysButton, WeeksButton, HoursButton})
        choice->addWidget(b, row++, 2);
    // Column 3 holds nothing; it takes up spare width so that the other columns stay together at
    // the left.
    choice->setColumnStretch(3, 1);

    auto *column = new QVBoxLayout(this);
    column->addWidget(HeadingLabel);
    column->addLayout(choice);
    column->addWidget(buttons);
    column->setSizeConstraint(QLayout::SetFixedSize);

    // With the 1 selected and focused, the first digit typed replaces it instead of being added to
    // it.
    CountEdit->selectAll();
    CountEdit->setFocus();
}

int TCustomAmendedForm::count() const
{
    return CountEdit->value();
}

// Sessions is the fallback as well as the default, so a result comes back even if no button is
// checked.
workspace::AmendedUnit TCustomAmendedForm::unit() const
{
    if (DaysButton->isChecked())
        return workspace::AmendedUnit::Days;
    if (WeeksButton->isChecked())
        return workspace::AmendedUnit::Weeks;
    if (HoursButton->isChecked())
        return workspace::AmendedUnit::Hours;
    return workspace::AmendedUnit::Sessions;
}

std::optional<std::pair<int, workspace::AmendedUnit>> TCustomAmendedForm::ask(QWidget *parent)
{
    TCustomAmendedForm form(parent);
    if (form.exec() != QDialog::Accepted)
        return std::nullopt;
    return std::pair(form.count(), form.unit());
}

void TCustomAmendedForm::showEvent(QShowEvent *event)
{
    // The base class centres a dialog on its parent; this program centres it on the work area.
    QDialog::showEvent(event);
    centreOnWorkArea(this, parentWidget() ? parentWidget()->window() : nullptr);
    activateWindow();
}

} // namespace vm::app
