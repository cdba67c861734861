/*
 * Declares a dialog that only gathers the values of an inline frame and returns them; turning them
 * into a tag is left to its user.
 */
#pragma once

#include "core/tags/TagDialogTexts.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace vm::app {

// The inline frame dialog: an IFRAME with its source, scrolling, margins, size and border.
class TIFrameForm : public QDialog {
    Q_OBJECT
public:
    explicit TIFrameForm(QWidget *parent = nullptr);

    tags::IFrameOptions options() const;

    // The input widgets are children of the dialog, which deletes them; being public, they can be
    // preset or read directly.
    QLineEdit *NameEdit = nullptr;
    QLineEdit *URLEdit = nullptr;
    QComboBox *ScrollingCombo = nullptr;
    QLineEdit *MarginHeightEdit = nullptr;
    QLineEdit *MarginWidthEdit = nullptr;
    QLineEdit *HeightEdit = nullptr;
    QLineEdit *WidthEdit = nullptr;
    QCheckBox *FrameBorderCheck = nullptr;
    QComboBox *AlignCombo = nullptr;
    QPushButton *OKButton = nullptr;
    QPushButton *CancelButton = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
};

} // namespace vm::app
