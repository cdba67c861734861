/*
 * Declares a dialog whose input widgets are public members, so that code outside the class can
 * fill and read them directly, while options() gathers their present contents into one value.
 */
#pragma once

#include "core/tags/TagDialogTexts.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace vm::app {

// The applet dialog: an APPLET or OBJECT with its code, size, spacing and parameters.
class TAppletForm : public QDialog {
    Q_OBJECT
public:
    explicit TAppletForm(QWidget *parent = nullptr);

    // Can be called at any time, before or after the dialog closes; later edits do not change a
    // value already returned.
    tags::AppletOptions options() const;

    QRadioButton *AppletRadio = nullptr;
    QRadioButton *ObjectRadio = nullptr;
    QLineEdit *CodeEdit = nullptr;
    QLineEdit *CodeBaseEdit = nullptr;
    QLineEdit *ArchiveEdit = nullptr;
    QLineEdit *AltEdit = nullptr;
    QLineEdit *WidthEdit = nullptr;
    QLineEdit *HeightEdit = nullptr;
    QCheckBox *PercentCheck = nullptr;
    QLineEdit *HSpaceEdit = nullptr;
    QLineEdit *VSpaceEdit = nullptr;
    QComboBox *AlignCombo = nullptr;
    // Column 0 holds the parameter's name and column 1 its value; options() relies on this order.
    QTableWidget *ParamGrid = nullptr;
    QPushButton *AddButton = nullptr;
    QPushButton *DeleteButton = nullptr;
    QPushButton *OKButton = nullptr;
    QPushButton *CancelButton = nullptr;

protected:
    // Positions the dialog, which needs the parent's window at the time of showing.
    void showEvent(QShowEvent *event) override;
};

} // namespace vm::app
