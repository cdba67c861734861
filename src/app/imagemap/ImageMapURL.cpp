/*
 * Builds the dialog's boxes once in the constructor, then fills them in one of two modes.
 * showArea() and showDefault() both set the coordinates, URL, target and alternative text, so one
 * form can be shown again in either mode with nothing left over from the previous call. The form
 * keeps no copy of the values: they are read from the public line edits.
 */
#include "app/imagemap/ImageMapURL.h"

#include "app/common/DialogButtons.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vm::app {

TIMURLForm::TIMURLForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"IMURLForm"_s);
    setWindowTitle(u"Image Map"_s);
    CoordsPanel = new QLabel(this);
    CoordsPanel->setObjectName(u"CoordsPanel"_s);
    CoordsPanel->setFrameShape(QFrame::Panel);
    CoordsPanel->setFrameShadow(QFrame::Sunken);
    auto edit = [this](const char *name) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setMinimumWidth(260);
        return e;
    };
    URLEdit = edit("URLEdit");
    TargetEdit = edit("TargetEdit");
    AltEdit = edit("AltEdit");
    auto *fields = new QFormLayout;
    fields->addRow(u"Coords"_s, CoordsPanel);
    fields->addRow(u"URL"_s, URLEdit);
    fields->addRow(u"Target"_s, TargetEdit);
    fields->addRow(u"Alt. Text"_s, AltEdit);
    QDialogButtonBox *buttons = dialogButtons(this);
    OKButton = addOkButton(buttons);
    CancelButton = addCancelButton(buttons);
    auto *column = new QVBoxLayout(this);
    column->addLayout(fields);
    column->addWidget(buttons);
    setTabOrder(URLEdit, TargetEdit);
    setTabOrder(TargetEdit, AltEdit);
    setTabOrder(AltEdit, OKButton);
    setTabOrder(OKButton, CancelButton);
}

void TIMURLForm::showArea(const QString &coords, const QString &url, const QString &target,
                          const QString &alt)
{
    CoordsPanel->setText(u' ' + coords);
    URLEdit->setText(url.isEmpty() ? u"http://"_s : url);
    TargetEdit->setText(target);
    AltEdit->setText(alt);
    // Needed after an earlier showDefault(), which leaves the box disabled.
    AltEdit->setEnabled(true);
    URLEdit->setFocus();
}

void TIMURLForm::showDefault(const QString &url)
{
    CoordsPanel->setText(u" "_s);
    URLEdit->setText(url);
    TargetEdit->clear();
    AltEdit->clear();
    AltEdit->setEnabled(false);
    URLEdit->setFocus();
}

} // namespace vm::app
