#pragma once

#include "core/tags/TextTransforms.h"

#include <QDialog>

class QPushButton;
class QRadioButton;

namespace vm::app {

// The change-case dialog: the five ways to change the selection's case, UPPER CASE first.
// Made for one use, so it always opens on UPPER CASE.
class TChangeCaseForm : public QDialog {
    Q_OBJECT
public:
    explicit TChangeCaseForm(QWidget *parent = nullptr);

    // The way chosen.
    tags::CaseMode mode() const;

    QRadioButton *UCButton = nullptr;
    QRadioButton *LCButton = nullptr;
    QRadioButton *SCButton = nullptr;
    QRadioButton *ICButton = nullptr;
    QRadioButton *TCButton = nullptr;
    QPushButton *OKButton = nullptr;
    QPushButton *CancelButton = nullptr;
};

} // namespace vm::app
