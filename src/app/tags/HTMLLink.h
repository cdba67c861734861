#pragma once

#include "core/tags/TagDialogTexts.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace vm::app {

// The link dialog: a hypertext link, an anchor, a style sheet link or a base link.
class TLinkForm : public QDialog {
    Q_OBJECT
public:
    // The link text starts as `selectedText`; a chosen file's reference is seen from
    // `documentFolder`.
    TLinkForm(const QString &selectedText, QString documentFolder, QWidget *parent = nullptr);

    tags::LinkOptions options() const;

    QRadioButton *HypertextRadio = nullptr;
    QRadioButton *AnchorRadio = nullptr;
    QRadioButton *StyleSheetRadio = nullptr;
    QRadioButton *BaseRadio = nullptr;
    QLineEdit *URLEdit = nullptr;
    QToolButton *BrowseButton = nullptr;
    QLineEdit *LinkTextEdit = nullptr;
    QLineEdit *TargetEdit = nullptr;
    QPushButton *OKButton = nullptr;
    QPushButton *CancelButton = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void kindChanged();

    QString m_folder;
};

} // namespace vm::app
