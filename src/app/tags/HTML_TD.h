#pragma once

#include "core/tags/TableTexts.h"

#include <QDialog>

#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace vm::app {

class TTableColourGrid;

// The cell dialog: every attribute of one TH, TR or TD start tag. For a row the axis, the spans
// and no-wrap are hidden.
class THTMLTDForm : public QDialog {
    Q_OBJECT
public:
    explicit THTMLTDForm(const QString &tagName, QWidget *parent = nullptr);

    tags::CellTagOptions options() const;

    QComboBox *AlignCombo = nullptr;
    QLineEdit *CharEdit = nullptr;
    QSpinBox *CharOffEdit = nullptr;
    QComboBox *VAlignCombo = nullptr;
    TTableColourGrid *BGColourGrid = nullptr;
    QCheckBox *NoneCheck = nullptr;
    QLineEdit *AxisEdit = nullptr;
    QSpinBox *ColspanEdit = nullptr;
    QSpinBox *RowspanEdit = nullptr;
    QCheckBox *NoWrapCheck = nullptr;
    QPushButton *OKButton = nullptr;
    QPushButton *CancelButton = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void alignChanged();

    QString m_name;
};

} // namespace vm::app
