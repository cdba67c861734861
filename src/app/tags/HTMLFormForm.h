#pragma once

#include "core/tags/TagDialogTexts.h"

#include <QDialog>

class QComboBox;
class QPushButton;

namespace vm::app {

// The form dialog: a FORM with its action, method and encoding.
class TFormForm : public QDialog {
    Q_OBJECT
public:
    explicit TFormForm(QWidget *parent = nullptr);

    tags::FormOptions options() const;

    QComboBox *ActionCombo = nullptr;
    QComboBox *MethodCombo = nullptr;
    QComboBox *EnctypeCombo = nullptr;
    QPushButton *OKButton = nullptr;
    QPushButton *CancelButton = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
};

} // namespace vm::app
