/*
 * Builds the body dialog and turns its state into a BodyOptions value. The constructor makes five
 * rows, one for a colour, and ties the widgets of row i to m_values[i], which holds the text of
 * the colour last picked there. A pick in the grid or through the More button writes that entry,
 * and options() copies it out for the rows whose box is ticked. The background image and its Fixed
 * box are read straight from their widgets.
 */
#include "app/tags/HTMLBodyForm.h"

#include "app/common/DialogButtons.h"
#include "app/common/UserInteraction.h"
#include "app/common/WindowPlacement.h"
#include "app/tags/TableColourGrid.h"
#include "core/shell/RelativeReference.h"
#include "core/tags/TableModel.h"
#include "core/tags/TagTexts.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vm::app {

TBodyForm::TBodyForm(QString documentFolder, QWidget *parent)
    : QDialog(parent), m_folder(std::move(documentFolder))
{
    setObjectName(u"BodyForm"_s);
    setWindowTitle(u"Vellumark - Body Tags"_s);
    auto *column = new QVBoxLayout(this);
    auto *image = new QHBoxLayout;
    auto *imageLabel = new QLabel(u"&Background image"_s, this);
    BgImageEdit = new QLineEdit(this);
    BgImageEdit->setObjectName(u"BgImageEdit"_s);
    imageLabel->setBuddy(BgImageEdit);
    BgImageButton = new QToolButton(this);
    BgImageButton->setObjectName(u"BgImageButton"_s);
    BgImageButton->setText(u"..."_s);
    FixedCheckBox = new QCheckBox(u"&Fixed"_s, this);
    FixedCheckBox->setObjectName(u"FixedCheckBox"_s);
    image->addWidget(imageLabel);
    image->addWidget(BgImageEdit);
    image->addWidget(BgImageButton);
    image->addWidget(FixedCheckBox);
    column->addLayout(image);

    // Both arrays follow the order of the Colour enum, as do the targets in options(); a change of
    // order in one place has to be made in all of them.
    const char *labels[] = {"Background &colour", "Text colour", "Link colour",
                            "Active link colour", "Visited link colour"};
    const char *names[] = {"BgColourCheck", "TextColourCheck", "LinkColourCheck",
                           "ActiveColourCheck", "VisitedColourCheck"};
    auto *grid = new QGridLayout;
    for (int i = 0; i < 5; ++i) {
        ColourChecks[i] = new QCheckBox(QString::fromLatin1(labels[i]), this);
        ColourChecks[i]->setObjectName(QString::fromLatin1(names[i]));
        ColourGrids[i] = new TTableColourGrid(this);
        MoreButtons[i] = new QToolButton(this);
        MoreButtons[i]->setText(u"More..."_s);
        grid->addWidget(ColourChecks[i], i, 0);
        grid->addWidget(ColourGrids[i], i, 1);
        grid->addWidget(MoreButtons[i], i, 2);
        // The row number is captured by value because the loop variable is gone by the time the
        // signal arrives. The index is a position in tableColours(), whose name for the colour
        // becomes the stored text.
        connect(ColourGrids[i], &TTableColourGrid::colourChosen, this, [this, i](int index) {
            m_values[i] = QString::fromLatin1(tags::tableColours()[index].name);
        });
        connect(MoreButtons[i], &QToolButton::clicked, this, [this, i] {
            // An empty answer leaves the row's value and its grid as they were. Otherwise the
            // value is stored first, since the grid's new index is worked out from it.
            if (const auto chosen = userInteraction().chooseColour(0)) {
                m_values[i] = tags::colourValue(*chosen);
                ColourGrids[i]->choose(tags::tableColourIndex(m_values[i]));
            }
        });
    }
    column->addLayout(grid);
    QDialogButtonBox *buttons = dialogButtons(this);
    OKButton = addOkButton(buttons);
    CancelButton = addCancelButton(buttons);
    column->addWidget(buttons);

    connect(BgImageButton, &QToolButton::clicked, this, [this] {
        FileDialogRequest request;
        request.caption = u"Background image"_s;
        // The same folder starts the chooser and serves as the base of the reference, so the edit
        // receives a path relative to the document's folder, not the full path picked.
        request.folder = m_folder;
        if (const auto answer = userInteraction().openFileDialog(request);
            answer && !answer->paths.isEmpty())
            BgImageEdit->setText(shell::relativeReference(answer->paths.front(), m_folder));
    });
}

tags::BodyOptions TBodyForm::options() const
{
    tags::BodyOptions o;
    o.background = BgImageEdit->text();
    o.fixed = FixedCheckBox->isChecked();
    QString *targets[] = {&o.bgColour, &o.text, &o.link, &o.activeLink, &o.visitedLink};
    for (int i = 0; i < 5; ++i) {
        // A row that is off leaves its field as BodyOptions made it, though its colour stays in
        // m_values and counts again once the box is ticked.
        if (ColourChecks[i]->isChecked())
            *targets[i] = m_values[i];
    }
    return o;
}

void TBodyForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    centreOnWorkArea(this, parentWidget() ? parentWidget()->window() : nullptr);
}

} // namespace vm::app
