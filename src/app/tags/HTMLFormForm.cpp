/*
 * Offers three editable boxes for the attributes of a form tag and returns their texts together;
 * the lists are only suggestions, and whatever is typed is passed on unchecked.
 */
#include "app/tags/HTMLFormForm.h"

#include "app/common/DialogButtons.h"
#include "app/common/WindowPlacement.h"

#include <QComboBox>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vm::app {

TFormForm::TFormForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"FormForm"_s);
    setWindowTitle(u"Vellumark - Forms"_s);
    // Each box offers its usual values and starts empty.
    auto combo = [this](const char *name, const QStringList &items) {
        auto *c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(name));
        c->setEditable(true);
        c->addItems(items);
        // The first item became current when the items were added, so without this "POST", for
        // one, would be returned by options() for a box nobody touched.
        c->setCurrentText(QString());
        return c;
    };
    ActionCombo = combo("ActionCombo", {u"http://.../cgi-bin/..."_s, u"http://"_s, u"mailto:"_s});
    MethodCombo = combo("MethodCombo", {u"POST"_s, u"GET"_s});
    EnctypeCombo = combo("EnctypeCombo", {u"application/x-www-form-urlencoded"_s});
    auto *fields = new QFormLayout;
    fields->addRow(u"&Action"_s, ActionCombo);
    fields->addRow(u"&Method"_s, MethodCombo);
    fields->addRow(u"&Enctype"_s, EnctypeCombo);
    QDialogButtonBox *buttons = dialogButtons(this);
    OKButton = addOkButton(buttons);
    CancelButton = addCancelButton(buttons);
    auto *column = new QVBoxLayout(this);
    column->addLayout(fields);
    column->addWidget(buttons);
}

tags::FormOptions TFormForm::options() const
{
    // The values are matched by position, so their order here has to follow the order of the
    // fields in tags::FormOptions.
    return {ActionCombo->currentText(), MethodCombo->currentText(), EnctypeCombo->currentText()};
}

void TFormForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    centreOnWorkArea(this, parentWidget() ? parentWidget()->window() : nullptr);
}

} // namespace vm::app
