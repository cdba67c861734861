#pragma once

#include <QWidget>

#include <array>

class QToolButton;

namespace vm::app {

// The 16-colour grid of the table dialogs: two rows of eight cells in the order of
// tags::tableColours(); clicking a cell chooses its colour.
class TTableColourGrid : public QWidget {
    Q_OBJECT
public:
    explicit TTableColourGrid(QWidget *parent = nullptr);

    // The chosen colour's index, -1 for none.
    int chosen() const { return m_chosen; }
    void choose(int index);
    QToolButton *cell(int index) const { return m_cells.at(index); }

signals:
    void colourChosen(int index);

private:
    std::array<QToolButton *, 16> m_cells{};
    int m_chosen = -1;
};

} // namespace vm::app
