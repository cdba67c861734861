/*
 * Gathers up to three faces, a colour and an optional size for a font tag. Faces and size are read
 * from their widgets when options() is called. The colour is kept in m_colour instead, which both
 * the grid and the "More..." button write, so it stays empty until one of them has been used.
 */
#include "app/tags/HTMLFontTag.h"

#include "app/common/DialogButtons.h"
#include "app/common/UserInteraction.h"
#include "app/common/WindowPlacement.h"
#include "app/tags/TableColourGrid.h"
#include "core/tags/TableModel.h"
#include "core/tags/TagTexts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vm::app {

THTMLFontTagForm::THTMLFontTagForm(bool baseFont, QWidget *parent)
    : QDialog(parent), m_baseFont(baseFont)
{
    setObjectName(u"FontTagForm"_s);
    setWindowTitle(u"Vellumark - Font"_s);
    auto *fields = new QFormLayout;
    const QStringList families = QFontDatabase::families();
    for (int i = 0; i < 3; ++i) {
        FaceCombos[i] = new QComboBox(this);
        FaceCombos[i]->setObjectName(u"FaceCombo%1"_s.arg(i + 1));
        FaceCombos[i]->setEditable(true);
        // The empty entry lets the user go back to no face after picking a font from the list.
        FaceCombos[i]->addItem(QString());
        FaceCombos[i]->addItems(families);
        FaceCombos[i]->setCurrentText(QString());
        fields->addRow(u" Face "_s, FaceCombos[i]);
    }
    ColourGrid = new TTableColourGrid(this);
    MoreButton = new QToolButton(this);
    MoreButton->setObjectName(u"MoreButton"_s);
    MoreButton->setText(u"More..."_s);
    auto *colour = new QHBoxLayout;
    colour->addWidget(ColourGrid);
    colour->addWidget(MoreButton);
    fields->addRow(u"Colour"_s, colour);
    SizeEdit = new QSpinBox(this);
    SizeEdit->setObjectName(u"SizeEdit"_s);
    SizeEdit->setRange(1, 7);
    SizeEdit->setValue(2);
    SizeCheck = new QCheckBox(this);
    SizeCheck->setObjectName(u"SizeCheck"_s);
    auto *size = new QHBoxLayout;
    size->addWidget(SizeEdit);
    size->addWidget(SizeCheck);
    fields->addRow(u"&Size"_s, size);
    QDialogButtonBox *buttons = dialogButtons(this);
    OKButton = addOkButton(buttons);
    CancelButton = addCancelButton(buttons);
    auto *column = new QVBoxLayout(this);
    column->addLayout(fields);
    column->addWidget(buttons);

    connect(ColourGrid, &TTableColourGrid::colourChosen, this, [this](int index) {
        // The grid's index is used directly in the colour table, so the grid must keep the same
        // order as tags::tableColours().
        m_colour = QString::fromLatin1(tags::tableColours()[index].name);
    });
    connect(MoreButton, &QToolButton::clicked, this, [this] {
        // An empty answer from the colour chooser leaves the earlier colour in place.
        if (const auto chosen = userInteraction().chooseColour(0)) {
            m_colour = tags::colourValue(*chosen);
            ColourGrid->choose(tags::tableColourIndex(m_colour));
        }
    });
}

tags::FontOptions THTMLFontTagForm::options() const
{
    tags::FontOptions o;
    o.baseFont = m_baseFont;
    // The spin box holds a number from 1 to 7 at all times, so the check box is what tells a
    // wanted size from none.
    if (SizeCheck->isChecked())
        o.size = SizeEdit->value();
    o.colour = m_colour;
    // Positions are kept: with the first and third boxes filled, faces[1] stays empty. A box with
    // only spaces counts as empty.
    for (int i = 0; i < 3; ++i)
        o.faces[i] = FaceCombos[i]->currentText().trimmed();
    return o;
}

void THTMLFontTagForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    centreOnWorkArea(this, parentWidget() ? parentWidget()->window() : nullptr);
}

} // namespace vm::app
