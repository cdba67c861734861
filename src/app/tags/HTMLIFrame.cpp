/*
 * Lays out the fields of an inline frame tag and copies them into an options value on request. The
 * widgets hold all the state, and nothing is worked out between them. Numbers are passed on as
 * text, so that an empty field remains different from "0".
 */
#include "app/tags/HTMLIFrame.h"

#include "app/common/DialogButtons.h"
#include "app/common/WindowPlacement.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vm::app {

TIFrameForm::TIFrameForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"IFrameForm"_s);
    setWindowTitle(u"Vellumark - IFrame"_s);
    auto *fields = new QFormLayout;
    auto edit = [this](const char *name, bool number) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        // Only the number fields get a validator, which keeps letters out and aims at 0 to 10000.
        // The field is its parent, so the two are deleted together.
        if (number)
            e->setValidator(new QIntValidator(0, 10000, e));
        return e;
    };
    NameEdit = edit("NameEdit", false);
    URLEdit = edit("URLEdit", false);
    MarginHeightEdit = edit("MarginHeightEdit", true);
    MarginWidthEdit = edit("MarginWidthEdit", true);
    HeightEdit = edit("HeightEdit", true);
    WidthEdit = edit("WidthEdit", true);
    ScrollingCombo = new QComboBox(this);
    ScrollingCombo->setObjectName(u"ScrollingCombo"_s);
    // There is no empty entry here, so a scrolling value is always returned, and it is "NO" unless
    // the user changes it.
    ScrollingCombo->addItems({u"NO"_s, u"YES"_s});
    FrameBorderCheck = new QCheckBox(u"Frame &Border"_s, this);
    FrameBorderCheck->setObjectName(u"FrameBorderCheck"_s);
    FrameBorderCheck->setChecked(true);
    AlignCombo = new QComboBox(this);
    AlignCombo->setObjectName(u"AlignCombo"_s);
    // The empty first entry is current at the start and stands for no alignment.
    AlignCombo->addItems({QString(), u"LEFT"_s, u"RIGHT"_s, u"TOP"_s, u"MIDDLE"_s, u"BOTTOM"_s,
                          u"ABSBOTTOM"_s, u"ABSMIDDLE"_s, u"BASELINE"_s, u"TEXTTOP"_s});
    fields->addRow(u"&Name"_s, NameEdit);
    fields->addRow(u"&URL"_s, URLEdit);
    fields->addRow(u"&Scrolling"_s, ScrollingCombo);
    fields->addRow(u"Margin H&eight"_s, MarginHeightEdit);
    fields->addRow(u"Margin W&idth"_s, MarginWidthEdit);
    fields->addRow(u"&Height"_s, HeightEdit);
    fields->addRow(u"&Width"_s, WidthEdit);
    fields->addRow(FrameBorderCheck);
    fields->addRow(u"&Alignment"_s, AlignCombo);
    QDialogButtonBox *buttons = dialogButtons(this);
    OKButton = addOkButton(buttons);
    CancelButton = addCancelButton(buttons);
    auto *column = new QVBoxLayout(this);
    column->addLayout(fields);
    column->addWidget(buttons);
}

tags::IFrameOptions TIFrameForm::options() const
{
    tags::IFrameOptions o;
    o.name = NameEdit->text();
    o.url = URLEdit->text();
    o.scrolling = ScrollingCombo->currentText();
    // The texts are taken as they stand, with no check of the range here; an empty field gives an
    // empty string.
    o.marginHeight = MarginHeightEdit->text();
    o.marginWidth = MarginWidthEdit->text();
    o.height = HeightEdit->text();
    o.width = WidthEdit->text();
    o.frameBorder = FrameBorderCheck->isChecked();
    o.align = AlignCombo->currentText();
    return o;
}

void TIFrameForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A dialog without a parent is placed with no window to go by, hence the null.
    centreOnWorkArea(this, parentWidget() ? parentWidget()->window() : nullptr);
}

} // namespace vm::app
