/*
 * Shows five radio buttons in a group box and reports the checked one as a CaseMode. The caller
 * reads mode() after the dialog closes, and exactly one button is checked at that time.
 */
#include "app/tags/HTMLChangeCaseForm.h"

#include "app/common/DialogButtons.h"
#include "app/common/UserInteraction.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vm::app {

TChangeCaseForm::TChangeCaseForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"ChangeCaseForm"_s);
    setWindowTitle(messageCaption() + u" - Change Case"_s);
    auto *group = new QGroupBox(this);
    auto *column = new QVBoxLayout(group);
    // The shared parent makes the buttons exclusive, so checking one clears the others without a
    // button group.
    const auto radio = [group, column](const char *name, const char *text) {
        auto *b = new QRadioButton(QString::fromLatin1(text), group);
        b->setObjectName(QString::fromLatin1(name));
        column->addWidget(b);
        return b;
    };
    UCButton = radio("UCButton", "&UPPER CASE");
    LCButton = radio("LCButton", "&lower case");
    SCButton = radio("SCButton", "&Sentence case");
    ICButton = radio("ICButton", "&Initial Caps");
    TCButton = radio("TCButton", "&Toggle case");
    UCButton->setChecked(true);

    QDialogButtonBox *buttons = dialogButtons(this);
    OKButton = addOkButton(buttons);
    CancelButton = addCancelButton(buttons);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons);
    // The size hint counts what the layout holds, so the size is fixed after the group and the
    // buttons are in place.
    setFixedSize(sizeHint());
}

tags::CaseMode TChangeCaseForm::mode() const
{
    if (LCButton->isChecked())
        return tags::CaseMode::Lower;
    if (SCButton->isChecked())
        return tags::CaseMode::Sentence;
    if (ICButton->isChecked())
        return tags::CaseMode::Initial;
    if (TCButton->isChecked())
        return tags::CaseMode::Toggle;
    // UPPER CASE is the remaining case: it was checked at the start, and a click on an exclusive
    // button cannot leave them all clear.
    return tags::CaseMode::Upper;
}

} // namespace vm::app
