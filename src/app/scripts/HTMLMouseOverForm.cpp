/*
 * Builds the dialog that collects the settings of a mouse-over button and checks them when it is
 * accepted. The constructor creates the widgets and wires their signals; from then on the widgets
 * hold the entries, and the caller reads them, with preset() and changeOn(), once exec() has
 * returned Accepted. The choice of picture set governs the custom image rows: ImageGroupClick
 * switches them on or off, and accept() checks them only while the custom choice is made. The
 * caller sets referenceOf after construction, and it is looked up when a link target is chosen.
 */
#include "app/scripts/HTMLMouseOverForm.h"

#include "app/common/UserInteraction.h"
#include "app/common/WindowPlacement.h"
#include "core/common/FileFilters.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vm::app {

namespace {

// The parent decides more than ownership: Qt makes radio buttons with the same parent exclude each
// other. The picture set and the moment of change stay independent choices only because each is
// built inside its own group box.
QRadioButton *radio(QWidget *parent, const char *name, const QString &text, QLayout *into)
{
    auto *b = new QRadioButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    into->addWidget(b);
    return b;
}

// The button is returned without being in any layout, so the caller has to place it.
QToolButton *browse(QWidget *parent, const char *name)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(u"..."_s);
    return b;
}

} // namespace

TMouseOverForm::TMouseOverForm(const QString &startFolder, QWidget *parent)
    : QDialog(parent), m_startFolder(startFolder)
{
    setObjectName(u"MouseOverForm"_s);
    setWindowTitle(u"Vellumark - \"MouseOver\" Button"_s);

    auto *imageGroup = new QGroupBox(u" &Images "_s, this);
    imageGroup->setObjectName(u"ImageGroup"_s);
    imageGroup->setToolTip(u"Choose a set of predefined buttons or set your own"_s);
    auto *imageRow = new QHBoxLayout(imageGroup);
    Preset1 = radio(imageGroup, "Preset1", u"Preset &1"_s, imageRow);
    Preset2 = radio(imageGroup, "Preset2", u"Preset &2"_s, imageRow);
    Preset3 = radio(imageGroup, "Preset3", u"Preset &3"_s, imageRow);
    CustomImages = radio(imageGroup, "CustomImages", u"&Custom Images"_s, imageRow);
    // setChecked does not emit clicked, so ImageGroupClick does not run for this first choice. The
    // image rows therefore have to be created in the state that fits a preset.
    Preset1->setChecked(true);
    // clicked comes from the user or from click(), not from setChecked. Code that changes the
    // choice by setChecked must call ImageGroupClick itself to bring the rows into line.
    for (QRadioButton *b : {Preset1, Preset2, Preset3, CustomImages})
        connect(b, &QRadioButton::clicked, this, [this] { ImageGroupClick(); });

    auto *form = new QFormLayout;
    // Makes one image row and stores its two widgets through the references to the member
    // pointers, so edit and button are null until their call here has run. Capturing by reference
    // is fine, as the lambda is used only while the constructor runs.
    auto imageLine = [&](QLineEdit *&edit, QToolButton *&button, const char *name,
                         const char *buttonName, const QString &label, const QString &hint) {
        edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setToolTip(hint);
        // Starts disabled because Preset1 is the choice at the start.
        edit->setEnabled(false);
        button = browse(this, buttonName);
        button->setEnabled(false);
        // The click handler outlives this call, so it captures a copy of the pointer and not a
        // reference to the parameter.
        QLineEdit *target = edit;
        connect(button, &QToolButton::clicked, this, [this, target] { browseImage(target); });
        auto *row = new QHBoxLayout;
        row->addWidget(edit);
        row->addWidget(button);
        form->addRow(label, row);
    };
    imageLine(NormalImageEdit, NormalBrowseButton, "NormalImageEdit", "NormalBrowseButton",
              u"Normal Image"_s, u"Image which will be shown normally"_s);
    imageLine(OverImageEdit, OverBrowseButton, "OverImageEdit", "OverBrowseButton",
              u"MouseOver Image"_s, u"Image which will be shown when the mouse is over it"_s);
    imageLine(OnImageEdit, OnBrowseButton, "OnImageEdit", "OnBrowseButton", u"Clicked Image"_s,
              u"Image which will be shown when link is clicked"_s);
    AltTextEdit = new QLineEdit(this);
    AltTextEdit->setObjectName(u"AltTextEdit"_s);
    form->addRow(u"ALT Text"_s, AltTextEdit);
    URLEdit = new QLineEdit(this);
    URLEdit->setObjectName(u"URLEdit"_s);
    URLBrowseButton = browse(this, "URLBrowseButton");
    connect(URLBrowseButton, &QToolButton::clicked, this, [this] { URLBrowseButtonClick(); });
    auto *urlRow = new QHBoxLayout;
    urlRow->addWidget(URLEdit);
    urlRow->addWidget(URLBrowseButton);
    form->addRow(u"Link URL"_s, urlRow);
    LinkTextEdit = new QLineEdit(this);
    LinkTextEdit->setObjectName(u"LinkTextEdit"_s);
    form->addRow(u"Link Text"_s, LinkTextEdit);
    TextIsLinkCheck = new QCheckBox(u"Include &text in link"_s, this);
    TextIsLinkCheck->setObjectName(u"TextIsLinkCheck"_s);
    // Ticked but disabled while the link text is empty: as soon as text is typed, the box becomes
    // available with the tick already set.
    TextIsLinkCheck->setChecked(true);
    TextIsLinkCheck->setEnabled(false);
    form->addRow(QString(), TextIsLinkCheck);
    // textChanged is also emitted when code calls setText, so the check box follows changes that
    // do not come from the keyboard.
    connect(LinkTextEdit, &QLineEdit::textChanged, this, [this] { LinkTextEditChange(); });

    auto *changeGroup = new QGroupBox(u" &Change on "_s, this);
    changeGroup->setObjectName(u"ChangeGroup"_s);
    changeGroup->setToolTip(u"Choose when the button will change state"_s);
    auto *changeRow = new QHBoxLayout(changeGroup);
    ChangeMouseOver = radio(changeGroup, "ChangeMouseOver", u"&Mouse over button"_s, changeRow);
    ChangeClick = radio(changeGroup, "ChangeClick", u"&Click on button"_s, changeRow);
    ChangeBoth = radio(changeGroup, "ChangeBoth", u"&Both"_s, changeRow);
    // The starting choice agrees with the value changeOn() falls back to.
    ChangeBoth->setChecked(true);

    auto *buttons = new QDialogButtonBox(this);
    OKButton = buttons->addButton(u"OK"_s, QDialogButtonBox::AcceptRole);
    OKButton->setObjectName(u"OKButton"_s);
    OKButton->setDefault(true);
    CancelButton = buttons->addButton(u"Cancel"_s, QDialogButtonBox::RejectRole);
    CancelButton->setObjectName(u"CancelButton"_s);
    connect(buttons, &QDialogButtonBox::accepted, this, &TMouseOverForm::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *column = new QVBoxLayout(this);
    column->addWidget(imageGroup);
    column->addLayout(form);
    column->addWidget(changeGroup);
    column->addWidget(buttons);
    adjustSize();
}

void TMouseOverForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The window that holds the parent is passed, not the parent itself, which may be a widget
    // inside it; without a parent the argument is null.
    centreOnWorkArea(this, parentWidget() ? parentWidget()->window() : nullptr);
}

// The command uses a number above 0 to form the preset file names, so 2 leads to names beginning
// with "psbtn2". The custom choice is not tested by name: it is what remains when no preset is
// checked.
int TMouseOverForm::preset() const
{
    return Preset1->isChecked() ? 1 : Preset2->isChecked() ? 2 : Preset3->isChecked() ? 3 : 0;
}

scripts::ChangeOn TMouseOverForm::changeOn() const
{
    return ChangeMouseOver->isChecked() ? scripts::ChangeOn::MouseOver
           : ChangeClick->isChecked()   ? scripts::ChangeOn::Click
                                        : scripts::ChangeOn::Both;
}

// Only the enabled state changes. Paths typed into the custom rows stay there while a preset is
// chosen and are back in use when the user returns to the custom choice.
void TMouseOverForm::ImageGroupClick()
{
    const bool custom = CustomImages->isChecked();
    // The list type is spelled out because the elements are of different pointer types, from which
    // the compiler could not deduce a common one.
    for (QWidget *w :
         std::initializer_list<QWidget *>{NormalImageEdit, OverImageEdit, OnImageEdit,
                                          NormalBrowseButton, OverBrowseButton, OnBrowseButton})
        w->setEnabled(custom);
    (custom ? NormalImageEdit : AltTextEdit)->setFocus();
}

// The tick itself is left alone, so it survives clearing the text. A reader of the box has to test
// isEnabled() as well as isChecked(), as a disabled box can still be ticked.
void TMouseOverForm::LinkTextEditChange()
{
    TextIsLinkCheck->setEnabled(!LinkTextEdit->text().isEmpty());
}

// Returning without calling the base class keeps the dialog open with its entries. The clicked
// image may be left empty, since the command then uses the mouse-over image in its place.
void TMouseOverForm::accept()
{
    if (CustomImages->isChecked() &&
        (NormalImageEdit->text().isEmpty() || OverImageEdit->text().isEmpty())) {
        showMessage(u"Please choose a normal and a mouse-over image."_s, MessageIcon::Warning);
        return;
    }
    QDialog::accept();
}

// Writes the chosen path unchanged and not through referenceOf, because the command needs the file
// itself to measure the picture and makes the page reference later. Cancelling leaves the field as
// it was.
void TMouseOverForm::browseImage(QLineEdit *edit)
{
    FileDialogRequest request;
    request.folder = m_startFolder;
    request.filters =
        common::qtFileFilters(u"Image files (*.gif;*.jpg)|*.gif;*.jpg|All files (*.*)|*.*"_s);
    if (const auto answer = userInteraction().openFileDialog(request);
        answer && !answer->paths.isEmpty())
        edit->setText(answer->paths.first());
}

// Unlike the image fields, this one receives the address as it will stand in the page. While
// referenceOf is not set, only the file name is used: "/site/about.htm" gives "about.htm".
void TMouseOverForm::URLBrowseButtonClick()
{
    FileDialogRequest request;
    request.folder = m_startFolder;
    request.filters = common::qtFileFilters(u"HTML files (*.*htm*)|*.*htm*|All files (*.*)|*.*"_s);
    if (const auto answer = userInteraction().openFileDialog(request);
        answer && !answer->paths.isEmpty()) {
        const QString path = answer->paths.first();
        URLEdit->setText(referenceOf ? referenceOf(path) : QFileInfo(path).fileName());
    }
}

} // namespace vm::app
