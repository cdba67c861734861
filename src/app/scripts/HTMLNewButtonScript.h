#pragma once

#include "core/scripts/ScriptTexts.h"

#include <QDialog>

class QDateEdit;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QToolButton;

namespace vm::app {

// The time-limited image dialog: the days the picture is shown, the picture, its ALT text, the
// text written after it and the first day (a calendar field, today at each opening). Its file
// dialog starts in `startFolder`.
class TNewButtonScriptForm : public QDialog {
    Q_OBJECT
public:
    explicit TNewButtonScriptForm(const QString &startFolder, QWidget *parent = nullptr);

    QSpinBox *PeriodEdit = nullptr;
    QLineEdit *ImageEdit = nullptr;
    QToolButton *ImageBrowseButton = nullptr;
    QLineEdit *AltTextEdit = nullptr;
    QLineEdit *AdditionalTextEdit = nullptr;
    QDateEdit *DateEdit = nullptr;
    QPushButton *OKButton = nullptr;
    QPushButton *CancelButton = nullptr;

    void ImageBrowseButtonClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QString m_startFolder;
};

} // namespace vm::app
