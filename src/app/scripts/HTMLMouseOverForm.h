#pragma once

#include "core/scripts/ScriptTexts.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace vm::app {

// The mouse-over button dialog: a preset set of pictures or three of the user's own, the ALT
// text, the link's address and text, and when the picture changes. OK with "&Custom Images"
// needs a normal and a mouse-over picture. File dialogs start in `startFolder`.
class TMouseOverForm : public QDialog {
    Q_OBJECT
public:
    explicit TMouseOverForm(const QString &startFolder, QWidget *parent = nullptr);

    QRadioButton *Preset1 = nullptr;
    QRadioButton *Preset2 = nullptr;
    QRadioButton *Preset3 = nullptr;
    QRadioButton *CustomImages = nullptr;
    QLineEdit *NormalImageEdit = nullptr;
    QLineEdit *OverImageEdit = nullptr;
    QLineEdit *OnImageEdit = nullptr;
    QToolButton *NormalBrowseButton = nullptr;
    QToolButton *OverBrowseButton = nullptr;
    QToolButton *OnBrowseButton = nullptr;
    QLineEdit *AltTextEdit = nullptr;
    QLineEdit *URLEdit = nullptr;
    QToolButton *URLBrowseButton = nullptr;
    QLineEdit *LinkTextEdit = nullptr;
    QCheckBox *TextIsLinkCheck = nullptr;
    QRadioButton *ChangeMouseOver = nullptr;
    QRadioButton *ChangeClick = nullptr;
    QRadioButton *ChangeBoth = nullptr;
    QPushButton *OKButton = nullptr;
    QPushButton *CancelButton = nullptr;

    // 1 to 3 for a preset, 0 for the user's own pictures.
    int preset() const;
    scripts::ChangeOn changeOn() const;
    // The link's address as the page refers to it; set by the command from the chosen file.
    std::function<QString(const QString &path)> referenceOf;

    void ImageGroupClick();
    void LinkTextEditChange();
    void accept() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void browseImage(QLineEdit *edit);
    void URLBrowseButtonClick();
    QString m_startFolder;
};

} // namespace vm::app
