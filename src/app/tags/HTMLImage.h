#pragma once

#include "core/tags/TagDialogTexts.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace vm::app {

// The image dialog: an IMG tag with its source, alternative text, map, low-resolution source,
// size, border, spacing and alignment. Leaving the image field fills the size from the picture.
class TImageForm : public QDialog {
    Q_OBJECT
public:
    // References are written from `documentFolder`, and typed ones found from it.
    explicit TImageForm(QString documentFolder, QWidget *parent = nullptr);

    tags::ImageOptions options() const;
    // Fills width and height from the picture the image field names.
    void fillSize();

    QLineEdit *ImageEdit = nullptr;
    QToolButton *ImageButton = nullptr;
    QCheckBox *FullPathCheck = nullptr;
    QLineEdit *AltEdit = nullptr;
    QLineEdit *MapEdit = nullptr;
    QCheckBox *IsMapCheck = nullptr;
    QLineEdit *LowSrcEdit = nullptr;
    QToolButton *LowSrcButton = nullptr;
    QCheckBox *LowSrcFullPathCheck = nullptr;
    QLineEdit *WidthEdit = nullptr;
    QLineEdit *HeightEdit = nullptr;
    QLineEdit *BorderEdit = nullptr;
    QLineEdit *HSpaceEdit = nullptr;
    QLineEdit *VSpaceEdit = nullptr;
    QComboBox *AlignCombo = nullptr;
    QPushButton *OKButton = nullptr;
    QPushButton *CancelButton = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QString chooseFile(QLineEdit *field, QString *fullPath);

    QString m_folder;
    QString m_imagePath;  // the chosen image's full path
    QString m_lowSrcPath; // the chosen low-resolution image's full path
};

} // namespace vm::app
