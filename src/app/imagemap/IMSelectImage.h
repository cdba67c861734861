#pragma once

// Room app/imagemap: the image map editor's windows (the image dialog, the editor window and the
// area dialog) and the picture sizes for markup. Its commands stand in app/imagemap/commands.

#include <QDialog>
#include <QImage>
#include <QString>

#include <functional>

class QLineEdit;
class QPushButton;

namespace vm::app {

// The image dialog of the image map editor: the picture and the map's name. OK reads the
// picture once and hands it to the editor window; the dialog ends accepted only when the
// editor window ended with OK.
class TImageSelectForm : public QDialog {
    Q_OBJECT
public:
    // `documentFolder`: what a relative picture path counts from and what Browse writes its
    // reference from. `browseFolder`: where the open-file dialog starts (the file panel's).
    TImageSelectForm(QString documentFolder, QString browseFolder, QWidget *parent = nullptr);

    // Shows the editor window over `picture` (read from `path`, absolute) and says whether it
    // ended with OK.
    std::function<bool(const QImage &picture, const QString &path)> runEditor;

    // The picture's file as the text of ImageEdit names it from the document folder.
    QString picturePath() const;

    void BrowseButtonClick();
    void OKButtonClick();
    void CancelButtonClick();

    QLineEdit *ImageEdit;
    QPushButton *BrowseButton;
    QLineEdit *MapNameEdit;
    QPushButton *OKButton;
    QPushButton *CancelButton;

private:
    QString m_documentFolder;
    QString m_browseFolder;
};

} // namespace vm::app
