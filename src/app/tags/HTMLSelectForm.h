#pragma once

#include "core/tags/TagDialogTexts.h"

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

namespace vm::app {

// The select dialog: a SELECT with its name, visible item count and one OPTION per line.
class TSelectForm : public QDialog {
    Q_OBJECT
public:
    explicit TSelectForm(QWidget *parent = nullptr);

    tags::SelectOptions options() const;

    QLineEdit *NameEdit = nullptr;
    QSpinBox *SizeEdit = nullptr;
    QPlainTextEdit *ValuesMemo = nullptr;
    QPushButton *OKButton = nullptr;
    QPushButton *CancelButton = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
};

} // namespace vm::app
