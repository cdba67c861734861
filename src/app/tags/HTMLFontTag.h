#pragma once

#include "core/tags/TagDialogTexts.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QPushButton;
class QSpinBox;
class QToolButton;

namespace vm::app {

class TTableColourGrid;

// The font dialog: a FONT or BASEFONT tag with up to three faces (the system's fonts), a colour
// and a size.
class THTMLFontTagForm : public QDialog {
    Q_OBJECT
public:
    explicit THTMLFontTagForm(bool baseFont, QWidget *parent = nullptr);

    tags::FontOptions options() const;

    std::array<QComboBox *, 3> FaceCombos{};
    TTableColourGrid *ColourGrid = nullptr;
    QToolButton *MoreButton = nullptr;
    QSpinBox *SizeEdit = nullptr;
    QCheckBox *SizeCheck = nullptr;
    QPushButton *OKButton = nullptr;
    QPushButton *CancelButton = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool m_baseFont;
    QString m_colour;
};

} // namespace vm::app
