/*
 * Declares the dialog that collects the attributes of an HR tag and returns them as one value.
 */
#pragma once

#include "core/tags/TagDialogTexts.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace vm::app {

// The rule dialog: an HR with its size, width, alignment and shade.
class TRuleForm : public QDialog {
    Q_OBJECT
public:
    explicit TRuleForm(QWidget *parent = nullptr);

    // Reads the widgets as they stand at the call; it stores nothing and changes nothing.
    tags::RuleOptions options() const;

    QLineEdit *SizeEdit = nullptr;
    // Writes its number into SizeEdit when it changes; options() does not read it.
    QSpinBox *SizeUpDown = nullptr;
    QLineEdit *WidthEdit = nullptr;
    QSpinBox *WidthUpDown = nullptr;
    QCheckBox *PercentCheck = nullptr;
    QComboBox *AlignCombo = nullptr;
    QCheckBox *NoShadeCheck = nullptr;
    QPushButton *OKButton = nullptr;
    QPushButton *CancelButton = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
};

} // namespace vm::app
