/*
 * Declares a dialog whose public widget pointers are set once by the constructor and owned through
 * Qt's parent tree, so callers may read or change the controls but must not delete them.
 */
#pragma once

#include "core/tags/TagDialogTexts.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableWidget;

namespace vm::app {

// The list dialog: an unordered, ordered, definition, menu or directory list with its items.
class TListForm : public QDialog {
    Q_OBJECT
public:
    // Every item line begins with `indent`.
    explicit TListForm(QString indent, QWidget *parent = nullptr);

    tags::ListOptions options() const;

    QRadioButton *UnorderedRadio = nullptr;
    QRadioButton *OrderedRadio = nullptr;
    QRadioButton *DefinitionRadio = nullptr;
    QRadioButton *MenuRadio = nullptr;
    QRadioButton *DirectoryRadio = nullptr;
    QGroupBox *BulletGroup = nullptr;
    QRadioButton *DiscRadio = nullptr;
    QRadioButton *CircleRadio = nullptr;
    QRadioButton *SquareRadio = nullptr;
    QComboBox *TypeCombo = nullptr;
    QSpinBox *StartEdit = nullptr;
    QCheckBox *CompactCheck = nullptr;
    QSpinBox *RowsEdit = nullptr;
    QTableWidget *ItemGrid = nullptr;
    QPushButton *OKButton = nullptr;
    QPushButton *CancelButton = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Must run after each change of list kind, since the enabled states are not worked out
    // anywhere else.
    void kindChanged();
    tags::ListKind kind() const;

    // Set at construction and handed on by options().
    QString m_indent;
};

} // namespace vm::app
