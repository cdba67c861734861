/*
 * Builds the form for the attributes of a single table tag and reads it back as
 * tags::CellTagOptions. The tag name given to the constructor decides which rows are shown and is
 * handed on unchanged in the result. Two links between the widgets keep the form consistent: the
 * alignment decides whether the character fields can be edited, and choosing a colour clears the
 * None box.
 */
#include "app/tags/HTML_TD.h"

#include "app/common/DialogButtons.h"
#include "app/common/WindowPlacement.h"
#include "app/tags/TableColourGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vm::app {

namespace {

QSpinBox *numberBox(QWidget *parent, const char *name)
{
    auto *box = new QSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    // A new box starts at 0, so a number the user never touches is reported as 0.
    box->setRange(0, 9999);
    return box;
}

} // namespace

THTMLTDForm::THTMLTDForm(const QString &tagName, QWidget *parent) : QDialog(parent), m_name(tagName)
{
    setObjectName(u"HTMLTDForm"_s);
    setWindowTitle(u"Vellumark"_s);

    AlignCombo = new QComboBox(this);
    AlignCombo->setObjectName(u"AlignCombo"_s);
    AlignCombo->addItems(tags::cellAlignments());
    CharEdit = new QLineEdit(this);
    CharEdit->setObjectName(u"CharEdit"_s);
    CharOffEdit = numberBox(this, "CharOffEdit");
    VAlignCombo = new QComboBox(this);
    VAlignCombo->setObjectName(u"VAlignCombo"_s);
    VAlignCombo->addItems(tags::cellVAlignments());
    BGColourGrid = new TTableColourGrid(this);
    BGColourGrid->setObjectName(u"BGColourGrid"_s);
    NoneCheck = new QCheckBox(u"None"_s, this);
    NoneCheck->setObjectName(u"NoneCheck"_s);
    // Starts in step with the grid, which has no colour chosen yet, so an untouched form reports
    // -1 as its colour.
    NoneCheck->setChecked(true);
    AxisEdit = new QLineEdit(this);
    AxisEdit->setObjectName(u"AxisEdit"_s);
    ColspanEdit = numberBox(this, "ColspanEdit");
    RowspanEdit = numberBox(this, "RowspanEdit");
    NoWrapCheck = new QCheckBox(u"Nowrap"_s, this);
    NoWrapCheck->setObjectName(u"NoWrapCheck"_s);

    auto *form = new QFormLayout;
    form->addRow(u"Alignment"_s, AlignCombo);
    form->addRow(u"Char"_s, CharEdit);
    form->addRow(u"Charoff"_s, CharOffEdit);
    form->addRow(u"Vertical Alignment"_s, VAlignCombo);
    auto *colour = new QHBoxLayout;
    colour->addWidget(BGColourGrid);
    colour->addWidget(NoneCheck);
    form->addRow(u"Background Colour"_s, colour);
    form->addRow(u"Axis"_s, AxisEdit);
    form->addRow(u"Colspan"_s, ColspanEdit);
    form->addRow(u"Rowspan"_s, RowspanEdit);
    form->addRow(QString(), NoWrapCheck);
    // The name is compared without regard to case, so "tr" hides these rows as well as "TR". The
    // hidden widgets still exist and options() still reads them; they keep their initial empty, 0
    // and unchecked values because the user cannot reach them.
    if (tagName.compare(u"TR"_s, Qt::CaseInsensitive) == 0) {
        // The casts give the braced list a single element type; with mixed widget pointers the
        // loop's type could not be deduced.
        for (QWidget *w :
             {static_cast<QWidget *>(AxisEdit), static_cast<QWidget *>(ColspanEdit),
              static_cast<QWidget *>(RowspanEdit), static_cast<QWidget *>(NoWrapCheck)})
            form->setRowVisible(w, false);
    }

    QDialogButtonBox *buttons = dialogButtons(this);
    OKButton = addOkButton(buttons);
    CancelButton = addCancelButton(buttons);
    auto *column = new QVBoxLayout(this);
    column->addLayout(form);
    column->addWidget(buttons);

    connect(AlignCombo, &QComboBox::currentIndexChanged, this, &THTMLTDForm::alignChanged);
    // Without this a clicked colour would be ignored, because options() looks at None before it
    // looks at the grid.
    connect(BGColourGrid, &TTableColourGrid::colourChosen, this,
            [this] { NoneCheck->setChecked(false); });
    // The items were added before the signal was connected, so the enabled state has to be set
    // once by hand.
    alignChanged();
}

void THTMLTDForm::alignChanged()
{
    // Disabling does not clear the fields: text typed under CHAR is still there, and still
    // returned by options(), after another alignment is picked.
    const bool byChar = AlignCombo->currentText() == u"CHAR"_s;
    CharEdit->setEnabled(byChar);
    CharOffEdit->setEnabled(byChar);
}

tags::CellTagOptions THTMLTDForm::options() const
{
    tags::CellTagOptions o;
    o.name = m_name;
    o.align = AlignCombo->currentText();
    o.character = CharEdit->text();
    o.charOff = CharOffEdit->value();
    o.valign = VAlignCombo->currentText();
    // Ticking None overrides the grid without clearing it, so unticking it brings the earlier
    // colour back into effect.
    o.colour = NoneCheck->isChecked() ? -1 : BGColourGrid->chosen();
    o.axis = AxisEdit->text();
    o.colspan = ColspanEdit->value();
    o.rowspan = RowspanEdit->value();
    o.noWrap = NoWrapCheck->isChecked();
    return o;
}

void THTMLTDForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    centreOnWorkArea(this, parentWidget() ? parentWidget()->window() : nullptr);
}

} // namespace vm::app
