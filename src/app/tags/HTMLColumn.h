#pragma once

#include "core/tags/TableTexts.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace vm::app {

// The column dialog: a COLGROUP or COL start tag with its alignment, span and width.
class THTMLColumnForm : public QDialog {
    Q_OBJECT
public:
    // Opens with "<COL&GROUP>" chosen for a column group, "<&COL>" otherwise; no alignment
    // chosen, the width empty.
    explicit THTMLColumnForm(bool colgroup, QWidget *parent = nullptr);

    tags::ColumnTagOptions options() const;

    QRadioButton *ColgroupCheck = nullptr;
    QRadioButton *ColCheck = nullptr;
    QRadioButton *LeftRadio = nullptr;
    QRadioButton *CentreRadio = nullptr;
    QRadioButton *RightRadio = nullptr;
    QRadioButton *JustifyRadio = nullptr;
    QRadioButton *CharRadio = nullptr;
    QLineEdit *CharEdit = nullptr;
    QSpinBox *CharOffEdit = nullptr;
    QRadioButton *TopRadio = nullptr;
    QRadioButton *MiddleRadio = nullptr;
    QRadioButton *BottomRadio = nullptr;
    QRadioButton *BaselineRadio = nullptr;
    QSpinBox *SpanEdit = nullptr;
    QLineEdit *WidthEdit = nullptr;
    QCheckBox *PercentCheck = nullptr;
    QPushButton *OKButton = nullptr;
    QPushButton *CancelButton = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void charChanged();
};

} // namespace vm::app
