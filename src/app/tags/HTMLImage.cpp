/*
 * Collects the attributes of an image tag and fills in the picture's width and height from the
 * file itself. A browse button stores the chosen file's full path in a member and shows a
 * reference relative to the document folder in the edit. Typing in that edit clears the stored
 * path, so a stored path belongs to a file picked in the dialog, and an empty one means that the
 * text has to be resolved against the document folder. Both fillSize() and options() depend on
 * this rule.
 */
#include "app/tags/HTMLImage.h"

#include "app/common/DialogButtons.h"
#include "app/common/UserInteraction.h"
#include "app/common/WindowPlacement.h"
#include "core/imagemap/ImageSize.h"
#include "core/shell/RelativeReference.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vm::app {

TImageForm::TImageForm(QString documentFolder, QWidget *parent)
    : QDialog(parent), m_folder(std::move(documentFolder))
{
    setObjectName(u"ImageForm"_s);
    setWindowTitle(u"Vellumark - Insert Image"_s);
    // A maximum of 0 makes a plain text field; a larger one adds a validator for whole numbers
    // from 0 up to it, owned by the edit.
    auto edit = [this](const char *name, int maximum) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        if (maximum > 0)
            e->setValidator(new QIntValidator(0, maximum, e));
        return e;
    };
    auto browse = [this](const char *name) {
        auto *b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(u"..."_s);
        return b;
    };
    ImageEdit = edit("ImageEdit", 0);
    ImageButton = browse("ImageButton");
    FullPathCheck = new QCheckBox(u"&Use full path"_s, this);
    FullPathCheck->setObjectName(u"FullPathCheck"_s);
    AltEdit = edit("AltEdit", 0);
    MapEdit = edit("MapEdit", 0);
    IsMapCheck = new QCheckBox(u"&ISMAP"_s, this);
    IsMapCheck->setObjectName(u"IsMapCheck"_s);
    LowSrcEdit = edit("LowSrcEdit", 0);
    LowSrcButton = browse("LowSrcButton");
    LowSrcFullPathCheck = new QCheckBox(u"Use full path"_s, this);
    LowSrcFullPathCheck->setObjectName(u"LowSrcFullPathCheck"_s);
    WidthEdit = edit("WidthEdit", 99999);
    HeightEdit = edit("HeightEdit", 99999);
    BorderEdit = edit("BorderEdit", 35);
    HSpaceEdit = edit("HSpaceEdit", 9999);
    VSpaceEdit = edit("VSpaceEdit", 9999);
    AlignCombo = new QComboBox(this);
    AlignCombo->setObjectName(u"AlignCombo"_s);
    for (const char *a : tags::ImageAlignments)
        AlignCombo->addItem(QString::fromLatin1(a));

    auto *fields = new QFormLayout;
    auto *image = new QHBoxLayout;
    image->addWidget(ImageEdit);
    image->addWidget(ImageButton);
    image->addWidget(FullPathCheck);
    fields->addRow(u"&Image"_s, image);
    fields->addRow(u"&Alt. Text"_s, AltEdit);
    auto *map = new QHBoxLayout;
    map->addWidget(MapEdit);
    map->addWidget(IsMapCheck);
    fields->addRow(u"Use &Map"_s, map);
    auto *low = new QHBoxLayout;
    low->addWidget(LowSrcEdit);
    low->addWidget(LowSrcButton);
    low->addWidget(LowSrcFullPathCheck);
    fields->addRow(u"&LOWSRC"_s, low);
    fields->addRow(u"&Width"_s, WidthEdit);
    fields->addRow(u"&Height"_s, HeightEdit);
    fields->addRow(u"&Border"_s, BorderEdit);
    fields->addRow(u"H&Space"_s, HSpaceEdit);
    fields->addRow(u"&VSpace"_s, VSpaceEdit);
    fields->addRow(u"&Alignment"_s, AlignCombo);
    QDialogButtonBox *buttons = dialogButtons(this);
    OKButton = addOkButton(buttons);
    CancelButton = addCancelButton(buttons);
    auto *column = new QVBoxLayout(this);
    column->addLayout(fields);
    column->addWidget(buttons);

    // Covers a typed reference: the size is looked up once the user presses Enter or leaves the
    // field, not at every key.
    connect(ImageEdit, &QLineEdit::editingFinished, this, &TImageForm::fillSize);
    // textEdited is sent for the user's typing only, not for setText(), so the path that
    // chooseFile() has just stored survives its own change of the text.
    connect(ImageEdit, &QLineEdit::textEdited, this, [this] { m_imagePath.clear(); });
    connect(LowSrcEdit, &QLineEdit::textEdited, this, [this] { m_lowSrcPath.clear(); });
    connect(ImageButton, &QToolButton::clicked, this, [this] {
        // Setting the text from code does not send editingFinished, so the size has to be asked
        // for here. An empty result means that nothing was chosen.
        if (!chooseFile(ImageEdit, &m_imagePath).isEmpty())
            fillSize();
    });
    // The size always comes from the main image, so this choice does not look one up.
    connect(LowSrcButton, &QToolButton::clicked, this,
            [this] { chooseFile(LowSrcEdit, &m_lowSrcPath); });
}

// Lets the user pick a picture, stores its full path through `fullPath` and puts the relative
// reference in `field`. On Cancel it returns an empty string and leaves both untouched.
QString TImageForm::chooseFile(QLineEdit *field, QString *fullPath)
{
    FileDialogRequest request;
    request.caption = u"Image"_s;
    request.folder = m_folder;
    request.filters = {u"Pictures (*.gif *.jpg *.jpeg *.png *.bmp *.webp *.svg)"_s,
                       u"All files (*)"_s};
    const auto answer = userInteraction().openFileDialog(request);
    if (!answer || answer->paths.isEmpty())
        return {};
    *fullPath = answer->paths.front();
    field->setText(shell::relativeReference(*fullPath, m_folder));
    return *fullPath;
}

// Replaces the width and height with those read from the file. When there is no reference, no
// known format or a failed read, both fields keep what they had.
void TImageForm::fillSize()
{
    const QString reference = ImageEdit->text().trimmed();
    if (reference.isEmpty())
        return;
    // The stored path comes first, as it names the picked file exactly. Otherwise "pics/a.gif"
    // with the folder /site becomes /site/pics/a.gif, while an absolute reference is used
    // unchanged.
    const QString path =
        !m_imagePath.isEmpty() ? m_imagePath : QDir(m_folder).absoluteFilePath(reference);
    // A path of no known picture format ends quietly, as the reference may still be wanted; only a
    // failed read of a known format shows a message.
    const std::optional<imagemap::ImageFormat> format = imagemap::formatForPath(path);
    if (!format)
        return;
    const Result<imagemap::ImageDimensions> size = imagemap::readImageSize(path, *format);
    if (!size) {
        showMessage(size.error().message, MessageIcon::Error);
        return;
    }
    WidthEdit->setText(QString::number(size->width));
    HeightEdit->setText(QString::number(size->height));
}

tags::ImageOptions TImageForm::options() const
{
    tags::ImageOptions o;
    // For an empty field the stored path is used as it is, because resolving an empty name would
    // give the document folder itself as the image.
    o.image = ImageEdit->text();
    // "Use full path" with a typed reference: the file it names from the document folder.
    o.imageFullPath = QDir::fromNativeSeparators(!m_imagePath.isEmpty() || o.image.isEmpty()
                                                     ? m_imagePath
                                                     : QDir(m_folder).absoluteFilePath(o.image));
    // The reference and the full path are both handed over with this flag; the choice between them
    // is not made here.
    o.imageUseFullPath = FullPathCheck->isChecked();
    o.alt = AltEdit->text();
    // The low-resolution picture follows the same steps with its own stored path and check box.
    o.lowSrc = LowSrcEdit->text();
    o.lowSrcFullPath = QDir::fromNativeSeparators(!m_lowSrcPath.isEmpty() || o.lowSrc.isEmpty()
                                                      ? m_lowSrcPath
                                                      : QDir(m_folder).absoluteFilePath(o.lowSrc));
    o.lowSrcUseFullPath = LowSrcFullPathCheck->isChecked();
    o.useMap = MapEdit->text();
    o.isMap = IsMapCheck->isChecked();
    // The numbers go out as text, so an empty field can be told from "0".
    o.border = BorderEdit->text();
    o.width = WidthEdit->text();
    o.height = HeightEdit->text();
    o.hSpace = HSpaceEdit->text();
    o.vSpace = VSpaceEdit->text();
    o.align = AlignCombo->currentText();
    return o;
}

void TImageForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Without a parent there is no window to place the dialog by, so null is passed.
    centreOnWorkArea(this, parentWidget() ? parentWidget()->window() : nullptr);
}

} // namespace vm::app
