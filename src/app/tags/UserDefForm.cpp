/*
 * Edits the definition of one numbered user button: the texts around the selection, the hint, the
 * button text and the glyph. Callers go through ask, which fills the dialog from the current
 * definition and returns the edited one only after OK. A glyph travels from browseGlyph to
 * listImages, which shows the pictures found in the file, and on to chooseImage, which writes the
 * picked one as a 16x16 bitmap in the user data folder. The path of that bitmap goes into
 * GlyphEdit, and updatePreview then shows the button as it will look. The bitmap is written at the
 * moment of choosing, while the other fields are merely read at the end.
 */
#include "app/tags/UserDefForm.h"

#include "app/common/DialogButtons.h"
#include "app/common/DocumentSave.h"
#include "app/common/UserInteraction.h"
#include "app/common/WindowPlacement.h"
#include "core/common/AppPaths.h"
#include "core/common/AtomicWrite.h"
#include "core/common/FileFilters.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QImageReader>
#include <QImageWriter>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace vm::app {

namespace {

// Side in pixels of the stored bitmap and of the preview icon; both have to agree, or the preview
// would scale the glyph.
constexpr int glyphSide = 16;
// The hard limit on typing; the note beside the field advises 4.
constexpr int maxButtonText = 7;
constexpr int listIconSide = 32;

// The folder the last glyph file came from, for the next browse in this run.
QString &lastGlyphFolder()
{
    // Handed out by reference so that browseGlyph can both read and replace it; it is empty until
    // a file has been chosen.
    static QString folder;
    return folder;
}

bool isSvg(const QString &path)
{
    // Goes by the last suffix alone, without opening the file: "logo.SVGZ" counts, "logo.svg.png"
    // does not.
    const QString suffix = QFileInfo(path).suffix();
    return suffix.compare(u"svg", Qt::CaseInsensitive) == 0 ||
           suffix.compare(u"svgz", Qt::CaseInsensitive) == 0;
}

// Every image an icon file holds; the one image of any other picture file. Scalable pictures
// are drawn at glyph size.
QList<QImage> readImages(const QString &path)
{
    // Stays empty when nothing could be read, which listImages turns into a message.
    QList<QImage> images;
    QImageReader reader(path);
    if (reader.canRead()) {
        if (reader.format() == "ico") {
            const int count = reader.imageCount();
            for (int i = 0; i < count; ++i) {
                // A failed jump ends the loop, but the images read so far are kept; an image that
                // reads as null is merely skipped.
                if (!reader.jumpToImage(i))
                    break;
                const QImage image = reader.read();
                if (!image.isNull())
                    images.append(image);
            }
        } else {
            // The size has to be set before read(), so that the drawing is rendered at glyph size
            // instead of being shrunk as pixels later.
            if (isSvg(path) && reader.supportsOption(QImageIOHandler::ScaledSize)) {
                QSize size = reader.size();
                // A drawing without a usable size is drawn as a full square; otherwise its
                // proportions are kept, so 200x100 becomes 16x8.
                if (size.isEmpty())
                    size = QSize(glyphSide, glyphSide);
                else
                    size.scale(glyphSide, glyphSide, Qt::KeepAspectRatio);
                reader.setScaledSize(size);
            }
            const QImage image = reader.read();
            if (!image.isNull())
                images.append(image);
        }
    }
    // Without an image reader for it, a scalable picture may still have an icon engine.
    if (images.isEmpty() && isSvg(path)) {
        const QPixmap pixmap = QIcon(path).pixmap(glyphSide, glyphSide);
        if (!pixmap.isNull())
            images.append(pixmap.toImage());
    }
    return images;
}

// The picture as the button shows it: fitted into 16x16, centred on the button face colour
// (a bitmap has no transparency).
QImage glyphImage(const QImage &source, const QColor &face)
{
    // Small pictures are enlarged as well: 8x8 becomes 16x16.
    const QImage scaled =
        source.scaled(glyphSide, glyphSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QImage glyph(glyphSide, glyphSide, QImage::Format_RGB32);
    // Must come before the drawing: a new QImage has undefined pixels, and the face colour has to
    // lie behind transparent parts and beside narrow pictures.
    glyph.fill(face);
    QPainter painter(&glyph);
    // Halving the space left over centres the picture: 64x32 is scaled to 16x8 and drawn at x 0, y
    // 4.
    painter.drawImage((glyphSide - scaled.width()) / 2, (glyphSide - scaled.height()) / 2, scaled);
    return glyph;
}

Status writeBitmap(const QString &path, const QImage &image)
{
    // Encoding goes to memory first, so a picture that cannot be encoded returns an error before
    // the existing file is touched.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "bmp");
    if (!writer.write(image))
        return Error{QStringLiteral("The picture cannot be written: %1.").arg(writer.errorString()),
                     path};
    buffer.close();
    // Creates the folder if it is missing. The result is not looked at here; a folder that could
    // not be made is left for the write to report.
    QDir().mkpath(QFileInfo(path).absolutePath());
    return common::writeFileAtomically(path, bytes);
}

// Read afresh each time: the file is rewritten under the same name.
QPixmap loadGlyph(const QString &path)
{
    // No path and an unreadable file both give a null pixmap, which updatePreview takes as having
    // no glyph. QImageReader also goes past the pixmap cache that QPixmap's own file loading uses.
    if (path.isEmpty())
        return {};
    QImageReader reader(path);
    return QPixmap::fromImage(reader.read());
}

} // namespace

// The number identifies the button: it names the glyph file and is the caption shown when there is
// neither glyph nor text.
TQuillsetUserDefForm::TQuillsetUserDefForm(int number, const UserButtonDefinition &definition,
                                           QWidget *parent)
    : QDialog(parent), m_number(number)
{
    setObjectName(QStringLiteral("UserDefForm"));
    setWindowTitle(QStringLiteral("Vellumark - User Definition"));

    BeforeLabel = new QLabel(QStringLiteral("Text before selection"), this);
    BeforeEdit = new QPlainTextEdit(this);
    BeforeEdit->setObjectName(QStringLiteral("BeforeEdit"));
    // Tab moves to the next field instead of putting a tab character into the text.
    BeforeEdit->setTabChangesFocus(true);
    BeforeEdit->setPlainText(definition.before);
    BeforeLabel->setBuddy(BeforeEdit);

    AfterLabel = new QLabel(QStringLiteral("Text after selection"), this);
    AfterEdit = new QPlainTextEdit(this);
    AfterEdit->setObjectName(QStringLiteral("AfterEdit"));
    AfterEdit->setTabChangesFocus(true);
    AfterEdit->setPlainText(definition.after);
    AfterLabel->setBuddy(AfterEdit);

    HintLabel = new QLabel(QStringLiteral("Button Hint"), this);
    HintEdit = new QLineEdit(definition.hint, this);
    HintEdit->setObjectName(QStringLiteral("HintEdit"));
    HintLabel->setBuddy(HintEdit);

    ButtonTextLabel = new QLabel(QStringLiteral("Button Text"), this);
    ButtonTextEdit = new QLineEdit(this);
    ButtonTextEdit->setObjectName(QStringLiteral("ButtonTextEdit"));
    // Set before the text, so a longer stored text is cut as well: "Paragraph" becomes "Paragra",
    // and that is what definition() returns.
    ButtonTextEdit->setMaxLength(maxButtonText);
    ButtonTextEdit->setText(definition.text);
    ButtonTextLabel->setBuddy(ButtonTextEdit);
    ButtonTextNote =
        new QLabel(QStringLiteral("(Do not normally use more than 4 characters)"), this);

    PreviewButton = new QToolButton(this);
    PreviewButton->setObjectName(QStringLiteral("PreviewButton"));
    PreviewButton->setFocusPolicy(Qt::NoFocus);
    PreviewButton->setToolButtonStyle(Qt::ToolButtonIconOnly);
    PreviewButton->setIconSize(QSize(glyphSide, glyphSide));
    PreviewButton->setMinimumSize(24, 24);

    GlyphLabel = new QLabel(QStringLiteral("Glyph"), this);
    GlyphEdit = new QLineEdit(definition.glyph, this);
    GlyphEdit->setObjectName(QStringLiteral("GlyphEdit"));
    // The path is not meant for typing; it changes through chooseImage and the two delete buttons.
    GlyphEdit->setReadOnly(true);
    GlyphLabel->setBuddy(GlyphEdit);
    GlyphBrowseButton = new QToolButton(this);
    GlyphBrowseButton->setObjectName(QStringLiteral("GlyphBrowseButton"));
    GlyphBrowseButton->setText(QStringLiteral("..."));

    GlyphList = new QListWidget(this);
    GlyphList->setObjectName(QStringLiteral("GlyphList"));
    GlyphList->setViewMode(QListView::IconMode);
    GlyphList->setMovement(QListView::Static);
    GlyphList->setResizeMode(QListView::Adjust);
    GlyphList->setSelectionMode(QAbstractItemView::SingleSelection);
    GlyphList->setIconSize(QSize(listIconSide, listIconSide));
    GlyphList->setFixedHeight(84);

    GlyphNote = new QLabel(
        QStringLiteral(
            "Note: If a glyph is specified it will take precedence over the button text"),
        this);
    GlyphNote->setWordWrap(true);

    DeleteButton = new QPushButton(QStringLiteral("&Delete"), this);
    DeleteButton->setObjectName(QStringLiteral("DeleteButton"));
    // Push buttons in a dialog are auto-default otherwise, and Enter could then set off a
    // deletion.
    DeleteButton->setAutoDefault(false);
    DeleteIconButton = new QPushButton(QStringLiteral("Delete icon"), this);
    DeleteIconButton->setObjectName(QStringLiteral("DeleteIconButton"));
    DeleteIconButton->setAutoDefault(false);
    QDialogButtonBox *closing = dialogButtons(this);
    OKButton = addOkButton(closing);
    CancelButton = addCancelButton(closing);

    connect(DeleteButton, &QPushButton::clicked, this, &TQuillsetUserDefForm::clearAll);
    connect(DeleteIconButton, &QPushButton::clicked, this, [this] {
        // Clearing the path updates the preview through textChanged. The selection goes too, so
        // that the same image can be picked again and still count as a change.
        GlyphEdit->clear();
        GlyphList->clearSelection();
    });
    connect(GlyphBrowseButton, &QToolButton::clicked, this, &TQuillsetUserDefForm::browseGlyph);
    // A click or the arrow keys choose an image; Enter or a double click chooses it again.
    connect(GlyphList, &QListWidget::itemSelectionChanged, this, [this] {
        // Clearing the selection sends this signal as well, with nothing selected, and must not
        // choose an image.
        const QList<QListWidgetItem *> selected = GlyphList->selectedItems();
        if (!selected.isEmpty())
            chooseImage(selected.first());
    });
    connect(GlyphList, &QListWidget::itemActivated, this, &TQuillsetUserDefForm::chooseImage);
    connect(ButtonTextEdit, &QLineEdit::textChanged, this, &TQuillsetUserDefForm::updatePreview);
    connect(GlyphEdit, &QLineEdit::textChanged, this, &TQuillsetUserDefForm::updatePreview);

    auto *texts = new QGridLayout;
    texts->addWidget(BeforeLabel, 0, 0);
    texts->addWidget(BeforeEdit, 1, 0);
    texts->addWidget(AfterLabel, 0, 1);
    texts->addWidget(AfterEdit, 1, 1);

    auto *fields = new QGridLayout;
    fields->addWidget(HintLabel, 0, 0);
    fields->addWidget(HintEdit, 0, 1, 1, 3);
    fields->addWidget(ButtonTextLabel, 1, 0);
    fields->addWidget(ButtonTextEdit, 1, 1);
    fields->addWidget(ButtonTextNote, 1, 2);
    fields->addWidget(PreviewButton, 1, 3, Qt::AlignRight);
    fields->addWidget(GlyphLabel, 2, 0);
    auto *glyphRow = new QHBoxLayout;
    glyphRow->addWidget(GlyphEdit, 1);
    glyphRow->addWidget(GlyphBrowseButton);
    fields->addLayout(glyphRow, 2, 1, 1, 3);
    fields->addWidget(GlyphList, 3, 1, 1, 3);
    fields->addWidget(GlyphNote, 4, 0, 1, 4);
    fields->setColumnStretch(2, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(DeleteButton);
    buttons->addWidget(DeleteIconButton);
    buttons->addWidget(closing, 1);

    auto *column = new QVBoxLayout(this);
    column->addLayout(texts, 1);
    column->addLayout(fields);
    column->addLayout(buttons);
    setMinimumWidth(480);

    // Each call places the second widget directly after the first, so the pairs have to follow one
    // another to form one chain. PreviewButton is absent because it takes no focus.
    setTabOrder(BeforeEdit, AfterEdit);
    setTabOrder(AfterEdit, HintEdit);
    setTabOrder(HintEdit, ButtonTextEdit);
    setTabOrder(ButtonTextEdit, GlyphEdit);
    setTabOrder(GlyphEdit, GlyphBrowseButton);
    setTabOrder(GlyphBrowseButton, GlyphList);
    setTabOrder(GlyphList, DeleteButton);
    setTabOrder(DeleteButton, DeleteIconButton);
    setTabOrder(DeleteIconButton, OKButton);
    setTabOrder(OKButton, CancelButton);

    // The fields were filled before the textChanged connections were made, so the first preview
    // has to be asked for.
    updatePreview();
    BeforeEdit->setFocus();
}

// Reads the widgets as they stand, without trimming, so spaces and line breaks around the two
// texts survive.
UserButtonDefinition TQuillsetUserDefForm::definition() const
{
    UserButtonDefinition d;
    d.before = BeforeEdit->toPlainText();
    d.after = AfterEdit->toPlainText();
    d.hint = HintEdit->text();
    d.text = ButtonTextEdit->text();
    d.glyph = GlyphEdit->text();
    return d;
}

std::optional<UserButtonDefinition> TQuillsetUserDefForm::ask(QWidget *parent, int number,
                                                              const UserButtonDefinition &current)
{
    TQuillsetUserDefForm form(number, current, parent);
    // An empty optional means cancelled, which differs from a definition with empty fields: that
    // one was confirmed with OK.
    if (form.exec() != QDialog::Accepted)
        return std::nullopt;
    return form.definition();
}

void TQuillsetUserDefForm::showEvent(QShowEvent *event)
{
    // The base class centres a dialog on its parent; this program centres it on the work area.
    QDialog::showEvent(event);
    // Has to follow the base class call, whose own centring would otherwise win.
    centreOnWorkArea(this, parentWidget() ? parentWidget()->window() : nullptr);
}

void TQuillsetUserDefForm::browseGlyph()
{
    FileDialogRequest request;
    request.caption = QStringLiteral("Choose a glyph");
    request.folder = lastGlyphFolder();
    request.filters = common::qtFileFilters(
        QStringLiteral("Icon and picture files|*.ico;*.png;*.svg;*.xpm;*.bmp|All files|*.*"));
    const std::optional<FileDialogAnswer> answer = userInteraction().openFileDialog(request);
    // Cancelling leaves the list, the glyph and the remembered folder as they were.
    if (!answer || answer->paths.isEmpty())
        return;
    const QString path = answer->paths.first();
    // Remembered before the file is read, so the next browse starts there even if this picture
    // turns out unreadable.
    lastGlyphFolder() = QFileInfo(path).absolutePath();
    listImages(path);
}

// Replaces the list only when at least one image was read; on failure the user gets a message and
// the former images stay.
bool TQuillsetUserDefForm::listImages(const QString &path)
{
    const QList<QImage> images = readImages(path);
    if (images.isEmpty()) {
        showMessage(QStringLiteral("No picture could be read from ") +
                        QDir::toNativeSeparators(path),
                    MessageIcon::Warning);
        return false;
    }
    // Refilling must not look like a choice: with the signals blocked, chooseImage does not run
    // until the user picks an item.
    const QSignalBlocker blocker(GlyphList);
    GlyphList->clear();
    for (const QImage &image : images) {
        QImage shown = image;
        // Only the icon is shrunk. A 48x48 image is shown at 32x32 but is still labelled "48x48".
        if (shown.width() > listIconSide || shown.height() > listIconSide)
            shown = shown.scaled(listIconSide, listIconSide, Qt::KeepAspectRatio,
                                 Qt::SmoothTransformation);
        auto *item = new QListWidgetItem(
            QIcon(QPixmap::fromImage(shown)),
            QStringLiteral("%1x%2").arg(image.width()).arg(image.height()), GlyphList);
        // Keeps the image at its full size, so the glyph is scaled once from the original rather
        // than from the list icon.
        item->setData(Qt::UserRole, image);
    }
    return true;
}

void TQuillsetUserDefForm::chooseImage(const QListWidgetItem *item)
{
    if (item == nullptr)
        return;
    const QImage source = item->data(Qt::UserRole).value<QImage>();
    if (source.isNull())
        return;
    // One file per button number, so button 3 uses userbmp3.bmp and a new choice overwrites the
    // earlier picture.
    const QString target = common::userDataFile(QStringLiteral("userbmp%1.bmp").arg(m_number));
    // The button face colour of this moment becomes part of the bitmap; a later change of palette
    // does not alter the file.
    const Status written =
        writeBitmap(target, glyphImage(source, palette().color(QPalette::Button)));
    if (!written) {
        // On failure GlyphEdit is not touched and so keeps its former path.
        showMessage(errorText(written.error()), MessageIcon::Error);
        // Choosing the same image again tries once more.
        const QSignalBlocker blocker(GlyphList);
        GlyphList->clearSelection();
        return;
    }
    GlyphEdit->setText(target);
    // The name may be the one shown already while the picture behind it is new.
    updatePreview();
}

// The dialog stays open, and the cleared fields reach the caller only if OK follows.
void TQuillsetUserDefForm::clearAll()
{
    BeforeEdit->clear();
    AfterEdit->clear();
    ButtonTextEdit->clear();
    GlyphEdit->clear();
    GlyphList->clearSelection();
}

// Picks what the button shows in a fixed order: the glyph, then the button text, then the number.
// Button 5 without glyph and text shows "5"; a glyph path whose file cannot be read falls through
// to the text.
void TQuillsetUserDefForm::updatePreview()
{
    const QPixmap glyph = loadGlyph(GlyphEdit->text());
    if (!glyph.isNull()) {
        PreviewButton->setIcon(QIcon(glyph));
        PreviewButton->setText(QString());
        PreviewButton->setToolButtonStyle(Qt::ToolButtonIconOnly);
        return;
    }
    const QString text = ButtonTextEdit->text();
    // Removes an icon left from an earlier glyph before the button turns to text.
    PreviewButton->setIcon(QIcon());
    PreviewButton->setText(text.isEmpty() ? QString::number(m_number) : text);
    PreviewButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
}

} // namespace vm::app
