#pragma once

#include "core/tags/TagDialogTexts.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace vm::app {

// The division dialog: a DIV with a class of the page's style sheet, a style and an alignment.
class TDivForm : public QDialog {
    Q_OBJECT
public:
    // The class list offers the class names of `documentText`'s style elements.
    explicit TDivForm(const QString &documentText, QWidget *parent = nullptr);

    tags::DivOptions options() const;

    QComboBox *ClassCombo = nullptr;
    QLineEdit *StyleEdit = nullptr;
    QComboBox *AlignCombo = nullptr;
    QPushButton *OKButton = nullptr;
    QPushButton *CancelButton = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
};

} // namespace vm::app
