/*
 * Shows the table colours as a block of checkable buttons in which at most one is checked. A click
 * goes through choose(), which updates the stored index and the buttons, and is then announced
 * with colourChosen().
 */
#include "app/tags/TableColourGrid.h"

#include "core/tags/TableModel.h"

#include <QColor>
#include <QGridLayout>
#include <QToolButton>

namespace vm::app {

TTableColourGrid::TTableColourGrid(QWidget *parent) : QWidget(parent)
{
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(1, 1, 1, 1);
    grid->setSpacing(1);
    const auto &colours = tags::tableColours();
    for (int i = 0; i < int(colours.size()); ++i) {
        auto *b = new QToolButton(this);
        b->setObjectName(QStringLiteral("Colour%1").arg(i));
        b->setToolTip(QString::fromLatin1(colours[i].name));
        b->setAccessibleName(QString::fromLatin1(colours[i].name));
        b->setCheckable(true);
        b->setAutoRaise(true);
        b->setFixedSize(18, 18);
        b->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: 1px solid gray; }"
                                        "QToolButton:checked { border: 2px solid black; }")
                             .arg(QString::fromLatin1(colours[i].code)));
        // The signal comes after choose(), so a receiver already sees the new chosen(). Calling
        // choose() from code emits nothing.
        connect(b, &QToolButton::clicked, this, [this, i] {
            choose(i);
            emit colourChosen(i);
        });
        // Index 10 lands in row 1, column 2.
        grid->addWidget(b, i / 8, i % 8);
        m_cells[i] = b;
    }
}

void TTableColourGrid::choose(int index)
{
    // An index outside the array, such as -1 or 16, clears the choice.
    m_chosen = index >= 0 && index < int(m_cells.size()) ? index : -1;
    // Setting every button also re-checks a chosen one that a second click has just toggled off.
    for (int i = 0; i < int(m_cells.size()); ++i)
        m_cells[i]->setChecked(i == m_chosen);
}

} // namespace vm::app
