#pragma once

#include "core/tags/TagDialogTexts.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace vm::app {

class TTableColourGrid;

// The body dialog: a background image and five colours, each switched on by its box.
class TBodyForm : public QDialog {
    Q_OBJECT
public:
    // `documentFolder`: the base of a chosen background image's reference and where the
    // chooser starts.
    explicit TBodyForm(QString documentFolder, QWidget *parent = nullptr);

    tags::BodyOptions options() const;

    enum Colour { Background, Text, Link, Active, Visited };
    QLineEdit *BgImageEdit = nullptr;
    QToolButton *BgImageButton = nullptr;
    QCheckBox *FixedCheckBox = nullptr;
    std::array<QCheckBox *, 5> ColourChecks{};
    std::array<TTableColourGrid *, 5> ColourGrids{};
    std::array<QToolButton *, 5> MoreButtons{};
    QPushButton *OKButton = nullptr;
    QPushButton *CancelButton = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QString m_folder;
    std::array<QString, 5> m_values;
};

} // namespace vm::app
