#pragma once

#include "core/tags/TextToTable.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace vm::app {

// The Text to Table options: the three separators, the vertical alignment, the non-breaking
// symbol, the header row, the pattern line and the compact format.
class TTextToTableForm : public QDialog {
    Q_OBJECT
public:
    explicit TTextToTableForm(QWidget *parent = nullptr);

    // An empty field gives its default character.
    tags::TextToTableOptions options() const;

    QLineEdit *ColSepEdit = nullptr;
    QLineEdit *RAColSepEdit = nullptr;
    QLineEdit *CAColSepEdit = nullptr;
    QComboBox *VertAlignCombo = nullptr;
    QLineEdit *NoBreakSymbolEdit = nullptr;
    QCheckBox *HeaderCheck = nullptr;
    QCheckBox *TopIsTemplateCheck = nullptr;
    QCheckBox *CompactFormatCheck = nullptr;
    QPushButton *OKButton = nullptr;
    QPushButton *CancelButton = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
};

} // namespace vm::app
