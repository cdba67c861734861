/*
 * Asks for a picture and a map name, checks that the picture can be read, and hands it to an
 * editor window through the `runEditor` callback. The text in ImageEdit is resolved against the
 * document folder, both for a typed path and for the reference Browse writes there. A bad path or
 * an unreadable picture leaves the dialog open for another try; otherwise the editor's answer
 * decides how the dialog ends.
 */
#include "app/imagemap/IMSelectImage.h"

#include "app/common/DialogButtons.h"
#include "app/common/UserInteraction.h"
#include "core/imagemap/ImageSize.h"
#include "core/shell/RelativeReference.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vm::app {

TImageSelectForm::TImageSelectForm(QString documentFolder, QString browseFolder, QWidget *parent)
    : QDialog(parent), m_documentFolder(std::move(documentFolder)),
      m_browseFolder(std::move(browseFolder))
{
    setObjectName(u"ImageSelectForm"_s);
    setWindowTitle(u"Image Map"_s);
    ImageEdit = new QLineEdit(this);
    ImageEdit->setObjectName(u"ImageEdit"_s);
    ImageEdit->setMinimumWidth(280);
    BrowseButton = new QPushButton(u"..."_s, this);
    BrowseButton->setObjectName(u"BrowseButton"_s);
    // Keeps Enter in a text field from opening the file dialog.
    BrowseButton->setAutoDefault(false);
    MapNameEdit = new QLineEdit(u"imagemap"_s, this);
    MapNameEdit->setObjectName(u"MapNameEdit"_s);
    auto *imageLabel = new QLabel(u"Select image for imagemap"_s, this);
    imageLabel->setBuddy(ImageEdit);
    auto *nameLabel = new QLabel(u"Map Name"_s, this);
    nameLabel->setBuddy(MapNameEdit);
    QDialogButtonBox *buttons = dialogButtons(this);
    OKButton = addOkButton(buttons);
    CancelButton = addCancelButton(buttons);
    // OK decides for itself whether the dialog ends; Cancel and Escape end it as cancelled.
    disconnect(buttons, &QDialogButtonBox::accepted, this, nullptr);
    connect(OKButton, &QPushButton::clicked, this, &TImageSelectForm::OKButtonClick);

    auto *image = new QHBoxLayout;
    image->addWidget(ImageEdit);
    image->addWidget(BrowseButton);
    auto *column = new QVBoxLayout(this);
    column->addWidget(imageLabel);
    column->addLayout(image);
    column->addWidget(nameLabel);
    column->addWidget(MapNameEdit);
    column->addWidget(buttons);
    connect(BrowseButton, &QPushButton::clicked, this, &TImageSelectForm::BrowseButtonClick);
}

QString TImageSelectForm::picturePath() const
{
    // An absolute path in the field is kept as it is; a relative one counts from the document
    // folder. With "/site/pages" and "../img/a.png" the result is "/site/img/a.png".
    return QDir::cleanPath(QDir(m_documentFolder).absoluteFilePath(ImageEdit->text().trimmed()));
}

void TImageSelectForm::BrowseButtonClick()
{
    FileDialogRequest request;
    request.caption = u"Open"_s;
    request.folder = m_browseFolder;
    request.filters = {u"Image files (*.gif *.jpg *.jpeg *.png *.bmp)"_s,
                       u"GIF Files (*.gif)"_s,
                       u"JPEG Files (*.jpg *.jpeg)"_s,
                       u"PNG Files (*.png)"_s,
                       u"Bitmap Files (*.bmp)"_s,
                       u"All files (*)"_s};
    const auto answer = userInteraction().openFileDialog(request);
    // A cancelled file dialog leaves the text of ImageEdit untouched.
    if (!answer || answer->paths.isEmpty())
        return;
    ImageEdit->setText(shell::relativeReference(answer->paths.front(), m_documentFolder));
}

void TImageSelectForm::OKButtonClick()
{
    // Blank text would resolve to the document folder itself, so it is caught first and ends the
    // dialog as cancelled, without a message.
    if (ImageEdit->text().trimmed().isEmpty()) {
        reject();
        return;
    }
    const QString path = picturePath();
    const QString shown = QDir::toNativeSeparators(path);
    // isFile() also turns down a folder. The dialog stays open after the message.
    if (!QFileInfo(path).isFile()) {
        showMessage(QString::fromLatin1(imagemap::CannotFindImageFile) + shown, MessageIcon::Error);
        return;
    }
    // The picture as its file holds it: no turn from its orientation tag, so that its pixels
    // are the ones its size in the markup counts.
    QImageReader reader(path);
    reader.setAutoTransform(false);
    const QImage picture = reader.read();
    if (picture.isNull()) {
        showMessage(u"Cannot read the picture "_s + shown + u": "_s + reader.errorString(),
                    MessageIcon::Error);
        return;
    }
    // An unset `runEditor` counts as false, so the dialog then ends rejected instead of calling an
    // empty function.
    const bool done = runEditor && runEditor(picture, path);
    if (done)
        accept();
    else
        reject();
}

void TImageSelectForm::CancelButtonClick()
{
    reject();
}

} // namespace vm::app
