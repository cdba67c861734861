#pragma once

#include "core/tags/TagDialogTexts.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace vm::app {

// The mail-to dialog: a link to an address, with an optional subject.
class TMailToForm : public QDialog {
    Q_OBJECT
public:
    explicit TMailToForm(const QString &selectedText, QWidget *parent = nullptr);

    tags::MailToOptions options() const;

    QLineEdit *AddressEdit = nullptr;
    QLineEdit *LinkTextEdit = nullptr;
    QLineEdit *SubjectEdit = nullptr;
    QPushButton *OKButton = nullptr;
    QPushButton *CancelButton = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
};

} // namespace vm::app
