#pragma once

#include "core/tags/TagDialogTexts.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace vm::app {

// The multimedia dialog: an EMBED with its file, size, visibility, start and looping.
class TSoundForm : public QDialog {
    Q_OBJECT
public:
    // The file chooser starts in `startFolder`; the chosen file is written as seen from
    // `documentFolder`.
    TSoundForm(QString documentFolder, QString startFolder, QWidget *parent = nullptr);

    tags::SoundOptions options() const;

    QLineEdit *FileEdit = nullptr;
    QToolButton *FileButton = nullptr;
    QLineEdit *WidthEdit = nullptr;
    QLineEdit *HeightEdit = nullptr;
    QCheckBox *HiddenCheck = nullptr;
    QCheckBox *AutostartCheck = nullptr;
    QCheckBox *ContinuousCheck = nullptr;
    QLineEdit *LoopEdit = nullptr;
    QPushButton *OKButton = nullptr;
    QPushButton *CancelButton = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QString m_documentFolder;
    QString m_startFolder;
};

} // namespace vm::app
