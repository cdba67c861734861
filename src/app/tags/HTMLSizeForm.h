#pragma once

#include "core/tags/TagDialogTexts.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QToolButton;

namespace vm::app {

// The form field dialog: one INPUT, TEXTAREA or BUTTON of the kind it is made for, showing only
// the fields that kind writes.
class TSizeForm : public QDialog {
    Q_OBJECT
public:
    // The image field's file chooser starts in `startFolder`; the chosen file is written as seen
    // from `documentFolder`.
    TSizeForm(tags::FieldKind kind, QString documentFolder, QString startFolder,
              QWidget *parent = nullptr);

    tags::FieldKind kind() const { return m_kind; }
    tags::FieldOptions options() const;

    QLineEdit *NameEdit = nullptr;
    QLineEdit *ValueEdit = nullptr;
    QLabel *SizeLabel = nullptr;
    QLineEdit *SizeEdit = nullptr;
    QSpinBox *SizeUpDown = nullptr;
    QLineEdit *MaxLengthEdit = nullptr;
    QLineEdit *RowsEdit = nullptr;
    QLineEdit *FileNameEdit = nullptr;
    QToolButton *FileButton = nullptr;
    QLabel *AlignLabel = nullptr;
    QComboBox *AlignCombo = nullptr;
    QCheckBox *DisabledCheck = nullptr;
    QPushButton *OKButton = nullptr;
    QPushButton *CancelButton = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    tags::FieldKind m_kind;
    QString m_documentFolder;
    QString m_startFolder;
};

} // namespace vm::app
