/*
 * Builds the column dialog and gathers its state into a ColumnTagOptions value. Three button
 * groups keep the tag type, the alignment and the vertical alignment apart, so a choice in one
 * leaves the others alone. The type is set from the constructor's argument, while both alignments
 * start with no button checked, which options() reports as None. The character and offset fields
 * follow the Char button through charChanged(), and options() reads the widgets afresh at each
 * call.
 */
#include "app/tags/HTMLColumn.h"

#include "app/common/DialogButtons.h"
#include "app/common/WindowPlacement.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vm::app {

namespace {

// Makes one button and enters it in both the layout, which places it, and the group, which makes
// it exclusive. The button belongs to the parent given; the group keeps no ownership.
QRadioButton *radio(QWidget *parent, QLayout *layout, QButtonGroup *group, const QString &text,
                    const char *name)
{
    auto *r = new QRadioButton(text, parent);
    r->setObjectName(QString::fromLatin1(name));
    layout->addWidget(r);
    group->addButton(r);
    return r;
}

} // namespace

THTMLColumnForm::THTMLColumnForm(bool colgroup, QWidget *parent) : QDialog(parent)
{
    setObjectName(u"HTMLColumnForm"_s);
    setWindowTitle(u"Vellumark - Columns"_s);

    auto *typeBox = new QGroupBox(u"&Type"_s, this);
    auto *typeRow = new QHBoxLayout(typeBox);
    auto *types = new QButtonGroup(this);
    ColgroupCheck = radio(typeBox, typeRow, types, u"<COL&GROUP>"_s, "ColgroupCheck");
    ColCheck = radio(typeBox, typeRow, types, u"<&COL>"_s, "ColCheck");

    auto *alignBox = new QGroupBox(u"&Alignment"_s, this);
    auto *alignRow = new QHBoxLayout(alignBox);
    auto *aligns = new QButtonGroup(this);
    LeftRadio = radio(alignBox, alignRow, aligns, u"&Left"_s, "LeftRadio");
    CentreRadio = radio(alignBox, alignRow, aligns, u"&Center"_s, "CentreRadio");
    RightRadio = radio(alignBox, alignRow, aligns, u"&Right"_s, "RightRadio");
    JustifyRadio = radio(alignBox, alignRow, aligns, u"&Justify"_s, "JustifyRadio");
    CharRadio = radio(alignBox, alignRow, aligns, u"C&har"_s, "CharRadio");
    // The alignment character starts as a full stop. The field is made with the dialog as its
    // parent and placed later in the form rows, outside the alignment box.
    CharEdit = new QLineEdit(u"."_s, this);
    CharEdit->setObjectName(u"CharEdit"_s);
    CharOffEdit = new QSpinBox(this);
    CharOffEdit->setObjectName(u"CharOffEdit"_s);
    CharOffEdit->setRange(0, 9999);

    auto *valignBox = new QGroupBox(u"&Vertical Alignment"_s, this);
    auto *valignRow = new QHBoxLayout(valignBox);
    auto *valigns = new QButtonGroup(this);
    TopRadio = radio(valignBox, valignRow, valigns, u"&Top"_s, "TopRadio");
    MiddleRadio = radio(valignBox, valignRow, valigns, u"&Middle"_s, "MiddleRadio");
    BottomRadio = radio(valignBox, valignRow, valigns, u"&Bottom"_s, "BottomRadio");
    BaselineRadio = radio(valignBox, valignRow, valigns, u"B&aseline"_s, "BaselineRadio");

    SpanEdit = new QSpinBox(this);
    SpanEdit->setObjectName(u"SpanEdit"_s);
    SpanEdit->setRange(0, 9999);
    // The range admits 0, so the starting value of 1 has to be set explicitly; the offset above
    // has no such call and starts at 0.
    SpanEdit->setValue(1);
    WidthEdit = new QLineEdit(this);
    WidthEdit->setObjectName(u"WidthEdit"_s);
    PercentCheck = new QCheckBox(u"%"_s, this);
    PercentCheck->setObjectName(u"PercentCheck"_s);

    auto *fields = new QFormLayout;
    fields->addRow(u"Char"_s, CharEdit);
    fields->addRow(u"Charoff"_s, CharOffEdit);
    auto *spanLabel = new QLabel(u"&Span"_s, this);
    // The label is made by hand so that its access key can lead to the spin box through the buddy.
    // The width label needs the same, as its row holds a layout rather than a single field.
    spanLabel->setBuddy(SpanEdit);
    fields->addRow(spanLabel, SpanEdit);
    auto *width = new QHBoxLayout;
    width->addWidget(WidthEdit);
    width->addWidget(PercentCheck);
    auto *widthLabel = new QLabel(u"&Width"_s, this);
    widthLabel->setBuddy(WidthEdit);
    fields->addRow(widthLabel, width);

    QDialogButtonBox *buttons = dialogButtons(this);
    OKButton = addOkButton(buttons);
    CancelButton = addCancelButton(buttons);
    auto *column = new QVBoxLayout(this);
    column->addWidget(typeBox);
    column->addWidget(alignBox);
    column->addWidget(valignBox);
    column->addLayout(fields);
    column->addWidget(buttons);

    // Every radio button cleared at the opening, then the type chosen.
    for (QButtonGroup *g : {aligns, valigns})
        g->setExclusive(true);
    (colgroup ? ColgroupCheck : ColCheck)->setChecked(true);
    WidthEdit->clear();
    PercentCheck->setChecked(false);
    // The toggled signal comes both when Char is checked and when another button of its group
    // clears it, so this one connection covers switching on and off.
    connect(CharRadio, &QRadioButton::toggled, this, &THTMLColumnForm::charChanged);
    // No signal has come from the unchecked Char button yet, so the first call is made by hand;
    // without it both fields would open enabled.
    charChanged();
}

void THTMLColumnForm::charChanged()
{
    CharEdit->setEnabled(CharRadio->isChecked());
    CharOffEdit->setEnabled(CharRadio->isChecked());
}

tags::ColumnTagOptions THTMLColumnForm::options() const
{
    using tags::ColumnAlign;
    using tags::ColumnVAlign;
    tags::ColumnTagOptions o;
    o.colgroup = ColgroupCheck->isChecked();
    // The group is exclusive, so at most one test succeeds and their order does not affect the
    // result. None stands until a button is chosen; after that a click can move the choice but not
    // clear it.
    o.align = LeftRadio->isChecked()      ? ColumnAlign::Left
              : CentreRadio->isChecked()  ? ColumnAlign::Centre
              : RightRadio->isChecked()   ? ColumnAlign::Right
              : JustifyRadio->isChecked() ? ColumnAlign::Justify
              : CharRadio->isChecked()    ? ColumnAlign::Char
                                          : ColumnAlign::None;
    // The character and offset are passed on even when their fields are disabled. With Left chosen
    // and nothing else touched, align is Left, character is "." and charOff is 0, so align tells
    // whether they apply.
    o.character = CharEdit->text();
    o.charOff = CharOffEdit->value();
    o.valign = TopRadio->isChecked()        ? ColumnVAlign::Top
               : MiddleRadio->isChecked()   ? ColumnVAlign::Middle
               : BottomRadio->isChecked()   ? ColumnVAlign::Bottom
               : BaselineRadio->isChecked() ? ColumnVAlign::Baseline
                                            : ColumnVAlign::None;
    o.span = SpanEdit->value();
    // The width stays the text typed, with its unit kept apart: 50 with the box ticked gives width
    // "50" and percent true.
    o.width = WidthEdit->text();
    o.percent = PercentCheck->isChecked();
    return o;
}

void THTMLColumnForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Centring waits for the show event, when the layout has given the dialog its size. Without a
    // parent widget a null pointer is passed as the window to centre on.
    centreOnWorkArea(this, parentWidget() ? parentWidget()->window() : nullptr);
}

} // namespace vm::app
